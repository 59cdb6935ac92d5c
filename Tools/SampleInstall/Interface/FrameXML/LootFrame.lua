-- The loot window: each button shows the loot slot of its id, or nothing; a
-- bind-on-pickup item asks before it is taken.

LOOTFRAME_SLOTS = 4
LOOTFRAME_BIND_TEXT = "Bound to you when picked up."
LOOTFRAME_BIND_OKAY = "Okay"

function LootFrame_OnLoad()
  this:RegisterEvent("LOOT_OPENED")
  this:RegisterEvent("LOOT_SLOT_CLEARED")
  this:RegisterEvent("LOOT_CLOSED")
  this:RegisterEvent("LOOT_BIND_CONFIRM")
end

function LootFrame_OnEvent()
  if event == "LOOT_OPENED" then
    LootFrame_Update()
    LootFrame:Show()
  elseif event == "LOOT_SLOT_CLEARED" then
    LootFrame_Update()
  elseif event == "LOOT_CLOSED" then
    LootBindFrame:Hide()
    LootFrame_closed = 1
    LootFrame:Hide()
    LootFrame_closed = nil
  elseif event == "LOOT_BIND_CONFIRM" then
    LootBindFrame.slot = arg1
    LootBindFrameText:SetText(LOOTFRAME_BIND_TEXT)
    LootBindFrameOkayText:SetText(LOOTFRAME_BIND_OKAY)
    LootBindFrame:Show()
  end
end

-- The item of the question, counted among the loot's items alone.
function LootBindFrame_Confirm()
  if LootBindFrame.slot then
    LootSlot(LootBindFrame.slot)
  end
  LootBindFrame.slot = nil
  LootBindFrame:Hide()
end

function LootFrame_Update()
  local count = GetNumLootItems()
  for slot = 1, LOOTFRAME_SLOTS do
    local button = getglobal("LootButton" .. slot)
    local texture, name, quantity
    if slot <= count then
      texture, name, quantity = GetLootSlotInfo(slot)
    end
    getglobal("LootButton" .. slot .. "Icon"):SetTexture(texture)
    getglobal("LootButton" .. slot .. "Name"):SetText(name or "")
    if quantity and quantity > 1 then
      getglobal("LootButton" .. slot .. "Count"):SetText(quantity)
    else
      getglobal("LootButton" .. slot .. "Count"):SetText("")
    end
    if texture then
      button:Show()
    else
      button:Hide()
    end
  end
end

-- Hidden by the player (Escape, or a panel taking its place), the window ends the
-- interaction as its own close would; hidden at LOOT_CLOSED, it is over already.
function LootFrame_OnHide()
  if not LootFrame_closed then
    CloseLoot()
  end
end
