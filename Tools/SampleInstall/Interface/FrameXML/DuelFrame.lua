-- The duel challenge dialog.

function DuelFrame_OnLoad()
  this:RegisterEvent("DUEL_REQUESTED")
  this:RegisterEvent("DUEL_FINISHED")
end

function DuelFrame_OnEvent()
  if event == "DUEL_REQUESTED" then
    DuelFrameText:SetText((arg1 or "") .. " challenges you to a duel.")
    DuelFrame:Show()
  else
    DuelFrame:Hide()
  end
end
