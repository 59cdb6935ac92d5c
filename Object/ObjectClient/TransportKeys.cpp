/*
 * Finds a transport's key frames in the animation table and turns a synced time into a rotated
 * offset on its looping path. TransportKeysFind checks the frames and fills the TransportKeys that
 * TransportKeysOffsetAt reads and updates. The keys point into the table's records, so the table
 * must outlive them.
 */
#include "TransportKeys.h"

#include "DBClient.h"

using NQuorrel::C3Vector;

namespace {

uint32_t Time(const TransportKeys& k, uint32_t i) { return uint32_t(k.keys[i].m_timeIndex); }

C3Vector Offset(const TransportKeys& k, uint32_t i) { return C3Vector(k.keys[i].m_x, k.keys[i].m_y, k.keys[i].m_z); }

}  // namespace

const char* TransportKeysFind(const KelClientDB<TransportAnimationRec>& table, uint32_t entry, TransportKeys* out) {
  *out = TransportKeys();
  // Needs records sorted by transport id, with each transport's frames adjacent in memory, as they
  // are later indexed from the first.
  int32_t count = table.GetNumRecords(), first = 0;
  while (first < count && uint32_t(table.GetRecordByIndex(first)->m_transportID) < entry) ++first;
  if (first == count || uint32_t(table.GetRecordByIndex(first)->m_transportID) != entry) return "no key frames";
  TransportKeys k;
  k.keys = table.GetRecordByIndex(first);
  k.m_numKeys = 1;
  while (first + int32_t(k.m_numKeys) < count &&
         uint32_t(table.GetRecordByIndex(first + int32_t(k.m_numKeys))->m_transportID) == entry)
    ++k.m_numKeys;
  if (k.m_numKeys < 2) return "a single key frame";
  if (Time(k, 0) != 0) return "the first key frame is not at time 0";
  for (uint32_t i = 1; i < k.m_numKeys; ++i)
    if (Time(k, i) < Time(k, i - 1)) return "key frame times go back";
  // The last time is the cycle length, and the modulo in TransportKeysOffsetAt would divide by it.
  if (Time(k, k.m_numKeys - 1) == 0) return "a cycle of 0 ms";
  *out = k;
  return nullptr;
}

C3Vector TransportKeysOffsetAt(TransportKeys& k, uint32_t syncedTime, const float rotation[4]) {
  if (k.m_numKeys < 2) return C3Vector(0.0f, 0.0f, 0.0f);
  // With keys at 0, 1000 and 4000, time 9000 becomes 1000: the second key, f = 0.
  uint32_t m = syncedTime % Time(k, k.m_numKeys - 1);
  uint32_t c = k.current < k.m_numKeys ? k.current : 0;
  // Resumes at the segment last used; the step limit ends the search after one full round.
  for (uint32_t steps = 0; steps <= k.m_numKeys; ++steps) {
    uint32_t next = c + 1 < k.m_numKeys ? c + 1 : 0;
    if (Time(k, c) <= m && m < Time(k, next)) break;
    c = next;
  }
  k.current = c;
  uint32_t next = c + 1 < k.m_numKeys ? c + 1 : 0;
  float span = float(Time(k, next)) - float(Time(k, c));
  float f = span > 0.0f ? (float(m) - float(Time(k, c))) / span : 0.0f;
  C3Vector p = Offset(k, c) * (1.0f - f) + Offset(k, next) * f;
  float x = rotation[0], y = rotation[1], z = rotation[2], w = rotation[3];
  return C3Vector((1 - 2 * (y * y + z * z)) * p.x + 2 * (x * y - z * w) * p.y + 2 * (x * z + y * w) * p.z,
                  2 * (x * y + z * w) * p.x + (1 - 2 * (x * x + z * z)) * p.y + 2 * (y * z - x * w) * p.z,
                  2 * (x * z - y * w) * p.x + 2 * (y * z + x * w) * p.y + (1 - 2 * (x * x + y * y)) * p.z);
}
