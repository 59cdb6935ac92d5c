// Doodad placements: made from tile records, from a building's doodad list or by
// name, with their keys, transforms, models and bounds; released when nothing
// references them any more.
#include "AreaList.h"
#include "AreaListHooks.h"
#include "Base/Handle.h"
#include "Base/Status.h"
#include "Map.h"
#include "MapGeometry.h"
#include "MapMemInternal.h"
#include "MapObjFile.h"
#include "MapPlace.h"
#include "MapPlaceShared.h"
#include "MapPool.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRender.h"
#include "SErr.h"
#include "World.h"
#include "WorldSceneCalls.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

// Expands to a bare if, so an else written straight after a use would attach to it.
#define PLACE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapPlace", __LINE__, text, 0, 1)

namespace {

// The animation of a doodad loops: its sequence starts again when done.
int32_t RestartSequence(uint32_t, void* model) {
  ModelSetSequence(static_cast<HMODEL>(model), 0, 0);
  return 1;
}

// The caller must have found the key free, since nothing here turns a duplicate away. The
// placement joins both the hash and the update list, but position, scale, transform, bounds and
// model are still the caller's to fill.
CMapDoodadDef* NewDoodadDef(uint32_t uniqueId, uint32_t keyWord) {
  CMapDoodadDef* def = PoolAlloc<CMapDoodadDef>(g_mapPools.doodadDef);
  PLACE_CHECK(def, "doodadDef");
  def->m_uniqueId = uniqueId;
  def->m_keyWord = keyWord;
  MapPlaceEnterKey(def, uniqueId, keyWord);
  CMap::s_doodadDefHash.LinkNode(def, BTPL_LINK_BEFORE);
  g_doodadDefUpdateList.LinkNode(def, BTPL_LINK_BEFORE);
  def->m_flags = MAPOBJ_FLAG_RELIGHT;
  return def;
}

// Needs m_position set first. Box and sphere collapse to that point, which stands until
// UpdateDoodadDefBounds takes bounds from the model.
void SetPointBounds(CMapBaseObj* object) {
  object->m_bounds = CAaBox(object->m_position, object->m_position);
  object->m_sphereCenter = object->m_position;
  object->m_sphereRadius = 0.0f;
}

}  // namespace

// Must run before the first placement is made, as creation and release draw on these heaps.
void MapPlaceCreatePools() {
  g_mapPools.doodadDef = ObjectHeapCreate(PoolObjectSize(sizeof(CMapDoodadDef)), 5000, "WDOODADDEF");
  g_mapPools.mapObjDef = ObjectHeapCreate(PoolObjectSize(sizeof(CMapObjDef)), 64, "WMAPOBJDEF");
  g_mapPools.mapObjDefGroup = ObjectHeapCreate(PoolObjectSize(sizeof(CMapObjDefGroup)), 128, "WMAPOBJDEFGROUP");
  g_mapPools.lightCache = ObjectHeapCreate(PoolObjectSize(sizeof(CMapLightCacheEntry)), 256, "WCACHELIGHT");
}

CMapDoodadDef* CreateDoodadDefFromName(const char* fileName, const C3Vector* position, float facing) {
  PLACE_CHECK(fileName, "fileName");
  // Local ids count down from a counter shared with CreateMapObjDefFromName; the cast turns -2
  // into 0xFFFFFFFE, for example. The check below reports an id that a placement already holds.
  uint32_t uniqueId = static_cast<uint32_t>(CMap::s_nextLocalUniqueId--);
  PLACE_CHECK(!FindDoodadDef(uniqueId, 0), "doodadDef == __null");
  CMapDoodadDef* def = NewDoodadDef(uniqueId, 0);
  def->m_position = *position;
  def->m_scale = 1.0f;
  def->m_mat = MapPlaceFacingTransform(*position, facing);
  SetPointBounds(def);
  CreateDoodadModel(fileName, def, 0);
  return def;
}

CMapDoodadDef* CreateDoodadDefFromFile(const char* fileName, const SMDoodadDef& record, const C3Vector* origin) {
  // A record seen again from a neighbouring tile is the placement made already.
  if (CMapDoodadDef* existing = FindDoodadDef(record.uniqueId, 0)) return existing;
  CMapDoodadDef* def = NewDoodadDef(record.uniqueId, 0);
  def->m_position = MapPlaceFromFileSpace(record.pos, origin);
  // Fixed point with 1024 as one: a record scale of 512 gives 0.5.
  def->m_scale = record.scale / 1024.0f;
  def->m_mat = MapPlaceRecordTransform(def->m_position, record.rot);
  def->m_mat.Scale(def->m_scale);
  SetPointBounds(def);
  CreateDoodadModel(fileName, def, 0);
  return def;
}

CMapDoodadDef* CreateMapObjDoodadDef(uint32_t index, const MODOODADDEF& record, const char* fileName, uint32_t ownerKey,
                                     const C44Matrix* ownerTransform) {
  // An index tells doodads apart within one building only, so ownerKey is the second half of the
  // key; tile doodads use 0 there. When two groups list the same doodad, the second gets this
  // placement back.
  if (CMapDoodadDef* existing = FindDoodadDef(index, ownerKey)) return existing;
  CMapDoodadDef* def = NewDoodadDef(index, ownerKey);
  def->m_scale = record.scale;
  def->m_rotation = NQuorrel::C4Vector(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]);
  def->m_localMat = C44Matrix();
  def->m_localMat.Translate(C3Vector(record.position.x, record.position.y, record.position.z));
  def->m_localMat.Rotate(
      NQuorrel::C4Quaternion(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]));
  def->m_localMat.Scale(record.scale);
  // Local transform first, then the building's, so the result maps model space to the world. Its
  // translation row is the doodad's world position, read back in the next line.
  def->m_mat = def->m_localMat * *ownerTransform;
  def->m_position = C3Vector(def->m_mat.d0, def->m_mat.d1, def->m_mat.d2);
  SetPointBounds(def);
  // The record's colour is the doodad's light colour from the building.
  const NQuorrel::CImVector colour(uint8_t(record.color), uint8_t(record.color >> 8), uint8_t(record.color >> 16),
                                   uint8_t(record.color >> 24));
  def->m_directColor = colour;
  def->m_ambientColor = colour;
  CreateDoodadModel(fileName, def, 0);
  return def;
}

uint32_t DoodadModelFlags(int32_t forceFlag) {
  uint32_t flags = MODEL_OPT_FALLBACK | MODEL_OPT_REPLACEABLE_SOLID | MODEL_OPT_SEQUENCE_NAMES;
  if (CWorld::s_enables & CWorld::Enable_DoodadFullAlphaOff) flags |= MODEL_OPT_NO_FULL_ALPHA;
  if (CWorld::s_enables & CWorld::Enable_DoodadAnimOff) flags |= MODEL_OPT_STATIC;
  if (CMap::s_bSyncLoad || forceFlag) flags |= MODEL_OPT_SYNC;
  // Anisotropic wins when both filters are enabled. Its shift sits from bit 17 up: a shift of 2
  // adds 0x40000.
  if (CWorld::s_enables & CWorld::Enable_Anisotropic) {
    flags |= MODEL_OPT_ANISOTROPIC | (static_cast<uint32_t>(CWorld::s_anisotropyShift) << 17);
  } else if (CWorld::s_enables & CWorld::Enable_Trilinear) {
    flags |= MODEL_OPT_FILTER_4;
  }
  return flags;
}

// Returns 1 with or without a model, so a caller must test m_model instead of the result. The
// model's callbacks are given the doodad's address, so ReleaseDoodadDef has to let go of the model
// before freeing the placement.
int32_t CreateDoodadModel(const char* fileName, CMapDoodadDef* doodad, int32_t forceFlag) {
  MODELCREATEOPTIONS options;
  options.flags = DoodadModelFlags(forceFlag);
  CStatus status;
  HMODEL model = ModelCreate(fileName, &options, &status);
  // A model that cannot be made leaves the placement without one: nothing is drawn or hit.
  if (!model) return 1;
  doodad->m_model = model;
  ModelSetSequence(model, 0, 0);
  // The model is its own callback argument, because RestartSequence casts that argument back to
  // HMODEL.
  ModelSetSequenceDoneCallback(model, RestartSequence, static_cast<void*>(model));
  // The model's sound events start the doodad's looping sound and one-shot sounds.
  ModelSetEventCallback(model, DoodadSoundEventCallback, doodad, false);
  // The doodad chooses the map's lights for its model and what is attached to it.
  ModelSetCallback(model, WorldModelLightCallback, static_cast<CMapBaseObj*>(doodad), 1);
  return 1;
}

void UpdateDoodadDefBounds(CMapDoodadDef* doodad) { MapPlaceDoodadBoundsFromModel(doodad); }

// Changes the models that exist now; later ones take the setting from Enable_DoodadFullAlphaOff in
// DoodadModelFlags, so a caller must keep the two in step.
void ApplyDoodadFullAlpha(int32_t enable) {
  for (CMapBaseObj* object = CMap::s_doodadDefHash.Head(); object; object = CMap::s_doodadDefHash.Next(object)) {
    auto* def = static_cast<CMapDoodadDef*>(object);
    if (def->m_model) ModelSetFullAlpha(def->m_model, enable ? 1 : 0);
  }
}

// Links go first: each pass takes the head and relies on FreeBaseObjLink to unlink it, or the loop
// would not end. The pool memory goes last, because the emitter and model are reached through def.
void ReleaseDoodadDef(CMapDoodadDef* def) {
  while (CMapBaseObjLink* link = def->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
  if (def->m_soundEmitter) {
    // The hook may be unset; the emitter pointer is cleared either way.
    if (WorldSoundHooks().SoundDoodadRemoveEmitter) WorldSoundHooks().SoundDoodadRemoveEmitter(def->m_soundEmitter);
    def->m_soundEmitter = nullptr;
  }
  if (def->m_model) {
    HandleRelease(def->m_model);
    def->m_model = nullptr;
  }
  PoolFree(g_mapPools.doodadDef, def);
}
