-- The bank window: the bank's slots, the bag slots bought and the next price.

BANKFRAME_SLOTS = 24

function BankFrame_OnLoad()
  this:RegisterEvent("BANKFRAME_OPENED")
  this:RegisterEvent("BANKFRAME_CLOSED")
  this:RegisterEvent("PLAYERBANKBAGSLOTS_CHANGED")
  this:RegisterEvent("ITEM_LOCK_CHANGED")
  this:RegisterEvent("BAG_UPDATE")
end

function BankFrame_OnEvent()
  if event == "BANKFRAME_OPENED" then
    BankFrame_Update()
    BankFrame:Show()
  elseif event == "BANKFRAME_CLOSED" then
    BankFrame:Hide()
  elseif BankFrame:IsVisible() then
    BankFrame_Update()
  end
end

function BankFrame_Update()
  BankFrameTitle:SetText("Bank")
  for slot = 1, BANKFRAME_SLOTS do
    local texture, count = GetContainerItemInfo(-1, slot)
    getglobal("BankFrameItem" .. slot .. "Icon"):SetTexture(texture)
    if count and count > 1 then
      getglobal("BankFrameItem" .. slot .. "Count"):SetText(count)
    else
      getglobal("BankFrameItem" .. slot .. "Count"):SetText("")
    end
  end
  local bought, full = GetNumBankSlots()
  if full then
    BankFrameSlots:SetText("Bag slots: " .. bought .. " (all bought)")
  else
    BankFrameSlots:SetText("Bag slots: " .. bought .. ", next " .. MoneyFrame_Text(GetBankSlotCost()))
  end
end
