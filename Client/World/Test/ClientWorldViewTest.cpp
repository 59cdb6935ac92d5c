#include <gtest/gtest.h>

#include <cmath>

#include "ClientWorld.h"
#include "ClientWorldTestSupport.h"
#include "ClientWorldView.h"
#include "WorldFrameHooks.h"

namespace {

class ClientWorldView : public WorldTestBase {};

const float kPlace[3] = {-266.67f, -266.67f, 12.0f};

struct EyeCase {
  float facing;
  NQuorrel::C3Vector eye;
};

}  // namespace

// The camera stands 8 yards behind the followed place, against its facing, and 3 above.
TEST(ClientWorldViewEye, StandsBehindAndAboveTheFollowedPlace) {
  const NQuorrel::C3Vector at(10.0f, 20.0f, 5.0f);
  const EyeCase cases[] = {
      {0.0f, {2.0f, 20.0f, 8.0f}},
      {float(M_PI / 2), {10.0f, 12.0f, 8.0f}},
      {float(M_PI), {18.0f, 20.0f, 8.0f}},
  };
  for (const EyeCase& c : cases) {
    NQuorrel::C3Vector eye = ClientWorldViewEye(at, c.facing);
    EXPECT_NEAR(eye.x, c.eye.x, 1e-4) << c.facing;
    EXPECT_NEAR(eye.y, c.eye.y, 1e-4) << c.facing;
    EXPECT_NEAR(eye.z, c.eye.z, 1e-4) << c.facing;
  }
}

// Entry shows the view at the entry position, with its camera for the world; leaving
// takes both away.
TEST_F(ClientWorldView, ComesWithTheEntryAndGoesWithTheLeave) {
  ASSERT_TRUE(ClientEnterWorld(1, kPlace));
  EXPECT_TRUE(ClientWorldViewIsShown());
  EXPECT_NE(WorldFrameActiveCamera(), nullptr);
  NQuorrel::C3Vector camera = WorldFrameCameraPosition();
  EXPECT_FLOAT_EQ(camera.x, kPlace[0] - 8.0f);
  EXPECT_FLOAT_EQ(camera.y, kPlace[1]);
  EXPECT_FLOAT_EQ(camera.z, kPlace[2] + 3.0f);
  ClientLeaveWorld(true, true, false);
  EXPECT_FALSE(ClientWorldViewIsShown());
  EXPECT_EQ(WorldFrameActiveCamera(), nullptr);
}
