// The key frames of a lift (a key-frame transport): consecutive TransportAnimation
// rows of one game-object entry, each an offset from the lift's placed position at
// a time of the cycle; the last row's time is the cycle's length. The offset at a
// synced time blends the two keys around it and is turned by the lift's rotation.
//
// Table data never reaches an assertion: fewer than two keys, a first key not at
// time 0, times that go back or a cycle of 0 ms are refused (the lift is not
// animated). The search goes on from the last key and never takes more than one
// lap. Main thread only.
#pragma once

#include <cstdint>

#include "KelClientDB.h"
#include "Quorrel/C3Vector.h"

struct TransportAnimationRec;

struct TransportKeys {
  const TransportAnimationRec* keys = nullptr;  // the entry's first row
  uint32_t m_numKeys = 0;
  uint32_t current = 0;  // the key at or before the last time asked
};

// Finds the rows of a game-object entry in a table sorted by entry: null, or why
// the rows were refused (out is then empty).
const char* TransportKeysFind(const KelClientDB<TransportAnimationRec>& table, uint32_t entry, TransportKeys* out);
// The offset at a synced time in world axes, turned by the unit quaternion
// (x, y, z, w).
NQuorrel::C3Vector TransportKeysOffsetAt(TransportKeys& k, uint32_t syncedTime, const float rotation[4]);
