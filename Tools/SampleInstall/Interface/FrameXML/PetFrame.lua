-- The pet's status: name, loyalty, health and happiness level of the pet the player
-- owns.

function PetFrame_OnLoad()
  this:RegisterEvent("PET_UI_UPDATE")
  this:RegisterEvent("PET_UI_CLOSE")
  this:RegisterEvent("PET_BAR_UPDATE")
  this:RegisterEvent("PLAYER_PET_CHANGED")
  this:RegisterEvent("UNIT_HEALTH")
  this:RegisterEvent("UNIT_MAXHEALTH")
end

function PetFrame_OnEvent()
  if (event == "UNIT_HEALTH" or event == "UNIT_MAXHEALTH") and arg1 ~= "pet" then
    return
  end
  if event == "PET_UI_CLOSE" or not HasPetUI() then
    PetFrame:Hide()
    return
  end
  UnitFrame_UpdateHealth(PetFrameHealthBar, "pet")
  local happiness = GetPetHappiness()
  PetFrameName:SetText((UnitName("pet") or "Pet") .. "  " .. (GetPetLoyalty() or ""))
  PetFrameHappiness:SetText("Happiness " .. happiness)
  PetFrame:Show()
end
