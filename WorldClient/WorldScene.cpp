/*
 * Gathers one frame's terrain chunks and liquid layers in linked lists, then draws and drops them
 * in one call. A frame runs in order: set the camera, add chunks and liquids, call RenderWorld.
 * The camera position is shared by the update, which derives the view state from it, and by the
 * draw helpers, which subtract it from each chunk position. The lists link through a member of the
 * chunk or layer itself, so a node sits in one list at a time.
 */
#include "WorldScene.h"

// Before the map headers: their macros share names with the tile format's enumerators.
#include "MapChunkFormat.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "BTPLList.h"
#include "ChunkLayer.h"
#include "ChunkLiquid.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapChunkBuf.h"
#include "MapLiquid.h"
#include "MapLiquidTex.h"
#include "MapLod.h"
#include "MapStream.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"
#include "World.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

WorldSceneViewState g_worldSceneView;

namespace {

struct ChunkSceneLink {
  static TSLink<CMapChunk>* Link(CMapChunk* node, int32_t) { return &node->m_sceneLink; }
};
typedef TSList<CMapChunk, ChunkSceneLink> ChunkSceneList;

struct LiquidRenderLink {
  static TSLink<CChunkLiquid>* Link(CChunkLiquid* node, int32_t) { return &node->m_renderLink; }
};
typedef TSList<CChunkLiquid, LiquidRenderLink> LiquidRenderList;

ChunkSceneList s_chunkBuckets[WORLD_SCENE_BUCKETS];
LiquidRenderList s_liquids[LQ_LAST];
C3Vector s_camera;
uint32_t s_chunkCount = 0;

// Returns 0 to 27, where 27 means too far to list. At 110 the sum is 2.8, giving bucket 3; at 890
// it is 26.2, giving 26, the last one drawn; at 920 it is 27.1, giving 27. Clamping while still a
// float keeps a huge distance from overflowing the integer conversion.
int32_t Bucket(float distance) {
  float b = std::nearbyint(distance * 0.03f - 0.5f);
  return b < 0.0f ? 0 : b > float(WORLD_SCENE_BUCKETS) ? int32_t(WORLD_SCENE_BUCKETS) : int32_t(b);
}

void EmptyLists() {
  for (ChunkSceneList& list : s_chunkBuckets) list.UnlinkAll();
  for (LiquidRenderList& list : s_liquids) list.UnlinkAll();
  s_chunkCount = 0;
}

void DrawChunk(CMapChunk* chunk) {
  C44Matrix world;
  world.Translate(chunk->m_chunkPosition - s_camera);
  GxXformPushSet(GxXform_World, world);
  GxRsPush();
  chunk->Render();
  GxRsPop();
  GxXformPop(GxXform_World);
}

void DrawLiquids() {
  for (uint32_t kind = LQ_WATER; kind <= LQ_MAGMA; ++kind) {
    for (CChunkLiquid* liquid = s_liquids[kind].Head(); liquid; liquid = s_liquids[kind].Next(liquid)) {
      C44Matrix world;
      world.Translate(liquid->m_owner->m_chunkPosition - s_camera);
      GxXformPushSet(GxXform_World, world);
      GxRsPush();
      // Seen from above and from under the surface alike.
      GxRsSet(GxRs_Culling, 0);
      // Water and ocean take their colour and opacity by depth from their ramp.
      if (kind != LQ_MAGMA)
        GxRsSet(GxRs_Texture0, static_cast<void*>(kind == LQ_WATER ? g_waterColorRamp : g_oceanColorRamp));
      ChunkLiquidRender(liquid, int32_t(kind));
      GxRsPop();
      GxXformPop(GxXform_World);
    }
  }
}

}  // namespace

void WorldSceneInitialize() {
  EmptyLists();
  s_camera = C3Vector(0.0f, 0.0f, 0.0f);
  g_worldSceneView = WorldSceneViewState();
  // A unit vector from the start, so a first camera update whose target equals its position still
  // has a direction to keep.
  g_worldSceneView.planeNormal = C3Vector(1.0f, 0.0f, 0.0f);
  BuildChunkLodTables();
}

void WorldSceneShutdown() { EmptyLists(); }

void WorldSceneUpdateCamera(const C3Vector* position, const C3Vector* target) {
  s_camera = *position;
  WorldSceneViewState& view = g_worldSceneView;
  C3Vector dir = *target - *position;
  float length = std::sqrt(NQuorrel::Dot(dir, dir));
  if (length > 0.0f) view.planeNormal = dir * (1.0f / length);
  // Chosen so that dot(planeNormal, p) + planeOffset is 0 at the camera and positive in front of
  // it.
  view.planeOffset = -NQuorrel::Dot(view.planeNormal, s_camera);
  view.cameraPos = s_camera;
  float reach = CWorld::s_farClip;
  view.viewBox = NQuorrel::CAaBox(s_camera - C3Vector(reach, reach, reach), s_camera + C3Vector(reach, reach, reach));
  // Corners 0..3 are vertices 0, 8, 136 and 144: bit 0 the smaller y, bit 1 the smaller x.
  // Looking toward +x the smaller-x corner comes first along the view.
  view.nearCorner = (view.planeNormal.x > 0.0f ? 2u : 0u) | (view.planeNormal.y > 0.0f ? 1u : 0u);
  // Subtracting from 3 flips both bits, which gives the diagonally opposite corner: a view toward
  // +x and -y has near corner 2 and far corner 1.
  view.farCorner = 3u - view.nearCorner;
  LiquidRampsFrameStart();
}

const C3Vector& WorldSceneCameraPosition() { return s_camera; }

void WorldSceneAddChunk(CMapChunk* chunk, float distance) {
  GX_ASSERTT(chunk, "chunk");
  int32_t bucket = Bucket(distance);
  if (bucket >= int32_t(WORLD_SCENE_BUCKETS)) return;
  // Tested before linking, so a chunk added twice in a frame is counted once.
  if (!chunk->m_sceneLink.IsLinked()) ++s_chunkCount;
  s_chunkBuckets[bucket].LinkNode(chunk, BTPL_LINK_BEFORE);
}

void WorldSceneAddLiquid(CChunkLiquid* liquid, uint32_t kind) {
  GX_ASSERTT(liquid, "liquid");
  GX_ASSERTT(kind < LQ_LAST, "type < LQ_LAST");
  // A layer has a single render link; taking it out first lets a second call move it to another
  // kind.
  liquid->m_renderLink.Unlink();
  s_liquids[kind].LinkNode(liquid, BTPL_LINK_BEFORE);
}

uint32_t WorldSceneChunkCount() { return s_chunkCount; }

C44Matrix WorldSceneChunkTexMatrix(const CMapChunk* chunk, const C3Vector& camera) {
  // The second vertex is one column along y, so its y is the signed cell size. With y = -4, k is
  // -0.25 and a point at y = -8 from the chunk's origin gets u = 2.
  float k = 1.0f / chunk->m_vertices[1].y;
  C44Matrix m;
  m.Scale(k);
  // Rows exchanged: u follows y (the chunk's columns), v follows x (its rows).
  std::swap(m.a0, m.b0);
  std::swap(m.a1, m.b1);
  m.Translate(camera - chunk->m_chunkPosition);
  return m;
}

void RenderWorld() {
  NQuorrel::CImVector fog;
  GxRsGet(GxRs_FogColor, &fog);
  GxSceneSetClearColor(fog);
  GxSceneClear(3);
  GxRsPush();
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_ColorOp0, int32_t(GxTexBlend_Modulate));
  GxRsSet(GxRs_TexGen0, int32_t(GxTexGen_EyeLinearView));
  GxRsSet(GxRs_TexTransform0, int32_t(GxTS_Transform));
  // Near chunks go first, so a depth test can reject hidden pixels of the later ones.
  for (ChunkSceneList& list : s_chunkBuckets)
    for (CMapChunk* chunk = list.Head(); chunk; chunk = list.Next(chunk)) DrawChunk(chunk);
  GxRsPop();
  // Liquids follow the terrain so that see-through layers blend over it, and come after the pop so
  // they don't inherit the terrain's texture generation.
  DrawLiquids();
  EmptyLists();
}
