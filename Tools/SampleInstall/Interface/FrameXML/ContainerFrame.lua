-- The bag windows: a frame's id is its container; its buttons show the slots of
-- that container and hide past its slot count.

CONTAINERFRAME_SLOTS = 16

function ContainerFrame_OnLoad()
  this:RegisterEvent("BAG_UPDATE")
  this:RegisterEvent("BAG_CLOSED")
  this:RegisterEvent("ITEM_LOCK_CHANGED")
end

function ContainerFrame_OnEvent()
  if event == "BAG_UPDATE" or event == "ITEM_LOCK_CHANGED" then
    if this:IsVisible() and (event == "ITEM_LOCK_CHANGED" or arg1 == this:GetID()) then
      ContainerFrame_Update(this)
    end
  elseif event == "BAG_CLOSED" and arg1 == this:GetID() then
    this:Hide()
  end
end

function ContainerFrame_Update(frame)
  local bag = frame:GetID()
  local name = frame:GetName()
  local slots = GetContainerNumSlots(bag)
  getglobal(name .. "Title"):SetText(GetBagName(bag) or "")
  for slot = 1, CONTAINERFRAME_SLOTS do
    local button = getglobal(name .. "Item" .. slot)
    if slot <= slots then
      local texture, count = GetContainerItemInfo(bag, slot)
      getglobal(name .. "Item" .. slot .. "Icon"):SetTexture(texture)
      if count and count > 1 then
        getglobal(name .. "Item" .. slot .. "Count"):SetText(count)
      else
        getglobal(name .. "Item" .. slot .. "Count"):SetText("")
      end
      button:Show()
    else
      button:Hide()
    end
  end
end

function ContainerFrame_Open(frame)
  if GetContainerNumSlots(frame:GetID()) > 0 then
    ContainerFrame_Update(frame)
    frame:Show()
  end
end

-- B: every bag with slots opens; pressed again with them all open, they close.
function OpenAllBags()
  if ContainerFrame1:IsVisible() then
    ContainerFrame1:Hide()
    ContainerFrame2:Hide()
    return
  end
  ContainerFrame_Open(ContainerFrame1)
  ContainerFrame_Open(ContainerFrame2)
end

function ContainerItemButton_OnClick(button)
  local bag = this:GetParent():GetID()
  if button == "RightButton" then
    UseContainerItem(bag, this:GetID())
  else
    PickupContainerItem(bag, this:GetID())
  end
end
