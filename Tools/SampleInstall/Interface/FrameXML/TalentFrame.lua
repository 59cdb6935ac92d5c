-- The talent window: the first tab's talents with their rank; a click learns the
-- next rank (the server answers with the new rank's spell).

TALENT_BUTTONS = 3

function ToggleTalentFrame()
  if TalentFrame:IsVisible() then
    TalentFrame:Hide()
  else
    TalentFrame:Show()
  end
end

function TalentFrame_Update()
  local name, icon, points = GetTalentTabInfo(1)
  TalentFrameTitle:SetText((name or "No talents") .. "  (" .. points .. " points)")
  local count = GetNumTalents(1)
  for index = 1, TALENT_BUTTONS do
    local button = getglobal("TalentButton" .. index)
    if index <= count then
      local talent, texture, tier, column, rank, maximum = GetTalentInfo(1, index)
      getglobal("TalentButton" .. index .. "Text"):SetText((talent or "?") .. "  " .. rank .. "/" .. maximum)
      button:Show()
    else
      button:Hide()
    end
  end
end
