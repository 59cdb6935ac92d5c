// The character component: the look of one humanoid model built from a character
// description. It keeps the layer textures of the body (skin, face, facial hair, hair,
// underwear, the item texture components and the guild tabard), the item display rows
// of the equipped items, the shown geosets and the attached item models, and owns the
// composited 256 x 256 body texture "CharacterBaseSkin".
//
// The section lists are built from CharSections by CharacterComponentInitialize (after
// the client tables load) and live until CharacterComponentDestroy. Components come
// from a free list; the composition buffer and the name buffers are shared by all of
// them.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "TextureCache/TextureCache.h"

struct CreatureDisplayInfoRec;
struct CreatureModelDataRec;
struct ItemDisplayInfoRec;

// Section kinds of CharSections.
#define NUM_COMPONENT_VARIATIONS 5
#define COMPONENT_VARIATION_SKIN 0
#define COMPONENT_VARIATION_FACE 1
#define COMPONENT_VARIATION_FACIAL_HAIR 2
#define COMPONENT_VARIATION_HAIR 3
#define COMPONENT_VARIATION_UNDERWEAR 4

// Body sections of the composited texture: 0-7 the item regions (arm upper, arm lower,
// hand, torso upper, torso lower, leg upper, leg lower, foot), 8 and 9 the face.
#define NUM_COMPONENT_SECTIONS 10
#define NUM_COMPONENT_ITEM_REGIONS 8
#define NUM_COMPONENT_LAYERS 7
#define COMPONENT_DIRTY_ALL_SECTIONS 0xFFFFFFFFu

// Component slots of the equipped items.
#define COMPONENT_SLOT_HEAD 0
#define COMPONENT_SLOT_SHOULDERS 1
#define COMPONENT_SLOT_SHIRT 2
#define COMPONENT_SLOT_CHEST 3
#define COMPONENT_SLOT_WAIST 4
#define COMPONENT_SLOT_LEGS 5
#define COMPONENT_SLOT_FEET 6
#define COMPONENT_SLOT_WRIST 7
#define COMPONENT_SLOT_HANDS 8
#define COMPONENT_SLOT_TABARD 9
#define COMPONENT_SLOT_BACK 10
#define COMPONENT_SLOT_QUIVER 11
#define NUM_COMPONENT_SLOTS 12
#define COMPONENT_HAND_MAIN 0
#define COMPONENT_HAND_OFF 1

#define NUM_CHARACTER_GEOSET_GROUPS 16
#define COMPONENT_NAME_CHARS 260

struct CharacterDesc {
  int32_t race;
  int32_t sex;  // 0 male, 1 female
  int32_t hairColor;
  int32_t skinColor;
  int32_t reserved;
  int32_t face;
  int32_t facialHairStyle;
  int32_t hairStyle;
  HMODEL hModel;  // the caller's reference, handed over with the description
  uint8_t baked;  // the model wears bakedTextureName instead of a composited texture
  char bakedTextureName[COMPONENT_NAME_CHARS];
  int32_t geosets[NUM_CHARACTER_GEOSET_GROUPS];  // group g shows geoset g * 100 + variant
};

// Seven layer textures; a section layer's key is the texture-name pointer of the item
// display row its texture came from, so the same texture is not loaded again.
struct CharacterLayerSet {
  HMIPPEDTEXTURE textures[NUM_COMPONENT_LAYERS];
  const char* keys[NUM_COMPONENT_LAYERS];
};

struct CharacterComponent {
  uint8_t m_allDirty;
  uint8_t m_variationTexturesDirty;
  uint8_t m_geosetsDirty;
  uint8_t m_bareFeet;
  uint8_t m_tabardShown;     // set with m_geosetsDirty by the tabard designer: geoset 1202
  uint32_t m_dirtySections;  // bit n: section n
  CharacterDesc m_desc;
  HTEXTURE m_bodyTexture;
  CharacterLayerSet m_variationLayers[NUM_COMPONENT_VARIATIONS];
  CharacterLayerSet m_sectionLayers[NUM_COMPONENT_SECTIONS];
  const ItemDisplayInfoRec* m_itemSlots[NUM_COMPONENT_SLOTS];
  const ItemDisplayInfoRec* m_handItems[2];
  CharacterComponent* m_nextFree;
};

// ---- descriptions, components and appearance choices ----
// 1; builds the section lists. An empty or disordered ChrRaces or CharSections ends
// the program as a damaged table does (ClientDBLoadStop: the file and the reason,
// status 1, no crash report).
int32_t CharacterComponentInitialize();
// The section lists and the facial hair counts alone (CharacterComponentDestroy frees
// them): null, or the table and the reason they cannot be built from it (nothing is
// then left built).
const char* CharacterComponentBuildSections();
int32_t CharacterComponentDestroy();
// The section lists are built: components can be set up.
bool CharacterComponentIsInitialized();
void CharacterDescInit(CharacterDesc* desc);
CharacterComponent* CharacterComponentAlloc();
void CharacterComponentFree(CharacterComponent* component);
// 0 for a race or skin colour the tables do not have (no textures made).
int32_t CharacterComponentSetup(CharacterComponent* component, const CharacterDesc* desc);
void CharacterComponentSetSkinColor(CharacterComponent* component, int32_t color, bool reloadHair);
void CharacterComponentSetFace(CharacterComponent* component, int32_t face, bool reloadHair);
void CharacterComponentSetHairStyle(CharacterComponent* component, int32_t style);
void CharacterComponentSetHairColor(CharacterComponent* component, int32_t color, bool reloadHair);
void CharacterComponentSetFacialHairStyle(CharacterComponent* component, int32_t style, bool reloadTextures);
bool CharacterComponentIsValidVariation(const CharacterComponent* component, int32_t kind, int32_t variation,
                                        int32_t color);
// Choices of the creation screen by race and sex; 0 for none.
int32_t CharacterComponentNumHairStyles(int32_t race, int32_t sex);
int32_t CharacterComponentNumHairColors(int32_t race, int32_t sex, int32_t hairStyle);
int32_t CharacterComponentNumSkinColors(int32_t race, int32_t sex);  // without flagged records
int32_t CharacterComponentNumAllSkinColors(int32_t race, int32_t sex);
int32_t CharacterComponentNumFaces(int32_t race, int32_t sex);
int32_t CharacterComponentNumFacialHairStyles(int32_t race, int32_t sex);

// ---- body texture ----
// Geosets and the dirty sections brought up to date; 0 while textures of an
// all-dirty component are still loading.
int32_t CharacterComponentUpdateTextures(CharacterComponent* component, bool wait);

// ---- items, geosets and item models ----
void CharacterComponentSetSlotItem(CharacterComponent* component, uint32_t slot, int32_t displayId);
void CharacterComponentClearSlot(CharacterComponent* component, uint32_t slot);
void CharacterComponentSetItemDisplay(CharacterComponent* component, uint32_t equipSlot, int32_t displayId);
void CharacterComponentClearEquipSlot(CharacterComponent* component, uint32_t equipSlot);
void CharacterComponentClearInventoryType(CharacterComponent* component, uint32_t inventoryType);
void CharacterComponentSetInventoryTypeItem(CharacterComponent* component, uint32_t inventoryType, int32_t displayId);
int32_t CharacterComponentGetItemDisplayId(const CharacterComponent* component, uint32_t inventoryType);
void CharacterComponentUpdateGeosets(CharacterComponent* component);
// The point the held item was attached at; -1 without record or for another slot.
int32_t CharacterComponentAddItemModel(HMODEL model, const ItemDisplayInfoRec* record, uint32_t equipSlot,
                                       uint32_t sheathKind, bool sheathed, bool shield, bool rangedInMainHand);
void CharacterComponentRemoveHeldItem(HMODEL model, uint32_t equipSlot, uint32_t sheathKind, bool shield);
void CharacterComponentDetachHandItems(HMODEL model, uint32_t hand);
void CharacterComponentDetachPoint(HMODEL model, int32_t point);
void CharacterComponentShowAttachedModel(HMODEL model, int32_t point, bool show);
void CharacterComponentAttachItemModel(HMODEL model, int32_t point, const char* modelName, const char* textureName,
                                       int32_t itemVisualId);
void CharacterComponentAttachItemVisual(HMODEL itemModel, int32_t itemVisualId);
// The flying model of ammunition or a thrown weapon (the caller's reference), or null.
HMODEL CharacterComponentCreateProjectileModel(const ItemDisplayInfoRec* record, uint32_t inventoryType);
void CharacterComponentSetModelTexture(HMODEL model, const CreatureDisplayInfoRec* display,
                                       const CreatureModelDataRec* modelData);
void CharacterComponentSetCreatureSkins(HMODEL model, const CreatureDisplayInfoRec* display);
// The item model at a point loses its effect models and takes those of a visual (0: none).
void CharacterComponentSetAttachedItemVisual(HMODEL model, uint32_t point, int32_t itemVisualId);
bool CharacterComponentModelHasGeoset(HMODEL model, uint32_t geosetId);
// The sheath attachment point of a sheath kind for a hand; -1 for none.
int32_t CharacterComponentSheathPoint(uint32_t sheathKind, bool mainHand);

// ---- guild tabard ----
// Kind 3 upper torso, 4 lower torso; other kinds give an empty name.
void GuildBackgroundTextureName(uint32_t kind, int32_t backgroundColor, char* out, uint32_t chars);
void GuildEmblemTextureName(uint32_t kind, int32_t emblemStyle, int32_t emblemColor, char* out, uint32_t chars);
void GuildBorderTextureName(uint32_t kind, int32_t borderStyle, int32_t borderColor, char* out, uint32_t chars);
void CharacterComponentSetTabardTextures(CharacterComponent* component, int32_t emblemStyle, int32_t emblemColor,
                                         int32_t borderStyle, int32_t borderColor, int32_t backgroundColor);
void CharacterComponentHideTabard(CharacterComponent* component);
void CharacterComponentClearTabardLayers(CharacterComponent* component);
