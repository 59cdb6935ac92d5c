function PlayerFrame_OnLoad()
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
  this:RegisterEvent("UNIT_HEALTH")
  this:RegisterEvent("UNIT_MAXHEALTH")
  this:RegisterEvent("UNIT_LEVEL")
  this:RegisterEvent("UNIT_NAME_UPDATE")
  this:RegisterEvent("UNIT_PORTRAIT_UPDATE")
  this:RegisterEvent("UNIT_DISPLAYPOWER")
  for _, power in ipairs(UNIT_POWER_EVENTS) do
    this:RegisterEvent(power)
  end
end

function PlayerFrame_OnEvent()
  if event == "PLAYER_ENTERING_WORLD" then
    UnitFrame_Update(PlayerFrame, "player")
  elseif arg1 == "player" then
    if event == "UNIT_HEALTH" or event == "UNIT_MAXHEALTH" then
      UnitFrame_UpdateHealth(PlayerFrameHealthBar, "player")
    elseif UnitFrame_IsPowerEvent(event) then
      UnitFrame_UpdatePower(PlayerFrameManaBar, "player")
    elseif event == "UNIT_PORTRAIT_UPDATE" then
      UnitFrame_UpdatePortrait(PlayerFrame, "player")
    else
      UnitFrame_Update(PlayerFrame, "player")
    end
  end
end
