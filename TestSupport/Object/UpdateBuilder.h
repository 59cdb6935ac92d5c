// Test-side writer of object-update messages, written from the message layout:
// blocks of values (mask and values), movement blocks, create blocks with their
// create fields, GUID lists, and the compressed and destroy forms.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace testupdate {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& u64(uint64_t v) { return raw(&v, 8); }
  Bytes& f32(float v) { return raw(&v, 4); }
  Bytes& raw(const void* p, size_t n) {
    // An empty block may have no storage at all: nothing to copy from a null pointer.
    if (n == 0) return *this;
    // Grown first, then copied: GCC 12 at -O3 takes an insert after a 4-byte vector for
    // an overflow.
    size_t at = b.size();
    b.resize(at + n);
    std::memcpy(b.data() + at, p, n);
    return *this;
  }
  Bytes& add(const Bytes& o) { return raw(o.b.data(), o.b.size()); }
};

// A movement block (full variant): flags, time, position, facing, optional parts by
// flag, the six speeds and an optional spline.
struct Move {
  uint32_t flags = 0;
  uint32_t time = 0;
  float x = 0, y = 0, z = 0, facing = 0;
  uint64_t transport = 0;
  float pitch = 0;
  uint32_t timeFallen = 0;
  float jumpVelocity = 0;
  float speeds[6] = {2.5f, 7.0f, 4.5f, 4.72f, 2.5f, 3.1415927f};  // walk run back swim swimback turn
  uint32_t splineFlags = 0x100;
  uint32_t splineElapsed = 0, splineTime = 0;
  std::vector<float> splinePoints;  // x, y, z triples
  int32_t splineCountOverride = -1;

  Bytes Info() const {
    Bytes o;
    o.u32(flags).u32(time).f32(x).f32(y).f32(z).f32(facing);
    if (flags & 0x1000000) o.u64(transport).f32(x).f32(y).f32(z).f32(facing);
    if (flags & 0x100000) o.f32(pitch);
    if (flags & 0x1000) o.u32(timeFallen).f32(jumpVelocity).f32(1).f32(0).f32(0);
    if (flags & 0x2000000) o.f32(z);
    return o;
  }
  Bytes Full() const {
    Bytes o = Info();
    for (float s : speeds) o.f32(s);
    if (flags & 0x200000) {
      o.u32(splineFlags);
      if (splineFlags & 0x10000) o.f32(1).f32(2).f32(3);
      if (splineFlags & 0x20000) o.u64(0x99);
      if (splineFlags & 0x40000) o.f32(0.5f);
      o.u32(splineElapsed).u32(splineTime);
      o.u32(splineCountOverride >= 0 ? uint32_t(splineCountOverride) : uint32_t(splinePoints.size() / 3));
      for (float f : splinePoints) o.f32(f);
    }
    return o;
  }
};

typedef std::map<uint32_t, uint32_t> Fields;  // word -> value

inline Bytes MaskAndValues(const Fields& fields, int maskWordsOverride = -1) {
  uint32_t mask[32] = {};  // room for masks longer than the 27 words a message may carry
  uint32_t words = 0;
  for (auto& f : fields) {
    mask[f.first / 32] |= 1u << (f.first % 32);
    words = f.first / 32 + 1;
  }
  if (maskWordsOverride >= 0) words = uint32_t(maskWordsOverride);
  Bytes o;
  o.u8(uint8_t(words));
  for (uint32_t i = 0; i < words; ++i) o.u32(i < 32 ? mask[i] : 0);
  for (auto& f : fields) o.u32(f.second);
  return o;
}

inline uint32_t FloatBits(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return u;
}

inline Bytes Values(uint64_t guid, const Fields& fields) {
  Bytes o;
  o.u8(0).u64(guid).add(MaskAndValues(fields));
  return o;
}

inline Bytes Movement(uint64_t guid, const Move& move) {
  Bytes o;
  o.u8(1).u64(guid).add(move.Full());
  return o;
}

// A player is only made with a look: unless the test gives its own, display id 1 and
// race 1 (male), which the object tests' race row knows.
#define TEST_PLAYER_RACE 1u
#define TEST_PLAYER_DISPLAY 1u
inline Bytes Create(uint64_t guid, uint8_t typeId, const Move& move, Fields fields, uint32_t createFlags = 0,
                    uint64_t victim = 0) {
  fields[0] = uint32_t(guid);
  fields[1] = uint32_t(guid >> 32);
  if (typeId == 4) {
    fields.emplace(6 + 128, TEST_PLAYER_DISPLAY);  // UNIT_FIELD_DISPLAYID
    fields.emplace(6 + 28, TEST_PLAYER_RACE);      // UNIT_FIELD_BYTES_0
  }
  Bytes o;
  o.u8(2).u64(guid).u8(typeId).add(move.Full());
  o.u32(createFlags).u32(0).u32(0).u64(victim);
  if (createFlags & 0x2) o.u32(1234);
  o.add(MaskAndValues(fields));
  return o;
}

inline Bytes GuidList(uint8_t type, const std::vector<uint64_t>& guids) {
  Bytes o;
  o.u8(type).u32(uint32_t(guids.size()));
  for (uint64_t g : guids) o.u64(g);
  return o;
}

// The body of SMSG_UPDATE_OBJECT (no opcode).
inline Bytes Update(const std::vector<Bytes>& blocks, bool hasClassP) {
  Bytes o;
  o.u32(uint32_t(blocks.size())).u8(hasClassP ? 1 : 0);
  for (auto& b : blocks) o.add(b);
  return o;
}

inline Bytes Compressed(const Bytes& body, int64_t declared = -1) {
  uLongf size = compressBound(body.b.size());
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, body.b.data(), body.b.size(), 9);
  Bytes o;
  o.u32(declared >= 0 ? uint32_t(declared) : uint32_t(body.b.size()));
  o.raw(out.data(), size);
  return o;
}

// A whole server message: u16 opcode and body.
inline Bytes Message(uint16_t opcode, const Bytes& body) {
  Bytes o;
  o.u16(opcode).add(body);
  return o;
}

}  // namespace testupdate
