// The sample's walking in the world read back through the client's archives and
// table loader: the cursor model carries the cursor kinds as sequences and the icon's
// attachment point, the torch's model starts its emitter sound, and every sound the
// world's tables lead to is a SoundEntries row whose files are in the archives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ClientArchives.h"
#include "DBClient.h"
#include "Model/File/MdlFile.h"
#include "SFile.h"
#include "SampleGame.h"
#include "SampleSpells.h"
#include "SampleWorld.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = KEL_SAMPLE_DIR;

class SampleWorld : public ::testing::Test {
protected:
  static void SetUpTestSuite() { samplegame::Open(kSample, true); }
  static void TearDownTestSuite() { samplegame::Close(true); }
};

// The number of files of a sound, each in the archives below its folder.
int SoundFiles(int32_t id) {
  const SoundEntriesRec* rec = g_soundEntriesDB.GetRecord(id);
  if (!rec) return -1;
  const char* files[10] = {rec->m_col3, rec->m_col4, rec->m_col5,  rec->m_col6,  rec->m_col7,
                           rec->m_col8, rec->m_col9, rec->m_col10, rec->m_col11, rec->m_col12};
  int count = 0;
  for (const char* file : files) {
    if (!file || !*file) continue;
    std::string name = std::string(rec->m_col23) + "\\" + file;
    EXPECT_TRUE(samplegame::InArchives(name)) << name;
    ++count;
  }
  return count;
}

}  // namespace

// The cursor kinds in animation order: kind k + 15 is the unable form of kind k.
TEST_F(SampleWorld, CursorModelPlaysTheKindsAndHoldsTheIcon) {
  const char* const kKinds[15] = {"Point", "Cast",    "Buy",  "Attack", "Interact",    "Speak",    "Inspect", "Pickup",
                                  "Taxi",  "Trainer", "Mine", "Skin",   "GatherHerbs", "PickLock", "Mail"};
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(MDLFileLoad(ClientDBGetStringLookup(1), &model, &status));
  ASSERT_EQ(model.sequences.Count(), 30u);
  for (uint32_t k = 0; k < 30; ++k)
    EXPECT_EQ(model.sequences[k].name, (k < 15 ? "" : std::string("Unable")) + kKinds[k % 15]) << k;
  ASSERT_EQ(model.attachments.Count(), 1u);
  EXPECT_EQ(model.attachments[0].attachmentId, 0u);
}

// The torch's Stand raises "$DSL" with the torch's sound, an emitter sound.
TEST_F(SampleWorld, TorchStartsItsLoopingEmitterSound) {
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(MDLFileLoad(SAMPLE_TORCH_MODEL, &model, &status));
  ASSERT_EQ(model.events.Count(), 1u);
  EXPECT_EQ(model.events[0].obj.name, "$DSL" + std::to_string(SAMPLE_SOUND_TORCH));
  EXPECT_EQ(model.events[0].eventKeys.Count(), 1u);
  const SoundEntriesRec* torch = g_soundEntriesDB.GetRecord(SAMPLE_SOUND_TORCH);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->m_col25 & 0x200, 0x200);
  EXPECT_EQ(SoundFiles(SAMPLE_SOUND_TORCH), 1);
}

// Footsteps of the players' display (its model data's sound row names the creature
// footstep id) on the ground (its terrain type's sound id, within TerrainTypeSounds),
// swings of every size, the pond's still water, the human's errors and cheer.
TEST_F(SampleWorld, WorldTablesLeadToSoundsInTheArchives) {
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(SAMPLE_PLAYER_DISPLAY));
  ASSERT_NE(display, nullptr);
  const CreatureModelDataRec* modelData = g_creatureModelDataDB.GetRecord(display->m_col1);
  ASSERT_NE(modelData, nullptr);
  const CreatureSoundDataRec* sounds = g_creatureSoundDataDB.GetRecord(modelData->m_col13);
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->m_col9, int32_t(SAMPLE_CREATURE_FOOTSTEP));
  const TerrainTypeRec* ground = g_terrainTypeDB.GetRecord(0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->m_col4, int32_t(SAMPLE_TERRAIN_SOUND_GROUND));
  EXPECT_LE(ground->m_col4, g_terrainTypeSoundsDB.GetMaxID());
  bool step = false;
  for (int32_t i = 0; i < g_footstepTerrainLookupDB.GetNumRecords(); ++i) {
    const FootstepTerrainLookupRec* rec = g_footstepTerrainLookupDB.GetRecordByIndex(i);
    EXPECT_LE(rec->m_TerrainSoundID, g_terrainTypeSoundsDB.GetMaxID());
    if (rec->m_col1 != int32_t(SAMPLE_CREATURE_FOOTSTEP) || rec->m_TerrainSoundID != ground->m_col4) continue;
    step = SoundFiles(rec->m_col3) == 1 && SoundFiles(rec->m_col4) == 1;
  }
  EXPECT_TRUE(step);
  int swings = 0;
  for (int32_t i = 0; i < g_weaponSwingSounds2DB.GetNumRecords(); ++i) {
    const WeaponSwingSounds2Rec* rec = g_weaponSwingSounds2DB.GetRecordByIndex(i);
    swings |= 1 << (rec->m_col1 * 2 + rec->m_col2);
    EXPECT_EQ(SoundFiles(rec->m_col3), 1);
  }
  EXPECT_EQ(swings, 0x3F);
  ASSERT_EQ(g_soundWaterTypeDB.GetNumRecords(), 1);
  EXPECT_EQ(SoundFiles(g_soundWaterTypeDB.GetRecordByIndex(0)->m_col3), 1);
  int errors = 0;
  for (int32_t i = 0; i < g_vocalUISoundsDB.GetNumRecords(); ++i) {
    const VocalUISoundsRec* rec = g_vocalUISoundsDB.GetRecordByIndex(i);
    EXPECT_EQ(rec->m_col2, int32_t(SAMPLE_PLAYER_RACE));
    EXPECT_LT(rec->m_col1, 68);
    for (int sex = 0; sex < 2; ++sex) {
      EXPECT_GE(SoundFiles(rec->m_col3[sex]), 1);
      EXPECT_EQ(SoundFiles(rec->m_col5[sex]), int(SAMPLE_SOUND_ERROR_ANNOYED_FILES));
    }
    ++errors;
  }
  EXPECT_EQ(errors, 2);
  int cheers = 0;
  for (int32_t i = 0; i < g_soundCharacterMacroLinesDB.GetNumRecords(); ++i) {
    const SoundCharacterMacroLinesRec* rec = g_soundCharacterMacroLinesDB.GetRecordByIndex(i);
    EXPECT_EQ(rec->m_col1, int32_t(SAMPLE_VOICE_CHEER));
    EXPECT_EQ(rec->m_col3, int32_t(SAMPLE_PLAYER_RACE));
    EXPECT_EQ(SoundFiles(rec->m_col4), 1);
    cheers |= 1 << rec->m_col2;
  }
  EXPECT_EQ(cheers, 0x3);
}
