/*
 * Resolves a GUID to an object, checks its type, then reads its movement data, surrounding liquid
 * or field words without changing the object.
 */
#include "MovementWorldHooks.h"

#include "CGObject_C.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "World.h"

namespace {

// PLAYER_BYTES_2: word 7 of the player level, after the object and unit words.
const uint32_t kPlayerBytes2 = 164u + 7u;
const uint32_t kGhostFlag = 0x10u;

// The type is checked before the downcast, so the GUID of an item or game object gives null just
// as zero does.
CGUnit_C* FindUnit(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  uint32_t type = object ? object->GetTypeID() : 0;
  return type == ID_UNIT || type == ID_PLAYER ? static_cast<CGUnit_C*>(object) : nullptr;
}

}  // namespace

bool MovementIsNearWaterSurface(uint64_t guid) {
  CGUnit_C* unit = FindUnit(guid);
  if (!unit) return false;
  const CMovement& m = unit->m_move;
  float level;
  if (unit->m_worldEntity) {
    int32_t type;
    if (!ObjectEntityLiquid(unit->m_worldEntity, &type, &level)) return false;
  } else {
    uint32_t type;
    NQuorrel::C3Vector current;
    if (!CWorld::GetLiquidAtPoint(&m.m_position, &type, &level, &current)) return false;
  }
  // A head above the surface gives a negative difference and passes too. With level 10 and height
  // 1.5, feet at 8.5 give 0 and pass; feet at 8 give 0.5 and fail.
  return level - m.m_position.z - m.m_collisionHeight < 0.027777778f;
}

bool MovementIsGhost(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (!object || object->GetTypeID() != ID_PLAYER) return false;
  return (object->m_obj[kPlayerBytes2] & 0xFFu & kGhostFlag) != 0;
}
