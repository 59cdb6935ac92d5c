// What dresses a unit's model once it is built: the display record's textures,
// the equipment of the display, the effect models of its attachment slots, and
// copies of the dressed model for portraits and model frames, readied for a
// portrait when one is drawn.
#include <cstdio>
#include <cstring>

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectModel.h"
#include "UnitClientHooks.h"
#include "UnitComponent.h"

namespace {

const uint32_t kUnitModelFlags = 0x100800u;
// The model's creature-skin texture slots (replaceable ids 11 to 13), and the room
// of a texture's path.
const uint32_t kCreatureSkin = 11;
const size_t kTexturePathChars = 260;
const uint32_t kExtraItems = 10;
// The attachment points a portrait shows nothing at, in the order they are emptied.
const uint32_t kPortraitHiddenPoints[] = {19, 20, 21, 22, 0xFFFFFFFFu, 17, 34, 23, 24, 25, 16, 15};

}  // namespace

// The display's three skins take the model's creature-skin slots; each is named in
// the folder of the display's own model file (a mount's is not the rider's).
void CGUnit_C::SetDisplayTextures(HMODEL model, const CreatureDisplayInfoRec* display) const {
  if (!model || !display) return;
  const CreatureModelDataRec* modelData = g_creatureModelDataDB.GetRecord(display->m_col1);
  const char* file = modelData && modelData->m_col2 ? modelData->m_col2 : "";
  const char* slash = strrchr(file, '\\');
  int32_t folder = slash ? int32_t(slash - file + 1) : 0;
  const char* const textures[3] = {display->m_col6, display->m_col7, display->m_col8};
  for (uint32_t i = 0; i < 3; ++i) {
    if (!textures[i] || !*textures[i]) continue;
    char path[kTexturePathChars];
    snprintf(path, sizeof(path), "%.*s%s", folder, file, textures[i]);
    ObjectModelSetReplaceableTexture(model, int32_t(kCreatureSkin + i), path);
  }
}

void CGUnit_C::RefreshEquipmentDisplay() {
  // A model of an older display waits for its rebuild.
  if (m_builtDisplayId != m_obj[UNIT_FIELD_DISPLAYID]) return;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (IsA(TYPEMASK_PLAYER)) {
    UnitComponentAttachVisibleItems(m_guid);
  } else if (m_displayInfoExtra) {
    for (uint32_t i = 0; i < kExtraItems; ++i)
      if (uint32_t displayId = uint32_t(m_displayInfoExtra->m_col8[i]))
        UnitComponentSetItemDisplay(m_guid, i, displayId);
  }
  AttachWeapon(0, false);
  AttachWeapon(1, false);
  if (hooks.portraitMarkDirty) hooks.portraitMarkDirty(m_guid);
}

void CGUnit_C::ReattachEffects(HMODEL model) const {
  if (!model) return;
  for (uint32_t kind = 0; kind < NUM_UNITEFFECTATTACHPOINTS; ++kind) {
    uint32_t point = UnitEffectLinkPoint(kind);
    if (m_attachments[kind].hModel && point != ATTACH_NONE)
      ObjectModelAttach(model, point, m_attachments[kind].hModel, 1.0f);
  }
}

HMODEL CGUnit_C::CopyModel() const {
  // An instance over the current model keeps what dresses it: a player's composited
  // body and hair textures, its geosets, held items and effects.
  if (m_model) return ObjectModelCopy(m_model);
  char name[260];
  ObjectModelFileNameByType(GetTypeID(), m_obj, name, sizeof(name));
  if (!name[0]) return nullptr;
  HMODEL copy = ObjectModelCreateForType(name, GetTypeMask(), kUnitModelFlags);
  if (!copy) return nullptr;
  SetDisplayTextures(copy, m_displayInfo);
  ReattachEffects(copy);
  return copy;
}

void CGUnit_C::PreparePortraitModel(HMODEL model) const {
  if (!model) return;
  for (uint32_t point : kPortraitHiddenPoints) ObjectModelDetachAllAt(model, point);
  ObjectModelSetAlpha(model, 255);
}
