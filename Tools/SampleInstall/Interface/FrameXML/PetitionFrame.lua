-- The petition window: the charter's title and its signers.

function PetitionFrame_OnLoad()
  this:RegisterEvent("PETITION_SHOW")
  this:RegisterEvent("PETITION_CLOSED")
end

function PetitionFrame_OnEvent()
  if event == "PETITION_SHOW" then
    local kind, title, text, needed = GetPetitionInfo()
    PetitionFrameTitle:SetText((title or "") .. " (" .. GetNumPetitionNames() .. "/" .. (needed or 0) .. ")")
    local names = ""
    for index = 1, GetNumPetitionNames() do
      names = names .. (GetPetitionNameInfo(index) or "?") .. " "
    end
    PetitionFrameNames:SetText(names)
    PetitionFrame:Show()
  else
    PetitionFrame:Hide()
  end
end
