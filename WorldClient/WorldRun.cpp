// The world's run: its start-up and teardown (the shadow texture, the scene, the map,
// the water specks, the commands) and each frame's update, day and night, fog and render.
#include "World.h"

#include <new>

#include "DayNight.h"
#include "DayNightWorldCalls.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapEntity.h"
#include "MapLight.h"
#include "MapObjBsp.h"
#include "MapStream.h"
#include "SErr.h"
#include "SMem.h"
#include "WaterParticulates.h"
#include "WorldModelCalls.h"
#include "WorldScene.h"
#include "WorldVideoOptions.h"

namespace {

// The player-flags bit that turns building fog off.
const uint32_t kPlayerFlagNoMapObjFog = 0x10u;
// Null until a callback is set; no player flag is then tested.
uint32_t (*s_playerFlags)() = nullptr;

void RenderParticulates(void* user, uint32_t) { static_cast<CWaterParticulates*>(user)->Render(); }

// The way each of the eight texture offsets moves, in units per second along u and v.
const float kTexAnimDirections[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

// 8 by 8 pixels, static because the fill callback gives out a pointer to them, not a copy.
NQuorrel::CImVector s_shadowPixels[64];

// The device's request for the pixels (the latch between lock and unlock) gets the
// static pixels; nothing else is asked of them.
void ShadowTextureFill(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                       const void*& pixels) {
  if (command != GxTex_Latch) return;
  // Bytes per row: 8 pixels of 4 bytes give 32.
  pitch = width * 4;
  pixels = s_shadowPixels;
}

// Edges that only touch do not overlap: 0 to 4 and 4 to 8 end in 4 < 4, which is false. An empty
// rectangle overlaps nothing.
bool Overlap(const CiRect& a, const CiRect& b) {
  int32_t miny = a.miny > b.miny ? a.miny : b.miny;
  int32_t maxy = a.maxy < b.maxy ? a.maxy : b.maxy;
  int32_t minx = a.minx > b.minx ? a.minx : b.minx;
  int32_t maxx = a.maxx < b.maxx ? a.maxx : b.maxx;
  return miny < maxy && minx < maxx;
}

void CreateShadowTexture() {
  if (CWorld::s_shadowTexture) return;
  // Filled before the texture is created, so the pixels are ready whenever the device asks for
  // them.
  for (NQuorrel::CImVector& pixel : s_shadowPixels) pixel = CWorld::s_shadowColor;
  CGxTexFlags flags;
  flags.m_filter = GxTex_Linear;
  flags.m_maxAnisotropy = 1;
  GxTexCreateTarget(0, 8, 8, 0, GxTex_Argb8888, 1, flags, nullptr, ShadowTextureFill, &CWorld::s_shadowTexture);
}

// The day and night's fog at the camera.
bool CameraMapObjFog(MOFOGSETTING fogs[2], float* factor) { return CWorld::QueryMapObjFog(nullptr, fogs, factor); }

void InstallDayNightCalls() {
  // Zeroed, so a call not set here is null.
  DAYNIGHTWORLDCALLS calls = {};
  calls.queryMapObjFog = CameraMapObjFog;
  calls.intersectSegment = CWorld::IntersectSegment;
  DayNightSetWorldCalls(&calls);
}

// The specks float only while they are switched on and the camera is in a liquid.
bool ParticulatesShown() {
  return (CWorld::s_enables & CWorld::Enable_WaterParticulates) && CWorld::s_waterParticulates &&
         WorldSceneGetCamera().liquidType != WORLD_SCENE_NO_LIQUID;
}

void CreateParticulates() {
  if (CWorld::s_waterParticulates) return;
  // The object is built in place in SMem memory, so DestroyParticulates has to run the destructor
  // itself and free with SMemFree.
  void* memory = SMemAlloc(sizeof(CWaterParticulates), __FILE__, __LINE__, SMEM_FLAG_ZERO);
  CWorld::s_waterParticulates = new (memory) CWaterParticulates;
  CWorld::s_waterParticulates->Initialize(1.0f / 36.0f, 30.0f, "Textures\\WaterPoop02.qep", &NQuorrel::g_random);
}

void DestroyParticulates() {
  CWaterParticulates* specks = CWorld::s_waterParticulates;
  if (!specks) return;
  // Cleared first, so that ParticulatesShown is false from here on.
  CWorld::s_waterParticulates = nullptr;
  specks->Destroy();
  specks->~CWaterParticulates();
  SMemFree(specks, __FILE__, __LINE__, 0);
}

}  // namespace

void CWorld::SetPlayerFlagsCallback(uint32_t (*callback)()) { s_playerFlags = callback; }

// A null entity asks for the camera's fog. The answer is false when the player flag turns building
// fog off or the entity stands in no building.
bool CWorld::QueryMapObjFog(CMapEntity* entity, MOFOGSETTING fogs[2], float* factor) {
  if (s_playerFlags && (s_playerFlags() & kPlayerFlagNoMapObjFog)) return false;
  // The camera's building is the scene's.
  if (!entity) return QueryCameraMapObjFog(fogs, factor);
  BRASK_VALIDATE(entity->m_type & MAPOBJ_TYPE_ENTITY, "entity->GetType() & CMapBaseObj::Type_Entity");
  if (!(entity->m_location & STATICENTITY_LOC_INSIDE)) return false;
  return entity->QueryFog(fogs, factor);
}

void CWorld::Initialize() {
  s_frameCounter = 0;
  // Added to the bits already set, not replacing them.
  s_enables |= Enable_Initial;
  for (auto& offset : s_texAnimOffsets) {
    offset[0] = offset[1] = offset[2] = 0.0f;
    offset[3] = 1.0f;
  }
  // Has to come before CreateShadowTexture, which copies this color into the pixels.
  s_shadowColor = NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF);
  CreateShadowTexture();
  s_detailDoodadAlpha = 128;
  // Both clip distances must be set before the world starts.
  BRASK_ASSERT(s_farClip != 0.0f);
  BRASK_ASSERT(s_horizonFarClip != 0.0f);
  WorldSceneInitialize();
  CMap::Initialize();
  s_shadowMapLevel = WorldVideoShadowLevel();
  // Only a start value: Update replaces it with the fog end of the day and night.
  s_fogEnd = WorldVideoFarClip();
  s_chunkRect = s_prepareRect = s_prevPrepareRect = CiRect();
  s_doodadQueryBox = s_mapObjQueryBox = NQuorrel::CAaBox();
  s_prepareRectJumped = 0;
  s_alphaMapLevel = WorldVideoAlphaLevel();
  s_nearLod = 3;
  s_farLod = 2;
  CreateParticulates();
  ParticleGroundCallback(WorldGroundHeight, WORLD_GROUND_SPAN);
  InstallDayNightCalls();
  WorldRegisterCommands();
}

// The day and night's calls are taken away before the map and scene they query. Clearing the
// shadow texture pointer lets a later Initialize build the texture anew.
void CWorld::Destroy() {
  WorldUnregisterCommands();
  DayNightSetWorldCalls(nullptr);
  CMap::Destroy();
  BspNodeCacheDestroy();
  WorldSceneShutdown();
  if (s_shadowTexture) GxTexDestroy(s_shadowTexture);
  s_shadowTexture = nullptr;
  DestroyParticulates();
}

void CWorld::Update(const NQuorrel::C3Vector* cameraPos, const NQuorrel::C3Vector* cameraTarget,
                    const NQuorrel::C3Vector* viewerPos) {
  // A ring of the last 30 frame times: after index 29 comes 0.
  s_frameTimes[s_frameTimeIndex] = s_tickTimeSec;
  s_frameTimeIndex = (s_frameTimeIndex + 1) % 30;
  // Saved before SetChunkRectFromCamera, so that the old and new rectangles can be compared. No
  // overlap between them counts as a jump.
  s_prevPrepareRect = s_prepareRect;
  SetChunkRectFromCamera(viewerPos);
  s_prepareRectJumped = Overlap(s_prepareRect, s_prevPrepareRect) ? 0 : 1;
  ++s_frameCounter;
  for (int i = 0; i < 8; ++i) {
    float& u = s_texAnimOffsets[i][0];
    float& v = s_texAnimOffsets[i][1];
    u += s_tickTimeSec * kTexAnimDirections[i][0];
    v += s_tickTimeSec * kTexAnimDirections[i][1];
    if (u >= 64.0f) u = 0.0f;
    if (v >= 64.0f) v = 0.0f;
  }
  // The camera comes first, because the map update and the specks after it work around its
  // position.
  WorldSceneUpdateCamera(cameraPos, cameraTarget);
  UpdateMapAroundCamera(1);
  UpdateDayNight(0, nullptr);
  // Read only after UpdateDayNight, so that it is this frame's value.
  s_fogEnd = DayNightGetState()->fog.end;
  if (ParticulatesShown()) s_waterParticulates->Update(WorldSceneCameraPosition(), s_tickTimeSec);
}

// Hands the device the fog already held in the day and night state; nothing is computed here.
void CWorld::ApplyFog() {
  const DNState* state = DayNightGetState();
  GxRsSet(GxRs_FogStart, state->fog.start);
  GxRsSet(GxRs_FogEnd, state->fog.end);
  GxRsSet(GxRs_FogColor, state->fog.color);
}

void CWorld::Render() {
  RenderWorld();
  // The specks are drawn among the transparent models, sorted at the camera.
  if (ParticulatesShown())
    ModelSceneAddCallback(WorldSceneCameraPosition(), 0, RenderParticulates, s_waterParticulates, 0);
}

// With now 0 the regular update runs and position is ignored. Otherwise the state is refreshed at
// position, or at the camera position it already holds when position is null.
void CWorld::UpdateDayNight(int32_t now, const NQuorrel::C3Vector* position) {
  DNState* state = DayNightGetState();
  // The fog ends at the camera's far clip unless the light ends it sooner.
  state->farClip = s_farClip;
  if (now) {
    if (position) state->cameraPos = *position;
    DayNightRefresh();
  } else {
    DayNightUpdate();
  }
  // Taken after the update, so that the shadow color and the global light both follow the new
  // state.
  s_shadowColor = state->shadowColor;
  MapLightUpdateGlobal(*state);
}
