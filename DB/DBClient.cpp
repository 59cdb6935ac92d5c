/*
 * Defines the global tables, loads them and checks those that the damage class and weapon getters
 * rest on. Start-up runs load, damage classes, weapons and item subclass lists in that order; the
 * two checks leave their findings in file-level variables, which those getters read back. The
 * weapon findings point into the records of the checked tables, so they hold only while those
 * tables stay loaded. A check that fails does not return.
 */
#include "DBClient.h"

#include <algorithm>

#include "BTPLArray.h"
#include "ConsoleOutput.h"
#include "SErr.h"

// The table list drives these definitions, the extern declarations and the loading, so an entry
// added to it takes part in all three.
#define CLIENTDB_DEFINE_TABLE(record, global) KelClientDB<record> global;
CLIENTDB_LOADED_TABLES(CLIENTDB_DEFINE_TABLE)
#undef CLIENTDB_DEFINE_TABLE

// Assertions of this module report at the location "DBClient".
#define DBCLIENT_ASSERT(expr, text)                                                    \
  do {                                                                                 \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "DBClient", __LINE__, text, 0, 1); \
  } while (0)

namespace {

// A table that fails a check is bad data, not a broken program: like a missing table
// it ends the program with the file and the reason and no crash report.
template <class T>
[[noreturn]] void CheckFailed(const KelClientDB<T>& table, const char* reason) {
  // A file with a wrong magic or no records loads without a message, so this suffix may be the
  // first hint of the real cause.
  ClientDBLoadStop("%s: %s%s", T::GetFilename(), reason,
                   table.IsLoaded() ? "" : " (the table is empty or could not be read)");
}

constexpr uint32_t kNoDamageClass = 0xFFFFFFFFu;
constexpr int32_t kNumDamageClasses = 7;

uint32_t s_physicalDamageClassID = kNoDamageClass;
const ItemClassRec* s_weaponClassRecPtr = nullptr;
TSFixedArray<const ItemSubClassRec*> s_weaponSubClasses;
const ItemSubClassRec* s_unarmedWeaponSubclass = nullptr;

}  // namespace

void ClientDBInitialize() {
  // The checks need records to read, so loading comes first. A Resistances table that failed to
  // load has 0 records and is stopped for lacking a physical class.
  ClientDBLoadAll();
  ClientDBCheckDamageClasses(g_resistancesDB);
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);
  ClientDBInitializeItemSubClasses();
}

bool ClientDBLoadAll() {
  bool ok = true;
// Load stands left of &&, so a table that failed earlier does not keep later ones from loading.
#define CLIENTDB_LOAD_TABLE(record, global) ok = global.Load() && ok;
  CLIENTDB_LOADED_TABLES(CLIENTDB_LOAD_TABLE)
#undef CLIENTDB_LOAD_TABLE
  return ok;
}

// Nothing is freed here: each table is a global whose destructor releases its memory at program
// exit.
void ClientDBShutdown() {}

void ClientDBCheckDamageClasses(const KelClientDB<ResistancesRec>& resistances) {
  s_physicalDamageClassID = kNoDamageClass;
  int32_t n = resistances.GetNumRecords();
  if (n != kNumDamageClasses) {
    ConsoleWrite("Warning: The Resistances table has the wrong number of entries", DEFAULT_COLOR);
    // With 9 records the last two are ignored; with 5 only those 5 are checked; with 0 the loop is
    // skipped and the test after it ends the program.
    if (n > kNumDamageClasses) n = kNumDamageClasses;
  }
  for (int32_t i = 0; i < n; ++i) {
    const ResistancesRec* rec = resistances.GetRecordByIndex(i);
    // Because id and position must agree, the index can be stored below as the class id.
    if (rec->GetID() != i) CheckFailed(resistances, "Error, the DamageClass table isn't numbered consecutively!");
    if (rec->m_flags & 1) {
      if (s_physicalDamageClassID != kNoDamageClass)
        CheckFailed(resistances, "Error, two physical damage types found in DamageClass table!");
      s_physicalDamageClassID = uint32_t(i);
    }
  }
  if (s_physicalDamageClassID == kNoDamageClass)
    CheckFailed(resistances, "Error, no physical damage class found in DamageClass table!");
}

void ClientDBCheckWeapons(const KelClientDB<ItemClassRec>& itemClasses,
                          const KelClientDB<ItemSubClassRec>& itemSubClasses) {
  s_weaponSubClasses.Clear();
  s_unarmedWeaponSubclass = nullptr;

  s_weaponClassRecPtr = nullptr;
  for (int32_t i = itemClasses.GetNumRecords() - 1; i >= 0; --i) {
    const ItemClassRec* rec = itemClasses.GetRecordByIndex(i);
    if (!(rec->m_flags & 1)) continue;
    if (s_weaponClassRecPtr) CheckFailed(itemClasses, "Error, only one entry in the ItemClass can be a weapon!");
    s_weaponClassRecPtr = rec;
  }
  if (!s_weaponClassRecPtr) CheckFailed(itemClasses, "Error, at least one entry in the ItemClass has to be a weapon!");
  int32_t weaponClass = s_weaponClassRecPtr->m_classID;

  // In 64 bits: a subclass id of 2^31 - 1 must not overflow when 1 is added.
  int64_t count = 0;
  // With subclass ids 0, 1 and 3, count is 4 and records 3, so the gap shows at once. With 0, 0
  // and 2 both are 3: the duplicate hides the gap, and the last loop has to find slot 1 still
  // null.
  int64_t records = 0;
  for (int32_t i = 0; i < itemSubClasses.GetNumRecords(); ++i) {
    const ItemSubClassRec* rec = itemSubClasses.GetRecordByIndex(i);
    if (rec->m_classID != weaponClass) continue;
    if (rec->m_subClassID < 0)
      CheckFailed(itemSubClasses, "Error, a weapon subclass in the ItemSubClass table is negative!");
    count = std::max(count, int64_t(rec->m_subClassID) + 1);
    ++records;
  }
  // Fewer records than ids leave a gap; found before the list is sized, so that a
  // huge id is never allocated for.
  if (count > records)
    CheckFailed(itemSubClasses, "Error, weapon subclasses in the ItemSubClass table have to be contiguous!");
  s_weaponSubClasses.SetCount(uint32_t(count));

  // Backwards, so that of two records with one subclass id the earlier one stays.
  for (int32_t i = itemSubClasses.GetNumRecords() - 1; i >= 0; --i) {
    const ItemSubClassRec* rec = itemSubClasses.GetRecordByIndex(i);
    if (rec->m_classID != weaponClass) continue;
    s_weaponSubClasses[uint32_t(rec->m_subClassID)] = rec;
    // The flag is tested per record, not per slot, so two flagged records sharing one subclass id
    // also end the program.
    if (rec->m_flags & 4) {
      if (s_unarmedWeaponSubclass) CheckFailed(itemSubClasses, "Error, only one weapon subclass can be unarmed!");
      s_unarmedWeaponSubclass = rec;
    }
  }
  if (!s_unarmedWeaponSubclass)
    CheckFailed(itemSubClasses, "Error, there has to be one weapon subclass that's marked as unarmed!");
  // The test comes before the decrement, so slot 0 is visited and the unsigned index never wraps
  // inside the loop.
  for (uint32_t i = s_weaponSubClasses.Count(); i-- > 0;)
    if (!s_weaponSubClasses[i])
      CheckFailed(itemSubClasses, "Error, weapon subclasses in the ItemSubClass table have to be contiguous!");
}

const char* ClientDBGetStringLookup(int32_t lookup) {
  DBCLIENT_ASSERT(lookup < NUM_STRINGLOOKUPS, "lookup < NUM_STRINGLOOKUPS");
  // A negative id passes the assertion above and gives null here, as does an id without a record.
  const StringLookupsRec* rec = g_stringLookupsDB.GetRecord(lookup);
  return rec ? rec->m_text : nullptr;
}

uint32_t ClientDBGetPhysicalDamageClass() {
  DBCLIENT_ASSERT(s_physicalDamageClassID != 0xffffffff, "s_physicalDamageClassID != 0xffffffff");
  return s_physicalDamageClassID;
}

uint32_t ClientDBGetNumWeaponSubclasses() { return s_weaponSubClasses.Count(); }

int32_t ClientDBGetUnarmedWeaponSubclass() {
  DBCLIENT_ASSERT(s_unarmedWeaponSubclass, "s_unarmedWeaponSubclass");
  return s_unarmedWeaponSubclass->m_subClassID;
}
