-- Character creation: a name box. The program's creation functions are not part
-- of every build; without them the screen says so and only goes back.

function CharacterCreate_OnShow()
  CharacterCreateNameEdit:SetText("")
  if CreateCharacter then
    CharacterCreateNote:Hide()
    CharacterCreateOkay:Enable()
    CharacterCreateNameEdit:SetFocus()
  else
    CharacterCreateNote:Show()
    CharacterCreateOkay:Disable()
  end
end

function CharacterCreate_Okay()
  if CreateCharacter then
    CreateCharacter(CharacterCreateNameEdit:GetText())
  end
end

function CharacterCreate_Back()
  SetGlueScreen("charselect")
end

function CharacterCreate_OnKeyDown()
  if arg1 == "ESCAPE" then
    CharacterCreate_Back()
  elseif arg1 == "PRINTSCREEN" then
    Screenshot()
  end
end
