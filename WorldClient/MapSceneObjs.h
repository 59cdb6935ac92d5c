// The placed objects the world scene sorts and draws besides chunks, liquids and
// low-detail areas: doodad placements, map-object placements and their groups, and
// entities (the client's objects in the world). They belong to the map code, which
// fills their bounds, matrices and lists; the scene writes their distance, moves them
// between its lists through their scene links and reads the rest. Doodad and
// map-object placements have their own headers.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "MapBaseObj.h"
#include "MapDoodadDef.h"
#include "MapObjDef.h"
#include "Quorrel/C44Matrix.h"

// CMapEntity::m_entityFlags.
#define ENTITY_FLAG_VISIBLE 0x0002u
#define ENTITY_FLAG_NOSHADOW 0x0008u
#define ENTITY_FLAG_SHADOW 0x0100u

class CMapEntity : public CMapBaseObj {
public:
  TSLink<CMapEntity> m_sceneLink;  // a sort entry, the visible or the not-visible list
  TSLink<CMapEntity> m_groupLink;  // in its map-object group's entity list
  uint16_t m_entityFlags = 0;
  HMODEL m_model = nullptr;
  NQuorrel::C4Vector m_orientation{0.0f, 0.0f, 0.0f, 1.0f};  // a quaternion
  // What the object-visibility callback is given back.
  uint32_t m_ownerValues[3] = {};
};

// The scene's link policies.
struct CMapEntitySceneLink {
  static TSLink<CMapEntity>* Link(CMapEntity* node, int32_t) { return &node->m_sceneLink; }
};
struct CMapEntityGroupLink {
  static TSLink<CMapEntity>* Link(CMapEntity* node, int32_t) { return &node->m_groupLink; }
};
