// Equipped items on a character: the item display row of each component slot, the
// item texture components handed to the body texture, and the geosets they steer.
#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "DBClient.h"
#include "Model/Render/ModelRender.h"
#include "SStr.h"

namespace {

const int32_t kNoSlot = -1;
const uint32_t kNumEquipSlots = 19;
const uint32_t kEquipMainHand = 15;
const uint32_t kEquipOffHand = 16;

// Inventory types of the held items.
const uint32_t kInvTypeWeapon = 13;
const uint32_t kInvTypeShield = 14;
const uint32_t kInvType2HWeapon = 17;
const uint32_t kInvTypeWeaponMainHand = 21;
const uint32_t kInvTypeWeaponOffHand = 22;
const uint32_t kInvTypeHoldable = 23;
const uint32_t kInvTypeRangedRight = 26;

// Attachment points of the head, shoulders and quiver.
const int32_t kPointHelm = 11;
const int32_t kPointRightShoulder = 5;
const int32_t kPointLeftShoulder = 6;
const int32_t kPointQuiver = 26;
const int32_t kReplaceableCape = 2;

// Maps the 19 equipment slots by index, so the order of the entries is the mapping: 4 gives the
// chest, 14 the back, 18 the tabard. Slots 15 to 17 have no component slot, and numbers from 19 up
// give kNoSlot as well.
int32_t EquipSlotToComponentSlot(uint32_t equipSlot) {
  static const int32_t kSlots[kNumEquipSlots] = {COMPONENT_SLOT_HEAD,
                                                 kNoSlot,
                                                 COMPONENT_SLOT_SHOULDERS,
                                                 COMPONENT_SLOT_SHIRT,
                                                 COMPONENT_SLOT_CHEST,
                                                 COMPONENT_SLOT_WAIST,
                                                 COMPONENT_SLOT_LEGS,
                                                 COMPONENT_SLOT_FEET,
                                                 COMPONENT_SLOT_WRIST,
                                                 COMPONENT_SLOT_HANDS,
                                                 kNoSlot,
                                                 kNoSlot,
                                                 kNoSlot,
                                                 kNoSlot,
                                                 COMPONENT_SLOT_BACK,
                                                 kNoSlot,
                                                 kNoSlot,
                                                 kNoSlot,
                                                 COMPONENT_SLOT_TABARD};
  return equipSlot < kNumEquipSlots ? kSlots[equipSlot] : kNoSlot;
}

// Types 5 and 20 share the chest slot, so an item of one replaces an item of the other. Held types
// such as 13 or 14 give kNoSlot and are kept in m_handItems instead. The quiver slot is not
// reachable from here or from the equipment slot map.
int32_t InventoryTypeToComponentSlot(uint32_t inventoryType) {
  switch (inventoryType) {
    case 1: return COMPONENT_SLOT_HEAD;
    case 3: return COMPONENT_SLOT_SHOULDERS;
    case 4: return COMPONENT_SLOT_SHIRT;
    case 5:
    case 20: return COMPONENT_SLOT_CHEST;
    case 6: return COMPONENT_SLOT_WAIST;
    case 7: return COMPONENT_SLOT_LEGS;
    case 8: return COMPONENT_SLOT_FEET;
    case 9: return COMPONENT_SLOT_WRIST;
    case 10: return COMPONENT_SLOT_HANDS;
    case 19: return COMPONENT_SLOT_TABARD;
    case 16: return COMPONENT_SLOT_BACK;
    default: return kNoSlot;
  }
}

bool IsMainHandType(uint32_t inventoryType) {
  return inventoryType == kInvTypeWeapon || inventoryType == kInvType2HWeapon ||
         inventoryType == kInvTypeWeaponMainHand;
}

bool HasName(const char* name) { return name && name[0]; }

// The display row of an id; null below 1, above the largest id or without a row.
const ItemDisplayInfoRec* DisplayRecord(int32_t displayId) {
  return displayId < 1 ? nullptr : g_itemDisplayInfoDB.GetRecord(displayId);
}

// Calls the region handler just for regions the row names a texture for. Removal has to be given
// the row that was added, since its names decide which regions are visited.
void ForEachRegion(CharacterComponent* component, uint32_t slot, const ItemDisplayInfoRec* rec, bool add) {
  for (uint32_t region = 0; region < NUM_COMPONENT_ITEM_REGIONS; ++region)
    if (HasName(rec->m_col14[region])) CharacterComponentItemRegion(component, region, slot, rec, add);
}

// A helm model is made for the wearer's race and sex: "<name>_<race prefix><M|F>.mdx".
void AttachHelm(CharacterComponent* component, const ItemDisplayInfoRec* rec) {
  const CharacterDesc& d = component->m_desc;
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(d.race);
  if (!HasName(rec->m_col1) || !race) return;
  static const char kPath[] = "Item\\ObjectComponents\\Head\\";
  char cut[COMPONENT_NAME_CHARS];
  // The extension is cut at the last dot so that the race and sex can go before it. With a model
  // "Helm_A.mdx", a prefix "Xx" and sex 0, the result ends in "Helm_A_XxM.mdx". The cut is made in
  // a local copy, which leaves the table's string untouched.
  SStrCopy(cut, rec->m_col1, sizeof(cut));
  if (char* dot = SStrChrR(cut, '.')) *dot = '\0';
  char* name = CharacterComponentNameBuffer();
  char* texture = CharacterComponentTextureNameBuffer();
  SStrPrintf(name, COMPONENT_NAME_CHARS, "%s%s_%s%s.mdx", kPath, cut, race->m_col6 ? race->m_col6 : "",
             d.sex ? "F" : "M");
  SStrPrintf(texture, COMPONENT_NAME_CHARS, "%s%s.qep", kPath, rec->m_col3 ? rec->m_col3 : "");
  CharacterComponentAttachItemModel(d.hModel, kPointHelm, name, texture, 0);

  // The helm hides what its row names for the wearer's race.
  if (d.sex < 0 || d.sex > 1 || d.race < 0 || d.race >= 32) return;
  // The sex indexes m_col12 and the race is a shift count below, which is why both were range
  // checked first. The model is already attached by then, so a helm without a visibility row still
  // shows and hides nothing.
  const HelmetGeosetVisDataRec* vis = g_helmetGeosetVisDataDB.GetRecord(rec->m_col12[d.sex]);
  if (!vis) return;
  static const int32_t kGroups[5] = {0, 1, 2, 3, 7};
  // Each mask has one bit per race: race 3 tests the value 8. A set bit puts the group's first
  // geoset into the description, 201 for group 2 and plain 1 for group 0. This overwrites the
  // character's own choice, which CharacterComponentClearSlot has to restore when the helm comes
  // off.
  for (uint32_t i = 0; i < 5; ++i)
    if (vis->m_col1[i] & (1 << d.race)) component->m_desc.geosets[kGroups[i]] = kGroups[i] ? kGroups[i] * 100 + 1 : 1;
}

// An item model of a path with its texture: path + name, path + texture + ".qep".
void AttachPathModel(HMODEL model, int32_t point, const char* path, const char* name, const char* textureName) {
  // Both names are built in the module's shared buffers and hold only until the next name is
  // built. The arguments must therefore not point into those buffers. A missing texture name
  // leaves just the path and ".qep".
  char* modelName = CharacterComponentNameBuffer();
  char* texture = CharacterComponentTextureNameBuffer();
  SStrPrintf(modelName, COMPONENT_NAME_CHARS, "%s%s", path, name);
  SStrPrintf(texture, COMPONENT_NAME_CHARS, "%s%s.qep", path, textureName ? textureName : "");
  CharacterComponentAttachItemModel(model, point, modelName, texture, 0);
}

void AttachShoulders(HMODEL model, const ItemDisplayInfoRec* rec) {
  static const char kPath[] = "Item\\ObjectComponents\\Shoulder\\";
  // Both points are emptied before anything is attached, so a row that names one shoulder does not
  // leave the former item's model on the other. The left takes its model and texture from columns
  // 1 and 3, the right from 2 and 4.
  CharacterComponentDetachPoint(model, kPointLeftShoulder);
  CharacterComponentDetachPoint(model, kPointRightShoulder);
  if (HasName(rec->m_col1)) AttachPathModel(model, kPointLeftShoulder, kPath, rec->m_col1, rec->m_col3);
  if (HasName(rec->m_col2)) AttachPathModel(model, kPointRightShoulder, kPath, rec->m_col2, rec->m_col4);
}

void SetCapeTexture(HMODEL model, const ItemDisplayInfoRec* rec) {
  if (!HasName(rec->m_col3)) return;
  char* name = CharacterComponentNameBuffer();
  SStrPrintf(name, COMPONENT_NAME_CHARS, "Item\\ObjectComponents\\Cape\\%s.qep", rec->m_col3);
  // If the load fails, the model keeps the cape texture it had. On success the local reference is
  // released once the model has been given the texture.
  if (HTEXTURE texture = CharacterComponentCreateModelTexture(name, false)) {
    ModelSetReplaceableTexture(model, kReplaceableCape, texture, 0);
    HandleRelease(texture);
  }
}

// A held item of a display id as main hand (15) or off hand (16), without sheath.
void SetHeldItem(CharacterComponent* component, uint32_t equipSlot, int32_t displayId, bool shield) {
  // An id without a row leaves the hand's former record and model in place.
  const ItemDisplayInfoRec* rec = DisplayRecord(displayId);
  if (!rec) return;
  // The record is stored before the model is tested, so CharacterComponentGetItemDisplayId can
  // report the item even for a component that has no model.
  component->m_handItems[equipSlot == kEquipMainHand ? COMPONENT_HAND_MAIN : COMPONENT_HAND_OFF] = rec;
  if (component->m_desc.hModel)
    CharacterComponentAddItemModel(component->m_desc.hModel, rec, equipSlot, 0, false, shield, false);
}

}  // namespace

// Puts a display row into a slot and updates the model for it. An id without a row or a slot out
// of range changes nothing; in particular it does not empty the slot. The record and the dirty
// flag are set before the early returns below, so the geosets follow the item on the next
// CharacterComponentUpdateGeosets call whatever happens to its textures.
void CharacterComponentSetSlotItem(CharacterComponent* component, uint32_t slot, int32_t displayId) {
  const ItemDisplayInfoRec* rec = DisplayRecord(displayId);
  if (!rec || slot >= NUM_COMPONENT_SLOTS) return;
  component->m_geosetsDirty = 1;
  component->m_itemSlots[slot] = rec;
  // A baked body shows no item textures; its geosets still follow the items.
  if (component->m_desc.baked && slot > COMPONENT_SLOT_SHOULDERS) return;
  HMODEL model = component->m_desc.hModel;
  if (!model) return;
  // Head, shoulders and quiver are attached models and the back is a replaceable texture on the
  // character model. The remaining slots are drawn into the body texture region by region.
  switch (slot) {
    case COMPONENT_SLOT_HEAD:
      CharacterComponentDetachPoint(model, kPointHelm);
      AttachHelm(component, rec);
      break;
    case COMPONENT_SLOT_SHOULDERS: AttachShoulders(model, rec); break;
    case COMPONENT_SLOT_BACK: SetCapeTexture(model, rec); break;
    case COMPONENT_SLOT_QUIVER:
      CharacterComponentDetachPoint(model, kPointQuiver);
      if (HasName(rec->m_col1))
        AttachPathModel(model, kPointQuiver, "Item\\ObjectComponents\\Quiver\\", rec->m_col1, rec->m_col3);
      break;
    default: ForEachRegion(component, slot, rec, true); break;
  }
}

// Undoes what CharacterComponentSetSlotItem did, using the stored row to find the regions to
// remove. An empty slot returns at once and does not mark the geosets dirty.
void CharacterComponentClearSlot(CharacterComponent* component, uint32_t slot) {
  if (slot >= NUM_COMPONENT_SLOTS || !component->m_itemSlots[slot]) return;
  const ItemDisplayInfoRec* rec = component->m_itemSlots[slot];
  CharacterDesc& d = component->m_desc;
  component->m_geosetsDirty = 1;
  switch (slot) {
    case COMPONENT_SLOT_HEAD:
      // AttachHelm may have overwritten groups 0, 1, 2, 3 and 7. Group 0 is worked out again from
      // the hair style, and the others are restored only if the character has a facial hair row.
      d.geosets[0] = CharacterComponentHairGeoset(component);
      CharacterComponentDetachPoint(d.hModel, kPointHelm);
      if (const CharacterFacialHairStylesRec* beard = CharacterComponentFacialHairRecord(component)) {
        CharacterComponentApplyFacialHairGeosets(component, *beard);
        d.geosets[7] = 702;
      }
      break;
    case COMPONENT_SLOT_SHOULDERS:
      CharacterComponentDetachPoint(d.hModel, kPointLeftShoulder);
      CharacterComponentDetachPoint(d.hModel, kPointRightShoulder);
      break;
    case COMPONENT_SLOT_QUIVER: CharacterComponentDetachPoint(d.hModel, kPointQuiver); break;
    // 1501 is the value without a cape. Once the slot is empty, CharacterComponentComputeGeosets
    // no longer replaces group 15 and this one shows.
    case COMPONENT_SLOT_BACK: d.geosets[15] = 1501; break;
    case COMPONENT_SLOT_TABARD:
      d.geosets[15] = 1501;
      CharacterComponentClearTabardLayers(component);
      ForEachRegion(component, slot, rec, false);
      break;
    default: ForEachRegion(component, slot, rec, false); break;
  }
  component->m_itemSlots[slot] = nullptr;
}

void CharacterComponentSetItemDisplay(CharacterComponent* component, uint32_t equipSlot, int32_t displayId) {
  // Display ids come with the server's fields and the tables: none (0) shows nothing.
  if (equipSlot >= kNumEquipSlots || displayId < 1) return;
  // Equipment slots without a component slot, such as 15 to 17, are ignored here. An id of 0 has
  // already returned, so emptying a slot takes CharacterComponentClearEquipSlot.
  int32_t slot = EquipSlotToComponentSlot(equipSlot);
  if (slot != kNoSlot) CharacterComponentSetSlotItem(component, uint32_t(slot), displayId);
}

void CharacterComponentClearEquipSlot(CharacterComponent* component, uint32_t equipSlot) {
  int32_t slot = EquipSlotToComponentSlot(equipSlot);
  if (slot != kNoSlot) CharacterComponentClearSlot(component, uint32_t(slot));
}

void CharacterComponentClearInventoryType(CharacterComponent* component, uint32_t inventoryType) {
  int32_t slot = InventoryTypeToComponentSlot(inventoryType);
  if (slot != kNoSlot) CharacterComponentClearSlot(component, uint32_t(slot));
}

// Replaces the item of an inventory type. The component slot is cleared before the id is tested,
// so for worn types an id of 0 just takes the item off. Held types map to no component slot, so
// that clear does nothing for them.
void CharacterComponentSetInventoryTypeItem(CharacterComponent* component, uint32_t inventoryType, int32_t displayId) {
  CharacterComponentClearInventoryType(component, inventoryType);
  if (displayId < 1) return;
  if (IsMainHandType(inventoryType)) {
    SetHeldItem(component, kEquipMainHand, displayId, false);
  } else if (inventoryType == kInvTypeShield) {
    SetHeldItem(component, kEquipOffHand, displayId, true);
  } else if (inventoryType == kInvTypeWeaponOffHand) {
    SetHeldItem(component, kEquipOffHand, displayId, false);
  } else {
    int32_t slot = InventoryTypeToComponentSlot(inventoryType);
    if (slot != kNoSlot) CharacterComponentSetSlotItem(component, uint32_t(slot), displayId);
  }
}

// Answers from the stored records, not from the model. Several types share a hand: 13, 17, 21 and
// 26 read the main hand, while 14, 22 and 23 read the off hand. An empty place or a type without a
// slot gives 0.
int32_t CharacterComponentGetItemDisplayId(const CharacterComponent* component, uint32_t inventoryType) {
  const ItemDisplayInfoRec* rec = nullptr;
  if (IsMainHandType(inventoryType) || inventoryType == kInvTypeRangedRight) {
    rec = component->m_handItems[COMPONENT_HAND_MAIN];
  } else if (inventoryType == kInvTypeShield || inventoryType == kInvTypeWeaponOffHand ||
             inventoryType == kInvTypeHoldable) {
    rec = component->m_handItems[COMPONENT_HAND_OFF];
  } else {
    int32_t slot = InventoryTypeToComponentSlot(inventoryType);
    if (slot != kNoSlot) rec = component->m_itemSlots[slot];
  }
  return rec ? rec->m_ID : 0;
}
