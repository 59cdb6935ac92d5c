// Health, power, life and level: the unit object's words when it is in view, else
// the party member's stored record.
#include "FrameScriptApi.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"
#include "UnitReaction.h"
#include "UnitScriptInternal.h"

using namespace unitscript;

namespace {

// Where a token's answers come from.
struct UNITSOURCE {
  uint64_t guid;
  bool unit;              // the object path
  // Null on the object path and for a guid with no stored record. It points at the one buffer
  // PartyRecord refills on each successful call, so read it before asking for another member.
  const uint32_t* party;  // the party path (when not the object's)
};

// The object wins over the roster: the party record is looked up only when the guid is not a unit
// in view, so at most one of the two paths is set. A bad argument raises the usage error.
UNITSOURCE Source(lua_State* L, const char* usage) {
  UNITSOURCE s;
  s.guid = GetGUIDFromName(Token(L, 1, usage));
  s.unit = IsUnit(s.guid);
  s.party = s.unit ? nullptr : PartyRecord(s.guid);
  return s;
}

uint32_t Flags(uint64_t guid) { return UnitWord(guid, UNITWORD_FLAGS); }

// A stored power divided for its type; a type without a field answers 0.
uint32_t Power(uint32_t stored, uint32_t type) {
  // The division drops the remainder: rage stored as 455 answers 45.
  uint32_t divisor = PowerTypeGetDivisor(type);
  return divisor ? stored / divisor : 0;
}

// The type is the highest byte of the word.
uint32_t PowerType(uint64_t guid) { return UnitByte(guid, UNITWORD_BYTES_0, 3); }

int32_t Signed(uint32_t word) { return int32_t(word); }

}  // namespace

int Script_UnitHealth(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitHealth(\"unit\")");
  if (s.unit) {
    // The flag overrides the stored health, so a unit carrying it shows 0 whatever its words say.
    if (Flags(s.guid) & UNITFLAG_SCRIPT_DEAD) return Number(L, 0);
    // The copy the unit keeps (taken at creation and on every change).
    const CGUnit_C* unit = GameUIUnit(s.guid);
    // Without a unit object the health word stands in for the copy.
    return Number(L, unit ? unit->m_healthAtCreation : UnitWord(s.guid, UNITWORD_HEALTH));
  }
  return Number(L, s.party ? s.party[PARTYWORD_HEALTH] : 0);
}

int Script_UnitHealthMax(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitHealthMax(\"unit\")");
  if (s.unit) return Number(L, UnitWord(s.guid, UNITWORD_MAXHEALTH));
  return Number(L, s.party ? s.party[PARTYWORD_MAXHEALTH] : 0);
}

int Script_UnitMana(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitMana(\"unit\")");
  if (s.unit) {
    uint32_t type = PowerType(s.guid);
    // The type is also the offset from the first power word, so it is checked before the read.
    // Power would answer 0 for type 5 too, but only after a word beyond the five had been read.
    return Number(L, type < 5 ? Power(UnitWord(s.guid, UNITWORD_POWER1 + type), type) : 0);
  }
  // PartyRecord leaves the power words at 0, so a member out of view answers 0 here.
  return Number(L, s.party ? Power(s.party[PARTYWORD_POWER], s.party[PARTYWORD_POWERTYPE]) : 0);
}

int Script_UnitManaMax(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitManaMax(\"unit\")");
  if (s.unit) {
    uint32_t type = PowerType(s.guid);
    // Divided like the current power, so both stay on one scale: a rage maximum of 1000 answers
    // 100.
    return Number(L, type < 5 ? Power(UnitWord(s.guid, UNITWORD_MAXPOWER1 + type), type) : 0);
  }
  return Number(L, s.party ? Power(s.party[PARTYWORD_MAXPOWER], s.party[PARTYWORD_POWERTYPE]) : 0);
}

int Script_UnitPowerType(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitPowerType(\"unit\")");
  if (s.unit) return Number(L, PowerType(s.guid));
  // The record's type word is 0, so a member out of view reads as a mana user.
  return Number(L, s.party ? s.party[PARTYWORD_POWERTYPE] : 0);
}

int Script_UnitIsDead(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitIsDead(\"unit\")");
  // Health is compared as signed, so a word with its top bit set counts as dead too. Either the
  // health or the flag is enough.
  if (s.unit)
    return FrameScriptApi_PushFlag(
        L, Signed(UnitWord(s.guid, UNITWORD_HEALTH)) <= 0 || (Flags(s.guid) & UNITFLAG_SCRIPT_DEAD));
  // The maximum must be above 0, so a record with no health filled in, 0 of 0, is not reported as
  // dead.
  return FrameScriptApi_PushFlag(
      L, s.party && Signed(s.party[PARTYWORD_MAXHEALTH]) > 0 && Signed(s.party[PARTYWORD_HEALTH]) <= 0);
}

int Script_UnitIsGhost(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitIsGhost(\"unit\")");
  // Only a player has the player words, so the type is tested before the ghost bit is read.
  if (s.unit) return FrameScriptApi_PushFlag(L, IsPlayer(s.guid) && (PlayerWord(s.guid, PLAYERWORD_BYTES_2) & 0x10));
  return FrameScriptApi_PushFlag(L, s.party && (s.party[PARTYWORD_FLAGS] & PARTYFLAG_GHOST));
}

int Script_UnitIsDeadOrGhost(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitIsDeadOrGhost(\"unit\")");
  if (s.unit)
    return FrameScriptApi_PushFlag(L, GameUIUnitIsDeadOrGhost(s.guid) || (Flags(s.guid) & UNITFLAG_SCRIPT_DEAD));
  // A maximum of 0 passes this test, so a record of 0 of 0 answers true here although UnitIsDead
  // answers false for it.
  return FrameScriptApi_PushFlag(
      L, s.party && Signed(s.party[PARTYWORD_MAXHEALTH]) >= 0 &&
             (Signed(s.party[PARTYWORD_HEALTH]) <= 0 || (s.party[PARTYWORD_FLAGS] & PARTYFLAG_GHOST)));
}

int Script_UnitIsConnected(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitIsConnected(\"unit\")");
  // A unit in view counts as connected without a further test; for the others the roster's flag
  // decides.
  return FrameScriptApi_PushFlag(L, s.unit || (s.party && (s.party[PARTYWORD_FLAGS] & PARTYFLAG_CONNECTED)));
}

int Script_UnitLevel(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitLevel(\"unit\")");
  if (s.unit) {
    int32_t level = Signed(UnitWord(s.guid, UNITWORD_LEVEL));
    uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
    // The second byte of the word is a percentage that lowers the level shown for units the active
    // player can attack; 0 switches it off.
    uint32_t lowering = player ? (PlayerWord(player, PLAYERWORD_BYTES_3) >> 8) & 0xFF : 0;
    if (lowering && UnitCanAttack(player, s.guid)) {
      // A twentieth of the byte's percentage of five levels, rounded half up.
      int32_t reduction = int32_t(((lowering < 100 ? lowering : 100) * 5 + 50) / 100);
      // A byte of 50 gives (250 + 50) / 100 = 3 levels, 9 gives 95 / 100 = 0, and anything from
      // 100 up gives 5. The result stops at 1: level 3 less 5 shows as 1.
      level = level - reduction > 1 ? level - reduction : 1;
    }
    return Number(L, level);
  }
  if (IsPartyMemberOrSelf(s.guid) && s.party) return Number(L, s.party[PARTYWORD_LEVEL]);
  return Number(L, 0);
}

int Script_UnitXP(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitXP(\"unit\")");
  // Experience is answered for the active player alone; another player's token gives 0.
  return Number(L, s.unit && IsActivePlayer(s.guid) ? PlayerWord(s.guid, PLAYERWORD_XP) : 0);
}

int Script_UnitXPMax(lua_State* L) {
  UNITSOURCE s = Source(L, "Usage: UnitXPMax(\"unit\")");
  return Number(L, s.unit && IsActivePlayer(s.guid) ? PlayerWord(s.guid, PLAYERWORD_NEXT_LEVEL_XP) : 0);
}
