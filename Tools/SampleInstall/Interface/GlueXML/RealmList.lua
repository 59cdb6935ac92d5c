-- The realm list: opened when the program has received the list (OPEN_REALM_LIST);
-- a realm's button connects to it.

REALM_BUTTONS = 6

function RealmList_OnLoad()
  this:RegisterEvent("OPEN_REALM_LIST")
end

function RealmList_OnEvent()
  if event == "OPEN_REALM_LIST" then
    RealmList_Update()
    RealmList:Show()
  end
end

function RealmList_Update()
  local count = GetNumRealms()
  for i = 1, REALM_BUTTONS do
    local button = getglobal("RealmListButton" .. i)
    local _, name, _, offline, current = GetRealmInfo(i)
    if i <= count and name then
      local label = name
      if current then
        label = "> " .. name .. " <"
      end
      button:SetText(label)
      button:Show()
    else
      button:Hide()
    end
  end
  if count == 0 then
    RealmListEmpty:Show()
  else
    RealmListEmpty:Hide()
  end
end

function RealmList_Choose(index)
  RealmList:Hide()
  ChangeRealm(index)
end

function RealmList_Cancel()
  RealmList:Hide()
  CancelRealmListQuery()
end

function RealmList_OnKeyDown()
  if arg1 == "ESCAPE" then
    RealmList_Cancel()
  elseif arg1 == "ENTER" and GetNumRealms() > 0 then
    RealmList_Choose(1)
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
