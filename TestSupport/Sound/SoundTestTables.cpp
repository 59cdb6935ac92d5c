/*
 * Builds the sound tables in memory, loads them into the program's global tables and runs the
 * sound interface on a clock moved by hand. SoundTestStart loads the tables, installs the files,
 * registers the settings and then starts the interface; SoundTestStop takes the interface,
 * settings and clock down but leaves the tables loaded. Time has two independent parts:
 * SoundTestAdvance moves the clock, while SoundTestRender mixes output, and a test that needs both
 * must call both.
 */
#include "SoundTestTables.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ClientDBRead.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "Os/FSound/fsound.h"
#include "SClock.h"
#include "Sound/SoundInterface.h"
#include "TestClientDB.h"
#include "TestOsSound.h"

namespace {

using dbtest::KdbcWriter;

// Microseconds, starting at five seconds. It is not reset between tests, so a test should measure
// differences, not absolute times.
uint64_t s_now = 5000000;
uint64_t FakeClock() { return s_now; }

// files and freqs run in parallel, entry i of one belonging to entry i of the other; ten of each
// are written at most.
struct Entry {
  int32_t id, type;
  const char* name;
  std::vector<const char*> files;
  std::vector<int32_t> freqs;
  const char* folder;
  float volume;
  uint32_t flags;
  int32_t reverb;
};

// The assertion returns from this function alone: a failed load marks the test failed, but the
// caller carries on with its next table.
template <class T>
void Load(KelClientDB<T>* table, const dbtest::Bytes& bytes) {
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

}  // namespace

void SoundTestLoadSoundEntries() {
  // Rows differ in the one thing a test looks at. SND_WEIGHTED gives a.wav weight 3 and b.wav 0,
  // SND_SAME_PATH names the path of SND_UI in other letter case, and SND_EMPTY has no file.
  // Folders appear both with and without a closing backslash.
  const Entry entries[] = {
      {SND_UI, 2, "igMainMenuOpen", {"Tone.wav"}, {1}, "Sound", 0.5f, 0, 0},
      {SND_NOT_UI, 1, "NotUI", {"Tone.wav"}, {1}, "Sound", 1.0f, 0, 0},
      {SND_THREE, 0, "", {"a.wav", "b.wav", "c.wav"}, {1, 1, 1}, "Sound\\", 1.0f, 0, 0},
      {SND_WEIGHTED, 0, "", {"a.wav", "b.wav"}, {3, 0}, "Sound\\", 1.0f, 0, 0},
      {SND_SAME_PATH, 0, "", {"TONE.WAV"}, {1}, "sound", 1.0f, 0, 0},
      {SND_PITCH44, 0, "", {"Tone44.wav"}, {1}, "Sound", 1.0f, 0x400, 0},
      {SND_3D, 0, "", {"Tone.wav"}, {1}, "Sound", 1.0f, 0x200, 1},
      {SND_EMPTY, 0, "", {}, {}, "Sound", 1.0f, 0, 0},
      {SND_ZONE_MUSIC, 0, "", {"Short.wav", "Short.wav"}, {1, 1}, "Sound", 0.8f, 0, 0},
      {SND_AMB_DAY, 0, "", {"Tone.wav"}, {1}, "Sound", 0.3f, 0, 0},
      {SND_AMB_NIGHT, 0, "", {"Other.wav"}, {1}, "Sound", 0.3f, 0, 0},
      {SND_AMB_GHOST, 0, "Ghost (DONOTRENAME)", {"Other.wav"}, {1}, "Sound", 1.0f, 0, 0},
      {SND_AMB_UNDERWATER, 0, "Underwater (DONOTRENAME)", {"Tone.wav"}, {1}, "Sound", 1.0f, 0, 0},
      {SND_INTRO, 0, "", {"Short.wav"}, {1}, "Sound", 1.0f, 0, 0},
      {SND_SPECIAL, 0, "(DONOTRENAME)AbsorbGetHit", {"Tone.wav"}, {1}, "Sound", 1.0f, 0, 0},
      {SND_TWO_FILES, 0, "", {"Tone.wav", "Other.wav"}, {1, 1}, "Sound", 1.0f, 0, 0},
      {SND_SHIELD_WOOD, 0, "(DONOTRENAME)ShieldWoodImpact", {"Other.wav"}, {1}, "Sound", 1.0f, 0, 0},
  };
  KdbcWriter sounds(SoundEntriesRec::kColumnKinds);
  for (const Entry& e : entries) {
    sounds.Row().I32(e.id).I32(e.type).Str(e.name);
    for (size_t i = 0; i < 10; ++i) sounds.Str(i < e.files.size() ? e.files[i] : "");
    for (size_t i = 0; i < 10; ++i) sounds.I32(i < e.freqs.size() ? e.freqs[i] : 0);
    sounds.Str(e.folder).F32(e.volume).U32(e.flags).F32(27.777779f).F32(83.333336f).I32(e.reverb);
  }
  // Added to the same writer before it is built, so both sets of ids end up in one table.
  SoundTestWriteObjectSounds(&sounds);
  // A table loads once, so the old one is destroyed and a fresh one constructed at the same
  // address, which keeps the global usable under its name.
  g_soundEntriesDB.~KelClientDB<SoundEntriesRec>();
  new (&g_soundEntriesDB) KelClientDB<SoundEntriesRec>();
  Load(&g_soundEntriesDB, sounds.Build());
}

void SoundTestLoadTables() {
  // Set before the loading, so a failed load is not tried again. Later calls return at once and do
  // not restore SoundEntries that a test replaced; SoundTestLoadSoundEntries does that.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  SoundTestLoadSoundEntries();

  KdbcWriter samples(SoundSamplePreferencesRec::kColumnKinds);
  samples.Row().I32(1).I32(2000).I32(-200).I32(-500).I32(5);
  // Columns 0 to 4 are written above, so the count goes on at 5; column 12 is an integer between
  // two runs of floats.
  for (int32_t c = 5; c < 12; ++c) samples.F32(c == 5 ? -20000.5f : 0.5f);
  samples.I32(-100);
  for (int32_t c = 13; c < 17; ++c) samples.F32(20.0f);
  Load(&g_soundSamplePreferencesDB, samples.Build());

  KdbcWriter providers(SoundProviderPreferencesRec::kColumnKinds);
  providers.Row().I32(1).Str("Cave").U32(0x3F).U32(8);
  // Values follow the column number, plus 100 in the second row: column 4 holds 4, then 104, so a
  // read of the wrong column or row shows in the number.
  for (int32_t c = 4; c < 24; ++c) providers.U32(uint32_t(c));
  providers.Row().I32(2).Str("Water").U32(0x1).U32(22);
  for (int32_t c = 4; c < 24; ++c) providers.U32(uint32_t(c + 100));
  Load(&g_soundProviderPreferencesDB, providers.Build());

  KdbcWriter ambience(SoundAmbienceRec::kColumnKinds);
  ambience.Row().I32(1).I32(SND_AMB_DAY).I32(SND_AMB_NIGHT);
  // Day and night name the same entry here, unlike row 1.
  ambience.Row().I32(2).I32(SND_AMB_DAY).I32(SND_AMB_DAY);
  Load(&g_soundAmbienceDB, ambience.Build());

  KdbcWriter zones(ZoneMusicRec::kColumnKinds);
  zones.Row()
      .I32(1)
      .Str("GhostMusic (DONOTRENAME)")
      .I32(1000)
      .I32(1000)
      .I32(2000)
      .I32(2000)
      .I32(SND_ZONE_MUSIC)
      .I32(SND_ZONE_MUSIC);
  zones.Row().I32(2).Str("Forest").I32(120000).I32(60000).I32(180000).I32(90000).I32(SND_ZONE_MUSIC).I32(0);
  zones.Row().I32(3).Str("Silent").I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  Load(&g_zoneMusicDB, zones.Build());

  KdbcWriter intros(ZoneIntroMusicTableRec::kColumnKinds);
  intros.Row().I32(1).Str("Intro1").I32(SND_INTRO).I32(1).I32(10);
  intros.Row().I32(2).Str("Intro2").I32(SND_INTRO).I32(0).I32(10);
  intros.Row().I32(3).Str("Intro3").I32(SND_INTRO).I32(2).I32(10);
  intros.Row().I32(SND_INTRO_HIGH_ID).Str("IntroHigh").I32(SND_INTRO).I32(3).I32(10);
  Load(&g_zoneIntroMusicTableDB, intros.Build());
}

// The order matters: variables are registered after CVar_Initialize, and the tables, clock and
// settings are in place before SoundInterfaceInitialize runs.
void SoundTestStart() {
  SoundTestLoadTables();
  OsSoundTestInstall();
  SClockSetSource(FakeClock);
  ConsoleCommandInitialize();
  CVar_Initialize("Config.ktf");
  CVar_Register("SoundOutputSystem", nullptr, 2, "12", nullptr, 7, false, 0);
  // SoundTestRender counts with the same 22050, so the two must change together.
  CVar_Register("SoundMixRate", nullptr, 2, "22050", nullptr, 7, false, 0);
  CVar_Register("SoundSoftwareChannels", nullptr, 2, "32", nullptr, 7, false, 0);
  SoundInterfaceInitialize();
}

// The interface goes down first, while the settings, commands and clock it was started with are
// still there.
void SoundTestStop() {
  SoundInterfaceShutdown();
  CVar_Destroy();
  ConsoleCommandDestroy();
  SClockSetSource(nullptr);
}

// Widened before multiplying, since a 32-bit product would wrap above 4294967 ms.
void SoundTestAdvance(uint32_t ms) { s_now += uint64_t(ms) * 1000; }

// For 100 ms this asks for 2205 and provides 4412 values: two for each, and two spare so that the
// buffer is not empty at 0 ms. The mixed output is thrown away.
void SoundTestRender(uint32_t ms) {
  std::vector<int16_t> mix(size_t(22050) * ms / 1000 * 2 + 2);
  FSOUND_Loopback_Render(mix.data(), int32_t(22050 * ms / 1000));
}
