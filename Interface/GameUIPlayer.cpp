/*
 * Finds the active player's object afresh for every call and reads or changes it directly, with a
 * fallback when it is absent.
 */
#include "GameUIPlayer.h"

#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

constexpr uint32_t kTrackFollow = 2;

}  // namespace

// Callers must expect null: both a missing object and one that is not a player give it.
CGPlayer_C* GameUIActivePlayer() {
  CGObject_C* object = GameUIObject(ClntObjMgrGetActivePlayerIfPresent());
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void GameUIPlayerFollow(uint64_t unit) {
  if (CGPlayer_C* player = GameUIActivePlayer()) player->StartTracking(unit, kTrackFollow);
}

uint32_t GameUIPlayerDefaultLanguage() {
  const CGPlayer_C* player = GameUIActivePlayer();
  return player ? player->GetDefaultLanguage() : 0;
}

// The skill is cleared again after a failed lookup, since GetKnownLanguage had the pointer and may
// have written to it.
bool GameUIPlayerKnowsLanguage(uint32_t language, int32_t* skill) {
  *skill = 0;
  const CGPlayer_C* player = GameUIActivePlayer();
  if (player && player->GetKnownLanguage(language, skill)) return true;
  *skill = 0;
  return false;
}

uint64_t GameUIPlayerLootGuid() {
  const CGPlayer_C* player = GameUIActivePlayer();
  return player ? player->m_lootGUID : 0;
}

void GameUIPlayerClearLootGuid() {
  if (CGPlayer_C* player = GameUIActivePlayer()) player->m_lootGUID = 0;
}
