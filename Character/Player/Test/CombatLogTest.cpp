// The combat log over mirrored units and interface strings written by the test:
// token forms, argument kinds, ranges by affiliation, chat types and the file.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameScriptObject.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectCombat.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsFile.h"
#include "PlayerFields.h"
#include "SLog.h"
#include "ScriptEvents.h"
#include "TableRows.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatLog.h"
#include "UnitMovement.h"

using namespace testupdate;

namespace {

// The player and the units around it. The tests call the log directly or hand a swing message to
// its handler. The log raises CHAT_MSG_ events, the recorder appends each one to a Lua global, and
// Lines() takes that text out to compare with what Line() builds. Each GUID below stands for a
// different relation to the player or a different distance, so these values, the positions in
// SetUp and the expected chat types must change together.
const uint64_t kPlayer = 7;
const uint64_t kPet = 0xF140000000000010ull;
const uint64_t kParty = 0xF130000000000020ull;
const uint64_t kParty2 = 0xF130000000000021ull;
const uint64_t kBoar = 0xF130000000000030ull;
const uint64_t kFarBoar = 0xF130000000000031ull;
const uint64_t kStranger = 0xF130000000000040ull;  // a hostile player-controlled unit

// Spells: a bolt (harmful, no aura), a shield (an aura), an ability, a hidden one.
const uint32_t kBolt = 300, kShield = 301, kStrike = 302, kHidden = 303;

// Runs one compiled script for every chat event and adds "event|arg1" and a newline to the Lua
// global `lines`. That global is the only link to the fixture: Lines() reads and clears it.
class Recorder : public FrameScript_Object {
public:
  int FindScriptMethod(lua_State*, const char*) override { return 0; }
  // Needs the script engine running and the event names set, because events are registered by
  // name.
  void Start() {
    m_onEvent = FrameScript_CompileFunction("lines = (lines or '') .. event .. '|' .. arg1 .. '\\n'", "recorder");
    // Every chat type is registered, not just the expected ones, so a line sent under the wrong
    // type shows up in the comparison instead of vanishing. Empty name slots are skipped before
    // strncmp, and 9 is the length of "CHAT_MSG_".
    for (uint32_t id = 0; id < NUM_SCRIPT_EVENTS; ++id)
      if (g_scriptEventNames[id] && !strncmp(g_scriptEventNames[id], "CHAT_MSG_", 9))
        RegisterScriptEvent(g_scriptEventNames[id]);
  }
  // Unregisters before releasing the function, so no event can reach a handler that is gone. It
  // has to run before FrameScript_Destroy.
  void Stop() {
    UnregisterAllScriptEvents();
    FrameScript_ReleaseFunction(m_onEvent);
    m_onEvent = 0;
  }
};

// The tables are globals that outlive a single test, so the static flag fills them once per
// process and later fixtures reuse them.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // Columns: 1 school, 5 attributes, 9 targets, 56.. effects, 74.. implicit target A, 111 name.
  tablerows::Row(spells, {{0, kBolt}, {1, 2}, {74, 6}}, {{111, "Sample Bolt"}});
  // The only row with an effect in column 56. The spell-start test depends on that: the player's
  // own Shield is announced, while the Bolt, which has no effect set, is not.
  tablerows::Row(spells, {{0, kShield}, {56, 6}, {74, 1}}, {{111, "Shield"}});
  tablerows::Row(spells, {{0, kStrike}, {5, 0x10}, {74, 6}}, {{111, "Strike"}});
  // The attribute bit 0x80 keeps this spell out of the log; a miss with it is expected to print
  // nothing.
  tablerows::Row(spells, {{0, kHidden}, {5, 0x80}}, {{111, "Hidden"}});
  tablerows::Load(&g_spellDB, spells);
  // Only schools 0 and 2 get a row. The spell damage test uses 2 for a line that prints and 5 for
  // one that cannot find a school name.
  dbtest::KdbcWriter schools(ResistancesRec::kColumnKinds);
  tablerows::Row(schools, {{0, 0}, {1, 1}}, {{3, "Physical"}});
  tablerows::Row(schools, {{0, 2}}, {{3, "Fire"}});
  tablerows::Load(&g_resistancesDB, schools);
  dbtest::KdbcWriter races(ChrRacesRec::kColumnKinds);
  tablerows::Row(races, {{0, 1}, {2, 1}, {4, 1}, {5, 2}});
  tablerows::Load(&g_chrRacesDB, races);
}

// The interface strings the lines are built from.
const char kStrings[] =
    "COMBATHITOTHEROTHER = '%s hits %s for %d.' "
    "COMBATHITSELFOTHER = 'You hit %s for %d.' "
    "COMBATHITOTHERSELF = '%s hits you for %d.' "
    "COMBATHITABSORBSELFOTHER = 'You hit %s for %d. (%d absorbed)' "
    "COMBATHITCRITSELFOTHER = 'You crit %s for %d.' "
    "BLOCK_TRAILER = ' (%d blocked)' "
    "MISSEDSELFOTHER = 'You miss %s.' "
    "VSABSORBSELFOTHER = 'You attack. %s absorbs all the damage.' "
    "VSBLOCKSELFOTHER = 'You attack. %s blocks.' "
    "VSDODGESELFOTHER = 'You attack. %s dodges.' "
    "HEALEDOTHEROTHER = '%s\\'s %s heals %s for %d.' "
    "SPELLIMMUNESELFOTHER = 'Your %s failed. %s is immune.' "
    "SPELLMISSSELFOTHER = 'Your %s missed %s.' "
    "SPELLCASTOTHERSTART = '%s begins to cast %s.' "
    "SPELLCASTSELFSTART = 'You begin to cast %s.' "
    "AURAADDEDOTHERHELPFUL = '%s gains %s.' "
    "AURAREMOVEDOTHER = '%s fades from %s.' "
    "SPELLLOGSELFOTHER = 'Your %s hits %s for %d.' "
    "SPELLFAILCASTSELF = 'You fail to cast %s: %s.' "
    "UNITDIESOTHER = '%s dies.' "
    "VSENVIRONMENTALDAMAGE_FALLING_SELF = 'You fall and lose %d health.' "
    "COMBATLOGENABLED = 'Combat being logged' "
    "COMBATLOGDISABLED = 'Combat not logged' ";

// Static, because the units are given plain pointers to these records and the records in turn
// point to the name arrays below.
CreatureStats_C s_boarRecord;
CreatureStats_C s_partyRecord;
char s_boarName[] = "Sample Boar";
char s_partyName[] = "Ally";
// At file scope so that the party hook, a lambda without captures, can read it and still convert
// to a plain function pointer.
std::set<uint64_t> s_partyMembers;

class CombatLogTest : public ::testing::Test {
protected:
  // The order matters: the event names must be set before the recorder registers by name, and the
  // strings, the log and the hook must be in place before the units appear.
  void SetUp() override {
    LoadTables();
    s_boarRecord.m_name[0] = s_boarName;
    s_partyRecord.m_name[0] = s_partyName;
    UNITCLIENTHOOKS hooks = {};
    // The player counts as a member of its own party, as the hook's name asks; every other GUID
    // must be in the set.
    hooks.partyIsMemberOrSelf = [](uint64_t guid) { return guid == kPlayer || s_partyMembers.count(guid) > 0; };
    UnitClientSetHooks(&hooks);
    s_partyMembers = {kParty, kParty2};
    objtest::EnterWorld(&m_client);
    // The combat-log file is a named log of the base library.
    if (!SLogIsInitialized()) SLogInitialize();
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    // The strings run as a Lua chunk that leaves each one in a global. The log looks its wording
    // up there when it writes a line, which is why a test can swap a text midway.
    ASSERT_EQ(FrameScript_ExecuteText(kStrings, "strings"), 1);
    m_recorder.Start();
    CombatLogInitialize();
    MakePlayer();
    // The owner GUID is what makes this unit the player's pet, relation class 1.
    Make(kPet, 1, 0, 0, kPlayer);
    Make(kParty, 25, 0, &s_partyRecord);
    Make(kParty2, 1, 0, &s_partyRecord);
    Make(kBoar, 20, 0, &s_boarRecord);
    // At 80 this boar lies outside the default creature range of 30, while the one at 20 lies
    // inside it.
    Make(kFarBoar, 80, 0, &s_boarRecord);
    Make(kStranger, 5, 0x8, &s_partyRecord);
    UnitSetActiveMover(kPlayer);
    // Throws away whatever was logged while the world was being built, so each test starts from an
    // empty record.
    Lines();
  }
  // Undoes SetUp from the top layer down. The file is closed first because turning it off writes a
  // chat line of its own, which needs the log and the scripts still alive.
  void TearDown() override {
    if (CombatLogFileIsOpen()) CombatLogSetFileWrite(false);
    CombatLogShutdown();
    m_recorder.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    UnitClearActiveMover();
    objtest::LeaveWorld();
    UnitClientSetHooks(nullptr);
  }
  // Unlike Make, this passes the create flag 0x1, after which the object manager must report the
  // new object as the active player; relations and ranges are measured from it.
  void MakePlayer() {
    Move m;
    Fields fields = {
        {UNIT_FIELD_DISPLAYID, 1}, {UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_BYTES_0, 1}};
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, m, fields, 0x1)});
    ASSERT_EQ(ClntObjMgrGetActivePlayer(), kPlayer);
  }
  // Update fields are 32 bits wide, so the owner's GUID is split over two neighbouring fields, low
  // half first: kPlayer becomes 7 and 0. Without a record the unit is left as the update made it.
  void Make(uint64_t guid, float x, uint32_t flags, CreatureStats_C* record, uint64_t owner = 0) {
    Move m;
    m.x = x;
    Fields fields = {{UNIT_FIELD_DISPLAYID, 1},
                     {UNIT_FIELD_HEALTH, 10},
                     {UNIT_FIELD_MAXHEALTH, 10},
                     {UNIT_FIELD_FLAGS, flags},
                     {UNIT_FIELD_CREATEDBY, uint32_t(owner)},
                     {UNIT_FIELD_CREATEDBY + 1, uint32_t(owner >> 32)}};
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, m, fields)});
    CGUnit_C* unit = Unit(guid);
    ASSERT_NE(unit, nullptr);
    if (record) unit->m_creatureRecord = record;
  }
  // Gives null for an unknown GUID and for an object that is not a unit; the type mask is tested
  // before the cast.
  static CGUnit_C* Unit(uint64_t guid) {
    CGObject_C* object = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
    return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
  }
  // The chat lines since the last call: "CHAT_TYPE_NAME|text" each.
  std::string Lines() {
    // Moves the text to `probe` and clears `lines` in one chunk, so a second call in a row returns
    // an empty string. The `or ''` covers the case where no event has fired.
    FrameScript_ExecuteText("probe = lines or '' lines = nil", "probe");
    const char* text = nullptr;
    return FrameScript_GetGlobalString("probe", &text) ? text : "";
  }
  // Builds the same form the recorder stores, newline included, so several expected lines can be
  // joined with + and their order is checked too.
  static std::string Line(uint32_t chatType, const std::string& text) {
    return std::string("CHAT_MSG_") + ChatTypeTableRow(chatType).name + "|" + text + "\n";
  }
  // A plain swing with hit info 0x2. With zero damage the sub-damage entries stay cleared, which
  // leaves the victim state and the hit bits to choose the wording.
  static AttackerStateInfo Swing(uint64_t attacker, uint64_t victim, uint32_t state, int32_t damage) {
    AttackerStateInfo info;
    AttackerStateInfoClear(info);
    info.attacker = attacker;
    info.victim = victim;
    info.hitInfo = 0x2;
    info.newVictimState = state;
    info.totalDamage = damage;
    if (damage) info.subDamage[0] = {0, float(damage), 0, 0};
    return info;
  }
  // The swing's line with its sides looked up, as the melee handler passes them.
  static void LogSwing(const AttackerStateInfo& info) {
    // The log takes objects, not GUIDs. A victim such as 0x99, which no object has, must give no
    // line.
    CombatLogOnAttackerStateUpdate(info, ClntObjMgrFindObject(info.attacker), ClntObjMgrFindObject(info.victim));
  }

  NetClient m_client;
  Recorder m_recorder;
};

}  // namespace

// Each class rests on different data: the player's own GUID, the creator field, the party hook,
// the unit flag 0x8, and none of these for the boar. 0x1234 belongs to no object and gets 9.
TEST_F(CombatLogTest, AffiliationsFollowOwnersPartyAndControl) {
  const CGPlayer_C* player = static_cast<const CGPlayer_C*>(ClntObjMgrObjectPtr(kPlayer, __FILE__, __LINE__));
  EXPECT_EQ(player->GetRelationClass(kPlayer), 0u);
  EXPECT_EQ(player->GetRelationClass(kPet), 1u);
  EXPECT_EQ(player->GetRelationClass(kParty), 2u);
  EXPECT_EQ(player->GetRelationClass(kStranger), 6u);
  EXPECT_EQ(player->GetRelationClass(kBoar), 8u);
  EXPECT_EQ(player->GetRelationClass(0x1234), 9u);
}

TEST_F(CombatLogTest, RangesComeFromTheVariablesByAffiliation) {
  struct {
    uint32_t affiliation;
    float range;
  } cases[] = {{0, 100000}, {1, 100000}, {2, 0}, {3, 0}, {4, 50}, {7, 50}, {8, 30}, {9, 0}, {10, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(CombatLogGetRange(c.affiliation), c.range) << c.affiliation;
  // The new value must count at the next call, without starting the log again. It is put back to
  // 30 afterwards because the variable is shared and the near-creature test relies on that range.
  CVar* creature = CVar_Lookup("CombatLogRangeCreature");
  CVar_Set(creature, "12", true, false, false);
  EXPECT_FLOAT_EQ(CombatLogGetRange(8), 12.0f);
  CVar_Set(creature, "30", true, false, false);
}

// The handler looks each side up once and hands both to the log line: known sides
// either way round, and an attacker or a victim the client does not know.
TEST_F(CombatLogTest, ASwingMessageLogsTheSidesItsHandlerFound) {
  struct {
    uint64_t attacker, victim;
    std::string expected;
  } cases[] = {
      {kBoar, kPlayer, Line(37, "Sample Boar hits you for 3.")},
      {kPlayer, kBoar, Line(27, "You hit Sample Boar for 3.")},
      {0xF130000000000099ull, kPlayer, ""},
      {kPlayer, 0xF130000000000099ull, ""},
  };
  for (const auto& c : cases) {
    Bytes b;
    // Hit info, attacker, victim, total damage 3, then a count of one sub-damage with school 0,
    // its amount as float and as integer, and nothing absorbed. The next line starts with victim
    // state 1.
    b.u32(0x2).u64(c.attacker).u64(c.victim).u32(3).u8(1).u32(0).f32(3).u32(3).u32(0);
    b.u32(1).u32(0).u32(0).u32(0).u32(0);
    CDataStore msg;
    msg.m_data = b.b.data();
    // The message only borrows the bytes, so `b` must outlive it; both live for one pass of the
    // loop.
    msg.m_alloc = CDataStore::BORROWED;
    msg.m_size = uint32_t(b.b.size());
    msg.m_read = 0;
    // The handler returns 1 for unknown sides as well: the message is consumed, only the log line
    // is left out.
    EXPECT_EQ(UnitCombatOnMessage(nullptr, SMSG_ATTACKERSTATEUPDATE, 0, &msg), 1);
    EXPECT_EQ(Lines(), c.expected) << std::hex << c.attacker;
  }
}

TEST_F(CombatLogTest, APartySwingAtANearCreatureShowsButPartyHealsNeverDo) {
  // Party members have range 0, so this line shows through its other side: the boar at 20 is
  // within the 30 for creatures.
  LogSwing(Swing(kParty, kBoar, 1, 5));
  EXPECT_EQ(Lines(), Line(31, "Ally hits Sample Boar for 5."));
  // The same swing at a creature beyond 30 yards, and a party heal however close.
  LogSwing(Swing(kParty, kFarBoar, 1, 5));
  // Both sides are party members with range 0, so neither can bring the heal into the log.
  CombatLogWriteHeal(kParty2, kParty, kShield, 30);
  EXPECT_EQ(Lines(), "");
  // The player's own events are always near enough.
  LogSwing(Swing(kPlayer, kFarBoar, 1, 9));
  // The target is 80 away, but the player's own range of 100000 carries the line.
  EXPECT_EQ(Lines(), Line(27, "You hit Sample Boar for 9."));
}

TEST_F(CombatLogTest, SwingLinesByOutcome) {
  // The line prints the total as sent, 100, and lists the 40 and the 12 behind it instead of
  // subtracting them. With a trailer the line also moves from chat type 27 to 28.
  AttackerStateInfo absorbed = Swing(kPlayer, kBoar, 1, 100);
  absorbed.subDamage[0].absorbed = 40;
  absorbed.blocked = 12;
  AttackerStateInfo crit = Swing(kPlayer, kBoar, 1, 20);
  crit.hitInfo |= 0x8;
  AttackerStateInfo miss = Swing(kPlayer, kBoar, 0, 0);
  miss.hitInfo = 0x1;
  // No damage at all plus the bit 0x10000 selects the full-absorb wording, although the victim
  // state is that of a normal hit.
  AttackerStateInfo absorbOnly = Swing(kPlayer, kBoar, 1, 0);
  absorbOnly.hitInfo = 0x10000;
  AttackerStateInfo noLog = Swing(kPlayer, kBoar, 1, 7);
  noLog.hitInfo |= 0x4000;
  // Absorbed parts past the 32-bit range are held at its end.
  AttackerStateInfo huge = Swing(kPlayer, kBoar, 1, 5);
  // The two parts add up to 4294967294, which does not fit a signed 32-bit number; the line must
  // show 2147483647 and not a wrapped negative.
  huge.subDamage[0].absorbed = INT32_MAX;
  huge.subDamage[1] = {2, 1.0f, 0, INT32_MAX};
  // A nonzero special value silences a swing that would otherwise print 7 damage.
  AttackerStateInfo special = Swing(kPlayer, kBoar, 1, 7);
  special.specialValue = 1;
  struct {
    const char* name;
    AttackerStateInfo info;
    std::string expected;
  } cases[] = {
      {"absorbed and blocked", absorbed, Line(28, "You hit Sample Boar for 100. (40 absorbed) (12 blocked)")},
      {"critical", crit, Line(27, "You crit Sample Boar for 20.")},
      {"hit on the player", Swing(kBoar, kPlayer, 1, 3), Line(37, "Sample Boar hits you for 3.")},
      {"miss", miss, Line(28, "You miss Sample Boar.")},
      {"absorbed only", absorbOnly, Line(28, "You attack. Sample Boar absorbs all the damage.")},
      {"block", Swing(kPlayer, kBoar, 5, 0), Line(28, "You attack. Sample Boar blocks.")},
      {"dodge", Swing(kPlayer, kBoar, 2, 0), Line(28, "You attack. Sample Boar dodges.")},
      {"interrupt", Swing(kPlayer, kBoar, 4, 0), ""},
      {"not logged", noLog, ""},
      {"special", special, ""},
      {"absorbed past the range", huge, Line(28, "You hit Sample Boar for 5. (2147483647 absorbed)")},
      {"victim gone", Swing(kPlayer, 0x99, 1, 5), ""},
  };
  for (const auto& c : cases) {
    LogSwing(c.info);
    EXPECT_EQ(Lines(), c.expected) << c.name;
  }
}

TEST_F(CombatLogTest, AnInterfaceTextOnlyFormatsTheArgumentsItsLineSupplies) {
  // An add-on's text asking for a pointer write, or for a string where a number comes.
  struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"%s hits you for %n.", "%s hits you for %n."},
      {"%s hits you for %s.", "%s hits you for %s."},
      {"%2$d from %1$s", "3 from Sample Boar"},
      {"", "Warning, string COMBATHITOTHERSELF not found in stringfile."},
  };
  for (const auto& c : cases) {
    // The change lasts for this test only, as SetUp runs all the strings again in a new script
    // engine.
    FrameScript_SetGlobalString("COMBATHITOTHERSELF", c.text);
    LogSwing(Swing(kBoar, kPlayer, 1, 3));
    // A text whose tokens do not fit the arguments, a name and a number, is printed unformatted.
    // Numbered tokens may reorder them: %2$d takes the 3 and %1$s the name. An empty text counts
    // as missing and gives a warning under type 24.
    EXPECT_EQ(Lines(), Line(*c.text ? 37 : 24, c.expected)) << c.text;
  }
}

TEST_F(CombatLogTest, SpellLinesChooseTheirWording) {
  CombatLogWriteSpellMiss(8, kBolt, kPlayer, kBoar);
  EXPECT_EQ(Lines(), Line(45, "Your Sample Bolt failed. Sample Boar is immune."));
  // Two silent cases checked together: miss reason 0, and a hidden spell with a reason that would
  // otherwise count.
  CombatLogWriteSpellMiss(0, kBolt, kPlayer, kBoar);
  CombatLogWriteSpellMiss(1, kHidden, kPlayer, kBoar);
  EXPECT_EQ(Lines(), "");
  // Reason 12 has no wording of its own here and falls back to the general "missed" line.
  CombatLogWriteSpellMiss(12, kBolt, kPlayer, kBoar);
  EXPECT_EQ(Lines(), Line(45, "Your Sample Bolt missed Sample Boar."));
  // The player's own start is announced only for spells that leave an aura; a
  // hostile player's always.
  CombatLogWriteSpellStart(kBolt, kPlayer);
  EXPECT_EQ(Lines(), "");
  CombatLogWriteSpellStart(kShield, kPlayer);
  EXPECT_EQ(Lines(), Line(46, "You begin to cast Shield."));
  // The stranger shares the party record, hence the name "Ally"; its type 53 comes from its
  // relation, not its name.
  CombatLogWriteSpellStart(kBolt, kStranger);
  EXPECT_EQ(Lines(), Line(53, "Ally begins to cast Sample Bolt."));
  CombatLogWriteSpellFailed(Unit(kPlayer), kBolt, "Interrupted");
  EXPECT_EQ(Lines(), Line(45, "You fail to cast Sample Bolt: Interrupted."));
  // The victim comes first and the caster second, the reverse of the spell-miss call. The 7 is the
  // damage and the 2 the school, which must have a name in the table.
  CombatLogWriteSpellDamage(kBoar, kPlayer, kBolt, 7, 2, 0, 0, 0);
  EXPECT_EQ(Lines(), Line(45, "Your Sample Bolt hits Sample Boar for 7."));
  // No school name: no line.
  CombatLogWriteSpellDamage(kBoar, kPlayer, kBolt, 7, 5, 0, 0, 0);
  // Fully blocked: the block line only.
  CombatLogWriteSpellDamage(kBoar, kPlayer, kBolt, 0, 2, 0, 4, 0);
  EXPECT_EQ(Lines(), Line(28, "You attack. Sample Boar blocks."));
}

TEST_F(CombatLogTest, AurasOfDeadUnitsDoNotFade) {
  CombatLogWriteAura(Unit(kBoar), kShield, true, 0);
  EXPECT_EQ(Lines(), Line(60, "Sample Boar gains Shield."));
  CombatLogWriteAura(Unit(kBoar), kShield, false, 0);
  EXPECT_EQ(Lines(), Line(66, "Shield fades from Sample Boar."));
  // Health is written straight into the unit's field, with no update message. From here a removed
  // aura is silent, yet a gained one still prints.
  Unit(kBoar)->m_obj[UNIT_FIELD_HEALTH] = 0;
  CombatLogWriteAura(Unit(kBoar), kShield, false, 0);
  EXPECT_EQ(Lines(), "");
  CombatLogWriteAura(Unit(kBoar), kShield, true, 0);
  EXPECT_EQ(Lines(), Line(60, "Sample Boar gains Shield."));
}

TEST_F(CombatLogTest, DeathsAndEnvironmentalDamage) {
  CombatLogWriteUnitDies(kBoar);
  EXPECT_EQ(Lines(), Line(44, "Sample Boar dies."));
  // A kill that will give experience is reported by the experience line instead.
  Unit(kBoar)->m_unitFlags |= UNITFLAG_PENDING_EXPERIENCE;
  CombatLogWriteUnitDies(kBoar);
  // Neither kind 6 with 10 damage nor a fall that costs nothing may print; the single check below
  // covers both and the silent kill.
  CombatLogWriteEnvironmental(kPlayer, 6, 10);
  CombatLogWriteEnvironmental(kPlayer, 2, 0);
  EXPECT_EQ(Lines(), "");
  CombatLogWriteEnvironmental(kPlayer, 2, 10);
  EXPECT_EQ(Lines(), Line(27, "You fall and lose 10 health."));
}

TEST_F(CombatLogTest, TheFileKeepsTheLinesWhileItIsOn) {
  CombatLogSetFileWrite(true);
  // Turning the file on twice announces it twice but leaves it open.
  CombatLogSetFileWrite(true);
  EXPECT_TRUE(CombatLogFileIsOpen());
  EXPECT_EQ(Lines(), Line(25, "Combat being logged") + Line(25, "Combat being logged"));
  LogSwing(Swing(kPlayer, kBoar, 1, 7));
  ASSERT_EQ(FrameScript_ExecuteText("ToggleCombatLogFileWrite()", "toggle"), 1);
  EXPECT_FALSE(CombatLogFileIsOpen());
  EXPECT_EQ(Lines(), Line(27, "You hit Sample Boar for 7.") + Line(25, "Combat not logged"));
  // Read after the toggle has closed the file, so the lines are on disk by then. It must hold the
  // swing but not the notice that logging began.
  std::ifstream in(std::string(OsGetWritePath()) + "/Logs/PlayerCombatLog.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("You hit Sample Boar for 7."), std::string::npos);
  EXPECT_EQ(text.str().find("Combat being logged"), std::string::npos);
  // Lines while the file is off stay in the chat only.
  LogSwing(Swing(kPlayer, kBoar, 1, 8));
  std::ifstream again(std::string(OsGetWritePath()) + "/Logs/PlayerCombatLog.txt");
  std::stringstream after;
  after << again.rdbuf();
  EXPECT_EQ(after.str().find("for 8."), std::string::npos);
}

TEST_F(CombatLogTest, ChatTypesByAffiliation) {
  // Below 79 the four types follow a pattern: a miss is the hit type plus 1, spell damage is the
  // hit type plus 18 and a buff is one more, as in 27, 28, 45, 46. With a creature as source, the
  // target picks the row. An unknown side, class 9, gives 79.
  struct {
    uint32_t source, target, hit, miss, damage, buff;
  } cases[] = {
      {0, 8, 27, 28, 45, 46}, {1, 8, 29, 30, 47, 48}, {3, 8, 31, 32, 49, 50}, {4, 0, 33, 34, 51, 52},
      {7, 0, 35, 36, 53, 54}, {8, 1, 37, 38, 55, 56}, {8, 2, 39, 40, 57, 58}, {8, 8, 41, 42, 59, 60},
      {8, 9, 79, 79, 79, 79}, {9, 0, 79, 79, 79, 79},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombatLogHitChatType(c.source, c.target), c.hit) << c.source << "," << c.target;
    EXPECT_EQ(CombatLogMissChatType(c.source, c.target), c.miss) << c.source << "," << c.target;
    EXPECT_EQ(CombatLogSpellDamageChatType(c.source, c.target), c.damage) << c.source << "," << c.target;
    EXPECT_EQ(CombatLogSpellBuffChatType(c.source, c.target), c.buff) << c.source << "," << c.target;
  }
  EXPECT_EQ(CombatLogPeriodicDamageChatType(1), 69u);
  EXPECT_EQ(CombatLogPeriodicBuffChatType(8), 78u);
  EXPECT_EQ(CombatLogPeriodicDamageChatType(9), 79u);
  // Deaths know only two types, and the border runs between classes 5 and 6.
  EXPECT_EQ(CombatLogDeathChatType(5), 43u);
  EXPECT_EQ(CombatLogDeathChatType(6), 44u);
  EXPECT_EQ(CombatLogAuraGoneChatType(3), 65u);
  EXPECT_EQ(CombatLogDamageShieldChatType(1), 62u);
  EXPECT_EQ(CombatLogGetSpellKind(kBolt), 2u);
  EXPECT_EQ(CombatLogGetSpellKind(kShield), 1u);
}
