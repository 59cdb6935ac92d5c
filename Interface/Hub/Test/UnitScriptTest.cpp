// The unit script functions against a recording world: update words of the levels
// above the unit block, party records, the name cache, and client tables written by
// the test table writer; the objects, their unit words and what the interface asks
// the object mirror itself (the PvP flag, reactions, attack, assistance and
// cooperation, the player's weapon and defense skills) come from units in a real
// object manager. The player code's weapon-skill spells and the spell code's skill
// abilities, which the unit code asks above it, are the test's. A real interpreter
// runs every call.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ClientDBRead.h"
#include "ConsoleVar.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUIHubInstall.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "GameUITestSupport.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerClientHooks.h"
#include "PlayerWords.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"
#include "TestConsole.h"
#include "UnitSpellHooks.h"

namespace {

const uint64_t kPlayer = 0x1;
const uint64_t kBoar = 0x10;
const uint64_t kRival = 0x20;  // a hostile player
const uint64_t kFriend = 0x30;
const uint64_t kFarMember = 0x40;   // party1, out of view: dead
const uint64_t kHurtMember = 0x41;  // party2, out of view: half health
const uint64_t kCorpse = 0x50;
// The PvP bit of UNIT_FIELD_FLAGS.
const uint32_t kPvP = 0x1000;
// The boar's creature records (type, family and rank 1; rank 9).
const int32_t kBoarEntry = 300;
const int32_t kOddRankEntry = 301;
// The player's items and their item records: the dagger in the off hand (inventory
// slot 16), the sword in the main hand (15), a shield and an axe.
const uint64_t kDagger = 0x60, kSword = 0x61, kShield = 0x62, kAxe = 0x63;
const int32_t kDaggerEntry = 400, kSwordEntry = 401, kShieldEntry = 402, kAxeEntry = 403;
const uint32_t kMainHand = 15, kOffHand = 16;
// Weapon sub-classes: the axe's skill is taught by no spell, the fist is unarmed.
enum : uint32_t { kSubAxe, kSubSword, kSubDagger, kSubFist };
// The spells that teach the weapon skills and the defense skill, and their skill lines.
enum : uint32_t { kSwordSpell = 201, kDaggerSpell, kFistSpell, kDefenseSpell };
enum : uint32_t { kSwordLine = 43, kDaggerLine = 173, kFistLine = 162, kDefenseLine = 95 };

uint32_t Bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// ---- Client tables, once per process.

void Load(const dbtest::KdbcWriter& writer, bool (*load)(CClientDBFile*)) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(load(&file));
}

// A row: the given columns, every other value 0 and every text empty.
void Row(dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

#define LOAD(table, writer) Load(writer, [](CClientDBFile* f) { return table.LoadFrom(f); })

void LoadTables() {
  if (g_chrRacesDB.IsLoaded()) return;
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  // Both races have a display for both sexes, which the object manager's players need.
  Row(races, {{0, 1}, {2, 5}, {4, 1}, {5, 1}}, {{15, "Human"}, {17, "Mensch"}});
  Row(races, {{0, 2}, {2, 6}, {4, 1}, {5, 1}}, {{15, "Orc"}, {17, "Ork"}});
  LOAD(g_chrRacesDB, races);
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  Row(classes, {{0, 4}}, {{5, "Schurke"}, {14, "ROGUE"}});
  LOAD(g_chrClassesDB, classes);
  dbtest::KdbcWriter templates(FactionTemplateRec::kColumnKinds);
  // The two are enemies of each other, and 5 befriends its own group (the object
  // manager's units' reactions).
  Row(templates, {{0, 5}, {2, 0x3}, {3, 0x3}, {4, 0x4}});
  Row(templates, {{0, 6}, {2, 0x4}, {4, 0x3}});
  LOAD(g_factionTemplateDB, templates);
  // The first group's bit is set for template 5 too, but it has no localised name.
  dbtest::KdbcWriter groups(FactionGroupRec::kColumnKinds);
  Row(groups, {{0, 1}, {1, 0}}, {{2, "Player"}});
  Row(groups, {{0, 2}, {1, 1}}, {{2, "Alliance"}, {3, "Allianz"}});
  Row(groups, {{0, 3}, {1, 2}}, {{2, "Horde"}, {3, "Horde!"}});
  LOAD(g_factionGroupDB, groups);
  // Spells 100 and 102 are hidden (by byte 20 and byte 27), 101 and 103 show icons 1 and 2.
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  Row(spells, {{0, 100}, {5, 0x80}, {108, 1}});
  Row(spells, {{0, 101}, {108, 1}});
  Row(spells, {{0, 102}, {6, 0x10000000}, {108, 1}});
  Row(spells, {{0, 103}, {108, 2}});
  LOAD(g_spellDB, spells);
  dbtest::KdbcWriter icons(SpellIconRec::kColumnKinds);
  Row(icons, {{0, 1}}, {{1, "Interface\\Icons\\Buff"}});
  Row(icons, {{0, 2}}, {{1, "Interface\\Icons\\Curse"}});
  LOAD(g_spellIconDB, icons);
  dbtest::KdbcWriter types(CreatureTypeRec::kColumnKinds);
  Row(types, {{0, 1}}, {{1, "Wildtier"}});
  LOAD(g_creatureTypeDB, types);
  dbtest::KdbcWriter families(CreatureFamilyRec::kColumnKinds);
  Row(families, {{0, 1}}, {{8, "Wolf"}});
  LOAD(g_creatureFamilyDB, families);
  // Damage classes 0 to 6, the first physical.
  dbtest::KdbcWriter resistances(ResistancesRec::kColumnKinds);
  for (int32_t id = 0; id < 7; ++id) Row(resistances, {{0, id}, {1, id == 0 ? 1 : 0}});
  LOAD(g_resistancesDB, resistances);
  ClientDBCheckDamageClasses(g_resistancesDB);
  // The weapon class (2) and its sub-classes, the fist unarmed.
  dbtest::KdbcWriter itemClasses(ItemClassRec::kColumnKinds);
  Row(itemClasses, {{0, 2}, {2, 1}});
  LOAD(g_itemClassDB, itemClasses);
  dbtest::KdbcWriter subClasses(ItemSubClassRec::kColumnKinds);
  for (uint32_t sub : {kSubAxe, kSubSword, kSubDagger, kSubFist})
    Row(subClasses, {{0, 2}, {1, int32_t(sub)}, {4, sub == kSubFist ? 4 : 0}});
  LOAD(g_itemSubClassDB, subClasses);
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);
}

// The tables load before any test of the program: the other tests' object world
// keeps a race table it finds loaded, and the races here have names.
struct UnitTablesFirst : testing::Environment {
  void SetUp() override { LoadTables(); }
};
testing::Environment* const s_tablesFirst = testing::AddGlobalTestEnvironment(new UnitTablesFirst);

// Update words of the levels above the unit block, by object: level, word; sent at creation.
struct UnitFacts {
  std::map<uint64_t, std::map<std::pair<uint32_t, uint32_t>, uint32_t>> words;
} s_facts;

// ---- The player code's weapon-skill spells and the spell code's skill abilities.

uint32_t WeaponSkillSpell(uint32_t subClass) {
  const uint32_t spells[] = {0, kSwordSpell, kDaggerSpell, kFistSpell};  // by sub-class
  return subClass < 4 ? spells[subClass] : 0;
}

const SkillLineAbilityRec* SkillAbility(uint32_t, uint32_t, uint32_t spell) {
  static SkillLineAbilityRec abilities[4];
  if (spell < kSwordSpell || spell > kDefenseSpell) return nullptr;
  const uint32_t lines[] = {kSwordLine, kDaggerLine, kFistLine, kDefenseLine};
  SkillLineAbilityRec& ability = abilities[spell - kSwordSpell];
  ability.m_col1 = int32_t(lines[spell - kSwordSpell]);
  ability.m_col2 = int32_t(spell);
  return &ability;
}

// Unit words by name (within the unit level), player words and the fixtures.
enum : uint32_t {
  U_CHARMEDBY = 4,
  U_HEALTH = 14,
  U_POWER1 = 15,
  U_MAXHEALTH = 20,
  U_MAXPOWER1 = 21,
  U_LEVEL = 26,
  U_BYTES_0 = 28,
  U_FACTIONTEMPLATE = 27,
  U_FLAGS = 38,
  U_AURA = 39,
  U_AURAFLAGS = 115,
  U_BASEATTACKTIME = 123,
  U_MINDAMAGE = 130,
  U_MAXDAMAGE = 131,
  U_DYNAMIC_FLAGS = 137,
  U_STAT0 = 144,
  U_RESISTANCES = 149,
  U_ATTACKPOWER = 156,
};

// A creature record as the server's answer leaves it in the cache.
void AddCreatureRecord(int32_t entry, uint32_t type, uint32_t family, uint32_t rank) {
  CreatureStats_C record;
  memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_creatureType = type;
  record.m_family = family;
  record.m_classification = rank;
  g_creatureCache.AddRecord(&record, entry);
}

// Unit words as the update fields address them.
testupdate::Fields Words(const testupdate::Fields& unit) {
  testupdate::Fields fields;
  for (const auto& word : unit) fields[OBJECT_FIELD_WORDS + word.first] = word.second;
  return fields;
}

class UnitScriptTest : public UiTest {
protected:
  void SetUp() override {
    objtest::InitLogs();
    UiTest::SetUp();
    // The test's tables first: the object world keeps a race table it finds loaded.
    LoadTables();
    objtest::EnterWorld(&m_client);
    g_currentLocale = 0;
    s_facts = UnitFacts{};
    PLAYERCLIENTHOOKS player = PlayerClientHooks();
    player.weaponSkillSpell = WeaponSkillSpell;
    player.defenseSkillSpell = [] { return uint32_t(kDefenseSpell); };
    PlayerClientSetHooks(&player);
    UNITSPELLHOOKS spells = UnitSpellHooks();
    spells.skillLineAbilityByRace = SkillAbility;
    UnitSpellSetHooks(&spells);
    World();
    GameUIHubInstall();
    GameUISetPlayerHasControl(1);
    Party();
    ScriptEventsRegisterScriptFunctions();
    ASSERT_TRUE(
        Run("function J(n, ...) local t, s = {...}, {} for i = 1, n do s[i] = tostring(t[i]) end "
            "return table.concat(s, ',') end"));
  }
  void TearDown() override {
    PartyMembersChanged();
    ScriptEventsUnregisterScriptFunctions();
    objtest::LeaveWorld();
    UnitSpellSetHooks(nullptr);
    for (int32_t entry : {kBoarEntry, kOddRankEntry}) g_creatureCache.RemoveRecord(entry);
    g_nameCache.RemoveRecord(kHurtMember);
    for (int32_t entry : {kDaggerEntry, kSwordEntry, kShieldEntry, kAxeEntry}) g_itemCache.RemoveRecord(entry);
    UiTest::TearDown();
  }
  // The call's first answers, as many as expected has, joined by commas.
  std::string Value(const std::string& call, const std::string& expected) {
    size_t n = 1;
    for (char c : expected) n += c == ',';
    if (!Run("v = J(" + std::to_string(n) + ", " + call + ")")) return "error: " + Errors();
    return Global("v");
  }
  // A player word: kept for the player's creation, the server's update once it exists.
  void Player(uint32_t level, uint32_t word, uint32_t value) {
    if (ClntObjMgrFindObject(kPlayer))
      UiTestSetLevelFields(kPlayer, level, {{word, value}});
    else
      s_facts.words[kPlayer][{level, word}] = value;
  }

  // The active player's skill entry (0..127): line, rank, unsigned and signed bonus.
  void Skill(uint32_t entry, uint32_t line, uint32_t rank, uint32_t plus, int32_t bonus) {
    const uint32_t word = PLAYER_SKILL_INFO_1_1 + 3 * entry;
    Player(LEVEL_PLAYER, word, line);
    Player(LEVEL_PLAYER, word + 1, rank);
    Player(LEVEL_PLAYER, word + 2, (uint32_t(bonus) & 0xFFFF) | plus << 16);
  }

  // An item object of a record of the item class and sub-class.
  void Item(uint64_t guid, int32_t entry, uint32_t itemClass, uint32_t subClass) {
    ItemStats_C record;
    memset(static_cast<void*>(&record), 0, sizeof(record));
    record.m_class = itemClass;
    record.m_subclass = subClass;
    g_itemCache.AddRecord(&record, entry);
    UiTestCreateObject(guid, LEVEL_ITEM, {{OBJECT_FIELD_ENTRY, uint32_t(entry)}});
  }
  // The item the player holds in an inventory slot (0 for none).
  void Hold(uint32_t slot, uint64_t item) {
    const uint32_t word = PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot;
    Player(LEVEL_PLAYER, word, uint32_t(item));
    Player(LEVEL_PLAYER, word + 1, uint32_t(item >> 32));
  }

  // The roster's snapshots of two members gone out of view: party1 dead and
  // offline, party2 at half health, level 7, online; the player leads.
  void Party() {
    const struct {
      uint64_t guid;
      uint32_t health, level;
      bool online;
    } members[] = {{kFarMember, 0, 9, false}, {kHurtMember, 50, 7, true}};
    for (const auto& m : members) {
      UiTestCreateObject(m.guid, LEVEL_PLAYER, Words({{U_HEALTH, m.health}, {U_MAXHEALTH, 100}, {U_LEVEL, m.level}}));
      PartyAddMember(m.guid, true);
      PartySetMemberEnabled(m.guid, false);
      PartySetMemberEnabled(m.guid, m.online);
      UiTestRemoveObject(m.guid);
    }
    PartySetLeader(kPlayer);
  }

  void World() {
    // Human rogue, female, energy, on the player's side (template 5).
    const testupdate::Fields player = {{U_BYTES_0, 1 | 4 << 8 | 1 << 16 | 3 << 24},
                                       {U_HEALTH, 100},
                                       {U_MAXHEALTH, 120},
                                       {U_POWER1 + 3, 80},
                                       {U_MAXPOWER1 + 3, 100},
                                       {U_LEVEL, 12},
                                       {U_RESISTANCES + 2, 15},
                                       {U_STAT0 + 4, 33},
                                       {U_MINDAMAGE, Bits(4.5f)},
                                       {U_MAXDAMAGE, Bits(9.0f)},
                                       {U_BASEATTACKTIME, 2000},
                                       {U_BASEATTACKTIME + 1, 1500},
                                       {U_ATTACKPOWER, 60},
                                       {U_FACTIONTEMPLATE, 5}};
    Player(4, 4, 9);        // guild id
    Player(4, 7, 0x21);     // party leader, resting
    Player(4, 8, 30 << 8);  // levels seen 30 % of five lower
    Player(4, 152, uint32_t(kBoar));
    Player(4, 154, 500);
    Player(4, 155, 1000);
    Player(4, 600, 3);
    Player(4, 601, 1);
    Player(4, 605, Bits(5.0f));
    Player(4, 606, Bits(6.5f));
    Player(4, 607, Bits(2.25f));
    Player(4, 642, 12345);
    Player(4, 643 + 4, 4);
    Player(4, 648 + 4, 2);
    Player(4, 653 + 2, 10);
    Player(4, 660 + 2, 3);
    Player(4, 667, 7);
    Player(4, 674, 2);
    Player(4, 681, Bits(1.1f));
    Player(4, 688, 4);  // combo points
    Player(4, 689, 11);
    Player(4, 690, 5);
    Skill(0, kSwordLine, 55, 5, 5);     // 60 and 5
    Skill(1, kDaggerLine, 10, 0, -20);  // 10 and -20: its modifier is held to -10
    Skill(2, kFistLine, 25, 0, 0);
    Skill(3, kDefenseLine, 60, 0, 0);
    // Weapons are of item class 2, the shield of 4.
    Item(kDagger, kDaggerEntry, 2, kSubDagger);
    Item(kSword, kSwordEntry, 2, kSubSword);
    Item(kShield, kShieldEntry, 4, 0);
    Item(kAxe, kAxeEntry, 2, kSubAxe);
    Hold(kMainHand, kSword);
    Hold(kOffHand, kDagger);

    // A level 10 elite boar with rage, attackable, hostile, tapped.
    const testupdate::Fields boar = {
        {U_BYTES_0, 1u << 24}, {U_POWER1 + 1, 523},     {U_MAXPOWER1 + 1, 1000}, {U_HEALTH, 50},
        {U_MAXHEALTH, 80},     {U_LEVEL, 10},           {U_FLAGS, 0x40},         {U_DYNAMIC_FLAGS, 0x4},
        {U_RESISTANCES, 20},   {U_RESISTANCES + 2, -5}, {U_CHARMEDBY + 1, 1},    {U_BASEATTACKTIME, 1800},
        {U_STAT0, 7},          {U_FACTIONTEMPLATE, 6}};
    AddCreatureRecord(kBoarEntry, 1, 1, 1);
    g_world.target = kBoar;

    // A hostile player wearing a buff others cannot see.
    // PvP-flagged, of the player's enemies (template 6).
    const testupdate::Fields rival = {{U_AURA + 1, 101}, {U_AURAFLAGS, 0x20}, {U_HEALTH, 0},
                                      {U_MAXHEALTH, 90}, {U_FLAGS, kPvP},     {U_FACTIONTEMPLATE, 6}};
    s_facts.words[kRival][{4, 7}] = 0x10;  // a ghost
    g_world.mouseover = kRival;

    // A friendly unit showing its buffs to all: hidden 100 and 102 around the visible
    // 101 and 103; 103's slot has no flags; debuff slot 33 holds 103.
    const testupdate::Fields friendly = {
        {U_FLAGS, 0x08000008}, {U_AURA + 0, 100},  {U_AURA + 1, 101},     {U_AURA + 2, 102},       {U_AURA + 3, 103},
        {U_AURA + 4, 103},     {U_AURA + 33, 103}, {U_AURAFLAGS, 0x2222}, {U_AURAFLAGS + 4, 0x40}, {U_HEALTH, 5},
        {U_MAXHEALTH, 5},      {U_LEVEL, 2},       {U_FACTIONTEMPLATE, 5}};
    g_world.npc = kFriend;

    s_facts.words[kCorpse][{7, 0}] = uint32_t(kHurtMember);
    // The objects and their words are the object manager's.
    testupdate::Fields boarFields = Words(boar);
    boarFields[OBJECT_FIELD_ENTRY] = uint32_t(kBoarEntry);
    testupdate::Move facing;
    facing.facing = 1.5f;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, facing, Words(player), 0x1),
                                        testupdate::Create(kRival, 4, testupdate::Move(), Words(rival)),
                                        testupdate::Create(kBoar, 3, testupdate::Move(), boarFields),
                                        testupdate::Create(kFriend, 3, testupdate::Move(), Words(friendly)),
                                        testupdate::Create(kCorpse, 7, testupdate::Move(), {})});
    for (uint64_t guid : {kPlayer, kRival, kBoar, kFriend, kCorpse}) ASSERT_TRUE(ClntObjMgrFindObject(guid));
    for (const auto& object : s_facts.words) {
      for (const auto& word : object.second)
        UiTestSetLevelFields(object.first, word.first.first, {{word.first.second, word.second}});
    }

    g_world.party[0] = kFarMember;
    g_world.party[1] = kHurtMember;
    UiTestSetPlayerName(kPlayer, "Kel");
    g_world.names[kHurtMember] = "Ayla";  // out of view: the name cache's answer
    // The far member's name record is not known; the hurt member's is.
    NameCache ayla = {};
    ayla.m_guid = kHurtMember;
    ayla.m_race = 2;
    g_nameCache.AddRecord(&ayla, kHurtMember);
  }

  NetClient m_client;
};

// Every row with a usage text raises exactly it when its unit argument is missing.
TEST_F(UnitScriptTest, UsageTexts) {
  const char* const rows[][2] = {
      {"UnitIsUnit('player')", "Usage: UnitIsUnit(\"unit\", \"otherUnit\")"},
      {"UnitIsPVP()", "Usage: UnitIsPVP(\"unit\")"},
      {"UnitFactionGroup()", "Usage: UnitFactionGroup(\"unit\")"},
      {"UnitReaction('player')", "Usage: UnitReaction(\"unit\", \"otherUnit\")"},
      {"UnitIsEnemy()", "Usage: UnitIsEnemy(\"unit\", \"otherUnit\")"},
      {"UnitIsFriend('player', {})", "Usage: UnitIsFriend(\"unit\", \"otherUnit\")"},
      {"UnitCanCooperate('player')", "Usage: UnitCanCooperate(\"unit\", \"otherUnit\")"},
      {"UnitCanAssist('player')", "Usage: UnitCanAssist(\"unit\", \"otherUnit\")"},
      {"UnitCanAttack('player')", "Usage: UnitCanAttack(\"unit\", \"otherUnit\")"},
      {"UnitIsTapped()", "Usage: UnitIsTapped(\"unit\")"},
      {"UnitIsTappedByPlayer()", "Usage: UnitIsTappedByPlayer(\"unit\")"},
      {"UnitIsTrivial()", "Usage: UnitIsTrivial(\"unit\")"},
      {"UnitName()", "Usage: UnitName(\"unit\")"},
      {"UnitRace()", "Usage: UnitRace(\"unit\")"},
      {"UnitClass()", "Usage: UnitClass(\"unit\")"},
      {"UnitCreatureType()", "Usage: UnitCreatureType(\"unit\")"},
      {"UnitCreatureFamily()", "Usage: UnitCreatureFamily(\"unit\")"},
      {"UnitFacing()", "Usage: UnitFacing(\"unit\")"},
      {"UnitHealth()", "Usage: UnitHealth(\"unit\")"},
      {"UnitHealthMax()", "Usage: UnitHealthMax(\"unit\")"},
      {"UnitMana()", "Usage: UnitMana(\"unit\")"},
      {"UnitManaMax()", "Usage: UnitManaMax(\"unit\")"},
      {"UnitPowerType()", "Usage: UnitPowerType(\"unit\")"},
      {"UnitIsDead()", "Usage: UnitIsDead(\"unit\")"},
      {"UnitIsGhost()", "Usage: UnitIsGhost(\"unit\")"},
      {"UnitIsDeadOrGhost()", "Usage: UnitIsDeadOrGhost(\"unit\")"},
      {"UnitIsConnected()", "Usage: UnitIsConnected(\"unit\")"},
      {"UnitLevel()", "Usage: UnitLevel(\"unit\")"},
      {"UnitXP()", "Usage: UnitXP(\"unit\")"},
      {"UnitXPMax()", "Usage: UnitXPMax(\"unit\")"},
      {"UnitResistance('player')", "Usage: UnitResistance(\"unit\", resistanceIndex)"},
      {"UnitArmor()", "Usage: UnitArmor(\"unit\")"},
      {"UnitStat('player', 'x')", "Usage: UnitStat(\"unit\", statIndex)"},
      {"UnitAttackBothHands()", "Usage: UnitAttackBothHands(\"unit\")"},
      {"UnitDefense()", "Usage: UnitDefense(\"unit\")"},
      {"UnitDamage()", "Usage: UnitDamage(\"unit\")"},
      {"UnitAttackSpeed()", "Usage: UnitAttackSpeed(\"unit\")"},
      {"UnitAttackPower()", "Usage: UnitAttackPower(\"unit\")"},
      {"UnitCharacterPoints()", "Usage: UnitCharacterPoints(\"unit\")"},
      {"UnitBuff('player')", "Usage: UnitBuff(\"unit\", index)"},
      {"UnitDebuff()", "Usage: UnitDebuff(\"unit\", index)"},
      {"ConsoleExec()", "Usage: ConsoleExec(\"console_command\")"},
      {"UnitResistance('player', 7)", "Invalid resistance index in UnitResistance"},
      {"UnitResistance('player', -1)", "Invalid resistance index in UnitResistance"},
      {"UnitStat('player', 6)", "Invalid stat index in UnitStat"},
      {"UnitStat('player', 0)", "Invalid stat index in UnitStat"},
      {"UnitHealth('nobody')", "Unknown unit name: nobody"},
      {"SetPortraitTexture('player')", "Attempt to find 'this' in non-table object (used '.' instead of ':' ?)"},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(Run(row[0])) << row[0];
    std::string errors = Errors();
    EXPECT_NE(errors.find(row[1]), std::string::npos) << row[0] << " gave " << errors;
  }
}

// Rows without a usage text take anything as the empty token.
TEST_F(UnitScriptTest, RowsWithoutUsageTakeAnything) {
  const char* const rows[] = {"UnitExists()",           "UnitIsPlayer({})", "UnitIsPartyLeader()", "UnitInParty()",
                              "UnitPlayerControlled()", "UnitIsCharmed()",  "UnitIsPlusMob()",     "UnitSex()"};
  for (const char* row : rows) EXPECT_EQ(Value(row, "nil"), "nil") << row;
  EXPECT_EQ(Value("UnitClassification()", "normal"), "normal");
}

TEST_F(UnitScriptTest, Answers) {
  const char* const rows[][2] = {
      // Identity and relations.
      {"UnitExists('target')", "1"},
      {"UnitExists('party1')", "1"},  // out of view, but a member
      {"UnitExists('pet')", "nil"},
      {"UnitIsUnit('target', 'target')", "1"},
      {"UnitIsUnit('pet', 'party4')", "1"},  // both name nothing
      {"UnitIsUnit('player', 'target')", "nil"},
      {"UnitIsPlayer('mouseover')", "1"},
      {"UnitIsPlayer('party2')", "1"},
      {"UnitIsPlayer('target')", "nil"},
      {"UnitIsPartyLeader('player')", "1"},
      {"UnitIsPartyLeader('mouseover')", "nil"},
      {"UnitInParty('player')", "1"},
      {"UnitInParty('target')", "nil"},
      {"UnitPlayerControlled('npc')", "1"},
      {"UnitPlayerControlled('target')", "nil"},
      {"UnitIsPVP('mouseover')", "1"},
      {"UnitIsPVP('target')", "nil"},
      {"UnitFactionGroup('player')", "Alliance,Allianz"},
      {"UnitFactionGroup('target')", "Horde,Horde!"},
      {"UnitFactionGroup('party2')", "Horde,Horde!"},   // from the name cache's race
      {"UnitFactionGroup('npc')", "Alliance,Allianz"},  // its own template
      {"UnitFactionGroup('pet')", "nil,nil"},
      {"UnitReaction('target', 'player')", "2"},
      {"UnitReaction('target', 'pet')", "nil"},
      {"UnitIsEnemy('target', 'player')", "1"},
      {"UnitIsEnemy('npc', 'player')", "nil"},
      {"UnitIsFriend('npc', 'player')", "1"},
      {"UnitIsFriend('player', 'party1')", "1"},
      {"UnitIsFriend('party2', 'player')", "1"},
      {"UnitIsFriend('target', 'player')", "nil"},
      {"UnitReaction('npc', 'player')", "5"},
      {"UnitCanCooperate('npc', 'player')", "1"},
      {"UnitCanCooperate('player', 'target')", "nil"},  // another side
      {"UnitCanCooperate('player', 'player')", "nil"},  // not with itself
      {"UnitCanAssist('player', 'npc')", "1"},
      {"UnitCanAttack('player', 'target')", "1"},
      {"UnitCanAttack('target', 'player')", "1"},
      {"UnitCanAttack('player', 'npc')", "nil"},
      {"UnitIsCharmed('target')", "1"},
      {"UnitIsCharmed('player')", "nil"},
      {"UnitIsPlusMob('target')", "1"},
      {"UnitClassification('target')", "elite"},
      {"UnitClassification('pet')", "normal"},
      {"UnitIsTapped('target')", "1"},
      {"UnitIsTappedByPlayer('target')", "nil"},
      {"UnitIsTrivial('target')", "nil"},  // two levels below the player's 12
      {"UnitIsTrivial('npc')", "1"},       // ten below
      {"UnitIsTrivial('pet')", "nil"},
      {"UnitName('player')", "Kel"},
      {"UnitName('party2')", "Ayla"},
      {"UnitName('party1')", ""},  // not cached yet
      {"UnitName('pet')", "nil"},
      {"UnitRace('player')", "Mensch,Human"},
      {"UnitRace('target')", "nil,nil"},
      {"UnitClass('player')", "Schurke,ROGUE"},
      {"UnitSex('player')", "1"},
      {"UnitSex('pet')", "nil"},
      {"UnitCreatureType('target')", "Wildtier"},
      {"UnitCreatureType('player')", "nil"},
      {"UnitCreatureFamily('target')", "Wolf"},
      {"UnitFacing('player')", "1.5"},
      {"UnitFacing('pet')", "0"},
      // Vital values.
      {"UnitHealth('target')", "50"},
      {"UnitHealth('party2')", "50"},
      {"UnitHealth('pet')", "0"},
      {"UnitHealthMax('party2')", "100"},
      {"UnitMana('target')", "52"},  // rage in tenths
      {"UnitManaMax('target')", "100"},
      {"UnitMana('player')", "80"},
      {"UnitMana('party2')", "0"},  // the roster keeps no power
      {"UnitPowerType('target')", "1"},
      {"UnitPowerType('party2')", "0"},
      {"UnitIsDead('mouseover')", "1"},
      {"UnitIsDead('party1')", "1"},
      {"UnitIsDead('party2')", "nil"},
      {"UnitIsDead('pet')", "nil"},
      {"UnitIsGhost('mouseover')", "1"},
      {"UnitIsGhost('target')", "nil"},
      {"UnitIsDeadOrGhost('mouseover')", "1"},
      {"UnitIsDeadOrGhost('party1')", "1"},
      {"UnitIsDeadOrGhost('party2')", "nil"},
      {"UnitIsConnected('target')", "1"},
      {"UnitIsConnected('party2')", "1"},
      {"UnitIsConnected('party1')", "nil"},
      {"UnitLevel('target')", "8"},  // 10 less 1.5 rounded up
      {"UnitLevel('npc')", "2"},     // not attackable
      {"UnitLevel('party2')", "7"},
      {"UnitLevel('pet')", "0"},
      {"UnitXP('player')", "500"},
      {"UnitXPMax('player')", "1000"},
      {"UnitXP('target')", "0"},
      // Combat values.
      {"UnitResistance('player', 2.9)", "2,15,15,10,3"},
      {"UnitResistance('target', 2)", "-5,0,-5,0,0"},
      {"UnitResistance('pet', 1)", "0,0,0,0,0"},
      {"UnitArmor('target')", "20,20,20,0,0"},
      {"UnitStat('player', 5)", "33,33,4,2"},
      {"UnitStat('target', 1)", "7,7,0,0"},
      {"UnitStat('pet', 1)", "0,0,0,0"},
      {"UnitAttackBothHands('player')", "60,5,10,-10"},
      {"UnitAttackBothHands('target')", "50,0,50,0"},
      {"UnitAttackBothHands('pet')", "0,0,0,0"},
      {"UnitDefense('player')", "60,0"},
      {"UnitDefense('target')", "50,0"},
      {"UnitDamage('player')", "4.5,9,7,2,1.1000000238419"},
      {"UnitDamage('target')", "0,0,0,0,1"},
      {"UnitDamage('mouseover')", "0,0,0,0,0"},
      {"UnitAttackSpeed('player')", "2,1.5"},
      {"UnitAttackSpeed('target')", "1.8,nil"},
      {"UnitAttackSpeed('pet')", "0,nil"},
      {"UnitAttackPower('player')", "60,11,5"},
      {"UnitAttackPower('target')", "0,0,0"},
      {"UnitCharacterPoints('player')", "3,1"},
      {"UnitCharacterPoints('target')", "0,0"},
      {"UnitBuff('mouseover', 1)", "nil"},  // hostile, buffs not shown
      {"UnitBuff('npc', 1)", "Interface\\Icons\\Buff"},
      {"UnitBuff('npc', 2)", "Interface\\Icons\\Curse"},
      {"UnitBuff('npc', 3)", "nil"},
      {"UnitBuff('npc', 33)", "nil"},
      {"UnitDebuff('npc', 1)", "Interface\\Icons\\Curse"},
      {"UnitDebuff('npc', 2)", "nil"},
      {"UnitDebuff('npc', 9)", "nil"},
      // The active player.
      {"GetMoney()", "12345"},
      {"IsInGuild()", "1"},
      {"IsGuildLeader()", "1"},
      {"IsResting()", "1"},
      {"GetBlockChance()", "5"},
      {"GetDodgeChance()", "6.5"},
      {"GetParryChance()", "2.25"},
      {"HasFullControl()", "1"},
      {"GetComboPoints()", "4"},
  };
  for (const auto& row : rows) EXPECT_EQ(Value(row[0], row[1]), row[1]) << row[0];
}

// The weapon skills follow what the player holds: a hand without a weapon counts
// unarmed, an item that is no weapon or a weapon whose skill no spell teaches counts
// nothing; each skill's modifier is held so that the sum stays at 0 or more.
TEST_F(UnitScriptTest, WeaponSkillsFollowTheHeldWeapons) {
  const struct {
    uint64_t mainHand, offHand;
    const char* skills;
  } cases[] = {
      {kDagger, kSword, "10,-10,60,5"},
      {0, 0, "25,0,25,0"},
      {kAxe, kShield, "0,0,0,0"},
  };
  for (const auto& c : cases) {
    Hold(kMainHand, c.mainHand);
    Hold(kOffHand, c.offHand);
    EXPECT_EQ(Value("UnitAttackBothHands('player')", c.skills), c.skills);
  }
}

// A skill line the player has no entry of counts nothing; the defense skill's
// modifier is held as the weapons' are; only the active player knows its skills.
TEST_F(UnitScriptTest, SkillsComeFromThePlayersOwnSkillEntries) {
  Skill(1, 0, 0, 0, 0);
  Skill(3, kDefenseLine, 60, 0, -70);
  EXPECT_EQ(Value("UnitAttackBothHands('player')", "60,5,0,0"), "60,5,0,0");
  EXPECT_EQ(Value("UnitDefense('player')", "60,-60"), "60,-60");
  Skill(3, 0, 0, 0, 0);
  EXPECT_EQ(Value("UnitDefense('player')", "0,0"), "0,0");
  // Another player, of level 20.
  UiTestSetUnitFields(kRival, {{U_LEVEL, 20}});
  EXPECT_EQ(Value("UnitAttackBothHands('mouseover')", "0,0,0,0"), "0,0,0,0");
  EXPECT_EQ(Value("UnitDefense('mouseover')", "0,0"), "0,0");
}

TEST_F(UnitScriptTest, FlagsAndStatesChangeTheAnswers) {
  UiTestSetUnitFields(kBoar, {{U_FLAGS, 0x40 | 0x4000}});
  EXPECT_EQ(Value("UnitHealth('target'), UnitIsDead('target'), UnitIsDeadOrGhost('target')", "0,1,1"), "0,1,1");
  // A power type without a field answers 0; a rank without a name is normal.
  UiTestSetUnitFields(kBoar, {{U_BYTES_0, 7u << 24}});
  AddCreatureRecord(kOddRankEntry, 1, 1, 9);
  UiTestSetLevelFields(kBoar, LEVEL_OBJECT, {{OBJECT_FIELD_ENTRY, uint32_t(kOddRankEntry)}});
  EXPECT_EQ(Value("UnitMana('target'), UnitManaMax('target'), UnitClassification('target')", "0,0,normal"),
            "0,0,normal");
  Player(4, 8, 100 << 8);
  UiTestSetUnitFields(kBoar, {{U_LEVEL, 2}});
  EXPECT_EQ(Value("UnitLevel('target')", "1"), "1");
  // Combo points belong to the target they were built on, and to rogues and druids.
  g_world.target = kFriend;
  EXPECT_EQ(Value("GetComboPoints()", "0"), "0");
  g_world.target = kBoar;
  UiTestSetUnitFields(kPlayer, {{U_BYTES_0, 1 | 1 << 8}});
  EXPECT_EQ(Value("GetComboPoints()", "0"), "0");
  PartySetLeader(kHurtMember);
  EXPECT_EQ(Value("UnitIsPartyLeader('party2')", "1"), "1");
  GameUISetPlayerHasControl(0);
  EXPECT_EQ(Value("HasFullControl()", "nil"), "nil");
  GameUISetPlayerHasControl(1);
  UiTestSetUnitFields(kPlayer, {{U_CHARMEDBY, uint32_t(kRival)}});  // another's now
  EXPECT_EQ(Value("HasFullControl()", "nil"), "nil");
  UiTestRemoveObject(kPlayer);
  EXPECT_EQ(Value("GetMoney(), IsInGuild(), HasFullControl(), GetDodgeChance()", "0,nil,nil,0"), "0,nil,nil,0");
}

TEST_F(UnitScriptTest, GeneralRowsAndTheConsoleDenyList) {
  GameUISetTickProbe([] { return 12500u; });
  EXPECT_EQ(Value("GetTime()", "12.5"), "12.5");
  GameUISetTickProbe(nullptr);
  ASSERT_TRUE(Run("h, m = GetGameTime()"));
  EXPECT_NE(Global("h"), "nil");
  EXPECT_NE(Global("m"), "nil");
  // Allowed lines run; the realm list, files and scripts stay out of reach.
  ConsoleTestDestroyAtExit();
  CVar_Initialize("Config.ktf");
  // The client services, up with the world, registered the realm list already.
  CVar_Set(CVar_Register("realmList", "", 0, "kel.example", nullptr, 6, false, 0), "kel.example", true, false, false);
  CVar_Register("farclip", "", 0, "100", nullptr, 6, false, 0);
  ASSERT_TRUE(Run("ConsoleExec('farclip 200')"));
  EXPECT_EQ(std::string(CVar_Lookup("farclip")->m_stringValue), "200");
  const char* const denied[] = {"realmList evil.example", "REALMLIST evil.example", "set realmList evil.example",
                                "cvar_reset realmlist",   "run config.ktf",         "script print(1)",
                                "worldexec.ktf",          "set farclip 300"};
  for (const char* line : denied) {
    ASSERT_TRUE(Run(std::string("ConsoleExec('") + line + "')")) << line;
  }
  EXPECT_EQ(std::string(CVar_Lookup("realmList")->m_stringValue), "kel.example");
  EXPECT_EQ(std::string(CVar_Lookup("farclip")->m_stringValue), "300");
}

}  // namespace
