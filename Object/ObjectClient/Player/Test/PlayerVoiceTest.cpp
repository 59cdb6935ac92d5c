// The active player's voice macros reach the server as CMSG_PLAYER_MACRO: category
// and the file the line's weighted pick chose, both 32-bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "ObjectTestUtil.h"
#include "PlayerVoice.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceVoice.h"
#include "TestClientDB.h"

namespace {

// The id that ties the two tables together: the sound row is stored under it and the macro line
// points to it.
const int32_t kCheerLine = 5;
const uint32_t kCheer = 9, kHelp = 0;

// The hooks are plain function pointers, so their lambdas cannot capture; what they record or
// return lives at file scope.
std::vector<std::vector<uint8_t>> s_sent;
uint32_t s_race = 0;

// ASSERT_TRUE leaves only this function when it fails: the test is marked failed, but the caller
// runs on.
template <class T>
void Load(KelClientDB<T>* table, const dbtest::KdbcWriter& writer) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// One two-file line: the cheer of the first race's sex 0.
void LoadTables() {
  // The tables are global and outlive a single test, so they are filled once.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter sounds(SoundEntriesRec::kColumnKinds);
  sounds.Row().I32(kCheerLine).I32(0).Str("").Str("a.wav").Str("b.wav");
  // Fills the file names up to ten: a.wav and b.wav above, then eight empty ones.
  for (int32_t i = 2; i < 10; ++i) sounds.Str("");
  // Ten weights, 1 for the first two files and 0 for the rest, so a pick can only be 0 or 1.
  for (int32_t i = 0; i < 10; ++i) sounds.I32(i < 2 ? 1 : 0);
  sounds.Str("Sound").F32(1.0f).U32(0).F32(8.0f).F32(40.0f).I32(0);
  Load(&g_soundEntriesDB, sounds);
  dbtest::KdbcWriter lines(SoundCharacterMacroLinesRec::kColumnKinds);
  lines.Row().I32(1).I32(int32_t(kCheer)).I32(0).I32(int32_t(s_race)).I32(kCheerLine);
  Load(&g_soundCharacterMacroLinesDB, lines);
}

class PlayerVoice : public ::testing::Test {
protected:
  // The order matters: the race table is read once the world is entered, s_race must be set before
  // LoadTables writes it into the line's row, and the voice table is built from the loaded rows.
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    ASSERT_GE(g_chrRacesDB.GetMaxID(), 0);
    s_race = uint32_t(g_chrRacesDB.GetRecordByIndex(0)->m_ID);
    LoadTables();
    SoundDefinitionsLoad();
    VoiceMacrosBuildTable();
    SOUNDWORLDHOOKS world = {};
    world.activePlayer = [] { return uint64_t(0x42); };
    world.playerRaceSex = [](uint64_t, uint32_t* race, uint32_t* sex) {
      *race = s_race;
      *sex = 0;
      return true;
    };
    SoundWorldSetHooks(&world);
    NETCLIENTHOOKS net = {};
    // Copies the bytes, because the message is a local of the sender and is gone after the call.
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientSetHooks(&net);
    s_sent.clear();
  }
  void TearDown() override {
    NetClientSetHooks(nullptr);
    SoundWorldSetHooks(nullptr);
    SoundDefinitionsDestroy();
    objtest::LeaveWorld();
  }
  NetClient m_client;
};

// Reads four bytes in host order; memcpy avoids an unaligned access. The caller makes sure that at
// + 4 lies within the bytes.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace

TEST_F(PlayerVoice, AKnownLineIsAnnouncedWithItsFile) {
  PlayerSendVocalCategory(kCheer);
  ASSERT_EQ(s_sent.size(), 1u);
  // Three 32-bit words: the opcode at 0, the category at 4 and the file at 8.
  ASSERT_EQ(s_sent[0].size(), 12u);
  EXPECT_EQ(Word(s_sent[0], 0), uint32_t(CMSG_PLAYER_MACRO));
  EXPECT_EQ(Word(s_sent[0], 4), kCheer);
  EXPECT_LT(Word(s_sent[0], 8), 2u);
  // No line for the category, a category beyond the twelve: nothing is sent.
  PlayerSendVocalCategory(kHelp);
  // The first value out of range, so it tests the edge of the check. The count staying at 1 covers
  // both calls.
  PlayerSendVocalCategory(NUM_VOCAL_CATEGORIES);
  EXPECT_EQ(s_sent.size(), 1u);
}
