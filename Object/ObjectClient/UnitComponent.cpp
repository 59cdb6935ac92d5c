// The character component of a unit's model: players and creatures dressed by an
// extra display record wear one; made with the model and freed with it.
#include "UnitComponent.h"

#include "CharacterComponent.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "PlayerWords.h"
#include "SStr.h"

namespace {

const uint32_t kNumEquipSlots = 19;
// Bits 0, 2 to 9 and 14 to 18 are set; slots 1 and 10 to 13 are passed over.
const uint32_t kVisibleSlotMask = 0x7C3FDu;

bool s_installed = false;

// The common gate of the functions below that take a GUID: null when components are inactive, the
// GUID is zero or unknown, or the object is not a unit. Each caller treats null as nothing to do.
CGUnit_C* UnitOf(uint64_t guid) {
  if (!UnitComponentActive()) return nullptr;
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

}  // namespace

void UnitComponentInstall() { s_installed = true; }

void UnitComponentRemove() { s_installed = false; }

// Installation alone is not enough; the object models must also come from the renderer.
bool UnitComponentActive() { return s_installed && ObjectModelFromRenderer(); }

void UnitComponentPlayerLook(const uint32_t* playerData, CharacterDesc* desc) {
  // Skin colour, face, hair style and hair colour, a byte each.
  uint32_t looks = playerData[PLAYER_BYTES];
  // The lowest byte comes first: 0x04030201 gives skin 1, face 2, hair style 3 and hair colour 4.
  desc->skinColor = int32_t(looks & 0xFF);
  desc->face = int32_t((looks >> 8) & 0xFF);
  desc->hairStyle = int32_t((looks >> 16) & 0xFF);
  desc->hairColor = int32_t(looks >> 24);
  // Byte 0 holds the player's flags, bytes 2 and 3 the bank bags and rest state.
  desc->facialHairStyle = int32_t((playerData[PLAYER_BYTES_2] >> 8) & 0xFF);
}

// Any earlier component is freed first, even if no new one follows, so m_component is null after
// every early return.
void CGUnit_C::CreateComponent(HMODEL model) {
  FreeComponent();
  // Without section lists (the character appearance not started) nothing is worn.
  if (!model || !CharacterComponentIsInitialized() || !UnitComponentActive()) return;
  bool player = IsA(TYPEMASK_PLAYER);
  // Past this test a unit that is not a player has an extra display record, which the branch below
  // reads unchecked.
  if (!player && !m_displayInfoExtra) return;
  CharacterDesc desc;
  CharacterDescInit(&desc);
  desc.race = int32_t(GetDisplayRace());
  desc.sex = int32_t(GetDisplaySex());
  if (player) {
    UnitComponentPlayerLook(static_cast<const CGPlayer_C*>(this)->m_playerData, &desc);
  } else {
    desc.skinColor = int32_t(GetSkinColor());
    desc.face = int32_t(GetFaceStyle());
    desc.hairStyle = int32_t(GetHairStyle());
    desc.hairColor = int32_t(GetHairColor());
    desc.facialHairStyle = m_displayInfoExtra->m_col3;
    const char* baked = GetBakedTextureName();
    // Only a nonempty name marks the look as baked; players never take this path.
    if (baked && baked[0]) {
      desc.baked = 1;
      SStrCopy(desc.bakedTextureName, baked, sizeof(desc.bakedTextureName));
    }
  }
  // The description holds its own reference, apart from the caller's handle to the model.
  desc.hModel = HandleAddRef(model);
  m_component = CharacterComponentAlloc();
  // A look the tables do not have leaves the model as its file made it.
  if (!CharacterComponentSetup(m_component, &desc)) FreeComponent();
}

// May be called repeatedly: the pointer is cleared after the free, and null is skipped.
void CGUnit_C::FreeComponent() {
  if (m_component) CharacterComponentFree(m_component);
  m_component = nullptr;
}

// True means nothing is left to wait for, which includes an unknown unit and one without a
// component.
bool UnitComponentFinishTextures(uint64_t guid) {
  CGUnit_C* unit = UnitOf(guid);
  return !unit || !unit->m_component || CharacterComponentUpdateTextures(unit->m_component, false);
}

// Works on the model itself, so the unit needs no component. A null item empties the hand for
// slots 15 and 16, passed on as hands 0 and 1; for other slots it does nothing.
void UnitComponentSetHandItem(uint64_t guid, uint32_t componentSlot, const ItemDisplayInfoRec* item,
                              uint32_t sheathType, bool sheathed, bool shield) {
  CGUnit_C* unit = UnitOf(guid);
  HMODEL model = unit ? unit->GetModel() : nullptr;
  if (!model) return;
  if (item)
    CharacterComponentAddItemModel(model, item, componentSlot, sheathType, sheathed, shield, false);
  else if (componentSlot == 15 || componentSlot == 16)
    CharacterComponentDetachHandItems(model, componentSlot - 15);
  ObjectModelRelease(model);
}

void UnitComponentSetItemDisplay(uint64_t guid, uint32_t index, uint32_t displayId) {
  // Turns the caller's index into an equipment slot: index 1 is slot 2 and index 9 is slot 18. The
  // bound of 10 below must match this table.
  static const uint32_t kEquipSlots[10] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 18};
  CGUnit_C* unit = UnitOf(guid);
  if (!unit || !unit->m_component || index >= 10) return;
  CharacterComponentSetItemDisplay(unit->m_component, kEquipSlots[index], int32_t(displayId));
}

void UnitComponentAttachVisibleItems(uint64_t guid) {
  CGUnit_C* unit = UnitOf(guid);
  if (!unit || !unit->IsA(TYPEMASK_PLAYER)) return;
  CGPlayer_C* player = static_cast<CGPlayer_C*>(unit);
  // Each chosen slot is refreshed from whatever the bag returns for it.
  for (uint32_t slot = 0; slot < kNumEquipSlots; ++slot)
    if (kVisibleSlotMask & (1u << slot)) player->UpdateItemDisplay(player->GetBag()->GetItemInSlot(int32_t(slot)));
}

void UnitComponentShowAttachedModel(uint64_t guid, uint32_t point, bool show) {
  CGUnit_C* unit = UnitOf(guid);
  HMODEL model = unit ? unit->GetModel() : nullptr;
  if (!model) return;
  CharacterComponentShowAttachedModel(model, int32_t(point), show);
  ObjectModelRelease(model);
}

// What hangs at the three points is detached before the new display is set, so an old quiver does
// not stay beside the new one. Without a model in the description only the slot is set.
void UnitComponentShowQuiver(uint64_t guid, uint32_t displayId) {
  CGUnit_C* unit = UnitOf(guid);
  CharacterComponent* component = unit ? unit->m_component : nullptr;
  if (!component) return;
  if (HMODEL model = component->m_desc.hModel)
    for (int32_t point : {28, 30, 31}) CharacterComponentDetachPoint(model, point);
  CharacterComponentSetSlotItem(component, COMPONENT_SLOT_QUIVER, int32_t(displayId));
}

// Sets one bit per section, so section 5 adds 0x20 and marking it twice changes nothing. Sections
// from 32 up are ignored, because such a shift would be undefined.
void UnitComponentMarkSection(uint64_t guid, uint32_t section) {
  CGUnit_C* unit = UnitOf(guid);
  if (unit && unit->m_component && section < 32) unit->m_component->m_dirtySections |= 1u << section;
}
