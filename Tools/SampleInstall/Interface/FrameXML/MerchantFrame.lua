-- The merchant window: each row shows the good of its id, or nothing.

MERCHANTFRAME_ROWS = 12

function MerchantFrame_OnLoad()
  this:RegisterEvent("MERCHANT_SHOW")
  this:RegisterEvent("MERCHANT_UPDATE")
  this:RegisterEvent("MERCHANT_CLOSED")
end

function MerchantFrame_OnEvent()
  if event == "MERCHANT_SHOW" then
    MerchantFrame_Update()
    MerchantFrame:Show()
  elseif event == "MERCHANT_UPDATE" then
    MerchantFrame_Update()
  elseif event == "MERCHANT_CLOSED" then
    MerchantFrame_closed = 1
    MerchantFrame:Hide()
    MerchantFrame_closed = nil
  end
end

function MerchantFrame_Update()
  local count = GetMerchantNumItems()
  for index = 1, MERCHANTFRAME_ROWS do
    local row = getglobal("MerchantItem" .. index)
    if index <= count then
      local name, texture, price, quantity, available = GetMerchantItemInfo(index)
      getglobal("MerchantItem" .. index .. "Name"):SetText(name or "")
      getglobal("MerchantItem" .. index .. "Price"):SetText(MoneyFrame_Text(price))
      getglobal("MerchantItem" .. index .. "Count"):SetText(available)
      row:Show()
    else
      row:Hide()
    end
  end
end

-- Hidden by the player (Escape, or a panel taking its place), the window ends the
-- interaction as its own close would; hidden at MERCHANT_CLOSED, it is over already.
function MerchantFrame_OnHide()
  if not MerchantFrame_closed then
    CloseMerchant()
  end
end
