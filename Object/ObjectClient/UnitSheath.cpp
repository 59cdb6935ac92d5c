// Weapon sheathing: each hand's item model goes into the hand or to its sheath point
// as the server's sheathed flag and the upper-body animation demand. The item
// models hang on the unit's character component (the player code's for players).
#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "UnitAnimation.h"
#include "UnitAnimationCalls.h"
#include "UnitClientHooks.h"
#include "UnitComponent.h"
#include "UnitMovement.h"

namespace {

const uint32_t kMainHandSlot = 15;
const uint32_t kOffHandSlot = 16;

// Byte 0 is the lowest: in 0x030E000102 byte 0 is 2, byte 3 is 14 and byte 4 is 3.
uint32_t InfoByte(uint64_t info, uint32_t byte) { return uint32_t(info >> (8 * byte)) & 0xFF; }

// Players' weapons are their visible items: the player code shows them.
bool HandInfo(const CGUnit_C& unit, uint32_t hand, bool raw, uint64_t* info) {
  // For a player info is not written, so callers read it only after true.
  return !unit.IsA(TYPEMASK_PLAYER) && unit.GetWeaponInfo(hand, raw, info);
}

bool HoldsWeapon(const CGUnit_C& unit, uint32_t hand) {
  uint64_t info;
  return HandInfo(unit, hand, true, &info) && InfoByte(info, 0) == 2;
}

// The weapons held in both hands (class 2 with these subclasses).
bool IsTwoHanded(uint64_t info) {
  if (InfoByte(info, 0) != 2) return false;
  switch (InfoByte(info, 1)) {
    case 1:
    case 5:
    case 6:
    case 8:
    case 10:
    case 12:
    case 17:
    case 20: return true;
    default: return false;
  }
}

// The character component's hand.
void SetHandItem(uint64_t guid, uint32_t hand, const ItemDisplayInfoRec* item, uint32_t sheath, bool sheathed,
                 bool shield) {
  UnitComponentSetHandItem(guid, hand ? kOffHandSlot : kMainHandSlot, item, sheath, sheathed, shield);
}

void ShowHandItem(CGUnit_C& unit, uint32_t hand, uint64_t info, bool sheathed) {
  SetHandItem(unit.m_guid, hand, unit.GetWeaponDisplayRecord(hand), InfoByte(info, 4), sheathed,
              InfoByte(info, 3) == 14);
}

void EmptyHand(CGUnit_C& unit, uint32_t hand) { SetHandItem(unit.m_guid, hand, nullptr, 0, false, false); }

void AttachBothHands(CGUnit_C& unit, bool update) {
  unit.AttachWeapon(0, update);
  unit.AttachWeapon(1, update);
}

}  // namespace

// With update the local sheathed bit is copied from the server's flag. Without it either one keeps
// the weapon sheathed: flag 0 with the bit set stays sheathed, where update would draw it.
void CGUnit_C::AttachWeapon(uint32_t hand, bool update) {
  uint64_t info;
  // Nothing is attached, and no state bit changes, while the built model does not match the
  // current display id.
  if (hand > 1 || !HandInfo(*this, hand, false, &info) || m_builtDisplayId != m_obj[UNIT_FIELD_DISPLAYID]) return;
  bool sheathed = m_sheathedFlag != 0;
  if (update)
    m_unitStateFlags =
        sheathed ? (m_unitStateFlags | UNITSTATE_WEAPONS_SHEATHED) : (m_unitStateFlags & ~UNITSTATE_WEAPONS_SHEATHED);
  else
    sheathed = sheathed || (m_unitStateFlags & UNITSTATE_WEAPONS_SHEATHED);
  uint64_t mainInfo;
  // A two-handed main weapon keeps the off-hand item from being shown; with update the state bit
  // has already been set by then.
  if (hand == 1 && HandInfo(*this, 0, false, &mainInfo) && IsTwoHanded(mainInfo)) return;
  ShowHandItem(*this, hand, info, sheathed);
}

// Each hand asks for its own sheathing animation. If it is accepted the weapon is not moved here,
// and OnSheathEvent holds the matching attach; if it is refused the weapon moves at once.
void CGUnit_C::UpdateSheathAnims() {
  for (uint32_t hand = 0; hand < 2; ++hand) {
    uint64_t info;
    if (!HandInfo(*this, hand, false, &info)) continue;
    uint32_t bone = hand ? ANIMBONE_LEFT : ANIMBONE_RIGHT;
    uint32_t playing = m_currentAnims[bone];
    if (playing == ANIM_SHEATH || playing == ANIM_HIP_SHEATH) {
      AttachWeapon(hand, true);
      continue;
    }
    uint32_t sheathType = InfoByte(info, 4);
    uint32_t animation = sheathType == 3 || sheathType == 7 ? ANIM_HIP_SHEATH : ANIM_SHEATH;
    if (!RequestAnimation(animation, bone)) AttachWeapon(hand, true);
  }
}

void CGUnit_C::UpdateSheathByAnim() {
  uint32_t upper = m_currentAnims[ANIMBONE_SPINE];
  const AnimationDataRec* rec = g_animationDataDB.GetRecord(int32_t(upper));
  // Without a record the flags are 0: the weapon flag cases are skipped, but the ranged and
  // movement bits are still updated.
  UpdateSheathByAnim(upper, rec ? uint32_t(rec->m_col2) : 0, RootAnimationBlocksMovement());
}

void CGUnit_C::UpdateSheathByAnim(uint32_t upper, uint32_t weaponFlags, bool blocks) {
  if (IsRangedAnimation(upper)) {
    if (!(m_unitStateFlags & UNITSTATE_RANGED_IN_HAND)) {
      // Both bits go in before the attach, which reads the sheathed one. The attach passes false
      // because true would overwrite that bit with the server's flag.
      m_unitStateFlags |= UNITSTATE_WEAPONS_SHEATHED | UNITSTATE_RANGED_IN_HAND;
      AttachBothHands(*this, false);
      HMODEL model = GetModel();
      AttachRangedWeaponToHand(model);
      if (model) ObjectModelRelease(model);
    }
  } else {
    m_unitStateFlags &= ~UNITSTATE_RANGED_IN_HAND;
    // The first flag found wins, so 0x30 takes the 0x10 case. With none of the three the hands are
    // left alone.
    if (weaponFlags & 0x4) {
      if (!(m_unitStateFlags & UNITSTATE_HAND_ATTACHMENTS_HIDDEN)) {
        m_unitStateFlags |= UNITSTATE_HAND_ATTACHMENTS_HIDDEN;
        ShowHandAttachments(false);
      }
    } else if (weaponFlags & 0x10) {
      m_unitStateFlags &= ~UNITSTATE_HAND_ATTACHMENTS_HIDDEN;
      ShowHandAttachments(true);
      if (!(m_unitStateFlags & UNITSTATE_WEAPONS_SHEATHED)) {
        m_unitStateFlags |= UNITSTATE_WEAPONS_SHEATHED;
        AttachBothHands(*this, false);
      }
    } else if (weaponFlags & 0x20) {
      m_unitStateFlags &= ~UNITSTATE_HAND_ATTACHMENTS_HIDDEN;
      ShowHandAttachments(true);
      if (m_unitStateFlags & UNITSTATE_WEAPONS_SHEATHED) {
        m_unitStateFlags &= ~UNITSTATE_WEAPONS_SHEATHED;
        ClearRangedAttachment();
        // The server's flag still counts here: with it set the weapons stay sheathed though the
        // bit was just cleared.
        AttachBothHands(*this, false);
      }
    }
  }
  // The old bit is read before it is replaced, so input is synced only when blocking changes, and
  // only for the active mover.
  bool blocked = m_unitStateFlags & UNITSTATE_MOVE_BLOCKED;
  m_unitStateFlags =
      blocks ? (m_unitStateFlags | UNITSTATE_MOVE_BLOCKED) : (m_unitStateFlags & ~UNITSTATE_MOVE_BLOCKED);
  if (blocks != blocked && UnitIsActiveMover(m_guid) && UnitClientHooks().inputSyncMover)
    UnitClientHooks().inputSyncMover(MovementNow());
}

void CGUnit_C::OnSheathEvent(uint32_t hand, const NQuorrel::C3Vector* position) {
  AttachWeapon(hand, true);
  uint64_t info;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (position && hooks.playSheathSound && HandInfo(*this, hand, false, &info))
    hooks.playSheathSound(info, m_sheathedFlag != 0, *position);
}

void CGUnit_C::UpdateHiddenWeapon() {
  // This bit affects only drawn weapons; sheathed ones stay shown.
  bool hidden = m_obj[UNIT_FIELD_FLAGS] & 0x200000;
  bool sheathed = m_sheathedFlag != 0;
  uint64_t info;
  bool mainWeapon = HoldsWeapon(*this, 0);
  if (mainWeapon) {
    if (hidden && !sheathed)
      EmptyHand(*this, 0);
    else if (HandInfo(*this, 0, true, &info))
      ShowHandItem(*this, 0, info, sheathed);
  }
  if (HoldsWeapon(*this, 1)) {
    // At most one hand is emptied: with drawn weapons in both, the main hand is emptied and the
    // off-hand still shown.
    if (hidden && !mainWeapon && !sheathed)
      EmptyHand(*this, 1);
    else if (HandInfo(*this, 1, true, &info))
      ShowHandItem(*this, 1, info, sheathed);
  }
}
