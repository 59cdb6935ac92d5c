/*
 * Checks the byte layout of movement messages: the status with its optional parts, the longer
 * variant with speeds, and spline blocks. Those tests fill a CDataStore, finalize it where it is
 * to be read, and compare m_size and m_read with byte counts worked out by hand. Reading and
 * skipping must consume the same bytes, or whatever follows in a message would be misread.
 */
#include "MoveInfo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Base/CDataStore.h"

namespace {
void Finish(CDataStore& s) { s.Finalize(); }
}  // namespace

TEST(MoveInfo, BlockSizesFollowTheFlags) {
  CMovementStatus status;
  status.flags = 0;
  CDataStore plain;
  MoveInfoWrite(plain, status);
  EXPECT_EQ(plain.m_size, 24u);
  // The four flagged parts together add 52 bytes to the 24 that are written with no flags set.
  status.flags = MOVEFLAG_ON_TRANSPORT | MOVEFLAG_SWIMMING | MOVEFLAG_FALLING | MOVEFLAG_STEPPING_UP;
  status.transport = 0x1234;
  status.pitch = 0.5f;
  status.timeFallen = 300;
  status.stepUpElevation = 9.0f;
  CDataStore full;
  MoveInfoWrite(full, status);
  EXPECT_EQ(full.m_size, 76u);
  EXPECT_EQ(MoveInfoSize(status.flags), 76u);
  Finish(full);
  CMovementStatus back;
  // A wrong value beforehand shows that the read overwrites pitch; back is reused below for the
  // same reason.
  back.pitch = 7.0f;
  MoveInfoRead(full, back);
  EXPECT_TRUE(full.IsRead());
  EXPECT_EQ(back.transport, 0x1234u);
  EXPECT_FLOAT_EQ(back.pitch, 0.5f);
  EXPECT_EQ(back.timeFallen, 300);
  EXPECT_FLOAT_EQ(back.stepUpElevation, 9.0f);
  // Without the parts, transport and pitch read as 0.
  Finish(plain);
  MoveInfoRead(plain, back);
  EXPECT_EQ(back.transport, 0u);
  EXPECT_EQ(back.pitch, 0.0f);
}

TEST(MoveInfo, FullVariantAddsSpeedsAndSkipsAlike) {
  CDataStore s;
  CMovementStatus status;
  MoveInfoWrite(s, status);
  for (int i = 0; i < 6; ++i) s.PutFloat(1.0f + float(i));
  s.Put32(0xABCDu);
  s.Finalize();
  EXPECT_EQ(s.m_size, 24u + 24u + 4u);
  // Skips the 24 status bytes and six 4-byte speeds, stopping at 48 so that the last word stays
  // unread.
  MoveInitSkip(s);
  EXPECT_EQ(s.m_read, 48u);
}

TEST(MoveInfo, FacingAngle) {
  using NQuorrel::C3Vector;
  // Only x and y count: (2, 0, 5) gives 0. The range is not uniform: straight down the y axis
  // gives 4.712389, yet (-1, -1) gives a negative angle.
  struct Case {
    C3Vector to;
    float angle;
  } cases[] = {
      {{0, -1, 0}, 4.712389f}, {{-1, 0, 0}, 3.1415927f}, {{-1, -1, 0}, -2.3561945f},
      {{0, 1, 0}, 1.5707964f}, {{2, 0, 5}, 0.0f},        {{1, 1, 0}, 0.7853982f},
  };
  for (const Case& c : cases) EXPECT_NEAR(GetFacingAngle(C3Vector(0, 0, 0), c.to), c.angle, 1e-6f);
}

TEST(MoveInfo, SplineBlockFinalPartsAndCounts) {
  CDataStore s;
  // These flags bring 20 more bytes, three floats and a 64-bit target, ahead of the two words, the
  // count and the points.
  s.Put32(0x30000u).PutFloat(1).PutFloat(2).PutFloat(3).Put64(uint64_t(77));
  s.Put32(0u).Put32(1000u).Put32(4u);
  for (int i = 0; i < 12; ++i) s.PutFloat(float(i));
  s.Finalize();
  MovementSplineSkip(s);
  EXPECT_EQ(s.m_read, 4u + 20u + 8u + 4u + 48u);
  EXPECT_TRUE(s.IsRead());
  s.m_read = 0;
  CMovementSplineBlock spline;
  MovementSplineRead(s, spline, 5000);
  EXPECT_EQ(spline.count, 4u);
  EXPECT_EQ(spline.finalTarget, 77u);
  EXPECT_FLOAT_EQ(spline.points[3].z, 11.0f);
  MovementSplineFree(spline);
}

TEST(MoveInfo, SplineCountsBeyondTheMessageAreRefused) {
  // 5 needs 60 bytes where 48 follow. 0x15555556 times 12 is 0x100000008, which is only 8 in 32
  // bits, so a check on the wrapped product would accept it.
  for (uint32_t count : {5u, 1000u, 0x15555556u, 0xFFFFFFFFu}) {
    CDataStore s;
    s.Put32(0u).Put32(0u).Put32(1000u).Put32(count);
    for (int i = 0; i < 12; ++i) s.PutFloat(0.0f);  // four points only
    s.Finalize();
    CMovementSplineBlock spline;
    MovementSplineRead(s, spline, 0);
    // A read position past the end is how a refusal shows; the block must stay empty.
    EXPECT_GT(s.m_read, s.m_size) << count;
    EXPECT_EQ(spline.count, 0u);
    EXPECT_EQ(spline.points, nullptr);
    s.m_read = 0;
    MovementSplineSkip(s);
    EXPECT_GT(s.m_read, s.m_size) << count;
  }
  // Zero points leave the previous ones.
  CDataStore s;
  s.Put32(0u).Put32(0u).Put32(1000u).Put32(0u);
  s.Finalize();
  CMovementSplineBlock spline;
  MovementSplineRead(s, spline, 0);
  EXPECT_TRUE(s.IsRead());
  EXPECT_EQ(spline.count, 0u);
}
