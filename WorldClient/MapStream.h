// Streaming the map around the camera: each frame the areas of the prepare
// rectangle are read and their chunks created (those of the chunk rectangle at
// once, the rest within the frame's time budget), and everything that has left
// the prepare rectangle is destroyed ("purged") in the order the release checks
// of the map's pools demand.
#pragma once

#include <cstdint>

class CChunkLayer;
class CChunkLiquid;
class CMapArea;
class CMapBaseObjLink;
class CMapChunk;

// Provided by the world scene: the frame's visible chunks and liquids.
void WorldSceneAddChunk(CMapChunk* chunk, float distance);
void WorldSceneAddLiquid(CChunkLiquid* liquid, uint32_t kind);

// Milliseconds StreamMapAreas spends on chunks outside the chunk rectangle.
#define MAP_STREAM_BUDGET_MS 4u

// The clock of the streaming budget (OsGetMilliseconds unless set; null restores it).
void MapStreamSetClock(uint32_t (*clock)());

// The frame's pass (update 1), or the filling pass of map loading (update 0).
void UpdateMapAroundCamera(int32_t update);
// The per-frame pass over a chunk inside the prepare rectangle: its distance, level
// of detail, idle timers and the world scene's visible lists.
void MapChunkUpdate(CMapChunk* chunk);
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
