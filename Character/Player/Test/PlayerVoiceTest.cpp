// Voice macros: the announcement (CMSG_PLAYER_MACRO, 16-bit category and variation),
// the relayed line on the speaker (hearing by relation, group speech, the chat
// text, a variation beyond the line's files), the line's text and the player's sex.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerVoice.h"
#include "PlayerWords.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterfaceVoice.h"
#include "TestClientDB.h"

using namespace testupdate;

namespace {

// The sound entry id that the loaded macro lines point at. LoadTables writes the entry and the
// lines with the same number.
const int32_t kLine = 5;
// kHelp is left out of the loaded lines on purpose: it is a category within range that has no
// line.
const uint32_t kCheer = 9, kHelp = 0, kThanks = 3, kCongrats = 11;
const uint64_t kPlayer = 0x42, kStranger = 0x43;

// Lives outside the fixture because the send hook is a lambda without captures and could not reach
// a member.
std::vector<std::vector<uint8_t>> s_sent;

// A failed ASSERT returns from this function only, so LoadTables goes on to the next table after a
// failure here.
template <class T>
void Load(KelClientDB<T>* table, const dbtest::KdbcWriter& writer) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// One two-file line for the cheer, the thanks and the congratulations of the
// players' race (the update builder's) and sex 0.
void LoadTables() {
  // The tables are globals that no TearDown empties, so one load serves all tests in the process.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter sounds(SoundEntriesRec::kColumnKinds);
  sounds.Row().I32(kLine).I32(0).Str("").Str("a.wav").Str("b.wav");
  // Each column must be written in the order of kColumnKinds. Eight empty names fill the file list
  // up to ten after a.wav and b.wav, and the ten numbers that follow are 1 for those two files and
  // 0 for the rest.
  for (int32_t i = 2; i < 10; ++i) sounds.Str("");
  for (int32_t i = 0; i < 10; ++i) sounds.I32(i < 2 ? 1 : 0);
  sounds.Str("Sound").F32(1.0f).U32(0).F32(8.0f).F32(40.0f).I32(0);
  Load(&g_soundEntriesDB, sounds);
  dbtest::KdbcWriter lines(SoundCharacterMacroLinesRec::kColumnKinds);
  int32_t id = 1;
  // Gives ids 1, 2 and 3 to categories 9, 3 and 11, all on sound 5, so each has the valid
  // variations 0 and 1.
  for (uint32_t category : {kCheer, kThanks, kCongrats})
    lines.Row().I32(id++).I32(int32_t(category)).I32(0).I32(int32_t(TEST_PLAYER_RACE)).I32(kLine);
  Load(&g_soundCharacterMacroLinesDB, lines);
}

// Turns a word counted from the start of the player's own fields into a word of the whole object.
// The level's base is in bytes, hence the division by 4.
uint32_t PlayerWord(uint32_t word) { return ObjectLevelByteBase(LEVEL_PLAYER) / 4 + word; }

class PlayerVoice : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    LoadTables();
    SoundDefinitionsLoad();
    VoiceMacrosBuildTable();
    GAMEUIWORLDHOOKS ui = {};
    GameUIWorldSetHooks(&ui);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    s_sent.clear();
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"CHAT_MSG_SAY"});
    m_master = CVar_Register("MasterSoundEffects", "", 0, "1", nullptr, 0, false, 0);
    m_group = CVar_Register("EnableGroupSpeech", "", 0, "1", nullptr, 0, false, 0);
    // The relayed line test switches group speech off and on, so the values are set outright
    // rather than left to the registered default.
    CVar_Set(m_master, "1", true, false, false);
    CVar_Set(m_group, "1", true, false, false);
    // The trailing 0x1 goes to kPlayer alone and makes it the active player. The stranger is the
    // same kind of object without it.
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), {}, 0x1), Create(kStranger, 4, Move(), {})});
    m_player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
    m_stranger = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kStranger));
    // A fatal failure in SetUp skips the test body, so the tests can use both pointers unchecked.
    ASSERT_NE(m_player, nullptr);
    ASSERT_NE(m_stranger, nullptr);
    s_sent.clear();  // the active player's entry names its mover
  }
  void TearDown() override {
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    NetClientDoubleSet(nullptr);
    GameUIWorldSetHooks(nullptr);
    SoundDefinitionsDestroy();
    objtest::LeaveWorld();
  }
  NetClient m_client;
  ScriptEventRecorder m_events;
  CVar* m_master = nullptr;
  CVar* m_group = nullptr;
  CGPlayer_C* m_player = nullptr;
  CGPlayer_C* m_stranger = nullptr;
};

// The text given when no VOICEMACRO string is defined. Its numbers match kThanks (3) with
// variation 1, spoken by a player of race 1 and sex 0.
const char kMissing[] = "[MISSING VOICEMACRO STRING race 1 nativesex 0 category 3 variation 1]";

}  // namespace

TEST_F(PlayerVoice, AKnownLineIsAnnouncedWithItsVariation) {
  PlayerSendVoiceMacro(kCheer);
  ASSERT_EQ(s_sent.size(), 1u);
  // Four bytes of opcode, then two each for category and variation.
  ASSERT_EQ(s_sent[0].size(), 8u);
  uint32_t opcode = 0;
  uint16_t category = 0, variation = 0;
  std::memcpy(&opcode, s_sent[0].data(), 4);
  std::memcpy(&category, s_sent[0].data() + 4, 2);
  std::memcpy(&variation, s_sent[0].data() + 6, 2);
  EXPECT_EQ(opcode, uint32_t(CMSG_PLAYER_MACRO));
  EXPECT_EQ(category, kCheer);
  // The client picks the variation itself, so the test checks its range: two files allow 0 or 1.
  EXPECT_LT(variation, 2u);
  // No line for the category, a category beyond the twelve: nothing is sent.
  PlayerSendVoiceMacro(kHelp);
  PlayerSendVoiceMacro(NUM_VOCAL_CATEGORIES);
  EXPECT_EQ(s_sent.size(), 1u);
}

TEST_F(PlayerVoice, ARelayedLineIsHeardByTheSpeakerItselfOnly) {
  // No test string is defined here, so the one spoken line shows up in chat as the missing text.
  std::string said = std::string("CHAT_MSG_SAY:") + kMissing + ";";
  struct Case {
    CGPlayer_C* speaker;
    uint32_t category, variation;
    bool groupSpeech;
    // The expected events of the row; an empty string means the line was dropped without any chat.
    std::string chat;
  } cases[] = {
      {m_player, kThanks, 1, true, said},
      {m_stranger, kThanks, 1, true, ""},  // not in the party
      {m_player, kThanks, 1, false, ""},   // group speech off
      {m_player, kThanks, 2, true, ""},    // beyond the line's two files
      {m_player, kThanks + 100, 1, true, ""},
      {m_player, kCongrats, 1, true, ""},  // a chat emote instead of a spoken line
      {m_player, NUM_VOCAL_CATEGORIES, 1, true, ""},
  };
  for (const Case& c : cases) {
    // Set for each row, so that the row with group speech off does not silence the rows after it.
    CVar_Set(m_group, c.groupSpeech ? "1" : "0", true, false, false);
    PlayerPlayVoiceMacro(c.speaker, c.category, c.variation);
    // Take also empties the recorder, so a row sees its own events and not those of the row
    // before.
    EXPECT_EQ(m_events.Take(), c.chat) << c.category << " " << c.variation;
  }
}

TEST_F(PlayerVoice, TheLineTextTakesTheSexFormThenTheGeneralOne) {
  char text[256];
  PlayerGetVoiceMacroText(m_player, kThanks, 1, text, sizeof(text));
  EXPECT_STREQ(text, kMissing);
  // The race's voice name is empty in the test table: the key has nothing between.
  ASSERT_EQ(FrameScript_ExecuteText("VOICEMACRO_3__1 = 'Thank you!'", "test"), 1);
  // Only the general string, without a sex in its name, is defined, so finding it proves the
  // fallback. The key is built from category 3, the empty voice name and variation 1.
  PlayerGetVoiceMacroText(m_player, kThanks, 1, text, sizeof(text));
  EXPECT_STREQ(text, "Thank you!");
  char small[8];
  PlayerGetVoiceMacroText(m_player, kThanks, 1, small, sizeof(small));
  // Eight bytes hold seven characters and the terminator, so the text is cut and not overrun.
  EXPECT_STREQ(small, "Thank y");
}

TEST_F(PlayerVoice, TheActivePlayersSexIsItsNativeSex) {
  // Only PLAYER_BYTES_3 changes here, so the new sex must come from there and not from
  // UNIT_FIELD_BYTES_0.
  objtest::DispatchUpdate(&m_client, {Values(kPlayer, {{PlayerWord(PLAYER_BYTES_3), 1}})});
  EXPECT_EQ(m_player->GetSex(), 1u);
  // For another player the sex is read from the third byte of UNIT_FIELD_BYTES_0. The race is
  // written again in the low byte because the update replaces the whole word.
  objtest::DispatchUpdate(&m_client, {Values(kStranger, {{UNIT_FIELD_BYTES_0, TEST_PLAYER_RACE | 1u << 16}})});
  EXPECT_EQ(m_stranger->GetSex(), 1u);
}
