-- The party member frame: party1's name ("(leader)" when it leads) and the loot rule.

-- The party may be told before the world is entered: the entry shows it too.
function PartyMemberFrame_OnLoad()
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
  this:RegisterEvent("PARTY_MEMBERS_CHANGED")
  this:RegisterEvent("PARTY_LEADER_CHANGED")
  this:RegisterEvent("PARTY_LOOT_METHOD_CHANGED")
  this:RegisterEvent("UNIT_NAME_UPDATE")
end

function PartyMemberFrame_Update()
  if not GetPartyMember(1) then
    PartyMemberFrame1:Hide()
    return
  end
  local name = UnitName("party1") or "?"
  if GetPartyLeaderIndex() == 1 then
    name = name .. " (leader)"
  end
  PartyMemberFrame1Name:SetText(name)
  PartyMemberFrame1Loot:SetText("Loot: " .. GetLootMethod())
  PartyMemberFrame1:Show()
end
