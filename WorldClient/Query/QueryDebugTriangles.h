// The triangles the facet queries record while the world's query display is on, for
// the collision debug view of the scene (CollisionDebug.h), which draws them once per
// frame and then empties the lists. Main thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "BTPLArray.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

// One recorded vertex: a world position and its colour.
struct CGxVertexPC {
  NQuorrel::C3Vector p;
  NQuorrel::CImVector c;
};
static_assert(sizeof(CGxVertexPC) == 16 && std::is_trivially_copyable_v<CGxVertexPC>);

// Three vertices and three indices (into g_mapDebugVertices) per recorded triangle,
// recorded by CMapQueries::AddDebugTriangle (MapQueries.h).
extern TSGrowableArray<CGxVertexPC> g_mapDebugVertices;
extern TSGrowableArray<uint16_t> g_mapDebugIndices;

// Vertices one frame records at most: every index stays a 16-bit index.
constexpr uint32_t DEBUG_MAX_VERTICES = 65535;
// Colours of the terrain triangles a facet query rejects and keeps.
constexpr NQuorrel::CImVector DEBUG_COLOR_REJECTED(0x00, 0x00, 0xFF, 0x80);
constexpr NQuorrel::CImVector DEBUG_COLOR_KEPT(0x00, 0xFF, 0x00, 0x80);
