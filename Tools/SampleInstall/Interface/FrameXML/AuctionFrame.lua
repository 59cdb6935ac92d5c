-- The auction window: the list of the chosen type ("list" the search's results,
-- "bidder" the player's bids, "owner" the player's auctions) eight rows at a time,
-- scrolled by the wheel or the scroll bar; a bid on the selected row of at least the
-- next allowed amount, and the sell slot put up for 8 hours at its vendor value.

AUCTIONFRAME_ROWS = 8
AUCTIONFRAME_RUN_TIME = 480
AuctionFrame_type = "list"
-- The entries above the first row shown.
AuctionFrame_offset = 0

function AuctionFrame_OnLoad()
  this:RegisterEvent("AUCTION_HOUSE_SHOW")
  this:RegisterEvent("AUCTION_HOUSE_CLOSED")
  this:RegisterEvent("AUCTION_ITEM_LIST_UPDATE")
  this:RegisterEvent("AUCTION_OWNED_LIST_UPDATE")
  this:RegisterEvent("AUCTION_BIDDER_LIST_UPDATE")
  this:RegisterEvent("NEW_AUCTION_UPDATE")
  AuctionFrameBrowseButtonText:SetText("Browse")
  AuctionFrameBidsButtonText:SetText("Bids")
  AuctionFrameAuctionsButtonText:SetText("Auctions")
  AuctionFrameCloseButtonText:SetText("Close")
  AuctionFrameSearchButtonText:SetText("Search")
  AuctionSortLevelButtonText:SetText("Level")
  AuctionSortBidButtonText:SetText("Bid")
  AuctionScrollBar:SetMinMaxValues(0, 0)
  AuctionScrollBar:SetValue(0)
  AuctionFrameBidButtonText:SetText("Place Bid")
  AuctionFrameCreateButtonText:SetText("Create Auction")
end

function AuctionFrame_OnEvent()
  if event == "AUCTION_HOUSE_SHOW" then
    AuctionFrame_type = "list"
    AuctionFrame_offset = 0
    AuctionSortMark:Hide()
    AuctionFrame:Show()
    AuctionFrame_Update()
  elseif event == "AUCTION_HOUSE_CLOSED" then
    AuctionFrame:Hide()
  else
    AuctionFrame_Update()
  end
end

-- The bid a click offers: the minimum bid, or the current bid and the increment.
local function AuctionFrame_NextBid(minBid, minIncrement, bid)
  if bid and bid > 0 then
    return bid + minIncrement
  end
  return minBid
end

function AuctionFrame_Update()
  local count, total = GetNumAuctionItems(AuctionFrame_type)
  AuctionFrameTitle:SetText("Auction House: " .. count .. " of " .. total)
  -- The bar's range follows the list; setting it clamps the offset and calls back.
  local last = math.max(count - AUCTIONFRAME_ROWS, 0)
  AuctionFrame_offset = math.min(AuctionFrame_offset, last)
  AuctionScrollBar:SetMinMaxValues(0, last)
  AuctionScrollBar:SetValue(AuctionFrame_offset)
  local selected = GetSelectedAuctionItem(AuctionFrame_type)
  for i = 1, AUCTIONFRAME_ROWS do
    local index = AuctionFrame_offset + i
    local row = getglobal("AuctionRow" .. i)
    local name, texture, stack, quality, canUse, level, minBid, minIncrement, buyout, bid = GetAuctionItemInfo(AuctionFrame_type, index)
    if index <= count and name then
      getglobal("AuctionRow" .. i .. "Level"):SetText(level)
      getglobal("AuctionRow" .. i .. "Name"):SetText(name)
      -- The bid column is the current bid, which the bid sort orders; an auction
      -- nobody bid on shows its minimum bid in grey.
      local bidText = getglobal("AuctionRow" .. i .. "Bid")
      if bid and bid > 0 then
        bidText:SetText(bid)
        bidText:SetTextColor(1, 0.82, 0)
      else
        bidText:SetText(minBid)
        bidText:SetTextColor(0.6, 0.6, 0.6)
      end
      if index == selected then
        getglobal("AuctionRow" .. i .. "Highlight"):Show()
      else
        getglobal("AuctionRow" .. i .. "Highlight"):Hide()
      end
      row:Show()
    else
      row:Hide()
    end
  end
  local name = GetAuctionSellItemInfo()
  AuctionSellItemButtonText:SetText(name or "Sell item: none")
  AuctionDepositText:SetText("Deposit: " .. CalculateAuctionDeposit(AUCTIONFRAME_RUN_TIME))
end

-- The scroll bar moved (dragged, clicked, or set by the wheel or an update).
function AuctionScrollBar_OnValueChanged()
  local offset = math.floor(this:GetValue() + 0.5)
  if offset ~= AuctionFrame_offset then
    AuctionFrame_offset = offset
    AuctionFrame_Update()
  end
end

-- The wheel over the window moves the list one row.
function AuctionFrame_OnMouseWheel(delta)
  AuctionScrollBar:SetValue(AuctionFrame_offset - delta)
end

function AuctionFrame_SetType(kind)
  AuctionFrame_type = kind
  AuctionFrame_offset = 0
  if kind == "owner" then
    GetOwnerAuctionItems(0)
  elseif kind == "bidder" then
    GetBidderAuctionItems(0)
  end
  AuctionFrame_Update()
end

function AuctionFrame_Search()
  if CanSendAuctionQuery() then
    AuctionFrame_type = "list"
    AuctionFrame_offset = 0
    QueryAuctionItems("")
  end
end

function AuctionFrame_Sort(sort)
  SortAuctionItems(AuctionFrame_type, sort)
  -- The mark under the column the list is now sorted by.
  AuctionSortMark:ClearAllPoints()
  AuctionSortMark:SetPoint("TOPLEFT", sort == "bid" and "AuctionSortBidButton" or "AuctionSortLevelButton",
                           "BOTTOMLEFT", 0, -1)
  AuctionSortMark:Show()
end

function AuctionFrame_SelectRow(id)
  SetSelectedAuctionItem(AuctionFrame_type, AuctionFrame_offset + id)
  AuctionFrame_Update()
end

function AuctionFrame_Bid()
  local index = GetSelectedAuctionItem(AuctionFrame_type)
  if index == 0 then
    return
  end
  local name, texture, stack, quality, canUse, level, minBid, minIncrement, buyout, bid = GetAuctionItemInfo(AuctionFrame_type, index)
  PlaceAuctionBid(AuctionFrame_type, index, AuctionFrame_NextBid(minBid, minIncrement, bid))
end

function AuctionFrame_Create()
  local name, texture, count, quality, canUse, price = GetAuctionSellItemInfo()
  if name then
    StartAuction(math.max(price, 1), 0, AUCTIONFRAME_RUN_TIME)
  end
end
