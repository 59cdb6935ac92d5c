#include "World.h"

#include "Map.h"
#include "MapChunkBuf.h"
#include "MapFootprint.h"
#include "MapLiquidBuf.h"
#include "MapLod.h"
#include "Ripple.h"
#include "SErr.h"
#include "WorldLog.h"

namespace {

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

}  // namespace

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

void CWorld::AddFootprint(uint32_t textureIndex, const NQuorrel::C2Vector& size, const NQuorrel::C3Vector& position,
                          float facing, int32_t mirror, int32_t terrainTypeId, int32_t ownPlayer) {
  MapFootprintAdd(textureIndex, size, position, facing, mirror, terrainTypeId, ownPlayer);
}

void CWorld::RenderFootprints() { MapFootprintRender(); }

void CWorld::AddRipple(const NQuorrel::C3Vector& position, float facing, float startRadius, float life, float strength,
                       float growth, float unused, int32_t kind, int32_t player) {
  AddWaterRipple(position, facing, startRadius, life, strength, growth, unused, kind, player);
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
