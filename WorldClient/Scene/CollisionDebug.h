// The collision debug view: the triangles the facet queries record while the world's
// query display is on (QueryDebugTriangles.h), drawn over the scene once per frame by
// CMapScene::RenderDebugTriangles (WorldSceneMap.h) and then emptied by the scene. Main
// thread only.
#pragma once

#include <cstdint>

#include "QueryDebugTriangles.h"

// Vertices and indices one draw of the debug view hands the device: a frame holding
// more is drawn in several batches.
constexpr uint32_t DEBUG_BATCH_MAX_VERTICES = 32768;
constexpr uint32_t DEBUG_BATCH_MAX_INDICES = 32766;  // whole triangles
