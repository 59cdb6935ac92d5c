/*
 * Builds client objects in memory supplied by the caller and implements the unit's state queries,
 * targeting and movement updates. ObjectClassSize and ObjectConstructClass work as a pair keyed by
 * type id. A unit's constructor seeds its movement, display and health state from the creation
 * block; later blocks pass through UpdateFromCreate. Most queries decode bits of the field words
 * in m_obj on each call, so they follow the fields without a cached copy.
 */
#include "ObjectClasses.h"

#include <cstring>
#include <new>

#include "Base/CDataStore.h"
#include "Net/Opcodes.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "UnitClientHooks.h"

using NQuorrel::C3Vector;

// On a transport, the movement starts from the position and facing relative to it, otherwise from
// the world ones. m_move is given the address of m_guid, so that member must stay in place.
CGUnit_C::CGUnit_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_guid(GetGUID()),
      m_move(init.status.transport ? init.status.transportPosition : init.status.position,
             init.status.transport ? init.status.transportFacing : init.status.facing, &m_guid) {
  m_combat.victim = init.victim;
  MovementInitialize(m_move, init, MovementNow());
  // Must follow MovementInitialize, so that the displayed facing starts equal to the facing the
  // movement ended up with.
  m_displayFacing = m_move.m_facing;
  // The records are looked up at once (the model was built from them already), so
  // the creation-time low-health test sees the blood record.
  SetupDisplayInfo();
  Activate();
  UpdateLowHealth();
  m_healthAtCreation = m_obj[UNIT_FIELD_HEALTH];
  ResetAnimSlots();
}

// Either bit suppresses the fade. The second lies in the top byte: bytes1 of 0x02000000 shifts
// down to 0x2 and gives false.
bool CGUnit_C::ShouldFadeIn() const {
  uint32_t flags = m_obj[UNIT_FIELD_FLAGS];
  uint32_t bytes1 = m_obj[UNIT_FIELD_BYTES_1];
  return !(flags & 0x2) && !((bytes1 >> 24) & 0x2);
}

bool CGUnit_C::GetPositionOut(C3Vector* out) const {
  *out = GetPosition();
  return true;
}

bool CGUnit_C::IsSelectable() const { return !(m_obj[UNIT_FIELD_FLAGS] & 0x2000000); }

// With a size of zero not even the terminator is written.
static void EmptyText(char* out, uint32_t chars) {
  if (chars) out[0] = '\0';
}
void CGUnit_C::GetAFKText(char* out, uint32_t chars) const { EmptyText(out, chars); }
void CGUnit_C::GetDNDText(char* out, uint32_t chars) const { EmptyText(out, chars); }
void CGUnit_C::GetGMText(char* out, uint32_t chars) const { EmptyText(out, chars); }

// Slots 0 to 2 exist; a higher slot reads as 0, the same as an empty one.
uint32_t CGUnit_C::GetWeaponDisplayId(uint32_t slot) const {
  return slot < 3 ? m_obj[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + slot] : 0;
}

bool CGUnit_C::GetWeaponInfo(uint32_t slot, bool raw, uint64_t* info) const {
  BRASK_VALIDATE(!IsA(TYPEMASK_PLAYER), "!IsA(TYPE_PLAYER)");
  if (!GetWeaponDisplayId(slot)) return false;
  // Byte 0 of a slot's info is its item class; 2 is a weapon.
  auto holdsWeapon = [this](uint32_t s) { return (m_obj[UNIT_VIRTUAL_ITEM_INFO + 2 * s] & 0xFF) == 2; };
  // Unless raw is asked for, this flag hides one weapon: slot 0 if it holds one, otherwise slot 1.
  // Slot 2 is still reported, and *info stays unwritten when the answer is false.
  if (!raw && (m_obj[UNIT_FIELD_FLAGS] & 0x200000)) {
    if (slot == 0 && holdsWeapon(0)) return false;
    if (slot == 1 && !holdsWeapon(0) && holdsWeapon(1)) return false;
  }
  *info = uint64_t(m_obj[UNIT_VIRTUAL_ITEM_INFO + 2 * slot]) | uint64_t(m_obj[UNIT_VIRTUAL_ITEM_INFO + 2 * slot + 1])
                                                                   << 32;
  return true;
}

uint32_t CGUnit_C::GetCurrentSpellSkillInfo(uint32_t* skill, uint32_t* value) const {
  *skill = *value = 0;
  return 0;
}

uint32_t CGUnit_C::GetSpellSkillInfo(uint32_t spell, uint32_t* skill, uint32_t* value) const {
  *skill = *value = 0;
  return 0;
}

void CGUnit_C::SetTarget(uint64_t guid) {
  // Setting the same target again sends no message and leaves the head look alone.
  if (guid == m_localTarget) return;
  if (IsActivePlayer()) MovementLog("\nLocal target guid set (0x%016llX)\n\n", static_cast<unsigned long long>(guid));
  m_localTarget = guid;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_TARGET)).Put64(guid);
  msg.Finalize();
  ClntObjMgrSend(&msg);
  UpdateHeadLook();
}

// The low word comes first: words 1 and 2 give 0x0000000200000001.
static uint64_t FieldGuid(const uint32_t* data, uint32_t word) {
  return uint64_t(data[word]) | uint64_t(data[word + 1]) << 32;
}

bool CGUnit_C::IsControlledByActivePlayer() const {
  uint32_t flags = m_obj[UNIT_FIELD_FLAGS];
  uint64_t active = ClntObjMgrGetActivePlayer();
  // A charmed or created unit answers as its controller does. The active player
  // itself is asked directly, even if the server names it as its own controller.
  if (!IsActivePlayer() && (flags & 0x01000000)) {
    uint64_t charmer = FieldGuid(m_obj, UNIT_FIELD_CHARMEDBY);
    uint64_t controller = charmer ? charmer : FieldGuid(m_obj, UNIT_FIELD_CREATEDBY);
    if (controller == active) {
      CGObject_C* player = ClntObjMgrFindObject(active);
      // The inner call is on the active player, which skips this branch, so the recursion ends
      // after one step.
      return player && player->IsA(TYPEMASK_UNIT) && static_cast<CGUnit_C*>(player)->IsControlledByActivePlayer();
    }
  }
  if (!IsActivePlayer() || FieldGuid(m_obj, UNIT_FIELD_CHARMEDBY)) return false;
  // Bit 0x2 overrides the 0xC00004 group, and bit 0x1 then refuses. Flags 0x4 give false, 0x6 true
  // and 0x7 false.
  if ((flags & 0x2) || !(flags & 0xC00004)) return !(flags & 0x1);
  return false;
}

// The signed difference keeps the time test right when the clock wraps: a death time of 0xFFFFFFFB
// and now at 5 give 10, so the time has come.
bool CGUnit_C::IsLootable(uint32_t now) const {
  return int32_t(m_obj[UNIT_FIELD_HEALTH]) <= 0 && (m_unitStateFlags & UNITSTATE_DEATH_ANIM_PLAYED) &&
         int32_t(now - m_deathTime) >= 0 && (m_obj[UNIT_DYNAMIC_FLAGS] & 0x1);
}

static uint32_t s_unitGlobalFlags;
static void SetGlobalBit(uint32_t bit, bool on) {
  s_unitGlobalFlags = on ? (s_unitGlobalFlags | bit) : (s_unitGlobalFlags & ~bit);
}
void UnitGlobalsSetFlagBit0(bool on) { SetGlobalBit(0x1, on); }
void UnitGlobalsSetFlagBit1(bool on) { SetGlobalBit(0x2, on); }
void UnitGlobalsSetFlagBit2(bool on) { SetGlobalBit(0x4, on); }
uint32_t UnitGlobalsGetFlags() { return s_unitGlobalFlags; }

bool CGUnit_C::IsActivePlayer() const { return m_guid == ClntObjMgrGetActivePlayer(); }

// The victim is refreshed for every unit, but the active player keeps its present movement.
void CGUnit_C::UpdateFromCreate(uint32_t time, const CMovementInit& init) {
  m_combat.victim = init.victim;
  if (!IsActivePlayer()) UpdateMovement(time, init);
}

void CGUnit_C::UpdateMovement(uint32_t time, const CMovementInit& init) {
  // A refused block leaves the unit on its old movement.
  if (!MovementAcceptsInit(m_move, init)) return;
  // The reset comes only after the block is accepted, since a refused one must leave the old
  // movement intact.
  MovementReset(m_move);
  MovementInitialize(m_move, init, MovementNow());
}

// Gives the bytes needed before ObjectConstructClass is called. Both switches must cover the same
// ids; an unknown id gives 0 here and null there.
uint32_t ObjectClassSize(uint32_t typeId) {
  switch (typeId) {
    case 1: return sizeof(CGItem_C);
    case 2: return sizeof(CGContainer_C);
    case 3: return sizeof(CGUnit_C);
    case 4: return sizeof(CGPlayer_C);
    case 5: return sizeof(CGGameObject_C);
    case 6: return sizeof(CGDynamicObject_C);
    case 7: return sizeof(CGCorpse_C);
    default: return 0;
  }
}

// Placement new allocates nothing: memory must be aligned and hold at least
// ObjectClassSize(st.typeId) bytes, and the object must not be freed with plain delete.
CGObject_C* ObjectConstructClass(void* memory, const OBJECTSTORAGE& st, uint32_t time, const CMovementInit& init) {
  switch (st.typeId) {
    case 1: return new (memory) CGItem_C(st, time, init);
    case 2: return new (memory) CGContainer_C(st, time, init);
    case 3: return new (memory) CGUnit_C(st, time, init);
    case 4: return new (memory) CGPlayer_C(st, time, init);
    case 5: return new (memory) CGGameObject_C(st, time, init);
    case 6: return new (memory) CGDynamicObject_C(st, time, init);
    case 7: return new (memory) CGCorpse_C(st, time, init);
    default: return nullptr;
  }
}
