// The sample's units, items, spells and corpse read back through the client's
// archives and table loader: every record the unit code follows from a display, an
// item display or a spell leads to a model in the archives, and the models have the
// sequences and attachment points the sample's units play and hang things on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ClientArchives.h"
#include "DBClient.h"
#include "Model/File/MdlFile.h"
#include "SFile.h"
#include "SampleGame.h"
#include "SampleServices.h"
#include "SampleSpells.h"
#include "SampleUnits.h"
#include "SpellTable.h"
#include "SpellValues.h"
#include "TestFiles.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = KEL_SAMPLE_DIR;

float Float(int32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

// The client's start: the installation the working directory and the file system's
// base, its archives only; the tables loaded once.
class SampleUnits : public ::testing::Test {
protected:
  static void SetUpTestSuite() { samplegame::Open(kSample, true); }
  static void TearDownTestSuite() { samplegame::Close(true); }

  // The model file read from the archives, its sequence names and attachment ids.
  static void ReadModel(const char* name, MDLDATA* model, std::set<std::string>* sequences,
                        std::set<uint32_t>* attachments) {
    CStatus status;
    ASSERT_TRUE(MDLFileLoad(name, model, &status)) << name;
    for (uint32_t i = 0; i < model->sequences.Count(); ++i) sequences->insert(model->sequences[i].name);
    for (uint32_t i = 0; i < model->attachments.Count(); ++i) attachments->insert(model->attachments[i].attachmentId);
  }
};

const MDLSEQUENCESSECTION* Sequence(const MDLDATA& model, const char* name) {
  for (uint32_t i = 0; i < model.sequences.Count(); ++i)
    if (strcmp(model.sequences[i].name, name) == 0) return &model.sequences[i];
  return nullptr;
}

}  // namespace

// Ids 0-169 in order with the client's names; death outranks everything, a sit-down
// outranks the sitting it leads to, movement follows the unit's speed and is played
// by the mount while riding, and no record names two upper-body bones.
TEST_F(SampleUnits, AnimationDataRanksTheSamplesAnimations) {
  ASSERT_EQ(g_animationDataDB.GetNumRecords(), 170);
  for (int32_t id = 0; id < 170; ++id) {
    const AnimationDataRec* rec = g_animationDataDB.GetRecordByIndex(id);
    ASSERT_EQ(rec->m_ID, id);
    const int32_t bones = rec->m_col3 & 0xE;
    EXPECT_TRUE(bones == 0 || bones == 2 || bones == 4 || bones == 8) << rec->m_col1;
    if (id != 1 && id != 6 && id != 131 && id != 132) {
      EXPECT_LT(rec->m_col4, 500) << rec->m_col1;
    }
  }
  const struct {
    int32_t id;
    const char* name;
  } kNames[] = {{0, "Stand"},      {1, "Death"},        {4, "Walk"},   {5, "Run"},
                {6, "Dead"},       {62, "EmoteWork"},   {91, "Mount"}, {96, "SitGroundDown"},
                {97, "SitGround"}, {98, "SitGroundUp"}, {135, "Fly"},  {169, "Sway"}};
  for (const auto& n : kNames) EXPECT_STREQ(g_animationDataDB.GetRecord(n.id)->m_col1, n.name);
  EXPECT_EQ(g_animationDataDB.GetRecord(1)->m_col4, 500);
  EXPECT_EQ(g_animationDataDB.GetRecord(6)->m_col4, 500);
  EXPECT_EQ(g_animationDataDB.GetRecord(0)->m_col4, 0);
  EXPECT_GT(g_animationDataDB.GetRecord(96)->m_col4, g_animationDataDB.GetRecord(97)->m_col4);
  EXPECT_GT(g_animationDataDB.GetRecord(98)->m_col4, g_animationDataDB.GetRecord(0)->m_col4);
  for (int32_t id : {4, 5}) EXPECT_EQ(g_animationDataDB.GetRecord(id)->m_col3 & 0x41, 0x41) << id;
  EXPECT_EQ(g_animationDataDB.GetRecord(91)->m_col3 & 0x1, 0);  // the rider's own pose
}

// One talk emote for each of the five kinds, of state 0; the work emote state plays
// EmoteWork.
TEST_F(SampleUnits, EmotesHoldTheTalkAnimationsAndTheWorkState) {
  for (int32_t flag : {0x8, 0x10, 0x20, 0x40, 0x100}) {
    int found = 0;
    for (int32_t i = 0; i < g_emotesDB.GetNumRecords(); ++i) {
      const EmotesRec* rec = g_emotesDB.GetRecordByIndex(i);
      if (rec->m_col2 & flag) {
        ++found;
        EXPECT_EQ(rec->m_col3, 0) << flag;
      }
    }
    EXPECT_EQ(found, 1) << flag;
  }
  ASSERT_NE(g_emotesDB.GetRecord(SAMPLE_EMOTE_WORK), nullptr);
  EXPECT_EQ(g_emotesDB.GetRecord(SAMPLE_EMOTE_WORK)->m_col1, 62);
}

// Each display's model data names a model in the archives with the sequences and
// attachment points its unit needs; the living ones' records name blood and sound
// records (the corpse's body takes the blood table's first row).
TEST_F(SampleUnits, DisplaysNameModelsWithTheirSequencesAndPoints) {
  const std::vector<std::string> kCreature = {"Stand",         "Walk",      "Run",         "Death",     "Dead",
                                              "SitGroundDown", "SitGround", "SitGroundUp", "EmoteWork", "Mount"};
  const struct {
    uint32_t display;
    const char* model;
    std::vector<std::string> sequences;
    std::set<uint32_t> attachments;
    bool living;  // blood and sound records of its own
  } kDisplays[] = {
      {SAMPLE_UNIT_DISPLAY_VILLAGER, SAMPLE_UNIT_MODEL_VILLAGER, kCreature, {0, 1, 2, 21, 22}, true},
      {SAMPLE_UNIT_DISPLAY_ARMED, SAMPLE_UNIT_MODEL_VILLAGER, kCreature, {0, 1, 2, 21, 22}, true},
      {SAMPLE_UNIT_DISPLAY_HOUND, SAMPLE_UNIT_MODEL_HOUND, kCreature, {0, 1, 2, 21, 22}, true},
      {SAMPLE_UNIT_DISPLAY_FALLEN, SAMPLE_UNIT_MODEL_FALLEN, kCreature, {}, false},
      {SAMPLE_UNIT_DISPLAY_HORSE, SAMPLE_UNIT_MODEL_HORSE, {"Stand", "Walk", "Run"}, {0}, true},
      {SAMPLE_BOAR_DISPLAY, SAMPLE_BOAR_MODEL, kCreature, {0, 1, 2, 21, 22}, true},
  };
  for (const auto& d : kDisplays) {
    SCOPED_TRACE(d.model);
    const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(d.display));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->m_col5 & 0xFF, 255);
    const CreatureModelDataRec* modelData = g_creatureModelDataDB.GetRecord(display->m_col1);
    ASSERT_NE(modelData, nullptr);
    EXPECT_STREQ(modelData->m_col2, d.model);
    EXPECT_EQ(g_unitBloodLevelsDB.GetRecord(display->m_col10) || g_unitBloodLevelsDB.GetRecord(modelData->m_col5),
              d.living);
    EXPECT_EQ(g_creatureSoundDataDB.GetRecord(modelData->m_col13) != nullptr, d.living);
    MDLDATA model;
    std::set<std::string> sequences;
    std::set<uint32_t> attachments;
    ReadModel(d.model, &model, &sequences, &attachments);
    for (const std::string& s : d.sequences) EXPECT_TRUE(sequences.count(s)) << s;
    for (uint32_t a : d.attachments) EXPECT_TRUE(attachments.count(a)) << a;
  }
  // The player races' and the walking creatures' display keeps its model and gains a
  // blood record.
  const CreatureModelDataRec* player = g_creatureModelDataDB.GetRecord(g_creatureDisplayInfoDB.GetRecord(1)->m_col1);
  ASSERT_NE(player, nullptr);
  EXPECT_NE(g_unitBloodLevelsDB.GetRecord(player->m_col5), nullptr);
  // The armed villager is dressed as a human male with a baked texture in the archives.
  const CreatureDisplayInfoExtraRec* extra =
      g_creatureDisplayInfoExtraDB.GetRecord(g_creatureDisplayInfoDB.GetRecord(SAMPLE_UNIT_DISPLAY_ARMED)->m_col3);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->m_col1, 1);
  EXPECT_TRUE(samplegame::InArchives(std::string("Textures\\BakedNpcTextures\\") + extra->m_col18));
}

// What the screen sees of a dying creature: standing tall (the fallen person 1.8, the
// hound on its legs with its ears 1.0), lying at most 0.8 high once dead; the fall
// itself plays once.
TEST_F(SampleUnits, CreaturesFallFromTallToFlat) {
  const struct {
    const char* name;
    float standing;
  } kCreatures[] = {{SAMPLE_UNIT_MODEL_HOUND, 1.0f}, {SAMPLE_UNIT_MODEL_FALLEN, 1.7f}};
  for (const auto& [name, standing] : kCreatures) {
    MDLDATA model;
    std::set<std::string> sequences;
    std::set<uint32_t> attachments;
    ReadModel(name, &model, &sequences, &attachments);
    const MDLSEQUENCESSECTION* stand = Sequence(model, "Stand");
    const MDLSEQUENCESSECTION* death = Sequence(model, "Death");
    const MDLSEQUENCESSECTION* dead = Sequence(model, "Dead");
    ASSERT_TRUE(stand && death && dead) << name;
    EXPECT_GE(stand->bounds.max.z, standing) << name;
    EXPECT_LE(dead->bounds.max.z, 0.81f) << name;
    EXPECT_GE(dead->bounds.min.z, -0.01f) << name;
    EXPECT_EQ(death->flags & 1, 1u) << name;
  }
}

// The weapons' models and textures where the character code looks for them (the
// texture named without extension, found as the Targa file), and every icon.
TEST_F(SampleUnits, ItemDisplaysNameModelsTexturesAndIcons) {
  const struct {
    uint32_t display;
    const char* folder;  // null: no model
  } kItems[] = {{SAMPLE_ITEM_DISPLAY_SWORD, "Item\\ObjectComponents\\Weapon\\"},
                {SAMPLE_ITEM_DISPLAY_SHIELD, "Item\\ObjectComponents\\Shield\\"},
                {SAMPLE_ITEM_DISPLAY_BAG, nullptr},
                {SAMPLE_ITEM_DISPLAY_BREAD, nullptr},
                {SAMPLE_ITEM_DISPLAY_TUSK, nullptr},
                {SAMPLE_ITEM_DISPLAY_APPLE, nullptr},
                {SAMPLE_ITEM_DISPLAY_WATER, nullptr},
                {SAMPLE_ITEM_DISPLAY_CANDLE, nullptr},
                {SAMPLE_ITEM_DISPLAY_COPPER_RING, nullptr},
                {SAMPLE_ITEM_DISPLAY_BRASS_RING, nullptr},
                {SAMPLE_ITEM_DISPLAY_POTION, nullptr},
                {SAMPLE_ITEM_DISPLAY_COPPER_BAR, nullptr},
                {SAMPLE_ITEM_DISPLAY_LINEN, nullptr},
                {SAMPLE_ITEM_DISPLAY_STATIONERY, nullptr},
                {SAMPLE_ITEM_DISPLAY_KEY, nullptr},
                {SAMPLE_ITEM_DISPLAY_TONIC, nullptr},
                {SAMPLE_ITEM_DISPLAY_RING, nullptr}};
  for (const auto& item : kItems) {
    const ItemDisplayInfoRec* rec = g_itemDisplayInfoDB.GetRecord(int32_t(item.display));
    ASSERT_NE(rec, nullptr) << item.display;
    EXPECT_TRUE(samplegame::InArchives(std::string("Interface\\Icons\\") + rec->m_col5 + ".tga")) << rec->m_col5;
    if (!item.folder) continue;
    const std::string model = std::string(item.folder) + rec->m_col1;
    EXPECT_TRUE(samplegame::InArchives(model)) << model;
    EXPECT_TRUE(samplegame::InArchives(std::string(item.folder) + rec->m_col3 + ".tga")) << rec->m_col3;
  }
}

// The services' rows: the enchantment by its name, and the area trigger, the only
// row of its map, round the spawn.
TEST_F(SampleUnits, TheEnchantmentAndTheAreaTriggerRows) {
  const SpellItemEnchantmentRec* enchantment = g_spellItemEnchantmentDB.GetRecord(int32_t(SAMPLE_ENCHANTMENT));
  ASSERT_NE(enchantment, nullptr);
  EXPECT_STREQ(enchantment->m_col13[0], SAMPLE_ENCHANTMENT_NAME);
  EXPECT_EQ(enchantment->m_col23 & 0x2, 0);
  const AreaTriggerRec* trigger = g_areaTriggerDB.GetRecord(int32_t(SAMPLE_AREA_TRIGGER));
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(uint32_t(trigger->m_ContinentID), SAMPLE_AREA_TRIGGER_MAP);
  EXPECT_NEAR(trigger->m_x, SAMPLE_AREA_TRIGGER_X, 1e-3f);
  EXPECT_NEAR(trigger->m_y, SAMPLE_AREA_TRIGGER_Y, 1e-3f);
  EXPECT_NEAR(trigger->m_z, SAMPLE_AREA_TRIGGER_Z, 1e-3f);
  EXPECT_FLOAT_EQ(trigger->m_radius, SAMPLE_AREA_TRIGGER_RADIUS);
}

// The aura's spell leads to a kit with an effect in both hands (attachment kinds 2
// and 3) and no animation; the area effect's to a model whose own radius is its
// bounds radius.
TEST_F(SampleUnits, SpellsLeadToTheirModels) {
  const SpellRec* aura = g_spellDB.GetRecord(SAMPLE_SPELL_AURA);
  ASSERT_NE(aura, nullptr);
  const SpellVisualRec* auraVisual = g_spellVisualDB.GetRecord(aura->m_col107);
  ASSERT_NE(auraVisual, nullptr);
  const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(auraVisual->m_col4);
  ASSERT_NE(kit, nullptr);
  EXPECT_GE(kit->m_col2, 170);
  // The aura glows about the wearer's base (the kit's base effect, the people's point
  // 19): a shell wider than the body, additive and not writing depth, so the unit
  // shows through it, its picture fading out upwards.
  EXPECT_EQ(kit->m_col6, 0);
  EXPECT_EQ(kit->m_col7, 0);
  const SpellVisualEffectNameRec* ward = g_spellVisualEffectNameDB.GetRecord(kit->m_col5);
  ASSERT_NE(ward, nullptr);
  {
    MDLDATA glow;
    std::set<std::string> sequences;
    std::set<uint32_t> attachments;
    ReadModel(ward->m_col2, &glow, &sequences, &attachments);
    EXPECT_TRUE(sequences.count("Stand"));
    ASSERT_EQ(glow.materials.Count(), 1u);
    ASSERT_EQ(glow.materials[0].layers.Count(), 1u);
    const MDLTEXLAYER& layer = glow.materials[0].layers[0];
    const uint32_t kAdditive = 3, kNoDepthSet = 0x80;
    EXPECT_EQ(layer.filterMode, kAdditive);
    EXPECT_EQ(layer.flags & kNoDepthSet, kNoDepthSet);
    ASSERT_GT(glow.sequences.Count(), 0u);
    EXPECT_GE(glow.sequences[0].bounds.max.x, 0.3f);
    EXPECT_GE(glow.sequences[0].bounds.max.z, 1.5f);
    ASSERT_LT(layer.textureId, glow.textures.Count());
    EXPECT_TRUE(samplegame::InArchives(glow.textures[layer.textureId].image));
    MDLDATA guard;
    std::set<std::string> guardSequences;
    std::set<uint32_t> points;
    ReadModel(SAMPLE_UNIT_MODEL_VILLAGER, &guard, &guardSequences, &points);
    EXPECT_TRUE(points.count(19));
  }

  const SpellRec* area = g_spellDB.GetRecord(SAMPLE_SPELL_AREA);
  ASSERT_NE(area, nullptr);
  const SpellVisualRec* areaVisual = g_spellVisualDB.GetRecord(area->m_col107);
  ASSERT_NE(areaVisual, nullptr);
  EXPECT_NE(areaVisual->m_col11, 0);
  ASSERT_NE(g_spellVisualKitDB.GetRecord(areaVisual->m_col13), nullptr);
  EXPECT_GE(g_spellVisualKitDB.GetRecord(areaVisual->m_col13)->m_col2, 170);
  const SpellVisualEffectNameRec* effect = g_spellVisualEffectNameDB.GetRecord(areaVisual->m_col12);
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(Float(effect->m_col4), SAMPLE_SPELL_AREA_RADIUS);
  MDLDATA model;
  std::set<std::string> sequences;
  std::set<uint32_t> attachments;
  ReadModel(effect->m_col2, &model, &sequences, &attachments);
  EXPECT_TRUE(sequences.count("Stand"));
  ASSERT_GT(model.sequences.Count(), 0u);
  EXPECT_FLOAT_EQ(model.sequences[0].bounds.radius, SAMPLE_SPELL_AREA_RADIUS);
}

// A claimed corpse's skeleton, named from its race's file name and its sex, lying on
// the ground.
TEST_F(SampleUnits, CorpseSkeletonIsNamedByRaceAndSex) {
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(SAMPLE_CORPSE_RACE);
  ASSERT_NE(race, nullptr);
  static_assert(SAMPLE_CORPSE_SEX == 0, "the skeleton below is the male one");
  const std::string name =
      std::string("World\\Generic\\PassiveDoodads\\DeathSkeletons\\") + race->m_col15 + "MaleDeathSkeleton.mdx";
  EXPECT_EQ(name, SAMPLE_CORPSE_MODEL_SKELETON);
  EXPECT_TRUE(samplegame::InArchives(name));
  // Bones lying on the ground, a person's length: skull, spine, ribs, pelvis and the
  // limbs each a piece of its own, none of them raised more than a skull's height.
  MDLDATA model;
  std::set<std::string> sequences;
  std::set<uint32_t> attachments;
  ReadModel(name.c_str(), &model, &sequences, &attachments);
  EXPECT_GE(model.geosets.Count(), 20u);
  ASSERT_GT(model.sequences.Count(), 0u);
  const auto& bounds = model.sequences[0].bounds;
  EXPECT_GE(bounds.max.x - bounds.min.x, 1.6f);
  EXPECT_LE(bounds.max.y - bounds.min.y, 0.9f);
  EXPECT_LE(bounds.max.z, 0.25f);
  EXPECT_GE(bounds.min.z, -0.01f);
}

// The sample spell as the spell code reads it: 1,500 ms from its cast-time row,
// 0-30 yards from its range row, a 5 s category cooldown, and an ability of the fire
// skill line for the player's race and class only.
TEST_F(SampleUnits, TheSampleSpellHasItsTimeRangeCooldownAndSkillLine) {
  const SpellRec* bolt = g_spellDB.GetRecord(int32_t(SAMPLE_SPELL_BOLT));
  ASSERT_NE(bolt, nullptr);
  const SpellCastTimesRec* times = g_spellCastTimesDB.GetRecord(bolt->m_col14);
  ASSERT_NE(times, nullptr);
  EXPECT_EQ(times->m_col1, int32_t(SAMPLE_SPELL_BOLT_CAST_MS));
  float minRange = -1.0f, maxRange = -1.0f;
  SpellGetRange(SAMPLE_SPELL_BOLT, &minRange, &maxRange);
  EXPECT_EQ(minRange, SAMPLE_SPELL_BOLT_RANGE_MIN);
  EXPECT_EQ(maxRange, SAMPLE_SPELL_BOLT_RANGE_MAX);
  EXPECT_EQ(bolt->m_col16, int32_t(SAMPLE_SPELL_BOLT_COOLDOWN_MS));
  EXPECT_NE(g_spellCategoryDB.GetRecord(bolt->m_col2), nullptr);
  SpellTableInitialize();
  const SkillLineAbilityRec* ability =
      SpellTableGetSkillLineAbility(SAMPLE_PLAYER_RACE, SAMPLE_PLAYER_CLASS, SAMPLE_SPELL_BOLT);
  ASSERT_NE(ability, nullptr);
  EXPECT_EQ(ability->m_col1, int32_t(SAMPLE_SKILL_LINE_FIRE));
  EXPECT_EQ(SpellTableGetSkillLineAbility(SAMPLE_PLAYER_RACE + 1, SAMPLE_PLAYER_CLASS, SAMPLE_SPELL_BOLT), nullptr);
  SpellTableShutdown();
}

// The warrior's and the hunter's first spells: cast as the bolt is, each an ability of
// its own class alone (of a race the sample pairs with both classes).
TEST_F(SampleUnits, EachClassStartsWithASpellOfItsOwn) {
  const uint32_t kHuman = 1, kDwarf = 2, kWarrior = 1, kMage = 2, kHunter = 3;
  struct Case {
    uint32_t race, classId, spell, otherClass;
  };
  const Case cases[] = {{kHuman, kWarrior, SAMPLE_SPELL_WARRIOR_START, kMage},
                        {kDwarf, kHunter, SAMPLE_SPELL_HUNTER_START, kWarrior}};
  SpellTableInitialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spell);
    const SpellRec* spell = g_spellDB.GetRecord(int32_t(c.spell));
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(spell->m_col14, int32_t(SAMPLE_SPELL_CAST_TIMES_BOLT));
    EXPECT_EQ(spell->m_col16, int32_t(SAMPLE_SPELL_BOLT_COOLDOWN_MS));
    EXPECT_NE(SpellTableGetSkillLineAbility(c.race, c.classId, c.spell), nullptr);
    EXPECT_EQ(SpellTableGetSkillLineAbility(c.race, c.otherClass, c.spell), nullptr);
    EXPECT_NE(SpellTableGetSkillLineAbility(c.race, c.otherClass, SAMPLE_SPELL_BOLT), nullptr);
  }
  SpellTableShutdown();
}
