// Small binary model images for the animation tests, made with the test-only writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "MdlxTestWriter.h"
#include "Model/Anim/Anim.h"

struct AnimTestSeq {
  uint32_t start, end, flags;
  float probability;
  uint32_t replayMin, replayMax, blend;
};

// MODL with n object ids, then SEQS of the given sequences (none: no section).
inline void AnimTestHeader(MdlxTestWriter& w, uint32_t objects, const std::vector<AnimTestSeq>& seqs) {
  w.BeginSection("MODL");
  w.Name("Test", 80);
  w.Name("", 260);
  w.F32(1);
  w.Vec(-1, -1, -1);
  w.Vec(1, 1, 1);
  w.U8(0);
  w.U32(objects);
  w.EndSection();
  if (seqs.empty()) return;
  w.BeginSection("SEQS");
  w.U32(uint32_t(seqs.size()));
  for (const AnimTestSeq& s : seqs) {
    w.Name("Seq", 80);
    w.U32(s.start);
    w.U32(s.end);
    w.F32(0);
    w.U32(s.flags);
    w.F32(1);
    w.Vec(0, 0, 0);
    w.Vec(0, 0, 0);
    w.F32(s.probability);
    w.U32(s.replayMin);
    w.U32(s.replayMax);
    w.U32(s.blend);
  }
  w.EndSection();
}

// The instance of a written image on its default ordering, at sequence 0; null when the
// image does not load.
inline HANIM AnimTestInstance(const MdlxTestWriter& w) {
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  if (!anim) return nullptr;
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  return anim;
}

// A PRE2 section of one particle emitter (object 0, flags 0x800): an empty block of
// static values, the squirt flag, then the tracks tracks() writes.
inline void AnimTestEmitter(MdlxTestWriter& w, const char* name, uint32_t squirt, const std::function<void()>& tracks) {
  w.BeginSection("PRE2");
  w.U32(1);
  w.BeginRecord();
  w.GenObject(name, 0, -1, 0x800);
  w.U32(8), w.U32(0);  // the block of static values, its length first
  w.U32(squirt);
  tracks();
  w.EndRecord();
  w.EndSection();
}

// A bone record: generic header with the tracks the callback writes, then its geoset
// id and geoset animation id.
inline void AnimTestBone(MdlxTestWriter& w, const char* name, uint32_t id, int32_t parent, uint32_t flags,
                         const std::function<void()>& tracks, int32_t geoset = -1, int32_t geosetAnim = -1) {
  w.BeginRecord();
  w.Name(name, 80);
  w.U32(id);
  w.I32(parent);
  w.U32(flags);
  if (tracks) tracks();
  w.EndRecord();
  w.I32(geoset);
  w.I32(geosetAnim);
}

// Bone 0 moved to (0, 2, 0); bone 1, its child at pivot (1, 0, 0), turning linearly over
// [0, 1000] from identity to a quarter turn about z; one sequence [0, 1000].
inline std::vector<uint8_t> AnimTestTwoBones(uint32_t rotationKind = 1, bool damaged = false) {
  MdlxTestWriter w;
  AnimTestHeader(w, 2, {{0, 1000, 0, 1.0f, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(2);
  AnimTestBone(w, "Root", 0, -1, 0, [&] { w.FloatTrack("KGTR", 0, -1, {0}, {0, 2, 0}, 3); });
  AnimTestBone(w, "Child", 1, 0, 0, [&] {
    const float s = 0.70710678f;
    if (rotationKind >= 2)
      w.QuatTrack("KGRT", rotationKind, -1, {0, 1000},
                  {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, s, s, 0, 0, s, s, 0, 0, s, s});
    else
      w.QuatTrack("KGRT", rotationKind, -1, {0, 1000}, {0, 0, 0, 1, 0, 0, s, s});
  });
  w.EndSection();
  std::vector<uint8_t> bytes = w.Bytes();
  if (damaged) {
    // Find the second key's packed value and make x = y = z = 0.99 (squared length > 1).
    uint64_t bad = MdlxTestWriter::PackQuat(0.99f, 0.99f, 0.99f, 0.0f);
    uint64_t good = MdlxTestWriter::PackQuat(0, 0, 0.70710678f, 0.70710678f);
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
      if (!memcmp(&bytes[i], &good, 8)) memcpy(&bytes[i], &bad, 8);
  }
  return bytes;
}
