// The unit, game object, corpse and macro tooltips over units, game objects and
// corpses in a real object manager: their words, their names (the name cache, the
// creature and game object records) and how the player and the wolf stand toward
// each other (their sides, faction templates).
#include <cstring>

#include "CGGameObject_C.h"
#include "CSimpleStatusBar.h"
#include "ClientServices/SupportInfo.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameUIParty.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "PartyFrame.h"
#include "PlayerParty.h"
#include "PlayerWords.h"
#include "SpellBookFrame.h"
#include "SpellValues.h"
#include "TooltipContentTestSupport.h"
#include "UIMacros.h"
#include "UnitClientHooks.h"
#include "UnitTestTables.h"

namespace {

using testupdate::Create;
using testupdate::Move;

using Lines = std::vector<std::string>;

const std::string W = "#ffffff", NORMAL = "#ffd200", RED = "#ff2020";
const uint64_t kMe = 0x1, kWolf = 0xF130000000000A01ull, kHuman = 0x21, kMember = 0x22, kBob = 0x23,
               kChest = 0xF110000000000B01ull, kHerb = 0xF110000000000B02ull, kCorpse = 0xF101000000000C01ull;
const int32_t kWolfEntry = 7001, kChestEntry = 7101, kHerbEntry = 7102, kDoorEntry = 7103;
// The unit tables' faction templates: the player's side (friend of itself), its
// enemies, and nobody's (neutral to both).
const uint32_t kOwnSide = 1, kEnemySide = 2, kNobodysSide = 3;
// UNIT_FIELD_FLAGS: a unit a player controls.
const uint32_t kPlayerControlled = 0x8;

uint32_t Bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// What a creature record tells of its kind.
struct Kind {
  uint32_t type, family, personality;
  const char* subName;
};

void CacheCreature(int32_t entry, const char* name, const Kind& kind = {}) {
  CreatureStats_C record = {};
  record.m_name[0] = const_cast<char*>(name);
  record.m_subname = const_cast<char*>(kind.subName);
  record.m_creatureType = kind.type;
  record.m_family = kind.family;
  record.m_petPersonalityId = kind.personality;
  g_creatureCache.AddRecord(&record, entry);
}

// A game object record of a type with its name and lock.
void CacheGameObject(int32_t entry, uint32_t type, const char* name, int32_t lock) {
  GameObjectStats_C record = {};
  record.m_type = type;
  record.m_name[0] = const_cast<char*>(name);
  record.m_data[GameObjectDefsGetPropertyIndex(type, PROP_OPEN)] = uint32_t(lock);
  g_gameObjectCache.AddRecord(&record, entry);
}

// The program's join of the game objects' locks: the spell book by place and the
// Spell rows' effects with their least points.
GAMEOBJECTCLIENTHOOKS LockJoins() {
  GAMEOBJECTCLIENTHOOKS h = {};
  h.spellBookGetSpell = [](uint32_t index, uint32_t* spell) {
    if (index >= 2 * MAXIMUM_LEARNED_SPELLS) return false;
    *spell = SpellBookGetSpell(index % MAXIMUM_LEARNED_SPELLS, index / MAXIMUM_LEARNED_SPELLS);
    return true;
  };
  h.spellGetEffect = [](uint32_t spell, uint32_t effect, uint32_t* type, int32_t* misc, int32_t* minPoints) {
    const SpellRec* row = g_spellDB.GetRecord(int32_t(spell));
    if (!row || effect >= 3) return false;
    *type = uint32_t(row->m_col56[effect]);
    *misc = row->m_effectMiscValue[effect];
    int32_t maxPoints = 0;
    SpellGetEffectPointsRange(row, effect, minPoints, &maxPoints, 0, false, false);
    return true;
  };
  return h;
}

class TooltipUnitTest : public TooltipContentTest {
protected:
  void SetUp() override {
    TooltipContentTest::SetUp();
    UnitTestLoadFactions();
    // The player's standing befriends it with its own side (a faction of reputation).
    UNITCLIENTHOOKS units = {};
    units.reputationGetStanding = [](uint32_t) { return UnitTestStandingForReaction(4); };
    UnitClientSetHooks(&units);
    static const GAMEOBJECTCLIENTHOOKS locks = LockJoins();
    GameObjectClientSetHooks(&locks);
    CacheCreature(kWolfEntry, "Wolf");
    Set(kMe, {{UNIT_FIELD_LEVEL, 10}, {UNIT_FIELD_FACTIONTEMPLATE, kOwnSide}, {UNIT_FIELD_FLAGS, kPlayerControlled}});
    Spawn(kWolf, 3, {{OBJECT_FIELD_ENTRY, uint32_t(kWolfEntry)}, {UNIT_FIELD_FACTIONTEMPLATE, kNobodysSide}});
  }
  void TearDown() override {
    GameObjectClientSetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    TooltipContentTest::TearDown();
  }
  uint32_t m_breeds = 0;
  // A game object's words: its record's entry, its type's word, standing (state 1) and flags.
  static testupdate::Fields GameObject(int32_t entry, uint32_t flags) {
    return {{OBJECT_FIELD_ENTRY, uint32_t(entry)},
            {OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_FLAGS, flags},
            {OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_STATE, 1},
            {OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_TYPE_ID,
             g_gameObjectCache.GetRecord(entry, nullptr, nullptr, 0)->m_type}};
  }
  // The wolf becomes a creature of another entry, whose record tells its kind.
  void Breed(const Kind& kind) {
    const int32_t entry = kWolfEntry + int32_t(++m_breeds);
    CacheCreature(entry, "Wolf", kind);
    Set(kWolf, {{OBJECT_FIELD_ENTRY, uint32_t(entry)}});
  }
  // The wolf's level, health of 100 and unit flags.
  void Creature(uint32_t level, uint32_t health = 100, uint32_t flags = 0) {
    Set(kWolf, {{UNIT_FIELD_LEVEL, level},
                {UNIT_FIELD_HEALTH, health},
                {UNIT_FIELD_MAXHEALTH, 100},
                {UNIT_FIELD_FLAGS, flags}});
  }
  Lines Unit(uint64_t guid) {
    m_tip->BuildUnit(0);
    m_tip->BuildUnit(guid);
    return TipLines();
  }
  // Both ways: hostile (1) on the enemies' side, friendly (4) on the player's.
  void Stand(int32_t reaction) {
    const uint32_t side = reaction <= 1 ? kEnemySide : kOwnSide;
    objtest::DispatchUpdate(&m_client, {testupdate::Values(kWolf, {{UNIT_FIELD_FACTIONTEMPLATE, side}})});
  }
};

TEST_F(TooltipUnitTest, LevelLinesByReactionTypeRankAndDeath) {
  Breed({1, 0, 0, nullptr});
  struct Case {
    uint32_t level, health, flags;
    int32_t reaction;
    std::string line;
  } cases[] = {
      // A friendly creature: its level only; a hostile beast: level and type.
      {12, 100, 0, 4, "UNIT_LEVEL_TEMPLATE 12"},
      {12, 100, 0, 1, "UNIT_TYPE_LEVEL_TEMPLATE 12 Beast"},
      {12, 100, 1u << 6, 1, "UNIT_TYPE_PLUS_LEVEL_TEMPLATE 12 Beast"},
      // Twenty levels above: lethal, no level; dead, the lethal dead key.
      {30, 100, 0, 1, "UNIT_TYPE_LETHAL_LEVEL_TEMPLATE Beast"},
      {30, 0, 0, 1, "UNIT_LETHAL_LEVEL_DEAD_TEMPLATE"},
      {12, 100, 1u << 14, 4, "UNIT_LEVEL_DEAD_TEMPLATE 12"},
      // Exactly 15 above is lethal; 14 is not.
      {25, 100, 0, 4, "UNIT_LEVEL_TEMPLATE 25"},
      {24, 100, 0, 1, "UNIT_TYPE_LEVEL_TEMPLATE 24 Beast"},
      {25, 100, 0, 1, "UNIT_TYPE_LETHAL_LEVEL_TEMPLATE Beast"},
  };
  for (const Case& c : cases) {
    Creature(c.level, c.health, c.flags);
    Stand(c.reaction);
    EXPECT_EQ(Unit(kWolf), (Lines{"Wolf" + NORMAL, c.line + W})) << c.line;
  }
}

TEST_F(TooltipUnitTest, DrunkennessLowersTheLevelShown) {
  const uint32_t bytes3 = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + PLAYER_BYTES_3;
  struct Case {
    uint32_t drunk, level, shown;
  } cases[] = {{60, 30, 27}, {100, 30, 25}, {255, 30, 25}, {60, 2, 1}, {0, 2, 2}};
  for (const Case& c : cases) {
    Set(kMe, {{UNIT_FIELD_LEVEL, 40}, {bytes3, c.drunk << 8}});
    Creature(c.level);
    EXPECT_EQ(Unit(kWolf)[1], "UNIT_LEVEL_TEMPLATE " + std::to_string(c.shown) + W) << c.drunk;
  }
}

TEST_F(TooltipUnitTest, APlayerShowsRaceAndClassAndAnOwnedUnitItsTitle) {
  // Aldo is charmed by Bob: the title names the charmer.
  NamePlayer(kHuman, "Aldo");
  NamePlayer(kBob, "Bob");
  SetText("UNITNAME_TITLE_CHARM", "%s's Minion");
  Spawn(kBob, 4);
  Spawn(kHuman, 4,
        {{UNIT_FIELD_LEVEL, 5},
         {UNIT_FIELD_HEALTH, 10},
         {UNIT_FIELD_BYTES_0, 1 | 4 << 8},
         {UNIT_FIELD_CHARMEDBY, uint32_t(kBob)}});
  EXPECT_EQ(Unit(kHuman), (Lines{"Aldo" + NORMAL, "Bob's Minion" + W, "Human Rogue" + W, "UNIT_LEVEL_TEMPLATE 5" + W}));
  // A creature shows its subtitle instead; a missing class row drops the line.
  Set(kHuman, {{UNIT_FIELD_CHARMEDBY, 0}});
  Breed({0, 0, 0, "Pack Leader"});
  Creature(3);
  EXPECT_EQ(Unit(kWolf), (Lines{"Wolf" + NORMAL, "Pack Leader" + W, "UNIT_LEVEL_TEMPLATE 3" + W}));
  Set(kHuman, {{UNIT_FIELD_BYTES_0, 1 | 5 << 8}});
  EXPECT_EQ(Unit(kHuman), (Lines{"Aldo" + NORMAL, "UNIT_LEVEL_TEMPLATE 5" + W}));
}

TEST_F(TooltipUnitTest, AnInspectablePetShowsItsDamageArmourResistancesDietAndPersonality) {
  Creature(12, 80);
  Set(kWolf, {{UNIT_DYNAMIC_FLAGS, 1u << 4},
              {OBJECT_FIELD_WORDS + 130, Bits(3.5f)},
              {OBJECT_FIELD_WORDS + 131, Bits(7.2f)},
              {UNIT_FIELD_RESISTANCES, uint32_t(-20)},
              {UNIT_FIELD_RESISTANCES + 2, 15},
              {UNIT_FIELD_RESISTANCES + 3, 9}});  // no name for school 3: no line
  Breed({0, 1, 2, nullptr});
  SetText("RESISTANCE2_NAME", "Fire");
  EXPECT_EQ(Unit(kWolf), (Lines{"Wolf" + NORMAL, "UNIT_LEVEL_TEMPLATE 12" + W, "DAMAGE_TEMPLATE 3 8" + W,
                                "ARMOR_TEMPLATE 0" + W, "HP_TEMPLATE 80" + W, "RESISTANCE_TEMPLATE 15 Fire" + W,
                                "PET_DIET_TEMPLATE Meat, Cheese" + W, "Brave" + W}));
  // A personality without a row shows the first.
  Breed({0, 1, 9, nullptr});
  EXPECT_EQ(Unit(kWolf).back(), "Loyal" + W);
}

// The skill is the least points of the last learnt skinning spell's effect.
TEST_F(TooltipUnitTest, SkinningNeedsASkillByLevel) {
  struct Case {
    uint32_t level;
    int32_t skill;
    std::string color;
  } cases[] = {
      // Required: 1 up to level 10, level x 10 - 100 to 19, level x 5 from 20.
      {8, 1, "#ff8040"},
      {15, 50, "#ff8040"},
      {15, 49, RED},
      {25, 125, "#ff8040"},
      {25, 150, "#ffff00"},
      // No points: the default red.
      {8, 0, RED},
  };
  for (const Case& c : cases) {
    Creature(c.level, 100, 1u << 26);
    Learn(c.skill ? TT_SPELL_SKINNER + c.skill : TT_SPELL_SKINNING);
    EXPECT_EQ(Unit(kWolf).back(), "UNIT_SKINNABLE" + c.color) << c.level << " " << c.skill;
  }
}

TEST_F(TooltipUnitTest, TheHealthBarFollowsTheUnitShownOnce) {
  Creature(5, 40);
  m_tip->BuildUnit(kWolf);
  m_tip->BuildUnit(kWolf);
  ASSERT_NE(m_tip->m_statusBar, nullptr);
  EXPECT_EQ(m_tip->m_statusBar->m_max, 100.0f);
  EXPECT_EQ(m_tip->m_statusBar->m_value, 40.0f);
  EXPECT_EQ(m_tip->m_statusBar->m_shown, 1u);
  // The wolf's health changes in the object manager: the bar follows.
  objtest::DispatchUpdate(&m_client,
                          {testupdate::Values(kWolf, {{UNIT_FIELD_HEALTH, 30}, {UNIT_FIELD_MAXHEALTH, 60}})});
  EXPECT_EQ(m_tip->m_statusBar->m_max, 60.0f);
  EXPECT_EQ(m_tip->m_statusBar->m_value, 30.0f);
  // The zero GUID drops the unit (its one watch) and hides the bar, leaving the lines.
  m_tip->BuildUnit(0);
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kWolf, {{UNIT_FIELD_HEALTH, 10}})});
  EXPECT_EQ(m_tip->m_statusBar->m_value, 30.0f);
  EXPECT_EQ(m_tip->m_statusBar->m_shown, 0u);
  EXPECT_EQ(m_tip->m_unitGUID, 0u);
  EXPECT_EQ(TipLines().size(), 2u);
}

// The unit shown is the one whose debug AI-state lines the tooltip awaits.
TEST_F(TooltipUnitTest, TheUnitShownIsTheOneWhoseDebugLinesAreAwaited) {
  Creature(5);
  m_tip->BuildUnit(kWolf);
  EXPECT_EQ(m_tip->m_debugGUID, kWolf);
  m_tip->BuildUnit(0);
  EXPECT_EQ(m_tip->m_debugGUID, 0u);
}

TEST_F(TooltipUnitTest, APartyMemberOutOfSightShowsItsCachedNameAndZone) {
  NameCache name = {};
  snprintf(name.m_name, sizeof(name.m_name), "Mira");
  name.m_race = 2;
  name.m_class = 8;
  g_nameCache.AddRecord(&name, kMember);
  // The member's last statistics: dead (no health of 50), level 7, on map 1 in area 12.
  PartyAddMember(kMember, true);
  PARTYMEMBERSTATS* stats = PartyFrameGetMemberData(kMember);
  ASSERT_NE(stats, nullptr);
  stats->maxHealth = 50;
  stats->level = 7;
  stats->mapId = 1;
  stats->areaId = 12;
  PlayerSetCurrentMapId(1);
  EXPECT_EQ(Unit(kMember),
            (Lines{"Mira" + NORMAL, "Orc Mage" + W, "UNIT_LEVEL_DEAD_TEMPLATE 7" + W, "Sample Vale" + W}));
  // On another map: no place.
  PlayerSetCurrentMapId(2);
  EXPECT_EQ(Unit(kMember).size(), 3u);
  PlayerSetCurrentMapId(0);
  // Neither in sight nor in the party: nothing changes.
  m_tip->BuildUnit(0);
  m_tip->BuildUnit(0x999);
  EXPECT_EQ(TipLines().size(), 3u);
  PartyMembersChanged();
}

TEST_F(TooltipUnitTest, ChestsAndHerbsShowTheirLocksAndWhatOpensThem) {
  // A chest of level 10 (lockpicking 50) flagged locked; the player's lockpicking has 100.
  CacheGameObject(kChestEntry, GAMEOBJECT_TYPE_CHEST, "Chest", TT_LOCK_PICK);
  Spawn(kChest, 5, GameObject(kChestEntry, 1u << 1));
  Set(kChest, {{OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_LEVEL, 10}});
  Learn(TT_SPELL_PICK_LOCK);
  m_tip->BuildObject(kChest);
  EXPECT_EQ(TipLines(), (Lines{"Chest" + NORMAL, "LOCKED#40c040", "LOCKED_WITH_SPELL_KNOWN Lockpicking#40c040"}));
  EXPECT_EQ(m_tip->m_objectGUID, kChest);
  // At level 30 the lock needs 150: the spell falls short, red.
  Set(kChest, {{OBJECT_FIELD_WORDS + GAMEOBJECT_WORD_LEVEL, 30}});
  m_tip->BuildObject(kChest);
  EXPECT_EQ(TipLines(), (Lines{"Chest" + NORMAL, "LOCKED" + RED, "LOCKED_WITH_SPELL_KNOWN Lockpicking" + RED}));
  // Without the spell: red, and no spell line for a flagged lock.
  SpellBookReset();
  m_tip->BuildObject(kChest);
  EXPECT_EQ(TipLines(), (Lines{"Chest" + NORMAL, "LOCKED" + RED}));
  // A herb (not flagged locked) whose lock type the player has no spell for.
  CacheGameObject(kHerbEntry, GAMEOBJECT_TYPE_CHEST, "Herb", TT_LOCK_HERB);
  Spawn(kHerb, 5, GameObject(kHerbEntry, 0));
  m_tip->BuildObject(kHerb);
  EXPECT_EQ(TipLines(), (Lines{"Herb" + NORMAL, "LOCKED_WITH_SPELL Herbalism#ff0000"}));
}

TEST_F(TooltipUnitTest, AKeyLockWaitsForTheKeysRecord) {
  CacheGameObject(kDoorEntry, GAMEOBJECT_TYPE_DOOR, "Door", TT_LOCK_KEY);
  Spawn(kChest, 5, GameObject(kDoorEntry, 0));
  m_tip->BuildObject(kChest);
  EXPECT_EQ(TipLines(), (Lines{"Door" + NORMAL}));
  CacheItem(TT_ITEM_KEY, MakeItem({TT_ITEM_KEY, "Iron Key"}));
  EXPECT_EQ(TipLines(), (Lines{"Door" + NORMAL, "LOCKED_WITH_ITEM Iron Key" + W}));
}

TEST_F(TooltipUnitTest, CorpsesNameTheirOwnerAndMacrosTheirName) {
  Spawn(kCorpse, 7, {{OBJECT_FIELD_WORDS, 0x55}});
  m_tip->BuildCorpse(kCorpse);
  EXPECT_TRUE(TipLines().empty());
  EXPECT_EQ(m_tip->m_corpseGUID, kCorpse);
  UIMacrosInitialize();
  UIMacrosCreate("Hi", nullptr, "/wave", 1);
  const int32_t hi = UIMacrosLastId();
  m_tip->BuildMacro(uint32_t(hi));
  EXPECT_EQ(TipLines(), (Lines{"Hi" + W}));
  m_tip->BuildMacro(uint32_t(hi + 1));
  EXPECT_EQ(TipLines(), (Lines{"Hi" + W}));
  UIMacrosShutdown();
  // The owner's name arrives while no interface tooltip exists: nothing to fill.
  NameCache name = {};
  snprintf(name.m_name, sizeof(name.m_name), "Tarn");
  g_nameCache.AddRecord(&name, 0x55);
  m_tip->BuildCorpse(kCorpse);
  EXPECT_EQ(TipLines(), (Lines{"CORPSE_TOOLTIP Tarn" + W}));
}

}  // namespace
