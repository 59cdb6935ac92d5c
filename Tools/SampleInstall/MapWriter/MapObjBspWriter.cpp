/*
 * Builds a group's BSP tree by halving its box recursively, then packs the nodes into the 16-byte
 * form a group record stores. Build adds to two lists shared by the whole recursion: nodes, which
 * name their children by number, and face numbers, of which each leaf owns one contiguous range.
 */
#include <cstring>

#include "MapObjWriter.h"

namespace {

class BspBuilder {
public:
  BspBuilder(const WmoGroupRec& group, uint32_t maxLeafFaces) : m_group(group), m_maxLeafFaces(maxLeafFaces) {}

  // Appends the node of cell (and its subtree, nodes in preorder); returns its number.
  uint16_t Build(const WmoBox& cell, const std::vector<uint32_t>& faces, int depth) {
    uint16_t self = uint16_t(m_nodes.size());
    // The slot is taken before the recursion, so a parent precedes its subtree and the root is
    // node 0. The finished node is stored by index, since the children's appends may move the
    // vector.
    m_nodes.emplace_back();
    int axis = LongestAxis(cell);
    float split = (Coord(cell.min, axis) + Coord(cell.max, axis)) * 0.5f;
    std::vector<uint32_t> lower, upper;
    for (uint32_t face : faces) {
      float lo, hi;
      Extent(face, axis, &lo, &hi);
      // Both tests include the plane: with the split at 5, a face from 4 to 5 goes to both sides,
      // one from 1 to 4 only to the lower.
      if (lo <= split) lower.push_back(face);
      if (hi >= split) upper.push_back(face);
    }
    // If both halves keep every face, the split has separated nothing. If just one half does,
    // splitting goes on with a smaller cell, and the other half becomes an empty leaf.
    if (faces.size() <= m_maxLeafFaces || depth >= 16 ||
        (lower.size() == faces.size() && upper.size() == faces.size())) {
      WmoBspNodeRec leaf;
      leaf.faceCount = uint16_t(faces.size());
      leaf.faceStart = uint32_t(m_faces.size());
      for (uint32_t face : faces) m_faces.push_back(uint16_t(face));
      m_nodes[self] = leaf;
      return self;
    }
    WmoBox lowerCell = cell, upperCell = cell;
    SetCoord(&lowerCell.max, axis, split);
    SetCoord(&upperCell.min, axis, split);
    WmoBspNodeRec node;
    node.flags = uint16_t(axis);
    node.split = split;
    node.lowerChild = Build(lowerCell, lower, depth + 1);
    node.upperChild = Build(upperCell, upper, depth + 1);
    m_nodes[self] = node;
    return self;
  }

  std::vector<WmoBspNodeRec> m_nodes;
  std::vector<uint16_t> m_faces;

private:
  static float Coord(const WmoVec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
  static void SetCoord(WmoVec3* v, int axis, float value) { (axis == 0 ? v->x : axis == 1 ? v->y : v->z) = value; }

  // Ties go to the earlier axis: a cell of 4 by 4 by 2 is split on x.
  static int LongestAxis(const WmoBox& cell) {
    float dx = cell.max.x - cell.min.x, dy = cell.max.y - cell.min.y, dz = cell.max.z - cell.min.z;
    return dx >= dy && dx >= dz ? 0 : dy >= dz ? 1 : 2;
  }

  void Extent(uint32_t face, int axis, float* lo, float* hi) const {
    *lo = *hi = Coord(m_group.vertices[m_group.indices[face * 3]], axis);
    for (uint32_t k = 1; k < 3; ++k) {
      float c = Coord(m_group.vertices[m_group.indices[face * 3 + k]], axis);
      *lo = c < *lo ? c : *lo;
      *hi = c > *hi ? c : *hi;
    }
  }

  const WmoGroupRec& m_group;
  uint32_t m_maxLeafFaces;
};

}  // namespace

// The file order differs from the struct's: flags at 0, children at 2 and 4, face count at 6, face
// start at 8 and the split's float bits at 12.
std::array<uint8_t, 16> MapWmoBspNode(const WmoBspNodeRec& node) {
  std::array<uint8_t, 16> bytes{};
  auto put16 = [&](size_t at, uint16_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
  };
  put16(0, node.flags);
  put16(2, node.lowerChild);
  put16(4, node.upperChild);
  put16(6, node.faceCount);
  uint32_t split;
  std::memcpy(&split, &node.split, 4);
  for (size_t i = 0; i < 4; ++i) {
    bytes[8 + i] = uint8_t(node.faceStart >> (8 * i));
    bytes[12 + i] = uint8_t(split >> (8 * i));
  }
  return bytes;
}

void MapWmoBuildBsp(WmoGroupRec* group, uint32_t maxLeafFaces) {
  // Indices left over after the last full triangle are ignored: 7 indices give 2 faces.
  std::vector<uint32_t> faces(group->indices.size() / 3);
  for (uint32_t i = 0; i < faces.size(); ++i) faces[i] = i;
  BspBuilder builder(*group, maxLeafFaces);
  // The cells are fractions of the group's box, so the box, vertices and indices must be set
  // before the tree is built.
  builder.Build(group->box, faces, 0);
  group->bspNodes.clear();
  for (const WmoBspNodeRec& node : builder.m_nodes) group->bspNodes.push_back(MapWmoBspNode(node));
  group->bspFaces = builder.m_faces;
}
