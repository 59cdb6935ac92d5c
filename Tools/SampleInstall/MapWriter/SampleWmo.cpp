/*
 * Fills the root record first, because both groups look up their name offsets in it, then builds
 * the groups from the same square at heights 0 and 10 and serialises all three. The records refer
 * to each other by position: group 0 is the hall and group 1 the roof, and the hall names its
 * light and doodad by their index in the root's lists.
 */
#include "MapObjWriter.h"
#include "SampleMap.h"

namespace {

// A 10 x 10 square at height z, facing up, as two faces of material 0.
void Square(WmoGroupRec* g, float z) {
  g->vertices = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
  g->normals.assign(4, {0, 0, 1});
  g->texCoords = {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}};
  // Both triangles run counter-clockwise seen from above, in agreement with the +Z normals.
  g->indices = {0, 1, 2, 0, 2, 3};
  g->faces = {{{0, 0}}, {{0, 0}}};
  g->box = {{0, 0, z}, {10, 10, z + 1}};
  WmoBatchRec batch;
  // Minimum corner first, then maximum: 3 and 4 are the upper X and Y, while 2 and 5 are both the
  // height of the flat square.
  batch.box[3] = batch.box[4] = 10;
  batch.box[2] = batch.box[5] = int16_t(z);
  batch.indexCount = 6;
  batch.lastVertex = 3;
  g->batches = {batch};
}

}  // namespace

std::vector<MapFile> MapSampleWmoFiles(const std::string& rootName) {
  using namespace MapObjFormat;
  WmoRootRec root;
  root.ambient = 0xFF404040;
  root.mapObjId = 1;
  root.box = {{0, 0, 0}, {10, 10, 11}};
  root.materials.resize(2);
  root.materials[0].texture1 = "Tileset\\Sample\\Rock.tga";
  root.materials[1].texture1 = "Tileset\\Sample\\Grass.tga";
  root.materials[1].colour2 = 0xFF3060A0;
  root.groups.resize(2);
  root.groups[0].name = "hall";
  root.groups[0].box = {{0, 0, 0}, {10, 10, 1}};
  root.groups[1].name = "roof";
  root.groups[1].flags = kGroupExterior;
  root.groups[1].box = {{0, 0, 10}, {10, 10, 11}};
  root.portalVertices = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}};
  // Vertices 0 to 3 and the plane z - 5 = 0, on which all four lie.
  root.portals.push_back({0, 4, {{0, 0, 1}, -5}});
  // Order matters: the hall's range covers entry 0, which leads to group 1, and the roof's
  // firstPortalRef of 1 picks the entry leading back.
  root.portalRefs.push_back({0, 1, 1});
  root.portalRefs.push_back({0, 0, -1});
  root.lights.resize(1);
  root.lights[0].position = {5, 5, 4};
  root.doodadSets.push_back({"Set_$DefaultGlobal", 0, 1});
  root.doodads.resize(1);
  root.doodads[0].model = "World\\Sample\\Lamp.mdx";
  root.doodads[0].position = {5, 5, 0};
  root.fogs.resize(1);

  WmoGroupRec hall;
  Square(&hall, 0);
  hall.nameOffset = MapWmoGroupNameOffset(root, 0);
  hall.portalRefCount = 1;
  hall.intBatchCount = 1;
  hall.colours.assign(4, 0x80FFFFFF);
  hall.lightRefs = {0};
  hall.doodadRefs = {0};
  // One leaf holding both faces: flags 4 (leaf), no children, two faces from 0.
  std::array<uint8_t, 16> leaf{};
  leaf[0] = 4;
  leaf[2] = leaf[3] = leaf[4] = leaf[5] = 0xFF;
  leaf[6] = 2;
  hall.bspNodes = {leaf};
  hall.bspFaces = {0, 1};

  WmoGroupRec roof;
  Square(&roof, 10);
  roof.flags = kGroupExterior;
  roof.nameOffset = MapWmoGroupNameOffset(root, 1);
  roof.firstPortalRef = 1;
  roof.portalRefCount = 1;
  roof.extBatchCount = 1;
  roof.groupId = 2;
  roof.liquidType = 15;
  roof.hasLiquid = true;
  WmoLiquidRec& pool = roof.liquid;
  // 3 x 3 vertices bound 2 x 2 tiles, hence nine depths and heights but four tiles.
  pool.xverts = pool.yverts = 3;
  pool.xtiles = pool.ytiles = 2;
  pool.corner = {1, 1, 10.5f};
  pool.material = 1;
  pool.depths.assign(9, 40);
  pool.heights.assign(9, 10.5f);
  pool.tiles = {0, 0, 0, 15};
  // Triangles 0 1 3 and 3 1 2: the same square as the index list, split along the other diagonal.
  roof.stripIndices = {0, 1, 3, 2};
  roof.stripBatches = {{0, 4}};

  return {{rootName, MapWriteWmoRoot(root)},
          {MapWmoGroupFileName(rootName, 0), MapWriteWmoGroup(hall)},
          {MapWmoGroupFileName(rootName, 1), MapWriteWmoGroup(roof)}};
}
