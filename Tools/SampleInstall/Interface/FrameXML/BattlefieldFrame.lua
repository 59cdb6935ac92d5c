-- The battlemaster's list of battlefields.

BATTLEFIELDFRAME_LINES = 4

function BattlefieldFrame_OnLoad()
  this:RegisterEvent("BATTLEFIELDS_SHOW")
  this:RegisterEvent("BATTLEFIELDS_CLOSED")
end

function BattlefieldFrame_OnEvent()
  if event == "BATTLEFIELDS_SHOW" then
    BattlefieldFrame_Update()
    BattlefieldFrame:Show()
  else
    BattlefieldFrame:Hide()
  end
end

-- The lines, the selected one marked.
function BattlefieldFrame_Update()
  local count = GetNumBattlefields()
  local selected = GetSelectedBattlefield()
  for index = 1, BATTLEFIELDFRAME_LINES do
    local line = getglobal("BattlefieldLine" .. index)
    local name, description = GetBattlefieldInfo(index)
    if index <= count and name then
      local marker = index == selected and "> " or ""
      getglobal("BattlefieldLine" .. index .. "Text"):SetText(marker .. name .. ": " .. (description or ""))
      line:Show()
    else
      line:Hide()
    end
  end
end

function BattlefieldFrame_Join()
  local selected = GetSelectedBattlefield()
  JoinBattlefield(selected > 0 and selected or 1)
  CloseBattlefield()
end

-- The script message box: message(text) shows one line with Okay (the battlemaster's
-- win and loss come this way).
function message(text)
  MessageFrameText:SetText(text)
  MessageFrame:Show()
end
