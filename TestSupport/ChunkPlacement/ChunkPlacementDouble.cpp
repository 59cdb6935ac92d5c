/*
 * Diverts the two placement calls made for a terrain chunk to a test's functions. Each wrapper
 * runs exactly one of the two branches, so a record handed to the test is not also placed by the
 * world. Both share one table, which starts empty and is replaced as a whole by the setter.
 */
#include "ChunkPlacementDouble.h"

#include "MapPlace.h"

namespace {

CHUNKPLACEMENTDOUBLE s_double = {};

}  // namespace

void ChunkPlacementDoubleSet(const CHUNKPLACEMENTDOUBLE* calls) { s_double = calls ? *calls : CHUNKPLACEMENTDOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// world's own.
extern "C" {

void __real__Z19MapPlaceChunkDoodadP9CMapChunkPKcRK11SMDoodadDef(CMapChunk* chunk, const char* modelName,
                                                                 const SMDoodadDef& record);
// A test function that wants the model name or the record later has to copy them, not keep the
// pointer or reference.
void __wrap__Z19MapPlaceChunkDoodadP9CMapChunkPKcRK11SMDoodadDef(CMapChunk* chunk, const char* modelName,
                                                                 const SMDoodadDef& record) {
  if (s_double.placeDoodad)
    s_double.placeDoodad(chunk, modelName, record);
  else
    __real__Z19MapPlaceChunkDoodadP9CMapChunkPKcRK11SMDoodadDef(chunk, modelName, record);
}

void __real__Z19MapPlaceChunkMapObjP9CMapChunkPKcRK11SMMapObjDef(CMapChunk* chunk, const char* fileName,
                                                                 const SMMapObjDef& record);
// Independent of the doodad entry: with only placeDoodad set, map objects are still placed for
// real.
void __wrap__Z19MapPlaceChunkMapObjP9CMapChunkPKcRK11SMMapObjDef(CMapChunk* chunk, const char* fileName,
                                                                 const SMMapObjDef& record) {
  if (s_double.placeMapObj)
    s_double.placeMapObj(chunk, fileName, record);
  else
    __real__Z19MapPlaceChunkMapObjP9CMapChunkPKcRK11SMMapObjDef(chunk, fileName, record);
}

}  // extern "C"
