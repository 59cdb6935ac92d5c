/*
 * Holds the world scene's shared state and prepares it for a frame. The camera update reads the
 * device's matrices and passes what it derives to the frustum, the horizon, the day/night code and
 * the map's streaming view. Map objects, chunks, doodads, liquids and entities are then sorted
 * into buckets by their distance ahead of that camera, so the update has to come before the
 * adding. The other functions answer questions from the same state or clear it when the map
 * changes.
 */
#include "WorldScene.h"

#include <cmath>

#include "DayNight.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "MapEntity.h"
#include "MapLod.h"
#include "MapObjGroup.h"
#include "MapObjWalk.h"
#include "MapState.h"
#include "WaterParticulates.h"
#include "WorldHorizon.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldSceneInternal.h"
#include "WorldSceneView.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

CWorldScene g_worldScene;

namespace {

// A group lit by the outdoor light has no map-object fog of its own.
const uint32_t kGroupExteriorLit = 0x40u;

// The map code reads its streaming view from the scene's camera.
void UpdateMapView(const WORLDSCENECAMERA& camera) {
  WorldSceneViewState& view = g_worldSceneView;
  // A camera placed on its own target has a zero direction. The last normal is kept then, because
  // a zero one would make the plane and the near and far corners below meaningless.
  if (camera.direction.x != 0.0f || camera.direction.y != 0.0f || camera.direction.z != 0.0f)
    view.planeNormal = camera.direction;
  // With this offset, the dot product of the normal and a point, plus the offset, is 0 at the
  // camera and positive ahead of it.
  view.planeOffset = -NQuorrel::Dot(view.planeNormal, camera.position);
  view.cameraPos = camera.position;
  float reach = CWorldState::s_farClip;
  view.viewBox = NQuorrel::CAaBox(camera.position - C3Vector(reach, reach, reach),
                                  camera.position + C3Vector(reach, reach, reach));
  // Corners 0..3 are vertices 0, 8, 136 and 144: bit 0 the smaller y, bit 1 the smaller x.
  view.nearCorner = (view.planeNormal.x > 0.0f ? 2u : 0u) | (view.planeNormal.y > 0.0f ? 1u : 0u);
  // Opposite corners differ in both bits. Looking towards +x and +y, the near corner is 3 (vertex
  // 144, smaller x and y) and the far corner is 3 - 3 = 0 (vertex 0).
  view.farCorner = 3u - view.nearCorner;
}

// The lists one frame fills must be drained before the camera moves for the next. The sort table
// and the liquid lists are not looked at here; WorldSceneListsEmpty covers those as well.
void AssertListsEmpty() {
  const CWorldScene& s = g_worldScene;
  GX_ASSERTT(s.visDoodadList.IsEmpty(), "visDoodadList.Head() == __null");
  GX_ASSERTT(s.visAreaLowList.IsEmpty(), "visAreaLowList.Head() == __null");
  GX_ASSERTT(s.visChunkList.IsEmpty(), "visChunkList.Head() == __null");
  GX_ASSERTT(s.visMapObjDefGroupList.IsEmpty(), "visMapObjDefGroupList.Head() == __null");
  GX_ASSERTT(s.visEntityList.IsEmpty(), "visEntityList.Head() == __null");
  GX_ASSERTT(s.nonVisEntityList.IsEmpty(), "nonVisEntityList.Head() == __null");
  GX_ASSERTT(s.updateChunkList.IsEmpty(), "updateChunkList.Head() == __null");
}

}  // namespace

void WorldSceneForgetMap() {
  CWorldScene& s = g_worldScene;
  WorldSceneClearSortEntries();
  s.visAreaLowList.UnlinkAll();
  s.visChunkList.UnlinkAll();
  s.visDoodadList.UnlinkAll();
  s.visMapObjDefGroupList.UnlinkAll();
  s.visEntityList.UnlinkAll();
  for (WSLiquidList& list : s.visLiquidList) list.UnlinkAll();
  s.nonVisEntityList.UnlinkAll();
  s.updateChunkList.UnlinkAll();
  // The liquid and fog queries follow these pointers once they have found them set, so they must
  // not outlive the map they point into.
  s.camMapObjDef = nullptr;
  s.camMapObj = nullptr;
  s.camMapObjGroup = nullptr;
  s.sceneCamMapObjDef = nullptr;
  s.inGroupCount = 0;
  s.camMapObjName[0] = '\0';
  s.camMapObjPos[0] = '\0';
  g_mapObjScene.callbackDef = nullptr;
  g_mapObjScene.currentDef = nullptr;
  CMapState::s_lightTarget = nullptr;
  QueryBatchReset();
}

void WorldSceneInitialize() {
  // Nothing of an earlier world stays listed.
  CWorldScene& s = g_worldScene;
  WorldSceneForgetMap();
  s.camera = WORLDSCENECAMERA();
  // Gives the day/night code the same starting liquid as the fresh camera, as the two are
  // otherwise set together in WorldSceneUpdateCameraLiquid.
  DayNightSetCameraLiquid(s.camera.liquidType);
  g_worldSceneView = WorldSceneViewState();
  // A unit normal to start from, for the case that the first camera update has no direction to
  // supply.
  g_worldSceneView.planeNormal = C3Vector(1.0f, 0.0f, 0.0f);
  BuildChunkLodTables();
}

void WorldSceneShutdown() { WorldSceneFrustumPoolShutdown(); }

// The view, projection and viewport are read back from the device, so they must be set there
// before this call. The order inside matters too: the corners feed the frustum and the liquid
// probe, and the direction feeds the plane and the map view.
void WorldSceneUpdateCamera(const C3Vector* position, const C3Vector* target) {
  AssertListsEmpty();
  WORLDSCENECAMERA& cam = g_worldScene.camera;
  cam.position = *position;
  cam.target = *target;
  C3Vector dir = *target - *position;
  float length = std::sqrt(NQuorrel::Dot(dir, dir));
  // Coinciding points give a zero direction instead of a division by zero. The plane below is then
  // zero as well, and a sphere's distance comes out as minus its radius, which lands in bucket 0.
  cam.direction = length > 0.0f ? dir * (1.0f / length) : C3Vector(0.0f, 0.0f, 0.0f);
  // A vertical plane through the camera, so height plays no part in sorting. The normal is not
  // brought back to unit length: with the camera pitched 60 degrees down it is 0.5 long, and
  // something 100 yards ahead on the level counts as 50.
  cam.plane = NQuorrel::C4Plane(C3Vector(cam.direction.x, cam.direction.y, 0.0f),
                                -(position->x * cam.direction.x + position->y * cam.direction.y));
  C44Matrix view;
  GxXformView(&view);
  GxXformProjection(&cam.projection);
  GxXformViewport(&cam.viewport[0], &cam.viewport[1], &cam.viewport[2], &cam.viewport[3], &cam.viewport[4],
                  &cam.viewport[5]);
  // The device's view takes camera-relative points; after this shift the scene's copy takes world
  // points, which the horizon and frustum code are given.
  view.Translate(C3Vector(-position->x, -position->y, -position->z));
  cam.view = view;
  cam.viewProjection = cam.view * cam.projection;
  GxuXformFrustumCorners(cam.view, cam.projection, cam.corners);
  cam.cornerBox = NQuorrel::CAaBox::FromPoints(cam.corners, 8);
  WorldSceneFrustumBegin(cam.corners);
  WorldSceneHorizonSetView(cam.viewProjection, cam.projection, cam.position, cam.target);
  WorldSceneUpdateCameraLiquid();
  // Bit 1 stands for x and bit 0 for y. The comparisons are strict, so the two values are
  // complements only when both axes differ: looking straight along +x gives 2 and 0, not 2 and 1.
  cam.quadrantA = (target->x > position->x ? 2u : 0u) + (target->y > position->y ? 1u : 0u);
  cam.quadrantB = (target->x < position->x ? 2u : 0u) + (target->y < position->y ? 1u : 0u);
  UpdateMapView(cam);
}

void WorldSceneUpdateCameraLiquid() {
  CWorldScene& s = g_worldScene;
  WORLDSCENECAMERA& cam = s.camera;
  C3Vector probe = cam.position;
  // Only the height of the probe is lowered, to the lowest of the first four corners. With the
  // camera at z 10.2 and a corner at 9.9 the liquid is looked up at 9.9, so the view counts as
  // submerged before the camera's own position is.
  for (uint32_t i = 0; i < 4; ++i)
    if (cam.corners[i].z < probe.z) probe.z = cam.corners[i].z;
  // Inside a map object's group the group itself is asked, with the probe taken into the object's
  // local space by the inverse matrix; elsewhere the world query takes the world point.
  uint32_t type;
  if (s.camMapObjDef && s.camMapObj && s.camMapObjGroup)
    type = s.camMapObjGroup->GetLiquid(probe * s.camMapObjDef->m_invMat);
  else
    type = CWorldQueries::GetLiquidAtPoint(probe);
  // Read before it is overwritten, since the branches below act on the change from one type to the
  // next.
  uint32_t previous = cam.liquidType;
  cam.liquidType = type;
  DayNightSetCameraLiquid(type);
  if (type == WORLD_SCENE_NO_LIQUID) {
    if (previous != WORLD_SCENE_NO_LIQUID) DayNightUpdate();
  } else if (CWaterParticulates* specks = CWorldState::s_waterParticulates) {
    // The low two bits select the kind, while changes are detected on the whole type. Slime
    // switches the specks off on each call; other kinds scatter them only when the type changes,
    // so they are not thrown about anew every frame.
    uint32_t kind = type & 3u;
    bool enabled = (CWorldState::s_enables & CWorldState::Enable_WaterParticulates) != 0;
    if (kind == LQ_SLIME) {
      specks->m_enabled = false;
    } else if (type != previous && enabled) {
      // Fine specks in water and ocean, coarse ones in magma.
      specks->Randomize(type);
      specks->SetSize(kind == LQ_MAGMA ? 1.0f / 9.0f : 1.0f / 36.0f);
      specks->m_enabled = true;
    }
  }
  LiquidRampsFrameStart();
}

const WORLDSCENECAMERA& WorldSceneGetCamera() { return g_worldScene.camera; }
const C3Vector& WorldSceneCameraPosition() { return g_worldScene.camera.position; }

// False means no map-object fog applies at the camera, and fogs and factor are then left
// unwritten. A group with a liquid type of its own is refused too, whatever liquid the camera is
// in.
bool QueryCameraMapObjFog(MOFOGSETTING fogs[2], float* factor) {
  const CWorldScene& s = g_worldScene;
  if (!s.camMapObjDef || !s.camMapObj || !s.camMapObjGroup) return false;
  if ((s.camMapObjGroup->m_flags & kGroupExteriorLit) || s.camMapObjGroup->m_liquidType != LIQUID_NONE) return false;
  return MapObjGroupFogAt(s.camMapObj, s.camMapObjGroup, WorldSceneCameraPosition() * s.camMapObjDef->m_invMat, fogs,
                          factor);
}
const WORLDSCENESTATS& WorldSceneGetStats() { return g_worldScene.stats; }

// Buckets are about 33 yards deep: subtracting 0.5 before rounding works as rounding down, so 50
// yards gives 1.5 - 0.5 = 1. Distances behind the camera, and a distance that is not a number, go
// to bucket 0. Past the last bucket the result is WORLD_SCENE_BUCKETS, which is no valid index, so
// a caller must test for it before using the table.
uint32_t WorldSceneBucket(float distance) {
  float b = std::nearbyint(distance * 0.03f - 0.5f);
  if (!(b >= 0.0f)) return 0;
  return b > float(WORLD_SCENE_BUCKETS - 1) ? WORLD_SCENE_BUCKETS : uint32_t(b);
}

// Measures to the sphere's nearest point, so a large object sorts by its front: looking level, a
// centre 100 yards ahead with radius 20 gives 80. The result is negative when the sphere reaches
// behind the plane.
float WorldSceneSphereDistance(const C3Vector& centre, float radius) {
  const NQuorrel::C4Plane& plane = g_worldScene.camera.plane;
  return NQuorrel::Dot(plane.normal, centre) + plane.distance - radius;
}

void WorldSceneAddChunk(CMapChunk* chunk, float distance) {
  GX_ASSERTT(chunk, "chunk");
  // Stored even when the chunk proves too far to be listed.
  chunk->m_distance = distance;
  uint32_t bucket = WorldSceneBucket(distance);
  if (bucket >= WORLD_SCENE_BUCKETS) return;
  g_worldScene.sortTable[bucket].chunkList.LinkNode(chunk, BTPL_LINK_BEFORE);
}

void WorldSceneAddDoodadDef(CMapDoodadDef* def) {
  GX_ASSERTT(def, "doodadDef");
  def->m_distance = WorldSceneSphereDistance(def->m_sphereCenter, def->m_sphereRadius);
  uint32_t bucket = WorldSceneBucket(def->m_distance);
  if (bucket >= WORLD_SCENE_BUCKETS) return;
  g_worldScene.sortTable[bucket].doodadDefList.LinkNode(def, BTPL_LINK_BEFORE);
}

void WorldSceneAddMapObjDef(CMapObjDef* def) {
  GX_ASSERTT(def, "mapObjDef");
  def->m_distance = WorldSceneSphereDistance(def->m_sphereCenter, def->m_sphereRadius);
  uint32_t bucket = WorldSceneBucket(def->m_distance);
  if (bucket >= WORLD_SCENE_BUCKETS) return;
  g_worldScene.sortTable[bucket].mapObjDefList.LinkNode(def, BTPL_LINK_BEFORE);
}

void WorldSceneAddLiquid(CChunkLiquid* liquid, uint32_t kind) {
  GX_ASSERTT(liquid, "liquid");
  GX_ASSERTT(kind < LQ_LAST, "type < LQ_LAST");
  liquid->m_frame = 0;
  // A liquid sorts with its owner, so the owner's distance must be up to date before this call.
  // One without an owner goes into the nearest bucket.
  uint32_t bucket = WorldSceneBucket(liquid->m_owner ? liquid->m_owner->m_distance : 0.0f);
  if (bucket >= WORLD_SCENE_BUCKETS) return;
  g_worldScene.sortTable[bucket].liquidList[kind].LinkNode(liquid, BTPL_LINK_BEFORE);
}

void WorldSceneAddEntity(CMapEntity* entity) {
  GX_ASSERTT(entity, "entity");
  entity->m_distance = WorldSceneSphereDistance(entity->m_sphereCenter, entity->m_sphereRadius);
  uint32_t bucket = WorldSceneBucket(entity->m_distance);
  if (bucket >= WORLD_SCENE_BUCKETS) return;
  // Linked with the opposite constant to the other kinds; changing it changes the order of
  // entities within a bucket.
  g_worldScene.sortTable[bucket].entityList.LinkNode(entity, BTPL_LINK_AFTER);
}

// Counts chunks waiting in the buckets and those on the visible list; updateChunkList is not
// walked.
uint32_t WorldSceneChunkCount() {
  uint32_t count = 0;
  for (const CWSortEntry& entry : g_worldScene.sortTable)
    for (CMapChunk* c = entry.chunkList.Head(); c; c = entry.chunkList.Next(c)) ++count;
  for (CMapChunk* c = g_worldScene.visChunkList.Head(); c; c = g_worldScene.visChunkList.Next(c)) ++count;
  return count;
}

bool WorldSceneListsEmpty() {
  const CWorldScene& s = g_worldScene;
  for (const CWSortEntry& e : s.sortTable) {
    if (!e.chunkList.IsEmpty() || !e.doodadDefList.IsEmpty() || !e.mapObjDefList.IsEmpty() || !e.entityList.IsEmpty())
      return false;
    for (const WSLiquidList& l : e.liquidList)
      if (!l.IsEmpty()) return false;
  }
  for (const WSLiquidList& l : s.visLiquidList)
    if (!l.IsEmpty()) return false;
  return s.visAreaLowList.IsEmpty() && s.visChunkList.IsEmpty() && s.visDoodadList.IsEmpty() &&
         s.visMapObjDefGroupList.IsEmpty() && s.visEntityList.IsEmpty() && s.nonVisEntityList.IsEmpty() &&
         s.updateChunkList.IsEmpty();
}

bool WorldSceneFarProjection(C44Matrix* far) {
  const C44Matrix& projection = g_worldScene.camera.projection;
  // Without a scale on x or y the matrix is no usable perspective, and far stays unwritten.
  if (projection.b1 == 0.0f || projection.a0 == 0.0f) return false;
  // The camera's own matrix with only its depth range replaced, so that the far terrain
  // meets the near at the same place on screen. (Rebuilding it from the field of view
  // read back from the matrix would narrow it: the projection helper takes the camera's
  // wider field of view and narrows it by the aspect itself.)
  float nearZ = CWorldState::s_farClip - 33.0f, farZ = CWorldState::HorizonFarClip();
  *far = projection;
  // These two terms map nearZ to depth -1 and farZ to +1 after the division by w. For 500 and 1000
  // they are 3 and -2000: at 500, (1500 - 2000) / 500 = -1, and at 1000, (3000 - 2000) / 1000 = 1.
  // farZ must differ from nearZ.
  far->c2 = (nearZ + farZ) / (farZ - nearZ);
  far->d2 = -2.0f * nearZ * farZ / (farZ - nearZ);
  return true;
}

// Only the translation row changes, so rotation and scale carry over; the result suits a view that
// has the camera at the origin.
C44Matrix WorldSceneRelative(const C44Matrix& world) {
  C44Matrix m = world;
  const C3Vector& cam = g_worldScene.camera.position;
  m.d0 -= cam.x;
  m.d1 -= cam.y;
  m.d2 -= cam.z;
  return m;
}
