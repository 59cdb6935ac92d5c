// Item texture components: the textures an equipped item's display row names for the
// body regions, loaded into the section layers its component slot occupies.
#include <cstdio>

#include "CharacterComponentInternal.h"
#include "CharacterComponentTextures.h"
#include "ClientDBRecords.h"
#include "SStr.h"

namespace {

const char* const s_regionNames[NUM_COMPONENT_ITEM_REGIONS] = {
    "ArmUpperTexture",   "ArmLowerTexture", "HandTexture",     "TorsoUpperTexture",
    "TorsoLowerTexture", "LegUpperTexture", "LegLowerTexture", "FootTexture",
};

// The layer of a region's section that a component slot's texture takes; -1: none.
const int8_t s_slotLayers[NUM_COMPONENT_SLOTS][NUM_COMPONENT_ITEM_REGIONS] = {
    {-1, -1, -1, -1, -1, -1, -1, -1},  // head
    {-1, -1, -1, -1, -1, -1, -1, -1},  // shoulders
    {0, 0, -1, 0, 0, -1, -1, -1},      // shirt
    {1, 1, -1, 1, 1, 1, 1, -1},        // chest
    {-1, -1, -1, -1, -1, 2, -1, -1},   // waist
    {-1, -1, -1, -1, -1, 0, 0, -1},    // legs
    {-1, -1, -1, -1, -1, -1, 2, 0},    // feet
    {-1, 2, -1, -1, -1, -1, -1, -1},   // wrist
    {-1, 3, 0, -1, -1, -1, -1, -1},    // hands
    {-1, -1, -1, 4, 4, -1, -1, -1},    // tabard
    {-1, -1, -1, -1, -1, -1, -1, -1},  // back
    {-1, -1, -1, -1, -1, -1, -1, -1},  // quiver
};

enum : uint32_t { REGION_ARM_LOWER = 1, REGION_LEG_LOWER = 6, REGION_FOOT = 7 };

// Geoset value n (1-3) of a display row: a long glove, boot or robe changes the layer.
bool HasGroup(const ItemDisplayInfoRec* record, uint32_t group) { return record->m_col6[group - 1] != 0; }

// The layer for (slot, region), with the exceptions of long gloves, sleeves, boots and robes.
int32_t RegionLayer(CharacterComponent* component, uint32_t region, uint32_t slot, const ItemDisplayInfoRec* record) {
  if (region == REGION_ARM_LOWER && HasGroup(record, 1)) {
    if (slot == COMPONENT_SLOT_HANDS) return 6;
    if (slot == COMPONENT_SLOT_CHEST) return 5;
  }
  if (region == REGION_LEG_LOWER) {
    if (slot == COMPONENT_SLOT_FEET && HasGroup(record, 1)) {
      component->m_geosetsDirty = 1;
      return 3;
    }
    if ((slot == COMPONENT_SLOT_CHEST || slot == COMPONENT_SLOT_LEGS) && HasGroup(record, 3)) {
      component->m_geosetsDirty = 1;
      return 4;
    }
  }
  return s_slotLayers[slot][region];
}

HMIPPEDTEXTURE LoadComponentTexture(const char* region, const char* texture, const char* suffix) {
  char* name = CharacterComponentNameBuffer();
  SStrPrintf(name, COMPONENT_NAME_CHARS, "Item\\TextureComponents\\%s\\%s_%s.qep", region, texture, suffix);
  return TextureCacheLoad(name, PIXEL_ARGB2565);
}

}  // namespace

void CharacterComponentLoadItemLayer(CharacterComponent* component, uint32_t region, const ItemDisplayInfoRec* record,
                                     uint32_t layer) {
  if (component->m_desc.baked || region >= NUM_COMPONENT_ITEM_REGIONS || layer >= NUM_COMPONENT_LAYERS) return;
  CharacterLayerSet& set = component->m_sectionLayers[region];
  const char* texture = record->m_col14[region];
  if (texture && set.keys[layer] == texture) return;
  CharacterComponentReleaseLayer(&set, layer);
  set.keys[layer] = nullptr;
  if (!texture) texture = "";
  HMIPPEDTEXTURE loaded = LoadComponentTexture(s_regionNames[region], texture, "U");
  if (!loaded) loaded = LoadComponentTexture(s_regionNames[region], texture, component->m_desc.sex == 0 ? "M" : "F");
  if (!loaded) {
    fprintf(stderr, "**** Unable to Load Texture %s\n", CharacterComponentNameBuffer());
    return;
  }
  set.textures[layer] = loaded;
  set.keys[layer] = record->m_col14[region];
}

void CharacterComponentItemRegion(CharacterComponent* component, uint32_t region, uint32_t slot,
                                  const ItemDisplayInfoRec* record, bool add) {
  if (region >= NUM_COMPONENT_ITEM_REGIONS || slot >= NUM_COMPONENT_SLOTS || !record) return;
  int32_t layer = RegionLayer(component, region, slot, record);
  if (layer < 0) return;
  CharacterLayerSet& set = component->m_sectionLayers[region];
  // Races with bare feet show no foot texture: one there is always taken away.
  if (add && !(region == REGION_FOOT && component->m_bareFeet)) {
    CharacterComponentLoadItemLayer(component, region, record, uint32_t(layer));
  } else {
    CharacterComponentReleaseLayer(&set, uint32_t(layer));
    set.keys[layer] = nullptr;
  }
  component->m_dirtySections |= 1u << region;
}
