-- Character creation: race, sex and class on the left, the five looks on the
-- right (each only when there is a choice), the character in its scene between
-- them (turned with the arrows under it), a random look, and the name the new
-- character gets.

CHARACTER_CREATE_SCENE = "Glues\\Models\\Scene.mdx"
CHARCREATE_RACE_BUTTONS = 6
CHARCREATE_CLASS_BUTTONS = 6
CHARCREATE_CUSTOMIZATIONS = 5
CHARCREATE_ROTATE_STEP = 15

-- Each time the screen opens it starts from a new random character. Without a
-- realm connection there is no server to make it: Create is off.
function CharacterCreate_OnShow()
  if IsConnectedToServer() then
    CharacterCreateOkay:Enable()
  else
    CharacterCreateOkay:Disable()
  end
  CharacterCreateNameEdit:SetText("")
  CharacterCreateNameEdit:SetFocus()
  ResetCharCustomize()
  -- The reset character stands in the scene once the scene is loaded again.
  SetCharCustomizeBackground(CHARACTER_CREATE_SCENE)
  CharacterCreateScene:SetCamera(0)
  CharacterCreate_FirstClass()
  CharacterCreate_Update()
end

-- A new race starts with its first class; so does a reset character, whose class
-- may be one its race cannot be.
function CharacterCreate_FirstClass()
  SetSelectedClass(1)
  CharacterCreate.classIndex = 1
end

-- Lights the chosen button of a column and labels the column's buttons.
function CharacterCreate_ShowChoices(prefix, count, selected, names)
  for i = 1, count do
    local button = getglobal(prefix .. i)
    if names[i] then
      button:SetText(names[i])
      button:Show()
      if i == selected then
        button:LockHighlight()
      else
        button:UnlockHighlight()
      end
    else
      button:Hide()
    end
  end
end

function CharacterCreate_Update()
  CharacterCreate_ShowChoices("CharCreateRaceButton", CHARCREATE_RACE_BUTTONS, GetSelectedRace(), {GetAvailableRaces()})
  CharacterCreate_ShowChoices("CharCreateSexButton", 2, GetSelectedSex(), {MALE, FEMALE})
  CharacterCreate_ShowChoices("CharCreateClassButton", CHARCREATE_CLASS_BUTTONS, CharacterCreate.classIndex,
                              {GetClassesForRace()})
  local race = GetNameForRace()
  local faction = GetFactionForRace()
  if race and faction then
    CharacterCreateRaceInfo:SetText(race .. "  -  " .. faction)
  else
    CharacterCreateRaceInfo:SetText(race or "")
  end
  for i = 1, CHARCREATE_CUSTOMIZATIONS do
    local shown = HasCharCustomization(i)
    local parts = {"CharCreateCustomizationText", "CharCreateCustomizationLeft", "CharCreateCustomizationRight"}
    for part = 1, 3 do
      local region = getglobal(parts[part] .. i)
      if shown then
        region:Show()
      else
        region:Hide()
      end
    end
  end
end

function CharacterCreate_SelectRace(index)
  SetSelectedRace(index)
  CharacterCreate_FirstClass()
  CharacterCreate_Update()
end

function CharacterCreate_SelectSex(index)
  SetSelectedSex(index)
  CharacterCreate_Update()
end

function CharacterCreate_SelectClass(index)
  SetSelectedClass(index)
  CharacterCreate.classIndex = index
  CharacterCreate_Update()
end

-- A hair style brings its own number of hair colours.
function CharacterCreate_Cycle(index, delta)
  CycleCharCustomization(index, delta)
  CharacterCreate_Update()
end

function CharacterCreate_Randomize()
  RandomizeCharCustomization()
  CharacterCreate_Update()
end

function CharacterCreate_Rotate(direction)
  SetCharacterFacing(GetCharacterFacing() + direction * CHARCREATE_ROTATE_STEP)
end

-- The name is checked first; a refused one shows why in the status dialog and the
-- design stays. An accepted one goes to the server, and on success the character
-- list opens with the new character chosen.
function CharacterCreate_Okay()
  if IsConnectedToServer() then
    CreateCharacter(CharacterCreateNameEdit:GetText())
  end
end

function CharacterCreate_Back()
  SetGlueScreen("charselect")
end

function CharacterCreate_OnKeyDown()
  if arg1 == "ESCAPE" then
    CharacterCreate_Back()
  elseif arg1 == "LEFT" then
    CharacterCreate_Rotate(-1)
  elseif arg1 == "RIGHT" then
    CharacterCreate_Rotate(1)
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
