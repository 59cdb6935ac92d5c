// Streaming the map around the camera: each frame the areas of the prepare
// rectangle are read and their chunks created (those of the chunk rectangle at
// once, the rest within the frame's time budget), and everything that has left
// the prepare rectangle is destroyed ("purged") in the order the release checks
// of the map's pools demand.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

class CChunkLayer;
class CChunkLiquid;
class CMapArea;
class CMapBaseObjLink;
class CMapChunk;

// The world scene's view of this frame, set by its camera update before the map
// update runs: the box around the visible region, the view plane (a point's
// signed distance in front of the camera is Dot(point, planeNormal) +
// planeOffset), the camera position, and the chunk corners (0..3, choosing vertex
// 0, 8, 136 or 144) nearest to the camera and farthest for sorting.
struct WorldSceneViewState {
  NQuorrel::CAaBox viewBox;
  NQuorrel::C3Vector planeNormal;
  float planeOffset = 0.0f;
  NQuorrel::C3Vector cameraPos;
  uint32_t nearCorner = 0;
  uint32_t farCorner = 0;
};
extern WorldSceneViewState g_worldSceneView;

// Provided by the world scene: the frame's visible chunks and liquids.
void WorldSceneAddChunk(CMapChunk* chunk, float distance);
void WorldSceneAddLiquid(CChunkLiquid* liquid, uint32_t kind);

// Milliseconds StreamMapAreas spends on chunks outside the chunk rectangle.
#define MAP_STREAM_BUDGET_MS 4u

// The clock of the streaming budget (OsGetMilliseconds unless set; null restores it).
void MapStreamSetClock(uint32_t (*clock)());

// The frame's pass (update 1), or the filling pass of map loading (update 0).
void UpdateMapAroundCamera(int32_t update);
void StreamMapAreas();
void UnloadFarMapAreas(int32_t update);
void UnloadFarMapChunks(CMapArea* area, int32_t update);
// Destroys every loaded area (a camera jump, map load, preload and unload).
void PurgeAllMapAreas();
void DestroyMapArea(CMapArea* area);
// An area leaving the map: its tables' entries cleared, its link freed, destroyed.
void UnloadMapArea(CMapBaseObjLink* link);
void DestroyMapChunk(CMapChunk* chunk);
void PurgeMapArea(CMapArea* area);
void PurgeMapChunk(CMapChunk* chunk);
void ReleaseChunkLayer(CMapChunk* chunk, CChunkLayer* layer);
