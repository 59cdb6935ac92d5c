// A sound emitter of a terrain chunk, from the map's "WSOUNDEMITTER" pool: the
// tile's record widened for the sound layer, listed by its chunk.
#pragma once

#include <cstdint>

#include "BTPLList.h"

// The record handed to the sound layer (built from a 52-byte tile record).
struct SMSoundEmitterRecord {
  uint8_t head[32];     // copied unchanged
  uint32_t values[11];  // widened from the tile record
};
static_assert(sizeof(SMSoundEmitterRecord) == 76);

class CMapSoundEmitter {
public:
  uint32_t m_memHandle = 0;
  SMSoundEmitterRecord m_record = {};
  TSLink<CMapSoundEmitter> m_link;  // in its chunk's m_soundEmitterList
};
