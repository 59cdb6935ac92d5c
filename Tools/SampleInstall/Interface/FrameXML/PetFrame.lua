-- The pet's status: name, loyalty and happiness level of the pet the player owns.

function PetFrame_OnLoad()
  this:RegisterEvent("PET_UI_UPDATE")
  this:RegisterEvent("PET_UI_CLOSE")
  this:RegisterEvent("PET_BAR_UPDATE")
end

function PetFrame_OnEvent()
  if event == "PET_UI_CLOSE" or not HasPetUI() then
    PetFrame:Hide()
    return
  end
  local happiness = GetPetHappiness()
  PetFrameName:SetText((UnitName("pet") or "Pet") .. "  " .. (GetPetLoyalty() or ""))
  PetFrameHappiness:SetText("Happiness " .. happiness)
  PetFrame:Show()
end
