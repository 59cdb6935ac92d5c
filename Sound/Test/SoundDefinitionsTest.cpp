// Sound definitions built from a synthetic SoundEntries table.
#include "Sound/SoundDefinitions.h"

#include <gtest/gtest.h>

#include <set>

#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundInterface.h"
#include "Sound/Test/SoundTestTables.h"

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
