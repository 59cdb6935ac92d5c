// The sample's character screens read back through the client's archives, table
// loader, model loader and picture readers: the rest states the list tells apart, the
// character model's poses and portrait camera, the pet from its display to its model
// and family, each race's side, the scene's points, the portrait mask and the
// temporary portraits of every race and sex.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "DBClient.h"
#include "Model/File/MdlFile.h"
#include "ObjectAnimationNames.h"
#include "ObjectFields.h"
#include "SampleGame.h"
#include "SampleScreens.h"
#include "SampleVisuals.h"
#include "Texture/Formats/CQEPFile.h"
#include "Texture/Formats/CTgaFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = KEL_SAMPLE_DIR;

class SampleScreens : public ::testing::Test {
protected:
  static void SetUpTestSuite() { samplegame::Open(kSample, true); }
  static void TearDownTestSuite() { samplegame::Close(true); }
};

bool HasSequence(const MDLDATA& model, const char* name) {
  for (uint32_t i = 0; i < model.sequences.Count(); ++i)
    if (strcmp(model.sequences[i].name, name) == 0) return true;
  return false;
}

// The model's camera 0 is the portrait camera, looking at the model from outside it.
void ExpectPortraitCamera(const MDLDATA& model, const char* what) {
  const OBJECTNAMELIST cameras = ObjectCameraNames(TYPEMASK_UNIT);
  ASSERT_GT(cameras.count, 0u);
  ASSERT_GT(model.cameras.Count(), 0u) << what;
  EXPECT_STREQ(model.cameras[0].name, cameras.names[0]) << what;
  const C3Vector& eye = model.cameras[0].position;
  const C3Vector& target = model.cameras[0].targetPosition;
  EXPECT_GT(eye.x - target.x, 0.5f) << what;
  EXPECT_GT(model.cameras[0].fieldOfView, 0.0f) << what;
}

}  // namespace

// The list's walk over the rest states (last row first, at most 32 rows) finds the
// rested row as the largest multiplier and the exhausted one as the smallest.
TEST_F(SampleScreens, RestStatesTellRestedFromExhausted) {
  const int32_t rows = g_exhaustionDB.GetNumRecords();
  ASSERT_EQ(rows, int32_t(SAMPLE_EXHAUSTION_ROWS));
  ASSERT_LE(rows, 32);
  float largest = 0.0f, smallest = 1000000.0f;
  int32_t largestId = -1, smallestId = -1;
  for (int32_t i = rows - 1; i >= 0; --i) {
    const ExhaustionRec* rec = g_exhaustionDB.GetRecordByIndex(i);
    const float value = rec->m_col2;
    if (value > largest) largest = value, largestId = rec->m_ID;
    if (value < smallest) smallest = value, smallestId = rec->m_ID;
  }
  EXPECT_EQ(largestId, int32_t(SAMPLE_EXHAUSTION_RESTED));
  EXPECT_EQ(smallestId, int32_t(SAMPLE_EXHAUSTION_EXHAUSTED));
}

// The character model plays the list's poses (standing 0, asleep 14, sitting 97) and
// the emotes 66-82 its fidgets are drawn from, and carries the portrait camera and the
// sleep model's head point 20.
TEST_F(SampleScreens, CharacterModelHasThePosesAndThePortraitCamera) {
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(MDLFileLoad(SAMPLE_CHARACTER_MODEL, &model, &status));
  const OBJECTNAMELIST names = ObjectAnimationNames(TYPEMASK_UNIT);
  std::vector<uint32_t> ids = {0, 14, 97};
  for (uint32_t id = 66; id <= 82; ++id) ids.push_back(id);
  for (uint32_t id : ids) {
    ASSERT_LT(id, names.count);
    EXPECT_TRUE(HasSequence(model, names.names[id])) << id << " " << names.names[id];
  }
  ExpectPortraitCamera(model, SAMPLE_CHARACTER_MODEL);
  bool head = false;
  for (uint32_t i = 0; i < model.attachments.Count(); ++i) head |= model.attachments[i].attachmentId == 20;
  EXPECT_TRUE(head);
  MDLDATA sleep;
  EXPECT_TRUE(MDLFileLoad(SAMPLE_SLEEP_MODEL, &sleep, &status));
}

// The pet's display leads to its model (standing, with a portrait camera) at scale
// 1, and its family grows it from the minimum to the maximum scale between its levels.
TEST_F(SampleScreens, PetLeadsToItsModelAndFamily) {
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(SAMPLE_PET_DISPLAY));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->m_col4, 1.0f);
  const CreatureModelDataRec* data = g_creatureModelDataDB.GetRecord(display->m_col1);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_col4, 1.0f);
  EXPECT_STREQ(data->m_col2, SAMPLE_PET_MODEL);
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(MDLFileLoad(data->m_col2, &model, &status));
  EXPECT_TRUE(HasSequence(model, "Stand"));
  ExpectPortraitCamera(model, SAMPLE_PET_MODEL);

  const CreatureFamilyRec* family = g_creatureFamilyDB.GetRecord(int32_t(SAMPLE_PET_FAMILY));
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->m_col1, SAMPLE_PET_FAMILY_MIN_SCALE);
  EXPECT_EQ(family->m_col2, int32_t(SAMPLE_PET_FAMILY_MIN_LEVEL));
  EXPECT_EQ(family->m_col3, SAMPLE_PET_FAMILY_MAX_SCALE);
  EXPECT_EQ(family->m_col4, int32_t(SAMPLE_PET_FAMILY_MAX_LEVEL));
  EXPECT_LT(family->m_col2, family->m_col4);
  EXPECT_STREQ(family->m_col8[0], SAMPLE_PET_FAMILY_NAME);
  EXPECT_TRUE(samplegame::InArchives(std::string(family->m_col17) + ".tga")) << family->m_col17;
}

// Each race's faction template leads through its group mask to the first named
// faction group: the human and dwarf side, then the orc side.
TEST_F(SampleScreens, EachRaceHasANamedSide) {
  const struct {
    int32_t race;
    const char* side;
  } kCases[] = {{1, "Alliance"}, {2, "Alliance"}, {3, "Horde"}};
  for (const auto& c : kCases) {
    const ChrRacesRec* race = g_chrRacesDB.GetRecord(c.race);
    ASSERT_NE(race, nullptr) << c.race;
    const FactionTemplateRec* faction = g_factionTemplateDB.GetRecord(race->m_col2);
    ASSERT_NE(faction, nullptr) << c.race;
    EXPECT_EQ(race->m_col1 & 1, 0) << c.race;  // offered at creation
    const char* found = nullptr;
    for (int32_t i = 0; i < g_factionGroupDB.GetNumRecords() && !found; ++i) {
      const FactionGroupRec* group = g_factionGroupDB.GetRecordByIndex(i);
      if ((faction->m_factionGroup & (1 << group->m_col1)) && *group->m_col3[0]) found = group->m_col2;
    }
    ASSERT_NE(found, nullptr) << c.race;
    EXPECT_STREQ(found, c.side) << c.race;
  }
}

// The list's scene holds the character at point 0 and the pet at point 1, named as the
// screens create it.
TEST_F(SampleScreens, SceneHasTheCharacterAndPetPoints) {
  MDLDATA model;
  CStatus status;
  ASSERT_TRUE(MDLFileLoad("Glues\\Models\\Scene.mdx", &model, &status));
  const struct {
    uint32_t id;
    const char* name;
  } kPoints[] = {{0, "CharacterAttachment"}, {1, "PetAttachment"}};
  for (const auto& point : kPoints) {
    bool found = false;
    for (uint32_t i = 0; i < model.attachments.Count(); ++i)
      found |= model.attachments[i].attachmentId == point.id && strcmp(model.attachments[i].obj.name, point.name) == 0;
    EXPECT_TRUE(found) << point.name;
  }
}

// The mask: 64 x 64 one byte a pixel as read without conversion, opaque in the middle
// and clear in the corners.
TEST_F(SampleScreens, PortraitMaskIsOneBytePerPixel) {
  CTgaFile tga;
  ASSERT_TRUE(tga.Open(SAMPLE_PORTRAIT_MASK));
  ASSERT_EQ(tga.Width(), SAMPLE_PORTRAIT_SIZE);
  ASSERT_EQ(tga.Height(), SAMPLE_PORTRAIT_SIZE);
  ASSERT_TRUE(tga.ReadImage(0));
  EXPECT_EQ(tga.BytesPerPixel(), 1u);
  const uint8_t* mask = tga.GetImage();
  const uint32_t side = SAMPLE_PORTRAIT_SIZE;
  EXPECT_EQ(mask[(side / 2) * side + side / 2], 255);
  for (uint32_t corner : {0u, side - 1, (side - 1) * side, side * side - 1}) EXPECT_EQ(mask[corner], 0) << corner;
}

// A temporary portrait for every race and sex: a 64 x 64 QEP picture under the name
// built from the sex and the race's file string, opaque, each race and sex its own.
TEST_F(SampleScreens, TemporaryPortraitsForEveryRaceAndSex) {
  const char* kSexes[] = {"Male", "Female"};
  std::vector<uint32_t> seen;
  for (int32_t id = 1; id <= int32_t(SAMPLE_SCREEN_RACES); ++id) {
    const ChrRacesRec* race = g_chrRacesDB.GetRecord(id);
    ASSERT_NE(race, nullptr) << id;
    for (const char* sex : kSexes) {
      const std::string name = std::string(SAMPLE_PORTRAIT_TEMPORARY) + sex + "-" + race->m_col15;
      SCOPED_TRACE(name);
      CQEPFile qep;
      ASSERT_TRUE(qep.Open(name.c_str()));
      EXPECT_EQ(qep.Width(), SAMPLE_PORTRAIT_SIZE);
      EXPECT_EQ(qep.Height(), SAMPLE_PORTRAIT_SIZE);
      const void* bits = nullptr;
      uint32_t stride = 0;
      ASSERT_TRUE(qep.Lock(PIXEL_ARGB8888, 0, &bits, &stride));
      uint32_t pixel;
      memcpy(&pixel, bits, sizeof pixel);
      EXPECT_EQ(pixel >> 24, 0xFFu);
      for (uint32_t other : seen) EXPECT_NE(pixel, other);
      seen.push_back(pixel);
      qep.Unlock(0);
      qep.Close();
    }
  }
}
