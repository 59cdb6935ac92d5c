// The combat-log and spell-log messages dispatched through the connection over
// mirrored units, interface strings and client tables written by the test: their
// lines, UNIT_COMBAT and UNIT_SPELLMISS, floating numbers, held and deferred
// misses, queued enchantment lines, and short and oversized bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerMessages.h"
#include "PlayerSpellLog.h"
#include "PlayerWords.h"
#include "ScriptEventRecorder.h"
#include "TableRows.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogMessages.h"
#include "UnitMovement.h"
#include "UnitOverlayHooks.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7;
const uint64_t kBoar = 0xF130000000000030ull;
const uint64_t kPet = 0xF140000000000010ull;
const uint64_t kAlly = 0xF130000000000020ull;  // a party member
// kSwingSpell differs from kBolt by the attribute 0x400 given in LoadTables, which makes its miss
// wait without the message's hold flag.
const uint32_t kBolt = 300, kSwingSpell = 301, kRenew = 302;
const uint32_t kFire = 2;
const uint32_t kSharpness = 40;
const uint32_t kBlade = 5000;

// Every chat line as "CHAT_MSG_X|text;", every other event with its arguments.
const char kRecord[] =
    "local t if string.sub(event, 1, 9) == 'CHAT_MSG_' then t = event .. '|' .. tostring(arg1) else "
    "t = event if arg1 then t = t .. ':' .. tostring(arg1) end "
    "if arg2 then t = t .. ',' .. tostring(arg2) end if arg3 then t = t .. ',' .. tostring(arg3) end "
    "if arg4 then t = t .. ',' .. tostring(arg4) end if arg5 then t = t .. ',' .. tostring(arg5) end end "
    "recorded = (recorded or '') .. t .. ';'";

// The expected lines in the tests are these templates with their arguments filled in, so a change
// here must be matched there.
const char kStrings[] =
    "PERIODICAURAHEALOTHERSELF = 'You gain %d health from %s\\'s %s.' "
    "POWERGAIN_OTHER = '%s gains %d %s.' "
    "MANA_POINTS = 'Mana' "
    "PERIODICAURADAMAGESELFOTHER = '%s suffers %d %s damage from your %s.' "
    "ITEMENCHANTMENTADDSELFSELF = 'You cast %s on your %s.' "
    "ITEMENCHANTMENTREMOVESELF = '%s has faded from your %s.' "
    "PARTYKILLOTHER = '%s is slain by %s!' "
    "PROCRESISTSELFOTHER = '%s resists your %s.' "
    "DISPELFAILEDSELFOTHER = 'You fail to dispel %s\\'s %s.' "
    "COMBATLOG_XPGAIN_FIRSTPERSON = '%s dies, you gain %d experience.' "
    "COMBATLOG_XPGAIN_FIRSTPERSON_UNNAMED = 'You gain %d experience.' "
    "COMBATLOG_XPLOSS_FIRSTPERSON_UNNAMED = 'You lose %d experience.' "
    "COMBATLOG_XPGAIN_EXHAUSTION2 = '%s dies, you gain %d experience. (%s exp %s bonus)' "
    "SPELLMISSSELFOTHER = 'Your %s missed %s.' "
    "SPELLMISSOTHEROTHER = '%s\\'s %s missed %s.' "
    "SPELLLOGSELFOTHER = 'Your %s hits %s for %d.' "
    "SPELLLOGABSORBSELFOTHER = 'Your %s is absorbed by %s.' "
    "SPELLLOGOTHERSELF = '%s\\'s %s hits you for %d.' "
    "SPELLLOGABSORBOTHERSELF = 'You absorb %s\\'s %s.' "
    "GENERICPOWERGAIN_OTHER = '%s gains %d %s.' "
    "SPELLTERSE_SELF = 'You cast %s.' "
    "XP = 'XP' "
    "RESIST_CAPS = 'Resist' DODGE_CAPS = 'Dodge' MISS_CAPS = 'Miss' ABSORB_CAPS = 'Absorb' ";

void LoadTables() {
  // The client tables are globals that TearDown leaves loaded, so they are filled once per process
  // and shared by the tests.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // Columns: 1 school, 5 attributes, 74 implicit target A, 111 name.
  tablerows::Row(spells, {{0, kBolt}, {1, 2}, {74, 6}}, {{111, "Bolt"}});
  tablerows::Row(spells, {{0, kSwingSpell}, {5, 0x400}, {74, 6}}, {{111, "Heroic Strike"}});
  tablerows::Row(spells, {{0, kRenew}, {74, 1}}, {{111, "Renew"}});
  tablerows::Load(&g_spellDB, spells);
  dbtest::KdbcWriter schools(ResistancesRec::kColumnKinds);
  tablerows::Row(schools, {{0, 0}, {1, 1}}, {{3, "Physical"}});
  tablerows::Row(schools, {{0, kFire}}, {{3, "Fire"}});
  tablerows::Load(&g_resistancesDB, schools);
  dbtest::KdbcWriter enchantments(SpellItemEnchantmentRec::kColumnKinds);
  tablerows::Row(enchantments, {{0, kSharpness}}, {{13, "Sharpened"}});
  // Value 2 in column 23 marks this enchantment as one that must produce no log line; it is
  // otherwise like kSharpness.
  tablerows::Row(enchantments, {{0, kSharpness + 1}, {23, 0x2}}, {{13, "Hidden"}});
  tablerows::Load(&g_spellItemEnchantmentDB, enchantments);
  dbtest::KdbcWriter rest(ExhaustionRec::kColumnKinds);
  tablerows::Row(rest, {{0, 1}, {2, tablerows::FloatBits(1.0f)}}, {{5, "Normal"}});
  // Column 5 supplies the word in the rested experience line. There is no row for state 7, which
  // the experience test uses for the plain line.
  tablerows::Row(rest, {{0, 2}, {2, tablerows::FloatBits(2.0f)}}, {{5, "Rested"}});
  tablerows::Load(&g_exhaustionDB, rest);
}

// Floating texts in order of arrival, each as its type and its words, such as "4 Miss". Texts()
// drains the list.
std::vector<std::string> s_texts;
// Static storage, because the creature records keep pointers to these names for as long as the
// units use them.
char s_boarName[] = "Sample Boar";
char s_allyName[] = "Ally";
CreatureStats_C s_boarRecord;
CreatureStats_C s_allyRecord;

UNITOVERLAYHOOKS Overlays() {
  UNITOVERLAYHOOKS h = {};
  h.nameRecordCreate = [](CGUnit_C*) { return reinterpret_cast<void*>(uintptr_t(0x10)); };
  h.nameRecordAddWorldText = [](void*, uint32_t type, const char* text, const NQuorrel::CImVector*) {
    s_texts.push_back(std::to_string(type) + " " + text);
  };
  h.combatLogExperience = CombatLogWriteKillExperience;
  return h;
}

class CombatLogMessagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadTables();
    s_boarRecord.m_name[0] = s_boarName;
    s_allyRecord.m_name[0] = s_allyName;
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start(kRecord);
    ASSERT_EQ(FrameScript_ExecuteText(kStrings, "strings"), 1);
    UNITCLIENTHOOKS units = {};
    // Makes the ally a party member, so its kills and effects are measured against the party range
    // rather than the creature range.
    units.partyIsMemberOrSelf = [](uint64_t guid) { return guid == kPlayer || guid == kAlly; };
    units.gameUIGetTarget = GameUIGetTarget;
    UnitClientSetHooks(&units);
    static const UNITOVERLAYHOOKS overlays = Overlays();
    UnitOverlaySetHooks(&overlays);
    static GAMEUIWORLDHOOKS world = {};
    world.targetGuid = GameUIGetTarget;
    GameUIWorldSetHooks(&world);
    NETCLIENTDOUBLE net = {};
    // Outgoing messages are swallowed, so an item record turns up only when a test adds it to the
    // cache.
    net.send = [](const CDataStore*) {};
    NetClientDoubleSet(&net);
    GameUITargetReset();
    UnitCombatInitialize();
    // The spell log's handlers from the player module's table.
    for (uint32_t i = 0; i < PlayerMessageCount(); ++i) {
      // Takes opcodes 585 to 590 plus 609 and 633 from the module's own table, so the tests also
      // cover its registration of these handlers.
      uint32_t opcode = PlayerMessageOpcode(i);
      if ((opcode >= SMSG_SPELLLOGMISS && opcode <= SMSG_SPELLNONMELEEDAMAGELOG) ||
          opcode == SMSG_SPELLORDAMAGE_IMMUNE || opcode == SMSG_SPELLDISPELLOG)
        NetClientSetMessageHandler(&m_client, NETMESSAGE(opcode), PlayerMessageHandler(i), nullptr);
    }
    Move m;
    objtest::DispatchUpdate(&m_client,
                            {Create(kPlayer, 4, m, {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_BYTES_0, 1}}, 0x1)});
    // The x positions matter for the range checks: the boar stands at 10, the ally at 40 and the
    // pet at 2.
    Add(kBoar, 10, {});
    Add(kAlly, 40, {});
    // The low half of the creator's guid is enough because kPlayer fits in 32 bits; this is what
    // makes the pet a unit owned by the player.
    Add(kPet, 2, {{UNIT_FIELD_CREATEDBY, uint32_t(kPlayer)}});
    UnitSetActiveMover(kPlayer);
    // Units without a name record have nothing to hang floating text on; the ally and the pet get
    // none.
    for (uint64_t guid : {kPlayer, kBoar}) Unit(guid)->CreateNameRecord();
    Unit(kBoar)->m_creatureRecord = &s_boarRecord;
    Unit(kAlly)->m_creatureRecord = &s_allyRecord;
    // Throws away the events raised by creating the world, so each test starts with an empty
    // record.
    Take();
    s_texts.clear();
  }
  void TearDown() override {
    // Held and deferred misses outlive a test, as do the console variables set back below; left
    // alone they would show up in the next one.
    PlayerSpellLogClear();
    SetVar("CombatLogPeriodicSpells", "0");
    SetVar("CombatLogRangeParty", "0");
    UnitCombatShutdown();
    g_itemCache.Clear();
    GameUITargetReset();
    UnitClearActiveMover();
    objtest::LeaveWorld();
    NetClientDoubleSet(nullptr);
    GameUIWorldSetHooks(nullptr);
    UnitOverlaySetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    // The recorder stops before the script engine it listens to is destroyed.
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
  }
  void Add(uint64_t guid, float x, Fields fields) {
    Move m;
    m.x = x;
    fields.emplace(UNIT_FIELD_HEALTH, 10);
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, m, fields)});
  }
  void Dispatch(const Bytes& message) { objtest::Dispatch(&m_client, message); }
  static void SetVar(const char* name, const char* value) {
    if (CVar* var = CVar_Lookup(name)) CVar_Set(var, value, true, false, false);
  }
  void Send(uint16_t opcode, const Bytes& body) { Dispatch(Message(opcode, body)); }
  // The chat lines' texts ("text;" each) and the other events since the last call.
  struct RECORD {
    std::string chat, events;
  };
  // Splits at the semicolons kRecord appends, so recorded text must not contain one itself.
  // "CHAT_MSG_X|You cast Bolt.;UNIT_COMBAT:target,WOUND,,12,2;" gives chat "You cast Bolt.;" and
  // leaves the second item in events.
  RECORD Take() {
    std::string all = m_events.Take();
    RECORD out;
    size_t start = 0;
    for (size_t end; (end = all.find(';', start)) != std::string::npos; start = end + 1) {
      std::string item = all.substr(start, end - start);
      size_t bar = item.find('|');
      if (item.rfind("CHAT_MSG_", 0) == 0 && bar != std::string::npos)
        out.chat += item.substr(bar + 1) + ";";
      else
        out.events += item + ";";
    }
    return out;
  }
  // Drops the other events gathered so far as well; a test that needs both must call Take once and
  // use its two parts.
  std::string Lines() { return Take().chat; }
  static std::string Texts() {
    std::string out;
    for (const std::string& t : s_texts) out += t + ";";
    s_texts.clear();
    return out;
  }
  // The cast is unchecked and the result is null for an unknown guid, so use it only for units the
  // fixture has added.
  static CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }

  NetClient m_client;
  ScriptEventRecorder m_events;

  // The count is separate from the entries so that a test can claim more entries than it sends.
  static Bytes Periodic(uint64_t target, uint64_t caster, uint32_t spell, const Bytes& entries, uint32_t count) {
    Bytes b;
    b.u64(target).u64(caster).u32(spell).u32(count).add(entries);
    return b;
  }
  // One target per message. hold sets the flag that keeps the floating text back until impact,
  // while a positive delay defers it by time instead.
  static Bytes Miss(uint32_t spell, uint64_t caster, uint64_t target, uint8_t reason, int32_t delay, bool hold) {
    Bytes b;
    b.u32(spell).u64(caster).u8(hold ? 1 : 0).u8(0).u32(1).u64(target).u8(reason).u32(uint32_t(delay));
    return b;
  }
  // The target's guid comes before the caster's, the reverse of Miss. The school is fixed to fire,
  // which appears as the trailing 2 in UNIT_COMBAT.
  static Bytes NonMelee(uint64_t target, uint64_t caster, int32_t damage, int32_t absorbed, bool periodic) {
    Bytes b;
    b.u64(target).u64(caster).u32(kBolt).u32(uint32_t(damage)).u8(kFire).u32(uint32_t(absorbed));
    b.u8(periodic ? 1 : 0).u8(0).u32(0).u32(0).u8(0);
    return b;
  }
};

}  // namespace

TEST_F(CombatLogMessagesTest, PeriodicTicksFireUnitCombatAndWriteLinesOnlyWhenOn) {
  // With the boar targeted, its UNIT_COMBAT events carry the unit name "target".
  GameUISetTarget(kBoar, false);
  Take();
  Bytes heals, energizeThenDamage, otherKind;
  // Two entries of kind 8, each healing 9, so both the event and the line must appear twice.
  heals.u32(8).u32(9).u32(8).u32(9);
  // Kind 24 carries power type 0 and amount 30, kind 3 carries 12 fire damage and one further
  // word. Entries differ in length, so misreading the first would spoil the second.
  energizeThenDamage.u32(24).u32(0).u32(30).u32(3).u32(12).u32(kFire).u32(0);
  // Kind 5 carries nothing: the next word is the next kind.
  otherKind.u32(5).u32(8).u32(4);
  const std::string heal9 = "UNIT_COMBAT:player,HEAL,,9;";
  const std::string wound = "UNIT_COMBAT:target,WOUND,,12,2;";
  struct {
    const char* on;
    Bytes body;
    std::string lines, events, texts;
  } cases[] = {
      {"0", Periodic(kPlayer, kAlly, kRenew, heals, 2), "", heal9 + heal9, ""},
      {"1", Periodic(kPlayer, kAlly, kRenew, heals, 2),
       "You gain 9 health from Ally's Renew.;You gain 9 health from Ally's Renew.;", heal9 + heal9, ""},
      {"0", Periodic(kBoar, kPlayer, kBolt, energizeThenDamage, 2), "", wound, "0 12;"},
      {"1", Periodic(kBoar, kPlayer, kBolt, energizeThenDamage, 2),
       "Sample Boar gains 30 Mana.;Sample Boar suffers 12 Fire damage from your Bolt.;", wound, "0 12;"},
      {"0", Periodic(kPlayer, kAlly, kRenew, otherKind, 2), "", "UNIT_COMBAT:player,HEAL,,4;", ""},
      // A count past the entries the message holds stops at its end.
      {"0", Periodic(kPlayer, kAlly, kRenew, otherKind, 0x7FFFFFFF), "", "UNIT_COMBAT:player,HEAL,,4;", ""},
  };
  for (auto& c : cases) {
    // The variable decides only whether chat lines are written; events and floating numbers are
    // the same for "0" and "1".
    SetVar("CombatLogPeriodicSpells", c.on);
    Send(SMSG_PERIODICAURALOG, c.body);
    RECORD r = Take();
    EXPECT_EQ(r.chat, c.lines) << c.on;
    // Searched for rather than compared, because other events may be recorded beside the expected
    // ones.
    EXPECT_NE(r.events.find(c.events), std::string::npos) << r.events;
    EXPECT_EQ(Texts(), c.texts);
  }
}

TEST_F(CombatLogMessagesTest, EnchantmentLinesWaitForTheItemRecord) {
  Bytes added;
  added.u64(kPlayer).u64(kPlayer).u32(kBlade).u32(kSharpness).u8(0);
  Bytes removed;
  // The zero second guid is what turns the message into a removal; with the player there it is a
  // cast.
  removed.u64(kPlayer).u64(0).u32(kBlade).u32(kSharpness).u8(0);
  Send(SMSG_ENCHANTMENTLOG, added);
  Send(SMSG_ENCHANTMENTLOG, removed);
  EXPECT_EQ(Lines(), "");
  EXPECT_EQ(CombatLogPendingEnchantmentCount(), 2u);
  char name[] = "Rusty Blade";
  ItemStats_C record{};
  record.m_name[0] = name;
  // Adding the record releases both waiting lines from inside this call, with no further message
  // needed.
  g_itemCache.AddRecord(&record, kBlade);
  // The later line first.
  EXPECT_EQ(Lines(), "Sharpened has faded from your Rusty Blade.;You cast Sharpened on your Rusty Blade.;");
  EXPECT_EQ(CombatLogPendingEnchantmentCount(), 0u);
  // Cached now: at once. A hidden enchantment and a removal without owner write nothing.
  Send(SMSG_ENCHANTMENTLOG, added);
  EXPECT_NE(Lines().find("You cast Sharpened"), std::string::npos);
  Send(SMSG_ENCHANTMENTLOG, Bytes().u64(kPlayer).u64(0).u32(kBlade).u32(kSharpness + 1).u8(0));
  Send(SMSG_ENCHANTMENTLOG, Bytes().u64(0).u64(0).u32(kBlade).u32(kSharpness).u8(0));
  EXPECT_EQ(Lines(), "");
}

TEST_F(CombatLogMessagesTest, EnchantmentQueueKeepsTheNewest256) {
  // Every message names a different item, 5001 to 5300, so each line waits for its own record. 300
  // - 256 = 44 are dropped, which are items 5001 to 5044.
  for (uint32_t i = 0; i < 300; ++i)
    Send(SMSG_ENCHANTMENTLOG, Bytes().u64(kPlayer).u64(0).u32(kBlade + 1 + i).u32(kSharpness).u8(0));
  EXPECT_EQ(CombatLogPendingEnchantmentCount(), 256u);
  ItemStats_C record{};
  g_itemCache.AddRecord(&record, kBlade + 1);  // dropped: no line
  // The newest entry is still queued. The record has no name, which leaves the gap before the full
  // stop in the expected line.
  g_itemCache.AddRecord(&record, kBlade + 300);
  EXPECT_EQ(Lines(), "Sharpened has faded from your .;");
  EXPECT_EQ(CombatLogPendingEnchantmentCount(), 255u);
}

TEST_F(CombatLogMessagesTest, PartyKillsByRangeAndKiller) {
  Bytes byAlly, byPlayer;
  byAlly.u64(kAlly).u64(kBoar);
  byPlayer.u64(kPlayer).u64(kBoar);
  Send(SMSG_PARTYKILLLOG, byPlayer);
  Send(SMSG_PARTYKILLLOG, byAlly);  // the party range is 0 by default
  EXPECT_EQ(Lines(), "");
  // A range of 50 takes in both the ally at 40 and the boar at 10.
  SetVar("CombatLogRangeParty", "50");
  Send(SMSG_PARTYKILLLOG, byAlly);
  EXPECT_EQ(Lines(), "Sample Boar is slain by Ally!;");
}

TEST_F(CombatLogMessagesTest, ResistsAndFailedDispels) {
  // The two floats are read but do not appear in the line.
  Send(SMSG_PROCRESIST, Bytes().u64(kPlayer).u64(kBoar).u32(kBolt).u8(1).f32(0.5f).f32(0.25f));
  EXPECT_EQ(Lines(), "Sample Boar resists your Bolt.;");
  // Spell ids to the message's end: an unknown one is skipped, a cut one stops.
  Bytes dispel;
  // Id 999 has no spell record, yet kRenew after it still gets its line; the two bytes at the end
  // are too few for another id.
  dispel.u64(kPlayer).u64(kBoar).u32(kBolt).u32(999).u32(kRenew).u16(7);
  Send(SMSG_DISPEL_FAILED, dispel);
  EXPECT_EQ(Lines(), "You fail to dispel Sample Boar's Bolt.;You fail to dispel Sample Boar's Renew.;");
  // This message is accepted without writing a line.
  Send(SMSG_RESISTLOG, Bytes().u64(kBoar).u64(kPlayer).u32(kBolt).f32(1).f32(2).u32(0).u32(0));
  EXPECT_EQ(Lines(), "");
}

TEST_F(CombatLogMessagesTest, ExperienceLines) {
  CGPlayer_C* player = static_cast<CGPlayer_C*>(Unit(kPlayer));
  // The player's own guid marks a loss, shown with its sign turned, so 50 reads -50. Flag byte 1
  // means no kill and ends the body; 0 is followed by the amount without the rest bonus, so 45
  // against 30 gives the +15.
  struct {
    const char* name;
    uint32_t restState;
    Bytes body;
    bool killBoar;
    std::string line, text;
  } cases[] = {
      {"loss", 0, Bytes().u64(kPlayer).u32(50).u8(1), false, "You lose -50 experience.", ""},
      // The most negative amount has no positive twin: the largest loss is shown.
      {"loss of the most negative amount", 0, Bytes().u64(kPlayer).u32(0x80000000u).u8(1), false,
       "You lose 2147483647 experience.", ""},
      {"unnamed", 0, Bytes().u64(kBoar).u32(20).u8(1), false, "You gain 20 experience.", "5 XP: 20;"},
      {"kill", 0, Bytes().u64(kBoar).u32(30).u8(0).u32(30), true, "Sample Boar dies, you gain 30 experience.",
       "5 XP: 30;"},
      {"rested", 2, Bytes().u64(kBoar).u32(45).u8(0).u32(30), true,
       "Sample Boar dies, you gain 30 experience. (+15 exp Rested bonus)", "5 XP: 45;"},
      // A rest state without a token gets the plain line.
      {"rest state 7", 7, Bytes().u64(kBoar).u32(45).u8(0).u32(30), true, "Sample Boar dies, you gain 45 experience.",
       "5 XP: 45;"},
  };
  for (auto& c : cases) {
    // The rest state is the top byte of this field.
    player->m_playerData[PLAYER_BYTES_2] = c.restState << 24;
    // The same boar dies in several cases; without clearing the flag its death animation would
    // count as already played and the held line would not come.
    Unit(kBoar)->m_unitStateFlags &= ~UNITSTATE_DEATH_ANIM_PLAYED;
    Send(SMSG_LOG_XPGAIN, c.body);
    if (c.killBoar) {
      // Nothing until the death animation; then no death line.
      EXPECT_EQ(Lines(), "") << c.name;
      EXPECT_EQ(Texts(), "") << c.name;
      UnitCombatPlayDeathAnim(Unit(kBoar));
    }
    EXPECT_EQ(Lines(), c.line + ";") << c.name;
    // The floating number shows the full amount, 45 in the rested case, although the chat line
    // names 30 and the bonus apart.
    EXPECT_EQ(Texts(), c.text) << c.name;
  }
}

// An add-on's template that asks for other arguments is shown as it stands.
TEST_F(CombatLogMessagesTest, ExperienceTemplatesAreNotFormatsForAddOns) {
  // The real arguments for this line are a single number, so %s and %n have nothing to match. The
  // script engine is destroyed after each test, so the override does not reach others.
  ASSERT_EQ(FrameScript_ExecuteText("COMBATLOG_XPGAIN_FIRSTPERSON_UNNAMED = '%s %n %d'", "addon"), 1);
  Send(SMSG_LOG_XPGAIN, Bytes().u64(kBoar).u32(20).u8(1));
  EXPECT_EQ(Lines(), "%s %n %d;");
}

TEST_F(CombatLogMessagesTest, HeldMissesShowInTurnAndAtTheFlush) {
  // The chat line is written at once; only the floating text is held.
  Send(SMSG_SPELLLOGMISS, Miss(kBolt, kPlayer, kBoar, 1, 0, true));
  EXPECT_EQ(Lines(), "Your Bolt missed Sample Boar.;");
  EXPECT_EQ(Texts(), "");
  // A spell of the next swing is held too: the first shows now.
  Send(SMSG_SPELLLOGMISS, Miss(kSwingSpell, kPlayer, kBoar, 5, 0, false));
  EXPECT_EQ(Texts(), "4 Miss;");
  PlayerFlushPendingSpellLog();
  EXPECT_EQ(Texts(), "4 Dodge;");
  // A second flush must show nothing, since the first one cleared the entry.
  PlayerFlushPendingSpellLog();
  EXPECT_EQ(Texts(), "");
  // A miss on the player fires UNIT_SPELLMISS; a pet's miss shows no text.
  Take();
  // With the player as target, reason 3 is reported as an event with the word IMMUNE.
  Send(SMSG_SPELLLOGMISS, Miss(kBolt, kBoar, kPlayer, 3, 0, false));
  EXPECT_NE(Take().events.find("UNIT_SPELLMISS:player,IMMUNE"), std::string::npos);
  Send(SMSG_SPELLLOGMISS, Miss(kBolt, kPet, kBoar, 1, 0, false));
  EXPECT_EQ(Texts(), "");
}

TEST_F(CombatLogMessagesTest, DeferredMissesShowWhenDueUnlessTheTargetWent) {
  // A miss is due only once more time than its delay has passed: not at 250, but at 251. The huge
  // delay is cut to 60000, so a bad value cannot keep an entry waiting for weeks.
  struct {
    int32_t delay;
    uint32_t before, after;
  } cases[] = {{250, 250, 251}, {0x7FFFFFFF, 60000, 60001}};
  for (const auto& c : cases) {
    // The test drives the clock through g_now, so no real time passes.
    uint32_t start = objtest::g_now;
    Send(SMSG_SPELLLOGMISS, Miss(kBolt, kPlayer, kBoar, 2, c.delay, false));
    objtest::g_now = start + c.before;
    PlayerProcessDeferredSpellMisses();
    EXPECT_EQ(Texts(), "") << c.delay;
    objtest::g_now = start + c.after;
    PlayerProcessDeferredSpellMisses();
    EXPECT_EQ(Texts(), "4 Resist;") << c.delay;
  }
  Send(SMSG_SPELLLOGMISS, Miss(kBolt, kPlayer, kBoar, 2, 100, false));
  // Takes the boar out of the object manager while its miss still waits.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kBoar})});
  ASSERT_EQ(ClntObjMgrFindObject(kBoar), nullptr);
  // Well past the delay of 100, so the entry is handled: it must be freed, yet show no text for a
  // target that is gone.
  objtest::g_now += 200;
  PlayerProcessDeferredSpellMisses();
  EXPECT_EQ(PlayerDeferredSpellMissCount(), 0u);
  EXPECT_EQ(Texts(), "");
}

TEST_F(CombatLogMessagesTest, DeferredMissesKeepAtMost256) {
  // The clock is not moved, so none of these falls due; whatever shows does so because the queue
  // is full.
  for (uint32_t i = 0; i < 300; ++i) Send(SMSG_SPELLLOGMISS, Miss(kBolt, kPlayer, kBoar, 2, 1000, false));
  EXPECT_EQ(PlayerDeferredSpellMissCount(), 256u);
  // The 44 oldest were shown early rather than lost.
  EXPECT_EQ(std::count(s_texts.begin(), s_texts.end(), "4 Resist"), 44);
}

TEST_F(CombatLogMessagesTest, NonMeleeDamage) {
  SetVar("CombatLogPeriodicSpells", "0");
  // A periodic tick with the variable off leaves no trace at all: no line, no event and no number.
  Send(SMSG_SPELLNONMELEEDAMAGELOG, NonMelee(kBoar, kPlayer, 12, 0, true));
  RECORD r = Take();
  EXPECT_EQ(r.chat + r.events, "");
  EXPECT_EQ(Texts(), "");
  // The same damage without the periodic flag is logged even though the variable is still "0".
  Send(SMSG_SPELLNONMELEEDAMAGELOG, NonMelee(kBoar, kPlayer, 12, 0, false));
  EXPECT_EQ(Lines(), "Your Bolt hits Sample Boar for 12.;");
  EXPECT_EQ(Texts(), "0 12;");
  // Fully absorbed: miss text kind 9 on the enemy, ABSORB 0 on the player.
  Send(SMSG_SPELLNONMELEEDAMAGELOG, NonMelee(kBoar, kPlayer, 0, 7, false));
  EXPECT_EQ(Texts(), "1 Absorb;");
  Take();
  Send(SMSG_SPELLNONMELEEDAMAGELOG, NonMelee(kPlayer, kBoar, 0, 7, false));
  EXPECT_NE(Take().events.find("UNIT_COMBAT:player,WOUND,ABSORB,0,2"), std::string::npos);
}

TEST_F(CombatLogMessagesTest, ExecuteLogReadsPerTargetDataAndBoundsBareCounts) {
  Bytes energize;
  // One effect of kind 30 with two targets; each target has its guid, an amount and a power type,
  // here 0 for mana.
  energize.u64(kBoar).u32(kBolt).u32(1).u32(30).u32(2);
  energize.u64(kAlly).u32(5).u32(0).u64(kBoar).u32(7).u32(0);
  Send(SMSG_SPELLLOGEXECUTE, energize);
  // The ally is beyond the party range; the boar within the creature range.
  EXPECT_EQ(Lines(), "Sample Boar gains 7 Mana.;");
  // Two effects without targets give one line; a bare effect may not count 2^32-1.
  Send(SMSG_SPELLLOGEXECUTE, Bytes().u64(kPlayer).u32(kBolt).u32(2).u32(2).u32(0).u32(2).u32(0));
  EXPECT_EQ(Lines(), "You cast Bolt.;");
  // Kind 28 has no target data to run out of, so the claimed count itself must be bounded or the
  // loop would run for billions of turns.
  Send(SMSG_SPELLLOGEXECUTE, Bytes().u64(kPlayer).u32(kBolt).u32(1).u32(28).u32(0xFFFFFFFF));
  EXPECT_EQ(Lines(), "");
}

// Every message cut short by a byte, and with bytes to spare.
TEST_F(CombatLogMessagesTest, ShortAndOversizedBodies) {
  SetVar("CombatLogPeriodicSpells", "1");
  // A single damage entry, so that losing the last byte cuts the entry itself and not just a later
  // one.
  Bytes periodic = Periodic(kBoar, kPlayer, kBolt, Bytes().u32(3).u32(12).u32(kFire).u32(0), 1);
  struct {
    uint16_t opcode;
    Bytes body;
  } cases[] = {
      {SMSG_PERIODICAURALOG, periodic},
      {SMSG_ENCHANTMENTLOG, Bytes().u64(kPlayer).u64(kPlayer).u32(kBlade).u32(kSharpness).u8(0)},
      {SMSG_PARTYKILLLOG, Bytes().u64(kAlly).u64(kBoar)},
      {SMSG_PROCRESIST, Bytes().u64(kPlayer).u64(kBoar).u32(kBolt).u8(1).f32(0).f32(0)},
      {SMSG_DISPEL_FAILED, Bytes().u64(kPlayer).u64(kBoar).u32(kBolt)},
      {SMSG_RESISTLOG, Bytes().u64(kBoar).u64(kPlayer).u32(kBolt).f32(1).f32(2).u32(0).u32(0)},
      {SMSG_LOG_XPGAIN, Bytes().u64(kBoar).u32(30).u8(0).u32(30)},
      {SMSG_SPELLLOGMISS, Miss(kBolt, kPlayer, kBoar, 2, 0, false)},
      {SMSG_SPELLLOGEXECUTE, Bytes().u64(kPlayer).u32(kBolt).u32(1).u32(10).u32(1).u64(kBoar).u32(4)},
      {SMSG_DEBUGAURAPROC, Bytes().u64(kPlayer).u64(kBoar).u32(4).u32(kBolt).u32(10).u32(20).u8(1)},
      {SMSG_SPELLDAMAGESHIELD, Bytes().u64(kPlayer).u64(kBoar).u32(3).u32(kFire)},
      {SMSG_SPELLNONMELEEDAMAGELOG, NonMelee(kBoar, kPlayer, 12, 0, false)},
      {SMSG_SPELLORDAMAGE_IMMUNE, Bytes().u64(kPlayer).u64(kBoar).u32(kBolt).u8(0)},
      {SMSG_SPELLDISPELLOG, Bytes().u64(kBoar).u32(2).u32(kBolt).u32(kRenew)},
  };
  for (auto& c : cases) {
    Bytes cut;
    // Drops the final byte, which leaves the last field incomplete in each of these bodies.
    cut.raw(c.body.b.data(), c.body.b.size() - 1);
    Bytes oversized = c.body;
    // The 0xFF filler reads as huge ids and counts in handlers that go on to the message's end.
    for (int i = 0; i < 64; ++i) oversized.u8(0xFF);
    Send(c.opcode, cut);
    Send(c.opcode, oversized);
    Send(c.opcode, Bytes());
  }
  // The output is not compared here; the test asks that each handler returns and the player's
  // mirrored health is unchanged.
  EXPECT_EQ(Unit(kPlayer)->m_obj[UNIT_FIELD_HEALTH], 100u);
  g_itemCache.Clear();
}

TEST_F(CombatLogMessagesTest, AuraProcDebugLineGoesToTheConsole) {
  objtest::g_console.clear();
  // No unit has the guid 0x99, which gives "Unknown Target"; kind 1024 is named SpellHit and the
  // closing 0 gives [MISS]. The 10 and 20 become rolled and needed.
  Send(SMSG_DEBUGAURAPROC, Bytes().u64(kPlayer).u64(0x99).u32(1024).u32(kBolt).u32(10).u32(20).u8(0));
  ASSERT_FALSE(objtest::g_console.empty());
  std::string line = objtest::g_console.back();
  EXPECT_NE(line.find("triggered \"SpellHit\" proc on Unknown Target (aura \"Bolt\") [MISS] rolled/needed: 10/20"),
            std::string::npos)
      << line;
  // The value 3 has no name of its own, so the fallback is returned rather than null.
  EXPECT_STREQ(ProcKindName(3), "Unknown");
}
