/*
 * Builds a small hut as a root record and two groups, a shell and a room, and returns the three as
 * written files. MapSampleHutFiles fills the root first, because Shell and Room take their names'
 * offsets and boxes from it. Each of them feeds quads and triangles to a Builder, which appends
 * vertices to the group at once but holds faces back until Finish sorts them into batches. The
 * records refer to one another by index: group 0 is the shell and group 1 the room in the root's
 * list, the portal references and the file names alike.
 */
#include "SampleHut.h"

#include "MapObjWriter.h"

namespace {

using namespace MapObjFormat;

constexpr uint32_t kTwoSided = 0x4;
// The values index root.materials and set the batch order. Finish loops up to kBasin, so a
// material added after it needs that bound moved and the materials list enlarged.
enum Material : uint8_t { kBrick, kThatch, kPlanks, kBasin };

// A group's geometry built face by face, one batch per material in the order the
// materials first appear.
class Builder {
public:
  // Keeps a pointer to the group without owning it, so the group must outlive the builder.
  explicit Builder(WmoGroupRec* g) : m_g(g) {}

  // A quad a-b-c-d as two faces.
  void Quad(const WmoVec3& a, const WmoVec3& b, const WmoVec3& c, const WmoVec3& d, const WmoVec3& n, uint8_t mtl) {
    // The corners go round the edge in order, and the two faces share the diagonal a-c. Each call
    // adds four vertices of its own, so neighbouring quads can differ in normal and texture
    // coordinates at a shared corner.
    uint16_t first = Vertex(a, n, 0, 0);
    Vertex(b, n, 1, 0);
    Vertex(c, n, 1, 1);
    Vertex(d, n, 0, 1);
    Face(first, uint16_t(first + 1), uint16_t(first + 2), mtl);
    Face(first, uint16_t(first + 2), uint16_t(first + 3), mtl);
  }
  void Triangle(const WmoVec3& a, const WmoVec3& b, const WmoVec3& c, const WmoVec3& n, uint8_t mtl) {
    uint16_t first = Vertex(a, n, 0, 0);
    Vertex(b, n, 1, 0);
    Vertex(c, n, 0.5f, 1);
    Face(first, uint16_t(first + 1), uint16_t(first + 2), mtl);
  }
  // Sorts the faces by material into batches; returns the batch count.
  uint16_t Finish() {
    std::vector<std::array<uint8_t, 2>> faces;
    std::vector<uint16_t> indices;
    // One pass over the faces for each material, so batches follow the enum and faces of one
    // material keep the order they were added in.
    for (uint8_t mtl = 0; mtl <= kBasin; ++mtl) {
      WmoBatchRec batch;
      batch.firstIndex = uint32_t(indices.size());
      batch.material = mtl;
      // Starts at the largest 16-bit value so that the first index seen lowers it.
      batch.firstVertex = 0xFFFF;
      for (size_t f = 0; f < m_faces.size(); ++f) {
        if (m_faces[f][1] != mtl) continue;
        faces.push_back(m_faces[f]);
        for (int k = 0; k < 3; ++k) {
          // Face f owns indices 3f to 3f + 2; they are copied along with the face, which keeps the
          // two lists in step after sorting.
          uint16_t v = m_indices[3 * f + size_t(k)];
          indices.push_back(v);
          if (v < batch.firstVertex) batch.firstVertex = v;
          if (v > batch.lastVertex) batch.lastVertex = v;
        }
      }
      batch.indexCount = uint16_t(indices.size() - batch.firstIndex);
      // A material without faces adds no batch and leaves the index list untouched.
      if (!batch.indexCount) continue;
      for (int k = 0; k < 3; ++k) {
        // Uses the whole group's box, which must be set before Finish. Conversion to an integer
        // cuts towards zero, and the margin of 1 makes up for it: a maximum of 5.5 becomes 6, a
        // minimum of -5.5 becomes -6.
        batch.box[k] = int16_t(m_g->box.min.*kAxes[k] - 1);
        batch.box[3 + k] = int16_t(m_g->box.max.*kAxes[k] + 1);
      }
      m_g->batches.push_back(batch);
    }
    // Replaces the group's lists with the sorted ones; code that refers to faces by number has to
    // run after this.
    m_g->faces = faces;
    m_g->indices = indices;
    return uint16_t(m_g->batches.size());
  }

private:
  // Pointers to members let the box loop address x, y and z by number.
  static constexpr float WmoVec3::*kAxes[3] = {&WmoVec3::x, &WmoVec3::y, &WmoVec3::z};

  // Returns the new vertex's index in 16 bits, which limits a group to 65,536 vertices.
  uint16_t Vertex(const WmoVec3& p, const WmoVec3& n, float u, float v) {
    m_g->vertices.push_back(p);
    m_g->normals.push_back(n);
    m_g->texCoords.push_back({{u, v}});
    return uint16_t(m_g->vertices.size() - 1);
  }
  void Face(uint16_t a, uint16_t b, uint16_t c, uint8_t mtl) {
    m_faces.push_back({{0, mtl}});
    m_indices.insert(m_indices.end(), {a, b, c});
  }

  WmoGroupRec* m_g;
  std::vector<std::array<uint8_t, 2>> m_faces;
  std::vector<uint16_t> m_indices;
};

constexpr float W = kMapSampleHutHalfWidth;
constexpr float H = kMapSampleHutEaves;
constexpr float kDoorHalfWidth = 1.0f;
constexpr float kDoorHeight = 2.5f;

WmoGroupRec Shell(const WmoRootRec& root) {
  WmoGroupRec g;
  g.flags = kGroupExterior;
  g.nameOffset = MapWmoGroupNameOffset(root, 0);
  // Shared with the root's entry, so the two files give the same bounds.
  g.box = root.groups[0].box;
  g.groupId = kMapSampleHutShellGroupId;
  g.liquidType = 15;
  g.portalRefCount = 1;
  Builder b(&g);
  // Three whole walls, then the doorway's wall in three pieces.
  b.Quad({W, -W, 0}, {W, W, 0}, {W, W, H}, {W, -W, H}, {1, 0, 0}, kBrick);
  b.Quad({-W, W, 0}, {W, W, 0}, {W, W, H}, {-W, W, H}, {0, 1, 0}, kBrick);
  b.Quad({W, -W, 0}, {-W, -W, 0}, {-W, -W, H}, {W, -W, H}, {0, -1, 0}, kBrick);
  const float d = kDoorHalfWidth;
  // The pieces stand left of, right of and above an opening from -1 to 1 in Y and up to 2.5 in
  // height, the same rectangle the portal covers.
  b.Quad({-W, -W, 0}, {-W, -d, 0}, {-W, -d, H}, {-W, -W, H}, {-1, 0, 0}, kBrick);
  b.Quad({-W, d, 0}, {-W, W, 0}, {-W, W, H}, {-W, d, H}, {-1, 0, 0}, kBrick);
  b.Quad({-W, -d, kDoorHeight}, {-W, d, kDoorHeight}, {-W, d, H}, {-W, -d, H}, {-1, 0, 0}, kBrick);
  // A pyramid roof overhanging the walls.
  const float e = W + 0.5f;
  const WmoVec3 top{0, 0, kMapSampleHutTop};
  b.Triangle({e, -e, H}, {e, e, H}, top, {0.70710677f, 0, 0.70710677f}, kThatch);
  b.Triangle({e, e, H}, {-e, e, H}, top, {0, 0.70710677f, 0.70710677f}, kThatch);
  b.Triangle({-e, e, H}, {-e, -e, H}, top, {-0.70710677f, 0, 0.70710677f}, kThatch);
  b.Triangle({-e, -e, H}, {e, -e, H}, top, {0, -0.70710677f, 0.70710677f}, kThatch);
  g.extBatchCount = b.Finish();
  // The walls and roof stop what the world's queries send against them (a camera
  // behind a player by the wall, a unit walking into it).
  MapWmoBuildBsp(&g, 8);
  return g;
}

WmoGroupRec Room(const WmoRootRec& root) {
  WmoGroupRec g;
  g.nameOffset = MapWmoGroupNameOffset(root, 1);
  g.box = root.groups[1].box;
  g.groupId = kMapSampleHutRoomGroupId;
  g.liquidType = 15;
  // The root's portal references are one flat list from which each group takes a run: the shell
  // has entry 0, the room entry 1.
  g.firstPortalRef = 1;
  g.portalRefCount = 1;
  Builder b(&g);
  const float f = W - 0.2f;
  b.Quad({-f, -f, 0.02f}, {f, -f, 0.02f}, {f, f, 0.02f}, {-f, f, 0.02f}, {0, 0, 1}, kPlanks);
  b.Quad({-f, -f, H - 0.1f}, {f, -f, H - 0.1f}, {f, f, H - 0.1f}, {-f, f, H - 0.1f}, {0, 0, -1}, kPlanks);
  g.intBatchCount = b.Finish();
  // Lamp-lit warm near the lamp's wall, dimmer towards the door.
  g.colours = {0xFF806040, 0xFFC09060, 0xFFC09060, 0xFF806040, 0xFF604830, 0xFF906C48, 0xFF906C48, 0xFF604830};
  g.lightRefs = {0};
  // One leaf holding every face: flags 4 (leaf), no children.
  std::array<uint8_t, 16> leaf{};
  leaf[0] = 4;
  leaf[2] = leaf[3] = leaf[4] = leaf[5] = 0xFF;
  // The count is a single byte, so this one-leaf form holds up to 255 faces; the two quads here
  // make 4.
  leaf[6] = uint8_t(g.faces.size());
  g.bspNodes = {leaf};
  for (uint16_t i = 0; i < g.faces.size(); ++i) g.bspFaces.push_back(i);
  g.hasLiquid = true;
  WmoLiquidRec& basin = g.liquid;
  // One tile needs 2 x 2 vertices, hence the four depths and four heights below. Changing the tile
  // count means resizing those lists too.
  basin.xverts = basin.yverts = 2;
  basin.xtiles = basin.ytiles = 1;
  basin.corner = {kMapSampleHutBasinX, kMapSampleHutBasinY, kMapSampleHutBasinZ};
  basin.material = kBasin;
  basin.depths.assign(4, 20);
  basin.heights.assign(4, kMapSampleHutBasinZ);
  basin.tiles = {0};  // water
  return g;
}

}  // namespace

std::vector<MapFile> MapSampleHutFiles() {
  WmoRootRec root;
  root.ambient = 0xFF303030;
  root.mapObjId = kMapSampleHutId;
  const float e = W + 0.5f;
  root.box = {{-e, -e, 0}, {e, e, kMapSampleHutTop}};
  // One entry for each value of the Material enum.
  root.materials.resize(4);
  root.materials[kBrick].flags = kTwoSided;
  root.materials[kBrick].texture1 = kMapSampleHutBrick;
  root.materials[kThatch].flags = kTwoSided;
  root.materials[kThatch].texture1 = kMapSampleHutThatch;
  root.materials[kPlanks].flags = kTwoSided;
  root.materials[kPlanks].texture1 = kMapSampleHutFloor;
  root.materials[kBasin].texture1 = kMapSampleHutFloor;
  root.materials[kBasin].colour2 = 0xFF3060A0;
  root.groups.resize(2);
  root.groups[0] = {kGroupExterior, root.box, "shell"};
  root.groups[1] = {0, {{-W, -W, 0}, {W, W, H}}, "room"};
  // The doorway, facing -X: the shell lies on the positive side of the plane.
  const float d = kDoorHalfWidth;
  root.portalVertices = {{-W, -d, 0}, {-W, d, 0}, {-W, d, kDoorHeight}, {-W, -d, kDoorHeight}};
  // Four vertices from index 0. The plane is -x - 5 = 0: a point outside at x = -6 gives 1, the
  // room's centre gives -5.
  root.portals.push_back({0, 4, {{-1, 0, 0}, -W}});
  // Each entry holds the portal, the group it leads to and the side of the plane its owner is on:
  // the shell leads to group 1 from the positive side, the room back to group 0 from the negative.
  root.portalRefs.push_back({0, 1, 1});
  root.portalRefs.push_back({0, 0, -1});
  // The room's lightRefs name this light by its index, 0. It hangs at (4, 0, 4), below the ceiling
  // at 4.4.
  root.lights.resize(1);
  root.lights[0].type = 0;
  root.lights[0].colour = 0xFFFFD8A0;
  root.lights[0].position = {W - 1.0f, 0, H - 0.5f};
  root.lights[0].intensity = 1.5f;
  root.lights[0].attenStart = 1.0f;
  root.lights[0].attenEnd = 9.0f;
  root.doodadSets.push_back({"Set_$DefaultGlobal", 0, 0});
  root.fogs.resize(1);
  // The group files are named by index, so Shell must go with 0 and Room with 1, matching
  // root.groups.
  return {{kMapSampleHut, MapWriteWmoRoot(root)},
          {MapWmoGroupFileName(kMapSampleHut, 0), MapWriteWmoGroup(Shell(root))},
          {MapWmoGroupFileName(kMapSampleHut, 1), MapWriteWmoGroup(Room(root))}};
}

MapSampleBox MapSampleHutBox(const MapSampleSpawn& spawn) {
  // Shifts the local box without turning it, which holds as long as local and world axes agree. A
  // spawn at (100, 200, 10) puts the centre at (140, 190) and gives (134.5, 184.5, 10) to (145.5,
  // 195.5, 16.5).
  const float e = W + 0.5f, x = spawn.x + kMapSampleHutOffsetX, y = spawn.y + kMapSampleHutOffsetY;
  return {{x - e, y - e, spawn.z}, {x + e, y + e, spawn.z + kMapSampleHutTop}};
}
