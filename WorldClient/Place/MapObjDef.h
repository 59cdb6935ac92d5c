// Map-object placements: a building put into the world (a transform, the shared map
// object it shows) and one group placement per group of that object, which carries
// the doodads, entities and lights that belong to the group in this place and its
// world-space bounds.
//
// Placements come from the map's pools and are made only by the placement functions
// (MapPlace.h). Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "MapBaseObj.h"
#include "Model/Anim/AnimData.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"
#include "WorldFrustum.h"

class CMapLight;
class CMapObj;
class CMapObjDef;

// CMapBaseObj::m_flags of a group placement (MAPOBJ_FLAG_RELIGHT: the lights of the
// objects linked to it must be chosen again).
#define MAPOBJDEFGROUP_FLAG_INTERIOR 0x0008u
#define MAPOBJDEFGROUP_FLAG_EXTERIOR 0x0010u
#define MAPOBJDEFGROUP_FLAG_DOODADS 0x0020u  // its doodads have been created
#define MAPOBJDEFGROUP_FLAG_LIGHTS 0x0040u   // its lights have been created

// One group of a placed map object.
class CMapObjDefGroup : public CMapBaseObj {
public:
  CMapObjDefGroup();
  // Fatal while entities are linked or it is in the scene's visible list; frees its
  // doodad and light links.
  ~CMapObjDefGroup() override;

  // Light 0 the map's global light, then up to three enabled linked lights.
  void SetupLights(int32_t farAway) override;
  // Marks the group placement and everything linked to it for new lights.
  void InvalidateLights();
  // Re-places its doodads after its placement moved.
  void UpdateDoodads(const NQuorrel::C44Matrix& transform);

  int32_t m_groupIndex = -1;
  NQuorrel::CImVector m_ambColor;
  CMapObjDef* m_parent = nullptr;
  TSLink<CMapObjDefGroup> m_visLink;  // the scene's visible group list
  TSLink<CMapObjDefGroup> m_defLink;  // in its placement's group list
  uint32_t m_portalValue = 0;         // given by the portal walk that reached it
  CWFrustumList m_frustumList;        // one per portal path this frame
  // Links (their m_ref this group placement) to doodad placements, entities and lights.
  CMapBaseObjChildList m_doodadDefLinkList;
  CMapBaseObjChildList m_entityLinkList;
  CMapBaseObjChildList m_lightLinkList;
  const char* m_areaName = nullptr;  // filled by the first group-name query
};

struct CMapObjDefGroupDefLink {
  static TSLink<CMapObjDefGroup>* Link(CMapObjDefGroup* node, int32_t) { return &node->m_defLink; }
};
struct CMapObjDefGroupVisLink {
  static TSLink<CMapObjDefGroup>* Link(CMapObjDefGroup* node, int32_t) { return &node->m_visLink; }
};

// CMapObjDef::m_flags: MAPOBJ_FLAG_COMPLETE once its map object has loaded and its
// bounds and group placements are made.
class CMapObjDef : public CMapBaseObj {
public:
  CMapObjDef();
  // Fatal while links still reference it; destroys its group placements (not its
  // lights, which the light code owns) and leaves the key table.
  ~CMapObjDef() override;

  // The sequence, and the sequence-done callback, of every doodad model of its groups.
  void SetDoodadSequence(uint32_t sequence, uint32_t argument);
  // A null user value gives each model itself as its user value.
  void SetDoodadSequenceDoneCallback(ANIMDONECALLBACK callback, void* user);

  uint32_t m_uniqueId = 0;
  NQuorrel::C44Matrix m_mat;     // object to world
  NQuorrel::C44Matrix m_invMat;  // world to object
  uint32_t m_nameId = 0;
  CMapObj* m_mapObj = nullptr;
  uint16_t m_doodadSet = 0;
  uint16_t m_nameSet = 0;
  TSList<CMapObjDefGroup, CMapObjDefGroupDefLink> m_groupLinkList;  // in group order
  // One slot per light of the map object, filled when a group placement first needs it.
  TSGrowableArray<CMapLight*> m_lights;
  NQuorrel::CImVector m_ambColor;
  // The world's object interface's 64-bit owner value (low, high) and two user words.
  uint32_t m_ownerValues[2] = {};
  uint32_t m_userA = 0;
  uint32_t m_userB = 0;
  TSLink<CMapObjDef> m_sceneLink;  // a sort entry
};

struct CMapObjDefSceneLink {
  static TSLink<CMapObjDef>* Link(CMapObjDef* node, int32_t) { return &node->m_sceneLink; }
};

// The map-object placement of a unique id, null when none.
CMapObjDef* FindMapObjDef(uint32_t uniqueId);
