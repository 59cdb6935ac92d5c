-- The player and target frames: a unit's name, level, health bar, power bar and
-- portrait, kept up to date by the unit events of that unit.

-- The events of a unit's power and its maximum, one pair per power type, and the
-- bar's colour per type (mana, rage, focus, energy, happiness).
UNIT_POWER_EVENTS = {
  "UNIT_MANA", "UNIT_RAGE", "UNIT_FOCUS", "UNIT_ENERGY", "UNIT_HAPPINESS",
  "UNIT_MAXMANA", "UNIT_MAXRAGE", "UNIT_MAXFOCUS", "UNIT_MAXENERGY", "UNIT_MAXHAPPINESS",
}
UNIT_POWER_COLORS = {
  [0] = {0, 0, 1}, [1] = {1, 0, 0}, [2] = {1, 0.5, 0.25}, [3] = {1, 1, 0}, [4] = {0, 1, 1},
}

function UnitFrame_IsPowerEvent(name)
  if name == "UNIT_DISPLAYPOWER" then
    return 1
  end
  for _, power in ipairs(UNIT_POWER_EVENTS) do
    if power == name then
      return 1
    end
  end
  return nil
end

function UnitFrame_Update(frame, unit)
  local name = getglobal(frame:GetName() .. "Name")
  local level = getglobal(frame:GetName() .. "Level")
  local bar = getglobal(frame:GetName() .. "HealthBar")
  name:SetText(UnitName(unit) or "")
  level:SetText(UnitLevel(unit) or "")
  UnitFrame_UpdateHealth(bar, unit)
  local power = getglobal(frame:GetName() .. "ManaBar")
  if power then
    UnitFrame_UpdatePower(power, unit)
  end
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

-- The power of the unit's own type (the power type byte chooses the field and colour).
function UnitFrame_UpdatePower(bar, unit)
  local max = UnitManaMax(unit) or 0
  if max < 1 then
    max = 1
  end
  local color = UNIT_POWER_COLORS[UnitPowerType(unit) or 0] or UNIT_POWER_COLORS[0]
  bar:SetStatusBarColor(color[1], color[2], color[3])
  bar:SetMinMaxValues(0, max)
  bar:SetValue(UnitMana(unit) or 0)
end
