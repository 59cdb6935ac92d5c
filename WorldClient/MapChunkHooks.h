// The sound layer's view of a terrain chunk's sound emitters: the MCSE records of a
// chunk, widened (MapSoundEmitter.h), handed over as the chunk is made and named
// again as it goes. No hook is installed by default, and the program installs none:
// without soundEmitterAdded a chunk keeps no emitters.
#pragma once

#include <cstdint>

struct SMSoundEmitterRecord;

// Each entry may be null.
struct MAPCHUNKHOOKS {
  // A chunk's emitter was created (its record stays while the chunk does), and was
  // destroyed (the record's first word). Without soundEmitterAdded no emitters are
  // created.
  void (*soundEmitterAdded)(const SMSoundEmitterRecord* record);
  void (*soundEmitterRemoved)(uint32_t firstWord);
};

// Copies the table; null restores the empty one. Main thread.
void MapChunkSetHooks(const MAPCHUNKHOOKS* hooks);
// The installed table (the chunk purge calls soundEmitterRemoved).
const MAPCHUNKHOOKS& MapChunkGetHooks();
