// Spell cast preconditions on a creature unit: one row per rule, the failure code
// the first failing rule reports; and the rank chains of known spells.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "GameTime.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TestClientDB.h"
#include "UnitSpellHooks.h"

using namespace testupdate;

namespace {

// The one creature of these tests. The activePetGuid hook returns the same guid, so this unit is
// also the active pet when HasSpell asks for one.
const uint64_t kUnit = 0xF130000000000200ull;
const int32_t kNone = -1;

// A list and not a single code, so that a cast reporting two failures, or one where none is due,
// shows up.
std::vector<uint32_t> s_failures;
bool s_spellCooldown, s_itemCooldown;
int32_t s_cost;
std::set<uint32_t> s_petSpells;
// The lookup hook hands out pointers into this map. Elements of a std::map do not move when others
// are added, so those pointers stay good while the chains are built.
std::map<uint32_t, SkillLineAbilityRec> s_abilities;  // by spell

// The game clock at a minute of the day; "any" hour and minute when negative.
void SetClock(int32_t minutes) {
  // 5 * 60 + 30 becomes hour 5 and minute 30. A negative value puts -1 in both fields, which is
  // how TearDown leaves the clock.
  g_gameTime.m_time.hour = minutes < 0 ? -1 : minutes / 60;
  g_gameTime.m_time.minute = minutes < 0 ? -1 : minutes % 60;
}

// Writes a table of two forms and loads it into the global database once for the whole run; later
// tests find it there.
void LoadForms() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter forms(SpellShapeshiftFormRec::kColumnKinds);
  for (int32_t form : {1, 2}) {
    forms.Row();
    // Column 0 is the id and column 11 gets form - 1, so form 1 is a true shapeshift with 0 and
    // form 2 a stance with 1. The rest is zero or an empty string.
    for (size_t c = 0; c < forms.Kinds().size(); ++c) {
      if (forms.Kinds()[c] == 's')
        forms.Str("");
      else
        forms.I32(c == 0 ? form : c == 11 ? form - 1 : 0);  // form 2 is a stance
    }
  }
  dbtest::Bytes bytes = forms.Build();
  // The file is built over the buffer in bytes, which therefore has to live until the load is
  // done.
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_spellShapeshiftFormDB.LoadFrom(&file));
}

class UnitSpellCastTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadForms();
    UNITSPELLHOOKS h = {};
    h.reportCastFailure = [](uint32_t, uint32_t code) { s_failures.push_back(code); };
    h.spellCooldownRunning = [](uint32_t) { return s_spellCooldown; };
    h.itemCooldownRunning = [](uint32_t) { return s_itemCooldown; };
    h.spellPowerCost = [](uint32_t) { return s_cost; };
    h.activePetGuid = [] { return kUnit; };
    h.petKnowsSpell = [](uint32_t spell) { return s_petSpells.count(spell) != 0; };
    // Ignores its first two arguments and looks the ability up by spell alone, returning null for
    // a spell outside the chains.
    h.skillLineAbilityByRace = [](uint32_t, uint32_t, uint32_t spell) -> const SkillLineAbilityRec* {
      auto it = s_abilities.find(spell);
      return it != s_abilities.end() ? &it->second : nullptr;
    };
    UnitSpellSetHooks(&h);
    objtest::EnterWorld(&m_client);
    s_failures.clear();
    s_spellCooldown = s_itemCooldown = false;
    s_cost = 0;
    // Noon is the default hour, the same that a row gets when it names no minutes.
    SetClock(12 * 60);
  }
  void TearDown() override {
    objtest::LeaveWorld();
    UnitSpellSetHooks(nullptr);
    SetClock(-1);
  }
  // emplace keeps what the caller passes, so the "stunned but dead" row really has health 0 and
  // not the default 10.
  CGUnit_C* Make(Fields fields) {
    Move m;
    m.z = 1;
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 10);
    objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, m, fields)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
  }
  NetClient m_client;
};

const uint32_t kPower1 = UNIT_FIELD_HEALTH + 1;  // UNIT_FIELD_POWER1
const uint32_t kAuraState = 6 + 122;             // UNIT_FIELD_AURASTATE

TEST_F(UnitSpellCastTest, TheFirstFailingRuleReportsItsCode) {
  // Some rows need their numbers read together. Aura state 3 asks for bit 1 << (3 - 1) = 0x4, so a
  // unit with 0x3 fails and one with 0x4 passes. The form is the third byte of UNIT_FIELD_BYTES_1,
  // hence the shift by 16, and form 77 is not in the loaded table.
  struct Case {
    const char* name;
    std::map<int, int32_t> spell;  // column -> value (column 5 gets 0x1000000 unless given)
    Fields unit;
    bool item;
    int32_t code;
    bool spellCooldown = false, itemCooldown = false;
    // The cost may use up the power exactly: 6 mana pays for a cost of 6 and 5 does not. A health
    // cost of 11 fails against the default health of 10.
    int32_t cost = 0;
    // In minutes since midnight. The rows fix 21:00 as night and 05:30 as day.
    uint32_t minutes = 12 * 60;
  } cases[] = {
      {"nothing in the way", {}, {}, false, kNone},
      {"item on cooldown", {}, {}, true, SPELL_FAILED_ITEM_NOT_READY, false, true},
      {"an item skips the spell's cooldown and cost", {}, {}, true, kNone, true, false, 100},
      {"spell on cooldown", {}, {}, false, SPELL_FAILED_NOT_READY, true},
      {"paid with health beyond it", {{27, -1}}, {}, false, SPELL_FAILED_NO_POWER, false, false, 11},
      {"paid with mana beyond it", {{27, 0}}, {{kPower1, 5}}, false, SPELL_FAILED_NO_POWER, false, false, 6},
      {"mana enough", {{27, 0}}, {{kPower1, 6}}, false, kNone, false, false, 6},
      {"not unsheathed", {{18, 0x200}}, {{UNIT_FIELD_FLAGS, 0x40000000}}, false, SPELL_FAILED_NOT_UNSHEATHED},
      {"only mounted", {{18, 0x40}}, {}, false, SPELL_FAILED_ONLY_MOUNTED},
      {"mounted", {{5, 0}}, {{UNIT_FIELD_MOUNTDISPLAYID, 5}}, false, SPELL_FAILED_NOT_MOUNTED},
      {"sitting", {}, {{UNIT_FIELD_BYTES_1, 1}}, false, SPELL_FAILED_NOT_STANDING},
      {"by day at 21:00", {{5, 0x1001000}}, {}, false, SPELL_FAILED_ONLY_DAYTIME, false, false, 0, 21 * 60},
      {"by night at 21:00", {{5, 0x1002000}}, {}, false, kNone, false, false, 0, 21 * 60},
      {"by day at 05:30", {{5, 0x1001000}}, {}, false, kNone, false, false, 0, 5 * 60 + 30},
      {"by night at 05:30", {{5, 0x1002000}}, {}, false, SPELL_FAILED_ONLY_NIGHTTIME, false, false, 0, 5 * 60 + 30},
      {"only under water", {{18, 0x100}}, {}, false, SPELL_FAILED_ONLY_UNDERWATER},
      {"second state set under water", {{6, 0x4}, {19, 0x100}}, {}, false, SPELL_FAILED_ONLY_UNDERWATER},
      {"second state set ignored", {{19, 0x100}}, {}, false, kNone},
      {"not shapeshifted, in a form",
       {{5, 0x1010000}},
       {{UNIT_FIELD_BYTES_1, 1 << 16}},
       false,
       SPELL_FAILED_NOT_SHAPESHIFT},
      {"not shapeshifted, in a stance", {{5, 0x1010000}}, {{UNIT_FIELD_BYTES_1, 2 << 16}}, false, kNone},
      {"a form's spell in no form", {{8, 0x1}}, {}, false, SPELL_FAILED_ONLY_SHAPESHIFT},
      {"a form's spell outside its forms allowed", {{8, 0x1}, {7, 0x80000}}, {}, false, kNone},
      {"bit 31 stands for no form", {{8, int32_t(0x80000000u)}}, {}, false, kNone},
      {"an unknown form is no form", {{8, 0x1}}, {{UNIT_FIELD_BYTES_1, 77 << 16}}, false, SPELL_FAILED_ONLY_SHAPESHIFT},
      {"only stealthed", {{5, 0x1020000}}, {}, false, SPELL_FAILED_ONLY_STEALTHED},
      {"not in combat", {{5, 0x11000000}}, {{UNIT_FIELD_FLAGS, 0x80000}}, false, SPELL_FAILED_AFFECTING_COMBAT},
      {"caster aura state missing", {{12, 3}}, {{kAuraState, 0x3}}, false, SPELL_FAILED_CASTER_AURASTATE},
      {"caster aura state present", {{12, 3}}, {{kAuraState, 0x4}}, false, kNone},
      {"stunned", {}, {{UNIT_FIELD_FLAGS, 0x40000}}, false, SPELL_FAILED_STUNNED},
      {"stunned but dead", {}, {{UNIT_FIELD_FLAGS, 0x40000}, {UNIT_FIELD_HEALTH, 0}}, false, kNone},
      {"silenced", {{154, 1}}, {{UNIT_FIELD_FLAGS, 0x2000}}, false, SPELL_FAILED_SILENCED},
      {"silence does not prevent it", {}, {{UNIT_FIELD_FLAGS, 0x2000}}, false, kNone},
      {"pacified", {{154, 2}}, {{UNIT_FIELD_FLAGS, 0x20000}}, false, SPELL_FAILED_PACIFIED},
      {"fleeing", {}, {{UNIT_FIELD_FLAGS, 0x800000}}, false, SPELL_FAILED_FLEEING},
      {"confused", {}, {{UNIT_FIELD_FLAGS, 0x400000}}, false, SPELL_FAILED_CONFUSED},
      {"a pet target without a pet", {{74, 5}}, {}, false, SPELL_FAILED_NO_PET},
      {"a summon with a summon out", {{56, 28}}, {{UNIT_FIELD_SUMMON, 9}}, false, SPELL_FAILED_ALREADY_HAVE_SUMMON},
      {"a charm with a charm", {{83, 6}}, {{UNIT_FIELD_CHARM, 9}}, false, SPELL_FAILED_ALREADY_HAVE_CHARM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpellRec spell;
    memset(&spell, 0, sizeof(spell));
    spell.m_ID = 300;
    std::map<int, int32_t> columns = c.spell;
    // Does nothing when the row gives column 5 itself; the "mounted" row relies on that to clear
    // the default bit with 0.
    columns.emplace(5, 0x1000000);
    // Treats the record as an array of words, which works for the columns below 36 because each of
    // them is one 32-bit word from m_ID on.
    int32_t* words = &spell.m_ID;
    for (auto& col : columns) {
      // These three columns are arrays with one value per effect, and a row fills only the first
      // effect.
      if (col.first == 56 || col.first == 74 || col.first == 83) {
        int32_t* effect = col.first == 56 ? spell.m_col56 : col.first == 74 ? spell.m_col74 : spell.m_col83;
        effect[0] = col.second;
      } else if (col.first < 36) {
        words[col.first] = col.second;
      } else {
        // A new row that uses another column stops here until a branch for it is added, so its
        // value cannot be silently dropped.
        ASSERT_EQ(col.first, 154);
        spell.m_col154 = col.second;
      }
    }
    s_failures.clear();
    s_spellCooldown = c.spellCooldown;
    s_itemCooldown = c.itemCooldown;
    s_cost = c.cost;
    SetClock(int32_t(c.minutes));
    CGUnit_C* unit = Make(c.unit);
    ASSERT_TRUE(unit);
    // For the item rows the unit itself is passed as the item. The item cooldown hook ignores its
    // argument, so the choice of object does not affect its answer.
    bool ok = unit->CanCastSpell(&spell, c.item ? unit : nullptr);
    EXPECT_EQ(ok, c.code == kNone);
    // Exactly one code is expected: the check ends at the first rule that fails, so a unit
    // breaking several rules still reports once.
    EXPECT_EQ(s_failures, c.code == kNone ? std::vector<uint32_t>{} : std::vector<uint32_t>{uint32_t(c.code)});
    // Ends the row for this unit, since the next row creates one under the same guid.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
}

TEST_F(UnitSpellCastTest, ALaterRankCountsButNotTheSpellItself) {
  // Adds one link of a rank chain: column 2 holds the spell and column 8 the next rank, with 0 for
  // the last.
  auto ability = [](uint32_t spell, int32_t next) {
    SkillLineAbilityRec rec;
    memset(&rec, 0, sizeof(rec));
    rec.m_col2 = int32_t(spell);
    rec.m_col8 = next;
    s_abilities[spell] = rec;
  };
  ability(10, 11);
  ability(11, 12);
  ability(12, 0);
  ability(20, 21);  // a chain the tables loop
  ability(21, 20);
  CGUnit_C* pet = Make({});
  ASSERT_TRUE(pet);
  // The search starts at the next rank: knowing 12 counts for 10 by way of 11, but knowing only 10
  // does not count for 10. In the loop 20, 21, 20 the search must still end when nothing is known,
  // and there spell 20 is reached again as its own later rank.
  struct Case {
    std::set<uint32_t> known;
    uint32_t spell;
    bool result;
  } cases[] = {{{10}, 10, false}, {{12}, 10, true}, {{11}, 11, false}, {{}, 20, false}, {{20}, 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spell);
    s_petSpells = c.known;
    EXPECT_EQ(CGPlayer_C::KnowsSpellOrHigherRank(pet, c.spell), c.result);
  }
  // HasSpell is the exact test: the spell itself counts, and knowing 11 says nothing about 12.
  s_petSpells = {11};
  EXPECT_TRUE(pet->HasSpell(11));
  EXPECT_FALSE(pet->HasSpell(12));
}

TEST_F(UnitSpellCastTest, MountSpellsApplyTheMountedAuraKind) {
  SpellRec spell;
  memset(&spell, 0, sizeof(spell));
  EXPECT_FALSE(SpellIsMountSpell(&spell));
  // The match sits in slot 2 and not in the first, so a check of the first effect alone would miss
  // it. Effect 6 and aura 78 must be in the same slot: with effect 28 the same aura no longer
  // counts.
  spell.m_col56[2] = 6;
  spell.m_col83[2] = 78;
  EXPECT_TRUE(SpellIsMountSpell(&spell));
  spell.m_col56[2] = 28;
  EXPECT_FALSE(SpellIsMountSpell(&spell));
}

}  // namespace
