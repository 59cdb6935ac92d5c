/*
 * Tests the packing of rotations into 64 bits and the binary reading of animation tracks. Packed
 * values are compared bit for bit with expected ones. The track readers get small word arrays
 * through a buffer reader, and the number of bytes consumed shows how far they went before
 * accepting or refusing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MdlxTestWriter.h"
#include "Model/File/MdlTrack.h"

TEST(MDLTrack, QuaternionPackingCases) {
  struct Case {
    C4Quaternion q;
    uint64_t packed;
  };
  // The saturation row shows the layout: x in 22 signed bits from bit 42, y in 21 from bit 21, z
  // in the lowest 21. So 4 stores the largest value of its field and -4 the smallest.
  const Case cases[] = {
      // A negative w flips the stored triple.
      {C4Quaternion(0.6f, 0, 0, -0.8f), MdlxTestWriter::PackQuat(-0.6f, 0, 0, 0.8f)},
      {C4Quaternion(0, 0, 0.5f, 0.8660254f), MdlxTestWriter::PackQuat(0, 0, 0.5f, 1)},
      // Saturation instead of wrapping; NaN stores 0.
      {C4Quaternion(4, -4, 4, 0), (uint64_t(0x1FFFFF) << 42) | (uint64_t(0x100000) << 21) | 0xFFFFF},
      {C4Quaternion(NAN, 0.5f, 0, 1), MdlxTestWriter::PackQuat(0, 0.5f, 0, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(MDLQuaternionPack(c.q), c.packed);
  // A quaternion and its negative are the same rotation, so flipping the sign is allowed. w is
  // rebuilt as the positive root: sqrt(1 - 0.36) = 0.8.
  C4Quaternion u = MDLQuaternionUnpack(MDLQuaternionPack(C4Quaternion(0.6f, 0, 0, -0.8f)));
  EXPECT_NEAR(u.x, -0.6f, 1e-6f);
  EXPECT_NEAR(u.w, 0.8f, 1e-6f);
}

// w comes from the root of 1 minus the squares of the triple, which would be negative for a triple
// longer than 1.
TEST(MDLTrack, UnpackOfLongTriplesGivesZeroW) {
  // Within 2^-20 of 1 and far above 1 (damaged data): w is 0, never a fatal root.
  const uint64_t cases[] = {MdlxTestWriter::PackQuat(1, 0, 0, 0),
                            MdlxTestWriter::PackQuat(0, 0, 0.75f, 0) | (uint64_t(0x180000) << 42),
                            (uint64_t(0x1FFFFF) << 42) | (uint64_t(0xFFFFF) << 21) | 0xFFFFF};
  for (uint64_t packed : cases) EXPECT_EQ(MDLQuaternionUnpack(packed).w, 0.0f);
}

TEST(MDLTrack, BinaryReadChecksBeforeReading) {
  struct Case {
    std::vector<uint32_t> words;
    bool ok;
    uint32_t consumed;
  };
  // The words are key count, interpolation, global sequence, then time and value per key. One
  // linear key takes 12 + 8 = 20 bytes. A count of 0 stops after its own 4 bytes, and a header cut
  // to 8 bytes is refused unread. With 0x20000000 keys of 8 or 16 bytes, the low 32 bits of the
  // product are 0.
  const Case cases[] = {
      {{1, 1, 0xFFFFFFFF, 5, 0x3F800000}, true, 20},
      {{0, 1, 0xFFFFFFFF}, false, 4},
      {{1, 1}, false, 0},
      {{2, 1, 0xFFFFFFFF, 5, 0x3F800000}, false, 12},
      // count × key size beyond 32 bits must not pass the check.
      {{0x20000000, 2, 0xFFFFFFFF, 5, 0, 0, 0}, false, 12},
  };
  for (const Case& c : cases) {
    CMsgBufferReader reader(c.words.data(), uint32_t(4 * c.words.size()));
    MDLTRACK<float> track;
    uint32_t consumed = 0;
    EXPECT_EQ(MDLTrackReadBinary(track, reader, consumed), c.ok);
    EXPECT_EQ(consumed, c.consumed);
    if (c.ok) {
      EXPECT_EQ(track.interpolation, 1u);
      EXPECT_EQ(track.keys[0].value, 1.0f);
    }
  }
}

TEST(MDLTrack, IntegerTrackNeedsTwelveBytes) {
  const uint32_t cut[] = {1, 0};
  CMsgBufferReader reader(cut, sizeof(cut));
  MDLINTTRACK track;
  uint32_t consumed = 0;
  EXPECT_FALSE(MDLIntTrackReadBinary(track, reader, consumed));
}

TEST(MDLTrack, SkipSubChunk) {
  // The length counts its own word: 12 covers it and the next two, leaving 3 and 4 unread.
  const uint32_t words[] = {12, 1, 2, 3, 4};
  CMsgBufferReader reader(words, sizeof(words));
  uint32_t consumed = 0;
  MDLSkipSubChunk(reader, consumed);
  EXPECT_EQ(consumed, 12u);
  // A length below 4 takes everything left.
  const uint32_t small[] = {2, 1, 2};
  CMsgBufferReader rest(small, sizeof(small));
  consumed = 0;
  MDLSkipSubChunk(rest, consumed);
  EXPECT_EQ(consumed, 12u);
  EXPECT_EQ(rest.Bytes(), 0u);
}
