-- The spell book: each slot shows the spell of its id in the spells' book, or nothing.

SPELLBOOK_SLOTS = 12

function SpellBookFrame_OnLoad()
  this:RegisterEvent("SPELLS_CHANGED")
end

function SpellBookFrame_Update()
  for slot = 1, SPELLBOOK_SLOTS do
    local icon = getglobal("SpellBookSlot" .. slot .. "Icon")
    local texture = GetSpellTexture(slot, "spell")
    local name, rank = GetSpellName(slot, "spell")
    if texture then
      icon:SetTexture(texture)
      icon:Show()
    else
      icon:Hide()
    end
    if name and rank and rank ~= "" then
      name = name .. " (" .. rank .. ")"
    end
    getglobal("SpellBookSlot" .. slot .. "Name"):SetText(name or "")
  end
end

function ToggleSpellBook()
  if SpellBookFrame:IsVisible() then
    SpellBookFrame:Hide()
  else
    SpellBookFrame:Show()
  end
end
