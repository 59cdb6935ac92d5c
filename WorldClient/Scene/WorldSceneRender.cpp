// The frame's world render over the scene's visible lists, and its two later phases.

#include "CollisionDebug.h"
#include "DayNight.h"
#include "DayNightSkyDraw.h"
#include "DetailDoodad.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "MapObj.h"
#include "MapObjWalk.h"
#include "MapRender.h"
#include "MapState.h"
#include "MapWater.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/C4Quaternion.h"
#include "Shadow.h"
#include "WorldFrameHooks.h"
#include "WorldFrustum.h"
#include "WorldHorizon.h"
#include "WorldScene.h"
#include "WorldSceneCalls.h"
#include "WorldSceneInternal.h"
#include "WorldSceneMap.h"
#include "WorldState.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

constexpr uint32_t MAX_LOD_BIAS_UNITS = 8;

void SetRs(uint32_t which, int32_t value) { GxRsSet(EGxRenderState(which), value); }

// Everything here is placed relative to the camera: a chunk at x 1000 seen from x 990 gets a
// translation of 10. An absolute position would not line up with the buildings and models, which
// are made camera-relative too.
C44Matrix ChunkRelative(const CMapChunk* chunk) {
  C44Matrix m;
  m.Translate(chunk->m_chunkPosition - g_worldScene.camera.position);
  return m;
}

// The zone-boundary display leaves the ground outside the player's zone untextured.
bool OutsidePlayerZone(const CMapChunk* chunk) {
  return (CWorldState::s_enables & CWorldState::Enable_ZoneBoundaries) &&
         !WorldFrameIsInPlayerZone(int32_t(chunk->m_chunkPosition.x), int32_t(chunk->m_chunkPosition.y));
}

// Draws the visible chunks but does not empty the list: those near enough for detail doodads stay
// linked, and WorldSceneRenderDetailDoodads draws and drains them later. This holds with terrain
// switched off too.
void RenderChunks() {
  CWorldScene& s = g_worldScene;
  GxRsPush();
  CMapChunk* next;
  for (CMapChunk* chunk = s.visChunkList.Head(); chunk; chunk = next) {
    // Read before the body, which may unlink the chunk and so lose the way to its successor.
    next = s.visChunkList.Next(chunk);
    if (CWorldState::s_enables & CWorldState::Enable_Terrain) {
      GxXformSet(GxXform_World, ChunkRelative(chunk));
      MapBaseObjRender(chunk);
      chunk->Render(OutsidePlayerZone(chunk));
    }
    // The limit is exclusive: a chunk at 99.9 stays and gets an instance if it has none, one at
    // exactly 100 is unlinked.
    if ((CWorldState::s_enables & CWorldState::Enable_DetailDoodads) && chunk->m_distance < WORLD_SCENE_DETAIL_DIST) {
      if (!chunk->m_detailDoodadInst) DetailDoodadChunkCreate(chunk);
    } else {
      chunk->m_sceneLink.Unlink();
    }
  }
  GxRsPop();
}

void RenderAreaLows() {
  CWorldScene& s = g_worldScene;
  C44Matrix saved;
  GxXformProjection(&saved);
  C44Matrix far;
  // Without a far projection the areas are drawn with the current one; the saved projection is put
  // back below in either case.
  if (WorldSceneFarProjection(&far)) GxXformSetProjection(far);
  C44Matrix world;
  world.Translate(C3Vector(0.0f, 0.0f, 0.0f) - s.camera.position);
  GxXformPushSet(GxXform_World, world);
  while (CMapAreaLow* area = s.visAreaLowList.Head()) {
    area->m_sceneLink.Unlink();
    if (CWorldState::s_enables & CWorldState::Enable_LowDetail) RenderAreaLow(area);
  }
  GxXformPop(GxXform_World);
  GxXformSetProjection(saved);
}

// Drains the visible groups, drawing each with its building's camera-relative matrix. A group's
// frustums are given back only after RenderGroup has used them, and also when map objects are
// switched off, so none stays on the list.
void RenderMapObjDefGroups() {
  CWorldScene& s = g_worldScene;
  bool pushed = WorldScenePushFrustum() != nullptr;
  while (CMapObjDefGroup* group = s.visMapObjDefGroupList.Head()) {
    group->m_visLink.Unlink();
    if (CWorldState::s_enables & CWorldState::Enable_MapObjects) {
      GX_ASSERTT(group->m_defLink.IsLinked(), "parentLink");
      CMapObjDef* def = group->m_parent;
      GX_ASSERTT(def, "mapObjDef");
      GxXformSet(GxXform_World, WorldSceneRelative(def->m_mat));
      group->SetupLights(0);
      GX_ASSERTT(def->m_mapObj, "mapObj");
      def->m_mapObj->RenderGroup(group->m_groupIndex, group->m_portalValue, def->m_invMat, group->m_frustumList);
    }
    while (CWFrustum* frustum = group->m_frustumList.Head()) WorldSceneFreeFrustum(frustum);
  }
  if (pushed) WorldScenePopFrustum();
}

bool WaterShaders() { return (CWorldState::s_enables & CWorldState::Enable_PixelShaders) && g_oceanPixelShader; }

// The kind's states; returns whether a world and texture transform were pushed.
bool SetLiquidStates(uint32_t kind) {
  SetRs(GxRs_Culling, 0);
  // Magma takes no colour ramp or texture matrix and pushes nothing; false tells RenderLiquid to
  // push the world transform itself.
  if (kind == LQ_MAGMA) {
    SetRs(GxRs_Lighting, 0);
    SetRs(GxRs_BlendingMode, GxBlend_Opaque);
    return false;
  }
  const C3Vector& camera = g_worldScene.camera.position;
  GxRsSet(GxRs_Texture0, static_cast<void*>(kind == LQ_OCEAN ? g_oceanColorRamp : g_waterColorRamp));
  SetRs(GxRs_TexGen0 + 1, GxTexGen_EyeLinearView);
  SetRs(GxRs_TexTransform0 + 1, GxTS_Transform);
  GxXformPush(GxXform_World);
  C44Matrix tex;
  tex.Scale(kind == LQ_OCEAN ? 0.11f : 0.14f);
  // Geometry is drawn relative to the camera, so the camera position goes into the texture matrix;
  // without it the generated coordinates would ignore where the camera stands.
  tex.Translate(camera);
  GxXformPushSet(EGxXform(GxXform_Tex0 + 1), tex);
  if (WaterShaders()) {
    GxRsSet(GxRs_PixelShader, static_cast<void*>(g_oceanPixelShader));
    GxRsSet(GxRs_MatSpecular, NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF));
    GxRsSet(GxRs_MatSpecularExp, 6.0f);
    SetRs(GxRs_BlendingMode, GxBlend_Alpha);
    SetRs(GxRs_DepthWrite, 0);
  } else {
    // The surface texture modulates the depth ramp's colour: adding it would wash the
    // ramp out to white.
    GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
  }
  return true;
}

// Draws and empties one kind's list. The world transform is pushed exactly once, by
// SetLiquidStates or here, so the single pop below fits both cases.
void RenderLiquid(uint32_t kind) {
  WSLiquidList& list = g_worldScene.visLiquidList[kind];
  if (list.IsEmpty()) return;
  GxRsPush();
  bool pushed = SetLiquidStates(kind);
  if (!pushed) GxXformPush(GxXform_World);
  while (CChunkLiquid* liquid = list.Head()) {
    liquid->m_renderLink.Unlink();
    // The water switch governs magma as well, and a liquid without an owner has no chunk to place
    // it by. Both are dropped after the unlink, so the loop still ends.
    if (!(CWorldState::s_enables & CWorldState::Enable_Water) || !liquid->m_owner) continue;
    GxXformSet(GxXform_World, ChunkRelative(liquid->m_owner));
    MapBaseObjRender(liquid->m_owner);
    ChunkLiquidRender(liquid, int32_t(kind));
  }
  if (pushed) GxXformPop(EGxXform(GxXform_Tex0 + 1));
  GxXformPop(GxXform_World);
  GxRsPop();
}

void RenderDoodadDefs() {
  CWorldScene& s = g_worldScene;
  const WORLDSCENECAMERA& cam = s.camera;
  while (CMapDoodadDef* def = s.visDoodadList.Head()) {
    def->m_sceneLink.Unlink();
    // The callback comes before the model and switch tests, so it also runs for a doodad without a
    // model or with doodads switched off.
    if (def->m_renderCB) def->m_renderCB(def->m_renderUser, def->m_mat);
    if (!def->m_model) continue;
    // Models not yet loaded are animated so that they start in step, never placed.
    if (!ModelAnimate(def->m_model)) continue;
    ModelSetWorldTransform(def->m_model, WorldSceneRelative(def->m_mat), def->m_scale, cam.position,
                           cam.target - cam.position, -1);
    // Only adding to the scene is switched; animation and transform are kept up regardless. With
    // the fog ending at 300, a doodad at 301 is added with 7 and one at 300 with 0.
    if (CWorldState::s_enables & CWorldState::Enable_Doodads)
      ModelAddToScene(def->m_model, def->m_distance > CWorldState::s_fogEnd ? 7u : 0u);
  }
}

// Empties both entity lists and reports each entity to its owner, with 1 when visible and 2 when
// not; both count in the frame's statistics.
void RenderEntities() {
  CWorldScene& s = g_worldScene;
  const WORLDSCENECAMERA& cam = s.camera;
  while (CMapEntity* e = s.visEntityList.Head()) {
    e->m_sceneLink.Unlink();
    if ((e->m_entityFlags & ENTITY_FLAG_SHADOW) && !(e->m_entityFlags & ENTITY_FLAG_NOSHADOW) && e->m_model) {
      C44Matrix m;
      m.Rotate(NQuorrel::C4Quaternion(e->m_record.x, e->m_record.y, e->m_record.z, e->m_record.w));
      m.Scale(e->m_scale);
      m.Translate(e->m_position - cam.position);
      ShadowRenderModel(e->m_model, m);
    }
    WorldObjectVisible(e->m_ownerValues, 1);
    // An entity no game object owns (a standalone spell effect) has no one else to
    // draw its model.
    if (!e->m_ownerValues[0] && !e->m_ownerValues[1] && e->m_model && ModelAnimate(e->m_model)) {
      C44Matrix m;
      m.Translate(e->m_position - cam.position);
      m.Rotate(NQuorrel::C4Quaternion(e->m_record.x, e->m_record.y, e->m_record.z, e->m_record.w));
      m.Scale(e->m_scale);
      ModelSetWorldTransform(e->m_model, m, e->m_scale, cam.position, cam.target - cam.position, -1);
      ModelAddToScene(e->m_model, 0);
    }
    ++s.stats.entities;
  }
  while (CMapEntity* e = s.nonVisEntityList.Head()) {
    e->m_sceneLink.Unlink();
    WorldObjectVisible(e->m_ownerValues, 2);
    ++s.stats.entities;
  }
}

void* CurrentSky() { return DayNightGetOverrideSky(); }

void* SetSky(const char* name) { return DayNightSetOverrideSky(name); }

// Leaves an override set elsewhere alone: a named sky goes in only while there is no override, and
// without a name an override is removed only if it is the very pointer this scene installed.
void InstallSky() {
  CWorldScene& s = g_worldScene;
  const char* skyName = g_mapObjScene.skyName;
  void* current = CurrentSky();
  if (!skyName) {
    if (current && current == s.overrideSky) s.overrideSky = SetSky(nullptr);
  } else if (!current) {
    s.overrideSky = SetSky(skyName);
  }
}

}  // namespace

// Culls first, then draws from the visible lists. Ocean and water stay in their lists for
// WorldSceneRenderWater and the near chunks for WorldSceneRenderDetailDoodads, so both belong
// after this call.
void RenderWorld() {
  CWorldScene& s = g_worldScene;
  GxRsPush();
  uint32_t units = GxCaps().m_numTmus < MAX_LOD_BIAS_UNITS ? GxCaps().m_numTmus : MAX_LOD_BIAS_UNITS;
  for (uint32_t i = 0; i < units; ++i) GxRsSet(EGxRenderState(GxRs_TexLodBias0 + i), -CWorldState::s_texLodBias);
  GxXformPush(GxXform_World);
  // Value-initialisation also zeroes the counters that have no initialiser of their own. It must
  // come before RenderEntities, which adds to them.
  s.stats = WORLDSCENESTATS();

  WorldSceneSetFrustumCorners(s.camera.corners);
  WorldSceneFindCameraMapObj();
  // Inside a building its groups are culled first, then the outdoors once per outdoor rectangle,
  // at most 16 of them. With no rectangle the outdoors get no pass at all.
  if (s.sceneCamMapObjDef) {
    WorldSceneHorizonReset();
    WorldSceneCullCameraMapObj(s.sceneCamMapObjDef, s.inGroups, s.inGroupCount);
    s.rectCount =
        g_mapObjScene.outdoorRectCount < WORLD_SCENE_MAX_RECTS ? g_mapObjScene.outdoorRectCount : WORLD_SCENE_MAX_RECTS;
    for (uint32_t i = 0; i < s.rectCount; ++i) {
      s.rects[i] = g_mapObjScene.outdoorRects[i];
      // Each pass starts from a fresh horizon, so that what one rectangle raised does not hide
      // things in the next.
      WorldSceneHorizonReset();
      WorldSceneCullRect(&s.rects[i]);
    }
  } else {
    g_mapObjScene.outdoorsVisible = true;
    WorldSceneHorizonReset();
    NQuorrel::CRect screen;
    screen.maxx = 1.0f;
    screen.maxy = 1.0f;
    WorldSceneCullRect(&screen);
  }
  WorldSceneClearSortEntries();

  // The clear colour is borrowed for this one clear and put back once the sky and far terrain are
  // drawn.
  NQuorrel::CImVector saved = GxSceneGetClearColor();
  const DNState* state = DayNightGetState();
  // The day/night state keeps one colour for the outdoor sky and the interior alike.
  GxSceneSetClearColor(state->fog.color);
  GxSceneClear(3);
  if (g_mapObjScene.outdoorsVisible) {
    InstallSky();
    DayNightRender();
    RenderAreaLows();
  }
  GxSceneSetClearColor(saved);

  RenderChunks();
  RenderMapObjDefGroups();
  RenderLiquid(LQ_MAGMA);
  GxXformPop(GxXform_World);
  GxRsPop();

  RenderDoodadDefs();
  RenderEntities();
  CMapScene::RenderDebugTriangles();
  // Emptied after drawing, so that recorded triangles show for one frame only.
  g_mapDebugVertices.SetCount(0);
  g_mapDebugIndices.SetCount(0);
}

void WorldSceneRenderDetailDoodads() {
  CWorldScene& s = g_worldScene;
  GxRsPush();
  GxXformPush(GxXform_World);
  GxRsSet(GxRs_TexLodBias0, 0.5f);
  while (CMapChunk* chunk = s.visChunkList.Head()) {
    chunk->m_sceneLink.Unlink();
    if (!chunk->m_detailDoodadInst) continue;
    GxXformSet(GxXform_World, ChunkRelative(chunk));
    MapBaseObjRender(chunk);
    DetailDoodadInstRender(chunk->m_detailDoodadInst);
  }
  GxXformPop(GxXform_World);
  GxRsPop();
}

// Each call empties its list, so a second call in the same frame draws nothing.
void WorldSceneRenderWater() {
  RenderLiquid(LQ_OCEAN);
  RenderLiquid(LQ_WATER);
}
