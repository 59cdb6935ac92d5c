// The placed objects the world scene sorts and draws besides chunks, liquids and
// low-detail areas: doodad placements, map-object placements and their groups, and
// entities (the client's objects in the world). They belong to the map code, which
// fills their bounds, matrices and lists; the scene writes their distance, moves them
// between its lists through their scene links and reads the rest.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "MapBaseObj.h"
#include "MapEntity.h"
#include "Quorrel/C44Matrix.h"
#include "WorldFrustum.h"

class CMapObj;
class CMapObjDef;

// CMapBaseObj::m_flags of a doodad placement: kept out of the scene (a map object's
// doodad that its group draws).
#define MAPOBJ_FLAG_NOSCENE 0x0004u

// CMapDoodadDef::m_doodadFlags: animated while unseen.
#define DOODADDEF_ANIMATE_UNSEEN 0x80u

// Draws a doodad placement that has no model of its own.
typedef void (*DOODADRENDERCALLBACK)(void* user, const NQuorrel::C44Matrix& world);

class CMapDoodadDef : public CMapBaseObj {
public:
  TSLink<CMapDoodadDef> m_sceneLink;  // a sort entry or the visible list
  TSLink<CMapDoodadDef> m_groupLink;  // in its map-object group's doodad list
  HMODEL m_model = nullptr;
  DOODADRENDERCALLBACK m_renderCB = nullptr;
  void* m_renderUser = nullptr;
  uint8_t m_doodadFlags = 0;
  uint32_t m_animFrame = 0;  // the world frame of its last animation while unseen
  NQuorrel::C44Matrix m_mat;

  // Whether the scene has anything of the placement's own to draw.
  bool InScene() const { return (m_model || m_renderCB) && !(m_flags & MAPOBJ_FLAG_NOSCENE); }
};

// The scene's link policies.
struct CMapDoodadDefSceneLink {
  static TSLink<CMapDoodadDef>* Link(CMapDoodadDef* node, int32_t) { return &node->m_sceneLink; }
};
struct CMapDoodadDefGroupLink {
  static TSLink<CMapDoodadDef>* Link(CMapDoodadDef* node, int32_t) { return &node->m_groupLink; }
};

// One group of a placed map object as the scene sees it.
class CMapObjDefGroup : public CMapBaseObj {
public:
  // The group's lights come with the buildings' lighting; until then the sun alone.
  void SetupLights(int32_t) override {}

  uint32_t m_groupIndex = 0;
  CMapObjDef* m_parent = nullptr;
  TSLink<CMapObjDefGroup> m_visLink;  // the scene's visible group list
  TSLink<CMapObjDefGroup> m_defLink;  // in its def's group list
  uint32_t m_portalValue = 0;         // given by the portal walk that reached it
  CWFrustumList m_frustumList;        // one per portal path this frame
  TSList<CMapDoodadDef, CMapDoodadDefGroupLink> m_doodadDefList;
  TSList<CMapEntity, CMapEntityGroupLink> m_entityList;
};

struct CMapObjDefGroupDefLink {
  static TSLink<CMapObjDefGroup>* Link(CMapObjDefGroup* node, int32_t) { return &node->m_defLink; }
};
struct CMapObjDefGroupVisLink {
  static TSLink<CMapObjDefGroup>* Link(CMapObjDefGroup* node, int32_t) { return &node->m_visLink; }
};

class CMapObjDef : public CMapBaseObj {
public:
  TSLink<CMapObjDef> m_sceneLink;  // a sort entry
  CMapObj* m_mapObj = nullptr;
  NQuorrel::C44Matrix m_mat;
  NQuorrel::C44Matrix m_invMat;
  TSList<CMapObjDefGroup, CMapObjDefGroupDefLink> m_groupList;
};

struct CMapObjDefSceneLink {
  static TSLink<CMapObjDef>* Link(CMapObjDef* node, int32_t) { return &node->m_sceneLink; }
};
