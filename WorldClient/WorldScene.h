// The least world scene: the frame's visible terrain chunks, kept in 27 distance buckets
// nearest first, and its liquid layers by kind, drawn by RenderWorld after a clear to the
// fog colour. Each chunk is drawn in one pass with its first layer's texture, mapped by
// a texture matrix from the camera-relative position to the chunk's cell grid, over its
// pooled buffers and level-of-detail mesh. The lists are emptied by each RenderWorld.
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CChunkLiquid;
class CMapChunk;

constexpr uint32_t WORLD_SCENE_BUCKETS = 27;

// Empty lists, the camera at the origin, the level-of-detail tables built; Shutdown
// empties the lists.
void WorldSceneInitialize();
void WorldSceneShutdown();
// The frame's camera, before the map update fills the lists: sets the view state the map
// update reads (g_worldSceneView: the box within the far clip around the camera, the view
// plane through it, the chunk corners nearest and farthest along the view) and starts
// the liquids' frame. A target at the camera keeps the previous view direction.
void WorldSceneUpdateCamera(const NQuorrel::C3Vector* position, const NQuorrel::C3Vector* target);
const NQuorrel::C3Vector& WorldSceneCameraPosition();
// Lists a chunk at its view distance: bucket = distance x 0.03 - 0.5 rounded to even, 0
// when negative; a chunk beyond bucket 26 is not drawn this frame. Fatal for null.
void WorldSceneAddChunk(CMapChunk* chunk, float distance);
// Lists a liquid layer to be drawn as kind (below 4; fatal otherwise and for null).
void WorldSceneAddLiquid(CChunkLiquid* liquid, uint32_t kind);
// Chunks listed this frame (for tests and the performance display).
uint32_t WorldSceneChunkCount();

// The texture matrix that maps a camera-relative position over the chunk to its detail
// grid: u from y and v from x, one unit a cell (k = 1 / the chunk's second vertex y).
NQuorrel::C44Matrix WorldSceneChunkTexMatrix(const CMapChunk* chunk, const NQuorrel::C3Vector& camera);

// Clears to the fog colour (render state GxRs_FogColor, set by the world's fog) and draws
// the listed chunks, then the water, ocean and magma layers; every state and transform
// it changes is restored.
void RenderWorld();
