// What the shared movement code calls back into the unit: stops, landings, falls,
// swim transitions and teleports.
#include <cmath>

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitMovementInternal.h"
#include "World.h"

using NQuorrel::C3Vector;

namespace {

// Falls from this height always kill; below the lower one they never hurt.
constexpr float kLethalHeight = 70.0f;
constexpr float kHarmlessHeight = 13.0f;
// One part in 57, the span between the two heights (70 - 13): damage grows evenly from nothing at
// 13 to the full maximum health at 70.
constexpr float kDamagePerYard = 0.01754386f;
// One of these movement flags is enough to keep a landing from counting as hard.
constexpr uint32_t kNoHardLanding = 0x10100400;
// Both depths are shares of the collision height: a unit 2 high swims beyond a depth of 1.5 and
// splashes at 0.8.
constexpr float kSwimDepth = 0.75f;
constexpr float kSplashDepth = 0.4f;
constexpr uint32_t kRipplesEnteringWater = 201;
// Creatures the server marks keep the swim check of the active mover.
constexpr uint32_t kNpcFlagsWord = 6 + 141;
constexpr uint32_t kNpcFlagSwimCheck = 0x1000;

// Depth of the liquid above the mover's feet (0 without liquid): the world's
// answer for the unit's entity, else for its position.
float LiquidDepth(const CGUnit_C& unit, bool* inLiquid) {
  C3Vector p = unit.GetPosition();
  float level;
  if (unit.m_worldEntity) {
    int32_t type;
    *inLiquid = ObjectEntityLiquid(unit.m_worldEntity, &type, &level);
  } else {
    uint32_t type;
    C3Vector current;
    *inLiquid = CWorld::GetLiquidAtPoint(&p, &type, &level, &current);
  }
  // The surface's height less that of the feet. It is 0 without liquid, where level may not have
  // been set.
  return *inLiquid ? level - p.z : 0.0f;
}

// Height lost since the fall began: from 120 down to 95 gives 25. Landing above the start gives a
// negative height, which never counts as hard.
float FallHeight(const CMovement& m) { return m.m_fallStartElevation - m.m_position.z; }

void ActiveMoverLanded(CGUnit_C& unit, uint32_t time) {
  // Restarted before the landing is sent, so that a mover still running has its next heartbeat a
  // full interval away.
  unit.RestartHeartbeat();
  unit.SendMoveMessage(time, MSG_MOVE_FALL_LAND);
}

}  // namespace

bool CGUnit_C::IsSubmerged() const {
  bool inLiquid;
  float depth = LiquidDepth(*this, &inLiquid);
  // Deeper than half the collision height, a lower bar than the 0.75 at which swimming starts.
  return inLiquid && depth > m_move.m_collisionHeight * 0.5f;
}

bool CGUnit_C::IsLethalFall(float h) const {
  if (h >= kLethalHeight) return true;
  // Comes after the lethal test, so 70 and more is true even for the dead.
  if (h < kHarmlessHeight || IsDeadOrGhost()) return false;
  // A fall of 41.5 is 28.5 over the harmless height, half the span: with 1000 maximum health it
  // deals 500, which kills at 500 health or less.
  double damage = std::round((h - kHarmlessHeight) * kDamagePerYard * double(m_obj[UNIT_FIELD_MAXHEALTH]));
  return damage >= double(int32_t(m_obj[UNIT_FIELD_HEALTH]));
}

void CGUnit_C::UpdateGroundInfo() {
  int32_t terrain = -1;
  // Set to -1 again on failure, so that whatever a failed query wrote does not reach the field.
  if (!ObjectEntityGroundType(m_worldEntity, &terrain)) terrain = -1;
  m_groundTerrainType = terrain;
}

void UnitOnMoverStop(uint64_t guid, uint32_t opcode, uint32_t time) {
  CGUnit_C* unit = UnitFind(guid);
  if (!unit) return;
  if (UnitIsAlive(*unit)) {
    bool stopped = opcode == MSG_MOVE_STOP || opcode == MSG_MOVE_STOP_STRAFE;
    // The stop animation is for a real stop with no horizontal motion left. Stopping a strafe
    // while running forward goes back to the base animation.
    if ((unit->m_move.m_flags & MOVEFLAG_MASK_HORIZONTAL) || !stopped) {
      UnitBaseAnimation(*unit);
    } else {
      UnitPlay(*unit, ANIM_STOP);
    }
  }
  // Opcode 0 means there is nothing to report, and the upper bound matches the check in
  // SendMoveMessage. A dead active mover still reports.
  if (unit->IsActiveMover() && opcode && opcode < NUM_MSG_TYPES) unit->SendMoveMessage(time, opcode);
}

void UnitOnMoverLand(uint64_t guid, uint32_t time, uint32_t landingFlags, bool farFall) {
  CGUnit_C* unit = UnitFind(guid);
  if (!unit) return;
  CMovement& m = unit->m_move;
  float h = FallHeight(m);
  bool moving = m.m_flags & MOVEFLAG_MASK_HORIZONTAL;
  bool alive = UnitIsAlive(*unit);
  bool mounted = int32_t(unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0;
  bool jumpEnd = (landingFlags & MOVEFLAG_FALLING_FAR) || farFall;
  // Only units the active player controls can land hard; others get the soft landing whatever the
  // height.
  bool hard = unit->IsControlledByActivePlayer() && !(m.m_flags & kNoHardLanding) &&
              (h >= kLethalHeight || (h > kHarmlessHeight && !unit->IsDeadOrGhost()));
  if (hard) {
    unit->PlayUnitSound(2, 1, 0);
    if (!mounted) {
      // Judged from the health known here. An unmounted unit that survives gets the sound but no
      // landing animation in this branch.
      if (unit->IsLethalFall(h)) unit->PlayDeadPose();
    } else if (alive) {
      if (moving) {
        UnitBaseAnimation(*unit);
      } else if (jumpEnd) {
        UnitPlay(*unit, ANIM_JUMP_END);
      }
    }
  } else if (moving) {
    if (alive) UnitBaseAnimation(*unit);
    unit->PlayUnitSound(15, 0, 0);
  } else if (jumpEnd) {
    if (alive) UnitPlay(*unit, ANIM_JUMP_END);
    unit->PlayUnitSound(15, 0, 0);
  }
  // Every landing of the active mover is reported, hard or soft, alive or dead.
  if (unit->IsActiveMover()) ActiveMoverLanded(*unit, time);
  if (unit->IsActivePlayer() && (unit->m_unitStateFlags & UNITSTATE_DEATH_ANIM_PLAYED) &&
      ObjectClientHooks().updatePlayerAliveState)
    ObjectClientHooks().updatePlayerAliveState();
}

void UnitOnMoverEvent(uint64_t guid, uint32_t time) {
  CGUnit_C* unit = UnitFind(guid);
  if (!unit) return;
  if ((unit->m_move.m_flags & MOVEFLAG_FALLING_FAR) && UnitIsAlive(*unit)) {
    unit->m_currentAnims[0] = 0;
    UnitPlay(*unit, ANIM_FALL);
  } else if (unit->IsActiveMover() && unit->m_move.m_jumpVelocity == 0.0f) {
    unit->SendHeartbeat(time, true);
  }
}

void UnitOnMoverSwimCheck(uint64_t guid, uint32_t time) {
  // Called after every update of a mover, a live object's: the plain look-up serves
  // (the checked one's accounting reads the clock twice a call, most of an idle
  // mover's cost).
  CGObject_C* object = ClntObjMgrFindObject(guid);
  CGUnit_C* unit = object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
  if (!unit) return;
  // Done before the filters below, so the ground type stays current for units that skip the swim
  // check too.
  unit->UpdateGroundInfo();
  if (!unit->IsActiveMover() && !(unit->m_obj[kNpcFlagsWord] & kNpcFlagSwimCheck)) return;
  CMovement& m = unit->m_move;
  if (m.m_flags & MOVEFLAG_NO_COLLISION) return;
  bool inLiquid;
  float depth = LiquidDepth(*unit, &inLiquid);
  float height = m.m_collisionHeight;
  if (m.m_flags & MOVEFLAG_SWIMMING) {
    // Stopping needs less than 0.75 of the height and starting needs more, so a depth of exactly
    // 0.75 changes nothing.
    if (!inLiquid || depth < kSwimDepth * height) MovementAddEvent(m, time, PMOVE_STOP_SWIM);
  } else {
    if (depth > kSwimDepth * height) {
      // A dead unit that falls into deep water has the alive state refreshed before its swim event
      // is added.
      if (int32_t(unit->m_obj[UNIT_FIELD_HEALTH]) < 1 && (m.m_flags & MOVEFLAG_FALLING) &&
          ObjectClientHooks().updatePlayerAliveState)
        ObjectClientHooks().updatePlayerAliveState();
      MovementAddEvent(m, time, PMOVE_START_SWIM);
    }
    // Wading in or out past the splash depth, either way.
    float splash = kSplashDepth * height;
    // True only when the line is crossed between two checks: for height 2 the line is 0.8, so 0.5
    // to 1.0 splashes and 1.0 to 1.2 does not.
    if ((depth > splash) != (unit->m_lastLiquidDepth > splash)) {
      if (UnitClientHooks().playWaterSplash) UnitClientHooks().playWaterSplash(guid, unit->GetPosition());
      unit->UpdateWaterRipples(kRipplesEnteringWater);
    }
  }
  // Stored last, as the crossing test needs the previous depth. It is also kept while swimming, so
  // leaving the water compares with a recent value.
  unit->m_lastLiquidDepth = depth;
}

void MovementOnTeleport(uint64_t guid, const C3Vector& position) {
  uint64_t followed = UnitGetActiveMover() ? UnitGetActiveMover() : ClntObjMgrGetActivePlayer();
  // With neither a mover nor a player, followed is 0; the test for a zero GUID keeps the two from
  // matching.
  if (!guid || guid != followed) return;
  // The map around the new place is loaded before the objects' transforms are updated.
  CWorld::PreloadMapAt(&position);
  ObjectsUpdateWorldTransforms();
}
