// The base of every object placed in a map (areas, chunks, placements, entities,
// lights) and the link node by which a container references one. Objects come
// from the map's pools (Map.h) and are destroyed only through its release
// functions, which check that nothing still references them.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Vector.h"
#include "Quorrel/CAaBox.h"

class CMapBaseObj;

// Kind bits of CMapBaseObj::m_type.
#define MAPOBJ_TYPE_BASEOBJ 0x01u
#define MAPOBJ_TYPE_CHUNK 0x04u
#define MAPOBJ_TYPE_MAPOBJDEF 0x08u
#define MAPOBJ_TYPE_MAPOBJDEFGROUP 0x10u
#define MAPOBJ_TYPE_ENTITY 0x20u
#define MAPOBJ_TYPE_DOODADDEF 0x40u
#define MAPOBJ_TYPE_LIGHT 0x80u
#define MAPOBJ_TYPE_GAMEOBJECT 0x8000u  // a doodad placement the world made for a game object

// Flag bits of CMapBaseObj::m_flags common to every kind.
#define MAPOBJ_FLAG_RELIGHT 0x0001u       // the object's lights must be selected again
#define MAPOBJ_FLAG_COMPLETE 0x0200u      // the object's placement is complete
#define MAPOBJ_FLAG_QUERY_HIDDEN 0x0800u  // left out of the world's queries

// One reference of a container (an area, a chunk, a placement, a light, or null
// for the map's own lists) to an object. Made and freed only by
// CMapState::AllocBaseObjLink and CMapState::FreeBaseObjLink.
class CMapBaseObjLink {
public:
  uint32_t m_memHandle = 0;
  CMapBaseObj* m_owner = nullptr;       // the referenced object; its m_refCount counts this node
  void* m_ref = nullptr;                // the container
  TSLink<CMapBaseObjLink> m_refLink;    // in the container's child list
  TSLink<CMapBaseObjLink> m_ownerLink;  // in the owner's m_parentLinkList
};

// Link policies of the lists of links: a container's child list and an object's
// parent list.
struct CMapBaseObjRefLink {
  static TSLink<CMapBaseObjLink>* Link(CMapBaseObjLink* node, int32_t) { return &node->m_refLink; }
};
struct CMapBaseObjOwnerLink {
  static TSLink<CMapBaseObjLink>* Link(CMapBaseObjLink* node, int32_t) { return &node->m_ownerLink; }
};
typedef TSList<CMapBaseObjLink, CMapBaseObjRefLink> CMapBaseObjChildList;
typedef TSList<CMapBaseObjLink, CMapBaseObjOwnerLink> CMapBaseObjLinkList;

// The pool handle of an object that comes from an object heap (0 otherwise).
class TObjectAllocMemHandle {
public:
  uint32_t m_memHandle = 0;
};

class CMapBaseObj : public TObjectAllocMemHandle {
public:
  CMapBaseObj();
  // Fatal while any link still references the object; leaves its global list.
  virtual ~CMapBaseObj();
  CMapBaseObj(const CMapBaseObj&) = delete;
  CMapBaseObj& operator=(const CMapBaseObj&) = delete;

  // Selects the graphics lights for drawing the object. Kinds that are drawn
  // override it; the base version is never to be reached (fatal).
  virtual void SetupLights(int32_t farAway);

  // True when the segment from start to end meets the bounds box.
  bool SegmentHitsBounds(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end) const;

  uint32_t m_type = MAPOBJ_TYPE_BASEOBJ;
  uint16_t m_flags = 0;
  uint16_t m_refCount = 0;     // links in m_parentLinkList
  TSLink<CMapBaseObj> m_link;  // in the map's global list of its kind
  CMapBaseObjLinkList m_parentLinkList;
  NQuorrel::C3Vector m_position;
  float m_scale = 0.0f;
  NQuorrel::C4Vector m_record{0.0f, 0.0f, 0.0f, 1.0f};
  NQuorrel::CAaBox m_bounds;
  NQuorrel::C3Vector m_sphereCenter;
  float m_sphereRadius = 0.0f;
  float m_distance = 0.0f;  // in front of the camera plane, set by the per-frame updates
};

// The map's global lists of one kind, through CMapBaseObj::m_link.
struct CMapBaseObjGlobalLink {
  static TSLink<CMapBaseObj>* Link(CMapBaseObj* node, int32_t) { return &node->m_link; }
};
typedef TSList<CMapBaseObj, CMapBaseObjGlobalLink> CMapBaseObjList;
