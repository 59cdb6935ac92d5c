// Zone music, the zone intro, script and glue music, ambience and reverb.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ConsoleVar.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "GameTime.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "Os/FSound/fsound.h"
#include "Os/OsTime.h"
#include "Os/W32/OsSound.h"
#include "PlayerWords.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceAmbience.h"
#include "Sound/SoundInterfaceGlueMusic.h"
#include "Sound/SoundInterfaceZoneIntro.h"
#include "Sound/SoundInterfaceZoneMusic.h"
#include "SoundTestTables.h"

namespace {

// The game clock at a minute of the day, as the server's time message leaves it.
void SetGameMinutes(int32_t minutes) { g_gameTime.m_time.SetMinuteOfDay(minutes); }

// One second of the game: the sound tick and the zone music's idle handler.
void Tick() {
  SoundTestAdvance(1000);
  EVENT_DATA_IDLE idle = {1.0f, OsGetTickCount()};
  SoundInterfaceOnIdle(&idle, nullptr);
  SoundZoneMusicOnIdle(&idle, nullptr);
  OsSoundUpdate();
}

// Mixes until the stream thread has reported the end of what plays and the
// update has taken it in.
template <class Done>
bool PlayUntil(Done done) {
  for (int32_t i = 0; i < 400 && !done(); ++i) {
    SoundTestRender(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    OsSoundUpdate();
  }
  return done();
}

class SoundMusic : public ::testing::Test {
protected:
  void SetUp() override {
    SoundTestStart();
    SetGameMinutes(12 * 60);
    SoundInterfaceEnterWorld();
  }
  void TearDown() override {
    SoundInterfaceLeaveWorld();
    SoundTestStop();
    EXPECT_EQ(OsSoundGetLiveCount(), 0);
  }
};

TEST_F(SoundMusic, ZoneMusicPlaysThenWaitsItsSilence) {
  SoundZoneMusicSetZone(2, 0);
  Tick();
  ASSERT_TRUE(SoundZoneMusicIsPlaying());
  EXPECT_EQ(SoundZoneMusicPlayingRow(), 2);
  SoundZoneMusicSetZone(2, 0);  // the same row goes on
  EXPECT_TRUE(SoundZoneMusicIsPlaying());
  ASSERT_TRUE(PlayUntil([] {
    SoundZoneMusicOnIdle(nullptr, nullptr);
    return !SoundZoneMusicIsPlaying();
  }));
  int64_t wait = SoundZoneMusicNextStart() - int64_t(OsGetTickCount());
  EXPECT_GE(wait, 120000);
  EXPECT_LT(wait, 180000);
  SoundZoneMusicSetZone(3, 0);  // a row without sounds: nothing
  SoundTestAdvance(200000);
  SoundZoneMusicOnIdle(nullptr, nullptr);
  EXPECT_FALSE(SoundZoneMusicIsPlaying());
}

TEST_F(SoundMusic, AnInstallationWithoutTheGhostRowEntersTheWorld) {
  // The row is the installation's data: without it the world is entered and the
  // zone music plays, only a ghost hears none.
  SoundInterfaceLeaveWorld();
  ZoneMusicRec* ghost = g_zoneMusicDB.GetRecord(1);
  ASSERT_NE(ghost, nullptr);
  const char* name = ghost->m_col1;
  ghost->m_col1 = "Renamed";
  SoundInterfaceEnterWorld();
  ghost->m_col1 = name;
  SoundZoneMusicSetZone(2, 0);
  Tick();
  EXPECT_TRUE(SoundZoneMusicIsPlaying());
}

TEST_F(SoundMusic, TheIntroSilencesZoneMusicAndWaitsItsDelay) {
  SoundZoneMusicSetZone(2, 0);
  Tick();
  ASSERT_TRUE(SoundZoneMusicIsPlaying());
  SoundZoneMusicSetZone(2, 1);
  EXPECT_TRUE(SoundZoneIntroIsPlaying());
  EXPECT_FALSE(SoundZoneMusicIsPlaying());  // faded out
  uint32_t started = SoundZoneIntroHistory(1);
  EXPECT_NE(started, 0u);
  SoundZoneMusicSetZone(2, 2);  // lower priority: the playing intro stays
  EXPECT_EQ(SoundZoneIntroHistory(2), 0u);
  ASSERT_TRUE(PlayUntil([] { return !SoundZoneIntroIsPlaying(); }));
  Tick();  // the tick sees the end and restores the zone's music
  Tick();
  EXPECT_TRUE(SoundZoneMusicIsPlaying());
  SoundTestAdvance(600000 - 3000);
  SoundZoneMusicSetZone(2, 1);
  EXPECT_FALSE(SoundZoneIntroIsPlaying());  // 10 minutes not yet up
  SoundTestAdvance(1000);
  SoundZoneMusicSetZone(2, 1);
  EXPECT_TRUE(SoundZoneIntroIsPlaying());
  EXPECT_EQ(SoundZoneIntroHistory(1) - started, 600000u);
  SoundZoneMusicSetZone(2, 3);  // higher priority replaces it
  EXPECT_NE(SoundZoneIntroHistory(3), 0u);
}

// A ghost hears no zone intro: the ghost flag of the active player's PLAYER_BYTES_2,
// as the server sets and clears it.
TEST_F(SoundMusic, AGhostHearsNoZoneIntro) {
  NetClient client;
  objtest::EnterWorld(&client);
  const uint64_t kPlayer = 0x7;
  const uint32_t flags = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + PLAYER_BYTES_2;
  objtest::DispatchUpdate(&client, {testupdate::Create(kPlayer, 4, testupdate::Move(),
                                                       {{flags, PLAYERBYTES2_GHOST | PLAYERBYTES2_AFK}}, 0x1)});
  SoundZoneMusicSetZone(2, 1);
  EXPECT_FALSE(SoundZoneIntroIsPlaying());
  EXPECT_EQ(SoundZoneIntroHistory(1), 0u);
  objtest::DispatchUpdate(&client, {testupdate::Values(kPlayer, {{flags, PLAYERBYTES2_AFK}})});
  SoundZoneMusicSetZone(2, 1);
  EXPECT_TRUE(SoundZoneIntroIsPlaying());
  objtest::LeaveWorld();
}

// The history is kept by row: an intro at the largest id plays and is remembered
// alone.
TEST_F(SoundMusic, AnIntroAtTheLargestIdKeepsItsOwnHistory) {
  SoundZoneMusicSetZone(2, SND_INTRO_HIGH_ID);
  EXPECT_TRUE(SoundZoneIntroIsPlaying());
  EXPECT_NE(SoundZoneIntroHistory(SND_INTRO_HIGH_ID), 0u);
  EXPECT_EQ(SoundZoneIntroHistory(SND_INTRO_HIGH_ID - 1), 0u);
}

TEST_F(SoundMusic, ScriptMusicReplacesZoneMusicAndFollowsEnableMusic) {
  SoundZoneMusicSetZone(2, 0);
  Tick();
  SoundScriptMusicPlay("Sound\\Tone.wav");
  EXPECT_TRUE(SoundScriptMusicExists());
  EXPECT_FALSE(SoundZoneMusicIsPlaying());
  CVar_Set(CVar_Lookup("EnableMusic"), "0", true, false, false);
  EXPECT_TRUE(SoundZoneMusicIsSuppressed());
  CVar_Set(CVar_Lookup("EnableMusic"), "1", true, false, false);
  SoundScriptMusicPlay(nullptr);
  EXPECT_FALSE(SoundScriptMusicExists());
  EXPECT_EQ(SoundZoneMusicNextStart() - int64_t(OsGetTickCount()), 6000);
  SoundTestAdvance(5000);
  SoundZoneMusicOnIdle(nullptr, nullptr);
  EXPECT_FALSE(SoundZoneMusicIsPlaying());
  SoundTestAdvance(1001);
  SoundZoneMusicOnIdle(nullptr, nullptr);
  EXPECT_TRUE(SoundZoneMusicIsPlaying());
}

TEST_F(SoundMusic, AmbienceCrossFadesAndSwitchesAtOnceUnderwater) {
  SoundAmbienceSetZone(1);
  EXPECT_EQ(SoundAmbiencePlayingId(), SND_AMB_DAY);
  SoundAmbienceSetZone(2);  // same sound: no restart
  EXPECT_EQ(SoundAmbiencePlayingId(), SND_AMB_DAY);
  SoundAmbienceSetZone(1);
  for (int32_t i = 0; i < 3; ++i) Tick();  // the day sound fades in
  SetGameMinutes(21 * 60);                 // night from the next tick
  Tick();
  EXPECT_EQ(SoundInterfaceGetDayNight(), 1);
  EXPECT_EQ(SoundAmbiencePlayingId(), SND_AMB_NIGHT);
  EXPECT_EQ(OsSoundGetLiveCount(), 2);  // the day sound still fades out
  for (int32_t i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(OsSoundGetLiveCount(), 2);
  for (int32_t i = 0; i < 2; ++i) Tick();
  EXPECT_EQ(OsSoundGetLiveCount(), 1);  // 5 s after the switch it is gone
  SoundInterfaceSetUnderwater(true);
  EXPECT_EQ(SoundAmbiencePlayingId(), SND_AMB_UNDERWATER);
  EXPECT_EQ(OsSoundGetLiveCount(), 1);  // switched at once
  CVar_Set(CVar_Lookup("EnableAmbience"), "0", true, false, false);
  EXPECT_EQ(SoundAmbiencePlayingId(), 0);
  CVar_Set(CVar_Lookup("EnableAmbience"), "1", true, false, false);
  EXPECT_EQ(SoundAmbiencePlayingId(), SND_AMB_UNDERWATER);
  SoundInterfaceSetUnderwater(false);
  SoundInterfaceSetGhost(true);
  EXPECT_EQ(SoundAmbiencePlayingId(), SND_AMB_GHOST);
  SoundInterfaceSetGhost(false);
}

TEST_F(SoundMusic, ReverbFollowsTheZoneAndTheWater) {
  FSOUND_REVERB_PROPERTIES p = {};
  SoundReverbSetZone(1, 2);
  FSOUND_Reverb_GetProperties(&p);
  EXPECT_EQ(p.Environment, 8u);
  EXPECT_EQ(p.Flags, 0x3Fu);
  EXPECT_EQ(p.Room, 7);
  SoundInterfaceSetUnderwater(true);
  FSOUND_Reverb_GetProperties(&p);
  EXPECT_EQ(p.Environment, 22u);
  SoundInterfaceSetUnderwater(false);
  SoundReverbSetZone(0, 0);
  FSOUND_Reverb_GetProperties(&p);
  EXPECT_EQ(p.Room, -10000);
}

TEST_F(SoundMusic, GlueMusicKeepsItsPathAndRefusesOutsidePaths) {
  EXPECT_TRUE(GlueMusicPlay("Sound\\Tone.wav"));
  EXPECT_FALSE(GlueMusicIsPlaying());  // no glue screens
  GlueMusicSetScreensActive(true);
  EXPECT_TRUE(GlueMusicPlay("Sound\\Tone.wav"));
  EXPECT_TRUE(GlueMusicIsPlaying());
  EXPECT_FALSE(GlueMusicPlay("../../outside.mp3"));
  EXPECT_TRUE(GlueMusicIsPlaying());
  CVar_Set(CVar_Lookup("EnableMusic"), "0", true, false, false);
  EXPECT_FALSE(GlueMusicIsPlaying());
  CVar_Set(CVar_Lookup("EnableMusic"), "1", true, false, false);  // restarts the remembered file
  EXPECT_TRUE(GlueMusicIsPlaying());
  GlueMusicShutdown();
  GlueMusicSetScreensActive(false);
}

}  // namespace
