// The buff display over the player's aura fields: the list keeps its order while
// auras come and go, the filters, the times the server gives (on an injected clock),
// which spells are listed, the texture, cancelling, and bad indices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "BuffFrame.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerDispatch.h"
#include "PlayerPanelHooks.h"
#include "SClock.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "SpellPanelsInstall.h"
#include "SpellPanelsTestJoins.h"
#include "TableRows.h"

namespace {

using tablerows::Load;
using tablerows::Row;

// Spells: A..E plain buffs of 30 s, a debuff, a passive aura, spells that are
// never listed, one without a row, one that lasts until cancelled.
const int32_t kA = 9101, kB = 9102, kC = 9103, kD = 9104, kE = 9105, kDebuff = 9110, kPassive = 9111, kHidden = 9120,
              kHiddenEx = 9121, kNoRow = 9130, kForever = 9140, kNoDuration = 9141, kAreaAura = 9142;
// Row ids in the duration table: 1 holds 30000 ms and 2 holds -1, which stands for no end.
const int32_t kDuration30 = 1, kDurationForever = 2;

const uint64_t kPlayer = 0x7;
// The test's clock in microseconds: the tests move it by 12500000 for 12.5 seconds. It is never
// set back between tests, so they rely on differences only.
uint64_t s_now = 5000000000ull;
uint64_t Clock() { return s_now; }

// One aura as SetAuras writes it into the player's fields; flags takes the low four bits.
struct AURA {
  uint32_t slot;
  int32_t spell;
  uint32_t flags;  // 0x8 in use, 0x1 cancellable
};

class BuffFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock is replaced before anything else runs, so that no time is taken from the real one.
    SClockSetSource(Clock);
    LoadTables();
    objtest::EnterWorld(&m_client);
    ClientServices_Initialize(nullptr);
    s_sent = &m_sent;
    NETCLIENTDOUBLE net = {};
    // The bytes are copied out while the message exists. The lambda has no captures, so it reaches
    // the fixture's list through the static s_sent.
    net.send = [](const CDataStore* msg) { s_sent->emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"PLAYER_AURAS_CHANGED"});
    testupdate::Move move;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, move, {}, 0x1)});
    // The panel reads the active player's fields, so a test without the object would prove
    // nothing.
    ASSERT_TRUE(ClntObjMgrObjectPtr(kPlayer, __FILE__, __LINE__));
    // Must come before the next three lines, which call through the slots it fills.
    SpellPanelsTestInstall();
    GameUIScriptModule(GAMEUISCRIPT_BUFFS).registerFunctions();
    GameUIModule(GAMEUIMODULE_BUFFS).initialize();
    GameUIModule(GAMEUIMODULE_BUFFS).enterWorld();
    // Drops the events of entering the world.
    m_events.Take();
  }
  void TearDown() override {
    // These two calls go through the module slots and so must run before SpellPanelsRemove empties
    // them.
    GameUIModule(GAMEUIMODULE_BUFFS).leaveWorld();
    GameUIScriptModule(GAMEUISCRIPT_BUFFS).unregisterFunctions();
    SpellPanelsRemove();
    PlayerSetPanelHooks(nullptr);
    m_events.Stop();
    objtest::LeaveWorld();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    // The double goes before s_sent is cleared, because its send function writes through that
    // pointer.
    NetClientDoubleSet(nullptr);
    ClientServices_Destroy();
    s_sent = nullptr;
    SClockSetSource(nullptr);
  }
  bool Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }
  // Result n (from 1) of a script call as text; "<error>" when the call fails.
  std::string Value(const std::string& call, int result = 1) {
    // The call is wrapped in a table so that any one of its results can be picked by number.
    // Wanting result 2 of GetPlayerBuff(0) runs "local r = {GetPlayerBuff(0)} probe =
    // tostring(r[2])"; a nil result becomes the text "nil".
    if (!Run("local r = {" + call + "} probe = tostring(r[" + std::to_string(result) + "])")) return "<error>";
    const char* text = nullptr;
    return FrameScript_GetGlobalString("probe", &text) && text ? text : "nil";
  }
  std::vector<std::vector<uint8_t>> TakeSent() {
    std::vector<std::vector<uint8_t>> sent;
    // The swap leaves m_sent empty, so each message is returned once.
    sent.swap(m_sent);
    return sent;
  }
  static void LoadTables() {
    static bool s_loaded = false;
    // The tables are global and outlive a test, so the first test loads them for the whole run.
    if (s_loaded) return;
    s_loaded = true;
    objtest::LoadRaceTable();
    LoadSpells();
  }
  static void LoadSpells() {
    dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
    // These seven rows differ only in id and icon, so a difference between them in the filter test
    // cannot come from another column. The icon is the id less 9100: kA gets 1, while kDebuff gets
    // 10, which has no icon row.
    for (int32_t spell : {kA, kB, kC, kD, kE, kDebuff, kPassive})
      Row(spells, {{0, spell}, {26, kDuration30}, {108, spell - 9100}});
    // This bit in column 5, and the one in column 6 on the next row, keep a spell off the list.
    Row(spells, {{0, kHidden}, {5, 0x80}, {26, kDuration30}});
    Row(spells, {{0, kHiddenEx}, {6, int32_t(0x10000000)}, {26, kDuration30}});
    Row(spells, {{0, kForever}, {26, kDurationForever}});
    // No duration id at all, which the panel treats like a duration without end.
    Row(spells, {{0, kNoDuration}});
    Row(spells, {{0, kAreaAura}, {26, kDuration30}, {57, 35}});
    Load(&g_spellDB, spells);
    dbtest::KdbcWriter durations(SpellDurationRec::kColumnKinds);
    Row(durations, {{0, kDuration30}, {1, 30000}, {3, 30000}});
    Row(durations, {{0, kDurationForever}, {1, -1}, {3, -1}});
    Load(&g_spellDurationDB, durations);
    dbtest::KdbcWriter icons(SpellIconRec::kColumnKinds);
    for (int32_t id = 1; id <= 5; ++id) Row(icons, {{0, id}}, {{1, "Interface\\Icons\\Buff" + std::to_string(id)}});
    Load(&g_spellIconDB, icons);
  }
  // The player's auras become exactly these, sent as one update of the fields.
  void SetAuras(const std::vector<AURA>& auras) {
    testupdate::Fields fields;
    // Slots not named must be zeroed explicitly, because a values update changes only the fields
    // it carries.
    for (uint32_t slot = 0; slot < UNIT_FIELD_AURA_SLOTS; ++slot) fields[UNIT_FIELD_AURA + slot] = 0;
    for (uint32_t word = 0; word < UNIT_FIELD_AURA_SLOTS / 8; ++word) fields[UNIT_FIELD_AURAFLAGS + word] = 0;
    for (const AURA& aura : auras) {
      fields[UNIT_FIELD_AURA + aura.slot] = uint32_t(aura.spell);
      // Flags take four bits a slot, eight slots to a word: slot 5 with 0x9 sets 0x900000 in word
      // 0, and slot 32 starts word 4. The "or" keeps the neighbours that share the word.
      fields[UNIT_FIELD_AURAFLAGS + aura.slot / 8] |= aura.flags << (4 * (aura.slot % 8));
    }
    objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, fields)});
  }
  // The listed spells in display order.
  static std::vector<int32_t> Listed() {
    std::vector<int32_t> spells;
    BUFFENTRY entry;
    // Stops at the first index without an entry, so the list has to be free of gaps.
    for (uint32_t i = 0; BuffFrameGetBuff(i, &entry); ++i) spells.push_back(entry.spell);
    return spells;
  }
  void ReceiveDuration(uint8_t slot, uint32_t milliseconds) {
    CDataStore msg;
    // The wire layout is a slot byte followed by a 32-bit time in milliseconds.
    msg.Put8(slot).Put32(milliseconds);
    msg.Finalize();
    PlayerOnMessage(nullptr, SMSG_UPDATE_AURA_DURATION, 0, &msg);
  }
  std::string AurasChanged() { return m_events.Take(); }

  NetClient m_client;
  ScriptEventRecorder m_events;
  std::vector<std::vector<uint8_t>> m_sent;
  static std::vector<std::vector<uint8_t>>* s_sent;
};

std::vector<std::vector<uint8_t>>* BuffFrameTest::s_sent = nullptr;

}  // namespace

TEST_F(BuffFrameTest, AurasKeepTheirPlaceAndNewOnesGoToTheEnd) {
  SetAuras({{0, kA, 0x9}, {1, kB, 0x9}, {2, kC, 0x9}});
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kA, kB, kC}));
  EXPECT_EQ(AurasChanged(), "PLAYER_AURAS_CHANGED;");
  // B's slot is cleared and C moves up in the list, though it stays in slot 2.
  SetAuras({{0, kA, 0x9}, {2, kC, 0x9}});
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kA, kC}));
  // D takes B's old slot, below C's, yet is listed after C.
  SetAuras({{0, kA, 0x9}, {1, kD, 0x9}, {2, kC, 0x9}});
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kA, kC, kD}));
  // A moving to another slot keeps its place; the entry follows the slot.
  SetAuras({{5, kA, 0x9}, {1, kD, 0x9}, {2, kC, 0x9}, {7, kC, 0x9}});
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kA, kC, kD}));  // C in two slots is listed once
  BUFFENTRY entry;
  ASSERT_TRUE(BuffFrameGetBuff(0, &entry));
  EXPECT_EQ(entry.auraSlot, 5);
  EXPECT_EQ(Value("GetPlayerBuff(2)"), "2");
  // Entry 1 is kC, whose icon row 3 gives this path.
  EXPECT_EQ(Value("GetPlayerBuffTexture(1)"), "Interface\\Icons\\Buff3");
  EXPECT_EQ(Value("GetPlayerBuffTexture(3)"), "nil");  // an empty entry
}

TEST_F(BuffFrameTest, FiltersSelectByKindAndByCancelling) {
  // The list is A, B, C, the debuff, the passive: entries 0 to 4. kB and the last two carry the
  // same flags, so slots 32 and 40 are what set their kinds apart. With HELPFUL|CANCELABLE only A
  // and C remain, so position 1 returns entry 2, the index in the full list.
  SetAuras({{0, kA, 0x9}, {1, kB, 0x8}, {2, kC, 0x9}, {32, kDebuff, 0x8}, {40, kPassive, 0x8}});
  const struct {
    const char* call;
    const char* index;
  } cases[] = {
      {"GetPlayerBuff(0, 'HARMFUL')", "3"},
      {"GetPlayerBuff(0, 'harmful')", "3"},
      {"GetPlayerBuff(0, 'CANCELABLE')", "-1"},  // no kind named: nothing
      {"GetPlayerBuff(1, 'HELPFUL|CANCELABLE')", "2"},
      {"GetPlayerBuff(0, 'HELPFUL NOT_CANCELABLE')", "1"},
      {"GetPlayerBuff(0, 'PASSIVE')", "4"},
      {"GetPlayerBuff(1, 'HARMFUL|PASSIVE|SOMETHING')", "4"},
      {"GetPlayerBuff(4)", "4"},
      {"GetPlayerBuff(5)", "-1"},
      {"GetPlayerBuff(-1)", "-1"},
      {"GetPlayerBuff(1e12)", "-1"},
      {"GetPlayerBuff(0.9, 'HARMFUL')", "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.call), c.index) << c.call;
  // A search that finds nothing still gives a second result, 0.
  EXPECT_EQ(Value("GetPlayerBuff(0, 'CANCELABLE')", 2), "0");
}

TEST_F(BuffFrameTest, TheServersDurationCountsDownAndEndsAtZero) {
  SetAuras({{3, kA, 0x9}});
  ReceiveDuration(3, 30000);
  EXPECT_EQ(Value("GetPlayerBuffTimeLeft(0)"), "30");
  EXPECT_TRUE(BuffFrameHasExpiry(0));
  // 12.5 seconds pass, leaving 17.5 of the 30.
  s_now += 12500000;
  EXPECT_EQ(Value("GetPlayerBuffTimeLeft(0)"), "17.5");
  // 32.5 seconds have now passed in all; the time stops at 0 and does not go below or wrap.
  s_now += 20000000;
  EXPECT_EQ(Value("GetPlayerBuffTimeLeft(0)"), "0");
  // A slot past the aura slots is ignored.
  ReceiveDuration(56, 30000);
  ReceiveDuration(255, 30000);
  EXPECT_EQ(Value("GetPlayerBuffTimeLeft(0)"), "0");
}

TEST_F(BuffFrameTest, ACutDurationMessageSetsNoTime) {
  SetAuras({{3, kA, 0x9}});
  // Slot 3 and 30000 ms: 0x7530 with the low byte first.
  const std::vector<uint8_t> full = {3, 0x30, 0x75, 0, 0};
  // Runs from an empty message to one that lacks its last byte.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    CDataStore msg;
    if (cut) msg.PutData(full.data(), uint32_t(cut));
    msg.Finalize();
    PlayerOnMessage(nullptr, SMSG_UPDATE_AURA_DURATION, 0, &msg);
    EXPECT_FALSE(BuffFrameHasExpiry(0)) << cut;
  }
  // The whole message does set a time, so the cuts above failed for their length and not for the
  // slot.
  ReceiveDuration(3, 30000);
  EXPECT_TRUE(BuffFrameHasExpiry(0));
}

TEST_F(BuffFrameTest, ANewAuraInASlotNeverShowsTheOldOnesTime) {
  SetAuras({{3, kA, 0x9}});
  ReceiveDuration(3, 30000);
  // Sent as an update of its own, so the slot is seen empty before kB arrives.
  SetAuras({});
  SetAuras({{3, kB, 0x9}});
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kB}));
  EXPECT_FALSE(BuffFrameHasExpiry(0));
  EXPECT_EQ(Value("GetPlayerBuffTimeLeft(0)"), "0");
  // One aura replacing another in place loses the old time too.
  ReceiveDuration(3, 20000);
  // Here the slot is never empty: only the spell in it changes, and that alone must drop the time.
  SetAuras({{3, kC, 0x9}});
  EXPECT_FALSE(BuffFrameHasExpiry(0));
  // A duration that comes before the aura's fields belongs to the aura that arrives.
  SetAuras({});
  // Slot 4 is still empty. The time must be kept for the aura that comes next, unlike one left
  // over from an aura that has gone.
  ReceiveDuration(4, 15000);
  SetAuras({{4, kD, 0x9}});
  EXPECT_EQ(Value("GetPlayerBuffTimeLeft(0)"), "15");
}

TEST_F(BuffFrameTest, HiddenSpellsAreNeverListedAndARowlessOneIs) {
  // Slot by slot: hidden by column 5, hidden by column 6, no table row, not in use, and spell 0
  // with its flags set.
  SetAuras({{0, kHidden, 0x9}, {1, kHiddenEx, 0x9}, {2, kNoRow, 0x9}, {3, kA, 0x1}, {4, 0, 0x9}});
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kNoRow}));  // A's slot is not in use (no 0x2/0x4/0x8)
  EXPECT_EQ(Value("GetPlayerBuffTexture(0)"), "nil");
}

TEST_F(BuffFrameTest, UntilCancelledFollowsTheSpellsDuration) {
  // Entry 0 has a 30 second row, entry 1 a row of -1, entry 2 no row and entry 3 a 30 second area
  // aura.
  SetAuras({{0, kA, 0x9}, {1, kForever, 0x9}, {2, kNoDuration, 0x9}, {3, kAreaAura, 0x9}});
  const struct {
    const char* call;
    const char* untilCancelled;
  } cases[] = {
      {"GetPlayerBuff(0)", "0"},
      {"GetPlayerBuff(1)", "1"},
      {"GetPlayerBuff(2)", "1"},
      {"GetPlayerBuff(3)", "0"},  // the area aura in a cancellable slot runs its time
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.call, 2), c.untilCancelled) << c.call;
  // Not cancellable with an area aura effect: until cancelled.
  SetAuras({{0, kA, 0x9}, {1, kForever, 0x9}, {2, kNoDuration, 0x9}, {3, kAreaAura, 0x8}});
  EXPECT_EQ(Value("GetPlayerBuff(3)", 2), "1");
}

TEST_F(BuffFrameTest, CancellingAsksOnlyForCancellableHelpfulAuras) {
  SetAuras({{0, kA, 0x9}, {1, kB, 0x8}, {32, kDebuff, 0x9}});
  // Clears earlier messages so that the checks below count only the cancel requests.
  TakeSent();
  // Entry 1 lacks the cancellable bit, entry 2 has it but is harmful, and 3 is the first past the
  // list.
  for (const char* nothing : {"CancelPlayerBuff(1)", "CancelPlayerBuff(2)", "CancelPlayerBuff(3)",
                              "CancelPlayerBuff(-1)", "CancelPlayerBuff(56)", "CancelPlayerBuff(1e300)"}) {
    ASSERT_TRUE(Run(nothing)) << nothing;
    EXPECT_TRUE(TakeSent().empty()) << nothing;
  }
  ASSERT_TRUE(Run("CancelPlayerBuff(0)"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // Four bytes of opcode, then the spell id, both low byte first: kA is 9101, or 0x238D, so its
  // bytes are 0x8D, 0x23, 0, 0. The message names the spell and not the slot.
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{uint8_t(CMSG_CANCEL_AURA), uint8_t(CMSG_CANCEL_AURA >> 8), 0, 0, uint8_t(kA),
                                           uint8_t(kA >> 8), 0, 0}));
}

TEST_F(BuffFrameTest, BadArgumentsRaiseTheUsageOrGiveNil) {
  // A missing argument or one of the wrong type raises an error; a number out of range, as in the
  // next loop, gives nil.
  for (const char* call : {"GetPlayerBuff()", "GetPlayerBuff('x')", "GetPlayerBuffTexture()",
                           "GetPlayerBuffTimeLeft({})", "CancelPlayerBuff()"})
    EXPECT_FALSE(Run(call)) << call;
  SetAuras({{0, kA, 0x9}});
  // 4294967296 is 2 to the 32nd: cut to 32 bits it would become 0 and wrongly find the aura in
  // entry 0.
  for (const char* call : {"GetPlayerBuffTexture(-1)", "GetPlayerBuffTexture(56)", "GetPlayerBuffTimeLeft(56)",
                           "GetPlayerBuffTimeLeft(-5)", "GetPlayerBuffTimeLeft(4294967296)"})
    EXPECT_EQ(Value(call), "nil") << call;
  BUFFENTRY entry;
  for (uint32_t past : {1u, 55u, 56u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(BuffFrameGetBuff(past, &entry)) << past;
    // A failed lookup still writes the entry, with -1 for the slot, so a caller does not read a
    // stale one.
    EXPECT_EQ(entry.auraSlot, -1) << past;
    EXPECT_EQ(BuffFrameGetTimeLeft(past), 0u) << past;
  }
}

TEST_F(BuffFrameTest, OutsideTheWorldTheListStaysAndFollowsNothing) {
  SetAuras({{0, kA, 0x9}});
  m_events.Take();
  GameUIModule(GAMEUIMODULE_BUFFS).leaveWorld();
  SetAuras({{0, kA, 0x9}, {1, kB, 0x9}});
  EXPECT_EQ(AurasChanged(), "");
  // The list is kept on leaving but no longer follows the fields, so kB is missing.
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kA}));
  // Entering twice watches the fields once.
  GameUIModule(GAMEUIMODULE_BUFFS).enterWorld();
  GameUIModule(GAMEUIMODULE_BUFFS).enterWorld();
  // Entering reads the fields afresh and picks up kB, which arrived while nothing was watching.
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kA, kB}));
  m_events.Take();
  SetAuras({{1, kB, 0x9}});
  // One event for one update shows that the second enterWorld added no second watch.
  EXPECT_EQ(AurasChanged(), "PLAYER_AURAS_CHANGED;");
  EXPECT_EQ(Listed(), (std::vector<int32_t>{kB}));
  // Initialize empties the list and forgets the times.
  ReceiveDuration(1, 30000);
  // Called on its own, without entering again, so the list stays empty although the player still
  // has kB.
  GameUIModule(GAMEUIMODULE_BUFFS).initialize();
  EXPECT_EQ(Listed(), (std::vector<int32_t>{}));
}

TEST_F(BuffFrameTest, TheInstallFillsTheSlotsAndThePlayersTable) {
  EXPECT_EQ(GameUIModule(GAMEUIMODULE_BUFFS).enterWorld, &BuffFrameEnterWorld);
  EXPECT_EQ(GameUIModule(GAMEUIMODULE_BUFFS).leaveWorld, &BuffFrameLeaveWorld);
  EXPECT_EQ(GameUIScriptModule(GAMEUISCRIPT_BUFFS).registerFunctions, &BuffFrameRegisterScriptFunctions);
  // This slot belongs to the player's own hook table and carries the duration message to the buff
  // list.
  EXPECT_EQ(PlayerPanelHooks().buffFrameSetEndTime, &BuffFrameSetEndTime);
  SpellPanelsRemove();
  EXPECT_EQ(GameUIModule(GAMEUIMODULE_BUFFS).enterWorld, nullptr);
  // Fills the slots again because TearDown calls leaveWorld and unregisterFunctions through them
  // and would otherwise call null.
  SpellPanelsTestInstall();
}
