// Water sounds against a fake world (the linker wraps the world's liquid questions)
// and a real object mirror's active player: speed priority, two types at once, the
// position above the player and its glide, diving and surfacing, buildings, the
// switches; on the loopback output.
#include "Sound/SoundInterfaceWater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "Os/W32/OsSoundInternal.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceAmbience.h"
#include "SoundTestTables.h"
#include "TestClientDB.h"

namespace {

using NQuorrel::C3Vector;

const C3Vector kPlayer = {100, 200, 10};
const uint64_t kActive = 0x0000000000000007ull;

// The world's answers about the player's entity.
struct FakeWorld {
  int32_t present[SOUNDWATER_REPORTS] = {};
  C3Vector offsets[SOUNDWATER_REPORTS] = {};
  int32_t inMapObject = 0;

  void Report(uint32_t liquid, uint32_t subType, const C3Vector& offset) {
    present[subType * 4 + liquid] = 1;
    offsets[subType * 4 + liquid] = offset;
  }
  void Clear() {
    for (int32_t& p : present) p = 0;
  }
} s_world;

CMapEntity* s_entity = nullptr;

}  // namespace

// The linker hands the water's calls of CWorld::QueryLiquidSounds and
// CWorld::IsEntityInMapObject to these (CMakeLists.txt): the fake world answers.
extern "C" int32_t __wrap__ZN13CWorldQueries17QueryLiquidSoundsEP10CMapEntityfPiPN8NQuorrel8C3VectorE(
    CMapEntity* entity, float radius, int32_t* present, C3Vector* offsets) {
  EXPECT_EQ(entity, s_entity);
  EXPECT_EQ(radius, 9.0f);
  for (uint32_t i = 0; i < SOUNDWATER_REPORTS; ++i) {
    present[i] = s_world.present[i];
    offsets[i] = s_world.offsets[i];
  }
  return 1;
}

extern "C" int32_t __wrap__ZN6CWorld19IsEntityInMapObjectEP10CMapEntity(CMapEntity* entity) {
  EXPECT_EQ(entity, s_entity);
  return s_world.inMapObject;
}

namespace {

// SoundWaterType: id, liquid type, fluid speed (bits 2-3: still, slow, rapid), sound.
void LoadWaterTypes() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const int32_t rows[][4] = {
      {1, 0, 0, SND_UI},           // liquid 0 still
      {2, 0, 8, SND_NOT_UI},       // liquid 0 rapid
      {3, 1, 0, SND_3D},           // liquid 1 still
      {4, 2, 4 | 3, SND_AMB_DAY},  // liquid 2 slow (low bits are not the speed)
      {5, 2, 4, SND_UI},           // a later row of the same kind loses
      {6, 3, 12, SND_UI},          // no fourth speed: skipped
      {7, 4, 0, SND_UI},           // no liquid type 4
  };
  dbtest::KdbcWriter writer(SoundWaterTypeRec::kColumnKinds);
  for (const auto& r : rows) writer.Row().I32(r[0]).I32(r[1]).I32(r[2]).I32(r[3]);
  const dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_soundWaterTypeDB.LoadFrom(&file));
}

struct Live {
  C3Vector position;
  float volume;
  bool fadingIn, fadingOut;
};

std::vector<Live> Sounds() {
  std::vector<Live> out;
  for (Sound* s = s_soundListAll.Head(); s; s = s_soundListAll.Next(s))
    if (OsSoundIs3D(s))  // not the zone ambience diving switches to
      out.push_back({s->m_position, s->m_volume, (s->m_flags & SOUNDFLAG_INFADE) && !OsSoundIsFadingOut(s),
                     OsSoundIsFadingOut(s)});
  return out;
}

// The one live sound's offset from the player.
C3Vector OnlyOffset() {
  std::vector<Live> live = Sounds();
  EXPECT_EQ(live.size(), 1u);
  if (live.empty()) return {};
  return {live[0].position.x - kPlayer.x, live[0].position.y - kPlayer.y, live[0].position.z - kPlayer.z};
}

// Updates a tenth of a second apart, the streams mixed between, so that fades run.
void Idle(int32_t times = 1) {
  for (int32_t i = 0; i < times; ++i) {
    SoundTestAdvance(100);
    SoundTestRender(10);
    OsSoundUpdate();
    SoundWaterOnIdle(nullptr, nullptr);
  }
}

class SoundWater : public ::testing::Test {
protected:
  void SetUp() override {
    // The active player in a real object mirror, its entity one the world never made.
    objtest::EnterWorld(&m_client);
    testupdate::Move at;
    at.x = kPlayer.x, at.y = kPlayer.y, at.z = kPlayer.z;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kActive, 4, at, {}, 0x1)});
    CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
    ASSERT_NE(player, nullptr);
    s_entity = objtest::TestEntity();
    player->m_worldEntity = s_entity;
    SoundTestStart();
    OsSoundSetListener(kPlayer, nullptr, {1, 0, 0}, {0, 0, 1});
    LoadWaterTypes();
    s_world = FakeWorld();
    dbtest::CaptureConsole();
    SoundWaterInitialize();
  }
  void TearDown() override {
    SoundWaterShutdown();
    for (const Live& l : Sounds()) EXPECT_TRUE(l.fadingOut);
    // The world never made the entity: it is not the world's to remove.
    if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) player->m_worldEntity = nullptr;
    objtest::LeaveWorld();
    SoundTestStop();
  }
  NetClient m_client;
};

TEST_F(SoundWater, StillWaterHasPriorityOverARapidRiver) {
  s_world.Report(0, 2, {0, 8, 0});
  s_world.Report(0, 0, {8, 0, 0});
  Idle();
  C3Vector offset = OnlyOffset();
  EXPECT_NEAR(offset.x, 1.0f / 6.0f, 1e-5f);  // glides from the player toward the still water
  EXPECT_EQ(offset.y, 0.0f);
  // The still water gone: its loop fades, the rapid one starts at the player.
  s_world.Clear();
  s_world.Report(0, 2, {0, 8, 0});
  Idle();
  std::vector<Live> live = Sounds();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].fadingOut + live[1].fadingOut, 1);
}

TEST_F(SoundWater, OnlyTheFirstTwoLiquidTypesSound) {
  s_world.Report(1, 0, {8, 0, 0});
  s_world.Report(2, 1, {0, 8, 0});
  Idle();
  EXPECT_EQ(Sounds().size(), 2u);
  s_world.Report(0, 0, {0, -8, 0});
  Idle();
  int32_t fading = 0, playing = 0;
  for (const Live& l : Sounds()) (l.fadingOut ? fading : playing) += 1;
  EXPECT_EQ(playing, 2);
  EXPECT_EQ(fading, 1);
  // A liquid of type 1 is not heard inside a building.
  s_world.inMapObject = 1;
  Idle();
  playing = 0;
  for (const Live& l : Sounds()) playing += !l.fadingOut;
  EXPECT_EQ(playing, 2);  // types 0 and 2
}

TEST_F(SoundWater, ANearSurfaceIsHeardFromAboveAndTheSoundGlidesAway) {
  s_world.Report(0, 0, {3, 0, 0});
  Idle();
  C3Vector offset = OnlyOffset();
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_NEAR(offset.z, 1.0f / 6.0f, 1e-5f);
  Idle(40);  // 5.89 units at 1/6 an update, the last step snapping
  offset = OnlyOffset();
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_NEAR(offset.z, 5.8925567f, 1e-5f);
  s_world.Report(0, 0, {20, 0, 0});
  Idle();
  C3Vector moved = OnlyOffset();
  const float dx = moved.x - offset.x, dz = moved.z - offset.z;
  EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1.0f / 6.0f, 1e-4f);
  EXPECT_GT(moved.x, 0.0f);
  // Within 1/6 of the target it snaps there.
  s_world.Report(0, 0, {0.1f, 0, 5.8925567f + 0.1f});
  Idle(200);
  offset = OnlyOffset();
  EXPECT_NEAR(offset.x, 0.1f, 1e-4f);
}

TEST_F(SoundWater, DivingStopsAtOnceAndSurfacingStartsAtFullVolume) {
  SoundInterfaceSetUnderwater(false);  // the first state told is no surfacing
  s_world.Report(2, 1, {8, 0, 0});
  Idle();
  std::vector<Live> live = Sounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_TRUE(live[0].fadingIn);
  SoundInterfaceSetUnderwater(true);
  EXPECT_EQ(Sounds().size(), 0u);
  Idle();
  EXPECT_EQ(Sounds().size(), 0u);
  SoundInterfaceSetUnderwater(false);
  Idle();
  live = Sounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_FALSE(live[0].fadingIn);
  EXPECT_NEAR(live[0].volume, 0.3f, 1e-4f);  // the first row's definition (SND_AMB_DAY)
  // Later starts fade in again.
  s_world.Report(0, 0, {8, 0, 0});
  Idle();
  int32_t fadingIn = 0;
  for (const Live& l : Sounds()) fadingIn += l.fadingIn;
  EXPECT_EQ(fadingIn, 1);
}

TEST_F(SoundWater, TheSwitchesKeepTheWaterSilent) {
  s_world.Report(0, 0, {8, 0, 0});
  Idle();
  ASSERT_EQ(Sounds().size(), 1u);
  CVar_Set(CVar_Lookup("MapWaterSounds"), "0", true, false, false);
  EXPECT_EQ(Sounds().size(), 0u);
  Idle();
  EXPECT_EQ(Sounds().size(), 0u);
  CVar_Set(CVar_Lookup("MapWaterSounds"), "1", true, false, false);
  Idle();
  EXPECT_EQ(Sounds().size(), 1u);
  // The ambience switched off takes the water along.
  SoundAmbienceEnable(true);
  EXPECT_EQ(Sounds().size(), 0u);
  Idle();
  EXPECT_EQ(Sounds().size(), 0u);
  SoundAmbienceEnable(false);
  Idle();
  EXPECT_EQ(Sounds().size(), 1u);
  // An active player without a world entity: nothing changes.
  ClntObjMgrGetActivePlayerObject()->m_worldEntity = nullptr;
  s_world.Clear();
  Idle();
  EXPECT_EQ(Sounds().size(), 1u);
  // Leaving the world stops it at once.
  SoundInterfaceLeaveWorld();
  EXPECT_EQ(Sounds().size(), 0u);
}

TEST_F(SoundWater, ASurfaceAtNoFiniteOffsetIsNotHeard) {
  s_world.Report(0, 0, {NAN, 0, 0});
  s_world.Report(1, 0, {0, INFINITY, 0});
  Idle();
  EXPECT_EQ(Sounds().size(), 0u);
  s_world.Report(0, 0, {8, 0, 0});
  Idle();
  EXPECT_NEAR(OnlyOffset().x, 1.0f / 6.0f, 1e-5f);
}

TEST_F(SoundWater, ARowOfAnUnknownSpeedIsSkippedWithALine) {
  bool logged = false;
  for (const std::string& line : dbtest::ConsoleLines()) logged |= line.find("SoundWaterType 6") != std::string::npos;
  EXPECT_TRUE(logged);
  // Liquid 3 has no sound: reported, it counts but plays nothing.
  s_world.Report(3, 0, {8, 0, 0});
  s_world.Report(3, 2, {8, 0, 0});
  Idle();
  EXPECT_EQ(Sounds().size(), 0u);
}

}  // namespace
