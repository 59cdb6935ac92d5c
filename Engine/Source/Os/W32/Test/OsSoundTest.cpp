// The OS sound layer on the library's loopback output, with a hand-driven clock.
#include "Os/W32/OsSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Os/FSound/fsound.h"
#include "Os/OsFile.h"
#include "Os/W32/OsSoundCache.h"
#include "SClock.h"
#include "TestOsSound.h"

namespace {

using NQuorrel::C3Vector;

// Plays sounds through the OS layer and checks volumes, pauses, lifetimes and the mix itself. The
// settings hook reads s_ints, which selects the library's non-realtime output, and Render pulls
// the mix from it. FakeClock returns s_now, which moves only through Advance. A typical test
// starts a sound, advances the clock or renders frames, calls OsSoundUpdate and looks at the
// result. Both variables are shared by the tests: the fixture resets s_ints but lets the clock run
// on.
std::map<std::string, int32_t> s_ints;
uint64_t s_now = 1000000;

uint64_t FakeClock() { return s_now; }
// The clock counts microseconds, so one millisecond adds 1,000.
void Advance(uint32_t ms) { s_now += uint64_t(ms) * 1000; }

int32_t GetInt(const char* key, int32_t* value) {
  auto it = s_ints.find(key);
  // Returning 0 reports that the key is not set; value is left untouched.
  if (it == s_ints.end()) return 0;
  *value = it->second;
  return 1;
}
int32_t GetFloat(const char* key, float* value) { return 0; }
int32_t GetString(const char* key, const char** value) { return 0; }

std::map<std::string, int32_t> LoopbackSettings() {
  return {
      {"SoundOutputSystem", FSOUND_OUTPUT_NOSOUND_NONREALTIME}, {"SoundMixRate", 22050}, {"SoundSoftwareChannels", 32}};
}

// RMS of each output channel over frames of mix.
void Render(int32_t frames, double* left = nullptr, double* right = nullptr) {
  // Two interleaved 16-bit samples per frame, left first.
  std::vector<int16_t> mix(size_t(frames) * 2);
  // A failed assertion leaves only Render, not the test. left and right then keep the caller's
  // values, so callers start them at 0.
  ASSERT_TRUE(FSOUND_Loopback_Render(mix.data(), frames));
  double l = 0, r = 0;
  for (int32_t f = 0; f < frames; ++f) {
    l += double(mix[2 * f]) * mix[2 * f];
    r += double(mix[2 * f + 1]) * mix[2 * f + 1];
  }
  if (left) *left = std::sqrt(l / frames);
  if (right) *right = std::sqrt(r / frames);
}

class OsSoundLayer : public ::testing::Test {
protected:
  void SetUp() override {
    OsSoundTestInstall();
    SClockSetSource(FakeClock);
    s_ints = LoopbackSettings();
    ASSERT_EQ(OsSoundInitialize(GetInt, GetFloat, GetString), 0);
    ASSERT_TRUE(OsSoundIsInitialized());
    // The listener sits at the origin facing north (+x) with +z up, so +y is on its left.
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
  }
  void TearDown() override {
    OsSoundShutdown();
    // Shutdown has to clear any sound a test left behind, for example after a failed ASSERT.
    EXPECT_EQ(OsSoundGetLiveCount(), 0);
    SClockSetSource(nullptr);
  }
};

// Does not use the fixture, because Initialize must be seen to fail before it succeeds.
TEST(OsSoundSetup, SettingsOutOfRangeReturnInvalidParameter) {
  OsSoundTestInstall();
  const struct {
    const char* key;
    int32_t value;
  } cases[] = {{"SoundOutputSystem", 13},
               {"SoundOutputSystem", -2},
               {"SoundMixer", 10},
               {"SoundDriver", 1},
               {"SoundBufferSize", -1},
               {"SoundMinHardwareChannels", -2},
               {"SoundMaxHardwareChannels", -2}};
  // Starting from good settings and spoiling one key ties the failure to that key. After a refused
  // start the layer is not initialized, and a play gives null.
  for (const auto& c : cases) {
    s_ints = LoopbackSettings();
    s_ints[c.key] = c.value;
    EXPECT_EQ(OsSoundInitialize(GetInt, GetFloat, GetString), FSOUND_ERR_INVALID_PARAM) << c.key << c.value;
    EXPECT_FALSE(OsSoundIsInitialized());
    EXPECT_EQ(OsSoundPlay(0, "Sound\\Tone.wav", 0, false), nullptr);
  }
  s_ints = LoopbackSettings();
  ASSERT_EQ(OsSoundInitialize(GetInt, GetFloat, GetString), 0);
  // A second call returns 0 as well, and leaves the "Already Initialized" line that is looked for
  // below.
  EXPECT_EQ(OsSoundInitialize(GetInt, GetFloat, GetString), 0);
  EXPECT_EQ(OsSoundGetMixRate(), 22050);
  EXPECT_STREQ(OsSoundGetOutputName(12), "No Sound (non-realtime)");
  EXPECT_STREQ(OsSoundGetMixerName(4), "Autodetect");
  OsSoundShutdown();
  std::ifstream log(std::string(OsGetPrefPath()) + "/Logs/Sound.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Already Initialized"), std::string::npos);
  EXPECT_NE(text.str().find("Output system: 12 'No Sound (non-realtime)'"), std::string::npos);
  EXPECT_NE(text.str().find("Sound::Initialize() complete"), std::string::npos);
}

TEST_F(OsSoundLayer, CategoriesAreLimited) {
  // Category 0 is in effect unlimited; the others allow between one and six sounds.
  const int32_t limits[] = {0x7FFFFFFF, 1, 2, 2, 1, 1, 2, 2, 1, 6, 4};
  for (int32_t c = 0; c < OS_SOUND_NUM_CATEGORIES; ++c) EXPECT_EQ(OsSoundGetCategoryLimit(c), limits[c]);
  // KEEP holds the sound past its end until it is released, so the single place in category 4 is
  // still taken when the next play is tried.
  Sound* first = OsSoundPlay(4, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OsSoundPlay(4, "Sound\\Other.wav", 0, false), nullptr);
  // The table covers categories 0 to 10, so 11 is refused.
  EXPECT_EQ(OsSoundPlay(11, "Sound\\Other.wav", 0, false), nullptr);
  Sound* twoA = OsSoundPlay(3, "Sound\\Other.wav", ISOUNDFLAG_KEEP, false);
  Sound* twoB = OsSoundPlay(3, "Sound\\Other.wav", ISOUNDFLAG_KEEP, false);
  EXPECT_NE(twoB, nullptr);
  // Category 3 allows two, so the third play is refused.
  EXPECT_EQ(OsSoundPlay(3, "Sound\\Other.wav", 0, false), nullptr);
  // Releasing frees the place in the category and sets the caller's pointer to null. A pointer
  // that is already null is accepted, as none shows below.
  OsSoundReleaseChannel(&first);
  EXPECT_EQ(first, nullptr);
  Sound* again = OsSoundPlay(4, "Sound\\Other.wav", ISOUNDFLAG_KEEP, false);
  EXPECT_NE(again, nullptr);
  Sound* none = nullptr;
  OsSoundReleaseChannel(&none);
  EXPECT_EQ(none, nullptr);
  // The release clears only the loop's copy, so twoA, twoB and again must not be used after this.
  for (Sound* s : {twoA, twoB, again}) OsSoundReleaseChannel(&s);
}

TEST_F(OsSoundLayer, UniqueSoundsAreRefusedWhileTheFileLives) {
  Sound* s = OsSoundPlay(0, "Sound\\Tone.wav", ISOUNDFLAG_UNIQUE | ISOUNDFLAG_KEEP, false);
  ASSERT_NE(s, nullptr);
  // The name matches in spite of its case and slash. The play is refused because it asks to be
  // unique while the file is in use.
  EXPECT_EQ(OsSoundPlay(0, "sound/TONE.wav", ISOUNDFLAG_UNIQUE, false), nullptr);
  Sound* other = OsSoundPlay(0, "sound/TONE.wav", 0, false);  // not unique: plays
  EXPECT_NE(other, nullptr);
  OsSoundReleaseChannel(&s);
  OsSoundReleaseChannel(&other);
}

TEST_F(OsSoundLayer, FadeInReachesItsLevelOnTime) {
  Sound* s = OsSoundPlay(0, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, true);
  ASSERT_NE(s, nullptr);
  // The sound was started paused, so the volume is 0 before it is let run.
  OsSoundSetVolume(s, 0.0f);
  OsSoundSetPaused(s, false);
  OsSoundFadeIn(s, 2.0f, 0.5f);
  Advance(1000);
  OsSoundUpdate();
  // The fade heads for 0.5 on the 255 scale, or 127. Half of the two seconds gives 63.5, which is
  // cut to 63.
  EXPECT_EQ(OsSoundGetVolume255(s), 63);
  Advance(1000);
  OsSoundUpdate();
  EXPECT_EQ(OsSoundGetVolume255(s), 127);
  EXPECT_FALSE(OsSoundIsFadingOut(s));
  // Left the fade list: later updates keep the level.
  OsSoundSetVolume(s, 0.2f);
  Advance(500);
  OsSoundUpdate();
  EXPECT_EQ(OsSoundGetVolume255(s), 51);
  OsSoundFadeIn(s, 0.05f, 1.0f);  // too short to fade: the stored volume stays
  EXPECT_EQ(OsSoundGetVolume255(s), 51);
  OsSoundReleaseChannel(&s);
}

TEST_F(OsSoundLayer, FadeOutReleasesTheSound) {
  // Without KEEP the update destroys the sound when the fade ends, so s must not be used after the
  // last update here.
  Sound* s = OsSoundPlay(0, "Sound\\Tone.wav", 0, true);
  OsSoundSetVolume(s, 1.0f);
  OsSoundSetPaused(s, false);
  OsSoundStopWithFade(s, 1.0f);
  EXPECT_TRUE(OsSoundIsFadingOut(s));
  Advance(500);
  OsSoundUpdate();
  // 255 - 0.255 * 500 is 127.5, set as 127.
  EXPECT_EQ(OsSoundGetVolume255(s), 127);
  Advance(500);
  OsSoundUpdate();
  EXPECT_EQ(OsSoundGetLiveCount(), 0);
}

TEST_F(OsSoundLayer, CutoffAttenuatesThenSuspendsAndResumes) {
  Sound* s = OsSoundPlayLooping3D(0, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, 0, true);
  ASSERT_NE(s, nullptr);
  OsSoundSetVolume(s, 1.0f);
  OsSoundSetPosition(s, {85, 0, 0}, nullptr);
  ASSERT_TRUE(OsSoundSetCutoffDistance(s, 100.0f));
  ASSERT_TRUE(OsSoundSetPaused(s, false));
  // With a cutoff of 100 the attenuation falls from 1 at 90 to 0 at 100, so 99 gives 0.1 and 92
  // gives 0.8. At 101 the loop loses its channel and keeps the 0.1 computed last; at 92 it is back
  // on a channel with a new value.
  const struct {
    float x, attenuation;
    bool hasChannel;
  } steps[] = {{85, 1.0f, true}, {95, 0.5f, true}, {99, 0.1f, true}, {101, 0.1f, false}, {92, 0.8f, true}};
  for (const auto& st : steps) {
    SCOPED_TRACE(st.x);
    OsSoundSetPosition(s, {st.x, 0, 0}, nullptr);
    OsSoundUpdate();
    EXPECT_NEAR(OsSoundGetCutoffAttenuation(s), st.attenuation, 1e-4);
    EXPECT_EQ(OsSoundGetChannel(s) != -1, st.hasChannel);
    // A loop out of range still counts as playing, although it has no channel.
    EXPECT_TRUE(OsSoundIsPlaying(s));
    EXPECT_EQ(OsSoundIsOutOfRange(s), !st.hasChannel);
  }
  OsSoundReleaseChannel(&s);
  // A one-shot beyond the cutoff is refused at once and destroyed when it leaves.
  Sound* once = OsSoundPlay3D(0, "Sound\\Tone.wav", 0, true);
  // The position must be set before the cutoff, which is checked against it at once: 150 is beyond
  // 100, so the call returns false. The test still has to release the sound.
  OsSoundSetPosition(once, {150, 0, 0}, nullptr);
  EXPECT_FALSE(OsSoundSetCutoffDistance(once, 100.0f));
  OsSoundReleaseChannel(&once);
  once = OsSoundPlay3D(0, "Sound\\Tone.wav", 0, false);
  OsSoundSetPosition(once, {50, 0, 0}, nullptr);
  EXPECT_TRUE(OsSoundSetCutoffDistance(once, 100.0f));
  OsSoundSetPosition(once, {150, 0, 0}, nullptr);
  // The sound does not loop, so the update destroys it and does not suspend it; once is stale from
  // here on.
  OsSoundUpdate();
  EXPECT_EQ(OsSoundGetLiveCount(), 0);
}

TEST_F(OsSoundLayer, EffectsMutePausesLoopsStopsOneShotsAndSparesMusic) {
  // Five cases side by side: the loop and the ambience are paused, the kept one-shot is stopped,
  // the plain one-shot is destroyed, and the music plays on.
  Sound* loop = OsSoundPlayLooping(0, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, 0, false);
  Sound* ambience = OsSoundPlay(0, "Sound\\Other.wav", ISOUNDFLAG_AMBIENCE | ISOUNDFLAG_KEEP, false);
  Sound* kept = OsSoundPlay(0, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, false);
  Sound* music = OsSoundPlay(0, "Sound\\Other.wav", ISOUNDFLAG_MUSIC | ISOUNDFLAG_KEEP, false);
  OsSoundPlay(0, "Sound\\Tone.wav", 0, false);
  ASSERT_EQ(OsSoundGetLiveCount(), 5);
  OsSoundSetEffectsMuted(true);
  EXPECT_EQ(OsSoundGetLiveCount(), 4);  // the plain one-shot is gone
  // Bit 1 is PAUSE_MUTED, and the exact value shows that no other reason is set.
  EXPECT_EQ(OsSoundGetPauseReasons(loop), 1 << 1);
  EXPECT_EQ(OsSoundGetPauseReasons(ambience), 1 << 1);
  EXPECT_FALSE(OsSoundIsPlaying(kept));  // stopped, left with its owner
  EXPECT_EQ(OsSoundGetPauseReasons(music), 0);
  EXPECT_TRUE(OsSoundIsPlaying(music));
  EXPECT_EQ(OsSoundPlay(0, "Sound\\Tone.wav", 0, false), nullptr);  // no new one-shot effects
  // Unlike a one-shot, a loop may start while effects are muted: it begins paused and can be heard
  // later.
  Sound* newLoop = OsSoundPlayLooping(0, "Sound\\Other.wav", ISOUNDFLAG_KEEP, 0, false);
  ASSERT_NE(newLoop, nullptr);
  EXPECT_EQ(OsSoundGetPauseReasons(newLoop), 1 << 1);
  OsSoundSetEffectsMuted(false);
  EXPECT_EQ(OsSoundGetPauseReasons(loop), 0);
  EXPECT_EQ(OsSoundGetPauseReasons(newLoop), 0);
  EXPECT_TRUE(OsSoundIsPlaying(loop));
  // The other sounds are released so that only newLoop can be heard in the mix below.
  for (Sound* s : {loop, ambience, kept, music}) OsSoundReleaseChannel(&s);
  // The loop that started muted is heard once effects are back.
  double l = 0, r = 0;
  // These frames are rendered but not measured; the level comes from the 4,096 after them.
  Render(2048);
  Render(4096, &l, &r);
  EXPECT_GT(l, 1000.0);
  OsSoundReleaseChannel(&newLoop);
}

TEST_F(OsSoundLayer, EndedStreamsAreReleasedByTheUpdate) {
  // Played three times (loop count 2), then queued by the stream thread.
  Sound* s = OsSoundPlayLooping(0, "Sound\\Short.wav", 0, 3, false);
  ASSERT_NE(s, nullptr);
  Sound* kept = OsSoundPlay(0, "Sound\\Short.wav", ISOUNDFLAG_KEEP, false);
  // 5,512 frames are a quarter of a second at 22,050 Hz. The three plays must not be over by then,
  // and kept counts as live even after its end.
  Render(22050 * 25 / 100);
  OsSoundUpdate();
  EXPECT_EQ(OsSoundGetLiveCount(), 2);
  // With 0.15 s more, 0.4 s in all, the third play must have ended.
  Render(22050 * 15 / 100);
  // The end is reported by a stream thread in real time, so the loop polls for up to 200 * 5 ms,
  // about one second. The update has to run on each turn, since it is what empties the queue.
  for (int32_t i = 0; i < 200 && OsSoundGetLiveCount() == 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    OsSoundUpdate();
  }
  EXPECT_EQ(OsSoundGetLiveCount(), 1);  // the kept one is only stopped
  EXPECT_FALSE(OsSoundIsPlaying(kept));
  OsSoundReleaseChannel(&kept);
}

TEST_F(OsSoundLayer, TheListenerPansAndVolumesScaleTheMix) {
  Sound* s = OsSoundPlayLooping3D(0, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, 0, true);
  OsSoundSetVolume(s, 1.0f);
  OsSoundSetPosition(s, {0, 3, 0}, nullptr);  // west of a listener facing north: on its left
  OsSoundSetPaused(s, false);
  // The offset (0, 3, 0) is (-3, 0, 0) on the library's axes, where negative x is left.
  double l = 0, r = 0;
  Render(2048);
  Render(4096, &l, &r);
  EXPECT_GT(l, 2.0 * r);
  OsSoundSetListener({0, 6, 0}, nullptr, {1, 0, 0}, {0, 0, 1});  // now the sound is east: right
  Render(2048);
  Render(4096, &l, &r);
  EXPECT_GT(r, 2.0 * l);
  // Measured with the sound and the listener where they stay, so the ratio below shows the volume
  // change alone.
  double loud = r;
  OsSoundSetSoundVolume(0.5f);
  Render(2048);
  Render(4096, &l, &r);
  EXPECT_NEAR(r / loud, 0.5, 0.05);
  OsSoundReleaseChannel(&s);
}

TEST_F(OsSoundLayer, DamagedFilesFailOnlyTheirSound) {
  for (const char* name : {"Sound\\Truncated.wav", "Sound\\Random.wav", "Sound\\Missing.wav"})
    EXPECT_EQ(OsSoundPlay(0, name, 0, false), nullptr) << name;
  // Null results alone would not show it if a half-made Sound stayed behind; the live count does.
  EXPECT_EQ(OsSoundGetLiveCount(), 0);
  for (const char* name : {"Sound\\Tone.ogg", "Sound\\Tone.mp3"}) {
    Sound* s = OsSoundPlay(0, name, ISOUNDFLAG_KEEP, false);
    EXPECT_NE(s, nullptr) << name;
    if (s) {
      // Compressed formats code audio in blocks, so the length may miss one second by a little.
      EXPECT_NEAR(OsSoundGetLengthMs(s), 1000, 80);
    }
    OsSoundReleaseChannel(&s);
  }
}

TEST_F(OsSoundLayer, StreamsReadTheCacheWhileTheMainThreadDoes) {
  // The stream thread (and the mixing thread) refill two streams through the cache
  // while the main thread reads a large file through it.
  Sound* a = OsSoundPlayLooping(0, "Sound\\Tone.wav", ISOUNDFLAG_KEEP, 0, false);
  Sound* b = OsSoundPlayLooping(0, "Sound\\Tone.ogg", ISOUNDFLAG_KEEP, 0, false);
  ASSERT_TRUE(a && b);
  // 40 * 2,205 frames make four seconds of mix, rendered without waiting for real time.
  std::thread mixer([] {
    for (int32_t i = 0; i < 40; ++i) Render(2205);
  });
  const sfiletest::Bytes& data = OsSoundTestFileData("Sound\\Large.bin");
  std::vector<uint8_t> piece(3000);
  // A plain int is enough, since only this thread changes it.
  int32_t bad = 0;
  for (int32_t round = 0; round < 10; ++round) {
    uint32_t h = OsISoundCacheOpen("Sound\\Large.bin");
    ASSERT_NE(h, 0u);
    // The 262,145 bytes take 88 reads a round, the last one of 1,145 bytes.
    for (uint32_t pos = 0; pos < data.size();) {
      int32_t n = OsISoundCacheRead(piece.data(), 3000, h);
      if (n <= 0 || std::memcmp(piece.data(), data.data() + pos, n) != 0) {
        ++bad;
        break;
      }
      pos += uint32_t(n);
    }
    OsISoundCacheClose(h);
  }
  // The mixing must be over before the two sounds it plays are released.
  mixer.join();
  EXPECT_EQ(bad, 0);
  EXPECT_TRUE(OsSoundIsPlaying(a));
  OsSoundReleaseChannel(&a);
  OsSoundReleaseChannel(&b);
}

}  // namespace
