// A map entity: the map's record of a moving game object that has a model. The
// world's object interface (World.h) makes one per such object and moves it; on
// every move the world finds the terrain chunk or map-object group it stands on
// (MapEntityLocation.h) and links it there (lights, queries and the scene find it
// through that link), learns whether it stands in liquid or in terrain shadow and
// which light it should take, and fades its lighting toward that light frame by frame.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "MapDoodadDef.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

class CMapObj;
class CMapObjDef;
class CMapObjDefGroup;
class CMapObjGroup;
struct MAPOBJMINIMAPQUAD;
struct MOFOG;
struct MOFOGSETTING;
struct WMOAreaTableRec;
namespace NQuorrel {
class C44Matrix;
}

// CMapEntity::m_entityFlags (the scene's).
#define ENTITY_FLAG_VISIBLE 0x0002u
#define ENTITY_FLAG_NOSHADOW 0x0008u
#define ENTITY_FLAG_SHADOW 0x0100u

// CMapEntity::m_location (with STATICENTITY_LOC_INSIDE: inside an interior group).
#define ENTITY_LOC_QUERYABLE 0x04u       // takes part in the world's queries
#define ENTITY_LOC_TERRAIN_SHADOW 0x10u  // on a chunk's shadow map
#define ENTITY_LOC_IN_LIQUID 0x20u
#define ENTITY_LOC_LIQUID_DEEP 0x40u  // the terrain liquid query's second answer

// CMapEntity::m_lightFlags.
#define ENTITY_LIGHT_MAP_LIGHTS 0x01u  // lit by the map's lights

// The downward probe of a relink: from this high above the entity's feet ...
#define ENTITY_PROBE_RISE 1.5f
// ... to this far below that start.
#define ENTITY_PROBE_DEPTH 1760.0f

class CMapEntity : public CMapStaticEntity {
public:
  CMapEntity();
  // Fatal while anything still references the entity; leaves the map's entity list.
  ~CMapEntity() override;

  // The doodad placements' way, except that the ambient result is the target the
  // lighting fades toward.
  void UpdateGroupLighting(CMapObjDef* def, CMapObjGroup* group) override;

  // The steps of the world's relink (MapEntityLocation.h): the link to the group
  // placement or chunk found under the entity, with its location and lighting bits, and
  // the liquid of the map-object group it stands in.
  void LinkToGroup(CMapObjDef* mapObjDef, CMapObjDefGroup* defGroup);
  void LinkToChunk(class CMapChunk* chunk);
  void UpdateMapObjLiquid();

  // The placement, map object, group placement and group the entity stands in;
  // false (outputs untouched) when it is not inside a map object.
  bool GetMapObjectLocation(CMapObjDef** mapObjDef, CMapObj** mapObj, CMapObjDefGroup** defGroup,
                            CMapObjGroup** group) const;

  // What the area tables say of the building around the entity. Each answers false,
  // writing nothing, when the entity is not inside a map object.
  // The group's row (keys: map-object id, name set, group id) and the whole object's
  // (group id -1): false without the group's row (mapObjRecord then untouched), else
  // whether the object's row exists.
  bool GetMapObjectAreaRecords(const WMOAreaTableRec** groupRecord, const WMOAreaTableRec** mapObjRecord) const;
  // The object's row's own name; when empty, the name of its zone or of that zone's
  // parent. False without the row, its zone or the parent it names.
  bool GetMapObjectAreaName(const char** name) const;
  // The group's row name, looked up once per group placement; false when empty.
  bool GetMapObjectGroupName(const char** name, int32_t* groupIndex) const;
  // The minimap tiles of the groups reachable from the entity's group within the
  // world box (at most capacity).
  bool CollectMinimapQuads(const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                           uint32_t* count) const;
  // The root header's id, the hash of the object's file name and the group index.
  bool GetMapObjectIds(int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex) const;
  // The placement's object-to-world and world-to-object matrices (either may be null).
  bool GetMapObjectMatrices(NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse) const;
  // The object's file name.
  bool GetMapObjectFileName(const char** name) const;
  // The map-object fog at the entity: both fog settings (end, start scalar, colour)
  // and the factor of the enclosing fog it stands in (1 when none). False outside map
  // objects and in one with no fog but its default.
  bool QueryFog(MOFOGSETTING fogs[2], float* factor) const;

  // The scene's.
  TSLink<CMapEntity> m_sceneLink;  // a sort entry, the visible or the not-visible list
  uint16_t m_entityFlags = 0;

  // The static entity's ambient colour and light factor fade toward these.
  NQuorrel::CImVector m_targetAmbient;
  float m_targetLightFactor = 0.0f;

  // The owner: its 64-bit id (low word first), what the object-visibility
  // callback is given back, and the object interface's user pointer.
  uint32_t m_ownerValues[3] = {};
  void* m_user = nullptr;

  // The liquid the entity stands in (world space).
  NQuorrel::C3Vector m_liquidNormal;
  float m_liquidHeight = 0.0f;
  uint32_t m_liquidType = 0;
};

// The fog of a map object's group at a position in the object's space, as
// CMapEntity::QueryFog answers it.
bool MapObjGroupFogAt(const CMapObj* mapObj, const CMapObjGroup* group, const NQuorrel::C3Vector& local,
                      MOFOGSETTING fogs[2], float* factor);
// 1 inside the fog's inner radius, falling linearly to 0 at its outer radius (a
// distance at or beyond that is fatal).
float FogWeight(const MOFOG& fog, float distance);

// The map-object area record of (map-object id, name set, group id; -1 for the whole
// object) in the sorted table; false and null when there is none.
bool WMOAreaTableLookup(int32_t key1, int32_t key2, int32_t key3, const WMOAreaTableRec** record);
// Its name in the client's locale; the empty string when there is none.
const char* WMOAreaTableGetName(int32_t key1, int32_t key2, int32_t key3);

// The scene's link policies.
struct CMapEntitySceneLink {
  static TSLink<CMapEntity>* Link(CMapEntity* node, int32_t) { return &node->m_sceneLink; }
};
