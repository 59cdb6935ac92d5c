// The combat log's shared functions: writing a line, the missing-string warning,
// the range filters, names, and the combat-log file.
#include "UnitCombatLog.h"

#include <cstdarg>

#include "CGGameObject_C.h"
#include "ChatFrame.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsFile.h"
#include "SLog.h"
#include "UnitCombatLogInternal.h"
#include "UnitMovement.h"

namespace {

const char kLogPath[] = "Logs\\PlayerCombatLog.txt";
const char kUnknownObject[] = "UKNOWNOBJECT";
// Finite because Within squares it: 100000 becomes 1e10, which a float holds easily.
const float kUnlimitedRange = 100000.0f;
const uint32_t kChatError = 24;
const uint32_t kChatMiscInfo = 25;

// The range variable of each affiliation: none for the player and its pet (always
// in range), empty for "none" (never).
struct RANGEROW {
  const char* name;
  const char* value;
};
// Indexed directly by COMBATLOGAFFILIATION, so the rows must keep the enum's order: row 8,
// AFFILIATION_CREATURE, reads CombatLogRangeCreature with the default 30. A null value marks a row
// that has no variable to register.
const RANGEROW kRanges[NUMAFFILIATION_NUMAFFILIATIONS] = {
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"CombatLogRangeParty", "0"},
    {"CombatLogRangePartyPet", "0"},
    {"CombatLogRangeFriendlyPlayers", "50"},
    {"CombatLogRangeFriendlyPlayersPets", "50"},
    {"CombatLogRangeHostilePlayers", "50"},
    {"CombatLogRangeHostilePlayersPets", "50"},
    {"CombatLogRangeCreature", "30"},
    {"", nullptr},
};
// Indexed by power type; CombatLogGetPowerName checks the bound of 5 before reading.
const char* const kPowerNames[5] = {"MANA_POINTS", "RAGE_POINTS", "FOCUS_POINTS", "ENERGY_POINTS", "HAPPINESS_POINTS"};

// Zero while the log file is off. This handle is the only record of that state, so it must return
// to 0 whenever the file is closed or fails to open.
HSLOG s_log = 0;

// The common end of CombatLogWrite and CombatLogWriteText: chat first, then the file if it is
// open. The text goes through "%s" so that a percent sign in a finished line is not read as a
// conversion.
void WriteText(uint32_t chatType, const char* text) {
  AddChatMessage(text, chatType, nullptr, 0, nullptr, nullptr, nullptr);
  if (s_log) SLogWrite(s_log, "%s", text);
}

CGObject_C* ObjectOf(uint64_t guid) { return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr; }

// The type mask is tested before the static cast, which checks nothing itself; null passes through
// as null.
CGUnit_C* UnitOf(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// object: the GUID's object, already looked up, so that a line asks for it once.
uint32_t Affiliation(const CGPlayer_C* player, uint64_t guid, const CGObject_C* object) {
  // Without an active player there is nobody to relate to, so the result is AFFILIATION_NONE,
  // whose range is 0.
  return player ? player->GetRelationClass(guid, object) : AFFILIATION_NONE;
}

// Compares squares to avoid a root. The comparison is strict: at range 30, a distance of exactly
// 30 gives 900 < 900 and is out. Range 0 matches nothing, not even the same spot, so the party
// default of 0 turns that affiliation's range off.
bool Within(const CGObject_C* object, const NQuorrel::C3Vector& from, float range) {
  return (object->GetPosition() - from).SquaredMag() < range * range;
}

int Script_ToggleCombatLogFileWrite(lua_State*) {
  CombatLogSetFileWrite(!s_log);
  return 0;
}

}  // namespace

void CombatLogInitialize() {
  FrameScript_RegisterFunction("ToggleCombatLogFileWrite", Script_ToggleCombatLogFileWrite);
  // Skips the self, pet and none rows, whose name is null or empty and cannot name a variable.
  for (const RANGEROW& row : kRanges)
    if (row.value) CVar_Register(row.name, "", 0, row.value, nullptr, CATEGORY_DEFAULT, false, 0);
  CVar_Register("CombatDeathLogRange", "", 0, "60", nullptr, CATEGORY_DEFAULT, false, 0);
  CVar_Register("CombatLogPeriodicSpells", "", 0, "0", nullptr, CATEGORY_DEFAULT, false, 0);
}

void CombatLogShutdown() { FrameScript_UnregisterFunction("ToggleCombatLogFileWrite"); }

// The arguments after kinds must match its letters in number and type, because GameUIVFormat reads
// them from the va_list by that string.
void CombatLogWrite(uint32_t chatType, const char* format, const char* kinds, ...) {
  char line[COMBATLOG_LINE_SIZE];
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(line, sizeof(line), format, kinds, args);
  va_end(args);
  WriteText(chatType, line);
}

void CombatLogWriteText(uint32_t chatType, const char* text) { WriteText(chatType, text); }

void CombatLogMissingString(const char* token) {
  // A null or empty token produces no warning, as there is no name to report.
  if (token && *token) CombatLogWrite(kChatError, "Warning, string %s not found in stringfile.", "S", token);
}

// A null name means unlimited, while an empty one means never. Null has to be tested first, as the
// next test reads the first character. An affiliation past the table or an unregistered variable
// also gives 0.
float CombatLogGetRange(uint32_t affiliation) {
  if (affiliation >= NUMAFFILIATION_NUMAFFILIATIONS) return 0.0f;
  const char* name = kRanges[affiliation].name;
  if (!name) return kUnlimitedRange;
  if (!*name) return 0.0f;
  const CVar* var = CVar_Lookup(name);
  return var ? var->m_floatValue : 0.0f;
}

// Tests a single object. Both outputs are written before any return, so the caller can read them
// after false as well; object is then null if the GUID was not found.
bool CombatLogInRange(uint64_t guid, uint32_t* affiliation, CGObject_C** object, bool deathRange) {
  *object = ObjectOf(guid);
  *affiliation = Affiliation(ClntObjMgrGetActivePlayerObjectChecked(), guid, *object);
  if (!*object || *affiliation == AFFILIATION_NONE) return false;
  // With deathRange set, CombatDeathLogRange replaces the affiliation's range for everyone, the
  // player and its pet included. The affiliation range applies only if that variable is not
  // registered.
  const CVar* death = deathRange ? CVar_Lookup("CombatDeathLogRange") : nullptr;
  float range = death ? death->m_floatValue : CombatLogGetRange(*affiliation);
  // Distance is measured from the unit being moved, which need not be the player's own character;
  // the pair test measures from the player instead.
  const CGObject_C* mover = ObjectOf(UnitGetActiveMover());
  return mover && Within(*object, mover->GetPosition(), range);
}

bool CombatLogPairInRange(uint64_t sourceGuid, uint32_t* sourceAffiliation, CGObject_C** sourceObject,
                          CGUnit_C** sourceUnit, uint64_t targetGuid, uint32_t* targetAffiliation,
                          CGObject_C** targetObject, CGUnit_C** targetUnit) {
  *sourceObject = ObjectOf(sourceGuid);
  *targetObject = ObjectOf(targetGuid);
  // The lookups are done here so that the shared test also serves callers that already hold both
  // objects.
  return CombatLogFoundPairInRange(sourceGuid, *sourceObject, sourceAffiliation, sourceUnit, targetGuid, *targetObject,
                                   targetAffiliation, targetUnit);
}

bool CombatLogFoundPairInRange(uint64_t sourceGuid, CGObject_C* sourceObject, uint32_t* sourceAffiliation,
                               CGUnit_C** sourceUnit, uint64_t targetGuid, CGObject_C* targetObject,
                               uint32_t* targetAffiliation, CGUnit_C** targetUnit) {
  // One player pointer serves both affiliations and the distance test. All four outputs are filled
  // before the first return, so they are valid even when the line is dropped.
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  *sourceAffiliation = Affiliation(player, sourceGuid, sourceObject);
  *targetAffiliation = Affiliation(player, targetGuid, targetObject);
  *sourceUnit = UnitOf(sourceObject);
  *targetUnit = UnitOf(targetObject);
  if (!targetObject || !player) return false;
  NQuorrel::C3Vector from = player->GetPosition();
  // An absent source borrows the target's position but keeps the range of its own affiliation.
  const CGObject_C* source = sourceObject ? sourceObject : targetObject;
  // One side in range is enough. A creature at distance 40 fails its default range of 30, but if
  // it hits a friendly player at distance 45, that side passes its 50 and the line is kept.
  return Within(source, from, CombatLogGetRange(*sourceAffiliation)) ||
         Within(targetObject, from, CombatLogGetRange(*targetAffiliation));
}

// Never returns null or an empty string: a missing object, record or name gives kUnknownObject, so
// the result can go straight into a string argument.
const char* CombatLogGetObjectName(uint64_t guid) {
  CGObject_C* object = ObjectOf(guid);
  if (!object) return kUnknownObject;
  const char* name = nullptr;
  if (CGUnit_C* unit = UnitOf(object)) {
    name = unit->GetUnitName();
  } else if (object->IsA(TYPEMASK_GAMEOBJECT)) {
    name = static_cast<CGGameObject_C*>(object)->GetName();
  } else {
    // Anything that is neither a unit nor a game object is looked up in the item cache by its
    // entry.
    const ItemStats_C* record = g_itemCache.GetRecord(int32_t(object->m_obj[OBJECT_FIELD_ENTRY]), nullptr, nullptr, 0);
    name = record ? record->m_name[0] : nullptr;
  }
  return name && *name ? name : kUnknownObject;
}

const char* CombatLogGetSchoolName(uint32_t school) {
  const ResistancesRec* rec = g_resistancesDB.GetRecord(int32_t(school));
  // The name column is an array by locale, so the school's record is read at CombatLogLocale().
  return rec ? rec->m_col3[CombatLogLocale()] : nullptr;
}

const char* CombatLogGetPowerName(uint32_t powerType) {
  return powerType < 5 ? FrameScript_GetText(kPowerNames[powerType], -1, 0) : nullptr;
}

// Turning the file on while it is already open keeps the current handle and only repeats the
// message.
void CombatLogSetFileWrite(bool on) {
  if (on) {
    if (!s_log) {
      OsCreateDirectory("Logs", false);
      // The handle is forced to 0 on failure, so WriteText skips the file and a later call tries
      // again.
      if (!SLogCreate(kLogPath, 0, &s_log)) s_log = 0;
    }
    // The notice goes directly to AddChatMessage and not through WriteText, so it never enters the
    // log file.
    AddChatMessage(FrameScript_GetText("COMBATLOGENABLED", -1, 0), kChatMiscInfo, nullptr, 0, nullptr, nullptr,
                   nullptr);
    return;
  }
  AddChatMessage(FrameScript_GetText("COMBATLOGDISABLED", -1, 0), kChatMiscInfo, nullptr, 0, nullptr, nullptr, nullptr);
  if (s_log) SLogClose(s_log);
  // Cleared right after closing, so that WriteText cannot use the closed handle and the toggle
  // sees the file as off.
  s_log = 0;
}

bool CombatLogFileIsOpen() { return s_log != 0; }
