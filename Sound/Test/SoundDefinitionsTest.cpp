// Sound definitions built from a synthetic SoundEntries table.
#include "Sound/SoundDefinitions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundInterface.h"
#include "SoundTestTables.h"
#include "TestClientDB.h"

namespace {

class SoundDefinitions : public ::testing::Test {
protected:
  void SetUp() override { SoundTestStart(); }
  void TearDown() override { SoundTestStop(); }
};

TEST_F(SoundDefinitions, PathsJoinTheFolderOnceAndAreStoredOnce) {
  EXPECT_STREQ(SoundDefinitionGet(SND_UI)->m_files[0].name, "Sound\\Tone.wav");
  EXPECT_STREQ(SoundDefinitionGet(SND_THREE)->m_files[1].name, "Sound\\b.wav");
  // Another row naming the same path in other letters shares the first row's text.
  EXPECT_EQ(SoundDefinitionGet(SND_SAME_PATH)->m_files[0].name, SoundDefinitionGet(SND_UI)->m_files[0].name);
  EXPECT_EQ(SoundDefinitionGet(SND_EMPTY), nullptr);
  EXPECT_EQ(SoundDefinitionGet(999), nullptr);
  EXPECT_EQ(SoundDefinitionGet(uint32_t(-1)), nullptr);
  EXPECT_EQ(SoundDefinitionGet(SND_WEIGHTED)->m_files[1].weight, 1u);  // a weight of 0 counts as 1
  // Tone.wav, Other.wav, Tone44.wav, Short.wav, a.wav, b.wav, c.wav, and the
  // object sound rows' Loop0.wav .. Loop15.wav
  EXPECT_EQ(SoundDefinitionsPathCount(), 7u + 16u);
}

TEST_F(SoundDefinitions, WeightedPicksNeverRepeatAFile) {
  SOUNDDEFINITION* def = SoundDefinitionGet(SND_THREE);
  std::set<int32_t> firstCycle;
  int32_t last = -1;
  for (int32_t i = 0; i < 300; ++i) {
    int32_t index = -1;
    def->PickFile(false, &index, -1);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    if (i < 3) firstCycle.insert(index);
    EXPECT_NE(index, last) << i;
    last = index;
  }
  EXPECT_EQ(firstCycle.size(), 3u);
  // A given index is played as asked, the bag left alone.
  uint32_t total = def->m_totalFrequency;
  int32_t index = -1;
  EXPECT_STREQ(def->PickFile(false, &index, 7), "Sound\\c.wav");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(def->m_totalFrequency, total);
}

TEST_F(SoundDefinitions, WeightsShapeTheFirstDrawThenFilesAlternate) {
  SOUNDDEFINITION* def = SoundDefinitionGet(SND_WEIGHTED);
  int32_t firstA = 0;
  for (int32_t trial = 0; trial < 4000; ++trial) {
    def->ResetWeights(99);  // a full bag: weights 3 and 1
    int32_t index = -1;
    def->PickFile(false, &index, -1);
    firstA += index == 0;
  }
  EXPECT_NEAR(firstA / 4000.0, 0.75, 0.03);
  int32_t last = -1;
  for (int32_t i = 0; i < 20; ++i) {
    int32_t index = -1;
    def->PickFile(false, &index, -1);
    if (last != -1) {
      EXPECT_EQ(index, 1 - last);
    }
    last = index;
  }
}

TEST_F(SoundDefinitions, ReverbValuesAreClamped) {
  const FSOUND_REVERB_CHANNELPROPERTIES* p = SoundReverbInfoGet(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Direct, 1000);
  EXPECT_EQ(p->DirectHF, -200);
  EXPECT_EQ(p->RoomHF, 0);
  EXPECT_EQ(p->Obstruction, -10000);
  EXPECT_FLOAT_EQ(p->ObstructionLFRatio, 0.5f);
  EXPECT_FLOAT_EQ(p->DopplerFactor, 10.0f);
  EXPECT_FLOAT_EQ(p->RolloffFactor, 0.0f);
  EXPECT_EQ(p->OutsideVolumeHF, -100);
  EXPECT_EQ(p->Flags, 7u);
  EXPECT_EQ(SoundReverbInfoGet(0), nullptr);  // no row
  EXPECT_EQ(SoundReverbInfoGet(-1), nullptr);
  EXPECT_EQ(SoundReverbInfoGet(2), nullptr);
}

// Resident memory of the process in bytes.
uint64_t ResidentBytes() {
  uint64_t pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%" SCNu64 " %" SCNu64, &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * uint64_t(sysconf(_SC_PAGESIZE));
}

// The fixture's row 1 and rows of the given ids and direct level.
void LoadSamplePreferences(const std::vector<std::pair<int32_t, int32_t>>& extra) {
  dbtest::KdbcWriter samples(SoundSamplePreferencesRec::kColumnKinds);
  samples.Row().I32(1).I32(2000).I32(-200).I32(-500).I32(5);
  for (int32_t c = 5; c < 12; ++c) samples.F32(c == 5 ? -20000.5f : 0.5f);
  samples.I32(-100);
  for (int32_t c = 13; c < 17; ++c) samples.F32(20.0f);
  for (const auto& [id, direct] : extra) {
    samples.Row().I32(id).I32(direct);
    for (int32_t c = 2; c < 17; ++c) samples.I32(0);
  }
  dbtest::Bytes bytes = samples.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  g_soundSamplePreferencesDB.~KelClientDB<SoundSamplePreferencesRec>();
  new (&g_soundSamplePreferencesDB) KelClientDB<SoundSamplePreferencesRec>();
  ASSERT_TRUE(g_soundSamplePreferencesDB.LoadFrom(&file));
}

// The reverb table costs its rows, not its largest id; of two rows with one id the
// later one's values are found.
TEST_F(SoundDefinitions, ReverbRowsAtTheLargestIdCostTheirRows) {
  LoadSamplePreferences({{CLIENTDB_MAX_ID, -300}, {7, -400}, {7, -500}});
  uint64_t before = ResidentBytes();
  SoundDefinitionsLoad();
  EXPECT_LT(ResidentBytes(), before + (16u << 20)) << "a table by id would be 2^24 entries";
  ASSERT_NE(SoundReverbInfoGet(CLIENTDB_MAX_ID), nullptr);
  EXPECT_EQ(SoundReverbInfoGet(CLIENTDB_MAX_ID)->Direct, -300);
  ASSERT_NE(SoundReverbInfoGet(7), nullptr);
  EXPECT_EQ(SoundReverbInfoGet(7)->Direct, -500);
  EXPECT_EQ(SoundReverbInfoGet(1)->Direct, 1000);
  for (int32_t id : {0, 2, 8, CLIENTDB_MAX_ID - 1, CLIENTDB_MAX_ID + 1})
    EXPECT_EQ(SoundReverbInfoGet(id), nullptr) << id;
  LoadSamplePreferences({});
  SoundDefinitionsLoad();
}

struct EntryRow {
  int32_t id;
  std::vector<const char*> files;
  int32_t weight;  // of each file
};

// In place of the fixture's SoundEntries (SoundTestLoadSoundEntries brings it back).
void ReplaceSoundEntries(const std::vector<EntryRow>& rows) {
  dbtest::KdbcWriter sounds(SoundEntriesRec::kColumnKinds);
  for (const EntryRow& row : rows) {
    sounds.Row().I32(row.id).I32(0).Str("");
    for (size_t i = 0; i < 10; ++i) sounds.Str(i < row.files.size() ? row.files[i] : "");
    for (size_t i = 0; i < 10; ++i) sounds.I32(row.weight);
    sounds.Str("Sound").F32(1.0f).U32(0).F32(27.777779f).F32(83.333336f).I32(0);
  }
  dbtest::Bytes bytes = sounds.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  g_soundEntriesDB.~KelClientDB<SoundEntriesRec>();
  new (&g_soundEntriesDB) KelClientDB<SoundEntriesRec>();
  ASSERT_TRUE(g_soundEntriesDB.LoadFrom(&file));
}

// Definitions cost their rows, not their largest id. Of two rows with one id the
// later one's files are played, unless it has none.
TEST_F(SoundDefinitions, DefinitionsAtTheLargestIdCostTheirRows) {
  ReplaceSoundEntries(
      {{CLIENTDB_MAX_ID, {"Tone.wav"}, 1}, {5, {"a.wav"}, 1}, {5, {}, 1}, {6, {"b.wav"}, 1}, {6, {"c.wav"}, 1}});
  uint64_t before = ResidentBytes();
  SoundDefinitionsLoad();
  EXPECT_LT(ResidentBytes(), before + (16u << 20)) << "a table by id would be 2^24 entries";
  const std::vector<std::pair<uint32_t, const char*>> found = {
      {CLIENTDB_MAX_ID, "Sound\\Tone.wav"}, {5, "Sound\\a.wav"}, {6, "Sound\\c.wav"}};
  for (const auto& [id, name] : found) {
    ASSERT_NE(SoundDefinitionGet(id), nullptr) << id;
    EXPECT_STREQ(SoundDefinitionGet(id)->m_files[0].name, name) << id;
  }
  for (uint32_t id : {0u, 4u, 7u, uint32_t(CLIENTDB_MAX_ID) - 1, uint32_t(CLIENTDB_MAX_ID) + 1, 0xFFFFFFFFu})
    EXPECT_EQ(SoundDefinitionGet(id), nullptr) << id;
  SoundTestLoadSoundEntries();
  SoundDefinitionsLoad();
}

// Ten files of the largest weight: their sum stays within 32 bits and every draw
// finds a file.
TEST_F(SoundDefinitions, TheLargestWeightsStillDraw) {
  const std::vector<const char*> files = {"0.wav", "1.wav", "2.wav", "3.wav", "4.wav",
                                          "5.wav", "6.wav", "7.wav", "8.wav", "9.wav"};
  ReplaceSoundEntries({{1, files, INT32_MAX}});
  SoundDefinitionsLoad();
  SOUNDDEFINITION* def = SoundDefinitionGet(1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->m_totalFrequency, 10u * def->m_files[0].weight);
  for (int32_t i = 0; i < 25; ++i) {
    int32_t index = -1;
    def->PickFile(false, &index, -1);
    EXPECT_TRUE(index >= 0 && index < 10) << index;
  }
  SoundTestLoadSoundEntries();
  SoundDefinitionsLoad();
}

TEST_F(SoundDefinitions, RandomPitchFollowsTheFilesOwnRate) {
  SOUNDDEFINITION* def = SoundDefinitionGet(SND_PITCH44);
  for (int32_t i = 0; i < 20; ++i) {
    Sound* s = OsSoundPlay(0, def->PickFile(false, nullptr, -1), ISOUNDFLAG_KEEP, true);
    ASSERT_NE(s, nullptr);
    def->ApplyVolume(s, 1.0f);
    EXPECT_GE(OsSoundGetFrequency(s), 44100 * 85 / 100);
    EXPECT_LE(OsSoundGetFrequency(s), 44100 * 115 / 100);
    OsSoundReleaseChannel(&s);
  }
  EXPECT_NEAR(SoundDefinitionGet(SND_UI)->GetVolume(0.5f), 0.25f, 1e-6);
  EXPECT_FLOAT_EQ(SoundDefinitionGet(SND_UI)->GetVolume(4.0f), 1.0f);
}

}  // namespace
