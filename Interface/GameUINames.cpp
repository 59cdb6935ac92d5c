/*
 * Reads race and sex from the name cache, and on a miss can queue a request that calls the given
 * function back.
 */
#include "GameUINames.h"

#include "DBCacheInstances.h"

namespace {

int32_t OnNameRecord(uint32_t, const uint64_t* guid, uintptr_t arrived, int32_t found) {
  if (found && guid && arrived) reinterpret_cast<void (*)(uint64_t)>(arrived)(*guid);
  return 0;
}

}  // namespace

bool GameUINameRaceSex(uint64_t guid, void (*arrived)(uint64_t), uint32_t* race, uint32_t* sex) {
  const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  if (!record && arrived) {
    uintptr_t user = reinterpret_cast<uintptr_t>(arrived);
    // Cancelling the same request first keeps repeated asks from stacking up calls of one
    // function.
    g_nameCache.CancelCallback(guid, OnNameRecord, user);
    record = g_nameCache.GetRecord(guid, &guid, OnNameRecord, user);
  }
  if (!record) return false;
  *race = record->m_race;
  *sex = record->m_sex;
  return true;
}
