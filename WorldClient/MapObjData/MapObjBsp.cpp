/*
 * Checks a group's face tree, walks it with a box or a segment, and keeps gathered copies of its
 * leaves. SetFromFile has to accept the arrays before a walk, since the walks index nodes and
 * faces without checks of their own. A walk decodes nodes as it descends and hands leaves to the
 * caller's proc, in the form that BspNodeCacheLookup takes. The cache is one global block keyed by
 * leaf address, so Free has to run while the tree still points at its nodes and their bytes are
 * readable.
 */
#include "MapObjBsp.h"

#include <cstring>

#include "SErr.h"
#include "SMem.h"
#include "WorldFrustum.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

struct BSPNODECACHE {
  // Kept apart from the large entries so that a search reads only pointers. A null key marks a
  // free way.
  const MOBSPNODE* keys[BSPNODECACHE_SETS][BSPNODECACHE_WAYS];
  BSPNODECACHEENTRY entries[BSPNODECACHE_SETS][BSPNODECACHE_WAYS];
};

BSPNODECACHE* s_cache = nullptr;
uint32_t s_replacement = 0;

// A power of two, so that a mask wraps slot numbers, and more than twice
// BSPNODECACHE_MAX_VERTICES, so that probing always meets a free slot.
constexpr uint32_t VERTEX_TABLE_SIZE = 1024;

// Mixes in the face count because nodes are 16 bytes apart and the shift by 5 can give two
// neighbours the same number. Address 0x1040 with 10 faces gives 0x82 ^ 0x0A = 0x88, masked to set
// 8. The leaf's bytes are read here, so they must be readable and unchanged whenever its set is
// wanted.
uint32_t CacheSet(const MOBSPNODE* leaf) {
  return uint32_t(((reinterpret_cast<uintptr_t>(leaf) >> 5) ^ AaBspDecodeNode(*leaf).faceCount) & 0x7F);
}

// The shape checks of SetFromFile past the children's range: one parent per node, none
// for the root, and the depth. parents holds a byte per node, zeroed.
bool TreeShapeSound(const MOBSPNODE* nodes, uint32_t nodeCount, uint8_t* parents, uint32_t* stack) {
  for (uint32_t i = 0; i < nodeCount; ++i) {
    CAaBspNode node = AaBspDecodeNode(nodes[i]);
    if (node.flags & CAABSP_LEAF) {
      continue;
    }
    for (uint16_t child : node.children) {
      if (child == CAABSP_NONE) {
        continue;
      }
      // Node 0 is the root, so a link to it would close a cycle; a child already marked has a
      // second parent.
      if (child == 0 || child >= nodeCount || parents[child]) {
        return false;
      }
      parents[child] = 1;
    }
  }
  // Now a tree: each node reached from the root is pushed once, so the stack holds
  // at most nodeCount entries (node << 9 | depth).
  uint32_t top = 0;
  stack[top++] = 0;
  while (top) {
    uint32_t entry = stack[--top];
    uint32_t depth = entry & 0x1FF;
    // The root has depth 0, so depths 0 to 255 pass. A refused depth of 256 still fits the entry's
    // nine depth bits.
    if (depth >= CAABSP_MAX_DEPTH) {
      return false;
    }
    CAaBspNode node = AaBspDecodeNode(nodes[entry >> 9]);
    if (node.flags & CAABSP_LEAF) {
      continue;
    }
    for (uint16_t child : node.children) {
      if (child != CAABSP_NONE) {
        stack[top++] = uint32_t(child) << 9 | (depth + 1);
      }
    }
  }
  return true;
}

}  // namespace

// Copies bytes because a packed record may start at any address, where reading a uint32_t or float
// directly could be misaligned.
CAaBspNode AaBspDecodeNode(const MOBSPNODE& node) {
  CAaBspNode out;
  memcpy(&out.flags, node.bytes, 2);
  memcpy(out.children, node.bytes + 2, 4);
  memcpy(&out.faceCount, node.bytes + 6, 2);
  memcpy(&out.faceStart, node.bytes + 8, 4);
  memcpy(&out.split, node.bytes + 12, 4);
  return out;
}

bool CAaBsp::SetFromFile(const MOBSPNODE* nodes, uint32_t nodeCount, const MOINDEX* faceIndices,
                         uint32_t faceIndexCount, const CAaBox& bounds, uint32_t faceLimit) {
  BRASK_VALIDATE(nodes, "nodeList");
  BRASK_VALIDATE(faceIndices, "faceIndices");
  // Emptied first, so that each refusal below leaves no nodes to walk. Cache entries of an earlier
  // tree are not removed here; Free does that and needs the old m_nodes, so it has to come first.
  Reset();
  for (uint32_t i = 0; i < faceIndexCount; ++i) {
    if (faceIndices[i].value >= faceLimit) {
      return false;
    }
  }
  for (uint32_t i = 0; i < nodeCount; ++i) {
    CAaBspNode node = AaBspDecodeNode(nodes[i]);
    if (node.flags & CAABSP_LEAF) {
      // Summed in 64 bits: in 32 bits a start of 0xFFFFFFFF with 2 faces would wrap to 1 and pass.
      if (uint64_t(node.faceStart) + node.faceCount > faceIndexCount) {
        return false;
      }
    } else if ((node.flags & CAABSP_AXIS_MASK) == 3) {
      // Axis 3 would index past a vector's three components in the walks, which read the axis of
      // inner nodes only.
      return false;
    }
  }
  if (nodeCount) {
    // A node number is 16 bits, so a larger array only holds unreachable nodes.
    uint32_t reachable = nodeCount < 0x10000 ? nodeCount : 0x10000;
    auto* parents = static_cast<uint8_t*>(SMemAlloc(reachable, __FILE__, __LINE__, SMEM_FLAG_ZERO));
    auto* stack = static_cast<uint32_t*>(SMemAlloc(reachable * 4, __FILE__, __LINE__));
    bool sound = TreeShapeSound(nodes, reachable, parents, stack);
    SMEM_FREE(stack);
    SMEM_FREE(parents);
    if (!sound) {
      return false;
    }
  }
  m_nodes = nodes;
  m_nodeCount = nodeCount;
  m_faceIndices = faceIndices;
  m_faceIndexCount = faceIndexCount;
  m_bounds = bounds;
  return true;
}

void CAaBsp::Reset() { *this = CAaBsp(); }

// A key left behind could match a leaf of another image loaded at the same address and return the
// old faces. After Reset the node count is 0 and nothing is removed.
void CAaBsp::Free() {
  if (!s_cache) {
    return;
  }
  for (uint32_t i = 0; i < m_nodeCount; ++i) {
    if (AaBspDecodeNode(m_nodes[i]).flags & CAABSP_LEAF) {
      BspNodeCacheRemove(&m_nodes[i]);
    }
  }
}

// Points at the node in the image, not at the decoded copy, because its address is the cache key.
CAaBspLeaf CAaBsp::Leaf(uint16_t index, const CAaBspNode& node) const {
  return {&m_nodes[index], m_faceIndices + node.faceStart, node.faceCount};
}

void CAaBsp::WalkBox(const CAaBox& box, AaBspLeafProc proc, void* param) const {
  if (m_nodeCount) {
    BoxNode(0, m_bounds, box, proc, param);
  }
}

// Recurses with cell and box both cut down to the child's side. A leaf is handed over before any
// cell test, so a tree whose root is a leaf reports it even for a box outside m_bounds.
void CAaBsp::BoxNode(uint16_t index, CAaBox cell, CAaBox box, AaBspLeafProc proc, void* param) const {
  CAaBspNode node = AaBspDecodeNode(m_nodes[index]);
  if (node.flags & CAABSP_LEAF) {
    proc(Leaf(index, node), param);
    return;
  }
  uint32_t a = node.flags & CAABSP_AXIS_MASK;
  float s = node.split;
  if (box.max[a] < cell.min[a] || box.min[a] > cell.max[a]) {
    return;
  }
  CAaBox lowerCell = cell;
  lowerCell.max[a] = s;
  CAaBox upperCell = cell;
  upperCell.min[a] = s;
  uint16_t lower = node.children[0];
  uint16_t upper = node.children[1];
  if (box.min[a] > s) {
    if (upper != CAABSP_NONE) BoxNode(upper, upperCell, box, proc, param);
  } else if (box.max[a] < s) {
    if (lower != CAABSP_NONE) BoxNode(lower, lowerCell, box, proc, param);
  } else {
    // The box touches or straddles the split, so each child gets its own part: with a split at 10,
    // a box from 4 to 12 becomes 10 to 12 above and 4 to 10 below.
    CAaBox upperBox = box;
    upperBox.min[a] = s;
    CAaBox lowerBox = box;
    lowerBox.max[a] = s;
    if (upper != CAABSP_NONE) BoxNode(upper, upperCell, upperBox, proc, param);
    if (lower != CAABSP_NONE) BoxNode(lower, lowerCell, lowerBox, proc, param);
  }
}

void CAaBsp::WalkSegment(const C3Vector& start, const C3Vector& end, AaBspLeafProc proc, void* param) const {
  if (m_nodeCount) {
    SegmentNode(0, m_bounds, start, end, proc, param);
  }
}

void CAaBsp::SegmentNode(uint16_t index, CAaBox cell, const C3Vector& start, const C3Vector& end, AaBspLeafProc proc,
                         void* param) const {
  CAaBspNode node = AaBspDecodeNode(m_nodes[index]);
  if (node.flags & CAABSP_LEAF) {
    proc(Leaf(index, node), param);
    return;
  }
  uint32_t a = node.flags & CAABSP_AXIS_MASK;
  float s = node.split;
  if ((start[a] < cell.min[a] && end[a] < cell.min[a]) || (start[a] > cell.max[a] && end[a] > cell.max[a])) {
    return;
  }
  CAaBox lowerCell = cell;
  lowerCell.max[a] = s;
  CAaBox upperCell = cell;
  upperCell.min[a] = s;
  uint16_t lower = node.children[0];
  uint16_t upper = node.children[1];
  auto visit = [&](uint16_t child, const CAaBox& childCell, const C3Vector& p0, const C3Vector& p1) {
    if (child != CAABSP_NONE) SegmentNode(child, childCell, p0, p1, proc, param);
  };
  float d0 = start[a] - s;
  float d1 = end[a] - s;
  // An endpoint exactly on the split belongs to both sides, so both children get the whole
  // segment.
  if (d0 == 0.0f || d1 == 0.0f) {
    visit(upper, upperCell, start, end);
    visit(lower, lowerCell, start, end);
  } else if (d0 > 0.0f && d1 > 0.0f) {
    visit(upper, upperCell, start, end);
  } else if (d0 < 0.0f && d1 < 0.0f) {
    visit(lower, lowerCell, start, end);
  } else {
    // The signs differ here, so the divisor is not zero and t lies between 0 and 1. From 2 to 6
    // with a split at 3, d0 is -1, d1 is 3 and t is 0.25, which puts the crossing at 3.
    float t = d0 / (d0 - d1);
    C3Vector cross = start + (end - start) * t;
    if (d0 > 0.0f) {
      visit(upper, upperCell, start, cross);
      visit(lower, lowerCell, cross, end);
    } else {
      visit(lower, lowerCell, start, cross);
      visit(upper, upperCell, cross, end);
    }
  }
}

// The box can be larger than the volume, so leaves outside the volume may be reported too.
void CAaBsp::WalkVolume(const CWFrustum& volume, AaBspLeafProc proc, void* param) const {
  WalkBox(CAaBox::FromPoints(volume.m_corners, 8), proc, param);
}

void BspNodeCacheCreate() {
  if (s_cache) {
    BspNodeCacheClear();
    return;
  }
  s_cache = static_cast<BSPNODECACHE*>(SMemAlloc(sizeof(BSPNODECACHE), __FILE__, __LINE__, SMEM_FLAG_ZERO));
}

// All zero is the state of a new block: every key is null, so each set is empty.
void BspNodeCacheClear() {
  if (s_cache) {
    memset(static_cast<void*>(s_cache), 0, sizeof(BSPNODECACHE));
  }
}

void BspNodeCacheDestroy() {
  if (s_cache) {
    SMEM_FREE(s_cache);
    s_cache = nullptr;
  }
}

bool BspNodeCacheExists() { return s_cache != nullptr; }

// The returned entry stays in the cache's own storage. A later lookup may reuse its way for
// another leaf, so the pointer should not be kept across lookups.
const BSPNODECACHEENTRY* BspNodeCacheLookup(const CAaBspLeaf& leaf, const MOPOLY* faceFlags, const MOVEC3* vertices,
                                            const MOINDEX* faceVertexIndices) {
  BRASK_ASSERT(s_cache);
  uint32_t set = CacheSet(leaf.node);
  const MOBSPNODE** keys = s_cache->keys[set];
  uint32_t way = 0;
  while (way < BSPNODECACHE_WAYS && keys[way]) {
    if (keys[way] == leaf.node) {
      // A leaf found too large before returns null at once, without being gathered again.
      const BSPNODECACHEENTRY* found = &s_cache->entries[set][way];
      return found->status == BSPNODECACHE_USABLE ? found : nullptr;
    }
    ++way;
  }
  if (way == BSPNODECACHE_WAYS) {
    // One counter serves all sets, so the way replaced does not depend on age or use.
    way = ++s_replacement % BSPNODECACHE_WAYS;
  }
  // The key is stored before the entry is built, so that a failed build is remembered as well.
  keys[way] = leaf.node;
  BSPNODECACHEENTRY* entry = &s_cache->entries[set][way];
  memset(static_cast<void*>(entry), 0, sizeof(*entry));
  entry->node = leaf.node;
  if (leaf.faceCount > BSPNODECACHE_MAX_FACES) {
    entry->status = BSPNODECACHE_TOO_MANY_FACES;
    return nullptr;
  }
  uint16_t table[VERTEX_TABLE_SIZE];
  uint16_t local[VERTEX_TABLE_SIZE];
  memset(table, 0xFF, sizeof(table));
  for (uint32_t f = 0; f < leaf.faceCount; ++f) {
    uint16_t face = leaf.faces[f].value;
    for (uint32_t k = 0; k < 3; ++k) {
      uint16_t index = faceVertexIndices[face * 3u + k].value;
      // 0xFFFF marks a free slot; a group of 65,536 vertices may still name that
      // vertex: the leaf is then tested without the cache.
      if (index == 0xFFFF) {
        entry->status = BSPNODECACHE_TOO_MANY_VERTICES;
        return nullptr;
      }
      // Linear probing: vertices 5 and 1029 both start at slot 5, and the second to arrive moves
      // on to slot 6.
      uint32_t slot = index & (VERTEX_TABLE_SIZE - 1);
      while (table[slot] != 0xFFFF && table[slot] != index) {
        slot = (slot + 1) & (VERTEX_TABLE_SIZE - 1);
      }
      if (table[slot] == 0xFFFF) {
        if (entry->vertexCount == BSPNODECACHE_MAX_VERTICES) {
          entry->status = BSPNODECACHE_TOO_MANY_VERTICES;
          return nullptr;
        }
        table[slot] = index;
        // Shared vertices are stored once: faces (7, 8, 9) and (9, 8, 10) become (0, 1, 2) and (2,
        // 1, 3) over four vertices.
        local[slot] = entry->vertexCount;
        const MOVEC3& v = vertices[index];
        entry->vertices[entry->vertexCount] = C3Vector(v.x, v.y, v.z);
        entry->vertexIndices[entry->vertexCount] = index;
        ++entry->vertexCount;
      }
      entry->faceVertices[f][k] = local[slot];
    }
    entry->faceFlags[f] = uint16_t(faceFlags[face].flags & ~0x80u);
    entry->faceIndices[f] = face;
    entry->faceCount = uint16_t(f + 1);
  }
  return entry;
}

void BspNodeCacheRemove(const MOBSPNODE* leaf) {
  if (!s_cache) {
    return;
  }
  uint32_t set = CacheSet(leaf);
  // Goes on past free ways and past a match, since a leaf can hold several ways. With A, B and C
  // in ways 0 to 2, removing A makes the next lookup of C stop at way 0 and build a second copy
  // there.
  for (uint32_t way = 0; way < BSPNODECACHE_WAYS; ++way) {
    if (s_cache->keys[set][way] == leaf) {
      s_cache->keys[set][way] = nullptr;
      memset(static_cast<void*>(&s_cache->entries[set][way]), 0, sizeof(BSPNODECACHEENTRY));
    }
  }
}

// A leaf held in ways 0 and 2 gives 5; more than one bit means duplicate entries.
uint32_t BspNodeCacheWayMask(const MOBSPNODE* leaf) {
  if (!s_cache) {
    return 0;
  }
  uint32_t set = CacheSet(leaf);
  uint32_t mask = 0;
  for (uint32_t way = 0; way < BSPNODECACHE_WAYS; ++way) {
    if (s_cache->keys[set][way] == leaf) {
      mask |= 1u << way;
    }
  }
  return mask;
}
