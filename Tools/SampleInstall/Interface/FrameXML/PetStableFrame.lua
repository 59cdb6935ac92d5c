-- The stable master's window: the pet with the player and the stabled pets with
-- level, family and loyalty; the selected pet is marked.

STABLE_PLACES_SHOWN = 2

function PetStableFrame_OnLoad()
  this:RegisterEvent("PET_STABLE_SHOW")
  this:RegisterEvent("PET_STABLE_UPDATE")
  this:RegisterEvent("PET_STABLE_UPDATE_PAPERDOLL")
  this:RegisterEvent("PET_STABLE_CLOSED")
end

function PetStableFrame_OnEvent()
  if event == "PET_STABLE_CLOSED" then
    PetStableFrame:Hide()
    return
  end
  if event == "PET_STABLE_SHOW" then
    PetStableFrame:Show()
  end
  PetStableFrame_Update()
end

function PetStableFrame_Place(index)
  local icon, name, level, family, loyalty = GetStablePetInfo(index)
  local text = getglobal("PetStableSlot" .. index .. "Text")
  local marker = GetSelectedStablePet() == index and "> " or ""
  if name then
    text:SetText(marker .. name .. "  level " .. level .. "  " .. (family or "") .. "  " .. (loyalty or ""))
  elseif index == 0 then
    text:SetText(marker .. "(no pet with you)")
  else
    text:SetText(marker .. "(empty)")
  end
end

function PetStableFrame_Update()
  PetStableFrame_Place(0)
  for index = 1, STABLE_PLACES_SHOWN do
    PetStableFrame_Place(index)
  end
  PetStableFrameSlots:SetText("Stabled " .. GetNumStablePets() .. ", slots " .. GetNumStableSlots()
                              .. ", next slot " .. GetNextStableSlotCost() .. " copper")
  if PetStableModel then
    SetPetStablePaperdoll("PetStableModel")
  end
end

-- Take Out takes the selected stabled pet (none while the pet with the player is
-- selected: a pet out is swapped by dragging).
function PetStableFrame_TakeOut()
  local selected = GetSelectedStablePet()
  if selected > 0 then
    UnstablePet(selected)
  end
end
