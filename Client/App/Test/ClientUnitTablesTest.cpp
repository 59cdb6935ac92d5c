// The unit sounds as the program's tables reach them: a weapon's sheath sound by the
// class and material bytes of the unit's info word, a footstep the FootstepSounds
// setting silences, and a unit's spell and stand loops started and stopped through
// the sound layer's, the combat and the unit tables.
#include <gtest/gtest.h>

#include <string>

#include "ClientUnitTables.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "Sound/SoundInterfaceObject.h"
#include "SoundObjectTestTables.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"
#include "UnitSound.h"
#include "UnitSoundUnitHooks.h"
#include "UnitTestTables.h"

namespace {

using dbtest::KdbcWriter;
using namespace testupdate;

const int32_t kFootstepId = 7;
const int32_t kGrass = 1;
const uint32_t kWeaponClass = 2;
const uint64_t kCreature = 0xF130000000000100ull;
const uint32_t kSpell = 55;

std::string Loop(int32_t k) { return "Loop" + std::to_string(k) + ".wav"; }

// The unit's info word: class, subclass and material in its low bytes.
uint64_t Info(uint32_t itemClass, uint32_t subclass, uint32_t material) {
  return itemClass | subclass << 8 | material << 16;
}

void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  KdbcWriter materials(MaterialRec::kColumnKinds);
  for (int32_t id : {1, 2, 3}) SoundTestRow(&materials, {id});
  SoundTestLoad(&g_materialDB, materials);
  // The weapon class: material 1 draws Loop1 and sheathes Loop2, material 3 Loop3
  // and Loop4.
  KdbcWriter sheaths(SheatheSoundLookupsRec::kColumnKinds);
  SoundTestRow(&sheaths, {1, int32_t(kWeaponClass), 0, 1, 1, SND_LOOP0 + 2, SND_LOOP0 + 1});
  SoundTestRow(&sheaths, {2, int32_t(kWeaponClass), 0, 3, 1, SND_LOOP0 + 4, SND_LOOP0 + 3});
  SoundTestLoad(&g_sheatheSoundLookupsDB, sheaths);
  // Grass sounds its footstep Loop9.
  KdbcWriter terrainSounds(TerrainTypeSoundsRec::kColumnKinds);
  for (int32_t id : {0, 1}) SoundTestRow(&terrainSounds, {id});
  SoundTestLoad(&g_terrainTypeSoundsDB, terrainSounds);
  KdbcWriter terrains(TerrainTypeRec::kColumnKinds);
  SoundTestRow(&terrains, {0, 0, 0, 0, 0});
  SoundTestRow(&terrains, {kGrass, 0, 0, 0, 1});
  SoundTestLoad(&g_terrainTypeDB, terrains);
  KdbcWriter footsteps(FootstepTerrainLookupRec::kColumnKinds);
  SoundTestRow(&footsteps, {1, kFootstepId, 1, SND_LOOP0 + 9, SND_LOOP0 + 10});
  SoundTestLoad(&g_footstepTerrainLookupDB, footsteps);
}

class ClientUnitTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    LoadTables();
    objtest::EnterWorld(&m_client);
    SoundTestStart();
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
    // Registers FootstepSounds.
    UnitSoundInitialize();
  }
  void TearDown() override {
    UnitSoundShutdown();
    SoundTestStop();
    objtest::LeaveWorld();
  }
  // A living creature whose sound row's stand loop is Loop13.
  CGUnit_C* Make(uint64_t guid) {
    objtest::DispatchUpdate(
        &m_client, {Create(guid, 3, Move(), {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 100}})});
    CGUnit_C* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    if (!unit) return nullptr;
    m_sounds = {};
    m_sounds.m_col23 = SND_LOOP0 + 13;
    unit->m_soundData = &m_sounds;
    return unit;
  }
  // The files one action started.
  template <class F>
  static std::string Heard(F action) {
    SoundTestStopAll();
    action();
    std::string files = SoundTestLiveFiles();
    SoundTestStopAll();
    return files;
  }

  NetClient m_client;
  CreatureSoundDataRec m_sounds = {};
  const UNITCLIENTHOOKS m_units = ClientUnitClientHooks();
};

TEST_F(ClientUnitTablesTest, ASheathSoundIsTheWeaponClassAndMaterialOfTheInfoWord) {
  ASSERT_NE(m_units.playSheathSound, nullptr);
  const struct {
    uint64_t info;
    bool sheathed;
    std::string heard;
  } cases[] = {
      {Info(kWeaponClass, 0, 1), false, Loop(1)},
      {Info(kWeaponClass, 0, 1), true, Loop(2)},
      // The subclass byte plays no part.
      {Info(kWeaponClass, 2, 3), false, Loop(3)},
      {Info(kWeaponClass, 2, 3), true, Loop(4)},
      // A class without rows, and a material beyond the table's.
      {Info(4, 0, 1), true, ""},
      {Info(kWeaponClass, 0, 9), true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Heard([&] {
                m_units.playSheathSound(c.info, c.sheathed, {1, 2, 3});
              }),
              c.heard)
        << std::hex << c.info << " " << c.sheathed;
  }
}

TEST_F(ClientUnitTablesTest, AFootstepSoundsUnlessFootstepSoundsIsOff) {
  ASSERT_NE(m_units.playFootstep, nullptr);
  auto step = [&] { m_units.playFootstep(kFootstepId, {1, 2, 0}, kGrass, false, false); };
  EXPECT_EQ(Heard(step), Loop(9));
  CVar_Set(CVar_Lookup("FootstepSounds"), "0", true, false, false);
  EXPECT_EQ(Heard(step), "");
  CVar_Set(CVar_Lookup("FootstepSounds"), "1", true, false, false);
  EXPECT_EQ(Heard(step), Loop(9));
}

TEST_F(ClientUnitTablesTest, AUnitsLoopsStartAndStopThroughTheProgramsTables) {
  CGUnit_C* unit = Make(kCreature);
  ASSERT_NE(unit, nullptr);
  const UNITCOMBATHOOKS combat = UnitSoundCombatHooks();
  const SOUNDWORLDHOOKS sound = ClientSoundWorldHooks();
  // A kit's looping sound is the unit's spell loop; the combat code stops any spell's.
  sound.unitPlayEmitterSound(kCreature, SND_LOOP0 + 3, int32_t(kSpell));
  ASSERT_NE(unit->m_spellLoopSound, 0u);
  EXPECT_EQ(SoundDoodadGetSoundId(unit->m_spellLoopSound), SND_LOOP0 + 3);
  combat.stopSpellLoopSound(kCreature);
  EXPECT_EQ(unit->m_spellLoopSound, 0u);
  // The unit stops its queued sound of one spell alone.
  sound.unitPlayEmitterSound(kCreature, SND_LOOP0 + 3, int32_t(kSpell));
  m_units.unitStopSounds(kCreature, int32_t(kSpell + 1));
  EXPECT_NE(unit->m_spellLoopSound, 0u);
  m_units.unitStopSounds(kCreature, int32_t(kSpell));
  EXPECT_EQ(unit->m_spellLoopSound, 0u);
  // The stand loop restarts, the combat code stops it, and it stays stopped in death.
  m_units.restartSounds(kCreature);
  ASSERT_NE(unit->m_standLoopSound, 0u);
  EXPECT_EQ(SoundDoodadGetSoundId(unit->m_standLoopSound), SND_LOOP0 + 13);
  combat.stopStandLoopSound(kCreature);
  EXPECT_EQ(unit->m_standLoopSound, 0u);
  unit->m_obj[UNIT_FIELD_HEALTH] = 0;
  m_units.unitClearDeathSounds(kCreature);
  EXPECT_EQ(unit->m_standLoopSound, 0u);
  unit->m_obj[UNIT_FIELD_HEALTH] = 5;
  m_units.unitClearDeathSounds(kCreature);
  EXPECT_NE(unit->m_standLoopSound, 0u);
  // Stopping the unit's sounds ends both loops.
  sound.unitPlayEmitterSound(kCreature, SND_LOOP0 + 3, int32_t(kSpell));
  m_units.stopSounds(kCreature);
  EXPECT_EQ(unit->m_standLoopSound, 0u);
  EXPECT_EQ(unit->m_spellLoopSound, 0u);
}

}  // namespace
