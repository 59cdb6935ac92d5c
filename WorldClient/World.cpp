#include "World.h"

#include <new>

#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapChunkBuf.h"
#include "MapLight.h"
#include "MapLiquidBuf.h"
#include "MapLod.h"
#include "MapObjBsp.h"
#include "MapObjGroupQuery.h"
#include "MapPlace.h"
#include "MapStream.h"
#include "SErr.h"
#include "SMem.h"
#include "WaterParticulates.h"
#include "WorldLog.h"
#include "WorldModelCalls.h"
#include "WorldQuery.h"
#include "WorldScene.h"
#include "WorldVideoOptions.h"

namespace {

void RenderParticulates(void* user, uint32_t) { static_cast<CWaterParticulates*>(user)->Render(); }

const float kTexAnimDirections[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

NQuorrel::CImVector s_shadowPixels[64];

// The device's request for the pixels (the latch between lock and unlock) gets the
// static pixels; nothing else is asked of them.
void ShadowTextureFill(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                       const void*& pixels) {
  if (command != GxTex_Latch) return;
  pitch = width * 4;
  pixels = s_shadowPixels;
}

// One terrain pair and one liquid pair per chunk of the widest view seen so far
// (2·R² chunks), so that drawing never has to create a buffer.
void GrowRenderBufferPools() {
  uint32_t chunks = uint32_t(CWorld::s_chunkVertexCapacity) / CHUNK_VERTEX_COUNT;
  ResizeChunkBufferPools(chunks * CHUNK_VERTEX_BUF_BYTES, chunks * CHUNK_INDEX_BUF_BYTES);
  GrowLiquidBufferPool(chunks);
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

CiRect RectAround(int32_t row, int32_t col, int32_t rx, int32_t ry) {
  CiRect r;
  r.miny = Clamp(row - ry, 0, 1023);
  r.minx = Clamp(col - rx, 0, 1023);
  r.maxy = Clamp(row + ry, 0, 1023);
  r.maxx = Clamp(col + rx, 0, 1023);
  return r;
}

bool Overlap(const CiRect& a, const CiRect& b) {
  int32_t miny = a.miny > b.miny ? a.miny : b.miny;
  int32_t maxy = a.maxy < b.maxy ? a.maxy : b.maxy;
  int32_t minx = a.minx > b.minx ? a.minx : b.minx;
  int32_t maxx = a.maxx < b.maxx ? a.maxx : b.maxx;
  return miny < maxy && minx < maxx;
}

void CreateShadowTexture() {
  if (CWorld::s_shadowTexture) return;
  for (NQuorrel::CImVector& pixel : s_shadowPixels) pixel = CWorld::s_shadowColor;
  CGxTexFlags flags;
  flags.m_filter = GxTex_Linear;
  flags.m_maxAnisotropy = 1;
  GxTexCreateTarget(0, 8, 8, 0, GxTex_Argb8888, 1, flags, nullptr, ShadowTextureFill, &CWorld::s_shadowTexture);
}

// The specks float only while they are switched on and the camera is in a liquid.
bool ParticulatesShown() {
  return (CWorld::s_enables & CWorld::Enable_WaterParticulates) && CWorld::s_waterParticulates &&
         WorldSceneGetCamera().liquidType != WORLD_SCENE_NO_LIQUID;
}

void CreateParticulates() {
  if (CWorld::s_waterParticulates) return;
  void* memory = SMemAlloc(sizeof(CWaterParticulates), __FILE__, __LINE__, SMEM_FLAG_ZERO);
  CWorld::s_waterParticulates = new (memory) CWaterParticulates;
  CWorld::s_waterParticulates->Initialize(1.0f / 36.0f, 30.0f, "Textures\\WaterPoop02.qep", &NQuorrel::g_random);
}

void DestroyParticulates() {
  CWaterParticulates* specks = CWorld::s_waterParticulates;
  if (!specks) return;
  CWorld::s_waterParticulates = nullptr;
  specks->Destroy();
  specks->~CWaterParticulates();
  SMemFree(specks, __FILE__, __LINE__, 0);
}

}  // namespace

void CWorld::Initialize() {
  s_frameCounter = 0;
  s_enables |= Enable_Initial;
  for (auto& offset : s_texAnimOffsets) {
    offset[0] = offset[1] = offset[2] = 0.0f;
    offset[3] = 1.0f;
  }
  s_shadowColor = NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF);
  CreateShadowTexture();
  s_detailDoodadAlpha = 128;
  BRASK_ASSERT(s_farClip != 0.0f);
  BRASK_ASSERT(s_horizonFarClip != 0.0f);
  WorldSceneInitialize();
  CMap::Initialize();
  s_shadowMapLevel = WorldVideoShadowLevel();
  s_fogEnd = WorldVideoFarClip();
  s_chunkRect = s_prepareRect = s_prevPrepareRect = CiRect();
  s_doodadQueryBox = s_mapObjQueryBox = NQuorrel::CAaBox();
  s_prepareRectJumped = 0;
  s_alphaMapLevel = WorldVideoAlphaLevel();
  s_nearLod = 3;
  s_farLod = 2;
  CreateParticulates();
  ParticleGroundCallback(WorldGroundHeight, WORLD_GROUND_SPAN);
  WorldRegisterCommands();
}

void CWorld::Destroy() {
  WorldUnregisterCommands();
  CMap::Destroy();
  BspNodeCacheDestroy();
  WorldSceneShutdown();
  if (s_shadowTexture) GxTexDestroy(s_shadowTexture);
  s_shadowTexture = nullptr;
  DestroyParticulates();
}

bool CWorld::LoadMap(const char* mapName, const NQuorrel::C3Vector* position, int32_t mapId) {
  BRASK_ASSERT(mapName);
  SetChunkRectFromCamera(position);
  s_prevPrepareRect = s_prepareRect;
  // The map's teardown destroys the pools; the capacities the far clip asked for stay.
  if (!ChunkVertexPool() && s_chunkVertexCapacity) GrowRenderBufferPools();
  return CMap::LoadMap(mapName, mapId);
}

void CWorld::UnloadMap() {
  // A map that failed to load has been unloaded already.
  if (CMap::s_bActive) CMap::UnloadMap();
}

void CWorld::SetLoadProgressCallback(void (*callback)(float fraction, void* user), void* user) {
  CMap::s_loadProgressCallback = callback;
  CMap::s_loadProgressUserArg = user;
}

void CWorld::PreloadMapAt(const NQuorrel::C3Vector* position) {
  // A teleport before any map is loaded has nothing to preload.
  if (!CMap::s_bActive) return;
  SetChunkRectFromCamera(position);
  s_prevPrepareRect = s_prepareRect;
  CMap::PreloadMap();
}

void CWorld::SetPlayerEntity(CMapEntity* entity) {
  BRASK_ASSERT(entity);
  s_playerEntity = entity;
}

void CWorld::SetFrameTime(float elapsedSec, uint32_t nowMs) {
  s_curTimeMs = nowMs;
  s_curTimeSec = float(nowMs) * 0.001f;
  s_tickTimeSec = elapsedSec;
}

void CWorld::SetChunkRectFromCamera(const NQuorrel::C3Vector* p) {
  const NQuorrel::C3Vector span(150.0f, 150.0f, 150.0f);
  s_doodadQueryBox = s_mapObjQueryBox = NQuorrel::CAaBox(*p - span, *p + span);
  int32_t col = MapChunkIndexFromWorld(p->y);
  int32_t row = MapChunkIndexFromWorld(p->x);
  int32_t rx = s_chunkRadius[0];
  int32_t ry = s_chunkRadius[1];
  // Positions come from the server: one off the map streams nothing instead of
  // ending the program.
  if (col + rx <= 0 || col - rx > 1024 || row + ry <= 0 || row - ry > 1024) {
    WorldLogWrite("Viewer (%.2f, %.2f) is off the map; no terrain around it", double(p->x), double(p->y));
    s_chunkRect = CiRect{0, 0, -1, -1};
    s_prepareRect = CiRect{0, 0, -1, -1};
    return;
  }
  s_chunkRect = RectAround(row, col, rx, ry);
  int32_t px = rx + 2 < 8 ? 8 : rx + 2;
  int32_t py = ry + 2 < 8 ? 8 : ry + 2;
  s_prepareRect = RectAround(row, col, px, py);
}

void CWorld::Update(const NQuorrel::C3Vector* cameraPos, const NQuorrel::C3Vector* cameraTarget,
                    const NQuorrel::C3Vector* viewerPos) {
  s_frameTimes[s_frameTimeIndex] = s_tickTimeSec;
  s_frameTimeIndex = (s_frameTimeIndex + 1) % 30;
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
  WorldSceneUpdateCamera(cameraPos, cameraTarget);
  UpdateMapAroundCamera(1);
  UpdateDayNight(0, nullptr);
  s_fogEnd = DayNightGetState()->fog.end;
  if (ParticulatesShown()) s_waterParticulates->Update(WorldSceneCameraPosition(), s_tickTimeSec);
}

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
  s_shadowColor = state->shadowColor;
  MapLightUpdateGlobal(*state);
}

int32_t CWorld::HasGlobalMapObject() { return CMap::s_bGlobalMapObj ? 1 : 0; }

float CWorld::GetFramerate() {
  float sum = 0.0f;
  for (uint32_t i = 0; i < 30; ++i) sum += s_frameTimes[(s_frameTimeIndex + i) % 30];
  float mean = sum / 30.0f;
  return mean < 0.01f ? 100.0f : 1.0f / mean;
}

void CWorld::SetAnisotropy(int32_t v) {
  s_anisotropy = v;
  int32_t shift = 0;
  while (v > 1) {
    v >>= 1;
    ++shift;
  }
  s_anisotropyShift = shift;
}

void CWorld::SetFarClip(float v) {
  if (v == s_farClip) return;
  s_farClip = v;
  int32_t r = int32_t(v * MAP_INV_CHUNK_EDGE) + 1;
  s_chunkRadius[0] = s_chunkRadius[1] = r;
  int32_t n = r * r;
  if (290 * n > s_chunkVertexCapacity) {
    s_chunkIndexCapacity = 1536 * n;
    s_chunkVertexCapacity = 290 * n;
    // Before a map module exists the pools are made by the next map load.
    if (ChunkVertexPool()) GrowRenderBufferPools();
  }
}

float CWorld::HorizonFarClip() {
  float lowest = s_farClip + 528.0f;
  return s_horizonFarClip < lowest ? lowest : s_horizonFarClip;
}

int32_t CWorld::SetLodDistance(float v) {
  if (v < 50.0f || v > 250.0f) return 0;
  s_lodDist = v;
  return 1;
}

int32_t CWorld::SetTextureLodDistance(float v) {
  if (v < 80.0f || v > 777.0f) return 0;
  s_textureLodDist = v;
  return 1;
}

// Ground queries join with the world's segment queries; until then nothing is hit.
int32_t WorldGroundHeight(const NQuorrel::C3Vector&, const NQuorrel::C3Vector&, float*) { return 0; }
