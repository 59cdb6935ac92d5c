// The axis-aligned BSP tree of a map-object group's faces (MOBN nodes, MOBR face
// lists), read in place from the group's image, its three walks, and the BSP node
// cache: compact copies of recently visited leaves' faces and vertices, so that
// repeated queries test a leaf without gathering its scattered vertices again.
//
// Trees come from file images, so SetFromFile checks what the walks rely on: children
// inside the node array, at most one parent per node and none for the root (so no
// cycles), at most CAABSP_MAX_DEPTH levels, axes 0-2, leaf ranges inside the face
// list and faces inside the group. Each walk thus visits each node at most once.
//
// Main thread only: the cache and its replacement counter are global and unlocked.
#pragma once

#include <cstdint>

#include "MapObjFile.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

class CWFrustum;

constexpr uint16_t CAABSP_NONE = 0xFFFF;
constexpr uint16_t CAABSP_AXIS_MASK = 0x3;
constexpr uint16_t CAABSP_LEAF = 0x4;
// Deeper trees are refused: the walks recurse once per level.
constexpr uint32_t CAABSP_MAX_DEPTH = 256;

// One node, decoded from its 16 bytes.
struct CAaBspNode {
  uint16_t flags;
  uint16_t children[2];  // lower side, upper side
  uint16_t faceCount;
  uint32_t faceStart;
  float split;
};
CAaBspNode AaBspDecodeNode(const MOBSPNODE& node);

// What a walk hands to its visitor: the leaf (the cache's key) and its faces.
struct CAaBspLeaf {
  const MOBSPNODE* node;
  const MOINDEX* faces;
  uint32_t faceCount;
};
typedef void (*AaBspLeafProc)(const CAaBspLeaf& leaf, void* param);

class CAaBsp {
public:
  // Points the tree into an image; faceLimit bounds the face numbers (the faces whose
  // flags and three indices the group holds). False, with the tree left empty, when
  // the arrays break one of the rules above. Null arrays are fatal.
  bool SetFromFile(const MOBSPNODE* nodes, uint32_t nodeCount, const MOINDEX* faceIndices, uint32_t faceIndexCount,
                   const NQuorrel::CAaBox& bounds, uint32_t faceLimit);
  // Empty: the walks visit nothing.
  void Reset();
  // Takes every leaf out of the BSP node cache (the arrays belong to the image).
  void Free();

  // Leaves whose cells the box may touch; both children where it touches a split.
  void WalkBox(const NQuorrel::CAaBox& box, AaBspLeafProc proc, void* param) const;
  // Leaves the segment passes, nearer parts first; every leaf passed is visited.
  void WalkSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, AaBspLeafProc proc,
                   void* param) const;
  // The box walk with the box around the volume's eight corners.
  void WalkVolume(const CWFrustum& volume, AaBspLeafProc proc, void* param) const;

  const MOBSPNODE* m_nodes = nullptr;
  uint32_t m_nodeCount = 0;
  const MOINDEX* m_faceIndices = nullptr;
  uint32_t m_faceIndexCount = 0;
  NQuorrel::CAaBox m_bounds = {};

private:
  void BoxNode(uint16_t index, NQuorrel::CAaBox cell, NQuorrel::CAaBox box, AaBspLeafProc proc, void* param) const;
  void SegmentNode(uint16_t index, NQuorrel::CAaBox cell, const NQuorrel::C3Vector& start,
                   const NQuorrel::C3Vector& end, AaBspLeafProc proc, void* param) const;
  CAaBspLeaf Leaf(uint16_t index, const CAaBspNode& node) const;
};

constexpr uint32_t BSPNODECACHE_SETS = 128;
constexpr uint32_t BSPNODECACHE_WAYS = 8;
constexpr uint32_t BSPNODECACHE_MAX_FACES = 300;
constexpr uint32_t BSPNODECACHE_MAX_VERTICES = 450;

enum : uint8_t {
  BSPNODECACHE_USABLE = 0,
  BSPNODECACHE_TOO_MANY_FACES = 1,
  BSPNODECACHE_TOO_MANY_VERTICES = 2,
};

// One cached leaf: its distinct vertices in first-use order (object space) and, per
// face, the local numbers of its three vertices, its flags without the 0x80 mark and
// its group face number.
struct BSPNODECACHEENTRY {
  const MOBSPNODE* node;
  uint8_t status;
  uint16_t vertexCount;
  NQuorrel::C3Vector vertices[BSPNODECACHE_MAX_VERTICES];
  uint16_t vertexIndices[BSPNODECACHE_MAX_VERTICES];
  uint16_t faceCount;
  uint16_t faceVertices[BSPNODECACHE_MAX_FACES][3];
  uint16_t faceFlags[BSPNODECACHE_MAX_FACES];
  uint16_t faceIndices[BSPNODECACHE_MAX_FACES];
};

// The cache's one block; Create clears it when it exists already.
void BspNodeCacheCreate();
void BspNodeCacheClear();
void BspNodeCacheDestroy();
bool BspNodeCacheExists();
// The leaf's entry, built first when the leaf is not found in its set; null when the
// entry is not usable (the caller tests the leaf's faces itself). The cache must exist.
// A set's ways are searched up to the first free one, so a leaf whose way lies beyond
// a freed one gets a second entry; BspNodeCacheRemove frees them all.
const BSPNODECACHEENTRY* BspNodeCacheLookup(const CAaBspLeaf& leaf, const MOPOLY* faceFlags, const MOVEC3* vertices,
                                            const MOINDEX* faceVertexIndices);
// Frees every way of the leaf's set that holds the leaf. Nothing without the cache.
void BspNodeCacheRemove(const MOBSPNODE* leaf);
// Bit w is set when way w of the leaf's set holds the leaf (0 without the cache).
uint32_t BspNodeCacheWayMask(const MOBSPNODE* leaf);
