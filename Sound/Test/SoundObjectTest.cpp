// Object sounds: weapon impacts, parries, swings, sheaths, footsteps, items and
// unit sounds, heard as the files the OS sound layer plays. The units and items are
// a real object mirror's, made by the server's create blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGItem_C.h"
#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "SoundObjectTestTables.h"
#include "SoundTestRecorder.h"
#include "SoundTestTables.h"

namespace {

using dbtest::KdbcWriter;

// Weapon subclasses 0..3, 3 the bare hand. Materials: 1 has flag bit 0 (parry
// sound type 1) and foley sound Loop1, 2 and 3 have neither.
const uint8_t kUnarmed = 3, kSword = 1;
const uint8_t kFlagged = 1, kPlain = 2;
// TerrainType rows (by position) name terrain sounds 1, 3 (the largest
// TerrainTypeSounds id) and 9 (beyond it).
const int32_t kFootstepId = 7;
const uint64_t kItemWrapped = 0x4000000000000100ull, kItemPlain = 0x4000000000000101ull,
               kItemSilent = 0x4000000000000102ull;
const uint64_t kUnit = 0xF130000000000010ull, kGameObject = 0xF110000000000020ull;
// Item records: the first shows display 50 (ItemGroupSounds row 60), the second
// display 51, whose group row is missing.
const uint32_t kGroupEntry = 7000, kSilentEntry = 7001;

// The file that sound id SND_LOOP0 + k plays. As most table cells below hold different ids, the
// name heard tells which cell was read.
std::string Loop(int32_t k) { return "Loop" + std::to_string(k) + ".wav"; }

// A row may stop before the table's last column, as the short subclass rows do.
void Rows(KdbcWriter* table, const std::vector<std::vector<int32_t>>& rows) {
  for (const auto& row : rows) SoundTestRow(table, row);
}

// Fills the global client tables once for all tests of the fixture. The item classes and
// subclasses must be loaded before the weapon check that takes both.
void LoadObjectTables() {
  KdbcWriter classes(ItemClassRec::kColumnKinds);
  Rows(&classes, {{2, 0, 1}, {4, 0, 0}});
  SoundTestLoad(&g_itemClassDB, classes);
  KdbcWriter subclasses(ItemSubClassRec::kColumnKinds);
  Rows(&subclasses, {{2, 0}, {2, 1}, {2, 2}, {2, 3, 0, 0, 4}});
  SoundTestLoad(&g_itemSubClassDB, subclasses);
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);

  KdbcWriter materials(MaterialRec::kColumnKinds);
  Rows(&materials, {{1, 1, SND_LOOP0 + 1}, {2, 0, 0}, {3, 0, 0}});
  SoundTestLoad(&g_materialDB, materials);

  // Sword, parry type 0: slot i plays Loop i, a critical in slot 5 Loop10; a later
  // row for the same pair loses. Parry type 1: slot 3 plays Loop11. The bare hand:
  // slot 1 plays Loop15. Rows with subclass 9 or parry type 2 are skipped.
  KdbcWriter impacts(WeaponImpactSoundsRec::kColumnKinds);
  // A row is id, subclass, parry type, ten normal slots, then ten critical ones, 23 columns in
  // all. Slot s is column 3 + s and its critical column 13 + s, so the critical of slot 5 is
  // column 18.
  std::vector<int32_t> sword = {1, kSword, 0};
  for (int32_t i = 0; i < 10; ++i) sword.push_back(SND_LOOP0 + i);
  for (int32_t i = 0; i < 10; ++i) sword.push_back(i == 5 ? SND_LOOP0 + 10 : 0);
  std::vector<int32_t> flagged(23, 0), bare(23, 0), loser(23, 0), badSubclass(23, 0), badType(23, 0);
  // The index 3 + 3 is the three leading columns plus slot 3; the other slots stay 0 and are
  // silent.
  flagged[0] = 2, flagged[1] = kSword, flagged[2] = 1, flagged[3 + 3] = SND_LOOP0 + 11;
  bare[0] = 3, bare[1] = kUnarmed, bare[3 + 1] = SND_LOOP0 + 15;
  // Same subclass and parry type as the sword row. If it won, slot 0 would play Loop12 instead of
  // Loop0.
  loser[0] = 4, loser[1] = kSword, loser[3] = SND_LOOP0 + 12;
  badSubclass[0] = 5, badSubclass[1] = 9, badType[0] = 6, badType[2] = 2;
  Rows(&impacts, {sword, flagged, bare, loser, badSubclass, badType});
  SoundTestLoad(&g_weaponImpactSoundsDB, impacts);

  KdbcWriter swings(WeaponSwingSounds2Rec::kColumnKinds);
  // Columns are id, size, critical and sound. Row 4 repeats the pair of row 1 and must lose to it;
  // row 5 has size 3, which the swing test expects to stay silent although the row exists.
  Rows(&swings, {{1, 0, 0, SND_LOOP0 + 13},
                 {2, 0, 1, SND_LOOP0 + 14},
                 {3, 2, 0, SND_LOOP0 + 15},
                 {4, 0, 0, SND_LOOP0 + 12},
                 {5, 3, 0, SND_LOOP0 + 1}});
  SoundTestLoad(&g_weaponSwingSounds2DB, swings);

  // Class 2: one material first, then all; class 4: all first, then one material.
  KdbcWriter sheaths(SheatheSoundLookupsRec::kColumnKinds);
  // A 1 in the fifth column ties the row to the material in the fourth, a 0 opens it to all. The
  // last two columns are the sounds for sheathing and drawing. Rows are tried in table order, so
  // row 3 hides row 4.
  Rows(&sheaths, {{1, 2, 0, kFlagged, 1, SND_LOOP0 + 6, SND_LOOP0 + 7},
                  {2, 2, 0, 0, 0, SND_LOOP0 + 8, SND_LOOP0 + 9},
                  {3, 4, 0, 0, 0, SND_LOOP0 + 10, SND_LOOP0 + 11},
                  {4, 4, 0, kFlagged, 1, SND_LOOP0 + 12, SND_LOOP0 + 13}});
  SoundTestLoad(&g_sheatheSoundLookupsDB, sheaths);

  KdbcWriter terrainSounds(TerrainTypeSoundsRec::kColumnKinds);
  Rows(&terrainSounds, {{0}, {3}});
  SoundTestLoad(&g_terrainTypeSoundsDB, terrainSounds);
  KdbcWriter terrains(TerrainTypeRec::kColumnKinds);
  // The first column is 0 in all three rows, so only the position can serve as the key.
  Rows(&terrains, {{0, 0, 0, 0, 1}, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 9}});
  SoundTestLoad(&g_terrainTypeDB, terrains);
  // Terrain sound 3 (the largest id) is accepted, 4 is skipped.
  KdbcWriter footsteps(FootstepTerrainLookupRec::kColumnKinds);
  // The last two columns answer the lookup's false and true flag: terrain sound 3 gives Loop13 or
  // Loop14.
  Rows(&footsteps, {{1, kFootstepId, 3, SND_LOOP0 + 13, SND_LOOP0 + 14},
                    {2, kFootstepId, 4, SND_LOOP0 + 1, SND_LOOP0 + 2},
                    {3, kFootstepId, 1, SND_LOOP0 + 15, 0}});
  SoundTestLoad(&g_footstepTerrainLookupDB, footsteps);

  KdbcWriter displays(ItemDisplayInfoRec::kColumnKinds);
  // The last column given is the sound group: display 50 leads to row 60 below, display 51 to a
  // row 99 that does not exist.
  Rows(&displays, {{50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60}, {51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99}});
  SoundTestLoad(&g_itemDisplayInfoDB, displays);
  KdbcWriter groups(ItemGroupSoundsRec::kColumnKinds);
  // The four sounds stand in the order of the item sound kinds, so a pickup plays Loop1 and the
  // fourth kind Loop4.
  Rows(&groups, {{60, SND_LOOP0 + 1, SND_LOOP0 + 2, SND_LOOP0 + 3, SND_LOOP0 + 4}});
  SoundTestLoad(&g_itemGroupSoundsDB, groups);
  // The server's item records: an item takes its sound group from its display.
  const uint32_t records[][2] = {{kGroupEntry, 50}, {kSilentEntry, 51}};
  for (const auto& r : records) {
    // Only the display id is filled in; the other values stay zero, and the record is filed under
    // the item's entry.
    ItemStats_C record{};
    record.m_values[0] = r[1];
    g_itemCache.AddRecord(&record, int32_t(r[0]));
  }
}

// A create block for one item. Its own words come after those of the base object, hence the offset
// added to the flags word.
testupdate::Bytes Item(uint64_t guid, uint32_t entry, uint32_t flags) {
  return testupdate::Create(guid, 1, testupdate::Move(),
                            {{OBJECT_FIELD_ENTRY, entry}, {OBJECT_FIELD_WORDS + ITEM_WORD_FLAGS, flags}});
}

// One "guid id argument" line for each call of the emitter hook. It lives outside the fixture
// because the hook's lambda captures nothing and so cannot reach a member.
std::vector<std::string> s_emitters;

// Each test gets a newly filled object mirror, a console capture, a started sound layer and a
// recording emitter hook. The client tables are shared by all the tests.
class SoundObject : public ::testing::Test {
protected:
  void SetUp() override {
    // The tables are loaded for the first test only, so a test that replaces one must put it back
    // before it ends.
    static bool loaded = false;
    if (!loaded) LoadObjectTables();
    loaded = true;
    // The mirror first: entering the world takes the console's lines, which the
    // tests read from the capture.
    EnterWorld();
    // Capturing starts before the sound layer does, so that lines logged during its start can be
    // checked as well.
    dbtest::CaptureConsole();
    SoundTestStart();
    OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
    SOUNDWORLDHOOKS world = {};
    world.unitPlayEmitterSound = [](uint64_t guid, int32_t id, int32_t argument) {
      s_emitters.push_back(std::to_string(guid) + " " + std::to_string(id) + " " + std::to_string(argument));
    };
    SoundWorldSetHooks(&world);
    s_emitters.clear();
  }
  void TearDown() override {
    objtest::LeaveWorld();
    // The hooks are global; left in place, they would go on recording for whatever runs after this
    // fixture.
    SoundWorldSetHooks(nullptr);
    SoundTestStop();
  }
  // A unit and a game object at (3, 4, 5), and the items.
  void EnterWorld() {
    objtest::EnterWorld(&m_client);
    testupdate::Move at;
    at.x = 3, at.y = 4, at.z = 5;
    // The wrapped and the plain item share one entry and differ only in the flag, so a difference
    // in what they play comes from the wrapping alone.
    objtest::DispatchUpdate(&m_client,
                            {testupdate::Create(kUnit, 3, at, {}), testupdate::Create(kGameObject, 5, at, {}),
                             Item(kItemWrapped, kGroupEntry, ITEM_FLAG_WRAPPED), Item(kItemPlain, kGroupEntry, 0),
                             Item(kItemSilent, kSilentEntry, 0)});
  }
  // The files one play started (the sounds end after it).
  template <class F>
  std::string Heard(F play) {
    // Clears earlier sounds so that only those started by the play are listed. The names must be
    // read before the second stop; an empty result means silence.
    SoundTestStopAll();
    play();
    std::string files = SoundTestLiveFiles();
    SoundTestStopAll();
    return files;
  }
  NetClient m_client;
};

struct WeaponInfo {
  // Class, subclass and material, in the order the sound functions read them.
  uint8_t bytes[3];
};

}  // namespace

TEST_F(SoundObject, ImpactsByWeaponSlotMaterialAndCritical) {
  const struct {
    WeaponInfo weapon;
    bool bare;
    uint32_t slot;
    bool critical;
    std::string heard;
  } cases[] = {
      {{{ITEM_WEAPON, kSword, kPlain}}, false, 4, false, Loop(4)},
      {{{ITEM_WEAPON, kSword, kPlain}}, false, 0, false, Loop(0)},  // the first of two rows
      {{{ITEM_WEAPON, kSword, kPlain}}, false, 5, true, Loop(10)},
      {{{ITEM_WEAPON, kSword, kFlagged}}, false, 3, false, Loop(11)},
      {{{ITEM_WEAPON, kSword, kFlagged}}, false, 4, false, ""},
      {{{0, 0, 0}}, true, 1, false, Loop(15)},
      // Values from the server the table does not cover.
      {{{ITEM_WEAPON, kSword, kPlain}}, false, 10, false, ""},
      {{{ITEM_WEAPON, 9, kPlain}}, false, 0, false, ""},
      {{{ITEM_ARMOR, kSword, kPlain}}, false, 0, false, ""},
  };
  // With a flagged material the sword uses its parry type 1 row, which fills slot 3 only: slot 4
  // is silent and does not fall back to the type 0 row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard + " slot " + std::to_string(c.slot));
    EXPECT_EQ(Heard([&] {
                // A null weapon stands for the bare hand, whose slot 1 plays Loop15.
                SoundInterfacePlayWeaponImpactSound(c.bare ? nullptr : c.weapon.bytes, c.slot, c.critical, {1, 2, 3});
              }),
              c.heard);
  }
  // Played outside Heard, which would stop the sound before its category and position could be
  // read.
  SoundInterfacePlayWeaponImpactSound(cases[0].weapon.bytes, 4, false, {1, 2, 3});
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].category, 10);
  EXPECT_FLOAT_EQ(live[0].position.z, 3.0f);
  // The two rows out of the table's range were logged and skipped.
  int32_t skipped = 0;
  // Only the rows with subclass 9 and parry type 2 may be reported; the duplicate sword row loses
  // without a message.
  for (const std::string& line : dbtest::ConsoleLines())
    skipped += line.find("WeaponImpactSounds") != std::string::npos;
  EXPECT_EQ(skipped, 2);
}

TEST_F(SoundObject, ParrySlotsByTheParryingItem) {
  // This weapon selects the sword row of parry type 0, where slot i plays Loop i, so the file
  // heard names the slot that the parrying item chose.
  const WeaponInfo attacker = {{ITEM_WEAPON, kSword, kPlain}};
  const struct {
    WeaponInfo parrying;
    std::string heard;
  } cases[] = {
      {{{ITEM_WEAPON, 0, kFlagged}}, Loop(5)},
      {{{ITEM_WEAPON, 0, kPlain}}, Loop(6)},
      {{{ITEM_ARMOR, 0, kFlagged}}, Loop(3)},
      {{{ITEM_ARMOR, 0, kPlain}}, Loop(4)},
      {{{3, 0, kFlagged}}, ""},
  };
  // Weapons give slot 5 when flagged and 6 when not, armor 3 and 4. Class 3 is neither, so nothing
  // plays.
  for (const auto& c : cases)
    EXPECT_EQ(Heard([&] {
                SoundInterfacePlayParrySound(attacker.bytes, c.parrying.bytes, false, {1, 2, 3});
              }),
              c.heard);
  SoundInterfacePlayParrySound(attacker.bytes, cases[0].parrying.bytes, false, {1, 2, 3});
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].category, 10);
  EXPECT_FLOAT_EQ(live[0].position.z, 5.0f);  // raised by 2
}

TEST_F(SoundObject, SwingsBySizeAndCritical) {
  EXPECT_EQ(Heard([] { SoundInterfacePlaySwingSound(0, false, {1, 2, 3}, false); }), Loop(13));  // the first row wins
  EXPECT_EQ(Heard([] { SoundInterfacePlaySwingSound(0, true, {1, 2, 3}, false); }), Loop(14));
  EXPECT_EQ(Heard([] { SoundInterfacePlaySwingSound(2, false, {1, 2, 3}, false); }), Loop(15));
  // Size 1 has no row at all, while size 3 has one that is out of range; both end in silence.
  EXPECT_EQ(Heard([] { SoundInterfacePlaySwingSound(1, false, {1, 2, 3}, false); }), "");
  EXPECT_EQ(Heard([] { SoundInterfacePlaySwingSound(3, false, {1, 2, 3}, false); }), "");
  // The last argument, true only here, goes with a volume of 0.5.
  SoundInterfacePlaySwingSound(0, false, {1, 2, 3}, true);
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].category, 6);
  EXPECT_FLOAT_EQ(live[0].volume, 0.5f);
}

TEST_F(SoundObject, SheathRowsEarlierInTheTableWin) {
  const struct {
    WeaponInfo weapon;
    bool sheathed;
    std::string heard;
  } cases[] = {
      {{{2, 0, kFlagged}}, true, Loop(6)}, {{{2, 0, kFlagged}}, false, Loop(7)},
      {{{2, 0, kPlain}}, true, Loop(8)},   {{{4, 0, kFlagged}}, true, Loop(10)},
      {{{4, 0, kPlain}}, false, Loop(11)}, {{{2, 0, 200}}, true, ""},  // beyond the materials
      {{{5, 0, kFlagged}}, true, ""},
  };
  // Class 2 with the plain material passes over row 1, which wants the flagged one, and takes
  // Loop8 from row 2. Class 4 with the flagged material stops at the general row 3 and plays
  // Loop10, not Loop12. Class 5 has no rows.
  for (const auto& c : cases)
    EXPECT_EQ(Heard([&] { SoundInterfacePlaySheathSound(c.weapon.bytes, c.sheathed, {1, 2, 3}); }), c.heard);
  EXPECT_EQ(Heard([] { SoundInterfacePlaySheathSound(nullptr, true, {1, 2, 3}); }), "");
  // The same weapon played Loop6 in the first case, so the silence comes from the setting. It is a
  // console variable and outlives the sound, so it is set back afterwards.
  CVar_Set(CVar_Lookup("MasterSoundEffects"), "0", true, false, false);
  EXPECT_EQ(Heard([&] { SoundInterfacePlaySheathSound(cases[0].weapon.bytes, true, {1, 2, 3}); }), "");
  CVar_Set(CVar_Lookup("MasterSoundEffects"), "1", true, false, false);
}

TEST_F(SoundObject, FootstepsByTerrainAndDistance) {
  // Two steps lead to the sound: terrain row 1 names terrain sound 3, and footstep 7 with terrain
  // sound 3 gives Loop13.
  EXPECT_EQ(SoundInterfaceGetFootstepSound(kFootstepId, 1, false), SND_LOOP0 + 13);  // terrain sound = the largest id
  EXPECT_EQ(SoundInterfaceGetFootstepSound(kFootstepId, 1, true), SND_LOOP0 + 14);
  // Terrain row 0 names terrain sound 1, whose footstep row is the third.
  EXPECT_EQ(SoundInterfaceGetFootstepSound(kFootstepId, 0, false), SND_LOOP0 + 15);
  EXPECT_EQ(SoundInterfaceGetFootstepSound(kFootstepId, 2, false), 0);   // a terrain sound with no slot
  EXPECT_EQ(SoundInterfaceGetFootstepSound(kFootstepId, 77, false), 0);  // no TerrainType row: terrain sound 0
  // No row has footstep id 8, and 0 means no sound.
  EXPECT_EQ(SoundInterfaceGetFootstepSound(8, 1, false), 0);
  const struct {
    float x;
    bool loud;
    bool heard;
  } cases[] = {{20.0f, false, true}, {20.01f, false, false}, {20.01f, true, true}, {50.01f, true, false}};
  // The listener is at the origin, so x is the distance. A quiet step is still heard at exactly 20
  // but not at 20.01; a loud one carries past that and is gone by 50.01.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Heard([&] {
                SoundInterfacePlayFootstepSound(kFootstepId, {c.x, 0, 0}, 1, false, c.loud);
              }),
              c.heard ? Loop(13) : "");
  }
  // The true after the terrain picks the second sound of the row, Loop14 instead of Loop13.
  SoundInterfacePlayFootstepSound(kFootstepId, {1, 0, 0}, 1, true, false);
  auto live = SoundTestLiveSounds();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].file, Loop(14));
  EXPECT_EQ(live[0].category, 9);
}

TEST_F(SoundObject, MoreThan31TerrainSoundsKeepTheFirst31) {
  KdbcWriter many(TerrainTypeSoundsRec::kColumnKinds);
  // Ids 0 to 40 make 41 rows, ten more than are kept. Terrain sound 3 is among the first 31, so
  // its footsteps must come out unchanged.
  for (int32_t id = 0; id <= 40; ++id) SoundTestRow(&many, {id});
  SoundTestLoad(&g_terrainTypeSoundsDB, many);
  // Lookups read a cache made from the tables, so a newly loaded table has no effect until the
  // cache is built again.
  SoundInterfaceBuildFootstepCache();
  EXPECT_EQ(SoundInterfaceGetFootstepSound(kFootstepId, 1, false), SND_LOOP0 + 13);
  bool logged = false;
  for (const std::string& line : dbtest::ConsoleLines()) logged |= line.find("only the first 31") != std::string::npos;
  EXPECT_TRUE(logged);
  // Puts back the two rows the other tests rely on, since SetUp does not load the tables a second
  // time.
  KdbcWriter four(TerrainTypeSoundsRec::kColumnKinds);
  Rows(&four, {{0}, {3}});
  SoundTestLoad(&g_terrainTypeSoundsDB, four);
  SoundInterfaceBuildFootstepCache();
}

TEST_F(SoundObject, ItemSoundsAndWrappedItems) {
  // The second argument is a display id: 50 leads to group row 60, whose first sound is Loop1.
  EXPECT_EQ(Heard([] { SoundInterfacePlayItemSound(ITEMSOUND_PICKUP, 50); }), Loop(1));
  EXPECT_EQ(Heard([] { SoundInterfacePlayItemSound(ITEMSOUND_FOURTH, 50); }), Loop(4));
  EXPECT_EQ(Heard([] { SoundInterfacePlayItemSound(ITEMSOUND_PICKUP, 51); }), "");  // no ItemGroupSounds row
  // Display 52 has no row of its own, so the search ends one step earlier than for 51.
  EXPECT_EQ(Heard([] { SoundInterfacePlayItemSound(ITEMSOUND_PICKUP, 52); }), "");
  const struct {
    uint64_t item;
    uint32_t kind;
    std::string heard;
  } cases[] = {
      {kItemWrapped, ITEMSOUND_DROP, "Tone44.wav"},
      {kItemWrapped, ITEMSOUND_PICKUP, "Short.wav"},
      {kItemWrapped, ITEMSOUND_USE, "Short.wav"},
      {kItemWrapped, ITEMSOUND_FOURTH, "Short.wav"},
      {kItemPlain, ITEMSOUND_USE, Loop(3)},
      {kItemSilent, ITEMSOUND_USE, ""},
      {0x999, ITEMSOUND_USE, ""},
      {kUnit, ITEMSOUND_USE, ""},  // not an item
  };
  // A wrapped item ignores its display's group and has one sound for a drop and another for the
  // other kinds. The plain item goes from its entry 7000 to display 50 and group 60, whose use
  // sound is Loop3. Unknown guids and objects that are not items are silent.
  for (const auto& c : cases) EXPECT_EQ(Heard([&] { SoundInterfacePlayObjectItemSound(c.kind, c.item); }), c.heard);
}

TEST_F(SoundObject, UnitSoundsOnceOrAsTheUnitsEmitter) {
  EXPECT_EQ(Heard([] { SoundInterfacePlayUnitSound(SND_LOOP0 + 2, kUnit, 0, true); }), Loop(2));
  // The game object is in the mirror too, so it is refused for its type and not for being unknown.
  EXPECT_EQ(Heard([] { SoundInterfacePlayUnitSound(SND_LOOP0 + 2, kGameObject, 0, true); }), "");
  EXPECT_EQ(Heard([] { SoundInterfacePlayUnitSound(999, kUnit, 0, true); }), "");
  // SND_3D's definition asks for an emitter.
  EXPECT_EQ(Heard([] { SoundInterfacePlayUnitSound(SND_3D, kUnit, 4, true); }), "");
  // Comparing the whole list also shows that the one-shot calls above did not reach the hook.
  // SND_3D is the 7, and the 4 is passed through as given.
  EXPECT_EQ(s_emitters, std::vector<std::string>{std::to_string(kUnit) + " 7 4"});
  // With the last argument false the definition's wish for an emitter is ignored and the sound
  // plays once, directly.
  EXPECT_EQ(Heard([] { SoundInterfacePlayUnitSound(SND_3D, kUnit, 4, false); }), "Tone.wav");
}

TEST_F(SoundObject, FoleyAndSpecialSoundsTwoAboveThePlace) {
  // The number passed is a material: the plain one has no foley sound, the flagged one has Loop1.
  EXPECT_EQ(Heard([] { SoundInterfacePlaySoundEntryAt(kPlain, {1, 2, 3}); }), "");
  // The unary plus turns each lambda into a plain function pointer. Without it the three would
  // have different types and could not share one list.
  for (auto play : {+[] {
                      SoundInterfacePlaySoundEntryAt(kFlagged, {1, 2, 3});
                    },
                    +[] {
                      SoundInterfacePlayAbsorbSound({1, 2, 3});
                    },
                    +[] {
                      SoundInterfacePlayShieldImpactSound({1, 2, 3});
                    }}) {
    // Ends the sound of the previous round, or the count of one below would fail.
    SoundTestStopAll();
    play();
    auto live = SoundTestLiveSounds();
    ASSERT_EQ(live.size(), 1u);
    // The place given has z 3, and the sound is raised by 2.
    EXPECT_FLOAT_EQ(live[0].position.z, 5.0f);
  }
}
