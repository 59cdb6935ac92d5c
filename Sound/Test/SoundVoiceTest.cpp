// Voice macros and error speech, heard as the files the OS sound layer plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceVoice.h"
#include "SoundObjectTestTables.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"

namespace {

using dbtest::KdbcWriter;

// Players: race 1 (with lines), race 2 (without), race 300 (beyond ChrRaces).
const uint64_t kSpeaker = 0x50, kSilentRace = 0x51, kStrangeRace = 0x52, kCreature = 0x60;
const int32_t kCheer = 9;
const uint32_t kOutOfRange = 5, kLastCode = 67, kOtherRaceCode = 6;

uint64_t s_activePlayer = kSpeaker;
std::vector<uint32_t> s_sent;

void LoadVoiceTables() {
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  SoundTestRow(&races, {1});
  SoundTestRow(&races, {2});
  SoundTestLoad(&g_chrRacesDB, races);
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
    world.activePlayer = [] { return s_activePlayer; };
    world.playerRaceSex = [](uint64_t guid, uint32_t* race, uint32_t* sex) {
      *sex = 0;
      *race = guid == kSpeaker ? 1 : guid == kSilentRace ? 2 : 300;
      return guid == kSpeaker || guid == kSilentRace || guid == kStrangeRace;
    };
    world.objectPosition = [](uint64_t, NQuorrel::C3Vector* at) {
      *at = {1, 2, 3};
      return true;
    };
    world.sendVocalCategory = [](uint32_t category) { s_sent.push_back(category); };
    SoundWorldSetHooks(&world);
    VoiceMacrosInitialize();
    s_activePlayer = kSpeaker;
    s_sent.clear();
  }
  void TearDown() override {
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
  s_activePlayer = 0;
  EXPECT_EQ(FrameScript_ExecuteText("PlayVocalCategory('CHEER')", "test"), 1);
  EXPECT_TRUE(s_sent.empty());
  EXPECT_EQ(VocalCategoryFromName("helpme"), 0u);
  EXPECT_EQ(VocalCategoryFromName(nullptr), NUM_VOCAL_CATEGORIES);
}

TEST_F(SoundVoice, MacroLinesByRaceAndSex) {
  int32_t file = VoiceMacrosPickFile(kCheer);
  EXPECT_TRUE(file == 0 || file == 1) << file;
  EXPECT_EQ(VoiceMacrosPickFile(12), -1);
  for (uint64_t player : {kSilentRace, kStrangeRace}) {
    s_activePlayer = player;
    EXPECT_EQ(VoiceMacrosPickFile(kCheer), -1);
  }
  EXPECT_TRUE(VoiceMacrosPlay(kSpeaker, kCheer, 1));
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].file, "Loop1.wav");
  EXPECT_EQ(live[0].category, 1);
  EXPECT_FLOAT_EQ(live[0].position.z, 3.0f);
  SoundTestStopAll();
  EXPECT_FALSE(VoiceMacrosPlay(kCreature, kCheer, 0));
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
