/*
 * Builds one root record and one group record per room as plain data, using fixed coordinates.
 * RoomBox feeds both sides, so the box the root lists for a room is the one its group's geometry
 * fills. The root must be made first, because a group copies its flags and looks up its name
 * offset there by room number.
 */
#include "TwoRoomWmo.h"

using namespace TwoRoomWmo;

namespace {

// x0 is the far wall, x1 the open side (0).
WmoBox RoomBox(int room) { return room == kWest ? WmoBox{{-10, -5, 0}, {0, 5, 4}} : WmoBox{{0, -5, 0}, {10, 5, 4}}; }

}  // namespace

WmoRootRec MapTwoRoomRoot() {
  WmoRootRec root;
  root.ambient = 0xFF303030;
  root.mapObjId = 42;
  root.box = {{-10, -5, 0}, {10, 5, 4}};
  root.materials.resize(2);
  root.materials[0].texture1 = "World\\wmo\\Test\\Brick.qep";
  root.materials[1].texture1 = "World\\wmo\\Test\\Water.qep";
  // Push order matters: the room number indexes this list, so West must land at 0 and East at 1.
  root.groups.push_back({0, RoomBox(kWest), "West"});
  root.groups.push_back({MapObjFormat::kGroupExterior, RoomBox(kEast), "East"});
  root.portalVertices = {{0, -5, 0}, {0, 5, 0}, {0, 5, 4}, {0, -5, 4}};
  root.portals.push_back({0, 4, {{1, 0, 0}, 0}});
  // The sign of a reference's side names the half-space that faces into its group.
  root.portalRefs.push_back({0, kEast, -1});
  root.portalRefs.push_back({0, kWest, 1});
  root.lights.resize(1);
  root.lights[0].position = {-5, 0, 3};
  root.lights[0].colour = 0xFFFFC080;
  root.lights[0].attenEnd = 8;
  root.doodadSets.push_back({"Set_$DefaultGlobal", 0, 1});
  root.doodads.resize(1);
  root.doodads[0].model = "World\\wmo\\Test\\Lamp.mdx";
  root.doodads[0].position = {-5, 0, 0};
  root.fogs.resize(1);
  return root;
}

// Expects the root from MapTwoRoomRoot and a room of kWest or kEast; RoomBox treats any number but
// kWest as East.
WmoGroupRec MapTwoRoomGroup(const WmoRootRec& root, int room) {
  WmoGroupRec g;
  const WmoBox box = RoomBox(room);
  g.nameOffset = MapWmoGroupNameOffset(root, size_t(room));
  g.flags = root.groups[size_t(room)].flags;
  g.box = box;
  g.groupId = 1 + uint32_t(room);
  // Each room owns the single reference at its own index: West takes entry 0, which leads to East,
  // and East takes entry 1, which leads back.
  g.firstPortalRef = uint16_t(room);
  g.portalRefCount = 1;
  float far = room == kWest ? box.min.x : box.max.x;
  float open = 0;
  // 0-3 on the floor, 4-7 under the ceiling; each quartet far-south, far-north,
  // open-north, open-south.
  for (float z : {box.min.z, box.max.z}) {
    g.vertices.push_back({far, -5, z});
    g.vertices.push_back({far, 5, z});
    g.vertices.push_back({open, 5, z});
    g.vertices.push_back({open, -5, z});
  }
  // Rows follow the Face enum, three indices a face: kFarWall is 4, so its indices start at 12.
  g.indices = {0, 1, 2, 0, 2, 3,   // floor
               4, 6, 5, 4, 7, 6,   // ceiling
               0, 4, 5, 0, 5, 1,   // far wall
               0, 3, 7, 0, 7, 4,   // south wall
               1, 5, 6, 1, 6, 2};  // north wall
  for (const WmoVec3& v : g.vertices) {
    g.normals.push_back({0, 0, v.z == box.min.z ? 1.0f : -1.0f});
    g.texCoords.push_back({{v.x / 4, v.y / 4}});
  }
  g.faces.assign(kFaceCount, {{0x0, 0}});
  WmoBatchRec batch;
  batch.indexCount = uint16_t(g.indices.size());
  // Inclusive: eight vertices give 7.
  batch.lastVertex = uint16_t(g.vertices.size() - 1);
  batch.box[0] = int16_t(box.min.x);
  batch.box[1] = int16_t(box.min.y);
  batch.box[2] = int16_t(box.min.z);
  batch.box[3] = int16_t(box.max.x);
  batch.box[4] = int16_t(box.max.y);
  batch.box[5] = int16_t(box.max.z);
  g.batches = {batch};
  MapWmoBuildBsp(&g, 6);
  if (room == kWest) {
    g.intBatchCount = 1;
    g.colours.assign(g.vertices.size(), 0xFF806040);
    // Both lists hold indices into the root's lights and doodads, which have one entry each.
    g.lightRefs = {0};
    g.doodadRefs = {0};
    return g;
  }
  g.extBatchCount = 1;
  // A 2 x 2 tile basin in the middle of the floor, its last tile dry.
  g.liquidType = 15;
  g.hasLiquid = true;
  WmoLiquidRec& basin = g.liquid;
  // Two tiles a side need three vertices a side, hence nine depths and heights but four tiles.
  basin.xverts = basin.yverts = 3;
  basin.xtiles = basin.ytiles = 2;
  basin.corner = {4, -1, 0.5f};
  basin.material = 1;
  basin.depths.assign(9, 60);
  basin.heights.assign(9, 0.5f);
  basin.tiles = {0x00, 0x00, 0x00, 0x0F};
  return g;
}
