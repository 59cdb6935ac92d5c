-- The reputation window: a row per faction met, its bar filled within the standing.

REPUTATIONFRAME_ROWS = 3
FACTION_STANDING_INCREASED = "Reputation with %s increased by %d."
FACTION_STANDING_DECREASED = "Reputation with %s decreased by %d."
REPUTATION_STANDINGS = { "Hated", "Hostile", "Unfriendly", "Neutral", "Friendly", "Honored", "Exalted" }

function ReputationFrame_OnLoad()
  this:RegisterEvent("UPDATE_FACTION")
end

function ReputationFrame_Update()
  local count = GetNumFactions()
  for index = 1, REPUTATIONFRAME_ROWS do
    local row = getglobal("ReputationBar" .. index)
    if index <= count then
      local name, standing, value, atWar = GetFactionInfo(index)
      getglobal("ReputationBar" .. index .. "Name"):SetText(name or "")
      getglobal("ReputationBar" .. index .. "Bar"):SetValue(value)
      getglobal("ReputationBar" .. index .. "BarStanding"):SetText(REPUTATION_STANDINGS[standing] or "")
      if atWar then
        getglobal("ReputationBar" .. index .. "Bar"):SetStatusBarColor(0.8, 0.1, 0.1)
      else
        getglobal("ReputationBar" .. index .. "Bar"):SetStatusBarColor(0, 0.6, 0.1)
      end
      row:Show()
    else
      row:Hide()
    end
  end
end

function ReputationFrame_Toggle()
  if ReputationFrame:IsVisible() then
    ReputationFrame:Hide()
  else
    ReputationFrame:Show()
  end
end
