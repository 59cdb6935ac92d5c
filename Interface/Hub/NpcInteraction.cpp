/*
 * Keeps one current interaction as a guid and a squared range. Closing, replacing and the
 * per-frame check all finish through NpcInteractionEnd, so the window and the game object are told
 * in one place.
 */
#include "NpcInteraction.h"

#include "CGGameObject_C.h"
#include "CGObject_C.h"
#include "GameObjectTypes.h"
#include "GameUIModules.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"

namespace {

const uint32_t kTypeMaskItem = 0x2;
const uint32_t kTypeMaskGameObject = 0x20;

uint64_t s_guid = 0;
float s_maxDistanceSq = 0.0f;

uint32_t TypeMask(uint64_t guid) { return GameUIObjectTypeMask(guid); }

// A game object's type hears that an interaction with it began or ended.
void GameObjectInteraction(uint64_t guid, bool begin) {
  if (!(TypeMask(guid) & kTypeMaskGameObject)) return;
  auto* object = static_cast<CGGameObject_C*>(GameUIObject(guid));
  if (!object->m_baseObj) return;
  if (begin)
    object->m_baseObj->OnInteractionStart();
  else
    object->OnInteractionEnd();
}

}  // namespace

void NpcInteractionSet(uint64_t guid, float maxDistanceSq) {
  // Runs even for the same guid, so that interaction is ended and then begun anew.
  NpcInteractionEnd();
  s_guid = guid;
  s_maxDistanceSq = maxDistanceSq;
  GameObjectInteraction(guid, true);
}

void NpcInteractionEndIfGuid(uint64_t guid) {
  if (s_guid && s_guid == guid) NpcInteractionEnd();
}

void NpcInteractionEnd() {
  uint64_t guid = s_guid;
  if (!guid) return;
  // Cleared before the calls below, so a nested NpcInteractionEnd returns at once.
  s_guid = 0;
  GameUIModulesCloseNpcWindow(guid);
  GameObjectInteraction(guid, false);
}

uint64_t NpcInteractionGetGuid() { return s_guid; }

void NpcInteractionCheckDistance() {
  if (!s_guid || s_maxDistanceSq <= 0.0f) return;
  uint32_t mask = TypeMask(s_guid);
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  const CGObject_C* object = GameUIObject(s_guid);
  const bool disabled = object && object->IsDisabled();
  if (!mask || disabled || !player) return NpcInteractionEnd();
  // An item is carried: it never goes out of range.
  if (mask & kTypeMaskItem) return;
  float at[3] = {}, self[3] = {};
  // An unknown position leaves the interaction open.
  if (!GameUIObjectPosition(s_guid, at) || !GameUIObjectPosition(player, self)) return;
  float dx = at[0] - self[0], dy = at[1] - self[1], dz = at[2] - self[2];
  // With a limit of 30.8642, offsets of 3 and 4 give 25 and stay; 4 and 4 give 32 and end it.
  if (dx * dx + dy * dy + dz * dz > s_maxDistanceSq) NpcInteractionEnd();
}
