// The frame matrix pool, the aligned blocks and the placement builders.
#include <cmath>

#include "Model/Render/ModelTransform.h"
#include "TestGxDevice.h"

namespace {

// Starts only the animation part of the model code on a recording device, which is all the matrix
// pool needs. The tests move time forward by hand through SetFrame.
class ModelPoolTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    ModelAnimInitialize();
    // Needs m_device, so it has to follow the base SetUp.
    SetFrame(1);
  }
  void TearDown() override {
    ModelAnimShutdown();
    GxDeviceFixture::TearDown();
  }
  void SetFrame(uint32_t frame) { m_device->m_perfCountersLast[GxPerfCounter_FrameNumber] = frame; }
};

TEST_F(ModelPoolTest, RunsOfOneFrameAreDisjointAndGoStaleNextFrame) {
  MODELMATRIXHANDLE a, b;
  ASSERT_TRUE(ModelReserveMatrices(3, &a));
  ASSERT_TRUE(ModelReserveMatrices(2, &b));
  C44Matrix* ma = ModelGetPoolMatrices(a);
  C44Matrix* mb = ModelGetPoolMatrices(b);
  ASSERT_TRUE(ma && mb);
  // Runs are handed out back to back: the second starts right after the three matrices of the
  // first.
  EXPECT_EQ(mb, ma + 3);
  // The pool's start is aligned to 16 bytes.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(ma) & 15, 0u);
  SetFrame(2);
  EXPECT_EQ(ModelGetPoolMatrices(a), nullptr);
  EXPECT_EQ(ModelGetPoolMatrices(b), nullptr);
  MODELMATRIXHANDLE c;
  ASSERT_TRUE(ModelReserveMatrices(1, &c));
  EXPECT_EQ(ModelGetPoolMatrices(c), ma);  // the whole pool is free again
}

TEST_F(ModelPoolTest, TheLastMatrixFitsAndAnOverrunFails) {
  struct Case {
    uint32_t before, count;
    bool fits;
  } cases[] = {
      {0, MODEL_POOL_MATRICES, true},
      {0, MODEL_POOL_MATRICES + 1, false},
      {MODEL_POOL_MATRICES - 1, 1, true},
      {MODEL_POOL_MATRICES - 1, 2, false},
      {0, 0, false},
  };
  uint32_t frame = 10;
  for (const Case& c : cases) {
    // A new frame for each case empties the pool, so what an earlier case reserved does not count
    // against this one.
    SetFrame(++frame);
    MODELMATRIXHANDLE h;
    if (c.before) {
      ASSERT_TRUE(ModelReserveMatrices(c.before, &h));
    }
    EXPECT_EQ(ModelReserveMatrices(c.count, &h), c.fits) << c.before << " + " << c.count;
    // A failed reservation must still write the handle, and as one that resolves to null. In the
    // fourth case h holds a good run from the line above, which must not survive the failure.
    EXPECT_EQ(ModelGetPoolMatrices(h) != nullptr, c.fits);
  }
  SetFrame(++frame);
  MODELMATRIXHANDLE big, small;
  ASSERT_TRUE(ModelReserveMatrices(MODEL_POOL_MATRICES - 4, &big));
  // Four matrices are left. The request for five must fail without using any of them, or the next
  // one could not fit.
  EXPECT_FALSE(ModelReserveMatrices(5, &small));
  EXPECT_TRUE(ModelReserveMatrices(4, &small));  // a smaller one later in the frame still fits
}

TEST_F(ModelPoolTest, AHandleOf65536FramesAgoStaysStale) {
  MODELMATRIXHANDLE h;
  ASSERT_TRUE(ModelReserveMatrices(1, &h));
  // Frame 0x10001 has the same low 16 bits as frame 1, so comparing only those would bring the old
  // handle back to life.
  SetFrame(1 + 0x10000);
  EXPECT_EQ(ModelGetPoolMatrices(h), nullptr);
  MODELMATRIXHANDLE other;
  ASSERT_TRUE(ModelReserveMatrices(1, &other));
  // Checked again once the pool is in use in the new frame, when the old run's place has been
  // handed out anew.
  EXPECT_EQ(ModelGetPoolMatrices(h), nullptr);
}

void ExpectNear(const C44Matrix& a, const C44Matrix& b) {
  for (uint32_t r = 0; r < 4; ++r) {
    for (uint32_t c = 0; c < 4; ++c) EXPECT_NEAR(a.Get(r, c), b.Get(r, c), 1e-5f) << r << "," << c;
  }
}

TEST(ModelBuildTest, PlacementFromPositionFacingAndScale) {
  const C3Vector up(0, 0, 1);
  C44Matrix m;
  ModelBuildMatrix(C3Vector(0, 0, 0), 1e-7f, up, 1.0f, &m);
  ExpectNear(m, C44Matrix());  // a facing below the threshold turns nothing
  C44Matrix turned;
  ModelBuildMatrix(C3Vector(1, 2, 3), 1.5707964f, up, 2.0f, &turned);
  // A quarter turn at scale 2: the first row is 2 * (cos, sin) = (0, 2) and the second starts with
  // -2 * sin. The position in row d is not scaled.
  EXPECT_NEAR(turned.a0, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.a1, 2.0f, 1e-6f);
  EXPECT_NEAR(turned.b0, -2.0f, 1e-6f);
  EXPECT_EQ(turned.d0, 1.0f);
  EXPECT_EQ(turned.d2, 3.0f);
  C44Matrix scaled;
  ModelBuildMatrixScaled(C3Vector(0, 0, 0), 0.0f, up, C3Vector(1, 2, 3), &scaled);
  EXPECT_EQ(scaled.b1, 2.0f);
  EXPECT_EQ(scaled.c2, 3.0f);
}

TEST(ModelBuildTest, GroundTracks) {
  const float facing = 0.5f;
  const float s = std::sin(facing), c = std::cos(facing);
  const C3Vector flat(0, 0, 1);
  struct Case {
    uint32_t kind;
    C3Vector normal;
    C3Vector x, y, z;
  } cases[] = {
      {MODELGROUND_YAW, C3Vector(1, 0, 0), C3Vector(c, s, 0), C3Vector(-s, c, 0), C3Vector(0, 0, 1)},
      {MODELGROUND_PITCH, flat, C3Vector(c, s, 0), C3Vector(-s, c, 0), C3Vector(0, 0, 1)},
      {MODELGROUND_ROLL, flat, C3Vector(c, s, 0), C3Vector(-s, c, 0), C3Vector(0, 0, 1)},
      // A wall: no pitch axis, the fallback axes.
      {MODELGROUND_PITCH, C3Vector(s, -c, 0), C3Vector(0, 0, 1), C3Vector(-s, c, 0), C3Vector(c, s, 0)},
  };
  for (const Case& k : cases) {
    C3Vector axes[3];
    ModelOrientationAxes(k.kind, k.normal, facing, axes);
    const C3Vector* want[3] = {&k.x, &k.y, &k.z};
    for (uint32_t i = 0; i < 3; ++i) {
      for (uint32_t j = 0; j < 3; ++j) EXPECT_NEAR(axes[i][j], (*want[i])[j], 1e-6f) << k.kind << " row " << i;
    }
  }
  C44Matrix own, blended;
  ModelBuildOrientedMatrix(MODELGROUND_YAW, C3Vector(4, 5, 6), flat, facing, 2.0f, &own);
  ModelBuildBlendedOrientedMatrix(MODELGROUND_YAW, MODELGROUND_ROLL, 0.5f, C3Vector(4, 5, 6), flat, facing, 2.0f,
                                  &blended);
  // Yaw and roll agree on flat ground, so a half-way blend must equal either one, scale and
  // position included.
  ExpectNear(blended, own);
  EXPECT_EQ(own.d0, 4.0f);
  EXPECT_NEAR(own.a0, 2.0f * c, 1e-6f);
}

}  // namespace
