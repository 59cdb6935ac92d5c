// Key-frame tracks in the binary model form: sizes, reading and writing for float,
// vector, colour and quaternion tracks (one template), integer and event tracks, the
// packed quaternion, and the skipping of unknown sub-records.
#pragma once

#include <cstdint>

#include "Base/MsgBuffer.h"
#include "Model/File/MdlTypes.h"

uint64_t MDLQuaternionPack(const C4Quaternion& q);
C4Quaternion MDLQuaternionUnpack(uint64_t packed);

// Bytes of one stored value of a track's type.
template <class T>
struct MDLTrackValue;
template <>
struct MDLTrackValue<float> {
  static constexpr uint32_t kSize = 4;
  static void Read(CMsgBufferReader& r, float& v) { r.Get32(v); }
  static void Write(CMsgBuffer& w, const float& v) { w.Put32(v); }
};
template <>
struct MDLTrackValue<C3Vector> {
  static constexpr uint32_t kSize = 12;
  static void Read(CMsgBufferReader& r, C3Vector& v) {
    r.Get32(v.x);
    r.Get32(v.y);
    r.Get32(v.z);
  }
  static void Write(CMsgBuffer& w, const C3Vector& v) {
    w.Put32(v.x);
    w.Put32(v.y);
    w.Put32(v.z);
  }
};
template <>
struct MDLTrackValue<C3Color> {
  // Key colours are stored blue, green, red (static colours red, green, blue).
  static constexpr uint32_t kSize = 12;
  static void Read(CMsgBufferReader& r, C3Color& v) {
    r.Get32(v.b);
    r.Get32(v.g);
    r.Get32(v.r);
  }
  static void Write(CMsgBuffer& w, const C3Color& v) {
    w.Put32(v.b);
    w.Put32(v.g);
    w.Put32(v.r);
  }
};
template <>
struct MDLTrackValue<C4Quaternion> {
  static constexpr uint32_t kSize = 8;
  static void Read(CMsgBufferReader& r, C4Quaternion& v) {
    uint64_t packed = 0;
    r.Get64(packed);
    v = MDLQuaternionUnpack(packed);
  }
  static void Write(CMsgBuffer& w, const C4Quaternion& v) { w.Put64(MDLQuaternionPack(v)); }
};

template <class T>
uint32_t MDLTrackKeySize(uint32_t interpolation) {
  return 4 + MDLTrackValue<T>::kSize * (interpolation > MDLINTERP_LINEAR ? 3 : 1);
}

template <class T>
uint32_t MDLTrackBinarySize(const MDLTRACK<T>& track) {
  uint32_t count = track.keys.Count();
  return count ? 16 + count * MDLTrackKeySize<T>(track.interpolation) : 0;
}

template <class T>
void MDLTrackWriteBinary(const MDLTRACK<T>& track, uint32_t tag, CMsgBuffer& writer) {
  uint32_t count = track.keys.Count();
  if (!count) return;
  writer.Put32(tag);
  writer.Put32(count);
  writer.Put32(track.interpolation);
  writer.Put32(track.globalSeqId);
  bool tangents = track.interpolation > MDLINTERP_LINEAR;
  for (uint32_t i = 0; i < count; ++i) {
    const MDLKEYFRAME<T>& key = track.keys[i];
    writer.Put32(key.time);
    MDLTrackValue<T>::Write(writer, key.value);
    if (tangents) {
      MDLTrackValue<T>::Write(writer, key.inTan);
      MDLTrackValue<T>::Write(writer, key.outTan);
    }
  }
}

// The tag has been read and counted by the caller. Fails, reading no key, when the
// header is cut, the count is 0 or the keys would not fit in the bytes left.
template <class T>
bool MDLTrackReadBinary(MDLTRACK<T>& track, CMsgBufferReader& reader, uint32_t& consumed) {
  if (reader.Bytes() < 12) return false;
  uint32_t count = 0;
  reader.Get32(count);
  consumed += 4;
  if (!count) return false;
  reader.Get32(track.interpolation);
  reader.Get32(track.globalSeqId);
  consumed += 8;
  uint64_t keySize = MDLTrackKeySize<T>(track.interpolation);
  if (uint64_t(count) * keySize > reader.Bytes()) return false;
  track.keys.SetCount(0);
  track.keys.SetCount(count);
  bool tangents = track.interpolation > MDLINTERP_LINEAR;
  for (uint32_t i = 0; i < count; ++i) {
    MDLKEYFRAME<T>& key = track.keys[i];
    reader.Get32(key.time);
    MDLTrackValue<T>::Read(reader, key.value);
    if (tangents) {
      MDLTrackValue<T>::Read(reader, key.inTan);
      MDLTrackValue<T>::Read(reader, key.outTan);
    }
  }
  consumed += uint32_t(count * keySize);
  return true;
}

uint32_t MDLIntTrackBinarySize(const MDLINTTRACK& track);
void MDLIntTrackWriteBinary(const MDLINTTRACK& track, uint32_t tag, CMsgBuffer& writer);
bool MDLIntTrackReadBinary(MDLINTTRACK& track, CMsgBufferReader& reader, uint32_t& consumed);

// Skips a sub-record whose length word counts itself and its payload.
void MDLSkipSubChunk(CMsgBufferReader& reader, uint32_t& consumed);

// A tag as the four characters of its file order.
constexpr uint32_t MDLTag(const char* t) {
  return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
         uint32_t(uint8_t(t[3])) << 24;
}
