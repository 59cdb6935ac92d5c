-- The trade window: both sides' slots and money, and both acceptances.

TRADEFRAME_SLOTS = 7

function TradeFrame_OnLoad()
  this:RegisterEvent("TRADE_SHOW")
  this:RegisterEvent("TRADE_CLOSED")
  this:RegisterEvent("TRADE_UPDATE")
  this:RegisterEvent("TRADE_TARGET_ITEM_CHANGED")
  this:RegisterEvent("TRADE_PLAYER_ITEM_CHANGED")
  this:RegisterEvent("TRADE_MONEY_CHANGED")
  this:RegisterEvent("PLAYER_TRADE_MONEY")
  this:RegisterEvent("TRADE_ACCEPT_UPDATE")
end

function TradeFrame_OnEvent()
  if event == "TRADE_SHOW" then
    TradeFrame_Update()
    TradeFrame:Show()
  elseif event == "TRADE_CLOSED" then
    TradeFrame_closed = 1
    TradeFrame:Hide()
    TradeFrame_closed = nil
  elseif event == "TRADE_ACCEPT_UPDATE" then
    TradeFrame_ShowAccept(arg1, arg2)
  elseif TradeFrame:IsVisible() then
    TradeFrame_Update()
  end
end

function TradeFrame_ShowAccept(player, target)
  local marks = { [0] = "", [1] = " (accepted)" }
  TradeFramePlayerName:SetText((UnitName("player") or "") .. (marks[player] or ""))
  -- The partner is the NPC of the trade's interaction.
  TradeFrameRecipientName:SetText((UnitName("npc") or "Partner") .. (marks[target] or ""))
end

function TradeFrame_Update()
  TradeFrame_ShowAccept(0, 0)
  TradeFramePlayerMoney:SetText(MoneyFrame_Text(GetPlayerTradeMoney()))
  TradeFrameRecipientMoney:SetText(MoneyFrame_Text(GetTargetTradeMoney()))
  for slot = 1, TRADEFRAME_SLOTS do
    local name, texture, count = GetTradePlayerItemInfo(slot)
    getglobal("TradePlayerItem" .. slot .. "Icon"):SetTexture(texture)
    getglobal("TradePlayerItem" .. slot .. "Name"):SetText(name or "")
    getglobal("TradePlayerItem" .. slot .. "Count"):SetText(count and count > 1 and count or "")
    name, texture, count = GetTradeTargetItemInfo(slot)
    getglobal("TradeRecipientItem" .. slot .. "Icon"):SetTexture(texture)
    getglobal("TradeRecipientItem" .. slot .. "Name"):SetText(name or "")
    getglobal("TradeRecipientItem" .. slot .. "Count"):SetText(count and count > 1 and count or "")
  end
end

-- Hidden by the player (Escape, or a panel taking its place), the window ends the
-- interaction as its own close would; hidden at TRADE_CLOSED, it is over already.
function TradeFrame_OnHide()
  if not TradeFrame_closed then
    CloseTrade()
  end
end
