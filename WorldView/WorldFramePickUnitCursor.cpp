// The cursor's kind over a unit: the controlled unit's attack, the services a
// friendly unit offers, looting, skinning and attacking, each within its reach.
#include "Cursor/Cursor.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "UnitOverlayHooks.h"
#include "UnitReaction.h"
#include "WorldFramePick.h"

namespace {

// Squared reaches of the cursor's kinds; beyond them the Unable form shows.
const float kInteractDistanceSq = 30.8642f;
const float kSkinDistanceSq = 25.0f;
// The square of 10.45, compared with squared distances so that no root is needed; the skinning
// reach is likewise 5 squared.
const float kAttackDistanceSq = 109.2025f;
// The loot window's reach is the NPC window's.
const float kLootDistanceSq = 30.8642f;
const uint32_t kUnitFlagSkinnable = 0x4000000u;

const uint32_t kCursorBuy = 2;
const uint32_t kCursorAttack = 3;
const uint32_t kCursorInteract = 4;
const uint32_t kCursorSpeak = 5;
const uint32_t kCursorPickup = 7;
const uint32_t kCursorTaxi = 8;
const uint32_t kCursorTrainer = 9;
const uint32_t kCursorSkin = 11;

// Null for a zero GUID, an unknown object or one that is not a unit, so callers need a single
// test.
CGUnit_C* FindUnit(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

bool IsAlive(const CGUnit_C* unit) { return int32_t(unit->m_obj[UNIT_FIELD_HEALTH]) > 0; }
bool IsMounted(const CGUnit_C* unit) { return int32_t(unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0; }

float DistanceSq(const CGUnit_C* a, const CGUnit_C* b) {
  NQuorrel::C3Vector d = a->GetPosition() - b->GetPosition();
  return d.SquaredMag();
}

// The limit itself is within reach: a squared distance of 25 still shows the plain skinning kind,
// 25.1 its Unable form.
uint32_t Within(uint32_t kind, float distanceSq, float limitSq) {
  return distanceSq > limitSq ? kind + CURSOR_KIND_UNABLE_OFFSET : kind;
}

// The kind of a service the unit offers, by its NPC flags (first match), else
// WORLDPICK_CURSOR_RESET.
uint32_t ServiceKind(const CGUnit_C* unit) {
  uint32_t flags = unit->m_obj[UNIT_NPC_FLAGS];
  uint32_t quest = unit->m_questGiverStatus;
  // The order of these tests is the priority: flags 0x5 give speak, not pickup. Flag 0x2 counts
  // only with a quest status other than 0 and 1, so 0x82 with status 0 falls through to buy.
  if ((flags & 0x1) || ((flags & 0x2) && quest != 0 && quest != 1)) return kCursorSpeak;
  if (flags & 0x4) return kCursorPickup;
  if (flags & 0x8) return kCursorTaxi;
  if (flags & 0x10) return kCursorTrainer;
  if (flags & 0x20) return kCursorSpeak;
  if (flags & 0x40) return kCursorInteract;
  if (flags & 0x80) return kCursorBuy;
  if (flags & 0x700) return kCursorSpeak;
  if (flags & 0x800) return kCursorBuy;
  if (flags & 0x2000) return kCursorSpeak;
  return WORLDPICK_CURSOR_RESET;
}

}  // namespace

uint32_t WorldPickUnitCursor(CGUnit_C* unit, uint32_t now) {
  CGPlayer_C* player = static_cast<CGPlayer_C*>(FindUnit(ClntObjMgrGetActivePlayer()));
  uint64_t unitGuid = unit->GetGUID();
  // While the player controls a unit, only that unit's attack is considered, without a reach test;
  // services, loot and skinning are not reached.
  if (player && (player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT)) {
    const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
    // A missing hook gives GUID 0, hence no controlled unit and the default cursor.
    CGUnit_C* controlled = FindUnit(hooks.controlledUnit ? hooks.controlledUnit() : 0);
    if (!IsAlive(unit) || !controlled || controlled->IsDeadOrGhost() || IsMounted(controlled) ||
        !UnitCanAttack(controlled->GetGUID(), unitGuid))
      return WORLDPICK_CURSOR_RESET;
    return kCursorAttack;
  }
  float distanceSq = player ? DistanceSq(unit, player) : 0.0f;
  // A living unit the player can interact with is settled here: one without a service gets the
  // default cursor and never the attack one.
  if (player && IsAlive(unit) && UnitCanInteract(player->GetGUID(), unitGuid)) {
    uint32_t kind = ServiceKind(unit);
    return kind == WORLDPICK_CURSOR_RESET ? kind : Within(kind, distanceSq, kInteractDistanceSq);
  }
  // Distance is waived for the unit already in use or targeted. Without a player the Unable form
  // shows.
  if (unit->IsLootable(now)) {
    bool reach =
        player && (distanceSq <= kLootDistanceSq || player->m_objectInUse == unitGuid || GameUIGetTarget() == unitGuid);
    return reach ? kCursorPickup : kCursorPickup + CURSOR_KIND_UNABLE_OFFSET;
  }
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  // Needs both the hook and a nonzero spell from it; otherwise the unit goes on to the attack
  // test.
  if (player && (unit->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagSkinnable) && hooks.skinningSpell && hooks.skinningSpell())
    return Within(kCursorSkin, distanceSq, kSkinDistanceSq);
  // A dead or mounted player gets no attack cursor, not even the Unable form, which is kept for
  // distance alone.
  if (player && !player->IsDeadOrGhost() && !IsMounted(player) && IsAlive(unit) &&
      UnitCanAttack(player->GetGUID(), unitGuid))
    return Within(kCursorAttack, distanceSq, kAttackDistanceSq);
  return WORLDPICK_CURSOR_RESET;
}
