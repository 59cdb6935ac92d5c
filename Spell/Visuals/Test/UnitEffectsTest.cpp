// Unit and standalone effects on the recording model: attachment points and their
// fallback, the standalone limit and its eviction, one-shot ends, the loot sparkle,
// mounts, the placeholder model and removal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ConsoleVar.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "Services/SysMsg/SysMsg.h"
#include "TableRows.h"
#include "TestHome.h"
#include "UnitEffects.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kOther = 0xF130000000000101ull;

// Effect rows: id, file, attach index.
enum : int32_t {
  EFFECT_WORLD = 900,  // standalone
  EFFECT_HEAD = 901,
  EFFECT_CHEST = 902,
  EFFECT_NO_FILE = 903,
  EFFECT_NO_FILE_WORLD = 904,
  EFFECT_LOOT = 4,  // the hard-coded rows are 0..11
};

void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  static const char* const kNames[UNITEFFECT_NUMEFFECTS] = {"HARDCODED Footstep Water Run Spray",
                                                            "HARDCODED Footstep Water Walk Spray",
                                                            "HARDCODED Breath Underwater",
                                                            "HARDCODED Breath Cold",
                                                            "HARDCODED Loot Art",
                                                            "HARDCODED Unit Level Up",
                                                            "HARDCODED Mount Poof",
                                                            "HARDCODED Inebriated Bubbles",
                                                            "HARDCODED PetLoyalty Up Base",
                                                            "HARDCODED PetLoyalty Up Head",
                                                            "HARDCODED PetLoyalty Down Base",
                                                            "HARDCODED PetLoyalty Down Head"};
  dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
  for (int32_t i = 0; i < UNITEFFECT_NUMEFFECTS; ++i)
    tablerows::Row(effects, {{0, i}, {3, 1}}, {{1, kNames[i]}, {2, "Spells\\Hardcoded" + std::to_string(i) + ".mdx"}});
  // A near-copy of a hard-coded name (case differs) binds nothing.
  tablerows::Row(effects, {{0, 50}, {3, 1}}, {{1, "hardcoded loot art"}, {2, "Spells\\Wrong.mdx"}});
  tablerows::Row(effects, {{0, EFFECT_WORLD}, {3, 4}}, {{2, "Spells\\World.mdx"}});
  tablerows::Row(effects, {{0, EFFECT_HEAD}, {3, 1}}, {{2, "Spells\\Head.mdx"}});
  tablerows::Row(effects, {{0, EFFECT_CHEST}, {3, 6}}, {{2, "Spells\\Chest.mdx"}});
  tablerows::Row(effects, {{0, EFFECT_NO_FILE}, {3, 1}});
  tablerows::Row(effects, {{0, EFFECT_NO_FILE_WORLD}, {3, 4}});
  // The preloaded effects.
  for (int32_t e = 1300; e <= 1315; ++e)
    tablerows::Row(effects, {{0, e}}, {{2, "Preload\\" + std::to_string(e) + ".mdx"}});
  tablerows::Load(&g_spellVisualEffectNameDB, effects);
  // Preloading: spell 1000's visual names effects 1300 (its column 12), 1301 (the
  // missile) and kit 1200 (1302..1311); its triggered spells 1001 and 1002 preload
  // 1312 and 1313, not 1003's 1314 (aura 5); spell 1004 triggers itself.
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  tablerows::Row(
      spells,
      {{0, 1000}, {107, 1100}, {56, 64}, {98, 1001}, {57, 6}, {84, 23}, {99, 1002}, {58, 6}, {85, 5}, {100, 1003}});
  for (int32_t i = 1; i <= 3; ++i) tablerows::Row(spells, {{0, 1000 + i}, {107, 1100 + i}});
  tablerows::Row(spells, {{0, 1004}, {107, 1104}, {56, 32}, {98, 1004}});
  tablerows::Load(&g_spellDB, spells);
  dbtest::KdbcWriter visuals(SpellVisualRec::kColumnKinds);
  tablerows::Row(visuals, {{0, 1100}, {11, 1}, {12, 1300}, {6, 1}, {7, 1301}, {1, 1200}});
  for (int32_t i = 1; i <= 4; ++i) tablerows::Row(visuals, {{0, 1100 + i}, {11, 1}, {12, 1311 + i}});
  tablerows::Load(&g_spellVisualDB, visuals);
  dbtest::KdbcWriter kits(SpellVisualKitRec::kColumnKinds);
  tablerows::Row(kits, {{0, 1200},
                        {3, 1302},
                        {4, 1303},
                        {5, 1304},
                        {12, 1305},
                        {6, 1306},
                        {7, 1307},
                        {8, 1308},
                        {9, 1309},
                        {10, 1310},
                        {11, 1311}});
  tablerows::Load(&g_spellVisualKitDB, kits);
  // The wound and death animations the hit reactions play.
  dbtest::KdbcWriter anims(AnimationDataRec::kColumnKinds);
  for (int32_t id = 0; id < 170; ++id) tablerows::Row(anims, {{0, id}});
  tablerows::Load(&g_animationDataDB, anims);
}

std::vector<std::string> s_messages;
C3Vector s_camera;
uint64_t s_cameraTarget;

class UnitEffectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadTables();
    recmodel::Install();
    SysMsgInitialize();
    s_camera = C3Vector(0, 0, 0);
    s_cameraTarget = 0;
    const UNITEFFECTHOOKS hooks = {[] { return s_cameraTarget; },
                                   [](C3Vector* p) {
                                     *p = s_camera;
                                     return true;
                                   }};
    UnitEffectsSetHooks(&hooks);
    ObjectWorldDoubleInstallEntities();
    objtest::EnterWorld(&m_client);
    // After the object tests' world, which records its own messages.
    SysMsgSetCallback([](const char* text, uint32_t) { s_messages.push_back(text); });
    UnitEffectsInitialize();
    Move m;
    m.x = 10;
    objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}})});
    m_unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
    ASSERT_TRUE(m_unit);
    if (!m_unit->m_model) m_unit->SetModel(ObjectModelCreate("Creature\\Unit.mdx", nullptr));
    m_body = m_unit->m_model;
    s_messages.clear();
  }
  void TearDown() override {
    UnitEffectsRemoveUnit(kUnit);
    UnitEffectsReleaseLists();
    EXPECT_EQ(UnitEffectStandaloneCount(), 0u);
    objtest::LeaveWorld();
    // Every effect model and every reference to a parent went.
    EXPECT_EQ(recmodel::Rec().Live(), 0u);
    ObjectWorldDoubleInstall(nullptr);
    UnitEffectsSetHooks(nullptr);
    SysMsgSetCallback(nullptr);
    recmodel::Uninstall();
  }
  static const SpellVisualEffectNameRec* Effect(int32_t id) { return g_spellVisualEffectNameDB.GetRecord(id); }
  // The files attached to a model at a point.
  static std::vector<std::string> At(HMODEL model, uint32_t point) {
    std::vector<std::string> files;
    for (const auto& a : recmodel::Rec().Of(model)->attached)
      if (a.first == point) files.push_back(recmodel::Rec().Of(a.second)->file);
    return files;
  }
  static HMODEL ChildAt(HMODEL model, uint32_t point) {
    for (const auto& a : recmodel::Rec().Of(model)->attached)
      if (a.first == point) return a.second;
    return nullptr;
  }
  static void PlayWorldAt(float x) { UnitEffectPlayAt(Effect(EFFECT_WORLD), C3Vector(x, 0, 0), nullptr, 0, 0, 1); }

  NetClient m_client;
  CGUnit_C* m_unit = nullptr;
  HMODEL m_body = nullptr;
};

// A table without one of the hard-coded effects ended in a fatal assertion and a
// crash report; it ends as a missing table does. The child loads its own table.
TEST(UnitEffectsTableTest, AMissingHardcodedEffectEndsTheStartWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One name for this process and a death test's child that runs the test again.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "UnitEffectsTableTest";
  std::filesystem::create_directories(folder);
  TestStartPrivateHomeUntilExit("UnitEffectsTableTest");
  EXPECT_EXIT(
      {
        dbtest::KdbcWriter effects(SpellVisualEffectNameRec::kColumnKinds);
        tablerows::Row(effects, {{0, 1}}, {{1, "HARDCODED Breath Cold"}});
        tablerows::Load(&g_spellVisualEffectNameDB, effects);
        // The stop writes its log below the working folder.
        if (chdir(folder.c_str()) == 0) UnitEffectsInitialize();
      },
      testing::ExitedWithCode(1),
      "SpellVisualEffectName.dbc: no row names the effect HARDCODED Footstep Water Run Spray");
}

TEST_F(UnitEffectsTest, AttachIndicesMapToTheirModelPoints) {
  const int32_t points[NUM_UNITEFFECTATTACHPOINTS] = {19, 20, 21, 22, -1, 17, 34, 23, 24, 25, 16, 15};
  for (uint32_t i = 0; i < NUM_UNITEFFECTATTACHPOINTS; ++i) EXPECT_EQ(UnitEffectGetAttachmentId(i), points[i]) << i;
  EXPECT_DEATH(UnitEffectGetAttachmentId(12), "attach < ");
  EXPECT_EQ(UnitEffectGetRecordId(UNITEFFECT_LOOTART), EFFECT_LOOT);
  EXPECT_EQ(UnitEffectGetRecordId(UNITEFFECT_PETLOYALTYDOWNHEAD), 11);
}

// The chest point falls back to point 15; without either the missing id is
// reported once and nothing plays.
TEST_F(UnitEffectsTest, ChestEffectFallsBackToPoint15) {
  struct Case {
    std::set<uint32_t> points;
    uint32_t playsAt;  // 0: nowhere
    size_t messages;
  };
  const Case cases[] = {{{34, 15}, 34, 0}, {{15}, 15, 1}, {{}, 0, 1}};
  for (const Case& c : cases) {
    recmodel::Rec().answers.allLinkPoints = false;
    recmodel::Rec().answers.linkPoints = c.points;
    s_messages.clear();
    UnitEffectAttach(Effect(EFFECT_CHEST), m_unit, UNITEFFECT_ATTACHCHEST, 7, false, false);
    EXPECT_EQ(At(m_body, 34).size() + At(m_body, 15).size(), c.playsAt ? 1u : 0u);
    if (c.playsAt) {
      EXPECT_EQ(At(m_body, c.playsAt), std::vector<std::string>{"Spells\\Chest.mdx"});
    }
    // The unit without a display record names its model "NoName", with a message of its own.
    size_t missing = std::count_if(s_messages.begin(), s_messages.end(), [](const std::string& m) {
      return m.find("missing attachment point ID: 34") != std::string::npos;
    });
    EXPECT_EQ(missing, c.messages);
    UnitEffectsRemoveUnit(kUnit);
  }
}

// A full list gives way to a farther new effect by losing its nearest one, and
// drops a new effect nearer than all; the reference is the camera's subject, else
// the camera.
TEST_F(UnitEffectsTest, FullListEvictsTheNearestForAFartherNewEffect) {
  struct Case {
    bool subject;  // the camera follows the unit at x = 10
    float newX;
    bool shown;
  };
  const Case cases[] = {{false, 200, true}, {false, 5, false}, {true, 200, true}, {true, 10, false}};
  for (const Case& c : cases) {
    s_cameraTarget = c.subject ? kUnit : 0;
    float reference = c.subject ? 10.0f : 0.0f;
    // 64 effects 20..83 yards beyond the reference.
    for (int i = 0; i < 64; ++i) PlayWorldAt(reference + 20.0f + float(i));
    ASSERT_EQ(UnitEffectStandaloneCount(), 64u);
    size_t before = recmodel::Rec().models.size();
    PlayWorldAt(c.newX);
    EXPECT_EQ(UnitEffectStandaloneCount(), 64u);
    bool created = recmodel::Rec().models.size() > before;
    EXPECT_EQ(created, c.shown);
    // The effect at reference + 20 (the first made) is the one evicted.
    const recmodel::Model& nearest = recmodel::Rec().models[before - 64];
    EXPECT_EQ(nearest.refs == 0, c.shown);
    UnitEffectsReleaseLists();
  }
}

TEST_F(UnitEffectsTest, StandaloneEffectEndsWithItsFirstSequence) {
  PlayWorldAt(1);
  HMODEL model = recmodel::Rec().Find("Spells\\World.mdx");
  ASSERT_TRUE(model);
  EXPECT_EQ(UnitEffectStandaloneCount(), 1u);
  UnitEffectsEndFrame();
  recmodel::Rec().EndSequence(model);
  EXPECT_EQ(UnitEffectStandaloneCount(), 0u);
  EXPECT_EQ(recmodel::Rec().Find("Spells\\World.mdx"), nullptr);
}

// One-shot effects go with their first sequence, the loot sparkle stays until it
// is stopped, a continuous effect until its spell's end.
TEST_F(UnitEffectsTest, OneShotEndsButLootSparkleAndContinuousStay) {
  UnitEffectPlayLootArt(kUnit);
  UnitEffectAttach(Effect(EFFECT_HEAD), m_unit, UNITEFFECT_ATTACHHEAD, 33, false, false);
  HMODEL loot = ChildAt(m_body, 20);
  ASSERT_TRUE(loot);
  ASSERT_EQ(At(m_body, 20), (std::vector<std::string>{"Spells\\Hardcoded4.mdx", "Spells\\Head.mdx"}));
  HMODEL head = recmodel::Rec().Find("Spells\\Head.mdx");
  UnitEffectsEndFrame();
  recmodel::Rec().EndSequence(loot);
  recmodel::Rec().EndSequence(head);
  EXPECT_EQ(At(m_body, 20).size(), 2u);
  UnitEffectsRemoveContinuous(kUnit, 34);
  EXPECT_EQ(At(m_body, 20).size(), 2u);
  UnitEffectsRemoveContinuous(kUnit, 33);
  EXPECT_EQ(At(m_body, 20), std::vector<std::string>{"Spells\\Hardcoded4.mdx"});
  UnitEffectStopLootArt(kUnit);
  EXPECT_TRUE(At(m_body, 20).empty());
  // A one-shot effect of a record played on the unit.
  UnitEffectPlayRecord(EFFECT_HEAD, kUnit, nullptr, 0, 1, false);
  ASSERT_EQ(At(m_body, 20).size(), 1u);
  UnitEffectsEndFrame();
  recmodel::Rec().EndSequence(ChildAt(m_body, 20));
  EXPECT_TRUE(At(m_body, 20).empty());
}

// An effect whose end comes before any frame drew it (its spell started and stopped,
// or its sequence passed, within one long frame) is drawn once: it ends with the
// frame that drew it, as one already drawn ends at once.
TEST_F(UnitEffectsTest, EffectEndedWithinItsFirstFrameStaysForThatFrame) {
  struct Case {
    const char* what;
    bool standalone, continuous;
  };
  const Case cases[] = {{"continuous, its spell stopped", false, true},
                        {"one-shot, its sequence passed", false, false},
                        {"standalone, its sequence passed", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto shown = [&] { return c.standalone ? UnitEffectStandaloneCount() : uint32_t(At(m_body, 20).size()); };
    auto end = [&] {
      if (c.continuous)
        UnitEffectsRemoveContinuous(kUnit, 33);
      else
        recmodel::Rec().EndSequence(c.standalone ? recmodel::Rec().Find("Spells\\World.mdx") : ChildAt(m_body, 20));
    };
    for (bool drawnFirst : {false, true}) {
      if (c.standalone)
        PlayWorldAt(1);
      else
        UnitEffectAttach(Effect(EFFECT_HEAD), m_unit, UNITEFFECT_ATTACHHEAD, 33, !c.continuous, false);
      ASSERT_EQ(shown(), 1u);
      if (drawnFirst) UnitEffectsEndFrame();
      end();
      EXPECT_EQ(shown(), drawnFirst ? 0u : 1u);
      // A second end while it waits changes nothing; the drawn frame ends it.
      if (!drawnFirst) end();
      UnitEffectsEndFrame();
      EXPECT_EQ(shown(), 0u);
    }
  }
}

// An empty file name shows the placeholder model, attached or standalone.
TEST_F(UnitEffectsTest, EmptyFileNameShowsThePlaceholder) {
  UnitEffectPlayRecord(EFFECT_NO_FILE, kUnit, nullptr, 0, 1, false);
  EXPECT_EQ(At(m_body, 20), std::vector<std::string>{UNITEFFECT_PLACEHOLDER_MODEL});
  UnitEffectPlayRecord(EFFECT_NO_FILE_WORLD, kUnit, nullptr, 0, 1, false);
  EXPECT_EQ(UnitEffectStandaloneCount(), 1u);
  EXPECT_EQ(recmodel::Rec().Count("createWithOptions " UNITEFFECT_PLACEHOLDER_MODEL), 2u);
}

// A riding unit's effects go on the mount unless the rider's own model is asked for.
TEST_F(UnitEffectsTest, MountedUnitCarriesEffectsOnTheMount) {
  HMODEL rider = ObjectModelCreate("Character\\Rider.mdx", nullptr);
  m_unit->m_tempCharModel = rider;
  m_unit->m_unitFlags |= UNITFLAG_RIDING;
  m_unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID] = 5;
  UnitEffectAttach(Effect(EFFECT_HEAD), m_unit, UNITEFFECT_ATTACHHEAD, 0, true, false);
  UnitEffectAttach(Effect(EFFECT_HEAD), m_unit, UNITEFFECT_ATTACHHEAD, 0, true, true);
  EXPECT_EQ(At(m_body, 20).size(), 1u);
  EXPECT_EQ(At(rider, 20).size(), 1u);
  UnitEffectsRemoveUnit(kUnit);
  m_unit->m_unitFlags &= ~UNITFLAG_RIDING;
  m_unit->m_obj[UNIT_FIELD_MOUNTDISPLAYID] = 0;
  m_unit->m_tempCharModel = nullptr;
  ObjectModelRelease(rider);
}

// A unit without a model, an unknown record or object, an index from a row beyond
// the points: nothing plays.
TEST_F(UnitEffectsTest, MissingPartsPlayNothing) {
  Move m;
  objtest::DispatchUpdate(&m_client, {Create(kOther, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}})});
  CGUnit_C* other = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kOther));
  ASSERT_TRUE(other);
  other->SetModel(nullptr);
  size_t models = recmodel::Rec().models.size();
  UnitEffectAttach(Effect(EFFECT_HEAD), other, UNITEFFECT_ATTACHHEAD, 0, true, false);
  UnitEffectAttach(Effect(EFFECT_HEAD), m_unit, 12, 0, true, false);
  UnitEffectPlayRecord(7777, kUnit, nullptr, 0, 1, false);
  UnitEffectPlayRecord(EFFECT_HEAD, 0x1234, nullptr, 0, 1, false);
  UnitEffectPlay(12, kUnit, nullptr, 0, 1, false);
  EXPECT_EQ(recmodel::Rec().models.size(), models);
  UnitEffectsRemoveUnit(kOther);
}

}  // namespace

namespace {

// "$HIT" wounds the attached effect's unit, or each live target unit of a
// standalone effect.
TEST_F(UnitEffectsTest, HitEventsWoundTheOwnerOrTheTargets) {
  UnitEffectAttach(Effect(EFFECT_HEAD), m_unit, UNITEFFECT_ATTACHHEAD, 0, true, false);
  const uint64_t targets[] = {kUnit, kOther};
  UnitEffectPlayAt(Effect(EFFECT_WORLD), C3Vector(1, 2, 3), targets, 2, 0, 1);
  for (HMODEL effect : {ChildAt(m_body, 20), recmodel::Rec().Find("Spells\\World.mdx")}) {
    ASSERT_TRUE(effect);
    recmodel::Rec().Of(m_body)->animation = 0;
    ASSERT_TRUE(recmodel::Rec().FireEvent(effect, "$HIT", C3Vector(0, 0, 0)));
    EXPECT_EQ(recmodel::Rec().Of(m_body)->animation, 8u);  // StandWound, out of combat
  }
}

// A spell's models are made and released at once, in table order, its triggered
// spells' too; a spell that triggers itself ends.
TEST_F(UnitEffectsTest, PreloadMakesAndReleasesASpellsModels) {
  size_t live = recmodel::Rec().Live();
  recmodel::Rec().calls.clear();
  SpellVisualPreloadSpell(1000);
  std::vector<std::string> made;
  for (const std::string& call : recmodel::Rec().Calls("createWithOptions "))
    made.push_back(call.substr(call.find("Preload\\") + 8, 4));
  std::vector<std::string> expected;
  for (int32_t e = 1300; e <= 1313; ++e) expected.push_back(std::to_string(e));
  EXPECT_EQ(made, expected);
  EXPECT_EQ(recmodel::Rec().Live(), live);
  SpellVisualPreloadSpell(1004);
  EXPECT_GE(recmodel::Rec().Count("createWithOptions Preload\\1315"), 1u);
  EXPECT_EQ(recmodel::Rec().Live(), live);
}

}  // namespace
