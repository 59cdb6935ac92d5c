// An area effect's looping sound on the OS sound layer's loopback output: the area's
// end fades it out over three seconds and the layer then lets it go.
#include <gtest/gtest.h>

#include <cstring>

#include "CGDynamicObject_C.h"
#include "DynamicObjectClientHooks.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "RecordingModel.h"
#include "SClock.h"
#include "TestOsSound.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kArea = 0xF100000000000300ull;

// The fake clock counts microseconds: Advance turns milliseconds into them by multiplying by 1000.
uint64_t s_now = 1000000;
uint64_t FakeClock() { return s_now; }
// Moves the clock first and then updates the layer once, so that a single update has to account
// for the whole step.
void Advance(uint32_t ms) {
  s_now += uint64_t(ms) * 1000;
  OsSoundUpdate();
}

// Answers the three settings the layer needs to run without a sound device. For other keys it
// returns 0 and leaves value untouched.
int32_t GetInt(const char* key, int32_t* value) {
  const struct {
    const char* key;
    int32_t value;
  } settings[] = {
      {"SoundOutputSystem", FSOUND_OUTPUT_NOSOUND_NONREALTIME}, {"SoundMixRate", 22050}, {"SoundSoftwareChannels", 32}};
  for (const auto& s : settings)
    if (!strcmp(key, s.key)) {
      *value = s.value;
      return 1;
    }
  return 0;
}
int32_t GetFloat(const char*, float*) { return 0; }
int32_t GetString(const char*, const char**) { return 0; }

Sound* s_loop = nullptr;

class DynamicObjectSoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    OsSoundTestInstall();
    // The fake clock is in place before the layer is initialized, so no time it takes comes from
    // the real clock.
    SClockSetSource(FakeClock);
    ASSERT_EQ(OsSoundInitialize(GetInt, GetFloat, GetString), 0);
    recmodel::Install();
    DYNAMICOBJECTCLIENTHOOKS hooks = {};
    // Ignores the sound asked for and starts a real loop in the sound layer, keeping the handle so
    // that the test can ask the layer about it.
    hooks.playObjectSound = [](uint64_t, uint32_t, float, int32_t) {
      s_loop = OsSoundPlayLooping(0, "Sound\\Tone.wav", 0, 0, false);
      return s_loop;
    };
    DynamicObjectClientSetHooks(&hooks);
    ObjectWorldDoubleInstallEntities();
    objtest::EnterWorld(&m_client);
  }
  // The world is left while the sound layer still runs, as an area may still hold its loop; the
  // layer is then shut down before its clock is taken away.
  void TearDown() override {
    objtest::LeaveWorld();
    ObjectWorldDoubleInstall(nullptr);
    DynamicObjectClientSetHooks(nullptr);
    recmodel::Uninstall();
    OsSoundShutdown();
    SClockSetSource(nullptr);
  }
  NetClient m_client;
};

}  // namespace

TEST_F(DynamicObjectSoundTest, TheAreasEndFadesItsLoopOutOverThreeSeconds) {
  // The player is created in a message of its own, so the area's caster already exists when the
  // area arrives.
  objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), {}, 0x1)});
  objtest::DispatchUpdate(&m_client, {Create(kArea, 6, Move(),
                                             {{OBJECT_FIELD_ENTRY, 9},
                                              {OBJECT_FIELD_WORDS + DYNAMICOBJECT_WORD_CASTER, uint32_t(kPlayer)},
                                              {OBJECT_FIELD_WORDS + DYNAMICOBJECT_WORD_SPELLID, TEST_AREA_SPELL},
                                              {OBJECT_FIELD_WORDS + DYNAMICOBJECT_WORD_RADIUS, FloatBits(6.0f)}})});
  auto* area = static_cast<CGDynamicObject_C*>(ClntObjMgrFindObject(kArea));
  ASSERT_NE(area, nullptr);
  ASSERT_NE(s_loop, nullptr);
  EXPECT_EQ(OsSoundGetLiveCount(), 1);
  EXPECT_FALSE(OsSoundIsFadingOut(s_loop));
  area->Disable();
  EXPECT_TRUE(OsSoundIsFadingOut(s_loop));
  // 2900 ms is just short of the three seconds, so the loop must still be live; another 200 ms
  // makes 3100 and it must be gone.
  Advance(2900);
  EXPECT_EQ(OsSoundGetLiveCount(), 1);
  Advance(200);
  // The layer may have dropped the sound by now, so only the count is asked for and s_loop is no
  // longer passed in.
  EXPECT_EQ(OsSoundGetLiveCount(), 0);
}
