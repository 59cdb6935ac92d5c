/*
 * Walks one cursor through range refusal, the cast override and its removal.
 */
#include <gtest/gtest.h>

#include "Cursor/Cursor.h"

namespace {

class CursorTest : public ::testing::Test {
protected:
  void SetUp() override { CursorInitialize(); }
  void TearDown() override { CursorShutdown(); }
};

TEST_F(CursorTest, TheCastOverrideRefusesOtherKindsAndIsNotReapplied) {
  // The override is a static that CursorInitialize leaves alone, so the test sets it itself.
  CursorSetOverrideMode(0);
  // 30 is out of range: both calls return early and the mode stays at point.
  CursorSetMode(30);
  CursorSetOverrideMode(30);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);
  CursorSetMode(CURSOR_KIND_ATTACK);
  CursorSetOverrideMode(CURSOR_KIND_CAST);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_CAST);  // attack is refused under the override
  CursorSetMode(CURSOR_KIND_ATTACK);
  CursorResetMode(0);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_CAST);
  // 16 passes the cast override's filter, and the forced reset then drops it.
  CursorSetMode(16);
  EXPECT_EQ(CursorGetMode(), 16u);
  CursorResetMode(1);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_CAST);
  CursorSetOverrideMode(0);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);  // the cast kind is not set again
}

}  // namespace
