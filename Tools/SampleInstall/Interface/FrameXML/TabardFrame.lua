-- The tabard designer's window.

function TabardFrame_OnLoad()
  this:RegisterEvent("OPEN_TABARD_FRAME")
  this:RegisterEvent("CLOSE_TABARD_FRAME")
end

function TabardFrame_OnEvent()
  if event == "OPEN_TABARD_FRAME" then
    TabardFrameCost:SetText("Tabard: " .. MoneyFrame_Text(GetTabardCreationCost()))
    TabardFrame:Show()
  else
    TabardFrame:Hide()
  end
end
