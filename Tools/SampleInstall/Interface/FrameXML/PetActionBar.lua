-- The pet bar: ten actions of the pet; spells show their icon, modes and orders a
-- colour and their short name, the active ones lit.

PET_ACTION_BUTTONS = 10
PET_TOKEN_NAMES = {
  PET_MODE_PASSIVE = "Pas", PET_MODE_DEFENSIVE = "Def", PET_MODE_AGGRESSIVE = "Agr",
  PET_ACTION_WAIT = "Wait", PET_ACTION_FOLLOW = "Fol", PET_ACTION_ATTACK = "Atk", PET_ACTION_DISMISS = "Dis",
}

function PetActionBar_OnLoad()
  this:RegisterEvent("PET_BAR_UPDATE")
  this:RegisterEvent("PET_BAR_UPDATE_COOLDOWN")
  this:RegisterEvent("PET_BAR_SHOWGRID")
  this:RegisterEvent("PET_BAR_HIDEGRID")
end

function PetActionBar_Update()
  if not PetHasActionBar() then
    PetActionBarFrame:Hide()
    return
  end
  PetActionBarFrame:Show()
  for index = 1, PET_ACTION_BUTTONS do
    local name, subtext, texture, isToken, isActive = GetPetActionInfo(index)
    local icon = getglobal("PetActionButton" .. index .. "Icon")
    local label = getglobal("PetActionButton" .. index .. "Name")
    local back = getglobal("PetActionButton" .. index .. "Back")
    if isToken then
      icon:SetTexture(nil)
      label:SetText(PET_TOKEN_NAMES[name] or name)
    elseif texture then
      icon:SetTexture(texture)
      label:SetText("")
    else
      icon:SetTexture(nil)
      label:SetText("")
    end
    if isActive then
      back:SetVertexColor(1, 0.8, 0.2)
    else
      back:SetVertexColor(0.4, 0.4, 0.6)
    end
  end
end
