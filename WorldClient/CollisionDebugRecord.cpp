// The facet queries' record of their triangles for the collision debug view.
#include "CollisionDebug.h"
#include "Map.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CFacet.h"

void CMap::AddDebugTriangle(const NQuorrel::CFacet& facet, NQuorrel::CImVector colour,
                            const NQuorrel::C44Matrix* transform) {
  const uint32_t first = g_mapDebugVertices.Count();
  if (first + 3 > DEBUG_MAX_VERTICES) return;
  for (uint32_t i = 0; i < 3; ++i) {
    CGxVertexPC* v = g_mapDebugVertices.New();
    v->p = transform ? facet.vertices[i] * *transform : facet.vertices[i];
    v->c = colour;
    *g_mapDebugIndices.New() = uint16_t(first + i);
  }
}
