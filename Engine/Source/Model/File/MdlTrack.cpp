#include "Model/File/MdlTrack.h"

#include <cmath>

namespace {

// trunc(v × scale) within a signed field of bits bits; NaN stores 0.
int64_t PackComponent(float v, double scale, int bits) {
  if (std::isnan(v)) return 0;
  double t = std::trunc(double(v) * scale);
  double hi = double((int64_t(1) << (bits - 1)) - 1);
  double lo = -double(int64_t(1) << (bits - 1));
  if (t > hi) t = hi;
  if (t < lo) t = lo;
  return int64_t(t);
}

int64_t SignExtend(uint64_t v, int bits) {
  uint64_t sign = uint64_t(1) << (bits - 1);
  v &= (sign << 1) - 1;
  return int64_t(v ^ sign) - int64_t(sign);
}

}  // namespace

uint64_t MDLQuaternionPack(const C4Quaternion& q) {
  // Negating all four components keeps the rotation and makes the dropped w >= 0.
  float s = q.w >= 0.0f ? 1.0f : -1.0f;
  int64_t x = PackComponent(q.x * s, 2097152.0, 22);
  int64_t y = PackComponent(q.y * s, 1048576.0, 21);
  int64_t z = PackComponent(q.z * s, 1048576.0, 21);
  return (uint64_t(x) << 42) | ((uint64_t(y) & 0x1FFFFF) << 21) | (uint64_t(z) & 0x1FFFFF);
}

C4Quaternion MDLQuaternionUnpack(uint64_t packed) {
  float x = float(SignExtend(packed >> 42, 22)) * (1.0f / 2097152.0f);
  float y = float(SignExtend(packed >> 21, 21)) * (1.0f / 1048576.0f);
  float z = float(SignExtend(packed, 21)) * (1.0f / 1048576.0f);
  float k = x * x + y * y + z * z;
  // A triple of length 1 or above (damaged data included) has no room for w.
  float rest = 1.0f - k;
  float w = (std::fabs(rest) < 9.5367432e-7f || rest < 0.0f) ? 0.0f : std::sqrt(rest);
  return C4Quaternion(x, y, z, w);
}

uint32_t MDLIntTrackBinarySize(const MDLINTTRACK& track) {
  uint32_t count = track.keys.Count();
  return count ? 16 + count * 8 : 0;
}

void MDLIntTrackWriteBinary(const MDLINTTRACK& track, uint32_t tag, CMsgBuffer& writer) {
  uint32_t count = track.keys.Count();
  if (!count) return;
  writer.Put32(tag);
  writer.Put32(count);
  writer.Put32(uint32_t(0));
  writer.Put32(track.globalSeqId);
  for (uint32_t i = 0; i < count; ++i) {
    writer.Put32(track.keys[i].time);
    writer.Put32(track.keys[i].value);
  }
}

bool MDLIntTrackReadBinary(MDLINTTRACK& track, CMsgBufferReader& reader, uint32_t& consumed) {
  // Count, kind and global sequence id: all three are read.
  if (reader.Bytes() < 12) return false;
  uint32_t count = 0, kind = 0;
  reader.Get32(count);
  consumed += 4;
  if (!count) return false;
  reader.Get32(kind);
  reader.Get32(track.globalSeqId);
  consumed += 8;
  if (uint64_t(count) * 8 > reader.Bytes()) return false;
  track.keys.SetCount(0);
  track.keys.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    reader.Get32(track.keys[i].time);
    reader.Get32(track.keys[i].value);
  }
  consumed += count * 8;
  return true;
}

void MDLSkipSubChunk(CMsgBufferReader& reader, uint32_t& consumed) {
  if (reader.Bytes() < 4) {
    // A cut length word: take what is left, as a length below 4 would.
    uint32_t left = reader.Bytes();
    if (left) reader.GetDataInSitu(left);
    consumed += left;
    return;
  }
  uint32_t length = 0;
  reader.Get32(length);
  consumed += 4;
  uint32_t skip = length - 4;
  if (skip > reader.Bytes()) skip = reader.Bytes();
  if (skip) reader.GetDataInSitu(skip);
  consumed += skip;
}
