-- What the sample's add-ons share: a line in the chat window in the add-ons' colour.
SAMPLE_LIB_LOADED = 1

function SampleLib_Print(text)
  if ChatFrame1 then
    ChatFrame1:AddMessage(text, 0.4, 1, 0.4)
  end
end
