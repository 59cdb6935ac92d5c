-- The login screen: a terms notice until the terms are accepted, then the account
-- and password boxes; Return logs in.

function AccountLogin_OnShow()
  AccountLoginPasswordEdit:SetText("")
  if TOSAccepted() then
    AccountLoginTOS:Hide()
    AccountLogin_ShowBoxes()
  else
    -- Hidden boxes take no letters: what is typed over the notice reaches neither.
    AccountLoginAccountEdit:Hide()
    AccountLoginPasswordEdit:Hide()
    AccountLoginTOS:Show()
  end
end

function AccountLogin_ShowBoxes()
  AccountLoginAccountEdit:Show()
  AccountLoginPasswordEdit:Show()
  AccountLogin_Focus()
end

function AccountLogin_Focus()
  local account = AccountLoginAccountEdit:GetText()
  if account == nil or account == "" then
    AccountLoginAccountEdit:SetText(GetLastAccountName())
    account = AccountLoginAccountEdit:GetText()
  end
  if account ~= "" then
    AccountLoginPasswordEdit:SetFocus()
  else
    AccountLoginAccountEdit:SetFocus()
  end
end

function AccountLogin_Login()
  DefaultServerLogin(AccountLoginAccountEdit:GetText(), AccountLoginPasswordEdit:GetText())
  AccountLoginPasswordEdit:SetText("")
end

function AccountLogin_AcceptTOS()
  AcceptTOS()
  AccountLoginTOS:Hide()
  AccountLogin_ShowBoxes()
end

function AccountLogin_TOSKeyDown()
  if arg1 == "ENTER" then
    AccountLogin_AcceptTOS()
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end

-- Keys the boxes leave alone: Print Screen saves a picture of the screen.
function AccountLogin_OnKeyDown()
  if arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
