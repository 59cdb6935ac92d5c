// Unit and player sounds heard as the files the OS sound layer plays: chances,
// the shared repeat clock, model-event sounds, footsteps, death thuds, sound
// materials, parries, looping sounds and the player's forms.
#include <gtest/gtest.h>

#include <string>

#include "ConsoleVar.h"
#include "DBClient.h"
#include "MapEntity.h"
#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "PlayerSound.h"
#include "SClock.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "Sound/SoundInterfaceObject.h"
#include "SoundObjectTestTables.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"
#include "TestClientDB.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitSound.h"
#include "UnitSoundInternal.h"
#include "UnitSoundUnitHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kCreature = 0xF130000000000100ull, kAttacker = 0xF130000000000101ull;
const uint64_t kActive = 0x7, kOther = 0x8;
// TerrainType rows: 0 on TerrainTypeSounds 0, 1 (grass) on 1, 2 (high) on the
// largest id a table allows; TerrainTypeSounds ids 0..2 and that one.
const int32_t kGrass = 1;
const int32_t kHigh = 2;
const int32_t kHighTerrainSound = 0xFFFFFF;
const int32_t kFootstepId = 7;
const uint8_t kSword = 1;

std::string Loop(int32_t k) { return "Loop" + std::to_string(k) + ".wav"; }

void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  KdbcWriter terrainSounds(TerrainTypeSoundsRec::kColumnKinds);
  for (int32_t id : {0, 1, 2, kHighTerrainSound}) SoundTestRow(&terrainSounds, {id});
  SoundTestLoad(&g_terrainTypeSoundsDB, terrainSounds);
  KdbcWriter terrains(TerrainTypeRec::kColumnKinds);
  SoundTestRow(&terrains, {0, 0, 0, 0, 0});
  SoundTestRow(&terrains, {1, 0, 0, 0, 1});
  SoundTestRow(&terrains, {kHigh, 0, 0, 0, kHighTerrainSound});
  SoundTestLoad(&g_terrainTypeDB, terrains);
  // Size class 2 on grass: the first row wins over the later one; rows of size 5
  // and of a TerrainTypeSounds id above the highest are skipped.
  KdbcWriter thuds(DeathThudLookupsRec::kColumnKinds);
  SoundTestRow(&thuds, {1, 2, 1, SND_LOOP0 + 1, SND_LOOP0 + 2});
  SoundTestRow(&thuds, {2, 2, 1, SND_LOOP0 + 3, SND_LOOP0 + 4});
  SoundTestRow(&thuds, {3, 5, 1, SND_LOOP0 + 5, SND_LOOP0 + 5});
  SoundTestRow(&thuds, {4, 3, kHighTerrainSound + 1, SND_LOOP0 + 5, SND_LOOP0 + 5});
  SoundTestRow(&thuds, {5, 2, kHighTerrainSound, SND_LOOP0 + 6, SND_LOOP0 + 7});
  SoundTestLoad(&g_deathThudLookupsDB, thuds);
  KdbcWriter footsteps(FootstepTerrainLookupRec::kColumnKinds);
  SoundTestRow(&footsteps, {1, kFootstepId, 1, SND_LOOP0 + 9, SND_LOOP0 + 10});
  SoundTestLoad(&g_footstepTerrainLookupDB, footsteps);
  // Material 1 sounds Loop7; flags: 2 bit 1, 3 bit 2, 4 both, 5 bit 0 alone.
  KdbcWriter materials(MaterialRec::kColumnKinds);
  SoundTestRow(&materials, {1, 0, SND_LOOP0 + 7});
  SoundTestRow(&materials, {2, 0x2, 0});
  SoundTestRow(&materials, {3, 0x4, 0});
  SoundTestRow(&materials, {4, 0x6, 0});
  SoundTestRow(&materials, {5, 0x1, 0});
  SoundTestLoad(&g_materialDB, materials);
  KdbcWriter classes(ItemClassRec::kColumnKinds);
  SoundTestRow(&classes, {2, 0, 1});
  SoundTestRow(&classes, {4, 0, 0});
  SoundTestLoad(&g_itemClassDB, classes);
  // Weapon subclasses 0..2 and the bare hand 3; the sword's swing-sound type is 2;
  // subclass 5 has no row.
  KdbcWriter subclasses(ItemSubClassRec::kColumnKinds);
  SoundTestRow(&subclasses, {2, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  SoundTestRow(&subclasses, {2, kSword, 0, 0, 0, 0, 0, 0, 0, 2});
  SoundTestRow(&subclasses, {2, 2});
  SoundTestRow(&subclasses, {2, 3, 0, 0, 4});
  SoundTestLoad(&g_itemSubClassDB, subclasses);
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);
  ClientDBInitializeItemSubClasses();
  // The sword against a parrying plain weapon (slot 6) rings Loop6.
  KdbcWriter impacts(WeaponImpactSoundsRec::kColumnKinds);
  std::vector<int32_t> sword = {1, kSword, 0};
  for (int32_t i = 0; i < 20; ++i) sword.push_back(i < 10 ? SND_LOOP0 + i : 0);
  SoundTestRow(&impacts, sword);
  SoundTestLoad(&g_weaponImpactSoundsDB, impacts);
  // The area spell's visual sounds Loop15 at its model event.
  KdbcWriter visuals(SpellVisualRec::kColumnKinds);
  SoundTestRow(&visuals, {121, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SND_LOOP0 + 15});
  SoundTestLoad(&g_spellVisualDB, visuals);
}

// The sound row, display and model data the fixture's units wear.
CreatureSoundDataRec s_sounds;
CreatureDisplayInfoRec s_display;
CreatureModelDataRec s_model;

uint64_t s_clockUs;
uint64_t Clock() { return s_clockUs; }
void Advance(uint32_t ms) { s_clockUs += uint64_t(ms) * 1000; }

class UnitSoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    LoadTables();
    objtest::EnterWorld(&m_client);
    SoundTestStart();
    SoundImpactTableBuild();
    SoundInterfaceBuildFootstepCache();
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
    s_clockUs = 5000000000ull;
    SClockSetSource(Clock);
    // The unit sound's entries of the tables, as the program installs them.
    UNITCLIENTHOOKS units = {};
    UnitSoundFillUnitHooks(&units);
    UnitClientSetHooks(&units);
    const UNITCOMBATHOOKS combat = UnitSoundCombatHooks();
    UnitCombatSetHooks(&combat);
    SOUNDWORLDHOOKS sound = {};
    UnitSoundFillSoundWorldHooks(&sound);
    SoundWorldSetHooks(&sound);
    s_sounds = {};
    s_display = {};
    s_model = {};
    // Column c of 1..13 plays Loop<c - 1>; "$FD3" Loop14; the stand loop Loop13.
    int32_t CreatureSoundDataRec::*const columns[] = {
        &CreatureSoundDataRec::m_col1,  &CreatureSoundDataRec::m_col2,  &CreatureSoundDataRec::m_col3,
        &CreatureSoundDataRec::m_col4,  &CreatureSoundDataRec::m_col5,  &CreatureSoundDataRec::m_col6,
        &CreatureSoundDataRec::m_col7,  &CreatureSoundDataRec::m_col8,  &CreatureSoundDataRec::m_col9,
        &CreatureSoundDataRec::m_col10, &CreatureSoundDataRec::m_col11, &CreatureSoundDataRec::m_col12,
        &CreatureSoundDataRec::m_col13};
    for (int32_t c = 0; c < 13; ++c) s_sounds.*columns[c] = SND_LOOP0 + c;
    s_sounds.m_col14[2] = SND_LOOP0 + 14;
    s_sounds.m_col9 = kFootstepId;
    s_sounds.m_col23 = SND_LOOP0 + 13;
    s_display.m_col9 = -1;
    s_model.m_col3 = 2;
    s_model.m_col10 = 1;
    UnitSoundInitialize();
    Advance(1);
  }
  void TearDown() override {
    UnitSoundShutdown();
    SoundWorldSetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    UnitCombatSetHooks(nullptr);
    SoundTestStop();
    objtest::LeaveWorld();
  }
  CGUnit_C* Make(uint64_t guid, uint8_t type = 3, uint32_t createFlags = 0) {
    Fields fields = {{UNIT_FIELD_HEALTH, 100}};
    if (type == 3) fields[UNIT_FIELD_DISPLAYID] = TEST_DISPLAY;
    objtest::DispatchUpdate(&m_client, {Create(guid, type, Move(), fields, createFlags)});
    CGObject_C* object = ClntObjMgrFindObject(guid);
    EXPECT_TRUE(object);
    CGUnit_C* unit = static_cast<CGUnit_C*>(object);
    unit->m_soundData = &s_sounds;
    unit->m_displayInfo = &s_display;
    unit->m_modelData = &s_model;
    unit->m_groundTerrainType = kGrass;
    return unit;
  }
  // The files one action started, with the category of the first.
  template <class F>
  std::string Heard(F action, int32_t* category = nullptr, float* z = nullptr) {
    SoundTestStopAll();
    action();
    auto live = SoundTestLiveSounds();
    std::string files = SoundTestLiveFiles();
    if (category) *category = live.empty() ? -1 : live[0].category;
    if (z) *z = live.empty() ? -1.0f : live[0].position.z;
    SoundTestStopAll();
    return files;
  }
  NetClient m_client;
};

}  // namespace

// Of the 101 rolls 0..100 a type passes those at most its chance.
TEST(UnitSoundChances, RollsPassingEachType) {
  const uint32_t unit[NUM_UNITSOUNDTYPES] = {71,  101, 61,  101, 101, 101, 41,  101,
                                             101, 101, 101, 101, 101, 101, 101, 101};
  const uint32_t player[NUM_UNITSOUNDTYPES] = {36,  101, 31,  101, 101, 101, 41,  101,
                                               101, 101, 101, 101, 101, 101, 101, 101};
  for (uint32_t type = 0; type < NUM_UNITSOUNDTYPES; ++type) {
    uint32_t unitPasses = 0, playerPasses = 0;
    for (uint32_t roll = 0; roll <= 100; ++roll) {
      unitPasses += UnitSoundChanceAllows(type, roll);
      playerPasses += PlayerSoundChanceAllows(type, roll);
    }
    EXPECT_EQ(unitPasses, unit[type]) << "type " << type;
    EXPECT_EQ(playerPasses, player[type]) << "type " << type;
  }
  uint32_t passes = 0;
  for (int32_t i = 0; i < 2000; ++i) passes += UnitSoundRollChance(2);
  EXPECT_NEAR(passes, 2000 * 61 / 101, 100);
}

// Type 6 waits 10 s after every attempt by any unit; the clock's wrap is no wait.
TEST_F(UnitSoundTest, RepeatDelayRestartsOnEveryAttempt) {
  EXPECT_TRUE(UnitSoundCheckRepeatDelay(6));
  Advance(5000);
  EXPECT_FALSE(UnitSoundCheckRepeatDelay(6));
  Advance(9000);
  EXPECT_FALSE(UnitSoundCheckRepeatDelay(6));
  Advance(10001);
  EXPECT_TRUE(UnitSoundCheckRepeatDelay(6));
  EXPECT_TRUE(UnitSoundCheckRepeatDelay(1));
  // The clock restarted 4 s before the ticks wrap: 5 s later, past the wrap, is later.
  s_clockUs = (uint64_t(0xFFFFFFFFu) - 4000) * 1000;
  UnitSoundInitialize();
  Advance(5000);
  EXPECT_TRUE(UnitSoundCheckRepeatDelay(6));
  Advance(5000);
  EXPECT_FALSE(UnitSoundCheckRepeatDelay(6));
  Advance(10001);
  EXPECT_TRUE(UnitSoundCheckRepeatDelay(6));
}

TEST_F(UnitSoundTest, TypesPlayTheirColumnOnTheirChannel) {
  CGUnit_C* unit = Make(kCreature);
  const struct {
    uint32_t type;
    std::string heard;
    int32_t channel;
  } cases[] = {
      {1, Loop(1), 5},   {2, Loop(2), 7}, {4, Loop(5), 0}, {12, Loop(4), 7},
      {13, Loop(11), 0}, {7, "", -1},     {8, "", -1},  // no sound; footsteps never play as unit sounds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    int32_t channel;
    Advance(1);
    EXPECT_EQ(Heard([&] { unit->PlayUnitSound(c.type, 1, 0); }, &channel), c.heard);
    EXPECT_EQ(channel, c.channel);
  }
  // A forced type-6 sound skips the chance, not the delay.
  Advance(1);
  EXPECT_EQ(Heard([&] { unit->PlayUnitSound(6, 1, 0); }), Loop(7));
  Advance(5000);
  EXPECT_EQ(Heard([&] { unit->PlayUnitSound(6, 1, 0); }), "");
  unit->m_soundData = nullptr;
  EXPECT_EQ(Heard([&] { unit->PlayUnitSound(1, 1, 0); }), "");
}

// "$FD1".."$FD4" play columns 14..17 raised by 2; "$FD7" nothing; "$FDX" the
// fidget type, except on the active player.
TEST_F(UnitSoundTest, ModelEventSounds) {
  CGUnit_C* unit = Make(kCreature);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  auto event = [&](uint64_t guid, const char* key) {
    uint32_t tag = uint32_t(uint8_t(key[0])) | uint32_t(uint8_t(key[1])) << 8 | uint32_t(uint8_t(key[2])) << 16 |
                   uint32_t(uint8_t(key[3])) << 24;
    hooks.playFootstepSound(guid, tag);
  };
  float z;
  EXPECT_EQ(Heard([&] { event(kCreature, "$FD3"); }, nullptr, &z), Loop(14));
  EXPECT_FLOAT_EQ(z, unit->GetPosition().z + 2.0f);
  EXPECT_EQ(Heard([&] { event(kCreature, "$FD7"); }), "");
  Advance(10001);
  // The fidget's 40 % chance: some of many tries are heard, each 10 s apart.
  std::string heard;
  for (int32_t i = 0; i < 20 && heard.empty(); ++i, Advance(10001)) heard = Heard([&] { event(kCreature, "$FDX"); });
  EXPECT_EQ(heard, Loop(7));
  CGUnit_C* active = Make(kActive, 4, 0x1);
  active->m_soundData = &s_sounds;
  for (int32_t i = 0; i < 20; ++i, Advance(10001)) EXPECT_EQ(Heard([&] { event(kActive, "$FDX"); }), "");
}

// FootstepSounds 0 silences the step but not the model data's foley sound.
TEST_F(UnitSoundTest, FootstepsAndTheFoleySound) {
  CGUnit_C* unit = Make(kCreature);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  NQuorrel::C3Vector at = unit->GetPosition();
  EXPECT_EQ(Heard([&] { hooks.playFootstepDust(kCreature, at); }), Loop(9) + " " + Loop(7));
  CVar_Set(CVar_Lookup("FootstepSounds"), "0", true, false, false);
  EXPECT_EQ(Heard([&] { hooks.playFootstepDust(kCreature, at); }), Loop(7));
  CVar_Set(CVar_Lookup("FootstepSounds"), "1", true, false, false);
  // Stealth silences both.
  unit->m_obj[UNIT_FIELD_BYTES_1] |= 0x2u << 24;
  EXPECT_EQ(Heard([&] { hooks.playFootstepDust(kCreature, at); }), "");
}

// Size class 2 on grass: the dry thud, the water thud in 1.5 deep water, nothing in 3.
TEST_F(UnitSoundTest, DeathThudsBySizeGroundAndWater) {
  CGUnit_C* unit = Make(kCreature);
  void* entity = unit->m_worldEntity;
  CMapEntity liquid;
  unit->m_worldEntity = &liquid;
  const struct {
    bool inLiquid;
    float depth;
    int32_t displaySize, modelSize, terrain;
    std::string heard;
  } cases[] = {
      {false, 0.0f, -1, 2, kGrass, Loop(1)}, {true, 1.5f, -1, 2, kGrass, Loop(2)}, {true, 3.0f, -1, 2, kGrass, ""},
      {false, 0.0f, 2, 0, kGrass, Loop(1)},  {false, 0.0f, 0, 2, kGrass, ""},      {false, 0.0f, 7, 2, kGrass, ""},
      {false, 0.0f, -1, 2, 0, ""},           {false, 0.0f, -1, 2, 5, ""},          {false, 0.0f, -1, 2, -1, ""},
      {false, 0.0f, -1, 2, kHigh, Loop(6)},  {true, 1.5f, -1, 2, kHigh, Loop(7)},
  };
  const UNITCOMBATHOOKS& combat = UnitCombatHooks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard + " depth " + std::to_string(c.depth) + " size " + std::to_string(c.displaySize));
    objtest::SetEntityLiquid(&liquid, c.inLiquid, unit->GetPosition().z + c.depth);
    s_display.m_col9 = c.displaySize;
    s_model.m_col3 = c.modelSize;
    unit->m_groundTerrainType = c.terrain;
    EXPECT_EQ(Heard([&] { combat.playDeathThud(kCreature); }), c.heard);
  }
  unit->m_worldEntity = entity;
}

// A terrain sound at the largest id costs the thud tables its lookups, not an entry
// per id below it.
TEST_F(UnitSoundTest, AHighTerrainSoundIdCostsItsThudsOnly) {
  UnitSoundFreeDeathThuds();
  uint64_t before = dbtest::ResidentBytes();
  UnitSoundBuildDeathThuds();
  EXPECT_LT(dbtest::ResidentBytes(), before + (16u << 20)) << "2^24 thuds of a size class are 128 MiB";
}

TEST_F(UnitSoundTest, SoundMaterials) {
  const struct {
    int32_t index;
    uint32_t material;
  } cases[] = {{0, 0}, {1, 8}, {2, 7}, {3, 9}, {4, 0}, {-1, 0}};
  CGUnit_C* unit = Make(kCreature);
  for (const auto& c : cases) {
    s_sounds.m_col24 = c.index;
    EXPECT_EQ(unit->GetSoundMaterial(), c.material) << c.index;
  }
  EXPECT_EQ(UnitSoundGetSoundMaterial(nullptr), 0u);
  // A player without a chest item: material 0 and no armour sound.
  CGUnit_C* player = Make(kOther, 4);
  s_sounds.m_col24 = 1;
  EXPECT_EQ(player->GetSoundMaterial(), 0u);
  EXPECT_EQ(Heard([&] { player->PlayModelDataSound(); }), "");
  EXPECT_EQ(Heard([&] { unit->PlayModelDataSound(); }), Loop(7));
}

// The active player's types 2, 3 and 12 use the voice channel 8, raised by 2.
TEST_F(UnitSoundTest, PlayerChannels) {
  CGUnit_C* active = Make(kActive, 4, 0x1);
  CGUnit_C* other = Make(kOther, 4);
  active->m_soundData = other->m_soundData = &s_sounds;
  const struct {
    CGUnit_C* player;
    uint32_t type;
    int32_t channel;
  } cases[] = {{active, 2, 8}, {active, 3, 8}, {active, 12, 8}, {active, 1, 5}, {other, 2, 7}, {other, 12, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    int32_t channel;
    float z;
    Advance(1);
    EXPECT_FALSE(Heard([&] { c.player->PlayUnitSound(c.type, 1, 0); }, &channel, &z).empty());
    EXPECT_EQ(channel, c.channel);
    EXPECT_FLOAT_EQ(z, c.player->GetPosition().z + 2.0f);
  }
}

// A parry rings the attacker's weapon on the parrying item; a weapon subclass the
// impact table does not cover (server data) plays nothing.
TEST_F(UnitSoundTest, ParryByTheAttackersWeapon) {
  CGUnit_C* victim = Make(kCreature);
  CGUnit_C* attacker = Make(kAttacker);
  auto hold = [](CGUnit_C* unit, uint32_t hand, uint32_t itemClass, uint32_t subclass) {
    unit->m_obj[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + hand] = itemClass ? TEST_ITEM_DISPLAY : 0;
    unit->m_obj[UNIT_VIRTUAL_ITEM_INFO + 2 * hand] = itemClass | subclass << 8 | 2u << 16;
  };
  hold(victim, 0, 2, 0);
  AttackerStateInfo round = {};
  round.attacker = kAttacker;
  const UNITCOMBATHOOKS& combat = UnitCombatHooks();
  const struct {
    uint32_t subclass;
    std::string heard;
  } cases[] = {{kSword, Loop(6)}, {0, ""}, {200, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subclass);
    hold(attacker, 0, 2, c.subclass);
    int32_t channel;
    EXPECT_EQ(Heard([&] { combat.playBlockParry(kCreature, true, round); }, &channel), c.heard);
    if (!c.heard.empty()) {
      EXPECT_EQ(channel, 10);
    }
  }
  // No defending item: no sound.
  hold(attacker, 0, 2, kSword);
  hold(victim, 0, 0, 0);
  EXPECT_EQ(Heard([&] { combat.playBlockParry(kCreature, true, round); }), "");
  // Swing-sound types: the empty hand 0, the sword its row's 2, a subclass without a row none.
  uint32_t type = 99;
  EXPECT_TRUE(combat.getWeaponSoundType(kCreature, false, &type));
  EXPECT_EQ(type, 0u);
  EXPECT_TRUE(combat.getWeaponSoundType(kAttacker, false, &type));
  EXPECT_EQ(type, 2u);
  hold(attacker, 0, 2, 5);
  EXPECT_FALSE(combat.getWeaponSoundType(kAttacker, false, &type));
  hold(attacker, 0, 4, 0);
  EXPECT_FALSE(combat.getWeaponSoundType(kAttacker, false, &type));
}

// A spell loop is an emitter until its spell (or any, -1) stops; the stand loop
// runs while the unit lives.
TEST_F(UnitSoundTest, LoopingSounds) {
  CGUnit_C* unit = Make(kCreature);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  SoundWorldHooks().unitPlayEmitterSound(kCreature, SND_LOOP0 + 3, 55);
  ASSERT_NE(unit->m_spellLoopSound, 0u);
  EXPECT_EQ(SoundDoodadGetSoundId(unit->m_spellLoopSound), SND_LOOP0 + 3);
  hooks.unitStopSounds(kCreature, 56);
  EXPECT_NE(unit->m_spellLoopSound, 0u);
  hooks.unitStopSounds(kCreature, 55);
  EXPECT_EQ(unit->m_spellLoopSound, 0u);
  // A sound entry without a row starts nothing.
  SoundWorldHooks().unitPlayEmitterSound(kCreature, 9999, 55);
  EXPECT_EQ(unit->m_spellLoopSound, 0u);

  hooks.restartSounds(kCreature);
  ASSERT_NE(unit->m_standLoopSound, 0u);
  EXPECT_EQ(SoundDoodadGetSoundId(unit->m_standLoopSound), SND_LOOP0 + 13);
  uint32_t handle = unit->m_standLoopSound;
  hooks.restartSounds(kCreature);
  EXPECT_EQ(unit->m_standLoopSound, handle);
  unit->m_obj[UNIT_FIELD_HEALTH] = 0;
  hooks.unitClearDeathSounds(kCreature);
  EXPECT_EQ(unit->m_standLoopSound, 0u);
  unit->m_obj[UNIT_FIELD_HEALTH] = 5;
  hooks.restartSounds(kCreature);
  SoundWorldHooks().unitPlayEmitterSound(kCreature, SND_LOOP0 + 3, 55);
  hooks.stopSounds(kCreature);
  EXPECT_EQ(unit->m_standLoopSound, 0u);
  EXPECT_EQ(unit->m_spellLoopSound, 0u);
}

// A blow sounds the attacker's weapon on the victim's material, at the victim.
TEST_F(UnitSoundTest, WeaponImpactOnTheVictimsMaterial) {
  Make(kCreature);
  CGUnit_C* attacker = Make(kAttacker);
  attacker->m_obj[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY] = TEST_ITEM_DISPLAY;
  attacker->m_obj[UNIT_VIRTUAL_ITEM_INFO] = 2 | uint32_t(kSword) << 8 | 2u << 16;
  const UNITCOMBATHOOKS& combat = UnitCombatHooks();
  const struct {
    int32_t materialIndex;
    uint64_t attacker;
    std::string heard;
  } cases[] = {{0, kAttacker, Loop(0)}, {1, kAttacker, Loop(8)}, {3, kAttacker, Loop(9)}, {1, 0x999, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard);
    s_sounds.m_col24 = c.materialIndex;
    int32_t channel;
    EXPECT_EQ(Heard([&] { combat.playWeaponImpact(c.attacker, kCreature, false, false); }, &channel), c.heard);
  }
}

// "$TRD": the sound of the current spell's visual raised by 1; a missing spell or
// visual is reported.
TEST_F(UnitSoundTest, SpellVisualSound) {
  CGUnit_C* unit = Make(kCreature);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  const struct {
    uint32_t spell;
    std::string heard, message;
  } cases[] = {
      {0, "", ""},
      {TEST_AREA_SPELL, Loop(15), ""},
      {9999, "", "NOSPELLIDFOUND|9999"},
      {TEST_SPELL, "", "SPELLVISUALIDNOTFOUND|0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spell);
    objtest::g_sysMsgs.clear();
    unit->m_currentSpell = c.spell;
    float z;
    EXPECT_EQ(Heard([&] { hooks.playerTreadEvent(kCreature); }, nullptr, &z), c.heard);
    if (!c.heard.empty()) {
      EXPECT_FLOAT_EQ(z, unit->GetPosition().z + 1.0f);
    }
    EXPECT_EQ(objtest::g_sysMsgs, c.message.empty() ? std::vector<std::string>() : std::vector<std::string>{c.message});
  }
  unit->m_currentSpell = 0;
}

// Wading in or out: the race's sound on channel 2 at the point; none without one.
TEST_F(UnitSoundTest, SplashOfTheRace) {
  CGUnit_C* unit = Make(kCreature);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  int32_t channel;
  unit->m_raceValue = SND_LOOP0 + 3;
  EXPECT_EQ(Heard([&] { hooks.playWaterSplash(kCreature, unit->GetPosition()); }, &channel), Loop(3));
  EXPECT_EQ(channel, 2);
  unit->m_raceValue = 0;
  EXPECT_EQ(Heard([&] { hooks.playWaterSplash(kCreature, unit->GetPosition()); }), "");
}

// A unit leaving sight or destroyed takes its loops with it.
TEST_F(UnitSoundTest, LoopsEndWithTheUnit) {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed);
    CGUnit_C* unit = Make(kCreature);
    hooks.restartSounds(kCreature);
    SoundWorldHooks().unitPlayEmitterSound(kCreature, SND_LOOP0 + 3, 55);
    uint32_t stand = unit->m_standLoopSound, spell = unit->m_spellLoopSound;
    ASSERT_NE(stand, 0u);
    ASSERT_NE(spell, 0u);
    if (destroyed)
      objtest::Dispatch(&m_client, Message(170, Bytes().u64(kCreature)));
    else
      objtest::DispatchUpdate(&m_client, {GuidList(3, {kCreature})});
    EXPECT_EQ(SoundDoodadGetSoundId(stand), 0);
    EXPECT_EQ(SoundDoodadGetSoundId(spell), 0);
  }
}
