// The placements a terrain chunk references: the doodads and map objects of its
// tile's MDDF and MODF records, listed by the chunk's MCRF indices.
//
// Chunk creation checks each reference (the index against its record count, the
// record's name id against its offset table, the offset against its name chunk and
// the name's zero) and hands every sound one to this table; a reference that fails
// is skipped with one log line for the chunk. The placements are the world's own
// (MapPlace.h) unless a test's table takes them; the emitter entries are for a sound
// layer, which the program does not install.
#pragma once

#include <cstdint>

#include "MapAreaFormat.h"

class CMapChunk;
struct SMSoundEmitterRecord;

// Each entry may be null: a null placement entry places through the world's own
// placement, a null emitter entry creates no emitters.
struct MAPCHUNKHOOKS {
  // Gets or creates the placement of a tile doodad record (looked up by its unique id)
  // and links it into chunk's doodad list. modelName and record live only for the call.
  void (*placeDoodad)(CMapChunk* chunk, const char* modelName, const SMDoodadDef& record);
  // The same for a map-object record, linked into chunk's map-object list.
  void (*placeMapObj)(CMapChunk* chunk, const char* fileName, const SMMapObjDef& record);
  // The sound layer's: a chunk's emitter was created (its record stays while the chunk
  // does), and was destroyed (the record's first word). Without soundEmitterAdded no
  // emitters are created.
  void (*soundEmitterAdded)(const SMSoundEmitterRecord* record);
  void (*soundEmitterRemoved)(uint32_t firstWord);
};

// Copies the table; null restores the empty one. Main thread.
void MapChunkSetHooks(const MAPCHUNKHOOKS* hooks);
// The installed table (the chunk purge calls soundEmitterRemoved).
const MAPCHUNKHOOKS& MapChunkGetHooks();
