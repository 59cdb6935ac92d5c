// The character screen's scene through the real interpreter: the selected character's
// model with its appearance component, pose, idle animations, held items and pet, on
// models of the renderer (written model files, a recording device) reached through a
// recording model layer.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "CSimpleModel.h"
#include "CharacterComponent.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "DBGuildRecord.h"
#include "FrameWidgets.h"
#include "GlueTestSupport.h"
#include "Model/Render/ModelInstance.h"
#include "Model/Render/ModelRender.h"
#include "ModelDouble.h"
#include "ModelRenderFixture.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TableRows.h"
#include "TestGxDevice.h"

namespace {

using tablerows::FloatBits;
using tablerows::Load;
using tablerows::Row;

enum : int32_t {
  kRace = 1,
  kRaceWithoutModel = 2,
  kCharacterDisplay = 100,
  kDisplayWithoutModel = 101,
  kPetDisplay = 300,
  kUnscaledPetDisplay = 301,  // a scale that is not a number
  kCharacterModelData = 200,
  kPetModelData = 400,
  kSword = 50,
  kRested = 1,  // the largest exhaustion value
  kNormal = 2,
  kTired = 3,  // the smallest
};

const char* const kCharacterFile = "Character\\Hero.mdx";
const char* const kPetFile = "Creature\\Pet.mdx";
const char* const kSleepFile = "Spells\\Sleep_State_Head.mdx";

// Pet families: minimum scale, minimum level, maximum scale, maximum level.
struct Family {
  int32_t id;
  float minScale;
  int32_t minLevel;
  float maxScale;
  int32_t maxLevel;
};
const Family kFamilies[] = {{1, 1.5f, 10, 3.0f, 20}, {2, 0.25f, 10, 0.5f, 20}, {3, 1.25f, 10, 4.0f, 10}};

void LoadTables() {
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  Row(races, {{0, kRace}, {4, kCharacterDisplay}}, {{6, "Hu"}, {15, "Human"}});
  Row(races, {{0, kRaceWithoutModel}, {4, kDisplayWithoutModel}}, {{6, "Gn"}, {15, "Gnome"}});
  Load(&g_chrRacesDB, races);
  dbtest::KdbcWriter sections(CharSectionsRec::kColumnKinds);
  Row(sections, {{0, 1}, {1, kRace}, {3, COMPONENT_VARIATION_SKIN}});
  Load(&g_charSectionsDB, sections);
  dbtest::KdbcWriter displays(CreatureDisplayInfoRec::kColumnKinds);
  Row(displays, {{0, kCharacterDisplay}, {1, kCharacterModelData}, {4, FloatBits(1.0f)}});
  Row(displays, {{0, kDisplayWithoutModel}, {1, 999}, {4, FloatBits(1.0f)}});
  Row(displays, {{0, kPetDisplay}, {1, kPetModelData}, {4, FloatBits(2.0f)}});
  Row(displays, {{0, kUnscaledPetDisplay}, {1, kPetModelData}, {4, FloatBits(std::nanf(""))}});
  Load(&g_creatureDisplayInfoDB, displays);
  dbtest::KdbcWriter models(CreatureModelDataRec::kColumnKinds);
  Row(models, {{0, kCharacterModelData}, {4, FloatBits(1.0f)}}, {{2, kCharacterFile}});
  Row(models, {{0, kPetModelData}, {4, FloatBits(0.5f)}}, {{2, kPetFile}});
  Load(&g_creatureModelDataDB, models);
  dbtest::KdbcWriter families(CreatureFamilyRec::kColumnKinds);
  for (const Family& f : kFamilies)
    Row(families,
        {{0, f.id}, {1, FloatBits(f.minScale)}, {2, f.minLevel}, {3, FloatBits(f.maxScale)}, {4, f.maxLevel}});
  Load(&g_creatureFamilyDB, families);
  dbtest::KdbcWriter exhaustion(ExhaustionRec::kColumnKinds);
  Row(exhaustion, {{0, kNormal}, {2, FloatBits(50.0f)}});
  Row(exhaustion, {{0, kRested}, {2, FloatBits(200.0f)}});
  Row(exhaustion, {{0, kTired}, {2, FloatBits(0.5f)}});
  Load(&g_exhaustionDB, exhaustion);
  dbtest::KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  Row(items, {{0, kSword}}, {{1, "Sword.mdx"}});
  Load(&g_itemDisplayInfoDB, items);
}

// A quad with attachment points 0 .. points-1.
std::string ModelImage(uint32_t points) {
  TESTMODEL m;
  m.textures = {""};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x31, 0, 1.0f, {}}}}};
  m.geosets = {TestQuad(0, -1, -1, 1, 1)};
  m.bones = {TESTBONE{}};
  m.attachments = points;
  std::vector<uint8_t> bytes = RenderTestModelImage(m);
  return std::string(bytes.begin(), bytes.end());
}

// The objects' model layer over the renderer, logging what the scene asks of it
// ("attach m2 0 m3 1": entry, model numbers in creation order, arguments). Sequences
// start as the test says; sequence callbacks are kept for the test to end them.
struct Recorder {
  std::vector<std::string> calls;
  std::map<HMODEL, int> numbers;
  std::map<std::string, HMODEL> byFile;
  std::map<std::pair<HMODEL, uint32_t>, ModelSequenceDone> callbacks;
  bool sequencesStart = true;

  std::string Name(HMODEL model) {
    auto it = numbers.find(model);
    return it == numbers.end() ? "null" : "m" + std::to_string(it->second);
  }
  HMODEL Create(const char* file) {
    CStatus status;
    HMODEL model = ModelCreate(file, nullptr, &status);
    if (!model) return nullptr;
    ModelWaitForLoad(model, 0);
    numbers[model] = int(numbers.size()) + 1;
    byFile[file] = model;
    return model;
  }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& call : calls) n += call.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  bool Has(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
};

Recorder* s_rec = nullptr;
uint32_t s_now = 0;

std::string Scale(float value) {
  char text[32];
  snprintf(text, sizeof(text), "%g", double(value));
  return text;
}

MODELDOUBLE RecordingHooks() {
  MODELDOUBLE h = {};
  h.modelCreate = [](const char* file, CStatus*) {
    HMODEL model = s_rec->Create(file);
    s_rec->calls.push_back("create " + std::string(file) + " " + s_rec->Name(model));
    return model;
  };
  h.objectCreateModel = [](const char* file, uint32_t mask, uint32_t flags) {
    HMODEL model = s_rec->Create(file);
    s_rec->calls.push_back("objectCreate " + std::string(file) + " " + std::to_string(mask) + " " +
                           std::to_string(flags) + " " + s_rec->Name(model));
    return model;
  };
  h.modelRelease = [](HMODEL model) { HandleRelease(model); };
  h.modelSetAnimation = [](HMODEL model, uint32_t animation, uint32_t mode) -> int32_t {
    s_rec->calls.push_back("setAnimation " + s_rec->Name(model) + " " + std::to_string(animation) + " " +
                           std::to_string(mode));
    return 1;
  };
  h.modelSetSequence = [](HMODEL model, uint32_t animation, uint32_t mode) -> int32_t {
    s_rec->calls.push_back("setSequence " + s_rec->Name(model) + " " + std::to_string(animation) + " " +
                           std::to_string(mode));
    return s_rec->sequencesStart;
  };
  h.modelSetSequenceCallback = [](HMODEL model, uint32_t animation, ModelSequenceDone callback, void*) {
    s_rec->calls.push_back("setSequenceCallback " + s_rec->Name(model) + " " + std::to_string(animation));
    s_rec->callbacks[{model, animation}] = callback;
  };
  h.modelAttach = [](HMODEL parent, uint32_t point, HMODEL child, float scale) -> int32_t {
    s_rec->calls.push_back("attach " + s_rec->Name(parent) + " " + std::to_string(point) + " " + s_rec->Name(child) +
                           " " + Scale(scale));
    return ModelAttach(parent, point, child, scale);
  };
  h.modelDetachAllAt = [](HMODEL parent, uint32_t point) -> int32_t {
    s_rec->calls.push_back("detachAllAt " + s_rec->Name(parent) + " " + std::to_string(point));
    return ModelDetachAllAt(parent, point);
  };
  return h;
}

class CharacterSceneTest : public GlueTest {
protected:
  static void SetUpTestSuite() {
    GlueTest::SetUpTestSuite();
    LoadTables();
    Write("Interface\\GlueXML\\GlueXML.toc", "## Interface: 26\nGlueScreens.xml\nCharacterScene.xml\n");
    Write("Interface\\GlueXML\\CharacterScene.xml", "<Ui><Model name=\"CharacterModelFrame\"/></Ui>");
    Write(kCharacterFile, ModelImage(3));
    Write(kPetFile, ModelImage(0));
    Write(kSleepFile, ModelImage(0));
    Write("Scene.mdx", ModelImage(2));
    Write("Item\\ObjectComponents\\Weapon\\Sword.mdx", ModelImage(0));
  }
  void SetUp() override {
    GxDevSetFactory(GxDeviceRecordingCreate);
    CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
    ASSERT_TRUE(device);
    static_cast<CGxDeviceRecording*>(device)->m_caps = GxTestCaps();
    AsyncFileReadStart();
    TextureInitialize();
    ModelInitialize();
    CharacterComponentInitialize();
    s_rec = &m_rec;
    static const MODELDOUBLE hooks = RecordingHooks();
    ModelDoubleInstall(&hooks);
    s_now = 1000;
    CharacterSelection::SetClock([] { return s_now; });
    FrameWidgets_Install();
    GlueTest::SetUp();
    ASSERT_TRUE(Run("SetCharSelectModelFrame('CharacterModelFrame') SetCharSelectBackground('Scene.mdx')"));
    m_scene = CharacterSelection::SceneModel();
    ASSERT_TRUE(m_scene && ModelWaitForLoad(m_scene, 0));
    m_rec.numbers[m_scene] = 0;
  }
  void TearDown() override {
    GlueTest::TearDown();
    CharacterSelection::SetClock(nullptr);
    ModelDoubleInstall(nullptr);
    s_rec = nullptr;
    CharacterComponentDestroy();
    ModelShutdown();
    AsyncFileReadWaitAll();
    while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  // One character of the server's list; the list arrives with ListArrived.
  CHARACTER_INFO& Add(uint8_t race = kRace, uint32_t flags = 0, uint32_t exhaustion = kNormal) {
    ClientConnection* conn = ClientServices_GetConnection();
    uint32_t n = conn->m_characterList.Count();
    conn->m_characterList.SetCount(n + 1);
    CHARACTER_INFO& c = conn->m_characterList.Index(n);
    c = CHARACTER_INFO();
    c.guid = 70 + n;
    snprintf(c.name, sizeof(c.name), "Hero%u", n);
    c.race = race;
    c.level = 5;
    c.flags = flags;
    c.exhaustion = exhaustion;
    return c;
  }
  void ListArrived() {
    m_rec.calls.clear();
    CharacterSelection::CharacterListReceived();
  }
  HMODEL Character() const {
    auto it = m_rec.byFile.find(kCharacterFile);
    return it == m_rec.byFile.end() ? nullptr : it->second;
  }
  uint32_t Attached(HMODEL model, uint32_t point) {
    uint32_t n = 0;
    ModelGetNumAttached(model, point, &n);
    return n;
  }
  void Frame() { ASSERT_TRUE(Run("UpdateSelectionCustomizationScene()")) << Errors(); }

  Recorder m_rec;
  HMODEL m_scene = nullptr;
};

TEST_F(CharacterSceneTest, AnEmptyListSelectsTheFirstAndShowsNothing) {
  ListArrived();
  EXPECT_TRUE(Saw("UPDATE_SELECTED_CHARACTER", "1"));
  EXPECT_EQ(CharacterSelection::SelectionIndex(), 0);
  EXPECT_EQ(m_rec.Count("objectCreate"), 0u);
  EXPECT_TRUE(m_rec.Has("detachAllAt m0 0") && m_rec.Has("detachAllAt m0 1"));
  Frame();
}

// A race and sex without a model record, or whose record has no model, shows nothing:
// the list came from the server.
TEST_F(CharacterSceneTest, ACharacterWithoutModelIsNotShown) {
  Add(kRaceWithoutModel);
  Add(9);
  Add(kRace).sex = 2;
  ListArrived();
  for (int32_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(Run("SelectCharacter(" + std::to_string(i) + ")"));
    Frame();
    EXPECT_EQ(CharacterSelection::Entry(i - 1)->component, nullptr);
  }
  EXPECT_EQ(m_rec.Count("objectCreate"), 0u);
  EXPECT_TRUE(Saw("UPDATE_SELECTED_CHARACTER", "3"));
}

// The pose by the character's flag 2 and exhaustion; weapons only standing; the sleep
// effect on the sleeping; the model is made once and kept for later selections.
TEST_F(CharacterSceneTest, PoseWeaponsAndSleep) {
  struct Case {
    uint32_t flags;
    uint32_t exhaustion;
    uint32_t pose;
    bool sleeps;
  } cases[] = {{2, kRested, 0, false}, {2, kNormal, 14, true}, {0, kTired, 97, false}, {0, kNormal, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    ClientServices_GetConnection()->m_characterList.SetCount(0);
    CHARACTER_INFO& info = Add(kRace, c.flags, c.exhaustion);
    info.itemDisplay[15] = kSword;
    info.itemDisplay[17] = kSword;  // ranged: never shown here
    ListArrived();
    EXPECT_TRUE(m_rec.Has("objectCreate " + std::string(kCharacterFile) + " 25 1050624 " + m_rec.Name(Character())));
    HMODEL model = Character();
    ASSERT_TRUE(model);
    std::string m = m_rec.Name(model);
    EXPECT_TRUE(m_rec.Has("setAnimation " + m + " " + std::to_string(c.pose) + " 4"));
    EXPECT_TRUE(m_rec.Has("attach m0 0 " + m + " 1"));
    EXPECT_EQ(Attached(model, 1), c.pose == 0 ? 1u : 0u);
    HMODEL sleep = m_rec.byFile[kSleepFile];
    EXPECT_EQ(m_rec.Has("attach " + m + " 20 " + m_rec.Name(sleep) + " 1"), c.sleeps);
    EXPECT_EQ(CharacterSelection::Entry(0)->itemsDirty, 0);
    // Another selection of the same entry keeps its model.
    m_rec.calls.clear();
    CharacterSelection::Select(0);
    EXPECT_EQ(m_rec.Count("objectCreate"), 0u);
    EXPECT_TRUE(m_rec.Has("attach m0 0 " + m + " 1"));
  }
}

// A rested character fidgets from 500 ms after it is shown; a fidget that starts
// waits for its end, which brings the next one 6 to 9 s later; one that does not
// start tries again 6 s later. Others never fidget.
TEST_F(CharacterSceneTest, RestedCharactersFidget) {
  Add(kRace, 0, kRested);
  Add(kRace, 2, kNormal);
  ListArrived();
  HMODEL model = Character();
  ASSERT_TRUE(model);
  std::string m = m_rec.Name(model);
  const std::set<uint32_t> fidgets = {67, 70, 82, 74, 66, 68};
  for (uint32_t fidget : fidgets) EXPECT_TRUE(m_rec.Has("setSequenceCallback " + m + " " + std::to_string(fidget)));
  s_now += 499;
  Frame();
  EXPECT_EQ(m_rec.Count("setSequence "), 0u);
  s_now += 1;
  Frame();
  ASSERT_EQ(m_rec.Count("setSequence "), 1u);
  uint32_t fidget = 0;
  for (uint32_t f : fidgets)
    if (m_rec.Has("setSequence " + m + " " + std::to_string(f) + " 0")) fidget = f;
  ASSERT_NE(fidget, 0u);
  // Playing: no other fidget until it ends.
  s_now += 20000;
  Frame();
  EXPECT_EQ(m_rec.Count("setSequence "), 1u);
  m_rec.calls.clear();
  ModelSequenceDone done = m_rec.callbacks[{model, fidget}];
  ASSERT_TRUE(done);
  done(model, nullptr);
  EXPECT_TRUE(m_rec.Has("setAnimation " + m + " 0 0"));
  uint32_t ended = s_now;
  s_now = ended + 5999;
  Frame();
  EXPECT_EQ(m_rec.Count("setSequence "), 0u);
  s_now = ended + 9000;
  m_rec.sequencesStart = false;
  Frame();
  EXPECT_EQ(m_rec.Count("setSequence "), 1u);
  EXPECT_TRUE(m_rec.Has("setAnimation " + m + " 0 0"));
  s_now += 5999;
  Frame();
  EXPECT_EQ(m_rec.Count("setSequence "), 1u);
  s_now += 1;
  Frame();
  EXPECT_EQ(m_rec.Count("setSequence "), 2u);
  // The sleeping character stands in pose 14 and never fidgets.
  ASSERT_TRUE(Run("SelectCharacter(2)"));
  m_rec.calls.clear();
  for (int i = 0; i < 3; ++i) {
    s_now += 10000;
    Frame();
  }
  EXPECT_EQ(m_rec.Count("setSequence "), 0u);
}

// The pet stands at the scene's pet point at its display's scale, or its family's by
// level when larger; a family whose levels span nothing has its minimum scale.
TEST_F(CharacterSceneTest, PetScale) {
  struct Case {
    uint32_t family;
    uint32_t level;
    float scale;
  } cases[] = {{1, 5, 1.5f},  {1, 10, 1.5f},  {1, 15, 2.25f}, {1, 40, 3.0f},
               {2, 15, 1.0f}, {3, 30, 1.25f}, {0, 1, 1.0f},   {99, 1, 1.0f}};
  for (const Case& c : cases) {
    ClientServices_GetConnection()->m_characterList.SetCount(0);
    CHARACTER_INFO& info = Add();
    info.petDisplay = kPetDisplay;
    info.petFamily = c.family;
    info.petLevel = c.level;
    ListArrived();
    HMODEL pet = m_rec.byFile[kPetFile];
    std::string p = m_rec.Name(pet);
    EXPECT_TRUE(m_rec.Has("objectCreate " + std::string(kPetFile) + " 9 1050624 " + p));
    EXPECT_TRUE(m_rec.Has("attach m0 1 " + p + " " + Scale(c.scale))) << c.family << " " << c.level;
    EXPECT_TRUE(m_rec.Has("setAnimation " + p + " 0 4"));
  }
  // A pet whose tables give no usable scale is not placed.
  ClientServices_GetConnection()->m_characterList.SetCount(0);
  Add().petDisplay = kUnscaledPetDisplay;
  ListArrived();
  EXPECT_EQ(m_rec.Count("attach m0 1 "), 0u);
  EXPECT_EQ(m_rec.Count("attach m0 0 "), 1u);
  // The list's refresh releases the pets and characters the scene still shows.
  ASSERT_TRUE(Run("GetCharacterListUpdate()"));
  EXPECT_EQ(Attached(m_scene, 0) + Attached(m_scene, 1), 0u);
}

// A guild's tabard is built when its record arrives, for every shown character of
// the guild: its layer textures are asked for (the installation has none, which the
// component reports).
TEST_F(CharacterSceneTest, TheTabardComesWithTheGuildRecord) {
  const uint32_t kGuild = 5;
  Add().guild = kGuild;
  testing::internal::CaptureStderr();
  ListArrived();
  ASSERT_TRUE(CharacterSelection::Entry(0)->component);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Background_05_TU_U"), std::string::npos);
  GuildStats_C record = {};
  record.m_guildId = kGuild;
  snprintf(record.m_name, sizeof(record.m_name), "Wardens");
  record.m_emblemStyle = 1;
  record.m_emblemColor = 2;
  record.m_borderStyle = 3;
  record.m_borderColor = 4;
  record.m_backgroundColor = 5;
  testing::internal::CaptureStderr();
  g_guildCache.AddRecord(&record, int(kGuild));
  std::string asked = testing::internal::GetCapturedStderr();
  EXPECT_NE(asked.find("Background_05_TU_U"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Emblem_01_02_TU_U"), std::string::npos) << asked;
  // Known now: the next list's character takes it at once.
  testing::internal::CaptureStderr();
  ListArrived();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Border_03_04_TL_U"), std::string::npos);
  g_guildCache.RemoveRecord(int(kGuild));
}

}  // namespace
