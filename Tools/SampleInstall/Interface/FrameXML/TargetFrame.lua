function TargetFrame_OnLoad()
  this:RegisterEvent("PLAYER_TARGET_CHANGED")
  this:RegisterEvent("UNIT_HEALTH")
  this:RegisterEvent("UNIT_MAXHEALTH")
  this:RegisterEvent("UNIT_LEVEL")
  this:RegisterEvent("UNIT_NAME_UPDATE")
  this:RegisterEvent("UNIT_PORTRAIT_UPDATE")
end

function TargetFrame_OnEvent()
  if event == "PLAYER_TARGET_CHANGED" then
    if UnitExists("target") then
      UnitFrame_Update(TargetFrame, "target")
      TargetFrame:Show()
    else
      TargetFrame:Hide()
    end
  elseif arg1 == "target" then
    if event == "UNIT_HEALTH" or event == "UNIT_MAXHEALTH" then
      UnitFrame_UpdateHealth(TargetFrameHealthBar, "target")
    elseif event == "UNIT_PORTRAIT_UPDATE" then
      UnitFrame_UpdatePortrait(TargetFrame, "target")
    else
      UnitFrame_Update(TargetFrame, "target")
    end
  end
end
