// Who a unit is and how it stands toward another.
#include "CGObject_C.h"
#include "DBClient.h"
#include "FrameScriptApi.h"
#include "GameUINames.h"
#include "GameUIObjects.h"
#include "ObjectClasses.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "UnitReaction.h"
#include "UnitScriptInternal.h"

using namespace unitscript;

namespace {

// The classification names by creature rank; a rank beyond them counts as normal.
const char* const kClassifications[5] = {"normal", "elite", "rareelite", "worldboss", "rare"};

// Two tokens' GUIDs, both required to be strings.
void Pair(lua_State* L, const char* usage, uint64_t* a, uint64_t* b) {
  // Both arguments are checked before either token is looked up, so a bad second one raises the
  // usage error first.
  const char* first = Token(L, 1, usage);
  const char* second = Token(L, 2, usage);
  *a = GetGUIDFromName(first);
  *b = GetGUIDFromName(second);
}

// Goes in front of the reaction and permission tests, so that those are reached with two units and
// any other pair gets a plain false or nil.
bool BothUnits(uint64_t a, uint64_t b) { return IsUnit(a) && IsUnit(b); }

// The localised and internal names of a faction template's first named group.
int FactionGroupOf(lua_State* L, uint32_t templateId) {
  const FactionTemplateRec* faction = templateId ? g_factionTemplateDB.GetRecord(int32_t(templateId)) : nullptr;
  if (!faction) return FrameScriptApi_PushNils(L, 2);
  uint32_t mask = uint32_t(faction->m_factionGroup);
  // Table order decides, not bit order: the first record whose bit is in the mask and whose
  // localised name isn't empty wins.
  for (int32_t i = 0; i < g_factionGroupDB.GetNumRecords(); ++i) {
    const FactionGroupRec* group = g_factionGroupDB.GetRecordByIndex(i);
    uint32_t bit = uint32_t(group->m_col1);
    const char* localised = NonEmpty(group->m_col3[Locale()]);
    // The range test must come first, since shifting a 32-bit value by 32 or more is undefined; a
    // negative column becomes a huge unsigned value and fails it too. With mask 0x6, a group of
    // bit 1 matches through 0x2.
    if (bit < 32 && (mask & (1u << bit)) && localised) {
      // The internal name goes first, and a missing one becomes an empty text so that the
      // localised name stays the second result.
      FrameScriptApi_PushStringOrNil(L, group->m_col2 ? group->m_col2 : "");
      FrameScriptApi_PushStringOrNil(L, localised);
      return 2;
    }
  }
  return FrameScriptApi_PushNils(L, 2);
}

// Never returns null: GUID 0, an unset hook and an unknown name all give an empty text.
const char* NameOf(uint64_t guid) {
  const char* name = guid && W().nameOf ? W().nameOf(guid) : nullptr;
  return name ? name : "";
}

}  // namespace

int Script_UnitExists(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  // A unit flagged as not selectable doesn't exist for scripts, unless it is the player or a party
  // member. Party members exist even without a unit object.
  bool shown = IsUnit(guid) && !(UnitWord(guid, UNITWORD_FLAGS) & UNITFLAG_SCRIPT_NOT_SELECTABLE);
  return FrameScriptApi_PushFlag(L, shown || IsPartyMemberOrSelf(guid));
}

int Script_UnitIsUnit(lua_State* L) {
  uint64_t a, b;
  Pair(L, "Usage: UnitIsUnit(\"unit\", \"otherUnit\")", &a, &b);
  // Compares GUIDs without asking for units, so it works for party members with no object; two
  // tokens that both resolve to 0 also compare equal.
  return FrameScriptApi_PushFlag(L, a == b);
}

int Script_UnitIsPlayer(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  // The party test adds members for whom no player object is at hand.
  return FrameScriptApi_PushFlag(L, IsPlayer(guid) || IsPartyMemberOrSelf(guid));
}

int Script_UnitIsPartyLeader(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  bool flagged = IsPlayer(guid) && (PlayerWord(guid, PLAYERWORD_BYTES_2) & 0x1);
  // Either source is enough: the player's own flag bit or the party's leader GUID. The test for a
  // nonzero GUID keeps an unresolved token from matching a leader of 0.
  return FrameScriptApi_PushFlag(L, flagged || (guid && guid == PartyLeader()));
}

int Script_UnitInParty(lua_State* L) {
  return FrameScriptApi_PushFlag(L, IsPartyMemberOrSelf(GetGUIDFromName(TokenOrEmpty(L, 1))));
}

int Script_UnitPlayerControlled(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  return FrameScriptApi_PushFlag(L,
                                 IsUnit(guid) && (UnitWord(guid, UNITWORD_FLAGS) & UNITFLAG_SCRIPT_PLAYER_CONTROLLED));
}

int Script_UnitIsPVP(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitIsPVP(\"unit\")"));
  // The unit's live state wins; the party record is asked just when there is no unit, and without
  // a record the answer is false.
  if (IsUnit(guid)) return FrameScriptApi_PushFlag(L, UnitIsPvPFlagged(guid));
  const uint32_t* party = PartyRecord(guid);
  return FrameScriptApi_PushFlag(L, party && (party[PARTYWORD_FLAGS] & PARTYFLAG_PVP));
}

int Script_UnitFactionGroup(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitFactionGroup(\"unit\")"));
  if (!guid) return FrameScriptApi_PushNils(L, 2);
  // A unit answers through its current faction template. For other GUIDs the race comes from the
  // name data and leads to that race's template in m_col2.
  if (IsUnit(guid)) return FactionGroupOf(L, GameUIUnitFactionTemplate(guid));
  uint32_t race = 0, sex = 0;
  if (!GameUINameRaceSex(guid, nullptr, &race, &sex)) return FrameScriptApi_PushNils(L, 2);
  // A race the table lacks has no side, like any other missing record.
  const ChrRacesRec* record = g_chrRacesDB.GetRecord(int32_t(race));
  return record ? FactionGroupOf(L, uint32_t(record->m_col2)) : FrameScriptApi_PushNils(L, 2);
}

int Script_UnitReaction(lua_State* L) {
  uint64_t a, b;
  Pair(L, "Usage: UnitReaction(\"unit\", \"otherUnit\")", &a, &b);
  if (!BothUnits(a, b)) return FrameScriptApi_PushNils(L, 1);
  // Scripts see reactions one higher than the internal values, so internal 0 answers 1.
  return Number(L, UnitGetReaction(a, b) + 1);
}

int Script_UnitIsEnemy(lua_State* L) {
  uint64_t a, b;
  Pair(L, "Usage: UnitIsEnemy(\"unit\", \"otherUnit\")", &a, &b);
  // Strictly below unfriendly, so an unfriendly unit is not an enemy here. Together with the
  // friendly threshold of UnitIsFriend this leaves a middle range that is neither.
  return FrameScriptApi_PushFlag(L, BothUnits(a, b) && UnitGetReaction(a, b) < REACTION_UNFRIENDLY);
}

int Script_UnitIsFriend(lua_State* L) {
  const char* usage = "Usage: UnitIsFriend(\"unit\", \"otherUnit\")";
  // The token texts are kept, not just their GUIDs, because the fallback below compares them with
  // "player".
  const char* first = Token(L, 1, usage);
  const char* second = Token(L, 2, usage);
  uint64_t a = GetGUIDFromName(first);
  uint64_t b = GetGUIDFromName(second);
  // A good enough reaction settles it; a lower one, or a missing unit, still goes on to the party
  // test.
  if (BothUnits(a, b) && UnitGetReaction(a, b) >= REACTION_FRIENDLY) return FrameScriptApi_PushFlag(L, true);
  bool firstIsPlayer = SStrCmpI(first, "player") == 0;
  bool secondIsPlayer = SStrCmpI(second, "player") == 0;
  // Party members are friends of "player" in either argument order. This needs the literal token,
  // in any case of letters: "party1" with "party2" doesn't pass here.
  return FrameScriptApi_PushFlag(
      L, (firstIsPlayer && IsPartyMemberOrSelf(b)) || (secondIsPlayer && IsPartyMemberOrSelf(a)));
}

int Script_UnitCanCooperate(lua_State* L) {
  uint64_t a, b;
  Pair(L, "Usage: UnitCanCooperate(\"unit\", \"otherUnit\")", &a, &b);
  // The short circuit keeps anything but two units from reaching the permission check; the next
  // two functions work the same way.
  return FrameScriptApi_PushFlag(L, BothUnits(a, b) && UnitCanCooperate(a, b));
}

int Script_UnitCanAssist(lua_State* L) {
  uint64_t a, b;
  Pair(L, "Usage: UnitCanAssist(\"unit\", \"otherUnit\")", &a, &b);
  return FrameScriptApi_PushFlag(L, BothUnits(a, b) && UnitCanAssist(a, b));
}

int Script_UnitCanAttack(lua_State* L) {
  uint64_t a, b;
  Pair(L, "Usage: UnitCanAttack(\"unit\", \"otherUnit\")", &a, &b);
  return FrameScriptApi_PushFlag(L, BothUnits(a, b) && UnitCanAttack(a, b));
}

int Script_UnitIsCharmed(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  // The charmer is a 64-bit GUID, so both of its words must be read; nonzero means charmed.
  return FrameScriptApi_PushFlag(L, IsUnit(guid) && UnitGuidWord(guid, UNITWORD_CHARMEDBY) != 0);
}

int Script_UnitIsPlusMob(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  return FrameScriptApi_PushFlag(L, IsUnit(guid) && (UnitWord(guid, UNITWORD_FLAGS) & UNITFLAG_SCRIPT_PLUS_MOB));
}

int Script_UnitClassification(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  const CGUnit_C* unit = GameUIUnit(guid);
  // Without a unit the rank is 0, so the answer is "normal" and never nil.
  uint32_t rank = unit ? unit->GetCreatureClassification() : 0;
  return FrameScriptApi_PushStringOrNil(L, kClassifications[rank < 5 ? rank : 0]);
}

int Script_UnitIsTapped(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitIsTapped(\"unit\")"));
  // Bit 0x4 tells that the unit is tapped at all; UnitIsTappedByPlayer reads 0x8 of the same word,
  // and neither function checks the other's bit.
  return FrameScriptApi_PushFlag(L, IsUnit(guid) && (UnitWord(guid, UNITWORD_DYNAMIC_FLAGS) & 0x4));
}

int Script_UnitIsTappedByPlayer(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitIsTappedByPlayer(\"unit\")"));
  return FrameScriptApi_PushFlag(L, IsUnit(guid) && (UnitWord(guid, UNITWORD_DYNAMIC_FLAGS) & 0x8));
}

int Script_UnitIsTrivial(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitIsTrivial(\"unit\")"));
  return FrameScriptApi_PushFlag(L, CGPlayer_C::IsUnitTrivial(GameUIUnit(guid)));
}

int Script_UnitName(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitName(\"unit\")"));
  // Nil is kept for a token that resolves to nothing; an object whose name isn't known answers an
  // empty text instead.
  if (!guid) return FrameScriptApi_PushNils(L, 1);
  uint32_t mask = TypeMask(guid);
  // Units, game objects and items are named through the object itself. This test comes before the
  // lookup by GUID, which is left for corpse owners and for GUIDs of no type handled here, such as
  // party members without an object.
  if (mask & (GAMEUI_TYPEMASK_UNIT | GAMEUI_TYPEMASK_GAMEOBJECT | GAMEUI_TYPEMASK_ITEM)) {
    const char* name = GameUIObjectName(guid);
    return FrameScriptApi_PushStringOrNil(L, name ? name : "");
  }
  if (mask & GAMEUI_TYPEMASK_CORPSE) {
    // A corpse goes by its owner's name; the owner's GUID is in the first two corpse-level words,
    // low half first.
    uint64_t owner =
        uint64_t(LevelWord(guid, OBJECT_LEVEL_CORPSE, 0)) | (uint64_t(LevelWord(guid, OBJECT_LEVEL_CORPSE, 1)) << 32);
    return FrameScriptApi_PushStringOrNil(L, NameOf(owner));
  }
  return FrameScriptApi_PushStringOrNil(L, NameOf(guid));
}

int Script_UnitRace(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitRace(\"unit\")"));
  // Race is byte 0 of the packed word; UnitClass takes byte 1 and UnitSex byte 2 of the same word.
  const ChrRacesRec* race =
      IsUnit(guid) ? g_chrRacesDB.GetRecord(int32_t(UnitByte(guid, UNITWORD_BYTES_0, 0))) : nullptr;
  if (!race) return FrameScriptApi_PushNils(L, 2);
  // The first result depends on the locale, the second doesn't, so scripts can compare the second
  // in any language.
  FrameScriptApi_PushStringOrNil(L, race->m_col17[Locale()] ? race->m_col17[Locale()] : "");
  FrameScriptApi_PushStringOrNil(L, race->m_col15 ? race->m_col15 : "");
  return 2;
}

int Script_UnitClass(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitClass(\"unit\")"));
  const ChrClassesRec* cls =
      IsUnit(guid) ? g_chrClassesDB.GetRecord(int32_t(UnitByte(guid, UNITWORD_BYTES_0, 1))) : nullptr;
  // Something that is not a unit and a class with no record both answer two nils, which keeps the
  // number of results fixed.
  if (!cls) return FrameScriptApi_PushNils(L, 2);
  FrameScriptApi_PushStringOrNil(L, cls->m_col5[Locale()] ? cls->m_col5[Locale()] : "");
  FrameScriptApi_PushStringOrNil(L, cls->m_col14 ? cls->m_col14 : "");
  return 2;
}

int Script_UnitSex(lua_State* L) {
  uint64_t guid = GetGUIDFromName(TokenOrEmpty(L, 1));
  if (!IsUnit(guid)) return FrameScriptApi_PushNils(L, 1);
  // The raw byte is answered with no shift or table lookup.
  return Number(L, UnitByte(guid, UNITWORD_BYTES_0, 2));
}

int Script_UnitCreatureType(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitCreatureType(\"unit\")"));
  const CGUnit_C* unit = GameUIUnit(guid);
  // Type 0 means none and skips the table, so a unit without a type answers nil.
  uint32_t type = unit ? unit->GetCreatureType() : 0;
  const CreatureTypeRec* record = type ? g_creatureTypeDB.GetRecord(int32_t(type)) : nullptr;
  // An empty name becomes nil here, whereas UnitRace and UnitClass pass an empty text.
  return FrameScriptApi_PushStringOrNil(L, record ? NonEmpty(record->m_col1[Locale()]) : nullptr);
}

int Script_UnitCreatureFamily(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitCreatureFamily(\"unit\")"));
  const CGUnit_C* unit = GameUIUnit(guid);
  // Follows the same path as the creature type: family 0, a missing record and an empty name all
  // answer nil.
  uint32_t family = unit ? unit->GetCreatureFamily() : 0;
  const CreatureFamilyRec* record = family ? g_creatureFamilyDB.GetRecord(int32_t(family)) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, record ? NonEmpty(record->m_col8[Locale()]) : nullptr);
}

int Script_UnitFacing(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, 1, "Usage: UnitFacing(\"unit\")"));
  // Any object will do, not just a unit. A missing one answers 0, which scripts can't tell from a
  // real facing of 0.
  const CGObject_C* object = GameUIObject(guid);
  return Number(L, object ? double(object->GetFacing()) : 0.0);
}
