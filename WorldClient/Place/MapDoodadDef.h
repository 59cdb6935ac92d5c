// Model-bearing map objects: the lighting every one of them shares (the map lights
// that reach it, its colours when it stands in a building, the four device lights
// chosen before its model is drawn) and the doodad placement, a model placed as
// scenery by a tile, by a map object's group, or for a game object.
//
// Placements come from the map's pools and are made only by the placement functions
// (MapPlace.h). Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "MapBaseObj.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

class CMapLight;
class CMapObjDef;
class CMapObjDefGroup;
class CMapObjGroup;

// CMapBaseObj::m_flags of model-bearing objects (MAPOBJ_FLAG_RELIGHT marks a stale
// light cache).
#define MAPOBJ_FLAG_NOSCENE 0x0004u      // kept out of the scene
#define MAPOBJ_FLAG_GROUP_LIT 0x0008u    // lit by the interior group it stands in
#define MAPOBJ_FLAG_OUTDOOR_LIT 0x0010u  // lit by the outdoor light

// CMapStaticEntity::m_location.
#define STATICENTITY_LOC_INSIDE 0x01u
// CMapStaticEntity::m_lightFlags.
#define STATICENTITY_LIGHT_PARTLY_OUTDOOR 0x02u

// CMapStaticEntity::m_location of a doodad placed for a game object.
#define DOODADDEF_LOC_QUERYABLE 0x04u  // takes part in the world's queries
#define DOODADDEF_LOC_SCRIPTED 0x80u   // bit 2 of the creation flags, kept for the caller
// CMapStaticEntity::m_lightFlags of a doodad placed for a game object.
#define DOODADDEF_LIGHT_MAP_LIGHTS 0x01u  // lit by the map's lights

// CMapDoodadDef::m_doodadFlags: animated while unseen.
#define DOODADDEF_ANIMATE_UNSEEN 0x80u

// One map light that reaches an object, as the device light it becomes.
struct CMapLightCacheEntry {
  uint32_t m_memHandle = 0;
  CGxLight m_light = {};
  TSLink<CMapLightCacheEntry> m_link;
};
struct CMapLightCacheLink {
  static TSLink<CMapLightCacheEntry>* Link(CMapLightCacheEntry* node, int32_t) { return &node->m_link; }
};

class CMapStaticEntity : public CMapBaseObj {
public:
  CMapStaticEntity();
  ~CMapStaticEntity() override;

  // Chooses light 0 (the outdoor or the group's light) and up to three cached lights.
  void SetupLights(int32_t farAway) override;
  // Takes the object's colours from the vertex colours of the group under it.
  virtual void UpdateGroupLighting(CMapObjDef* def, CMapObjGroup* group) = 0;

  // Caches the lights of every chunk and group placement the object is linked to.
  void RebuildLightCache();
  void CacheLight(const CMapLight* light);
  void FreeLightCache();
  // The map-object placement of the group placement the object is linked to.
  bool GetMapObjDef(CMapObjDef** def) const;
  // The group placement the object is linked to (null when none).
  CMapObjDefGroup* GetMapObjDefGroup() const;

  TSList<CMapLightCacheEntry, CMapLightCacheLink> m_lightCacheList;
  NQuorrel::CImVector m_ambientColor;
  NQuorrel::CImVector m_directColor;  // alpha: the outdoor blend when partly outdoor-lit
  float m_lightFactor = 0.0f;
  HMODEL m_model = nullptr;
  uint8_t m_location = 0;
  uint8_t m_lightFlags = 0;

protected:
  // The colours of the group's vertex colour under the object (UpdateGroupLighting's
  // work); the ambient result goes to *ambient.
  void TakeGroupColors(CMapObjDef* def, CMapObjGroup* group, NQuorrel::CImVector* ambient);
};

// The direct colour brightened to a largest channel of directFloor, the ambient
// colour darkened to one of ambientCeiling.
void ComputeEntityColors(const NQuorrel::CImVector& colour, NQuorrel::CImVector* direct, uint32_t directFloor,
                         NQuorrel::CImVector* ambient, uint32_t ambientCeiling);

// The direction of light 0 for objects lit inside buildings.
extern const NQuorrel::C3Vector g_indoorLightDirection;

// Draws a doodad placement that has no model of its own.
typedef void (*DOODADRENDERCALLBACK)(void* user, const NQuorrel::C44Matrix& world);

class CMapDoodadDef : public CMapStaticEntity {
public:
  CMapDoodadDef();
  // Fatal while links still reference it; leaves the update list and the key table.
  ~CMapDoodadDef() override;

  void SetupLights(int32_t farAway) override;
  void UpdateGroupLighting(CMapObjDef* def, CMapObjGroup* group) override;

  // World matrix, position, bounds and collision box after the parent moved.
  void SetTransform(const NQuorrel::C44Matrix& parentMatrix);
  // Links to the interior groups it stands in (the map's relinking, MapDoodadDefLinkToMap
  // in MapPlace.h, tries these first, then the chunks it overlaps); whether it found
  // what it stands on, t its fraction.
  bool LinkToMapObjGroups(float* t, CMapObjDef** def, CMapObjDefGroup** defGroup);
  void GetCollisionBox(NQuorrel::CAaBox* box) const { *box = m_collisionBox; }

  // The placement's key: its unique id and a second word (the owning map-object
  // placement's unique id + 1 for a building's doodad, else 0).
  uint32_t m_uniqueId = 0;
  uint32_t m_keyWord = 0;
  NQuorrel::C44Matrix m_mat;       // world
  NQuorrel::C44Matrix m_localMat;  // relative to its parent
  NQuorrel::C4Vector m_rotation{0.0f, 0.0f, 0.0f, 1.0f};
  NQuorrel::CAaBox m_collisionBox;
  float m_shadowFactor = 1.0f;  // 0.5 in terrain shadow
  void* m_soundEmitter = nullptr;
  uint32_t m_ownerValues[2] = {};      // the world's object interface's owner (low, high)
  TSLink<CMapDoodadDef> m_updateLink;  // in g_doodadDefUpdateList
  TSLink<CMapDoodadDef> m_sceneLink;   // a sort entry or the visible list
  DOODADRENDERCALLBACK m_renderCB = nullptr;
  void* m_renderUser = nullptr;
  uint8_t m_doodadFlags = 0;
  uint32_t m_animFrame = 0;  // the world frame of its last animation while unseen
  int32_t m_queryStamp = 0;  // the last stamped world query that tested it

  // Whether the scene has anything of the placement's own to draw.
  bool InScene() const { return (m_model || m_renderCB) && !(m_flags & MAPOBJ_FLAG_NOSCENE); }
};

struct CMapDoodadDefUpdateLink {
  static TSLink<CMapDoodadDef>* Link(CMapDoodadDef* node, int32_t) { return &node->m_updateLink; }
};
struct CMapDoodadDefSceneLink {
  static TSLink<CMapDoodadDef>* Link(CMapDoodadDef* node, int32_t) { return &node->m_sceneLink; }
};
typedef TSList<CMapDoodadDef, CMapDoodadDefUpdateLink> CMapDoodadDefUpdateList;

// Doodad placements whose bounds wait for their model.
extern CMapDoodadDefUpdateList g_doodadDefUpdateList;

// The doodad placement of key (uniqueId, keyWord), null when none.
CMapDoodadDef* FindDoodadDef(uint32_t uniqueId, uint32_t keyWord);
