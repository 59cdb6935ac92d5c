/*
 * Builds the records of a small map object in memory, for a writer to turn into file images. The
 * root record comes first, and each group record is then derived from it, taking its name offset,
 * flags and box from the root so that the two agree. The groups share the same square of geometry
 * and differ in batches, references and liquid, which gives each of them optional parts the other
 * lacks.
 */
#include "MapObjFixture.h"

WmoRootRec MapObjFixtureRoot() {
  WmoRootRec root;
  root.ambient = 0xFF202020;
  root.mapObjId = 7;
  root.box = {{-10, -10, 0}, {10, 10, 8}};
  root.materials.resize(3);
  root.materials[0].texture1 = "World\\Hall\\Wall.qep";
  root.materials[0].texture2 = "World\\Hall\\WallGlow.qep";
  root.materials[1].texture1 = "World\\Hall\\Floor.qep";
  // First name empty: neither texture is made, however the second is named.
  root.materials[2].texture2 = "World\\Hall\\Unused.qep";
  root.materials[2].colour2 = 0xFF3060A0;
  // The two group boxes split the root's box at x = 0.
  root.groups.push_back({0, {{-10, -10, 0}, {0, 10, 8}}, "Hall"});
  root.groups.push_back({0x8, {{0, -10, 0}, {10, 10, 8}}, "Pool"});
  root.skyBox = "Environments\\Sky.mdx";
  // The portal's four corners lie in the plane x = 0, where the group boxes meet.
  root.portalVertices = {{0, -2, 0}, {0, 2, 0}, {0, 2, 4}, {0, -2, 4}};
  root.portals.push_back({0, 4, {{1, 0, 0}, 0}});
  root.portalRefs.push_back({0, 1, 1});
  root.portalRefs.push_back({0, 0, -1});
  root.visibleVertices = {{1, 2, 3}};
  root.visibleBlocks = {0x00010000};
  root.lights.resize(1);
  root.lights[0].position = {-5, 0, 6};
  root.doodadSets.push_back({"Set_$DefaultGlobal", 0, 1});
  root.doodads.resize(1);
  root.doodads[0].model = "World\\Hall\\Lamp.mdx";
  root.fogs.resize(1);
  root.fogs[0].outerRadius = 20;
  root.hasConvexVolume = true;
  // With normal dot point plus distance equal to zero, this is the plane z = 8, the top of the
  // root box.
  root.convexVolume.push_back({{0, 0, 1}, -8});
  return root;
}

// The index is used on the root's groups unchecked, so root must already hold that group.
WmoGroupRec MapObjFixtureGroup(const WmoRootRec& root, int group) {
  WmoGroupRec g;
  g.nameOffset = MapWmoGroupNameOffset(root, size_t(group));
  g.flags = root.groups[size_t(group)].flags;
  g.box = root.groups[size_t(group)].box;
  g.groupId = 100 + uint32_t(group);
  g.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  g.normals.assign(4, {0, 0, 1});
  g.texCoords = {{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}};
  g.faces = {{{0x1, 0}}, {{0x0, 1}}};
  // Two triangles, 0 1 2 and 0 2 3, cover the square from (-1, -1) to (1, 1).
  g.indices = {0, 1, 2, 0, 2, 3};
  if (group == 0) {
    g.firstPortalRef = 1;
    g.portalRefCount = 1;
    g.transBatchCount = 1;
    g.intBatchCount = 1;
    g.fogs[0] = 0;
    // The wall batch draws the first triangle, whose highest vertex is 2; the floor batch starts
    // at index 3 and draws the second, which reaches vertex 3.
    WmoBatchRec wall;
    wall.indexCount = 3;
    wall.lastVertex = 2;
    wall.material = 0;
    WmoBatchRec floor;
    floor.firstIndex = 3;
    floor.indexCount = 3;
    floor.lastVertex = 3;
    floor.material = 1;
    g.batches = {wall, floor};
    g.colours = {0x10203040, 0x10203040, 0x10203040, 0x10203040};
    g.lightRefs = {0};
    g.doodadRefs = {0};
    WmoBspNodeRec leaf;
    // The single leaf holds both faces, matching the two entries of bspFaces.
    leaf.faceCount = 2;
    g.bspNodes = {MapWmoBspNode(leaf)};
    g.bspFaces = {0, 1};
    g.hasPortalBlocks = true;
    g.stripIndices = {0, 1, 3, 2};
    g.stripBatches = {{0, 4}, {1, 3}};
  } else {
    g.extBatchCount = 1;
    WmoBatchRec ground;
    ground.indexCount = 6;
    ground.lastVertex = 3;
    ground.material = 1;
    g.batches = {ground};
    g.liquidType = 15;
    g.hasLiquid = true;
    // Vertices number one more than tiles along each axis: 3 by 2 vertices need six depths and
    // heights, 2 by 1 tiles need two tile bytes.
    g.liquid.xverts = 3;
    g.liquid.yverts = 2;
    g.liquid.xtiles = 2;
    g.liquid.ytiles = 1;
    g.liquid.corner = {0, -4, 0};
    g.liquid.material = 2;
    g.liquid.depths = {10, 20, 30, 40, 50, 60};
    g.liquid.heights = {1, 1, 1, 1, 1, 1};
    g.liquid.tiles = {0x00, 0x4F};
    // Wrong on purpose: the next chunk lies where the tile bytes end.
    g.liquid.sizeField = 7;
    g.stripIndices = {0, 1, 3, 2};
    g.stripBatches = {{0, 4}};
  }
  return g;
}
