// Field-change handlers of units and of every object's scale. Each looks its object
// up by GUID (the manager calls them for objects it holds; an absent or foreign
// object is ignored) and reads the old value.
#include "UnitFieldHandlers.h"

#include <cstring>

#include "DBCacheInstances.h"
#include "FrameScript/FrameScriptEvents.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "SErr.h"
#include "UnitAnimationCalls.h"
#include "UnitClientHooks.h"
#include "UnitComponent.h"
#include "UnitMovement.h"
#include "UnitNames.h"

namespace {

// Byte offset of an absolute unit word in the unit level.
constexpr uint32_t UnitOffset(uint32_t word) { return (word - OBJECT_FIELD_WORDS) * 4; }
// The entry word lies in the object level, which starts at word 0, so nothing is subtracted as
// UnitOffset does for unit words.
const uint32_t kEntryOffset = OBJECT_FIELD_ENTRY * 4;
// Both the table below and the handlers use these two bases: a handler subtracts its base from the
// reported offset to learn which slot changed.
const uint32_t kVirtualItemOffset = UnitOffset(UNIT_VIRTUAL_ITEM_SLOT_DISPLAY);
const uint32_t kAuraOffset = UnitOffset(UNIT_FIELD_AURA);

// One watched field: its level, its byte offset within that level, the bytes watched and the
// handler to call. The last member is passed on unchanged as the final registration argument; only
// the aura and display rows set it to 1.
struct ROW {
  uint32_t level;
  uint32_t offset;
  uint32_t bytes;
  MIRRORHANDLER handler;
  int32_t first;
};

// The watched fields in registration order; the aura row stands for its 56 slots
// and the virtual item row for its three.
const ROW s_unitRows[] = {
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_TARGET), 8, UnitOnTargetChanged, 0},
    {LEVEL_UNIT, kVirtualItemOffset, 4, UnitOnVirtualItemChanged, 0},
    {LEVEL_UNIT, kAuraOffset, 4, UnitOnAuraChanged, 1},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_LEVEL), 4, UnitOnLevelChanged, 0},
    {LEVEL_OBJECT, kEntryOffset, 4, UnitOnEntryChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_HEALTH), 4, UnitOnHealthChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_FLAGS), 4, UnitOnFlagsChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_BYTES_1) + 3, 1, UnitOnVisibilityChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_BYTES_1) + 1, 1, UnitOnLoyaltyChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_MOUNTDISPLAYID), 4, UnitOnMountChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_FACTIONTEMPLATE), 4, UnitOnFactionChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_CHARMEDBY), 16, UnitOnOwnerChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_DISPLAYID), 4, UnitOnDisplayChanged, 1},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_BYTES_1), 1, UnitOnStandStateChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_NPC_FLAGS), 4, UnitOnNpcFlagsChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_NPC_EMOTESTATE), 4, UnitOnEmoteStateChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_FIELD_PET_NAME_TIMESTAMP), 4, UnitOnPetNameChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_DYNAMIC_FLAGS), 4, UnitOnDynamicFlagsChanged, 0},
    {LEVEL_UNIT, UnitOffset(UNIT_CHANNEL_SPELL), 4, UnitOnChannelChanged, 0},
};

// How many registrations a row makes, one field word apart.
uint32_t Repeats(const ROW& row) {
  // The handler identifies the row here, so a second row with the same handler would be repeated
  // as well. Registering and unregistering both take their count from this function and so stay
  // matched.
  if (row.handler == UnitOnAuraChanged) return UNIT_FIELD_AURA_SLOTS;
  if (row.handler == UnitOnVirtualItemChanged) return 3;
  return 1;
}

// The old value arrives as untyped bytes; copying it out assumes nothing about the pointer's
// alignment.
uint32_t OldWord(const void* oldBytes) {
  BRASK_VALIDATE(oldBytes, "oldValue");
  uint32_t value;
  memcpy(&value, oldBytes, 4);
  return value;
}

// For rows one byte wide the pointer addresses the watched byte itself, so callers compare it with
// the current word shifted down to that byte, such as bits 24-31 for offset + 3.
uint32_t OldByte(const void* oldBytes) {
  BRASK_VALIDATE(oldBytes, "oldValue");
  return *static_cast<const uint8_t*>(oldBytes);
}

// Null for an absent GUID and for an object that is not a unit; the cast is reached only after the
// type check.
CGUnit_C* UnitOf(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

// A GUID takes two words, the low one first: words 5 and 1 give 0x100000005. The high word is
// widened before the shift, which would otherwise overflow 32 bits.
uint64_t FieldGuid(const uint32_t* data, uint32_t word) {
  return uint64_t(data[word]) | uint64_t(data[word + 1]) << 32;
}

// Zero is refused first, so a unit without an owner cannot match an active player GUID that is
// itself zero.
bool IsActivePlayer(uint64_t guid) { return guid && guid == ClntObjMgrGetActivePlayer(); }

// Each client hook is optional and an unset one is skipped. The arguments are still evaluated
// before the test, so they must be valid without the hook.
template <class F, class... A>
void Hook(F* hook, A... args) {
  if (hook) hook(args...);
}

void SyncIfActiveMover(uint64_t guid) {
  if (UnitIsActiveMover(guid)) Hook(UnitClientHooks().inputSyncMover, MovementNow());
}

// Unit events go through an optional hook and are dropped without it; game events go straight to
// the script system.
void UnitEvent(uint32_t event, uint64_t guid) { Hook(UnitClientHooks().signalUnitEvent, event, guid); }
void GameEvent(uint32_t event) { FrameScript_SignalEvent(event); }

// The floating names of the unit it summoned and then the one it charms, with
// their faction events.
void RefreshControlledNames(const CGUnit_C& unit) {
  for (uint32_t word : {UNIT_FIELD_SUMMON, UNIT_FIELD_CHARM}) {
    uint64_t guid = FieldGuid(unit.m_obj, word);
    if (!guid) continue;
    // Only the name needs the object to be present; the event is sent for a controlled unit the
    // manager does not hold, too.
    if (ClntObjMgrFindObject(guid)) UnitRefreshName(guid);
    UnitEvent(27, guid);
  }
}

// Enumeration callback for a change of the active player's 0x1000 flag: refreshes the other units
// whose flags contain 0x8. Skipped objects return the same 1 as refreshed ones.
int32_t RefreshPlayerControlledNames(uint64_t guid, void*) {
  CGUnit_C* unit = UnitOf(guid);
  if (unit && !unit->IsActivePlayer() && (unit->m_obj[UNIT_FIELD_FLAGS] & 0x8)) UnitRefreshName(guid);
  return 1;
}

// Unit flag 0x400: a living unit loots, or stops with Loot played backwards to its end.
void OnLootingFlag(CGUnit_C& unit, uint32_t flags) {
  if (unit.IsDeadOrGhost() || unit.IsActivePlayer()) return;
  // With 0x10000000 also set, the unit is treated as if it had stopped looting. The backward play
  // needs 50 to be the current root animation still, so one that has replaced it is left alone.
  if ((flags & 0x400) && !(flags & 0x10000000))
    UnitAnimPlay(unit, 50);
  else if (unit.m_currentAnims[0] == 50)
    UnitAnimPlayBackwards(unit, 50);
}

// Called only when bit 0x4000 has flipped; the health word itself need not have changed, yet the
// health event is sent so listeners read the unit again.
void OnFeignDeathFlag(CGUnit_C& unit, uint32_t flags) {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  UnitEvent(14, unit.m_guid);
  if (flags & 0x4000) {
    // The player's attack is broken off only if this unit is the current target and an attack is
    // running; without either query hook it goes on.
    if (hooks.gameUIGetTarget && hooks.gameUIGetTarget() == unit.m_guid && hooks.playerIsAttacking &&
        hooks.playerIsAttacking())
      Hook(hooks.playerStopAttack);
    // Running sounds are stopped before sound 4 starts; in the other order the stop would follow
    // the new sound.
    Hook(hooks.stopSounds, unit.m_guid);
    unit.PlayUnitSound(4, 0, 0);
    unit.PlayDeathPose();
    if (unit.IsA(TYPEMASK_PLAYER)) Hook(hooks.playerOnPlayerDeath, unit.m_guid);
  } else if (!unit.IsDeadOrGhost()) {
    Hook(hooks.restartSounds, unit.m_guid);
    unit.PlayStandTransition(unit.GetStandState());
    UnitAnimUpdateBase(unit);
  }
}

}  // namespace

int32_t UnitOnTargetChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGUnit_C* unit = UnitOf(guid);
  if (unit && !unit->IsActivePlayer()) UnitAnimUpdateHeadLook(*unit);
  return 1;
}

int32_t UnitOnVirtualItemChanged(uint64_t guid, uint32_t offset, uint32_t, const void*, void*) {
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  // One handler serves three registrations four bytes apart: an offset 8 past the base is slot 2.
  // Slots 0 and 1 are the hands, slot 2 the ammunition.
  uint32_t slot = (offset - kVirtualItemOffset) / 4;
  if (slot < 2) {
    uint64_t info = 0;
    // Players always take the other branch, which empties the hand, as does a slot without weapon
    // info.
    if (!unit->IsA(TYPEMASK_PLAYER) && unit->GetWeaponInfo(slot, false, &info))
      unit->AttachWeapon(slot, false);
    else
      UnitComponentSetHandItem(guid, slot ? 16u : 15u, nullptr, 0, false, false);
    return 1;
  }
  uint64_t info = 0;
  // Byte 3 of the packed info goes along with the display id: info 0x03001502 passes 3. Otherwise
  // zeros clear the display.
  if (!unit->IsA(TYPEMASK_PLAYER) && unit->GetWeaponInfo(2, false, &info))
    unit->SetAmmoDisplay(unit->GetWeaponDisplayId(2), uint32_t(info >> 24) & 0xFF);
  else
    unit->SetAmmoDisplay(0, 0);
  return 1;
}

int32_t UnitOnAuraChanged(uint64_t guid, uint32_t offset, uint32_t, const void* oldBytes, void*) {
  BRASK_VALIDATE(oldBytes, "prevValue");
  uint32_t oldSpell = OldWord(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  // An offset 20 bytes past the base is slot 5. Only the old spell is passed, since the field
  // already holds the new one.
  unit->ChangeAuraVisual((offset - kAuraOffset) / 4, oldSpell);
  return 1;
}

int32_t UnitOnLevelChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldLevel = OldWord(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit || unit->m_obj[UNIT_FIELD_LEVEL] == oldLevel) return 1;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  Hook(hooks.unitEffectPlayKind, 5u, guid);
  if (unit->IsA(TYPEMASK_PLAYER)) Hook(hooks.playerOnLevelUp, guid);
  return 1;
}

int32_t UnitOnEntryChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  // This row is registered on the object level, so objects other than units can arrive here;
  // UnitOf drops them.
  if (CGUnit_C* unit = UnitOf(guid)) UnitRequestCreatureRecord(*unit);
  return 1;
}

int32_t UnitOnHealthChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  int32_t oldHealth = int32_t(OldWord(oldBytes));
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  int32_t health = int32_t(unit->m_obj[UNIT_FIELD_HEALTH]);
  UnitRefreshName(guid);
  unit->UpdateLowHealth();
  // Despite its name, this member follows each health change.
  unit->m_healthAtCreation = uint32_t(health);
  UnitEvent(14, guid);
  if (health < oldHealth) unit->FlashNamePlate();
  // Only crossing zero changes the life state: 100 to 40 just flashes the name plate, 40 to 0 runs
  // OnDeath, and 0 to 50 runs RestoreUnit. The active mover is synced before either call.
  if (oldHealth > 0 && health <= 0) {
    SyncIfActiveMover(guid);
    unit->OnDeath();
  } else if (oldHealth <= 0 && health > 0) {
    SyncIfActiveMover(guid);
    // Cleared first, so RestoreUnit already sees the unit without this bit.
    unit->m_unitFlags &= ~0x1u;
    unit->RestoreUnit();
  }
  return 1;
}

int32_t UnitOnFlagsChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldFlags = OldWord(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  uint32_t flags = unit->m_obj[UNIT_FIELD_FLAGS];
  // The bits that flipped; flags tells which way. Old 0x1000 and new 0x5000 give 0x4000, so only
  // that block runs. Several blocks may run in one call, in the order written.
  uint32_t c = oldFlags ^ flags;
  bool active = unit->IsActivePlayer();
  if (c & 0x400) OnLootingFlag(*unit, flags);
  if (active && (c & 0xC00004)) {
    // Control is worked out afresh rather than read from the flipped bit, because any of the three
    // may have changed while another still holds. The mover is taken only when control is there.
    bool control = unit->IsControlledByActivePlayer();
    Hook(hooks.gameUISetPlayerHasControl, control);
    if (control) UnitSetActiveMover(guid);
  }
  if (active && (c & 0x40000)) SyncIfActiveMover(guid);
  if (active && (c & 0x20000)) {
    GameEvent(192);
    GameEvent(235);
  }
  if (c & 0x200000) unit->UpdateHiddenWeapon();
  if (c & 0x4000) OnFeignDeathFlag(*unit, flags);
  if (c & 0x80) {
    UnitRefreshName(guid);
    UnitEvent(27, guid);
  }
  if (c & 0x1000) {
    UnitRefreshName(guid);
    UnitEvent(160, guid);
    UnitEvent(27, guid);
    RefreshControlledNames(*unit);
    if (active) {
      if (flags & 0x1000) Hook(hooks.triggerTutorial, 31u);
      ClntObjMgrEnumObjects(RefreshPlayerControlledNames, nullptr);
    }
  }
  if (active && (c & 0x80000)) {
    GameEvent(192);
    GameEvent(235);
    GameEvent(flags & 0x80000 ? 167 : 168);
  }
  // Judged by the unit's owner, not the unit: the event is for the active player's own controlled
  // unit.
  if ((c & 0x800) && IsActivePlayer(UnitOwnerGuid(*unit))) GameEvent(flags & 0x800 ? 304 : 305);
  if (active && (c & 0x100000)) {
    if (flags & 0x100000)
      unit->StopTracking(false, false);
    else
      Hook(hooks.chatRestoreState);
  }
  if (c & 0x4000000) Hook(hooks.gameUIRefreshUnitFrame, guid);
  if (c & 0x8000000) UnitEvent(39, guid);
  if (c & 0x40000000) {
    uint32_t sheathed = (flags >> 30) & 0x1;
    // The kept copy is compared as 0 or 1, so the animations are not run again when the unit
    // already stands in that state.
    if (sheathed != unit->m_sheathedFlag) {
      unit->m_sheathedFlag = sheathed;
      unit->UpdateSheathAnims();
    }
  }
  return 1;
}

int32_t UnitOnVisibilityChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldByte = OldByte(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  uint32_t c = oldByte ^ ((unit->m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0xFF);
  // Bit 0x2 does all that bit 0x1 needs and more, so one branch suffices when both flip.
  // UpdateAlpha dims for either bit: an opacity of 255 becomes 255 * 171 / 512 = 85.
  if (c & 0x2) {
    UnitAnimUpdateBase(*unit);
    unit->UpdateAlpha();
    UnitRefreshName(guid);
    if (unit->IsActivePlayer()) {
      GameEvent(192);
      GameEvent(235);
    }
  } else if (c & 0x1) {
    unit->UpdateAlpha();
    UnitRefreshName(guid);
  }
  return 1;
}

int32_t UnitOnLoyaltyChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldByte = OldByte(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  // Only a rise counts as a gain: 2 to 3 plays kinds 8 and 9, while 3 to 2 plays 10 and 11.
  bool gain = ((unit->m_obj[UNIT_FIELD_BYTES_1] >> 8) & 0xFF) > oldByte;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  Hook(hooks.unitEffectPlayKind, gain ? 8u : 10u, guid);
  Hook(hooks.unitEffectPlayKind, gain ? 9u : 11u, guid);
  Hook(hooks.chatAddGlobalString, gain ? "PET_LOYALTY_GAIN" : "PET_LOYALTY_LOSS");
  return 1;
}

int32_t UnitOnMountChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldMount = OldWord(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  // The old mount goes before the new one is put on, so a swap from one display to another does
  // both. Effect 6 plays in either direction.
  if (oldMount) unit->Dismount();
  if (unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID]) unit->Mount();
  Hook(UnitClientHooks().unitEffectPlayKind, 6u, guid);
  return 1;
}

int32_t UnitOnFactionChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  UnitRefreshName(guid);
  RefreshControlledNames(*unit);
  return 1;
}

int32_t UnitOnOwnerChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  if (CGUnit_C* unit = UnitOf(guid)) unit->OnOwnerChanged();
  return 1;
}

int32_t UnitOnDisplayChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  unit->OnDisplayChanged();
  // Played after the display change, so the impact meets the rebuilt model; it also runs when
  // OnDisplayChanged found nothing to rebuild.
  unit->PlayPendingImpact();
  return 1;
}

int32_t UnitOnStandStateChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldState = OldByte(oldBytes);
  if (CGUnit_C* unit = UnitOf(guid)) unit->OnStandStateChanged(oldState);
  return 1;
}

int32_t UnitOnNpcFlagsChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  if (CGUnit_C* unit = UnitOf(guid)) unit->OnNpcFlagsChanged(OldWord(oldBytes));
  return 1;
}

int32_t UnitOnEmoteStateChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldEmote = OldWord(oldBytes);
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  // Reset first, so OnEmoteStateChanged starts with no channel animation recorded.
  unit->m_channelAnim = -1;
  unit->OnEmoteStateChanged(oldEmote);
  return 1;
}

int32_t UnitOnPetNameChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGUnit_C* unit = UnitOf(guid);
  if (!unit) return 1;
  // The cached name must go before the refresh, which could otherwise show the old one again.
  g_petNameCache.RemoveRecord(int32_t(unit->m_obj[UNIT_FIELD_PETNUMBER]));
  UnitRefreshName(guid);
  if (IsActivePlayer(UnitOwnerGuid(*unit))) GameEvent(301);
  return 1;
}

int32_t UnitOnDynamicFlagsChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldFlags = OldWord(oldBytes);
  if (CGUnit_C* unit = UnitOf(guid)) unit->UpdateLootSparkle(oldFlags);
  return 1;
}

int32_t UnitOnChannelChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t oldSpell = OldWord(oldBytes);
  if (CGUnit_C* unit = UnitOf(guid)) unit->OnChannelChanged(oldSpell);
  return 1;
}

// Serves any object, not just units, so it looks the object up directly. It has no row in
// s_unitRows, and the two functions below leave it out.
int32_t ObjectScaleFieldChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  uint32_t bits = OldWord(oldBytes);
  float oldScale;
  memcpy(&oldScale, &bits, 4);
  if (CGObject_C* object = ClntObjMgrFindObject(guid)) object->StartScaleTransition(oldScale);
  return 1;
}

// Expands each repeated row into one registration per word: the virtual item row gives offsets +0,
// +4 and +8.
void UnitRegisterFieldHandlers() {
  for (const ROW& row : s_unitRows)
    for (uint32_t i = 0; i < Repeats(row); ++i)
      ClntObjMgrAddTypeFieldHandler(row.level, row.offset + 4 * i, row.bytes, row.handler, nullptr, row.first);
}

// Must walk the same rows and counts as registration, because an entry is removed by its level,
// offset and handler.
void UnitUnregisterFieldHandlers() {
  for (const ROW& row : s_unitRows)
    for (uint32_t i = 0; i < Repeats(row); ++i)
      ClntObjMgrRemoveTypeFieldHandler(row.level, row.offset + 4 * i, row.handler, nullptr);
}
