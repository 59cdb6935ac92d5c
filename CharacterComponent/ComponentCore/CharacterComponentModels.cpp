// Item models on a character model: held weapons and shields in the hands or at their
// sheath points, the hands' grip pose, item visual effects, projectiles and creature
// skins.
#include "Base/Status.h"
#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "DBClient.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelCollision.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRender.h"
#include "SErr.h"
#include "SStr.h"

namespace {

// Point 0 is a real attachment point, so "no point" is written as -1 and the functions below test
// for a negative number.
const int32_t kPointShield = 0;
const int32_t kPointRightHand = 1;
const int32_t kPointLeftHand = 2;
const int32_t kReplaceableItem = 2;
const uint32_t kReplaceableCreatureSkin = 11;
const uint32_t kInvTypeAmmo = 24;
const uint32_t kInvTypeThrown = 25;

// The hands' finger objects: right 8-12, left 13-17.
const uint32_t kRightHandFirstObject = 8;
const uint32_t kLeftHandFirstObject = 13;
const uint32_t kHandObjects = 5;
const uint32_t kAnimGrip = 15;

const char* const kItemSequences[] = {"stand", "InFlight", "BowPull", "BowRelease"};
const char* const kItemBones[] = {"$WTB", "$WTT", "$CCH", "$WTM"};
const char* const kVisualSequences[] = {"stand"};

const char kWeaponPath[] = "Item\\ObjectComponents\\Weapon\\";

bool HasName(const char* name) { return name && name[0]; }

// Puts the five finger objects of one hand into the grip animation: 8 to 12 for the right, 13 to
// 17 for the left. The object flag is cleared before the animation is set and raised again only if
// that worked. Objects for which clearing the flag fails are skipped.
void GripHand(HMODEL model, bool right) {
  uint32_t first = right ? kRightHandFirstObject : kLeftHandFirstObject;
  for (uint32_t object = first; object < first + kHandObjects; ++object)
    if (ModelSetObjectFlag(model, object, false) && ModelSetObjectAnimation(model, kAnimGrip, object, 4))
      ModelSetObjectFlag(model, object, true);
}

// The fingers follow the arm's object again (the wrist, else the forearm).
void ReleaseHand(HMODEL model, bool right) {
  // The source is object 3 for the right hand and 2 for the left, or 4 if the model lacks it. With
  // none of them the fingers are reset instead of copied.
  uint32_t source = right ? 3 : 2;
  if (!ModelHasObjectId(model, source)) source = 4;
  bool hasSource = ModelHasObjectId(model, source);
  uint32_t first = right ? kRightHandFirstObject : kLeftHandFirstObject;
  for (uint32_t object = first; object < first + kHandObjects; ++object) {
    if (!ModelSetObjectFlag(model, object, false)) continue;
    if (hasSource)
      ModelCopyObjectAnimation(model, object, source, 6);
    else
      ModelResetObjectAnimation(model, object, 6);
  }
}

HMODEL CreateItemModel(const char* name, uint32_t flags, const char* const* sequences, uint32_t numSequences,
                       const char* const* bones, uint32_t numBones) {
  MODELCREATEOPTIONS options;
  options.flags = flags;
  options.sequenceNames = sequences;
  options.numSequenceNames = numSequences;
  options.boneNames = bones;
  options.numBoneNames = numBones;
  // The status is local, so callers learn of a failed load only through a null handle. A model
  // that is returned must be released by the caller.
  CStatus status;
  return ModelCreate(name, &options, &status);
}

}  // namespace

// Kinds 1 to 3 have a point for each hand, for example 32 and 33 for kind 3, while kind 4 uses 28
// for both. Other kinds give -1, which the detach and attach functions accept and ignore.
int32_t CharacterComponentSheathPoint(uint32_t sheathKind, bool mainHand) {
  switch (sheathKind) {
    case 1: return mainHand ? 26 : 27;
    case 2: return mainHand ? 30 : 31;
    case 3: return mainHand ? 32 : 33;
    case 4: return 28;
    default: return -1;
  }
}

// Shows an item in the hand or at its sheath point and returns the point chosen, or -1 for none.
// The result does not tell whether the model loaded, as the attach reports nothing back.
int32_t CharacterComponentAddItemModel(HMODEL model, const ItemDisplayInfoRec* record, uint32_t equipSlot,
                                       uint32_t sheathKind, bool sheathed, bool shield, bool rangedInMainHand) {
  BRASK_VALIDATE(model, "hModel");
  if (!record || equipSlot < 15 || equipSlot > 17) return -1;
  // Slot 17 can go to either hand: with rangedInMainHand it uses point 1, without it point 2. Slot
  // 15 is always the main hand and 16 the off hand.
  bool mainHand = equipSlot == 15 || (equipSlot == 17 && rangedInMainHand);
  int32_t sheathPoint = CharacterComponentSheathPoint(sheathKind, mainHand);
  int32_t handPoint = mainHand ? kPointRightHand : kPointLeftHand;
  const char* path = kWeaponPath;
  if (!mainHand && shield) {
    path = "Item\\ObjectComponents\\Shield\\";
    handPoint = kPointShield;
  }
  // Both places are emptied, whichever one is used next, so an item that moves between hand and
  // sheath is not shown twice. A sheath point of -1 is ignored.
  CharacterComponentDetachPoint(model, handPoint);
  CharacterComponentDetachPoint(model, sheathPoint);
  int32_t point = sheathed ? sheathPoint : handPoint;
  // A sheathed item of a kind without sheath point is not shown.
  if (point < 0) return -1;
  char* name = CharacterComponentNameBuffer();
  char* texture = CharacterComponentTextureNameBuffer();
  SStrPrintf(name, COMPONENT_NAME_CHARS, "%s%s", path, record->m_col1 ? record->m_col1 : "");
  SStrPrintf(texture, COMPONENT_NAME_CHARS, "%s%s.qep", path, record->m_col3 ? record->m_col3 : "");
  CharacterComponentAttachItemModel(model, point, name, texture, record->m_col22);
  return point;
}

// The caller does not say whether the item is drawn or sheathed, so the hand point and the sheath
// point are both emptied. Slots other than 15 to 17 do nothing.
void CharacterComponentRemoveHeldItem(HMODEL model, uint32_t equipSlot, uint32_t sheathKind, bool shield) {
  BRASK_VALIDATE(model, "hModel");
  if (equipSlot == 15) {
    CharacterComponentDetachPoint(model, kPointRightHand);
    CharacterComponentDetachPoint(model, CharacterComponentSheathPoint(sheathKind, true));
  } else if (equipSlot == 16 || equipSlot == 17) {
    CharacterComponentDetachPoint(model, shield ? kPointShield : kPointLeftHand);
    CharacterComponentDetachPoint(model, CharacterComponentSheathPoint(sheathKind, false));
  }
}

void CharacterComponentDetachHandItems(HMODEL model, uint32_t hand) {
  // Each list holds a hand point and sheath points from CharacterComponentSheathPoint, so a hand
  // can be emptied without knowing the sheath kind.
  static const int32_t kMainHandPoints[] = {1, 32, 26, 30};
  static const int32_t kOffHandPoints[] = {2, 33, 27, 28, 31};
  if (hand == COMPONENT_HAND_MAIN)
    for (int32_t point : kMainHandPoints) CharacterComponentDetachPoint(model, point);
  else if (hand == COMPONENT_HAND_OFF)
    for (int32_t point : kOffHandPoints) CharacterComponentDetachPoint(model, point);
}

// Takes a null model or a negative point as nothing to do, so callers can pass a sheath point
// unchecked. Emptying a hand point also lets its fingers go; points 0 and 2 both belong to the
// left hand.
void CharacterComponentDetachPoint(HMODEL model, int32_t point) {
  if (!model || point < 0) return;
  if (point == kPointShield || point == kPointLeftHand)
    ReleaseHand(model, false);
  else if (point == kPointRightHand)
    ReleaseHand(model, true);
  ModelDetachAllAt(model, uint32_t(point));
}

void CharacterComponentShowAttachedModel(HMODEL model, int32_t point, bool show) {
  if (!model || point < 0) return;
  HMODEL attached[8];
  // Goes in as the room in the array and comes back as the number of handles filled in. Each of
  // those handles has to be released here.
  uint32_t count = 8;
  if (!ModelGetAttachedModels(model, uint32_t(point), attached, &count)) count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    ModelSetGeosetsVisible(attached[i], show, 1);
    HandleRelease(attached[i]);
  }
  if (point == 28) return;
  bool right = !(point == 27 || point == 33);
  if (show)
    GripHand(model, right);
  else
    ReleaseHand(model, right);
}

void CharacterComponentAttachItemModel(HMODEL model, int32_t point, const char* modelName, const char* textureName,
                                       int32_t itemVisualId) {
  if (!model || point < 0) return;
  uint8_t alpha = ModelGetAlpha(model);
  // The new item and its texture are both loaded before the point is emptied, so if either fails
  // the character keeps the item it had.
  HMODEL item = CreateItemModel(modelName, 0x2806, kItemSequences, 4, kItemBones, 4);
  if (!item) return;
  HTEXTURE texture = CharacterComponentCreateModelTexture(textureName, false);
  if (!texture) {
    HandleRelease(item);
    return;
  }
  ModelSetReplaceableTexture(item, kReplaceableItem, texture, 0);
  HandleRelease(texture);
  if (itemVisualId > 0) CharacterComponentAttachItemVisual(item, itemVisualId);
  // Empties the point directly instead of through CharacterComponentDetachPoint, which would
  // release the fingers just before GripHand closes them again. A shield at point 0 gets no grip.
  ModelDetachAllAt(model, uint32_t(point));
  ModelAttach(model, uint32_t(point), item, 1.0f);
  ModelSetAnimation(item, 0, 0);
  if (point == kPointRightHand) GripHand(model, true);
  if (point == kPointLeftHand) GripHand(model, false);
  ModelSetAlpha(model, alpha, 2, 1);
  HandleRelease(item);
}

// Replaces everything attached to an item with the effects of its visual row. An id without a row
// returns before the detach and leaves the present effects alone.
void CharacterComponentAttachItemVisual(HMODEL itemModel, int32_t itemVisualId) {
  const ItemVisualsRec* visual = g_itemVisualsDB.GetRecord(itemVisualId);
  if (!itemModel || !visual) return;
  ModelDetachAll(itemModel);
  // The column index is also the attachment point. If the second effect is missing, point 1 stays
  // empty and the third still goes to point 2.
  for (uint32_t i = 0; i < 5; ++i) {
    const ItemVisualEffectsRec* effect = g_itemVisualEffectsDB.GetRecord(visual->m_col1[i]);
    if (!effect || !HasName(effect->m_col1)) continue;
    HMODEL model = CreateItemModel(effect->m_col1, 0x2802, kVisualSequences, 1, nullptr, 0);
    if (!model) continue;
    ModelAttach(itemModel, i, model, 1.0f);
    ModelSetAnimation(model, 0, 0);
    HandleRelease(model);
  }
}

// Builds a free-standing model for ammunition or a thrown item, which the caller must release. It
// reads columns 2 and 4, not the 1 and 3 used for held items, and takes the texture name as it
// stands, without adding ".qep". A missing name or a failed load gives null.
HMODEL CharacterComponentCreateProjectileModel(const ItemDisplayInfoRec* record, uint32_t inventoryType) {
  if (!record || (inventoryType != kInvTypeAmmo && inventoryType != kInvTypeThrown)) return nullptr;
  if (!HasName(record->m_col2) || !HasName(record->m_col4)) return nullptr;
  const char* path = inventoryType == kInvTypeAmmo ? "Item\\ObjectComponents\\Ammo\\" : kWeaponPath;
  char* name = CharacterComponentNameBuffer();
  char* textureName = CharacterComponentTextureNameBuffer();
  SStrPrintf(name, COMPONENT_NAME_CHARS, "%s%s", path, record->m_col2);
  SStrPrintf(textureName, COMPONENT_NAME_CHARS, "%s%s", path, record->m_col4);
  HMODEL model = CreateItemModel(name, 0x2802, kItemSequences, 4, nullptr, 0);
  if (!model) return nullptr;
  HTEXTURE texture = CharacterComponentCreateModelTexture(textureName, false);
  if (!texture) {
    HandleRelease(model);
    return nullptr;
  }
  ModelSetReplaceableTexture(model, kReplaceableItem, texture, 0);
  HandleRelease(texture);
  CharacterComponentAttachItemVisual(model, record->m_col22);
  // Animation 1 is used if the model has it, else animation 0.
  ModelSetAnimation(model, ModelHasAnimation(model, 1) ? 1 : 0, 0);
  return model;
}

void CharacterComponentSetModelTexture(HMODEL model, const CreatureDisplayInfoRec* display,
                                       const CreatureModelDataRec* modelData) {
  if (!model || !display || !modelData || !modelData->m_col2) return;
  char directory[COMPONENT_NAME_CHARS];
  SStrCopy(directory, modelData->m_col2, sizeof(directory));
  // Skins lie beside the model file, so its name is cut off after the last backslash, which is
  // kept: "A\B\C.mdx" becomes "A\B\". A path without a backslash gives an empty directory.
  char* slash = SStrChrR(directory, '\\');
  if (slash)
    slash[1] = '\0';
  else
    directory[0] = '\0';
  const char* skins[3] = {display->m_col6, display->m_col7, display->m_col8};
  char* name = CharacterComponentNameBuffer();
  // Skin i goes to replaceable 11 + i. An empty name is skipped without moving the others up, so
  // the third skin is 13 even if the second is missing.
  for (uint32_t i = 0; i < 3; ++i) {
    if (!HasName(skins[i])) continue;
    SStrPrintf(name, COMPONENT_NAME_CHARS, "%s%s%s", "", directory, skins[i]);
    HTEXTURE texture = CharacterComponentCreateModelTexture(name, true);
    BRASK_VALIDATE(texture, "newTexture");
    ModelSetReplaceableTexture(model, int32_t(kReplaceableCreatureSkin + i), texture, 0);
    HandleRelease(texture);
  }
}

void CharacterComponentSetCreatureSkins(HMODEL model, const CreatureDisplayInfoRec* display) {
  if (!display) return;
  // A display whose model row is missing has no skins to give (the unit reports it).
  const CreatureModelDataRec* modelData = g_creatureModelDataDB.GetRecord(display->m_col1);
  if (modelData) CharacterComponentSetModelTexture(model, display, modelData);
}

// Changes the effects of the first model at the point only, though all returned handles are
// released. An id of 0 or below just strips the effects.
void CharacterComponentSetAttachedItemVisual(HMODEL model, uint32_t point, int32_t itemVisualId) {
  if (!model) return;
  HMODEL attached[8];
  uint32_t count = 8;
  if (!ModelGetAttachedModels(model, point, attached, &count)) count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i == 0) {
      ModelDetachAll(attached[0]);
      if (itemVisualId > 0) CharacterComponentAttachItemVisual(attached[0], itemVisualId);
    }
    HandleRelease(attached[i]);
  }
}

bool CharacterComponentModelHasGeoset(HMODEL model, uint32_t geosetId) {
  return model && ModelHasGeosetGroup(model, geosetId);
}
