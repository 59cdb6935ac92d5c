// The active player's skills: values with both bonuses, the weapon and defense
// skills, the skill behind a spell with its weapon and level caps, cast times; other players know nothing.
#include <gtest/gtest.h>

#include <map>

#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerClientHooks.h"
#include "PlayerWords.h"
#include "TableRows.h"
#include "UnitSpellHooks.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x42, kOther = 0x43;
// The guids need more than 32 bits, so Equip has to send both halves; sending the low word alone
// would name no item created here.
const uint64_t kSword = 0x4000000000000001ull, kBow = 0x4000000000000002ull, kRock = 0x4000000000000003ull;
const uint32_t kSwordEntry = 5000, kBowEntry = 5001, kRockEntry = 5002;
const uint32_t kSubSword = 1, kSubBow = 3, kSubUnarmed = 2;
// kLineBow gets a spell but no entry among the player's skills, while kLineLow gets an entry but
// no spell. The tests use both gaps.
enum : uint32_t { kLineOwn = 40, kLineSword = 41, kLineBow = 42, kLineFist = 43, kLineDefense = 44, kLineLow = 45 };
enum : int32_t {
  kMelee = 700,
  kMeleeCapped,
  kRanged,
  kSwordSkill,
  kBowSkill,
  kFistSkill,
  kDefenseSkill,
  kCast,
  kRangedInstant,
  kLanguageSpell,
};
const uint32_t kLanguage = 7;
// Spell columns: 5 attributes, 14 cast-time index, 23 level.
enum : size_t { kColAttributes = 5, kColCastTime = 14, kColLevel = 23 };

// Keyed by spell id and kept at namespace scope, because the captureless lookup hook in SetUp
// can't reach a local. The hook hands out pointers into the map, which later insertions leave
// valid.
std::map<uint32_t, SkillLineAbilityRec> s_abilities;

// Ties a spell to one skill line; a second call for the same spell replaces the first.
void Ability(uint32_t spell, uint32_t line) {
  SkillLineAbilityRec rec = {};
  rec.m_ID = int32_t(spell);
  rec.m_col1 = int32_t(line);
  rec.m_col2 = int32_t(spell);
  s_abilities[spell] = rec;
}

// Turns a player-relative word index into an index over the whole object: the base is in bytes,
// hence the division by 4.
uint32_t WordOf(uint32_t playerWord) { return ObjectLevelByteBase(LEVEL_PLAYER) / 4 + playerWord; }

// Fills the table globals once per process, since SetUp calls this before every test and TearDown
// leaves the tables loaded.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  auto spell = [&spells](int32_t id, int32_t attributes, int32_t castTime, int32_t level) {
    tablerows::Row(spells, {{0, id}, {kColAttributes, attributes}, {kColCastTime, castTime}, {kColLevel, level}});
  };
  spell(kMelee, 0x400, 0, 0);
  // Differs from kMelee only in its level, so any difference between their skill values comes from
  // that column.
  spell(kMeleeCapped, 0x400, 0, 40);
  spell(kRanged, 0x2, 0, 0);
  spell(kSwordSkill, 0, 0, 0);
  spell(kBowSkill, 0, 0, 0);
  spell(kFistSkill, 0, 0, 0);
  spell(kDefenseSkill, 0, 0, 0);
  spell(kCast, 0, 1, 0);
  spell(kRangedInstant, 0x2, 2, 0);
  spell(kLanguageSpell, 0, 0, 0);
  tablerows::Load(&g_spellDB, spells);
  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  tablerows::Row(lines, {{0, int32_t(kLineOwn)}});
  tablerows::Load(&g_skillLineDB, lines);
  dbtest::KdbcWriter casts(SpellCastTimesRec::kColumnKinds);
  tablerows::Row(casts, {{0, 1}, {1, 3000}});
  // Row 2 sets no time, so what kRangedInstant reports beyond 0 is added by the code under test.
  tablerows::Row(casts, {{0, 2}});
  tablerows::Load(&g_spellCastTimesDB, casts);
  dbtest::KdbcWriter classes(ItemClassRec::kColumnKinds);
  tablerows::Row(classes, {{0, 2}, {2, 1}});
  tablerows::Load(&g_itemClassDB, classes);
  dbtest::KdbcWriter subClasses(ItemSubClassRec::kColumnKinds);
  for (uint32_t s = 0; s < 4; ++s) tablerows::Row(subClasses, {{0, 2}, {1, int32_t(s)}, {4, s == kSubUnarmed ? 4 : 0}});
  tablerows::Load(&g_itemSubClassDB, subClasses);
  // Takes both item tables, so it must follow both loads.
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);
  Ability(kMelee, kLineOwn);
  Ability(kMeleeCapped, kLineOwn);
  Ability(kRanged, kLineOwn);
  Ability(kSwordSkill, kLineSword);
  Ability(kBowSkill, kLineBow);
  Ability(kFistSkill, kLineFist);
  Ability(kDefenseSkill, kLineDefense);
  Ability(kLanguageSpell, kLineOwn);
}

ItemStats_C Record(uint32_t itemClass, uint32_t subClass) {
  ItemStats_C r{};
  r.m_class = itemClass;
  r.m_subclass = subClass;
  return r;
}

class PlayerSkills : public ::testing::Test {
protected:
  void SetUp() override {
    LoadTables();
    // Static because its address is handed over and must stay valid after SetUp returns. The empty
    // handler drops whatever the client sends.
    static const NETCLIENTDOUBLE net = {[](const CDataStore*) {}};
    NetClientDoubleSet(&net);
    objtest::EnterWorld(&m_client);
    // Starts from a copy of the current hooks, so the ones not replaced below stay as they were;
    // the spell hooks further down start out empty instead.
    PLAYERCLIENTHOOKS player = PlayerClientHooks();
    player.weaponSkillSpell = [](uint32_t subClass) -> uint32_t {
      return subClass == kSubSword     ? kSwordSkill
             : subClass == kSubBow     ? kBowSkill
             : subClass == kSubUnarmed ? kFistSkill
                                       : 0;
    };
    player.defenseSkillSpell = []() -> uint32_t { return kDefenseSkill; };
    player.languageSpell = [](uint32_t language) -> uint32_t { return language == kLanguage ? kLanguageSpell : 0; };
    PlayerClientSetHooks(&player);
    UNITSPELLHOOKS spells = {};
    // Ignores its first two arguments and returns null for a spell without a row, such as kCast.
    spells.skillLineAbilityByRace = [](uint32_t, uint32_t, uint32_t spell) -> const SkillLineAbilityRec* {
      auto it = s_abilities.find(spell);
      return it == s_abilities.end() ? nullptr : &it->second;
    };
    UnitSpellSetHooks(&spells);
    ItemInitialize();
    // Added to the cache before the update below creates the items that name these entries.
    static ItemStats_C sword = Record(2, kSubSword), bow = Record(2, kSubBow), rock = Record(4, 0);
    g_itemCache.AddRecord(&sword, int32_t(kSwordEntry));
    g_itemCache.AddRecord(&bow, int32_t(kBowEntry));
    g_itemCache.AddRecord(&rock, int32_t(kRockEntry));
    Fields fields;
    Skill(fields, 0, kLineOwn, 200, 0, 0);
    Skill(fields, 1, kLineSword, 300, 0, 0);
    Skill(fields, 2, kLineFist, 100, 0, 0);
    // The one entry with both bonuses: 150 + 10 - 15 = 145.
    Skill(fields, 3, kLineDefense, 150, 10, -15);
    Skill(fields, 4, kLineLow, 0, 0, -5);
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), fields, 0x1), Create(kOther, 4, Move(), {}),
                                        Item(kSword, kSwordEntry), Item(kBow, kBowEntry), Item(kRock, kRockEntry)});
    m_player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
    m_other = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kOther));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_NE(m_player, nullptr);
    ASSERT_NE(m_other, nullptr);
  }
  void TearDown() override {
    ItemShutdown();
    objtest::LeaveWorld();
    g_itemCache.Clear();
    UnitSpellSetHooks(nullptr);
    NetClientDoubleSet(nullptr);
  }
  // Writes one three-word skill entry: line, rank, then the two bonuses packed into one word. The
  // mask keeps a negative bonus out of the upper half: 10 and -15 give 0x000AFFF1.
  static void Skill(Fields& fields, uint32_t entry, uint32_t line, uint32_t rank, uint32_t plus, int32_t signedBonus) {
    uint32_t word = WordOf(PLAYER_SKILL_INFO_1_1 + 3 * entry);
    fields[word] = line;
    fields[word + 1] = rank;
    fields[word + 2] = (uint32_t(signedBonus) & 0xFFFF) | plus << 16;
  }
  // The player's guid fits in 32 bits, so its low word is enough here.
  static Bytes Item(uint64_t guid, uint32_t entry) {
    return Create(guid, 1, Move(), {{OBJECT_FIELD_ENTRY, entry}, {OBJECT_FIELD_WORDS, uint32_t(kPlayer)}});
  }
  // A slot holds a guid as two words, low half first, hence the stride of 2. Equipping a filled
  // slot replaces its item.
  void Equip(uint32_t slot, uint64_t item) {
    uint32_t word = WordOf(PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot);
    objtest::DispatchUpdate(&m_client, {Values(kPlayer, {{word, uint32_t(item)}, {word + 1, uint32_t(item >> 32)}})});
  }
  NetClient m_client;
  CGPlayer_C* m_player = nullptr;
  CGPlayer_C* m_other = nullptr;
};

TEST_F(PlayerSkills, ValuesAddBothBonusesAndNeverGoNegative) {
  struct Case {
    uint32_t line;
    int32_t index, value, infoValue, infoBonus;
    uint32_t found;
  } cases[] = {
      {kLineDefense, 3, 145, 160, -15, 1},
      {kLineLow, 4, 0, 0, -5, 1},
      {kLineOwn, 0, 200, 200, 0, 1},
      {999, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_player->FindSkillIndex(c.line), c.index) << c.line;
    EXPECT_EQ(m_player->GetSkillValue(c.line), c.value) << c.line;
    int32_t value = 0, bonus = 0;
    EXPECT_EQ(m_player->GetSkillInfo(c.line, &value, &bonus), c.found) << c.line;
    EXPECT_EQ(value, c.infoValue) << c.line;
    EXPECT_EQ(bonus, c.infoBonus) << c.line;
    EXPECT_EQ(m_other->FindSkillIndex(c.line), -1);
    EXPECT_EQ(m_other->GetSkillValue(c.line), 0);
  }
  uint32_t value = 0, bonus = 0;
  // Yields the defense entry's figures, 150 + 10 and -15. The outputs are unsigned here, so the
  // bonus is cast back before comparing.
  EXPECT_EQ(m_player->GetCurrentSpellSkillInfo(&value, &bonus), 1u);
  EXPECT_EQ(value, 160u);
  EXPECT_EQ(int32_t(bonus), -15);
  EXPECT_EQ(m_other->GetCurrentSpellSkillInfo(&value, &bonus), 0u);
  // The variable still held 160 from the call before, so a failed lookup has to write the 0
  // itself.
  EXPECT_EQ(value, 0u);
}

TEST_F(PlayerSkills, WeaponSpellsAverageTheWeaponSkillAndTheLevelCaps) {
  // Unarmed: the fist skill (100) with the own line (200).
  EXPECT_EQ(m_player->GetWeaponSkillSpell(0), uint32_t(kFistSkill));
  // (200 + 100) / 2 = 150.
  EXPECT_EQ(m_player->GetSpellSkillValue(kMelee), 150);
  Equip(15, kSword);
  EXPECT_EQ(m_player->GetWeaponSkillSpell(0), uint32_t(kSwordSkill));
  // Slot 17 is still empty, and unlike the empty slot 15 above it doesn't fall back to the fist
  // skill.
  EXPECT_EQ(m_player->GetWeaponSkillSpell(2), 0u);
  // The sword's 300 replaces the fist's 100: (200 + 300) / 2 = 250.
  EXPECT_EQ(m_player->GetSpellSkillValue(kMelee), 250);
  // The same two skills, but level 40 holds the result to 200, which is 40 * 5.
  EXPECT_EQ(m_player->GetSpellSkillValue(kMeleeCapped), 200);
  uint32_t value = 0, bonus = 0;
  // Spell id 0 stands for no spell and reports the held weapon's own skill, without averaging.
  EXPECT_EQ(m_player->GetSpellSkillInfo(0, &value, &bonus), 1u);
  EXPECT_EQ(value, 300u);
  // A held item that is no weapon has no weapon skill.
  Equip(15, kRock);
  EXPECT_EQ(m_player->GetWeaponSkillSpell(0), 0u);
  // A ranged spell needs the ranged weapon.
  EXPECT_EQ(m_player->GetSpellSkillValue(kRanged), 0);
  Equip(17, kBow);
  EXPECT_EQ(m_player->GetSpellSkillValue(kRanged), 100);  // (200 + no bow skill) / 2
  EXPECT_EQ(m_other->GetSpellSkillValue(kMelee), 0);
}

TEST_F(PlayerSkills, CastTimesFollowCastSpeedAndRangedSpellsAddHalfASecond) {
  EXPECT_EQ(m_player->GetSpellCastTime(kCast), 3000);
  objtest::DispatchUpdate(&m_client, {Values(kPlayer, {{UNIT_MOD_CAST_SPEED, uint32_t(-20)}})});
  // The field is a signed percentage: 3000 * (100 - 20) / 100 = 2400.
  EXPECT_EQ(m_player->GetSpellCastTime(kCast), 2400);
  // The -20 is still in force, yet the result is the full 500 and not 400, so the half second is
  // added after scaling.
  EXPECT_EQ(m_player->GetSpellCastTime(kRangedInstant), 500);
  EXPECT_EQ(m_player->GetSpellCastTime(kMelee), 0);  // no cast-time row
}

TEST_F(PlayerSkills, AKnownLanguageGivesItsSkillLinesValue) {
  // Starts at -1, a value no lookup here yields, to show whether the call wrote to it.
  int32_t skill = -1;
  EXPECT_EQ(m_player->GetKnownLanguage(kLanguage, &skill), 1u);
  EXPECT_EQ(skill, 200);
  skill = -1;
  EXPECT_EQ(m_player->GetKnownLanguage(kLanguage + 1, &skill), 0u);
  EXPECT_EQ(m_player->GetKnownLanguage(0xFFFFFFFFu, &skill), 0u);
  EXPECT_EQ(m_other->GetKnownLanguage(kLanguage, &skill), 0u);
  // A refused language leaves the output untouched, so callers must check the return value first.
  EXPECT_EQ(skill, -1);
}

}  // namespace
