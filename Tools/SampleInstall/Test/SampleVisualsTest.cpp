// The sample's spell visuals, unit sounds and character looks read back through the
// client's archives and table loader: the tables meet the start-up checks of the
// aura names, the named unit effects and the character sections; the bolt's visual
// leads to models in the archives, and so do the ground's steps, the splashes and the
// cold breath; the character model has the geoset groups, points and key objects the
// appearance code uses; every body layer, shirt
// component and sound the tables name is in the archives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DBClient.h"
#include "Model/File/MdlFile.h"
#include "SampleGame.h"
#include "SampleSpells.h"
#include "SampleUnits.h"
#include "SampleVisuals.h"
#include "SampleWorld.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = KEL_SAMPLE_DIR;

class SampleVisuals : public ::testing::Test {
protected:
  static void SetUpTestSuite() { samplegame::Open(kSample, true); }
  static void TearDownTestSuite() { samplegame::Close(true); }
};

float Float(int32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

// The model read from the archives: MDLX with at least one sequence.
void ExpectModel(const char* name, MDLDATA* model) {
  CStatus status;
  ASSERT_TRUE(MDLFileLoad(name, model, &status)) << name;
  EXPECT_GT(model->sequences.Count(), 0u) << name;
}

// The files of a sound, each in the archives below its folder.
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

// One aura-name row for each number 0-130, and exactly one row of each of the twelve
// names the client binds its own unit effects to.
TEST_F(SampleVisuals, AuraNamesAndNamedEffectsMeetTheStartUpChecks) {
  std::map<int32_t, int> numbers;
  for (int32_t i = 0; i < g_spellAuraNamesDB.GetNumRecords(); ++i)
    ++numbers[g_spellAuraNamesDB.GetRecordByIndex(i)->m_col0];
  for (int32_t n = 0; n <= 130; ++n) EXPECT_EQ(numbers[n], 1) << n;
  const char* kNamed[] = {"HARDCODED Footstep Water Run Spray",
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
  for (const char* name : kNamed) {
    int found = 0;
    for (int32_t i = 0; i < g_spellVisualEffectNameDB.GetNumRecords(); ++i) {
      const SpellVisualEffectNameRec* rec = g_spellVisualEffectNameDB.GetRecordByIndex(i);
      if (strcmp(rec->m_col1, name) != 0) continue;
      ++found;
      EXPECT_LE(rec->m_col3, 11) << name;
      MDLDATA model;
      ExpectModel(rec->m_col2, &model);
    }
    EXPECT_EQ(found, 1) << name;
  }
}

// Sections in the order the lists are built from (race, sex, kind, variation rising
// from 0 by one), each race and sex with 3 skins, 2 faces of the skin colours, 2 hair
// styles of 2 colours, 2 facial hair styles of the hair colours and underwear of the
// skin colours; every picture they name is in the archives; the hair styles have
// their geosets and every race and sex its facial hair styles 0 and 1 once each.
TEST_F(SampleVisuals, CharacterSectionsCoverEveryRaceAndSex) {
  using Key = std::tuple<int32_t, int32_t, int32_t, int32_t>;  // race, sex, kind, variation
  std::map<Key, std::set<int32_t>> colours;
  Key last(-1, -1, -1, -1);
  for (int32_t i = 0; i < g_charSectionsDB.GetNumRecords(); ++i) {
    const CharSectionsRec* rec = g_charSectionsDB.GetRecordByIndex(i);
    Key key(rec->m_col1, rec->m_col2, rec->m_col3, rec->m_col4);
    ASSERT_LE(last, key) << rec->m_ID;
    const bool sameKind =
        std::get<0>(last) == rec->m_col1 && std::get<1>(last) == rec->m_col2 && std::get<2>(last) == rec->m_col3;
    EXPECT_LE(rec->m_col4, sameKind ? std::get<3>(last) + 1 : 0) << rec->m_ID;
    EXPECT_EQ(rec->m_col9 & 1, 0) << rec->m_ID;
    colours[key].insert(rec->m_col5);
    for (const char* name : {rec->m_col6, rec->m_col7, rec->m_col8}) {
      if (!*name) continue;
      EXPECT_TRUE(samplegame::InArchives(name)) << name;
    }
    last = key;
  }
  const std::set<int32_t> skins = {0, 1, 2}, hairs = {0, 1};
  for (int32_t race = 1; race <= 3; ++race) {
    for (int32_t sex = 0; sex < 2; ++sex) {
      SCOPED_TRACE(race * 10 + sex);
      EXPECT_EQ(colours[Key(race, sex, 0, 0)], skins);
      for (int32_t face = 0; face < 2; ++face) EXPECT_EQ(colours[Key(race, sex, 1, face)], skins);
      for (int32_t beard = 0; beard < 2; ++beard) EXPECT_EQ(colours[Key(race, sex, 2, beard)], hairs);
      for (int32_t style = 0; style < 2; ++style) EXPECT_EQ(colours[Key(race, sex, 3, style)], hairs);
      EXPECT_EQ(colours[Key(race, sex, 4, 0)], skins);
      std::set<int32_t> styles;
      for (int32_t i = 0; i < g_charHairGeosetsDB.GetNumRecords(); ++i) {
        const CharHairGeosetsRec* rec = g_charHairGeosetsDB.GetRecordByIndex(i);
        if (rec->m_col1 == race && rec->m_col2 == sex && rec->m_col4 > 0) styles.insert(rec->m_col3);
      }
      EXPECT_EQ(styles, hairs);
      std::multiset<int32_t> beards;
      for (int32_t i = 0; i < g_characterFacialHairStylesDB.GetNumRecords(); ++i) {
        const CharacterFacialHairStylesRec* rec = g_characterFacialHairStylesDB.GetRecordByIndex(i);
        if (rec->m_col0 == race && rec->m_col1 == sex) beards.insert(rec->m_col2);
      }
      EXPECT_EQ(beards, (std::multiset<int32_t>{0, 1}));
    }
  }
}

// Every race and sex shows the character model: the geoset groups 0-15 (with both
// hair geosets and 702), the body wearing the composited texture and the hair its
// own, the hand, helm and effect points and the cast, head and chest key objects.
// The start shirt's components are in the archives with the "U" suffix.
TEST_F(SampleVisuals, PlayersWearTheCharacterModelAndTheShirt) {
  for (int32_t race = 1; race <= 3; ++race) {
    const ChrRacesRec* rec = g_chrRacesDB.GetRecord(race);
    ASSERT_NE(rec, nullptr);
    for (int32_t display : {rec->m_col4, rec->m_col5}) {
      const CreatureDisplayInfoRec* info = g_creatureDisplayInfoDB.GetRecord(display);
      ASSERT_NE(info, nullptr) << display;
      const CreatureModelDataRec* data = g_creatureModelDataDB.GetRecord(info->m_col1);
      ASSERT_NE(data, nullptr) << display;
      EXPECT_STREQ(data->m_col2, SAMPLE_CHARACTER_MODEL);
      EXPECT_NE(g_creatureSoundDataDB.GetRecord(data->m_col13), nullptr);
    }
  }
  MDLDATA model;
  ExpectModel(SAMPLE_CHARACTER_MODEL, &model);
  std::set<uint32_t> groups, attachments;
  for (uint32_t i = 0; i < model.geosets.Count(); ++i) groups.insert(model.geosets[i].selectionGroup);
  for (uint32_t group : {0u, SAMPLE_CHARACTER_HAIR_GEOSET_0, SAMPLE_CHARACTER_HAIR_GEOSET_1, 702u})
    EXPECT_TRUE(groups.count(group)) << group;
  for (uint32_t g = 1; g <= 15; ++g) EXPECT_TRUE(groups.count(g * 100 + 1)) << g;
  // The appearance code merges the shown geosets of a material into one: only skinned
  // ones keep each part on its own bone (a rigid merge moves as its first part).
  for (uint32_t i = 0; i < model.geosets.Count(); ++i) EXPECT_TRUE(model.geosets[i].flags & 0x20) << i;
  std::set<uint32_t> replaceable;
  for (uint32_t i = 0; i < model.textures.Count(); ++i) replaceable.insert(model.textures[i].replaceableId);
  EXPECT_EQ(replaceable, (std::set<uint32_t>{1, 6}));
  for (uint32_t i = 0; i < model.attachments.Count(); ++i) attachments.insert(model.attachments[i].attachmentId);
  for (uint32_t id : {1u, 2u, 11u, 15u, 21u, 22u}) EXPECT_TRUE(attachments.count(id)) << id;
  std::set<std::string> keys;
  for (uint32_t i = 0; i < model.events.Count(); ++i) keys.insert(model.events[i].obj.name);
  for (const char* key : {"$CSR", "$CHD", "$CCH"}) EXPECT_TRUE(keys.count(key)) << key;

  const ItemDisplayInfoRec* shirt = g_itemDisplayInfoDB.GetRecord(int32_t(SAMPLE_ITEM_DISPLAY_SHIRT));
  ASSERT_NE(shirt, nullptr);
  const char* kRegions[8] = {"ArmUpperTexture",   "ArmLowerTexture", "HandTexture",     "TorsoUpperTexture",
                             "TorsoLowerTexture", "LegUpperTexture", "LegLowerTexture", "FootTexture"};
  int components = 0;
  for (int region = 0; region < 8; ++region) {
    if (!*shirt->m_col14[region]) continue;
    ++components;
    const std::string name =
        std::string("Item\\TextureComponents\\") + kRegions[region] + "\\" + shirt->m_col14[region] + "_U.tga";
    EXPECT_TRUE(samplegame::InArchives(name)) << name;
  }
  EXPECT_EQ(components, 4);
}

// The ground's run and walk steps raise the footstep dust; the named sprays throw drops
// and the cold breath puffs a cloud at the breath point the character model has, in front of its
// face, whose Stand breathes; the pond's subzone is cold, the vale around it is not.
TEST_F(SampleVisuals, StepsSplashesAndBreathLeadToTheirModels) {
  const TerrainTypeRec* ground = g_terrainTypeDB.GetRecord(0);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->m_col2, int32_t(SAMPLE_SPELL_EFFECT_DUST));
  EXPECT_EQ(ground->m_col3, int32_t(SAMPLE_SPELL_EFFECT_DUST));
  const SpellVisualEffectNameRec* dust = g_spellVisualEffectNameDB.GetRecord(int32_t(SAMPLE_SPELL_EFFECT_DUST));
  ASSERT_NE(dust, nullptr);
  EXPECT_STREQ(dust->m_col2, SAMPLE_SPELL_MODEL_DUST);
  MDLDATA model;
  ExpectModel(dust->m_col2, &model);
  // Dust: blended puffs of a picture in the archives, fading out well within the one
  // second the effect plays, which then ends (and the client releases it).
  ASSERT_EQ(model.particleEmitters2.Count(), 1u);
  const MDLPARTICLEEMITTER2& puffs = model.particleEmitters2[0];
  EXPECT_EQ(puffs.filterMode, 0u);
  EXPECT_EQ(puffs.alpha[2], 0);
  EXPECT_GT(puffs.lifeSpan, 0.0f);
  EXPECT_LT(puffs.lifeSpan, 1.0f);
  ASSERT_LT(puffs.textureId, model.textures.Count());
  EXPECT_TRUE(samplegame::InArchives(model.textures[puffs.textureId].image)) << model.textures[puffs.textureId].image;
  EXPECT_EQ(model.geosets.Count(), 0u);
  ASSERT_EQ(model.sequences.Count(), 1u);
  EXPECT_EQ(model.sequences[0].flags & 1, 1u);
  const struct {
    const char* name;
    const char* model;
    int32_t attach;
  } kNamed[] = {{"HARDCODED Footstep Water Run Spray", SAMPLE_SPELL_MODEL_SPLASH, 4},
                {"HARDCODED Footstep Water Walk Spray", SAMPLE_SPELL_MODEL_SPLASH, 4},
                {"HARDCODED Breath Cold", SAMPLE_SPELL_MODEL_BREATH, 5}};
  for (const auto& named : kNamed) {
    const SpellVisualEffectNameRec* found = nullptr;
    for (int32_t i = 0; i < g_spellVisualEffectNameDB.GetNumRecords(); ++i)
      if (!strcmp(g_spellVisualEffectNameDB.GetRecordByIndex(i)->m_col1, named.name))
        found = g_spellVisualEffectNameDB.GetRecordByIndex(i);
    ASSERT_NE(found, nullptr) << named.name;
    EXPECT_STREQ(found->m_col2, named.model) << named.name;
    EXPECT_EQ(found->m_col3, named.attach) << named.name;
    MDLDATA effect;
    ExpectModel(found->m_col2, &effect);
    // A spray of drops or a cloud of breath: particles, no box.
    EXPECT_EQ(effect.particleEmitters2.Count(), 1u) << named.name;
    EXPECT_EQ(effect.geosets.Count(), 0u) << named.name;
  }
  MDLDATA character;
  ExpectModel(SAMPLE_CHARACTER_MODEL, &character);
  bool breathPoint = false, breathes = false;
  for (uint32_t i = 0; i < character.attachments.Count(); ++i)
    breathPoint |= character.attachments[i].attachmentId == 17;
  for (uint32_t i = 0; i < character.events.Count(); ++i) breathes |= !strcmp(character.events[i].obj.name, "$BTH");
  EXPECT_TRUE(breathPoint);
  EXPECT_TRUE(breathes);
  // The area ids of the pond's chunk and of the vale (MapWriter/SampleHut.h).
  const int32_t kBreath = 0x1, kPond = 15, kVale = 12;
  ASSERT_NE(g_areaTableDB.GetRecord(kPond), nullptr);
  ASSERT_NE(g_areaTableDB.GetRecord(kVale), nullptr);
  EXPECT_EQ(g_areaTableDB.GetRecord(kPond)->m_col4 & kBreath, kBreath);
  EXPECT_EQ(g_areaTableDB.GetRecord(kVale)->m_col4 & kBreath, 0);
}

// The bolt travels at its speed with its visual: the precast and impact kits' effects,
// the missile's model and every kit's and the missile's sound lead into the archives.
TEST_F(SampleVisuals, TheBoltsVisualLeadsToModelsAndSounds) {
  const SpellRec* bolt = g_spellDB.GetRecord(int32_t(SAMPLE_SPELL_BOLT));
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(Float(bolt->m_col33), SAMPLE_SPELL_BOLT_SPEED);
  const SpellVisualRec* visual = g_spellVisualDB.GetRecord(bolt->m_col107);
  ASSERT_NE(visual, nullptr);
  EXPECT_NE(visual->m_col6, 0);
  const SpellVisualEffectNameRec* missile = g_spellVisualEffectNameDB.GetRecord(visual->m_col7);
  ASSERT_NE(missile, nullptr);
  EXPECT_STREQ(missile->m_col2, SAMPLE_SPELL_MODEL_MISSILE);
  MDLDATA missileModel;
  ExpectModel(missile->m_col2, &missileModel);
  EXPECT_EQ(SoundFiles(visual->m_col10), 1);
  int effects = 0;
  for (int32_t kitId : {visual->m_col1, visual->m_col3}) {
    const SpellVisualKitRec* kit = g_spellVisualKitDB.GetRecord(kitId);
    ASSERT_NE(kit, nullptr) << kitId;
    EXPECT_EQ(SoundFiles(kit->m_col13), 1) << kitId;
    for (int32_t effect :
         {kit->m_col3, kit->m_col4, kit->m_col5, kit->m_col6, kit->m_col7, kit->m_col8, kit->m_col12}) {
      if (!effect) continue;
      const SpellVisualEffectNameRec* rec = g_spellVisualEffectNameDB.GetRecord(effect);
      ASSERT_NE(rec, nullptr) << effect;
      MDLDATA model;
      ExpectModel(rec->m_col2, &model);
      ++effects;
    }
  }
  EXPECT_EQ(effects, 3);
  MDLDATA placeholder;
  ExpectModel(SAMPLE_MODEL_PLACEHOLDER, &placeholder);
  const SpellChainEffectsRec* chain = g_spellChainEffectsDB.GetRecord(int32_t(SAMPLE_SPELL_CHAIN));
  ASSERT_NE(chain, nullptr);
  EXPECT_TRUE(samplegame::InArchives(chain->m_col7)) << chain->m_col7;
}

// Every living unit's sound row names the swing, wound, death and "$FD" sounds; a
// death thud for each size class on the sample's ground, dry and in water; the
// blood every blood level names; the shirt's cloth.
TEST_F(SampleVisuals, UnitSoundsAndThudsLeadToTones) {
  for (uint32_t data : {SAMPLE_UNIT_MODELDATA_VILLAGER, SAMPLE_UNIT_MODELDATA_HOUND, SAMPLE_UNIT_MODELDATA_HORSE,
                        SAMPLE_BOAR_MODELDATA, SAMPLE_CHARACTER_MODELDATA}) {
    const CreatureModelDataRec* model = g_creatureModelDataDB.GetRecord(int32_t(data));
    ASSERT_NE(model, nullptr) << data;
    const CreatureSoundDataRec* sounds = g_creatureSoundDataDB.GetRecord(model->m_col13);
    ASSERT_NE(sounds, nullptr) << data;
    for (int32_t id : {sounds->m_col1, sounds->m_col3, sounds->m_col6, sounds->m_col14[0], sounds->m_col14[3]})
      EXPECT_EQ(SoundFiles(id), 1) << data;
    const UnitBloodLevelsRec* levels = g_unitBloodLevelsDB.GetRecord(model->m_col5);
    if (!levels) continue;
    for (int32_t blood : levels->m_col1) EXPECT_NE(g_unitBloodDB.GetRecord(blood), nullptr) << data;
  }
  std::set<int32_t> sizes;
  for (int32_t i = 0; i < g_deathThudLookupsDB.GetNumRecords(); ++i) {
    const DeathThudLookupsRec* rec = g_deathThudLookupsDB.GetRecordByIndex(i);
    if (rec->m_col2 != int32_t(SAMPLE_TERRAIN_SOUND_GROUND)) continue;
    sizes.insert(rec->m_col1);
    EXPECT_EQ(SoundFiles(rec->m_col3), 1);
    EXPECT_EQ(SoundFiles(rec->m_col4), 1);
  }
  EXPECT_EQ(sizes, (std::set<int32_t>{0, 1, 2, 3, 4}));
  const MaterialRec* cloth = g_materialDB.GetRecord(int32_t(SAMPLE_MATERIAL_CLOTH));
  ASSERT_NE(cloth, nullptr);
  EXPECT_EQ(SoundFiles(cloth->m_col2), 1);
}
