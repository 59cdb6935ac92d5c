-- The character list of the connected realm. Without a realm (a first login has
-- none chosen) it opens the realm list instead.

CHARACTER_BUTTONS = 10

function CharacterSelect_OnLoad()
  this:RegisterEvent("CHARACTER_LIST_UPDATE")
  this:RegisterEvent("UPDATE_SELECTED_CHARACTER")
  this:RegisterEvent("SELECT_LAST_CHARACTER")
  this.selected = 0
end

-- Connected, the list is asked for on the next frame unless the program hands one
-- over first (it does so when the world could not be entered, the reason in the
-- status dialog, which a new request would replace). Not connected, the realm list
-- is asked for; when a failure of the chosen realm is on show (the list has it, so
-- it could not be reached), only after the player has read it and pressed OK, since
-- the request's own dialog would replace it. Without a listed realm (a first login,
-- a damaged list) the list is the answer to the failure and follows at once.
function CharacterSelect_OnShow()
  CharacterSelect_ShowRealm()
  CharacterSelect_ClearList()
  if IsConnectedToServer() then
    CharacterSelect.fetchList = 1
  elseif StatusDialog_ShowsFailure() and CharacterSelect_ChosenRealmListed() then
    StatusDialog_AfterOkay(CharacterSelect_ChooseRealm)
  else
    CharacterSelect_ChooseRealm()
  end
end

function CharacterSelect_ChosenRealmListed()
  for i = 1, GetNumRealms() do
    local _, _, _, _, current = GetRealmInfo(i)
    if current then
      return true
    end
  end
  return false
end

function CharacterSelect_ChooseRealm()
  if CharacterSelect:IsShown() and not IsConnectedToServer() then
    GetRealmList(1)
  end
end

-- Every frame the shown character's textures catch up and it idles.
function CharacterSelect_OnUpdate()
  if CharacterSelect.fetchList then
    CharacterSelect.fetchList = nil
    GetCharacterListUpdate()
  end
  UpdateSelectionCustomizationScene()
end

-- The realm's name titles the list only while connected to it: a realm that could
-- not be reached has no characters to show.
function CharacterSelect_ShowRealm()
  if IsConnectedToServer() then
    CharSelectRealmName:SetText(GetServerName())
  else
    CharSelectRealmName:SetText("")
  end
end

function CharacterSelect_ClearList()
  for i = 1, CHARACTER_BUTTONS do
    getglobal("CharSelectCharacterButton" .. i):Hide()
  end
  CharSelectEmpty:Hide()
  CharSelectEnterWorld:Disable()
  CharSelectDelete:Disable()
end

function CharacterSelect_OnEvent()
  if event == "CHARACTER_LIST_UPDATE" then
    CharacterSelect.fetchList = nil
    CharacterSelect_UpdateList()
  elseif event == "UPDATE_SELECTED_CHARACTER" then
    CharacterSelect_ShowSelection(tonumber(arg1) or 0)
  elseif event == "SELECT_LAST_CHARACTER" then
    -- A character was made: the new list ends with it.
    CharacterSelect.selectLast = 1
    GetCharacterListUpdate()
  end
end

function CharacterSelect_UpdateList()
  CharacterSelect_ShowRealm()
  local count = GetNumCharacters()
  for i = 1, CHARACTER_BUTTONS do
    local button = getglobal("CharSelectCharacterButton" .. i)
    if i <= count then
      local name, race, class, level = GetCharacterInfo(i)
      button:SetText(name .. "  -  " .. string.format(CHARACTER_LEVEL, level or 0, race or "", class or ""))
      button:Show()
    else
      button:Hide()
    end
  end
  if count == 0 then
    CharSelectEmpty:Show()
    CharSelectEnterWorld:Disable()
    CharSelectDelete:Disable()
  else
    CharSelectEmpty:Hide()
    CharSelectEnterWorld:Enable()
    CharSelectDelete:Enable()
    if CharacterSelect.selectLast then
      CharacterSelect.selectLast = nil
      SelectCharacter(count)
    elseif CharacterSelect.selected < 1 or CharacterSelect.selected > count then
      SelectCharacter(1)
    end
  end
end

function CharacterSelect_ShowSelection(index)
  CharacterSelect.selected = index
  for i = 1, CHARACTER_BUTTONS do
    local button = getglobal("CharSelectCharacterButton" .. i)
    if i == index then
      button:LockHighlight()
    else
      button:UnlockHighlight()
    end
  end
end

function CharacterSelect_Step(delta)
  local count = GetNumCharacters()
  if count == 0 then
    return
  end
  local index = CharacterSelect.selected + delta
  if index < 1 then
    index = count
  elseif index > count then
    index = 1
  end
  SelectCharacter(index)
end

function CharacterSelect_EnterWorld()
  if GetNumCharacters() > 0 then
    EnterWorld()
  end
end

-- Deleting cannot be undone: the button only asks, the panel's own button deletes.
function CharacterSelect_Delete()
  if CharacterSelect.selected > 0 then
    local name = GetCharacterInfo(CharacterSelect.selected)
    CharSelectDeleteText:SetText(string.format(DELETE_CHARACTER_CONFIRM, name or ""))
    CharSelectDeleteConfirm:Show()
  end
end

function CharacterSelect_DeleteKeyDown()
  if arg1 == "ESCAPE" then
    CharSelectDeleteConfirm:Hide()
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end

function CharacterSelect_DeleteConfirmed()
  CharSelectDeleteConfirm:Hide()
  if CharacterSelect.selected > 0 then
    DeleteCharacter(CharacterSelect.selected)
  end
end

function CharacterSelect_Back()
  DisconnectFromServer()
  SetGlueScreen("login")
end

function CharacterSelect_OnKeyDown()
  if arg1 == "ENTER" then
    CharacterSelect_EnterWorld()
  elseif arg1 == "ESCAPE" then
    CharacterSelect_Back()
  elseif arg1 == "UP" then
    CharacterSelect_Step(-1)
  elseif arg1 == "DOWN" then
    CharacterSelect_Step(1)
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
