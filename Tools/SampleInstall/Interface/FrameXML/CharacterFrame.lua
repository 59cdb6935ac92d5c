-- The character window: each slot button finds its slot id and empty picture by its
-- name, and shows the item's icon while the player's inventory changes, dimmed while
-- the item is locked (picked up, or moving until the server answers).

CHARACTER_MODEL_ROTATION = 0.6

function CharacterSlot_OnLoad()
  local slot = string.sub(this:GetName(), 10)
  local id, empty = GetInventorySlotInfo(slot)
  this:SetID(id)
  this.emptyTexture = empty
  this:RegisterEvent("UNIT_INVENTORY_CHANGED")
  this:RegisterEvent("ITEM_LOCK_CHANGED")
  this:RegisterForDrag("LeftButton")
  CharacterSlot_Update()
end

function CharacterSlot_Update()
  local icon = getglobal(this:GetName() .. "IconTexture")
  local texture = GetInventoryItemTexture("player", this:GetID())
  icon:SetTexture(texture or this.emptyTexture)
  if texture and IsInventoryItemLocked(this:GetID()) then
    icon:SetVertexColor(0.5, 0.5, 0.5)
  else
    icon:SetVertexColor(1, 1, 1)
  end
end

function CharacterModelFrame_OnShow()
  this:SetUnit("player")
  this:SetRotation(CHARACTER_MODEL_ROTATION)
end

-- The turn buttons: the model faces further round by delta radians.
function CharacterModelFrame_Rotate(delta)
  CHARACTER_MODEL_ROTATION = CHARACTER_MODEL_ROTATION + delta
  CharacterModelFrame:SetRotation(CHARACTER_MODEL_ROTATION)
end

function CharacterFrame_OnLoad()
  this:RegisterEvent("UNIT_NAME_UPDATE")
  this:RegisterEvent("UNIT_LEVEL")
  this:RegisterEvent("UNIT_STATS")
  this:RegisterEvent("UNIT_RESISTANCES")
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
end

-- The title is the player's name; the stats show their value with the buffs in it.
function CharacterFrame_Update()
  CharacterFrameHeaderText:SetText(UnitName("player") or "")
  local race, class = UnitRace("player"), UnitClass("player")
  CharacterLevelText:SetText(string.format(PLAYER_LEVEL, UnitLevel("player") or 0, race or "", class or ""))
  for i = 1, 5 do
    local _, stat = UnitStat("player", i)
    local name = getglobal("SPELL_STAT" .. (i - 1) .. "_NAME")
    getglobal("CharacterStat" .. i):SetText(string.format(STAT_TEMPLATE, name, stat or 0))
  end
  local _, armor = UnitArmor("player")
  CharacterArmorText:SetText(string.format(STAT_TEMPLATE, ARMOR, armor or 0))
end

function CharacterFrame_Toggle()
  if CharacterFrame:IsVisible() then
    CharacterFrame:Hide()
  else
    CharacterFrame:Show()
  end
end
