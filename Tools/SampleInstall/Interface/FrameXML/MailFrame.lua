-- The mailbox window: the inbox's first three letters (sender, subject, money and
-- cash on delivery), the letter read, the commands on it, and a send form whose
-- recipient, subject, text and money the player types in; the mail goes on the first
-- stationery.

-- The mail's interface texts, unless the global strings give them.
AUCTION_OUTBID_MAIL_SUBJECT = AUCTION_OUTBID_MAIL_SUBJECT or "Outbid on %s"
AUCTION_WON_MAIL_SUBJECT = AUCTION_WON_MAIL_SUBJECT or "Auction won: %s"
AUCTION_SOLD_MAIL_SUBJECT = AUCTION_SOLD_MAIL_SUBJECT or "Auction successful: %s"
AUCTION_EXPIRED_MAIL_SUBJECT = AUCTION_EXPIRED_MAIL_SUBJECT or "Auction expired: %s"
COD_PAYMENT = COD_PAYMENT or "COD Payment: %s"
ERR_MAIL_SENT = ERR_MAIL_SENT or "Mail sent."
ERR_MAIL_TO_SELF = ERR_MAIL_TO_SELF or "You can't send mail to yourself."
ERR_MAIL_TARGET_NOT_FOUND = ERR_MAIL_TARGET_NOT_FOUND or "Cannot find mail recipient."
ERR_MAIL_DATABASE_ERROR = ERR_MAIL_DATABASE_ERROR or "Internal mail database error."
ERR_MAIL_BAG = ERR_MAIL_BAG or "You can only mail empty bags."
ERR_MAIL_BOUND_ITEM = ERR_MAIL_BOUND_ITEM or "You can't mail soulbound items."
ERR_MAIL_QUEST_ITEM = ERR_MAIL_QUEST_ITEM or "You can't mail quest items."
ERR_MAIL_CONJURED_ITEM = ERR_MAIL_CONJURED_ITEM or "You can't mail conjured items."

MAILFRAME_ROWS = 3
MailFrame_selected = 1
-- The send form's boxes in Tab order, with their labels.
MAILFRAME_FIELDS = { "MailSendRecipient", "MailSendSubject", "MailSendBody", "MailSendMoney" }
MAILFRAME_LABELS = { "To:", "Subject:", "Text:", "Copper:" }

function MailFrame_OnLoad()
  this:RegisterEvent("MAIL_SHOW")
  this:RegisterEvent("MAIL_INBOX_UPDATE")
  this:RegisterEvent("MAIL_CLOSED")
  this:RegisterEvent("MAIL_SEND_SUCCESS")
  MailFrameTitle:SetText("Mailbox")
  MailTakeMoneyButtonText:SetText("Take money")
  MailTakeItemButtonText:SetText("Take item")
  MailReturnButtonText:SetText("Return / delete")
  MailCloseButtonText:SetText("Close")
  MailSendButtonText:SetText("Send")
  for index, name in ipairs(MAILFRAME_FIELDS) do
    getglobal(name .. "Label"):SetText(MAILFRAME_LABELS[index])
  end
end

function MailFrame_ClearForm()
  for _, name in ipairs(MAILFRAME_FIELDS) do
    getglobal(name):SetText("")
  end
end

function MailFrame_NextField(box)
  for index, name in ipairs(MAILFRAME_FIELDS) do
    if getglobal(name) == box then
      getglobal(MAILFRAME_FIELDS[index + 1] or MAILFRAME_FIELDS[1]):SetFocus()
      return
    end
  end
end

function MailFrame_OnEvent()
  if event == "MAIL_SHOW" then
    MailFrame_selected = 1
    MailFrameBodyText:SetText("")
    MailFrame_ClearForm()
    CheckInbox()
    MailFrame_Update()
    MailFrame:Show()
  elseif event == "MAIL_INBOX_UPDATE" then
    MailFrame_Update()
  elseif event == "MAIL_CLOSED" then
    MailFrame:Hide()
  elseif event == "MAIL_SEND_SUCCESS" and MailFrame:IsVisible() then
    MailFrame_ClearForm()
  end
end

function MailFrame_Update()
  local count = GetInboxNumItems()
  MailFrameTitle:SetText("Mailbox: " .. count .. " letters")
  for id = 1, MAILFRAME_ROWS do
    local button = getglobal("MailInboxButton" .. id)
    if id <= count then
      local _, _, sender, subject, money, cod = GetInboxHeaderInfo(id)
      getglobal("MailInboxButton" .. id .. "Sender"):SetText(sender or "")
      getglobal("MailInboxButton" .. id .. "Subject"):SetText(subject or "")
      local amount = ""
      if cod and cod > 0 then
        amount = "COD " .. cod
      elseif money and money > 0 then
        amount = money .. "c"
      end
      getglobal("MailInboxButton" .. id .. "Money"):SetText(amount)
      button:Show()
    else
      button:Hide()
    end
  end
end

function MailFrame_Read(id)
  MailFrame_selected = id
  local body = GetInboxText(id)
  MailFrameBodyText:SetText(body or "")
end

function MailFrame_ReturnOrDelete()
  if InboxItemCanDelete(MailFrame_selected) then
    DeleteInboxItem(MailFrame_selected)
  else
    ReturnInboxItem(MailFrame_selected)
  end
end

-- The client sends nothing for an incomplete form; the money is refused (with its
-- game error) beyond what the player has.
function MailFrame_Send()
  local money = tonumber(MailSendMoney:GetText()) or 0
  if not SetSendMailMoney(money) then
    return
  end
  if GetNumStationeries() > 0 then
    SelectStationery(1)
  end
  MailSendMoney:ClearFocus()
  SendMail(MailSendRecipient:GetText(), MailSendSubject:GetText(), MailSendBody:GetText())
end
