/*
 * Draws the recorded debug triangles over the scene in alpha-blended batches, with the depth test
 * off so that geometry in front does not hide them. RenderDebugTriangles walks the shared index
 * array, collects whole triangles in s_batchIndices and tracks the lowest and highest vertex they
 * use. When the next triangle would break a batch limit, the gathered indices are rebased to that
 * lowest vertex and DrawBatch hands over just that span. The shared arrays are only read here.
 */
#include "CollisionDebug.h"

#include "Gx/CGxDevice/CGxTypes.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/C44Matrix.h"
#include "WorldScene.h"
#include "WorldSceneMap.h"

namespace {

uint16_t s_batchIndices[DEBUG_BATCH_MAX_INDICES];

// Draws vertices first..last through the indices gathered in s_batchIndices (rebased).
void DrawBatch(uint32_t first, uint32_t last, uint32_t indexCount) {
  const CGxVertexPC* v = g_mapDebugVertices.Ptr() + first;
  uint32_t count = last - first + 1;
  GxPrimVertexPtr(count, &v->p, sizeof(CGxVertexPC), nullptr, 0, &v->c, sizeof(CGxVertexPC), nullptr, 0, nullptr, 0);
  GxPrimIndexPtr(indexCount, s_batchIndices);
  CGxBatch batch{};
  batch.m_primType = GxPrim_Triangles;
  batch.m_start = 0;
  batch.m_count = uint16_t(indexCount);
  batch.m_minIndex = 0;
  batch.m_maxIndex = uint16_t(count - 1);
  GxPrimDrawBatch(&batch);
}

}  // namespace

void CMapScene::RenderDebugTriangles() {
  const uint32_t vertexCount = g_mapDebugVertices.Count();
  if (vertexCount == 0) return;
  GxRsPush();
  GxRsSet(GxRs_PolygonOffset, 1.0f);
  NQuorrel::C44Matrix world;
  world.Translate(NQuorrel::C3Vector(0.0f, 0.0f, 0.0f) - WorldSceneCameraPosition());
  GxXformPushSet(GxXform_World, world);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_DepthWrite, 0);
  GxRsSet(GxRs_DepthTest, 0);
  GxRsSet(GxRs_Culling, 0);

  // Whole triangles, as many as one hand-over takes; each batch addresses the span of
  // vertices its triangles use. A triangle naming a vertex past the array is skipped.
  const uint16_t* indices = g_mapDebugIndices.Ptr();
  const uint32_t triangleCount = g_mapDebugIndices.Count() / 3;
  uint32_t batchCount = 0, low = 0, high = 0;
  for (uint32_t t = 0; t < triangleCount; ++t) {
    uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    uint32_t tlow = a < b ? (a < c ? a : c) : (b < c ? b : c);
    uint32_t thigh = a > b ? (a > c ? a : c) : (b > c ? b : c);
    // low and high mean something only while the batch holds indices; at the start or after a draw
    // the triangle's own range replaces them.
    uint32_t nlow = batchCount && low < tlow ? low : tlow;
    uint32_t nhigh = batchCount && high > thigh ? high : thigh;
    // A batch spanning vertices 100 to 32000 that meets a triangle at 33000 to 33002 would cover
    // 32903 vertices, so it is drawn first and the triangle starts a new one.
    if (batchCount && (batchCount + 3 > DEBUG_BATCH_MAX_INDICES || nhigh - nlow >= DEBUG_BATCH_MAX_VERTICES)) {
      for (uint32_t i = 0; i < batchCount; ++i) s_batchIndices[i] = uint16_t(s_batchIndices[i] - low);
      DrawBatch(low, high, batchCount);
      batchCount = 0;
      nlow = tlow;
      nhigh = thigh;
    }
    low = nlow;
    high = nhigh;
    // Stored absolute until the batch's lowest vertex is known.
    s_batchIndices[batchCount++] = uint16_t(a);
    s_batchIndices[batchCount++] = uint16_t(b);
    s_batchIndices[batchCount++] = uint16_t(c);
  }
  // The loop draws a batch only when another triangle fails to fit, so the last one is still
  // pending here.
  if (batchCount) {
    for (uint32_t i = 0; i < batchCount; ++i) s_batchIndices[i] = uint16_t(s_batchIndices[i] - low);
    DrawBatch(low, high, batchCount);
  }
  GxXformPop(GxXform_World);
  GxRsPop();
}
