// The player's-action script functions against the game UI tests' recording world,
// with the player code's operations as recorded test values; the objects, their
// words, positions and names are a real object manager's and the caches'. A real
// interpreter runs every call; the client tables they read are written by the test
// table writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "ClientDBRead.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUIScriptTable.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITestSupport.h"
#include "GameUIZone.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerWords.h"
#include "ScriptActionHooks.h"
#include "ScriptUsage.h"
#include "TestClientDB.h"
#include "UnitTracking.h"

namespace {

// The expected texts show a GUID in two forms. The hooks print decimal, so kItem reads 256 and
// kBag 512, while a message body holds eight little-endian bytes, so kBob reads 2000000000000000.
const uint64_t kPlayer = 0x1;
const uint64_t kBoar = 0x10;
const uint64_t kBob = 0x20;  // a friendly player
const uint64_t kHealer = 0x30;
const uint64_t kItem = 0x100;
const uint64_t kBag = 0x200;    // in the player's inventory slot 19
const uint64_t kStone = 0x300;  // an item whose use spell is a soulstone's
const uint32_t kStoneEntry = 6000;
const uint32_t kStoneSpell = 700;
const int32_t kSoulstoneEffect = 94;

// What the hooks answer from and record into. The hooks are lambdas without captures, so they can
// reach test state only through a global like this one; SetUp replaces it whole, which keeps one
// test's calls and offers out of the next.
struct Facts {
  std::vector<std::string> calls;
  uint64_t resurrectOffer = 0;
  uint64_t spiritHealer = 0;
  bool worldLoaded = true;
} s_facts;

void Call(const std::string& text) { s_facts.calls.push_back(text); }

// The byte image and the file object live only for the length of the load call. A failed ASSERT
// leaves this helper alone, so the test is marked failed but LoadTables goes on with the next
// table.
void Load(const dbtest::KdbcWriter& writer, bool (*load)(CClientDBFile*)) {
  dbtest::Bytes bytes = writer.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(load(&file));
}

// A row: the given columns, every other value 0 and every text empty.
void Row(dbtest::KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    // The column's kind picks the map that is read, so a number given for a text column, or a text
    // for a number column, is ignored. Columns go out in order, as the writer takes one value
    // after another.
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

// Lets a float pass through the writer's I32: 1.0f becomes 0x3f800000. Copying the bytes avoids
// reading the float through an int pointer, which the language does not define.
int32_t FloatBits(float value) {
  int32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// The table is a global, so the lambda can name it without a capture and still convert to the
// plain function pointer that Load takes.
#define LOAD(table, writer) Load(writer, [](CClientDBFile* f) { return table.LoadFrom(f); })

// Tables load once per process.
void LoadTables() {
  // One table stands for all of them, so a table added below is loaded only in the same first
  // pass. The rows are shared by every test of the process; changing one can alter the answers
  // another test expects.
  if (g_areaTableDB.IsLoaded()) return;
  dbtest::KdbcWriter areas(AreaTableRec::kColumnKinds);
  // Column 20 is a mask with one bit for each group number: 0x6 is bits 1 and 2, 0x8 is bit 3.
  Row(areas, {{0, 12}, {20, 0x6}});  // groups 1 and 2
  Row(areas, {{0, 13}, {20, 0x8}});  // group 3 only
  LOAD(g_areaTableDB, areas);
  dbtest::KdbcWriter templates(FactionTemplateRec::kColumnKinds);
  // The side of the player and Bob in the object manager, friends of their own group
  // and of area 12's side (0x2), enemies of 0x8.
  Row(templates, {{0, 6}, {2, 0x4}, {3, 0x6}, {4, 0x8}});
  // Its id, 6, is the value SetUp writes to both players' faction template field. Against area
  // 12's 0x6 the friend mask matches; against area 13's 0x8 the enemy mask does.
  LOAD(g_factionTemplateDB, templates);
  // Group 1's bit is set in area 12's mask, but it has no localised name.
  dbtest::KdbcWriter groups(FactionGroupRec::kColumnKinds);
  Row(groups, {{0, 1}, {1, 1}}, {{2, "Player"}});
  Row(groups, {{0, 2}, {1, 2}}, {{2, "Alliance"}, {3, "Alliance"}});
  Row(groups, {{0, 3}, {1, 3}}, {{2, "Horde"}, {3, "Horde"}});
  LOAD(g_factionGroupDB, groups);
  dbtest::KdbcWriter rest(ExhaustionRec::kColumnKinds);
  // Column 2 is the experience factor that GetRestState hands back as its third value, here 2 for
  // the rested row.
  Row(rest, {{0, 1}, {2, FloatBits(2.0f)}}, {{5, "Rested"}});
  Row(rest, {{0, 2}, {2, FloatBits(1.0f)}}, {{5, "Normal"}});
  LOAD(g_exhaustionDB, rest);
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  // Class 4 stores 1 in column 2, and GetDamageBonusStat is expected to answer 2 for it, one more
  // than the stored value.
  Row(classes, {{0, 4}, {2, 1}});
  LOAD(g_chrClassesDB, classes);
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // The last link of the chain HasSoulstone follows in DeathRows: carried item, item record, use
  // spell 700, then effect 94 in column 56.
  Row(spells, {{0, int32_t(kStoneSpell)}, {56, kSoulstoneEffect}});
  LOAD(g_spellDB, spells);
  dbtest::KdbcWriter tickets(GMTicketCategoryRec::kColumnKinds);
  Row(tickets, {{0, 1}}, {{1, "Stuck"}});
  Row(tickets, {{0, 2}}, {{1, "Harassment"}});
  LOAD(g_gMTicketCategoryDB, tickets);
}

// Puts a player, Bob, a boar, a healer and an item into a real object manager and replaces the
// player code by recording hooks. A test runs script text, then compares what came out: Sent() for
// messages, Calls() for hooks, GameUIGetLastErrorText() for shown errors and Errors() for raised
// ones.
class ScriptActionsTest : public UiTest {
protected:
  void SetUp() override {
    objtest::InitLogs();
    UiTest::SetUp();
    LoadTables();
    // Bob's reaction toward the player is the object manager's units' own.
    objtest::EnterWorld(&m_client);
    // The number after the GUID is the object's type: 4 for players here, 3 for the creatures and
    // 1 for the items created below. No health is given, so both players count as dead until a
    // test writes word 14.
    objtest::DispatchUpdate(&m_client,
                            {testupdate::Create(kPlayer, 4, testupdate::Move(), {{UNIT_FIELD_FACTIONTEMPLATE, 6}}, 0x1),
                             testupdate::Create(kBob, 4, testupdate::Move(), {{UNIT_FIELD_FACTIONTEMPLATE, 6}})});
    for (uint64_t guid : {kPlayer, kBob}) ASSERT_TRUE(ClntObjMgrFindObject(guid));
    g_currentLocale = 0;
    s_facts = Facts{};
    UiTestCreateObject(kBoar, 3);
    UiTestCreateObject(kHealer, 3);
    UiTestCreateObject(kItem, 1);
    // An inventory slot holds a 64-bit GUID in two words, so slot 19 starts 38 words after the
    // head slot. Only the low word is written, which is enough for a GUID as small as 0x200.
    SetWord(kPlayer, 4, PLAYER_FIELD_INV_SLOT_HEAD + 2 * 19, uint32_t(kBag));
    UiTestSetPlayerName(kPlayer, "Kel");
    UiTestSetPlayerName(kBob, "Bob");
    UiTestSetCreatureName(kBoar, "Boar");
    // Starts from the hooks already in place and changes one, so the recording world's other
    // operations stay as they were.
    GAMEUIWORLDHOOKS w = GameUIWorld();
    w.playerStartAttack = [](uint64_t guid) { Call("attack " + std::to_string(guid)); };
    GameUIWorldSetHooks(&w);
    // Hooks not assigned below stay null, so a test of a function that needs another operation has
    // to add its hook here.
    SCRIPTACTIONHOOKS a = {};
    a.autoEquipCursorItem = [](bool skip) { Call("autoequip " + std::to_string(skip)); };
    a.placeCursorItem = [](uint64_t item, uint64_t source, uint32_t sourceSlot, uint32_t dstSlot, bool skip) {
      Call("place " + std::to_string(item) + " " + std::to_string(source) + ":" + std::to_string(sourceSlot) + " " +
           std::to_string(dstSlot) + " " + std::to_string(skip));
    };
    a.resolvePendingEquip = [](uint32_t index, bool accept) {
      Call("pending " + std::to_string(index) + " " + std::to_string(accept));
    };
    a.tradeInitiate = [](uint64_t guid) { Call("trade " + std::to_string(guid)); };
    a.resurrectOffer = [] { return s_facts.resurrectOffer; };
    // Really clears the offer, so a test can tell that an answer uses it up and a second answer
    // finds none.
    a.clearResurrectOffer = [] { s_facts.resurrectOffer = 0; };
    a.useSoulstone = [] { Call("soulstone"); };
    a.spiritHealer = [] { return s_facts.spiritHealer; };
    a.worldLoaded = [] { return s_facts.worldLoaded; };
    ScriptActionSetHooks(&a);
    GameUISetPlayerHasControl(1);
    CursorContentsReset();
    GameUITargetReset();
    GameUIScriptTableRegister();
    // Error messages take their text from script globals of these names. Short texts of the test's
    // own let the checks on GameUIGetLastErrorText tell one error from another.
    Run("ERR_INVITE_SELF = 'self' ERR_GENERIC_NO_TARGET = 'no target' ERR_INVALID_FOLLOW_TARGET = 'bad follow' "
        "ERR_COMMAND_NEEDS_TARGET = 'needs target' ERR_TICKET_NO_TEXT = 'no text' ERR_PLAYER_DEAD = 'dead' "
        "ERR_ITEM_CANT_BE_DESTROYED = 'keep it'");
  }
  // Undoes SetUp's process-wide state before the base class goes down. The item cache is emptied
  // because DeathRows adds a record to it; the client tables stay loaded for the next test.
  void TearDown() override {
    GameUIScriptTableUnregister();
    CursorContentsReset();
    GameUITargetReset();
    ScriptActionSetHooks(nullptr);
    objtest::LeaveWorld();
    g_itemCache.Clear();
    UiTest::TearDown();
  }

  // The tests pass level 3 for unit words, such as health in word 14, and level 4 for player
  // words, such as money in word 642.
  void SetWord(uint64_t guid, uint32_t level, uint32_t word, uint32_t value) {
    UiTestSetLevelFields(guid, level, {{word, value}});
  }
  // The sent messages as "opcode:body bytes in hex", joined by ';'.
  std::string Sent() {
    std::string text;
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < g_world.sent.size(); ++i) {
      // A message without a body still shows as its opcode followed by ":;", which differs from
      // nothing sent, the empty text.
      text += std::to_string(SentOpcode(i)) + ":";
      // The first digit is made a string so that + joins the two; adding two chars would add their
      // codes instead.
      for (uint8_t b : SentBody(i)) text += std::string(1, kHex[b >> 4]) + kHex[b & 15];
      text += ";";
    }
    // Reading empties the list, so each check sees just the messages since the last one. Call it
    // once per check and keep the text if it is needed twice.
    g_world.sent.clear();
    return text;
  }
  std::string Calls() {
    std::string text;
    for (const std::string& c : s_facts.calls) text += c + ";";
    // Emptied on reading, as in Sent(), so every expectation covers only the calls since the one
    // before.
    s_facts.calls.clear();
    return text;
  }
  // Hex of a little-endian u32, and of a zero-terminated string.
  static std::string U32(uint32_t v) {
    char b[9];
    // Lowest byte first, whatever the machine's own order: 10203 is 0x27db and gives "db270000".
    // Eight digits and the closing zero fill the nine chars.
    snprintf(b, sizeof(b), "%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
    return b;
  }
  static std::string Str(const std::string& s) {
    std::string hex;
    char b[3];
    // Read as unsigned char, since a negative char would widen to an int that prints as eight
    // digits. "Bob" gives "426f6200", and an empty string still gives its terminator, "00".
    for (unsigned char c : s) {
      snprintf(b, sizeof(b), "%02x", c);
      hex += b;
    }
    return hex + "00";
  }
  // Assigning to one global keeps only the first value of a call that returns several, so tests
  // that need the others assign them to names of their own. A nil answer reads back as "nil".
  std::string Answer(const std::string& expr) {
    Run("answer = " + expr);
    return Global("answer");
  }
  NetClient m_client;
};

// The last number is copper, the one before it counts 100 and the first 10000, so "1 2 3" is 10000
// + 200 + 3. Reading stops at a character that does not fit: "1g 2s" is 1 copper. The limit is
// tested from both sides: "429496 72 94" is 4294967294 and fits, while 96 copper makes 4294967296,
// one past a uint32_t, and is held at 4294967295.
TEST_F(ScriptActionsTest, SplitMoneyFillsCoinsFromTheRightAndSaturates) {
  struct Case {
    const char* text;
    uint32_t copper;
  } cases[] = {
      {"1 2 3", 10203},
      {"25", 25},
      {"7 0 0", 70000},
      {"1g 2s", 1},
      {"5 0", 500},
      {"4294967295 1 1", 4294967295u},
      {"99999999999999999999", 4294967295u},
      {"429496 72 94", 4294967294u},
      {"429496 72 96", 4294967295u},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(std::string("SplitMoney('") + c.text + "')")) << c.text << Errors();
    EXPECT_EQ(Sent(), std::to_string(MSG_SPLIT_MONEY) + ":" + U32(c.copper) + ";") << c.text;
  }
  // An amount of zero is refused like a text without a leading number: all four raise the usage
  // error, and the check after the loop shows that none sent a message.
  for (const char* bad : {"", "0 0 0", "g1", "x"}) {
    EXPECT_FALSE(Run(std::string("SplitMoney('") + bad + "')")) << bad;
    EXPECT_NE(Errors().find("Usage: SplitMoney(\"gold silver copper\")"), std::string::npos) << bad;
  }
  EXPECT_EQ(Sent(), "");
}

// Each call lacks an argument or has one that cannot be used, such as a cursor name that does not
// exist or text where a number belongs. All must raise an error holding the text the usage table
// gives for that function, and none may send anything.
TEST_F(ScriptActionsTest, UsageTextsComeFromOneTable) {
  struct Case {
    const char* call;
    SCRIPTUSAGE usage;
  } cases[] = {
      {"SetCursor()", SCRIPTUSAGE_SETCURSOR},
      {"SetCursor('NO_SUCH_CURSOR')", SCRIPTUSAGE_SETCURSOR},
      {"PickupPlayerMoney('x')", SCRIPTUSAGE_PICKUPPLAYERMONEY},
      {"EquipCursorItem()", SCRIPTUSAGE_EQUIPCURSORITEM},
      {"EquipPendingItem()", SCRIPTUSAGE_EQUIPPENDINGITEM},
      {"CancelPendingEquip()", SCRIPTUSAGE_CANCELPENDINGEQUIP},
      {"GetCoinIcon()", SCRIPTUSAGE_GETCOINICON},
      {"TargetUnit()", SCRIPTUSAGE_TARGETUNIT},
      {"TargetUnitsPet()", SCRIPTUSAGE_TARGETUNITSPET},
      {"AssistUnit()", SCRIPTUSAGE_ASSISTUNIT},
      {"TargetByName()", SCRIPTUSAGE_TARGETBYNAME},
      {"AssistByName()", SCRIPTUSAGE_ASSISTBYNAME},
      {"FollowByName()", SCRIPTUSAGE_FOLLOWBYNAME},
      {"FollowUnit()", SCRIPTUSAGE_FOLLOWUNIT},
      {"CheckInteractDistance('target')", SCRIPTUSAGE_CHECKINTERACTDISTANCE},
      {"InviteToParty()", SCRIPTUSAGE_INVITETOPARTY},
      {"InviteByName()", SCRIPTUSAGE_INVITEBYNAME},
      {"UninviteFromParty()", SCRIPTUSAGE_UNINVITEFROMPARTY},
      {"UninviteByName()", SCRIPTUSAGE_UNINVITEBYNAME},
      {"PromoteToPartyLeader()", SCRIPTUSAGE_PROMOTETOPARTYLEADER},
      {"PromoteByName()", SCRIPTUSAGE_PROMOTEBYNAME},
      {"InitiateTrade()", SCRIPTUSAGE_INITIATETRADE},
      {"NotifyInspect()", SCRIPTUSAGE_NOTIFYINSPECT},
      {"RandomRoll('6')", SCRIPTUSAGE_RANDOMROLL},
      {"GuildUninviteByName()", SCRIPTUSAGE_GUILDUNINVITEBYNAME},
      {"GuildPromoteByName()", SCRIPTUSAGE_GUILDPROMOTEBYNAME},
      {"GuildDemoteByName()", SCRIPTUSAGE_GUILDDEMOTEBYNAME},
      {"GuildSetLeaderByName()", SCRIPTUSAGE_GUILDSETLEADERBYNAME},
      {"GuildSetMOTD()", SCRIPTUSAGE_GUILDSETMOTD},
      {"NewGMTicket('a', 'b')", SCRIPTUSAGE_NEWGMTICKET},
      {"UpdateGMTicket(1)", SCRIPTUSAGE_UPDATEGMTICKET},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(c.call)) << c.call;
    std::string errors = Errors();
    // Checked first because searching for a null text would be undefined.
    ASSERT_NE(ScriptUsageText(c.usage), nullptr);
    EXPECT_NE(errors.find(ScriptUsageText(c.usage)), std::string::npos) << c.call << ": " << errors;
  }
  // The loop compares the errors with the table itself, so a wrong table text would pass there;
  // this line fixes one text word for word.
  EXPECT_STREQ(ScriptUsageText(SCRIPTUSAGE_RANDOMROLL), "Usage: RandomRoll(\"max\") or RandomRoll(\"min\", \"max\")");
  EXPECT_EQ(Sent(), "");
}

TEST_F(ScriptActionsTest, RandomRollSendsOnlyAnOrderedRange) {
  // A reversed range, a pair of zeros and a negative bound are dropped in silence: the script goes
  // on without an error and no message leaves.
  ASSERT_TRUE(Run("RandomRoll('10', '1') RandomRoll('0', '0') RandomRoll('-1', '5')"));
  EXPECT_EQ(Sent(), "");
  ASSERT_TRUE(Run("RandomRoll('1', '6') RandomRoll(0, 100)"));
  // The body is the low bound, then the high one, four bytes each. Bounds given as numeric strings
  // and as numbers both work.
  EXPECT_EQ(Sent(), std::to_string(MSG_RANDOM_ROLL) + ":" + U32(1) + U32(6) + ";" + std::to_string(MSG_RANDOM_ROLL) +
                        ":" + U32(0) + U32(100) + ";");
}

TEST_F(ScriptActionsTest, GuildRowsLeaveOutTargetAndEmptyFields) {
  // The name 'Target' is sent as no name at all, and an empty message of the day as an empty body,
  // without even a terminating zero.
  ASSERT_TRUE(Run("GuildSetLeaderByName('Target') GuildSetLeaderByName('Bob') GuildSetMOTD('') GuildSetMOTD('Hi')"));
  EXPECT_EQ(Sent(), std::to_string(CMSG_GUILD_LEADER) + ":;" + std::to_string(CMSG_GUILD_LEADER) + ":" + Str("Bob") +
                        ";" + std::to_string(CMSG_GUILD_MOTD) + ":;" + std::to_string(CMSG_GUILD_MOTD) + ":" +
                        Str("Hi") + ";");
  // Unlike the usage errors, a missing or empty name here leaves the script running and only shows
  // the game's own error.
  ASSERT_TRUE(Run("GuildInviteByName('') GuildInviteByName()"));
  EXPECT_EQ(Sent(), "");
  EXPECT_STREQ(GameUIGetLastErrorText(), "needs target");
  ASSERT_TRUE(Run("GuildInviteByName('Bob') GuildUninviteByName('Bob') GuildRoster()"));
  EXPECT_EQ(Sent(), std::to_string(CMSG_GUILD_INVITE) + ":" + Str("Bob") + ";" + std::to_string(CMSG_GUILD_REMOVE) +
                        ":" + Str("Bob") + ";" + std::to_string(CMSG_GUILD_ROSTER) + ":;");
}

TEST_F(ScriptActionsTest, PartyInvitesNameTheUnitAndRefuseSelf) {
  // The player is "Kel", so the comparison with the own name must ignore case.
  ASSERT_TRUE(Run("InviteByName('kEL')"));
  EXPECT_EQ(Sent(), "");
  EXPECT_STREQ(GameUIGetLastErrorText(), "self");
  g_world.target = kBob;
  ASSERT_TRUE(Run("InviteByName('Ann') InviteToParty('target') UninviteFromParty('target')"));
  // Kept in a variable because Sent() empties the list and two checks follow. They search for
  // parts, so other messages may stand around the expected ones.
  std::string sent = Sent();
  EXPECT_NE(sent.find(std::to_string(CMSG_GROUP_INVITE) + ":" + Str("Ann") + ";" + std::to_string(CMSG_GROUP_INVITE) +
                      ":" + Str("Bob") + ";"),
            std::string::npos)
      << sent;
  EXPECT_NE(sent.find(std::to_string(CMSG_GROUP_UNINVITE) + ":" + Str("Bob") + ";"), std::string::npos) << sent;
  // Out of view: the uninvite names the GUID.
  UiTestRemoveObject(kBob);
  // Without Bob's object the promotion sends nothing at all, so the uninvite is the only message.
  ASSERT_TRUE(Run("UninviteFromParty('target') PromoteToPartyLeader('target')"));
  EXPECT_EQ(Sent(), std::to_string(CMSG_GROUP_UNINVITE_GUID) + ":2000000000000000;");
}

// Only the boar's x changes, so it serves as the distance. At index 3 exactly 10.0 is already too
// far and 9.99 is near enough; the limit of index 1 lies between 5.5 and 5.6. Indexes 0 and 5 are
// outside the range and answer nil even at one unit.
TEST_F(ScriptActionsTest, CheckInteractDistanceComparesBelowTheThreshold) {
  g_world.target = kBoar;
  struct Case {
    float x;
    int index;
    const char* answer;
  } cases[] = {
      {10.0f, 3, "nil"}, {9.99f, 3, "1"},  {5.5f, 1, "1"},   {5.6f, 1, "nil"},
      {29.9f, 4, "1"},   {1.0f, 0, "nil"}, {1.0f, 5, "nil"},
  };
  for (const Case& c : cases) {
    UiTestSetPosition(kBoar, c.x, 0, 0);
    EXPECT_EQ(Answer("CheckInteractDistance('target', " + std::to_string(c.index) + ")"), c.answer)
        << c.x << " " << c.index;
  }
  // A GUID that no longer has an object answers nil at the widest index too, without an error.
  UiTestRemoveObject(kBoar);
  EXPECT_EQ(Answer("CheckInteractDistance('target', 4)"), "nil");
}

TEST_F(ScriptActionsTest, TargetingRows) {
  // Nothing under the mouse: the GUID is 0 and nothing changes.
  ASSERT_TRUE(Run("TargetUnit('mouseover')"));
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_EQ(Answer("ClearTarget()"), "nil");
  g_world.mouseover = kBoar;
  ASSERT_TRUE(Run("TargetUnit('mouseover')"));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  // The world's target is set by hand: TargetUnit changes what GameUIGetTarget returns, while
  // these tests use g_world.target to say which unit the word 'target' stands for.
  g_world.target = kBoar;
  EXPECT_EQ(Answer("ClearTarget()"), "1");
  EXPECT_EQ(GameUIGetTarget(), 0u);
  // The pet: the charm, else the summon.
  SetWord(kBob, 3, 2, 0x10);
  g_world.target = kBob;
  // Bob's summon words hold 0x10, the boar's GUID, and no charm was set, so the summon is the one
  // that gets targeted.
  ASSERT_TRUE(Run("TargetUnitsPet('target')"));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  Sent();
}

TEST_F(ScriptActionsTest, AssistAndFollowCheckTheUnit) {
  // No unit is set yet, so the call shows an error instead of raising one, and the script goes on.
  ASSERT_TRUE(Run("AssistUnit('target')"));
  EXPECT_STREQ(GameUIGetLastErrorText(), "no target");
  g_world.target = kBob;
  static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBob))->SetTarget(kBoar);  // Bob's own selection
  // Assisting takes over the selection of the unit named: Bob has the boar selected, so the boar
  // becomes the target and not Bob.
  ASSERT_TRUE(Run("AssistUnit('target')"));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  for (uint64_t guid : {kPlayer, kBob}) UiTestSetUnitFields(guid, {{14, 100}});  // alive
  // Automatic movement is state outside the fixture's own, so it is cleared before the checks and
  // again at the end, lest the player still follow Bob in a later test.
  UnitTrackingReset();
  // The boar is a creature, not a friendly player; following it shows the error and must leave the
  // movement kind untouched.
  g_world.target = kBoar;
  ASSERT_TRUE(Run("FollowUnit('target')"));
  EXPECT_STREQ(GameUIGetLastErrorText(), "bad follow");
  EXPECT_EQ(UnitGetAutoMoveKind(), TRACKTYPE_NONE);
  g_world.target = kBob;
  ASSERT_TRUE(Run("FollowUnit('target')"));
  EXPECT_EQ(UnitGetAutoMoveKind(), 2u);  // the player follows Bob
  UnitTrackingReset();
  Sent();
}

TEST_F(ScriptActionsTest, CursorItemsEquipAndDestroy) {
  // The item comes from slot 3 of the bag, four of it. These numbers return in the placing call as
  // "512:3" and in the destroy message as slot 3 and count 4.
  CursorPickupItem(kItem, kBag, 3, false, 4);
  ASSERT_EQ(CursorGetKind(), uint32_t(CURSOR_ITEM));
  EXPECT_EQ(Answer("CursorHasItem()"), "1");
  EXPECT_EQ(Answer("CursorHasMoney()"), "nil");
  ASSERT_TRUE(Run("EquipCursorItem(255) EquipCursorItem(-1) EquipCursorItem(5.9) AutoEquipCursorItem()"));
  // Slots 255 and -1 both mean no particular slot and go to the automatic equip with its flag set,
  // while AutoEquipCursorItem passes it unset. 5.9 loses its fraction and places the item in slot
  // 5.
  EXPECT_EQ(Calls(), "autoequip 1;autoequip 1;place 256 512:3 5 1;autoequip 0;");
  ASSERT_TRUE(Run("EquipPendingItem(2) CancelPendingEquip(1.5)"));
  // Equip and cancel share one hook: the first number is the index, cut to a whole one, and the
  // second is 1 to accept or 0 to refuse.
  EXPECT_EQ(Calls(), "pending 2 1;pending 1 0;");
  // With this flag set the item may not be destroyed. The refusal leaves it on the cursor, which
  // the second deletion below relies on, as nothing is picked up again.
  UiTestSetItemFields(kItem, {{ITEM_WORD_FLAGS, 0x20}});
  ASSERT_TRUE(Run("DeleteCursorItem()"));
  EXPECT_STREQ(GameUIGetLastErrorText(), "keep it");
  EXPECT_EQ(Sent(), "");
  UiTestSetItemFields(kItem, {{ITEM_WORD_FLAGS, 0}});
  ASSERT_TRUE(Run("DeleteCursorItem()"));
  // The body is the bag's inventory slot 19 (0x13), the slot in the bag (3) and the count as four
  // bytes. The bag's slot is found through the GUID that SetUp put in the player's inventory.
  EXPECT_EQ(Sent(), std::to_string(CMSG_DESTROYITEM) + ":1303" + U32(4) + ";");
  EXPECT_EQ(CursorGetKind(), uint32_t(CURSOR_EMPTY));
  // With an empty cursor both calls do nothing and raise no error.
  ASSERT_TRUE(Run("DeleteCursorItem() EquipCursorItem(5)"));
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Calls(), "");
}

TEST_F(ScriptActionsTest, PlayerMoneyPickedUpOnlyWhenOwned) {
  // Word 642 is the player's money. Of 50 copper, 51 cannot be picked up and the cursor stays
  // empty, while 12.7 is cut to 12.
  SetWord(kPlayer, 4, 642, 50);
  ASSERT_TRUE(Run("PickupPlayerMoney(51)"));
  EXPECT_EQ(Answer("CursorHasMoney()"), "nil");
  ASSERT_TRUE(Run("PickupPlayerMoney(12.7)"));
  EXPECT_EQ(Answer("GetCursorMoney()"), "12");
  EXPECT_EQ(Answer("CursorHasMoney()"), "1");
  ASSERT_TRUE(Run("DropCursorMoney()"));
  EXPECT_EQ(Answer("GetCursorMoney()"), "0");
  EXPECT_NE(Answer("GetCoinIcon(12)").find("INV_Misc_Coin_06"), std::string::npos);
}

TEST_F(ScriptActionsTest, TradeRefusedWhileDead) {
  g_world.target = kBob;
  // The player still has no health here, so the trade stops at the error and the hook is never
  // reached.
  ASSERT_TRUE(Run("InitiateTrade('target')"));
  EXPECT_STREQ(GameUIGetLastErrorText(), "dead");
  EXPECT_EQ(Calls(), "");
  UiTestSetUnitFields(kPlayer, {{14, 100}});  // alive
  // Nothing is under the mouse, so the second trade has no GUID to go to and is dropped; just
  // Bob's is recorded.
  ASSERT_TRUE(Run("InitiateTrade('target') InitiateTrade('mouseover') NotifyInspect('target')"));
  EXPECT_EQ(Calls(), "trade " + std::to_string(kBob) + ";");
  EXPECT_EQ(Sent(), std::to_string(CMSG_INSPECT) + ":2000000000000000;");
}

TEST_F(ScriptActionsTest, DeathRows) {
  EXPECT_EQ(Answer("HasSoulstone()"), "nil");  // nothing carried
  ASSERT_TRUE(Run("AcceptResurrect()"));
  EXPECT_EQ(Sent(), "");
  s_facts.resurrectOffer = kBob;
  // The body is the offerer's GUID and a byte, 1 for yes. Accepting clears the offer, so the
  // decline in the same script finds none and adds no second message.
  ASSERT_TRUE(Run("AcceptResurrect() DeclineResurrect()"));
  EXPECT_EQ(Sent(), std::to_string(CMSG_RESURRECT_RESPONSE) + ":200000000000000001;");
  s_facts.resurrectOffer = kBob;
  ASSERT_TRUE(Run("DeclineResurrect()"));
  EXPECT_EQ(Sent(), std::to_string(CMSG_RESURRECT_RESPONSE) + ":200000000000000000;");
  // The spirit healer only for a ghost within 5.5556 units.
  s_facts.spiritHealer = kHealer;
  UiTestSetPosition(kHealer, 5.0f, 0, 0);
  // The healer is near enough at 5.0, but the player is not yet a ghost, so nothing is sent.
  ASSERT_TRUE(Run("AcceptXPLoss()"));
  EXPECT_EQ(Sent(), "");
  // Bit 0x10 of word 7 makes the player a ghost, the other condition the healer asks for.
  SetWord(kPlayer, 4, 7, 0x10);
  EXPECT_EQ(Answer("HasSoulstone()"), "nil");
  // A soulstone in the backpack (slot 23) counts only while the player is no ghost.
  ItemStats_C stone{};
  // The record's first spell is the soulstone spell. The object made below has only its entry,
  // 6000, so the spell must be found through the item cache and the spell table.
  stone.m_spell[0][0] = kStoneSpell;
  g_itemCache.AddRecord(&stone, int32_t(kStoneEntry));
  UiTestCreateObject(kStone, 1, {{OBJECT_FIELD_ENTRY, kStoneEntry}});
  SetWord(kPlayer, 4, PLAYER_FIELD_INV_SLOT_HEAD + 2 * 23, uint32_t(kStone));
  EXPECT_EQ(Answer("HasSoulstone()"), "nil");
  ASSERT_TRUE(Run("AcceptXPLoss()"));
  EXPECT_EQ(Sent(), std::to_string(CMSG_SPIRIT_HEALER_ACTIVATE) + ":3000000000000000;");
  // Still a ghost, but 6.0 is past the healer's range, so the distance alone stops the message.
  UiTestSetPosition(kHealer, 6.0f, 0, 0);
  ASSERT_TRUE(Run("AcceptXPLoss()"));
  EXPECT_EQ(Sent(), "");
  SetWord(kPlayer, 4, 7, 0);
  EXPECT_EQ(Answer("HasSoulstone()"), "1");
  // Only a dead player releases its spirit.
  UiTestWorldSends sends;
  // One point of health is enough to count as alive. These sends are read through the recorder's
  // opcode list rather than through Sent().
  SetWord(kPlayer, 3, 14, 1);  // health
  ASSERT_TRUE(Run("RepopMe()"));
  EXPECT_EQ(sends.Opcodes(), std::vector<uint32_t>{});
  SetWord(kPlayer, 3, 14, 0);
  ASSERT_TRUE(Run("UseSoulstone() RepopMe()"));
  EXPECT_EQ(Calls(), "soulstone;");
  EXPECT_EQ(sends.Opcodes(), std::vector<uint32_t>{CMSG_REPOP_REQUEST});
}

TEST_F(ScriptActionsTest, GMTicketsCarryCategoryLessOneAndThePosition) {
  UiTestSetPosition(kPlayer, 1.0f, 2.0f, 3.0f);
  // An empty text is refused with a shown error before anything is sent; the script itself does
  // not fail.
  ASSERT_TRUE(Run("NewGMTicket(1, '')"));
  EXPECT_STREQ(GameUIGetLastErrorText(), "no text");
  EXPECT_EQ(Sent(), "");
  ASSERT_TRUE(Run("NewGMTicket(1, 'help') UpdateGMTicket(3, 'more')"));
  // Category 1 travels as byte 00 and category 3 as 02. The three words are 1.0, 2.0 and 3.0, the
  // player's position, followed by the text and a fixed second string. The update carries only its
  // category and text.
  EXPECT_EQ(Sent(), std::to_string(CMSG_GMTICKET_CREATE) + ":00" + U32(0x3f800000) + U32(0x40000000) + U32(0x40400000) +
                        Str("help") + Str("Reserved for future use") + ";" + std::to_string(CMSG_GMTICKET_UPDATETEXT) +
                        ":02" + Str("more") + ";");
  // A long text is cut to 511 characters.
  ASSERT_TRUE(Run("NewGMTicket(2, string.rep('a', 600))"));
  // The size counts 4 bytes of opcode, 1 of category, 12 of position, 512 for 511 characters and
  // their zero, and 24 for the fixed string with its zero: 553 in all.
  EXPECT_EQ(g_world.sent.at(0).size(), 4u + 1 + 12 + 512 + 24);
  Sent();
  // Braces gather all the values returned, so this checks both the names and their order, which is
  // that of the table's rows.
  EXPECT_EQ(Answer("table.concat({GetGMTicketCategories()}, ',')"), "Stuck,Harassment");
}

TEST_F(ScriptActionsTest, ReportsSayWhetherTheyWereSubmitted) {
  // The client services submit a report while their connection is up.
  static std::vector<std::vector<uint8_t>> s_reports;
  // The list is static because the send lambda has no captures; it outlives the test body, so a
  // repeated run has to start by emptying it.
  s_reports.clear();
  ClientServices_Initialize(nullptr);
  ClientServices_GetConnection()->m_connected = 1;
  NETCLIENTDOUBLE net = {};
  // Copies the bytes out at once, so that the checks do not depend on the message still existing
  // after the send.
  net.send = [](const CDataStore* msg) { s_reports.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
  NetClientDoubleSet(&net);
  ASSERT_TRUE(Run("ReportBug('broken', 'here')"));
  // The connection flag is all that changes between the two reports, so it alone decides that the
  // second is not sent and is announced as failed.
  ClientServices_GetConnection()->m_connected = 0;
  ASSERT_TRUE(Run("ReportSuggestion('idea')"));
  // The double is taken out and the services are closed before the checks below, since a failed
  // ASSERT there would leave the test early.
  NetClientDoubleSet(nullptr);
  ClientServices_Destroy();
  // One bug message of kind 0, its extra text last.
  ASSERT_EQ(s_reports.size(), 1u);
  const std::vector<uint8_t>& bug = s_reports[0];
  // Thirteen is the least size the two slices below need: 8 bytes at the front and "here" with its
  // zero at the back.
  ASSERT_GE(bug.size(), 13u);
  // The opcode as four little-endian bytes, then the kind, 0, as four more.
  EXPECT_EQ(std::vector<uint8_t>(bug.begin(), bug.begin() + 8),
            (std::vector<uint8_t>{uint8_t(CMSG_BUG), uint8_t(CMSG_BUG >> 8), 0, 0, 0, 0, 0, 0}));
  // The length 5 takes in the literal's terminating zero, which the message must end with.
  EXPECT_EQ(std::string(bug.end() - 5, bug.end()), std::string("here", 5));
  std::string events = Events();
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:Bug submitted"), std::string::npos) << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:Suggestion submission failed"), std::string::npos) << events;
}

TEST_F(ScriptActionsTest, ZoneRestAndFacts) {
  EXPECT_EQ(Answer("GetZonePVPInfo()"), "nil");  // no area record for zone 0
  // Area 12 also belongs to group 1, which must be passed over for want of a localised name, so
  // the answer is group 2's.
  GameUISetZoneText(12, "Vale", nullptr, nullptr, 0);
  Run("a, b = GetZonePVPInfo()");
  EXPECT_EQ(Global("a") + "/" + Global("b"), "friendly/Alliance");
  GameUISetZoneText(13, "Wilds", nullptr, nullptr, 0);
  Run("a, b = GetZonePVPInfo()");
  EXPECT_EQ(Global("a") + "/" + Global("b"), "hostile/Horde");
  EXPECT_EQ(Answer("GetZoneText()"), "Wilds");
  // The zone is still 13, so the nil comes from the world not being loaded.
  s_facts.worldLoaded = false;
  EXPECT_EQ(Answer("GetZonePVPInfo()"), "nil");
  // Rest state 1 (rested) doubles the rest experience.
  SetWord(kPlayer, 4, 7, 0x01000000);
  // Word 641 holds the stored rest experience; the factor 2 of rest state 1 turns 300 into 600.
  SetWord(kPlayer, 4, 641, 300);
  Run("a, b, c = GetRestState()");
  EXPECT_EQ(Global("a") + "/" + Global("b") + "/" + Global("c"), "1/Rested/2");
  EXPECT_EQ(Answer("GetXPExhaustion()"), "600");
  // The top byte now gives state 2, whose factor is 1. The 300 is still stored, yet the answer is
  // nil, not 300.
  SetWord(kPlayer, 4, 7, 0x02000000);
  EXPECT_EQ(Answer("GetXPExhaustion()"), "nil");
  // The second byte of word 28 is the class, so 0x0400 selects row 4 of the class table.
  SetWord(kPlayer, 3, 28, 0x0400);
  EXPECT_EQ(Answer("GetDamageBonusStat()"), "2");
  UiTestSetPosition(kPlayer, 1.5f, -2.25f, 3.0f);
  EXPECT_EQ(Answer("GetCurrentPosition()"), "1.50, -2.25, 3.00");
  // Without a player object these functions still answer, with an empty text and 0, instead of
  // raising an error.
  UiTestRemoveObject(kPlayer);
  EXPECT_EQ(Answer("GetCurrentPosition()"), "");
  EXPECT_EQ(Answer("GetDamageBonusStat()"), "0");
  Events();
  Sent();
}

}  // namespace
