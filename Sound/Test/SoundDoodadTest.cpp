// The emitter table: positions per id, ids per table, refused ids, the four
// sounding ids, each at its nearest position, on the loopback output.
#include "Sound/SoundInterfaceDoodad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Os/W32/OsSound.h"
#include "Os/W32/OsSoundInternal.h"
#include "Sound/SoundInterface.h"
#include "SoundTestTables.h"

namespace {

using NQuorrel::C3Vector;

// Where the live sounds that are not fading out are placed.
std::vector<C3Vector> Sounding() {
  std::vector<C3Vector> out;
  for (Sound* s = s_soundListAll.Head(); s; s = s_soundListAll.Next(s))
    if (!OsSoundIsFadingOut(s)) out.push_back(s->m_position);
  return out;
}

bool SoundsAt(const C3Vector& p) {
  for (const C3Vector& q : Sounding())
    if (q.x == p.x && q.y == p.y && q.z == p.z) return true;
  return false;
}

uint32_t Handle(uint32_t slot, uint32_t index) { return (slot + 1) * 65536u + index; }

class SoundDoodad : public ::testing::Test {
protected:
  void SetUp() override {
    SoundTestStart();
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
    SoundDoodadInitialize();
  }
  void TearDown() override {
    SoundDoodadShutdown();
    EXPECT_TRUE(Sounding().empty());
    SoundTestStop();
  }
};

TEST_F(SoundDoodad, The257thPositionReplacesTheFirstFartherOne) {
  for (uint32_t i = 0; i < SOUNDDOODAD_POSITIONS; ++i)
    ASSERT_EQ(SoundDoodadAddEmitter(SND_3D, {float(i + 1), 0, 0}), Handle(0, i));
  // Positions 101..256 units away are farther than 100.5: the first of them goes.
  EXPECT_EQ(SoundDoodadAddEmitter(SND_3D, {100.5f, 0, 0}), Handle(0, 100));
  EXPECT_EQ(SoundDoodadAddEmitter(SND_3D, {0, 0, -300.0f}), 0u);
  // Equally far is not farther.
  EXPECT_EQ(SoundDoodadAddEmitter(SND_3D, {256.0f, 0, 0}), 0u);
  EXPECT_EQ(SoundDoodadAddEmitter(SND_3D, {255.5f, 0, 0}), Handle(0, 255));
}

TEST_F(SoundDoodad, A33rdIdFindsNoSlotUntilOneIsFreed) {
  for (int32_t id = 1; id <= 32; ++id) ASSERT_EQ(SoundDoodadAddEmitter(id, {1, 0, 0}), Handle(uint32_t(id - 1), 0));
  EXPECT_EQ(SoundDoodadAddEmitter(33, {1, 0, 0}), 0u);
  EXPECT_EQ(SoundDoodadAddEmitter(5, {2, 0, 0}), Handle(4, 1));  // a known id still takes positions
  SoundDoodadRemoveEmitter(Handle(4, 0));
  SoundDoodadRemoveEmitter(Handle(4, 1));
  EXPECT_EQ(SoundDoodadAddEmitter(33, {1, 0, 0}), Handle(4, 0));
  EXPECT_EQ(SoundDoodadGetSoundId(Handle(4, 0)), 33);
}

TEST_F(SoundDoodad, AnIdThatCannotPlayIsRefusedUntilItsPositionsAreGone) {
  // SND_THREE names files the installation lacks; SND_EMPTY has no definition.
  for (int32_t id : {int32_t(SND_THREE), int32_t(SND_EMPTY)}) {
    SCOPED_TRACE(id);
    uint32_t first = SoundDoodadAddEmitter(id, {1, 0, 0});
    uint32_t second = SoundDoodadAddEmitter(id, {2, 0, 0});
    ASSERT_NE(first, 0u);
    SoundDoodadOnIdle(nullptr, nullptr);
    EXPECT_EQ(OsSoundGetLiveCount(), 0);
    EXPECT_EQ(SoundDoodadGetSoundId(first), -id);
    EXPECT_EQ(SoundDoodadAddEmitter(id, {3, 0, 0}), 0u);
    SoundDoodadRemoveEmitter(first);
    EXPECT_EQ(SoundDoodadAddEmitter(id, {3, 0, 0}), 0u);
    SoundDoodadRemoveEmitter(second);
    EXPECT_EQ(SoundDoodadGetSoundId(first), 0);
    EXPECT_EQ(SoundDoodadAddEmitter(id, {3, 0, 0}), first);
    SoundDoodadRemoveEmitter(first);
  }
  EXPECT_EQ(SoundDoodadAddEmitter(0, {1, 0, 0}), 0u);
  EXPECT_EQ(SoundDoodadAddEmitter(-SND_3D, {1, 0, 0}), 0u);
  EXPECT_EQ(SoundDoodadAddEmitter(SND_3D, {NAN, 0, 0}), 0u);
  EXPECT_EQ(SoundDoodadAddEmitter(SND_3D, {0, 0, INFINITY}), 0u);
}

TEST_F(SoundDoodad, FiveIdsNearbyFourSoundAndTheFifthFollowsARemoval) {
  const int32_t ids[5] = {SND_UI, SND_NOT_UI, SND_3D, SND_AMB_DAY, SND_AMB_NIGHT};
  uint32_t handles[5];
  for (int32_t i = 0; i < 5; ++i) handles[i] = SoundDoodadAddEmitter(ids[i], {float(i + 1), 0, 0});
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_EQ(Sounding().size(), 4u);
  EXPECT_FALSE(SoundsAt({5, 0, 0}));
  SoundDoodadRemoveEmitter(handles[1]);
  EXPECT_EQ(OsSoundGetLiveCount(), 4);  // the removed one fades out
  EXPECT_EQ(Sounding().size(), 3u);
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_EQ(Sounding().size(), 4u);
  EXPECT_TRUE(SoundsAt({5, 0, 0}));
  EXPECT_FALSE(SoundsAt({2, 0, 0}));
  // A lower slot taken again silences the highest one (its id stays).
  uint32_t again = SoundDoodadAddEmitter(SND_TWO_FILES, {2, 0, 0});
  EXPECT_EQ(again, handles[1]);
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_TRUE(SoundsAt({2, 0, 0}));
  EXPECT_FALSE(SoundsAt({5, 0, 0}));
  EXPECT_EQ(SoundDoodadGetSoundId(handles[4]), SND_AMB_NIGHT);
}

TEST_F(SoundDoodad, TheSoundSitsAtTheNearestPositionAndFollowsMoves) {
  uint32_t far = SoundDoodadAddEmitter(SND_3D, {0, 40, 0});
  uint32_t near = SoundDoodadAddEmitter(SND_3D, {0, 10, 0});
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_TRUE(SoundsAt({0, 10, 0}));
  SoundDoodadMoveEmitter(far, {0, 0, 5});
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_EQ(Sounding().size(), 1u);
  EXPECT_TRUE(SoundsAt({0, 0, 5}));
  SoundDoodadMoveEmitter(far, {0, 0, 4});
  SoundDoodadMoveEmitter(far, {0, NAN, 0});  // no finite point: kept where it was
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_TRUE(SoundsAt({0, 0, 4}));
  OsSoundSetListener({0, 12, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_TRUE(SoundsAt({0, 10, 0}));
  // Handles that decode to no slot or position change nothing.
  for (uint32_t bad : {0u, Handle(32, 0), Handle(0, 256), 0xFFFFFFFFu}) {
    SoundDoodadMoveEmitter(bad, {0, 12, 0});
    SoundDoodadRemoveEmitter(bad);
    EXPECT_EQ(SoundDoodadGetSoundId(bad), 0);
  }
  EXPECT_EQ(SoundDoodadGetSoundId(near), SND_3D);
  SoundDoodadRemoveEmitter(near);
  SoundDoodadRemoveEmitter(far);
  EXPECT_EQ(Sounding().size(), 0u);
  EXPECT_EQ(OsSoundGetLiveCount(), 1);  // fading out over 3 seconds
}

TEST_F(SoundDoodad, LeavingTheWorldReleasesEverySoundAtOnce) {
  uint32_t handle = SoundDoodadAddEmitter(SND_3D, {1, 0, 0});
  SoundDoodadAddEmitter(SND_UI, {2, 0, 0});
  SoundDoodadOnIdle(nullptr, nullptr);
  EXPECT_EQ(OsSoundGetLiveCount(), 2);
  SoundInterfaceLeaveWorld();
  EXPECT_EQ(OsSoundGetLiveCount(), 0);
  EXPECT_EQ(SoundDoodadGetSoundId(handle), 0);
  SoundDoodadRemoveEmitter(handle);  // still decodable: only clears its flag
  EXPECT_EQ(SoundDoodadAddEmitter(SND_UI, {1, 0, 0}), Handle(0, 0));
}

}  // namespace
