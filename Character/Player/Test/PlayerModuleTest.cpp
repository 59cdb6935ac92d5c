// The player module: its registrations across world entries, proficiencies, the
// weapon-skill spells, the small-message dispatch (reads, refusals, rolls, level-up)
// and the field reactions and timers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "ClientDBRead.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerDispatch.h"
#include "PlayerFields.h"
#include "PlayerMessages.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"
#include "Tutorials.h"

using testupdate::Bytes;

namespace {

// No test creates an object with this GUID, so its name can only come from a name query answer.
const uint64_t kRoller = 0x0000000000000077ull;
const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kItem = 0x4000000000000300ull;
// The player block's first word: after the object's 6 words and the unit's 158.
const uint32_t kPlayerWord = 6 + 158;

// The numbers matter: 300 and 301 share one weapon bit to test which comes first, and the active
// mace spell stands before the passive one.
enum : int32_t {
  kAxeSkill = 300,
  kAxeSkillLater = 301,
  kTwoBitSkill = 302,
  kDefense = 303,
  kActiveMace = 304,
  kMaceSkill = 305,
};

// Spell columns these tests write.
enum : size_t { kColAttributes = 5, kColEquippedClass = 54, kColEquippedMask = 55, kColEffect0 = 56 };

// Builds a table file in memory and passes it to the given loader. String columns are written
// empty and columns past the end of a row become 0, so a row need only reach its last interesting
// column. A failed assertion leaves just this function; the caller goes on.
void LoadTable(const char* kinds, const std::vector<std::vector<int32_t>>& rows, bool (*load)(CClientDBFile*)) {
  dbtest::KdbcWriter writer(kinds);
  for (const std::vector<int32_t>& row : rows) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str("");
      else
        writer.I32(c < row.size() ? row[c] : 0);
    }
  }
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(load(&file));
}

// The row ends at the first effect column, 57 values in all; LoadTable fills the columns after it
// with zeros.
std::vector<int32_t> SpellRow(int32_t id, int32_t attributes, int32_t itemClass, int32_t mask, int32_t effect) {
  std::vector<int32_t> row(kColEffect0 + 1, 0);
  row[0] = id;
  row[kColAttributes] = attributes;
  row[kColEquippedClass] = itemClass;
  row[kColEquippedMask] = mask;
  row[kColEffect0] = effect;
  return row;
}

// The tables are global and stay loaded between tests, so one load serves the whole run. The flag
// is set before loading, so a failed load is not tried again.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // Weapon sub-classes 0..7 and an armour row with a larger number that must not count.
  std::vector<std::vector<int32_t>> subClasses;
  for (int32_t s = 0; s < 8; ++s) subClasses.push_back({2, s});
  subClasses.push_back({4, 20});
  LoadTable(ItemSubClassRec::kColumnKinds, subClasses,
            [](CClientDBFile* file) { return g_itemSubClassDB.LoadFrom(file); });
  // Attribute 0x40 marks the passive spells and the mask has one bit per weapon sub-class: (1 <<
  // 2) | (1 << 3) covers sub-classes 2 and 3. The defense row is told apart by its effect, 26, and
  // names no weapon.
  LoadTable(SpellRec::kColumnKinds,
            {SpellRow(kAxeSkill, 0x40, 2, 1 << 0, 0), SpellRow(kAxeSkillLater, 0x40, 2, 1 << 0, 0),
             SpellRow(kTwoBitSkill, 0x40, 2, (1 << 2) | (1 << 3), 0), SpellRow(kDefense, 0x40, 0, 0, 26),
             SpellRow(kActiveMace, 0, 2, 1 << 4, 0), SpellRow(kMaceSkill, 0x40, 2, 1 << 4, 0)},
            [](CClientDBFile* file) { return g_spellDB.LoadFrom(file); });
}

// Writes an event as NAME:arg1,arg2; and stops at the first nil, so arguments after a nil are not
// recorded. Nine arguments are the limit.
const char kRecord[] =
    "local t = event for i = 1, 9 do local a = getglobal('arg' .. i) if a == nil then break end "
    "t = t .. (i == 1 and ':' or ',') .. tostring(a) end recorded = (recorded or '') .. t .. ';'";

// Sets up a world connection, the script engine with its event recorder, and both halves of the
// player module, so messages can be delivered through the handlers the module registered itself.
class PlayerModuleTest : public ::testing::Test {
protected:
  // The world is entered before the module starts, because the handlers are kept on the
  // connection. The log length is taken last, so lines logged by the set-up do not count as new.
  void SetUp() override {
    LoadTables();
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start(kRecord);
    ClientServices_Initialize(nullptr);
    PlayerInitialize();
    PlayerClientInitialize();
    m_logLines = objtest::ConnectionLog().size();
  }
  // Undoes the set-up in reverse: the module goes while the connection still exists, and the
  // recorder stops before the script engine is destroyed.
  void TearDown() override {
    PlayerClientShutdown();
    PlayerShutdown();
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
  }

  // Runs the registered handler on a body; returns how many bytes it read.
  uint32_t Deliver(NETMESSAGE msgId, const Bytes& body) {
    // Looking the handler up in the connection's table also tests its registration. An absent one
    // fails the expectation and is then skipped rather than called.
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[msgId];
    EXPECT_NE(handler, nullptr) << msgId;
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    if (handler) handler(nullptr, msgId, 0, &msg);
    return msg.m_read;
  }
  // The connection log is shared and keeps growing, so only the difference from the length at
  // set-up belongs to this test.
  size_t NewLogLines() const { return objtest::ConnectionLog().size() - m_logLines; }

  NetClient m_client;
  ScriptEventRecorder m_events;
  size_t m_logLines = 0;
};

// The table's opcodes that hold their handler now.
uint32_t RegisteredCount() {
  uint32_t count = 0;
  // The comparison adds 1 or 0. A slot that holds some other function does not count, so an
  // overwritten registration shows up as a lower number.
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i)
    count += g_clientConnection->m_handlers[PlayerMessageOpcode(i)] == PlayerMessageHandler(i);
  return count;
}

TEST_F(PlayerModuleTest, EveryOpcodeHasOneHandlerAgainAfterReentry) {
  // The set drops duplicates; 114 entries in both the table and the set prove that no opcode is
  // listed twice.
  std::set<uint32_t> opcodes;
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i) opcodes.insert(PlayerMessageOpcode(i));
  ASSERT_EQ(PlayerMessageCount(), 114u);
  ASSERT_EQ(opcodes.size(), 114u);
  // Two rounds show that a shutdown leaves nothing behind that hinders the next entry. The last
  // step of a round starts the module again, which the next round and TearDown need.
  for (int entry = 0; entry < 2; ++entry) {
    EXPECT_EQ(RegisteredCount(), 114u);
    PlayerClientShutdown();
    PlayerShutdown();
    EXPECT_EQ(RegisteredCount(), 0u);
    PlayerInitialize();
    PlayerClientInitialize();
  }
}

TEST_F(PlayerModuleTest, ProficiencyIsStoredBelowClass16AndPrintedInEightDigits) {
  dbtest::CaptureConsole();
  // Five bytes read: one for the item class and four for the mask.
  EXPECT_EQ(Deliver(SMSG_SET_PROFICIENCY, Bytes().u8(3).u32(0x10)), 5u);
  EXPECT_EQ(PlayerGetItemProficiency(3), 0x10u);
  ASSERT_FALSE(dbtest::ConsoleLines().empty());
  EXPECT_EQ(dbtest::ConsoleLines().back(), "Proficiency in item class 3 set to 00000010");
  Deliver(SMSG_SET_PROFICIENCY, Bytes().u8(20).u32(0xFF));
  EXPECT_EQ(PlayerGetItemProficiency(20), 0u);
  // A cut body changes nothing and is logged once.
  Deliver(SMSG_SET_PROFICIENCY, Bytes().u8(3).u16(1));
  EXPECT_EQ(PlayerGetItemProficiency(3), 0x10u);
  // Counted over the whole test, so the class 20 message, which is ignored but complete, must not
  // have logged anything.
  EXPECT_EQ(NewLogLines(), 1u);
}

TEST_F(PlayerModuleTest, WeaponSkillSpellsTakeSingleBitPassiveSpellsEarliestFirst) {
  // Spells 300 and 301 both carry only bit 0; the earlier one is kept.
  EXPECT_EQ(PlayerGetWeaponSkillSpell(0), uint32_t(kAxeSkill));
  EXPECT_EQ(PlayerGetWeaponSkillSpell(2), 0u);  // two bits: nothing
  EXPECT_EQ(PlayerGetWeaponSkillSpell(3), 0u);
  EXPECT_EQ(PlayerGetWeaponSkillSpell(4), uint32_t(kMaceSkill));  // the active spell does not count
  // Sub-class 20 exists in the table, but under item class 4, so it must not widen the range of
  // weapon sub-classes.
  EXPECT_EQ(PlayerGetWeaponSkillSpell(20), 0u);                   // beyond the weapon sub-classes
  EXPECT_EQ(PlayerGetDefenseSkillSpell(), uint32_t(kDefense));
}

TEST_F(PlayerModuleTest, ShortMessagesAreRefusedWithOneLogLineAndNoAction) {
  // Each body breaks off before its last field: the roll has its three numbers but no GUID, and
  // the ticket text has no terminating zero.
  const struct {
    NETMESSAGE msgId;
    Bytes body;
  } cases[] = {
      {SMSG_LEVELUP_INFO, Bytes().u32(10).u32(5)},
      {SMSG_GMTICKET_SYSTEMSTATUS, Bytes().u16(1)},
      {SMSG_OPEN_CONTAINER, Bytes().u32(1)},
      {MSG_RANDOM_ROLL, Bytes().u32(1).u32(100).u32(50)},
      {SMSG_INVENTORY_CHANGE_FAILURE, Bytes().u8(1).u16(7)},
      {SMSG_START_MIRROR_TIMER, Bytes().u32(1).u32(10)},
      {SMSG_ITEM_ENCHANT_TIME_UPDATE, Bytes().u64(5).u32(1)},
      {SMSG_GMTICKET_GETTICKET, Bytes().u32(6).u8('a')},
  };
  for (const auto& c : cases) {
    size_t before = objtest::ConnectionLog().size();
    uint32_t read = Deliver(c.msgId, c.body);
    // Even a refused message is read to its end, for example 12 of 12 bytes for the roll.
    EXPECT_EQ(read, uint32_t(c.body.b.size())) << c.msgId;
    EXPECT_EQ(objtest::ConnectionLog().size(), before + 1) << c.msgId;
    EXPECT_EQ(m_events.Take(), "") << c.msgId;
  }
}

TEST_F(PlayerModuleTest, InventoryFailureReadsTheLevelOnlyForResultOne) {
  // Result 1 is followed by the level, two GUIDs and a byte: 1 + 4 + 8 + 8 + 1 = 22 bytes, all
  // read.
  Bytes withLevel = Bytes().u8(1).u32(12).u64(0x100).u64(0x200).u8(4);
  EXPECT_EQ(Deliver(SMSG_INVENTORY_CHANGE_FAILURE, withLevel), uint32_t(withLevel.b.size()));
  // Result 0 ends the reading after its own byte. The GUID left over is no error, so no line is
  // logged.
  EXPECT_EQ(Deliver(SMSG_INVENTORY_CHANGE_FAILURE, Bytes().u8(0).u64(0x100)), 1u);
  EXPECT_EQ(NewLogLines(), 0u);
}

TEST_F(PlayerModuleTest, LevelTenTriggersFiveTutorialsInOrderAndPassesOne) {
  // The tutorial bits arrive first (none seen).
  CDataStore flags;
  for (int i = 0; i < 8; ++i) flags.Put32(uint32_t(0));
  flags.Finalize();
  TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, &flags);
  // The active player has to exist before the level-up arrives; the events of its creation are
  // then discarded.
  objtest::DispatchUpdate(&m_client, {testupdate::Create(0x42, 4, testupdate::Move(), {}, 0x1)});
  m_events.Take();
  Bytes body;
  body.u32(10).u32(20);
  // The body is 12 words: 10, 20, then 1 to 10. The words 2 to 5 do not show up in the event,
  // which goes on with 6 to 10. The tutorials have to come before PLAYER_LEVEL_UP.
  for (uint32_t i = 0; i < 10; ++i) body.u32(i + 1);
  Deliver(SMSG_LEVELUP_INFO, body);
  EXPECT_EQ(m_events.Take(),
            "TUTORIAL_TRIGGER:13;TUTORIAL_TRIGGER:23;TUTORIAL_TRIGGER:14;TUTORIAL_TRIGGER:3;TUTORIAL_TRIGGER:22;"
            "PLAYER_LEVEL_UP:10,20,1,1,6,7,8,9,10;");
}

TEST_F(PlayerModuleTest, RollOfAnUncachedPlayerPrintsOnceTheNameArrives) {
  FrameScript_ExecuteText("RANDOM_ROLL_RESULT = '%s rolls %d (%d-%d)'", "test");
  // The range 1 to 100 and the result 42, then the roller. With the name unknown the line has to
  // wait, so no event may come yet.
  Deliver(MSG_RANDOM_ROLL, Bytes().u32(1).u32(100).u32(42).u64(kRoller));
  EXPECT_EQ(m_events.Take(), "");
  // The name answer: GUID, name, race, sex, class, one further byte.
  CDataStore answer;
  answer.Put64(kRoller).PutString("Roller").Put32(uint32_t(1)).Put32(uint32_t(0)).Put32(uint32_t(1)).Put8(uint8_t(0));
  answer.Finalize();
  NameQueryResponseHandler(nullptr, SMSG_NAME_QUERY_RESPONSE, 0, &answer);
  std::string events = m_events.Take();
  // rfind with position 0 tests for a prefix; the chat event carries further arguments that do not
  // matter here.
  EXPECT_EQ(events.rfind("CHAT_MSG_SYSTEM:Roller rolls 42 (1-100),", 0), 0u) << events;
}

TEST_F(PlayerModuleTest, MirrorTimersNameTheirKinds) {
  FrameScript_ExecuteText("BREATH_LABEL = 'Breath'", "test");
  // Kind 1 is BREATH, and its label comes from the script global set above. 0xFFFFFFFF has to
  // reach the script as -1, so that field is signed.
  Deliver(SMSG_START_MIRROR_TIMER, Bytes().u32(1).u32(30).u32(60).u32(0xFFFFFFFF).u8(0).u32(0));
  // Kind 9 has no name and is reported as UNKNOWN instead of being dropped.
  Deliver(SMSG_PAUSE_MIRROR_TIMER, Bytes().u32(9).u8(1));
  Deliver(SMSG_STOP_MIRROR_TIMER, Bytes().u32(2));
  EXPECT_EQ(m_events.Take(),
            "MIRROR_TIMER_START:BREATH,30,60,-1,0,Breath;MIRROR_TIMER_PAUSE:UNKNOWN,1;"
            "MIRROR_TIMER_STOP:FEIGNDEATH;");
  // Stops all three kinds in number order, whether or not they were started: no message here ever
  // started EXHAUSTION.
  PlayerStopMirrorTimers();
  EXPECT_EQ(m_events.Take(), "MIRROR_TIMER_STOP:EXHAUSTION;MIRROR_TIMER_STOP:BREATH;MIRROR_TIMER_STOP:FEIGNDEATH;");
}

// A signed 32-bit tick distance holds 2147483647 ms, so the cap is 2147483 seconds. Thirty days
// are 2592000 seconds, or 2592000000 ms, which would turn negative. 0xFFFFFFFF is capped as a
// large value, not taken for -1.
TEST_F(PlayerModuleTest, ItemTimesStayAheadOfTheWrappingTickCount) {
  const struct {
    uint32_t seconds;
    int32_t clamped;
  } cases[] = {{0, 0}, {60, 60}, {30u * 24 * 3600, 2147483}, {0xFFFFFFFFu, 2147483}};
  for (const auto& c : cases) {
    int32_t clamped = PlayerClampItemSeconds(c.seconds);
    EXPECT_EQ(clamped, c.clamped) << c.seconds;
    // The end tick's signed distance from any now stays positive.
    EXPECT_GE(int32_t(uint32_t(clamped) * 1000u), 0) << c.seconds;
  }
}

TEST_F(PlayerModuleTest, RestStateZeroFiresTheExhaustionEventWithoutAMessage) {
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {}, 0x1)});
  auto* player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  ASSERT_NE(player, nullptr);
  // Registered by hand after the player is created; the field events below depend on it, as the
  // unregister step at the end shows.
  PlayerRegisterActiveFieldHandlers(player);
  m_events.Take();
  // Byte offset 28 is word 7 of the player block, so word 171 of the object. The rest state is its
  // top byte, hence 1u << 24.
  const uint32_t kBytes2 = kPlayerWord + 28 / 4;
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, {{kBytes2, 1u << 24}})});
  std::string rested = m_events.Take();
  EXPECT_EQ(rested.rfind("UPDATE_EXHAUSTION;", 0), 0u) << rested;
  // Something must follow the exhaustion event for state 1, while state 0 below has to give that
  // event alone.
  EXPECT_GT(rested.size(), std::string("UPDATE_EXHAUSTION;").size()) << rested;  // the rested message
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, {{kBytes2, 0}})});
  EXPECT_EQ(m_events.Take(), "UPDATE_EXHAUSTION;");
  // Money: the player's coinage word.
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, {{kPlayerWord + 2568 / 4, 50}})});
  EXPECT_EQ(m_events.Take(), "PLAYER_MONEY;");
  // The same coinage word changes once more, from 50 to 30, but without the handlers no
  // PLAYER_MONEY may fire.
  PlayerUnregisterActiveFieldHandlers(player);
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, {{kPlayerWord + 2568 / 4, 30}})});
  EXPECT_EQ(m_events.Take(), "");
}

TEST_F(PlayerModuleTest, ThirtyDayItemTimesAreNotExpiredAndEnchantSlotSevenIsIgnored) {
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kItem, 1, testupdate::Move(), {{OBJECT_FIELD_ENTRY, 17}})});
  auto* item = static_cast<CGItem_C*>(ClntObjMgrFindObject(kItem));
  ASSERT_NE(item, nullptr);
  // Thirty days in milliseconds exceed the signed range, so without the clamp the end tick would
  // seem to lie in the past and the item would count as expired.
  Deliver(SMSG_ITEM_TIME_UPDATE, Bytes().u64(kItem).u32(30u * 24 * 3600));
  EXPECT_GT(item->GetExpirationRemaining(), 0u);
  // Slot 7 is passed over silently: the message is complete, so it neither sets a time nor logs a
  // line. Slot 2 shows that the same message works for a valid slot.
  Deliver(SMSG_ITEM_ENCHANT_TIME_UPDATE, Bytes().u64(kItem).u32(7).u32(60));
  Deliver(SMSG_ITEM_ENCHANT_TIME_UPDATE, Bytes().u64(kItem).u32(2).u32(60));
  EXPECT_GT(item->GetEnchantExpirationRemaining(2), 0u);
  EXPECT_EQ(item->GetEnchantExpirationRemaining(7), 0u);
  EXPECT_EQ(NewLogLines(), 0u);
}

TEST_F(PlayerModuleTest, MountResultTenAndDismountResultThreeShowNothing) {
  // With an active player present, the silence below is due to the result codes and not to a lack
  // of a player.
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {}, 0x1)});
  m_events.Take();
  Deliver(SMSG_MOUNTRESULT, Bytes().u32(10));
  Deliver(SMSG_DISMOUNTRESULT, Bytes().u32(3));
  EXPECT_EQ(m_events.Take(), "");
}

TEST_F(PlayerModuleTest, CinematicBeforeTheWorldIsLoadedIsHeld) {
  Deliver(SMSG_TRIGGER_CINEMATIC, Bytes().u32(5));
  // The cinematic's number is kept until it can be played, and the client shutdown must forget it
  // so that it does not carry over into the next world entry.
  EXPECT_EQ(PlayerGetPendingCinematic(), 5u);
  PlayerClientShutdown();
  EXPECT_EQ(PlayerGetPendingCinematic(), 0u);
  // Started again so that the shutdown in TearDown has its matching start.
  PlayerClientInitialize();
}

}  // namespace
