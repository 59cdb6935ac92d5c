// Voice macros and error speech, heard as the files the OS sound layer plays. The
// speakers are a real object mirror's players, their race and sex the server's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceVoice.h"
#include "SoundObjectTestTables.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"

namespace {

using dbtest::KdbcWriter;

// Players of the object tests' races: the active player of race 1 (with lines), race
// 2 (without), and race 200, beyond ChrRaces (the server's byte after the player was
// made); a creature.
const uint64_t kSpeaker = 0x50, kSilentRace = 0x51, kStrangeRace = 0x52, kCreature = 0xF130000000000060ull;
const uint32_t kStrangeRaceId = 200;
const int32_t kCheer = 9;
const uint32_t kOutOfRange = 5, kLastCode = 67, kOtherRaceCode = 6;

std::vector<uint32_t> s_sent;

// UNIT_FIELD_BYTES_0: the race in the first byte, the sex in the third.
testupdate::Fields RaceSex(uint32_t race, uint32_t sex) { return {{UNIT_FIELD_BYTES_0, race | sex << 16}}; }

void LoadVoiceTables() {
  objtest::LoadRaceTable();
  ASSERT_LT(g_chrRacesDB.GetMaxID(), 7);
  // The first row for (cheer, sex 0, race 1) wins; category 12, sex 3 and race 7
  // lie outside the table.
  KdbcWriter macros(SoundCharacterMacroLinesRec::kColumnKinds);
  for (const std::vector<int32_t>& row : std::vector<std::vector<int32_t>>{{1, kCheer, 0, 1, SND_MACRO},
                                                                           {2, kCheer, 0, 1, SND_LOOP0 + 5},
                                                                           {3, 12, 0, 1, SND_LOOP0 + 6},
                                                                           {4, kCheer, 3, 1, SND_LOOP0 + 7},
                                                                           {5, kCheer, 0, 7, SND_LOOP0 + 8}})
    SoundTestRow(&macros, row);
  SoundTestLoad(&g_soundCharacterMacroLinesDB, macros);
  // Columns: id, code, race, normal (sex 0, 1), annoyed (sex 0, 1).
  KdbcWriter errors(VocalUISoundsRec::kColumnKinds);
  for (const std::vector<int32_t>& row : std::vector<std::vector<int32_t>>{
           {1, int32_t(kOutOfRange), 1, SND_ERROR_NORMAL, SND_LOOP0 + 3, SND_ERROR_ANNOYED, 0},
           {2, int32_t(kOutOfRange), 1, SND_LOOP0 + 9, SND_LOOP0 + 9, 0, 0},
           {3, int32_t(kLastCode), 1, SND_LOOP0 + 4, 0, 0, 0},
           {4, 68, 1, SND_LOOP0 + 5, 0, 0, 0},
           {5, int32_t(kOtherRaceCode), 2, SND_LOOP0 + 6, 0, 0, 0}})
    SoundTestRow(&errors, row);
  SoundTestLoad(&g_vocalUISoundsDB, errors);
}

class SoundVoice : public ::testing::Test {
protected:
  void SetUp() override {
    static bool loaded = false;
    if (!loaded) LoadVoiceTables();
    loaded = true;
    SoundTestStart();
    CVar_Register("EnableErrorSpeech", "error speech", 0, "1", nullptr, 7, false, 0);
    FrameScript_Initialize();
    SOUNDWORLDHOOKS world = {};
    world.sendVocalCategory = [](uint32_t category) { s_sent.push_back(category); };
    SoundWorldSetHooks(&world);
    VoiceMacrosInitialize();
    s_sent.clear();
    objtest::EnterWorld(&m_client);
    testupdate::Move at;
    at.x = 1, at.y = 2, at.z = 3;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kSpeaker, 4, at, RaceSex(1, 0), 0x1),
                                        // a creature's bytes as a player's of race 1
                                        testupdate::Create(kCreature, 3, at, RaceSex(1, 0)),
                                        testupdate::Create(kSilentRace, 4, at, RaceSex(2, 0)),
                                        testupdate::Create(kStrangeRace, 4, at, RaceSex(1, 0))});
    SetRaceSex(kStrangeRace, kStrangeRaceId, 0);
  }
  void TearDown() override {
    objtest::LeaveWorld();
    VoiceMacrosShutdown();
    SoundWorldSetHooks(nullptr);
    FrameScript_Destroy();
    SoundTestStop();
  }
  std::string Speak(uint32_t sex, uint32_t code) {
    SoundTestStopAll();
    SoundInterfacePlayErrorSpeech(sex, code);
    return SoundTestLiveFiles();
  }
  // The server's update of a player's race and sex.
  void SetRaceSex(uint64_t player, uint32_t race, uint32_t sex) {
    objtest::DispatchUpdate(&m_client, {testupdate::Values(player, RaceSex(race, sex))});
  }
  NetClient m_client;
};

}  // namespace

TEST_F(SoundVoice, PlayVocalCategoryAnnouncesKnownCategories) {
  const struct {
    const char* script;
    std::vector<uint32_t> sent;
  } cases[] = {
      {"PlayVocalCategory('cheer')", {9}},
      {"PlayVocalCategory('CHEER')", {9}},
      {"PlayVocalCategory('RaspBerry')", {11}},
      {"PlayVocalCategory('YELL')", {}},
      {"PlayVocalCategory(9)", {}},
  };
  for (const auto& c : cases) {
    s_sent.clear();
    EXPECT_EQ(FrameScript_ExecuteText(c.script, "test"), 1) << c.script;
    EXPECT_EQ(s_sent, c.sent) << c.script;
  }
  s_sent.clear();
  EXPECT_EQ(FrameScript_ExecuteText("PlayVocalCategory({})", "test"), 0);
  // The server destroys the active player: no one speaks.
  objtest::Dispatch(&m_client, testupdate::Message(170, testupdate::Bytes().u64(kSpeaker)));  // SMSG_DESTROY_OBJECT
  EXPECT_EQ(FrameScript_ExecuteText("PlayVocalCategory('CHEER')", "test"), 1);
  EXPECT_TRUE(s_sent.empty());
  EXPECT_EQ(VocalCategoryFromName("helpme"), 0u);
  EXPECT_EQ(VocalCategoryFromName(nullptr), NUM_VOCAL_CATEGORIES);
}

TEST_F(SoundVoice, MacroLinesByRaceAndSex) {
  int32_t file = VoiceMacrosPickFile(kCheer);
  EXPECT_TRUE(file == 0 || file == 1) << file;
  EXPECT_EQ(VoiceMacrosPickFile(12), -1);
  // The active player of another race, beyond the table, or of the other sex.
  const uint32_t others[][2] = {{2, 0}, {kStrangeRaceId, 0}, {1, 1}};
  for (const auto& other : others) {
    SetRaceSex(kSpeaker, other[0], other[1]);
    EXPECT_EQ(VoiceMacrosPickFile(kCheer), -1) << other[0] << " " << other[1];
  }
  SetRaceSex(kSpeaker, 1, 0);
  EXPECT_TRUE(VoiceMacrosPlay(kSpeaker, kCheer, 1));
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].file, "Loop1.wav");
  EXPECT_EQ(live[0].category, 1);
  EXPECT_FLOAT_EQ(live[0].position.z, 3.0f);
  SoundTestStopAll();
  EXPECT_FALSE(VoiceMacrosPlay(kCreature, kCheer, 0));
  EXPECT_FALSE(VoiceMacrosPlay(kSilentRace, kCheer, 0));
  EXPECT_FALSE(VoiceMacrosPlay(kStrangeRace, kCheer, 0));
  EXPECT_FALSE(VoiceMacrosPlay(kSpeaker, 12, 0));
  EXPECT_FALSE(VoiceMacrosPlay(0, kCheer, 0));
  EXPECT_EQ(SoundTestLiveFiles(), "");
}

TEST_F(SoundVoice, RepeatedErrorsTurnAnnoyedAndBack) {
  SoundInterfaceLoadVocalErrorSounds(1, 0);
  const char* const heard[] = {"Other.wav", "Other.wav",  "Other.wav", "Other.wav",
                               "Short.wav", "Tone44.wav", "Tone.wav",  "Other.wav"};
  for (const char* file : heard) EXPECT_EQ(Speak(0, kOutOfRange), file);
  // Another code starts over; the first row of a code wins, sex 1 has its own line.
  EXPECT_EQ(Speak(0, kLastCode), "Loop4.wav");
  EXPECT_EQ(Speak(1, kOutOfRange), "Loop3.wav");
  EXPECT_EQ(Speak(0, 68), "");
  EXPECT_EQ(Speak(2, kOutOfRange), "");
  EXPECT_EQ(Speak(0, kOtherRaceCode), "");  // another race's row
}

TEST_F(SoundVoice, ALineStillPlayingRefusesTheNextWithoutCounting) {
  SoundInterfaceLoadVocalErrorSounds(1, 0);
  SoundTestStopAll();
  SoundInterfacePlayErrorSpeech(0, kOutOfRange);
  SoundInterfacePlayErrorSpeech(0, kOutOfRange);  // refused: category 1 holds one line
  EXPECT_EQ(SoundTestLiveFiles(), "Other.wav");
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Speak(0, kOutOfRange), "Other.wav");
  EXPECT_EQ(Speak(0, kOutOfRange), "Short.wav");
}

TEST_F(SoundVoice, SettingsSilenceErrorSpeech) {
  SoundInterfaceLoadVocalErrorSounds(1, 0);
  CVar_Set(CVar_Lookup("EnableErrorSpeech"), "0", true, false, false);
  EXPECT_EQ(Speak(0, kOutOfRange), "");
  CVar_Set(CVar_Lookup("EnableErrorSpeech"), "1", true, false, false);
  CVar_Set(CVar_Lookup("MasterSoundEffects"), "0", true, false, false);
  EXPECT_EQ(Speak(0, kOutOfRange), "");
  // Sex 2 loads nothing.
  CVar_Set(CVar_Lookup("MasterSoundEffects"), "1", true, false, false);
  SoundInterfaceLoadVocalErrorSounds(1, 2);
  EXPECT_EQ(Speak(0, kOutOfRange), "");
}
