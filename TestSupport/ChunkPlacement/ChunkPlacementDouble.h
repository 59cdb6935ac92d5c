// A link-time double of the world's placement of a terrain chunk's references
// (MapPlace.h): a test linking ChunkPlacementDouble has each doodad and map-object
// record chunk creation places handed to the entry it sets (the linker wraps
// MapPlaceChunkDoodad and MapPlaceChunkMapObj). A null entry, and every entry while
// none are set, places by the world's own code. modelName and record live only for
// the call.
#pragma once

#include "MapAreaFormat.h"

class CMapChunk;

struct CHUNKPLACEMENTDOUBLE {
  void (*placeDoodad)(CMapChunk* chunk, const char* modelName, const SMDoodadDef& record);
  void (*placeMapObj)(CMapChunk* chunk, const char* fileName, const SMMapObjDef& record);
};
// Copies the table; null puts the world's placement back.
void ChunkPlacementDoubleSet(const CHUNKPLACEMENTDOUBLE* calls);
