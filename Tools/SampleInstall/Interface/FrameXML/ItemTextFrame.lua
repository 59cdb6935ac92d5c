-- The reader: the page the module keeps, its number, and the page buttons shown
-- only where there is a page to go to.

function ItemTextFrame_OnLoad()
  this:RegisterEvent("ITEM_TEXT_BEGIN")
  this:RegisterEvent("ITEM_TEXT_READY")
  this:RegisterEvent("ITEM_TEXT_CLOSED")
  ItemTextPrevPageButtonText:SetText("Prev")
  ItemTextNextPageButtonText:SetText("Next")
  ItemTextCloseButtonText:SetText("X")
end

function ItemTextFrame_OnEvent()
  if event == "ITEM_TEXT_BEGIN" then
    ItemTextTitle:SetText(ItemTextGetItem() or "")
    ItemTextPageText:SetText("")
    ItemTextFrame:Show()
  elseif event == "ITEM_TEXT_READY" then
    ItemTextFrame_Update()
  elseif event == "ITEM_TEXT_CLOSED" then
    ItemTextFrame:Hide()
  end
end

function ItemTextFrame_Update()
  local page = ItemTextGetPage()
  ItemTextPageText:SetText(ItemTextGetText())
  ItemTextPageNumber:SetText("Page " .. page)
  if page > 1 then
    ItemTextPrevPageButton:Show()
  else
    ItemTextPrevPageButton:Hide()
  end
  if ItemTextHasNextPage() then
    ItemTextNextPageButton:Show()
  else
    ItemTextNextPageButton:Hide()
  end
end
