#include "Base/ScreenUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The screen state is process-wide: every test leaves a 4:3 screen behind.
class ScreenUnitsTest : public testing::Test {
protected:
  void TearDown() override { ScreenSetAspect(4.0f / 3.0f); }
};

}  // namespace

TEST_F(ScreenUnitsTest, FourByThreeValues) {
  EXPECT_FLOAT_EQ(ScreenGetAspect(), 1.3333334f);
  EXPECT_FLOAT_EQ(ScreenGetAspectCompensation(), 1.0f);
  EXPECT_FLOAT_EQ(ScreenNormToDiagonalX(1.0f), 0.8f);
  EXPECT_FLOAT_EQ(ScreenNormToDiagonalY(1.0f), 0.6f);
}

TEST_F(ScreenUnitsTest, FactorsFollowTheAspect) {
  struct Case {
    float aspect;
    float horizontal;
    float vertical;
    float compensation;
  } cases[] = {
      {16.0f / 9.0f, 0.8716f, 0.4903f, 1.3333f}, {4.0f / 3.0f, 0.8f, 0.6f, 1.0f},  {1.0f, 0.7071f, 0.7071f, 0.75f},
      {16.0f / 10.0f, 0.8480f, 0.5300f, 1.2f},   {0.5f, 0.4472f, 0.8944f, 0.375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    ScreenSetAspect(c.aspect);
    EXPECT_EQ(ScreenGetAspect(), c.aspect);
    EXPECT_NEAR(ScreenGetAspectCompensation(), c.compensation, 1e-4);
    float x = 0, y = 0;
    ScreenNormToDiagonal(1.0f, 1.0f, &x, &y);
    EXPECT_NEAR(x, c.horizontal, 1e-4);
    EXPECT_NEAR(y, c.vertical, 1e-4);
    EXPECT_NEAR(x * x + y * y, 1.0f, 1e-6);  // width and height make up the diagonal
    EXPECT_FLOAT_EQ(x / y, c.aspect);
    EXPECT_EQ(ScreenNormToDiagonalX(1.0f), x);
    EXPECT_EQ(ScreenNormToDiagonalY(1.0f), y);
  }
}

TEST_F(ScreenUnitsTest, UnusableAspectsChangeNothing) {
  ScreenSetAspect(16.0f / 9.0f);
  float x = ScreenNormToDiagonalX(1.0f);
  float y = ScreenNormToDiagonalY(1.0f);
  const float bad[] = {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf(""), 1e30f, 1e-45f};
  for (float aspect : bad) {
    SCOPED_TRACE(aspect);
    ScreenSetAspect(aspect);
    EXPECT_EQ(ScreenGetAspect(), 16.0f / 9.0f);
    EXPECT_EQ(ScreenNormToDiagonalX(1.0f), x);
    EXPECT_EQ(ScreenNormToDiagonalY(1.0f), y);
  }
}

TEST_F(ScreenUnitsTest, ConversionsRoundTrip) {
  ScreenSetAspect(16.0f / 9.0f);
  EXPECT_NEAR(ScreenDiagonalToNormX(ScreenNormToDiagonalX(0.25f)), 0.25f, 1e-6);
  EXPECT_NEAR(ScreenDiagonalToNormY(ScreenNormToDiagonalY(0.75f)), 0.75f, 1e-6);
  float x = 0, y = 0;
  ScreenDiagonalToNorm(ScreenNormToDiagonalX(0.3f), ScreenNormToDiagonalY(0.6f), &x, &y);
  EXPECT_NEAR(x, 0.3f, 1e-6);
  EXPECT_NEAR(y, 0.6f, 1e-6);
  EXPECT_EQ(ScreenDiagonalToNormX(0.5f), 0.5f / ScreenNormToDiagonalX(1.0f));
  // Either output may be left out.
  ScreenNormToDiagonal(1.0f, 1.0f, nullptr, &y);
  EXPECT_EQ(y, ScreenNormToDiagonalY(1.0f));
  ScreenDiagonalToNorm(1.0f, 1.0f, &x, nullptr);
  EXPECT_EQ(x, ScreenDiagonalToNormX(1.0f));
}

TEST_F(ScreenUnitsTest, RectanglesUseTheFactorOfEachAxis) {
  ScreenSetAspect(16.0f / 9.0f);
  const float h = ScreenNormToDiagonalX(1.0f);
  const float v = ScreenNormToDiagonalY(1.0f);
  float rect[4] = {0.1f, 0.2f, 0.7f, 0.9f};
  float diagonal[4];
  ScreenNormToDiagonalRect(rect, diagonal);
  EXPECT_EQ(diagonal[0], 0.1f * h);
  EXPECT_EQ(diagonal[1], 0.2f * v);
  EXPECT_EQ(diagonal[2], 0.7f * h);
  EXPECT_EQ(diagonal[3], 0.9f * v);
  float back[4];
  ScreenDiagonalToNormRect(diagonal, back);
  EXPECT_EQ(back[0], diagonal[0] * (1.0f / h));
  EXPECT_EQ(back[3], diagonal[3] * (1.0f / v));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(back[i], rect[i], 1e-6) << i;
  // In place.
  ScreenNormToDiagonalRect(rect, rect);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rect[i], diagonal[i]) << i;
}
