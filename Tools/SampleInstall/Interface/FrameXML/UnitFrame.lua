-- The player and target frames: a unit's name, level, health bar and portrait, kept
-- up to date by the unit events of that unit.

function UnitFrame_Update(frame, unit)
  local name = getglobal(frame:GetName() .. "Name")
  local level = getglobal(frame:GetName() .. "Level")
  local bar = getglobal(frame:GetName() .. "HealthBar")
  name:SetText(UnitName(unit) or "")
  level:SetText(UnitLevel(unit) or "")
  UnitFrame_UpdateHealth(bar, unit)
  UnitFrame_UpdatePortrait(frame, unit)
end

function UnitFrame_UpdatePortrait(frame, unit)
  SetPortraitTexture(getglobal(frame:GetName() .. "Portrait"), unit)
end

function UnitFrame_UpdateHealth(bar, unit)
  local max = UnitHealthMax(unit) or 0
  if max < 1 then
    max = 1
  end
  bar:SetMinMaxValues(0, max)
  bar:SetValue(UnitHealth(unit) or 0)
end
