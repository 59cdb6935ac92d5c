// The loot answers (slot table, the window's entries, releases, money lines) and
// the quest giver's messages (what reaches the quest window, the progress and
// outcome lines, the quest-log reaction), dispatched through the registered
// handlers with recording panel entries.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIHubFuncs.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "Loot.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerFields.h"
#include "PlayerLoot.h"
#include "PlayerPanelHooks.h"
#include "PlayerQuest.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"

using testupdate::Bytes;

namespace {

// The object ids are distinct so a mix-up shows in the recorded text. kSharer prints as 119 in
// decimal, and kItem has bits in both 32-bit halves, which matters where a guid is written as two
// field words.
const uint64_t kPlayer = 0x42;
const uint64_t kBoar = 0xF130000000000101ull;
const uint64_t kChest = 0xF110000000000201ull;
const uint64_t kSharer = 0x77;
const uint64_t kItem = 0x4000000000000300ull;
const uint32_t kTusk = 100;
const uint32_t kQuest = 500, kOtherQuest = 501;
// The player block's first word: after the object's 6 words and the unit's 158.
const uint32_t kPlayerWord = 6 + 158;

// The recorders live at namespace scope because the hook lambdas capture nothing and so cannot
// reach the fixture. SetUp empties them, since they outlast each test.
std::vector<std::string> s_calls;
uint64_t s_giver;   // the quest frame's giver
uint32_t s_chosen;  // the quest frame's chosen reward item
// One entry per sent message, holding all its bytes: the message id fills the first four, and the
// body starts at offset 4.
std::vector<std::vector<uint8_t>> s_sent;

void Call(const std::string& text) { s_calls.push_back(text); }

// Puts a space before each id, so items 20 and 21 give " 20 21" and an empty list gives "", which
// lets callers append it straight after a word.
std::string Items(const QUESTITEM* items, uint32_t count) {
  std::string text;
  for (uint32_t i = 0; i < count; ++i) text += " " + std::to_string(items[i].itemId);
  return text;
}

// Starts from a zeroed table, so an entry not assigned here stays null. Each recorder turns its
// arguments into one short text, and the tests compare the joined texts, which checks order as
// well as content.
PLAYERPANELHOOKS RecordingPanels() {
  PLAYERPANELHOOKS p = {};
  p.lootFrameMoneyCleared = [] { Call("money cleared"); };
  // The giver's guid is left out of the text, so a test that compares this line says nothing about
  // which giver was passed.
  p.questFrameBegin = [](uint64_t giver, uint32_t state, const char* text, uint32_t quest) {
    Call("begin " + std::to_string(state) + " " + text + " " + std::to_string(quest));
  };
  p.questFrameSetObjectiveText = [](const char* text) { Call(std::string("objectives ") + text); };
  p.questFrameAddAvailableQuest = [](uint32_t quest, const char* title, uint32_t, bool isNew) {
    Call("available " + std::to_string(quest) + " " + title + (isNew ? " new" : ""));
  };
  p.questFrameAddActiveQuest = [](uint32_t quest, const char* title, uint32_t) {
    Call("active " + std::to_string(quest) + " " + title);
  };
  p.questFrameShowGreeting = [] { Call("greeting"); };
  // Both lists are written out item by item with their counts applied, so a choice or reward past
  // the frame's limit would show up as an extra id.
  p.questFrameSetRewards = [](const char* title, const QUESTITEM* choices, uint32_t choiceCount,
                              const QUESTITEM* rewards, uint32_t rewardCount, int32_t money, uint32_t spell,
                              bool closeOnDecline) {
    Call(std::string("rewards ") + title + " choices" + Items(choices, choiceCount) + " rewards" +
         Items(rewards, rewardCount) + " money " + std::to_string(money) + " spell " + std::to_string(spell) +
         (closeOnDecline ? " close" : ""));
  };
  p.questFrameSetRequiredItems = [](const char* title, const QUESTITEM* items, uint32_t count, uint32_t money,
                                    bool completable, bool) {
    Call(std::string("required ") + title + Items(items, count) + " money " + std::to_string(money) +
         (completable ? " completable" : ""));
  };
  p.questFrameClose = [] { Call("close"); };
  p.questFrameConfirmAccept = [](uint32_t quest, const char* title, uint64_t sharer) {
    Call("confirm " + std::to_string(quest) + " " + title + " " + std::to_string(sharer));
  };
  p.questFrameGetGiver = [] { return s_giver; };
  // Reading the choice also clears it, so a second take returns 0; the quest-complete test looks
  // at s_chosen afterwards to see that the take happened.
  p.questFrameTakeChosenReward = [] {
    uint32_t chosen = s_chosen;
    s_chosen = 0;
    return chosen;
  };
  p.questLogClearQuestPOI = [](uint32_t quest) { Call("poi cleared " + std::to_string(quest)); };
  return p;
}

// The tusk objective sits at index 1, not 0, so code that looks only at the first objective would
// miss it. Three tusks are required, which is where the "/3" of the progress line comes from.
void AddQuestRecord(uint32_t id, const char* title, const char* completion = "") {
  QuestCache record;
  record.m_questId = int32_t(id);
  SStrCopy(record.m_title, title, sizeof(record.m_title));
  SStrCopy(record.m_eventText, completion, sizeof(record.m_eventText));
  record.m_objectiveItem[1] = int32_t(kTusk);
  record.m_objectiveItemCount[1] = 3;
  g_questCache.AddRecord(&record, int32_t(id));
}

// Name 0 is the singular and name 1 the plural. The progress test expects "Tusks: 1/3", so the
// plural is shown even when the running count is 1.
void AddItemRecord(uint32_t id, const char* name, const char* plural) {
  ItemStats_C record;
  // The cast to void* keeps compilers from warning about memset on a class type.
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  char one[64], many[64];
  SStrCopy(one, name, sizeof(one));
  SStrCopy(many, plural, sizeof(many));
  record.m_name[0] = one;
  record.m_name[1] = many;
  g_itemCache.AddRecord(&record, int32_t(id));
}

class PlayerLootQuestTest : public ::testing::Test {
protected:
  // Hooks and doubles go in before the objects are created, so the creation already runs against
  // them. Whatever that records is thrown away at the end, and each test starts with empty lists
  // and a log baseline.
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"CHAT_MSG_SYSTEM", "UI_INFO_MESSAGE", "UI_ERROR_MESSAGE"});
    ClientServices_Initialize(nullptr);
    MoneyInitialize();
    PlayerInitialize();
    PlayerClientInitialize();
    NETCLIENTDOUBLE net = {};
    // Copies the bytes out, because the recorder keeps them after the send call has returned.
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    GAMEUIWORLDHOOKS world = {};
    // The loot window the game UI's loot calls reach.
    world.lootOpen = [](uint64_t guid, uint32_t money, uint32_t kind) {
      Call("loot " + std::to_string(guid) + " " + std::to_string(money) + " " + std::to_string(kind));
    };
    world.lootClearSlot = [](uint32_t slot) {
      Call("slot cleared " + std::to_string(slot));
      // The unsigned literal gives the lambda an unsigned return type.
      return 0u;
    };
    // The loot answer's unit becomes the target through the hub.
    GAMEUIHUBFUNCS hub = {};
    // Forwards to the real target function, so a test can read the outcome back with
    // GameUIGetTarget.
    hub.setTarget = GameUISetTarget;
    GameUISetHubFuncs(&hub);
    GameUIWorldSetHooks(&world);
    PLAYERPANELHOOKS panels = RecordingPanels();
    PlayerSetPanelHooks(&panels);
    // Short stand-alone templates keep the expected lines independent of the sample interface's
    // wording. Tests that need another key define it themselves, and the kill test swaps in the
    // sample's own strings.
    FrameScript_ExecuteText(
        "GOLD = 'Gold' SILVER = 'Silver' COPPER = 'Copper' LOOT_MONEY_SPLIT = 'Your share of the loot is %s.' "
        "SPLIT_MONEY_SPLIT_SELF = 'You split %s.' SPLIT_MONEY_SPLIT = '%s split %s; your share %s.' "
        "ERR_QUEST_REWARD_MONEY_S = 'Received %s.' ERR_QUEST_FAILED_BAG_FULL_S = '%s failed: bags full.' "
        "ERR_INV_FULL = 'Inventory is full.' ERR_QUEST_ACCEPTED_S = 'Quest accepted: %s' "
        "ERR_QUEST_ADD_ITEM_SII = '%s: %d/%d' function GetPluralIndex(n) if n == 1 then return 1 end return 2 end",
        "test");
    // The player has to exist before the next line, which looks it up to register the field
    // handlers.
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), {}, 0x1)});
    PlayerRegisterActiveFieldHandlers(Player());
    // The boar's nonzero NPC flags are what let it take a quest giver status; the status test
    // clears them to see the message ignored.
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kBoar, 3, testupdate::Move(), {{UNIT_NPC_FLAGS, 0x2}})});
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kChest, 5, testupdate::Move(), {})});
    // Dropped only after the three creates, so nothing they caused counts toward a test's
    // expectations.
    s_calls.clear();
    s_sent.clear();
    s_giver = 0;
    s_chosen = 0;
    m_events.Take();
    m_logLines = objtest::ConnectionLog().size();
  }
  // The field handlers come off first, while the player object can still be looked up; the world
  // is left last. The record caches are globals, so records go too: the split-money test, for one,
  // starts by expecting the sharer's name to be unknown.
  void TearDown() override {
    PlayerUnregisterActiveFieldHandlers(Player());
    PlayerSetPanelHooks(nullptr);
    GameUISetHubFuncs(nullptr);
    GameUIWorldSetHooks(nullptr);
    NetClientDoubleSet(nullptr);
    GameUITargetReset();
    PlayerClearLootSlots();
    g_questCache.RemoveRecord(int32_t(kQuest));
    g_questCache.RemoveRecord(int32_t(kOtherQuest));
    g_itemCache.RemoveRecord(int32_t(kTusk));
    g_nameCache.RemoveRecord(kSharer);
    PlayerClientShutdown();
    PlayerShutdown();
    MoneyDestroy();
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
  }

  // Looks the object up on each call, so the fixture holds no pointer that an update or leaving
  // the world could leave dangling.
  CGPlayer_C* Player() { return static_cast<CGPlayer_C*>(ClntObjMgrObjectPtr(kPlayer, __FILE__, __LINE__)); }

  // Runs the registered handler on a body; returns how many bytes it read.
  uint32_t Deliver(NETMESSAGE msgId, const Bytes& body) {
    // Taking the handler from the connection's table also checks that the modules registered it
    // during SetUp.
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[msgId];
    EXPECT_NE(handler, nullptr) << msgId;
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    // EXPECT_NE records a failure without stopping, so the null check is still needed before the
    // call.
    if (handler) handler(nullptr, msgId, 0, &msg);
    // Tests compare this read position with the body's size to see that a handler consumed the
    // message to its end.
    return msg.m_read;
  }
  // Counts from the baseline taken at the end of SetUp, so log lines from connecting and creating
  // objects are left out.
  size_t NewLogLines() const { return objtest::ConnectionLog().size() - m_logLines; }
  // Joins and empties the list, so each use covers only what happened since the last one; some
  // tests call it just to discard earlier records. Every entry ends in a semicolon, and no calls
  // give "".
  std::string Calls() {
    std::string text;
    for (const std::string& call : s_calls) text += call + ";";
    s_calls.clear();
    return text;
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
  size_t m_logLines = 0;
};

// An entry is 21 bytes, one for the slot and five words of four. Each word differs, so a misplaced
// one is noticed: item 100 gives 100, 101, 102, -100 and 104.
Bytes LootEntry(uint8_t slot, uint32_t item) {
  // slot, item id, quantity, display id, unique value, suffix id
  return Bytes().u8(slot).u32(item).u32(item + 1).u32(item + 2).u32(uint32_t(-int32_t(item))).u32(item + 4);
}

// The header is 14 bytes: guid 8, type 1, money 4, count 1. The announced count and the entries
// written are separate arguments, so a test can build a body that promises more than it holds.
Bytes LootAnswer(uint64_t guid, uint8_t type, uint32_t money, uint8_t count, uint8_t entries) {
  Bytes body = Bytes().u64(guid).u8(type).u32(money).u8(count);
  for (uint8_t i = 0; i < entries; ++i) body.add(LootEntry(i, kTusk + i));
  return body;
}

// memcpy because the offset need not be aligned; the caller must make sure that four bytes follow
// it.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Used with offset 4, where the guid follows the message id; eight bytes must be there.
uint64_t Guid(const std::vector<uint8_t>& bytes, size_t at) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data() + at, 8);
  return value;
}

}  // namespace

// The boar's kill counted toward its quest, with the sample interface's strings and
// its plural rule: the line names the creature and the script log stays empty.
TEST_F(PlayerLootQuestTest, ACountedKillShowsItsLineWithTheSampleStrings) {
  // Static because the sink lambda captures nothing, and cleared by hand because a static keeps
  // its contents if the test is repeated in one process.
  static std::vector<std::string> s_sunk;
  s_sunk.clear();
  FrameScript_SetErrorSink([](const char* text) { s_sunk.push_back(text); });
  std::ifstream in(KEL_SAMPLE_SOURCE "/Interface/FrameXML/GlobalStrings.lua", std::ios::binary);
  std::string strings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(strings.empty());
  // Removes the plural function that SetUp defined, so the sample's strings cannot pass by leaning
  // on it; a missing one would surface in the sink.
  FrameScript_ExecuteText("GetPluralIndex = nil GetText = nil", "test");
  ASSERT_EQ(FrameScript_ExecuteText(strings.c_str(), "GlobalStrings.lua"), 1);
  const int32_t kBoarEntry = 77;
  // Writable arrays, because the record's name entries take non-const pointers and a string
  // literal would not convert.
  static char one[] = "Sample Boar", many[] = "Sample Boars";
  CreatureStats_C boar;
  memset(static_cast<void*>(&boar), 0, sizeof(boar));
  boar.m_name[0] = one;
  boar.m_name[1] = many;
  g_creatureCache.AddRecord(&boar, kBoarEntry);
  m_events.Take();
  // The body reads quest, creature entry, count, required count and guid. Counts 2 and 3 give
  // "2/3", and the name comes from the record under entry 77, in its plural form.
  Deliver(SMSG_QUESTUPDATE_ADD_KILL, Bytes().u32(kQuest).u32(kBoarEntry).u32(2).u32(3).u64(kBoar));
  EXPECT_EQ(m_events.Take(), "UI_INFO_MESSAGE:Sample Boars slain: 2/3;");
  EXPECT_EQ(s_sunk, std::vector<std::string>{});
  g_creatureCache.RemoveRecord(kBoarEntry);
  // The sink is global and would otherwise go on collecting errors from later tests.
  FrameScript_SetErrorSink(nullptr);
}

TEST_F(PlayerLootQuestTest, LootAnswersOpenOnlyWhatWasAskedOrArrivesUnasked) {
  // inUse is the object the player asked to loot and guid the one that answers. Type 3 opens
  // without a request; type 1 opens only when both match, and otherwise the object is released.
  // Type 0 is a refusal, which neither opens nor releases.
  struct Case {
    uint64_t inUse, guid;
    uint8_t type;
    bool opens;
    bool releases;
  } cases[] = {
      {0, kBoar, 3, true, false},                                    // fishing-like loot nobody asked for
      {kBoar, kBoar, 1, true, false},                                // the answer asked for
      {kChest, kBoar, 1, false, true},                               // another object than the one asked
      {kChest, kBoar, 0, false, false}, {0, kBoar, 1, false, true},  // a corpse loot nobody asked for
  };
  for (const Case& c : cases) {
    Player()->m_objectInUse = c.inUse;
    Player()->m_lootGUID = 0;
    Bytes body = LootAnswer(c.guid, c.type, 7, 1, 1);
    // A refusal has a shorter body: guid, type 0 and one reason byte, with no money or slots.
    Deliver(SMSG_LOOT_RESPONSE, c.type ? body : Bytes().u64(c.guid).u8(0).u8(4));
    std::string calls = Calls();
    EXPECT_EQ(calls.find("loot ") != std::string::npos, c.opens) << calls;
    EXPECT_EQ(Player()->m_lootGUID, c.opens ? c.guid : 0u);
    // The pending request ends on every answer, whether the loot opened, was released or was
    // refused.
    EXPECT_EQ(Player()->m_objectInUse, 0u);
    // Picks out only the release messages, so other traffic would not disturb the comparison; the
    // vector also catches a release sent twice.
    std::vector<uint64_t> released;
    for (const std::vector<uint8_t>& sent : s_sent)
      if (Word(sent, 0) == uint32_t(CMSG_LOOT_RELEASE)) released.push_back(Guid(sent, 4));
    EXPECT_EQ(released, c.releases ? std::vector<uint64_t>{c.guid} : std::vector<uint64_t>{}) << int(c.type);
    // Keeps one case's release from being counted in the next.
    s_sent.clear();
  }
}

TEST_F(PlayerLootQuestTest, LootAnswerFillsTheSlotsWordByWordAndTargetsTheUnit) {
  Player()->m_objectInUse = kBoar;
  Bytes body = LootAnswer(kBoar, 2, 10203, 1, 1);
  // Offset 13 is the count byte, after the guid's 8 bytes, the type's 1 and the money's 4.
  body.b[13] = 2;  // two entries: slot 0 and slot 20, which is read and not stored
  body.add(LootEntry(20, 900));
  // Both entries must be read, 14 + 2 * 21 = 56 bytes, even though the second one's slot is
  // outside the table.
  EXPECT_EQ(Deliver(SMSG_LOOT_RESPONSE, body), uint32_t(body.b.size()));
  EXPECT_EQ(Calls(), "loot " + std::to_string(kBoar) + " 10203 2;");
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  LOOTSLOT slot = PlayerGetLootSlot(0);
  EXPECT_EQ(slot.itemId, kTusk);
  EXPECT_EQ(slot.quantity, kTusk + 1);  // the second and third words arrive swapped
  EXPECT_EQ(slot.displayId, kTusk + 2);
  EXPECT_EQ(slot.uniqueValue, -int32_t(kTusk));
  EXPECT_EQ(slot.suffixId, kTusk + 4);
  // Slot 1 was not in the answer and reads as 0, and so does an index just past the table, so
  // callers get 0 in both cases.
  EXPECT_EQ(PlayerGetLootSlotValue0(1), 0u);
  EXPECT_EQ(PlayerGetLootSlotValue0(MAX_LOOT_ITEMS), 0u);
}

TEST_F(PlayerLootQuestTest, TwentyItemsReadOnlySixteenEntries) {
  Player()->m_objectInUse = kBoar;
  Bytes body = LootAnswer(kBoar, 1, 0, 20, 20);
  // The body holds 14 + 20 * 21 = 434 bytes, but reading stops after sixteen entries, at 14 + 336
  // = 350. The last one read lands in slot 15.
  EXPECT_EQ(Deliver(SMSG_LOOT_RESPONSE, body), 14u + 16u * 21u);
  EXPECT_EQ(PlayerGetLootSlotValue0(15), kTusk + 15);
  // A count past the bytes opens nothing.
  Player()->m_objectInUse = kBoar;
  // Discards the window opening recorded for the first answer, so the check below sees only the
  // second.
  Calls();
  // Five entries are announced, which needs 119 bytes, but two are present and the body ends at
  // 56.
  Deliver(SMSG_LOOT_RESPONSE, LootAnswer(kBoar, 1, 0, 5, 2));
  EXPECT_EQ(Calls(), "");
}

TEST_F(PlayerLootQuestTest, FailureReasonsShowTheirErrors) {
  // Reasons 4 to 9 have their own errors. Values without one, here 1 and 200, fall back to the
  // text of reason 7.
  struct Case {
    uint8_t reason;
    const char* key;
  } cases[] = {{4, "ERR_LOOT_TOO_FAR"},    {5, "ERR_LOOT_BAD_FACING"},  {6, "ERR_LOOT_LOCKED"},
               {7, "ERR_LOOT_DIDNT_KILL"}, {8, "ERR_LOOT_NOTSTANDING"}, {9, "ERR_LOOT_STUNNED"},
               {1, "ERR_LOOT_DIDNT_KILL"}, {200, "ERR_LOOT_DIDNT_KILL"}};
  for (const Case& c : cases) {
    // Sets each string to its own key, so the last error text tells exactly which key was looked
    // up.
    FrameScript_ExecuteText((std::string(c.key) + " = '" + c.key + "'").c_str(), "test");
    Player()->m_objectInUse = kBoar;
    Deliver(SMSG_LOOT_RESPONSE, Bytes().u64(kBoar).u8(0).u8(c.reason));
    EXPECT_STREQ(GameUIGetLastErrorText(), c.key) << int(c.reason);
    // A refusal must also end the request, or the player would go on counting as busy with the
    // boar.
    EXPECT_EQ(Player()->m_objectInUse, 0u);
  }
}

TEST_F(PlayerLootQuestTest, MovingPlayerReleasesTheLootAtOnce) {
  // Marks the player as moving before the answer comes. Type 3 needs no earlier request, so the
  // movement flag is the only special condition here.
  Player()->m_move.m_flags |= 0x1;
  Deliver(SMSG_LOOT_RESPONSE, LootAnswer(kBoar, 3, 0, 1, 1));
  // The window call is still recorded, yet the loot guid is 0 when the handler returns: the loot
  // opens and is given up within the one delivery.
  EXPECT_EQ(Calls(), "loot " + std::to_string(kBoar) + " 0 3;");
  EXPECT_EQ(Player()->m_lootGUID, 0u);
}

TEST_F(PlayerLootQuestTest, ReleaseConfirmationNeedsTheFlagAndTheLootObject) {
  // The loot window shows the boar's loot until it closes.
  static uint64_t s_window = 0;
  s_window = kBoar;
  // Starts from a copy of the hooks SetUp installed and replaces two entries, so the others keep
  // working.
  GAMEUIWORLDHOOKS world = GameUIWorld();
  world.lootGuid = [] { return s_window; };
  world.lootClose = [] {
    s_window = 0;
    Call("close");
  };
  GameUIWorldSetHooks(&world);
  Player()->m_lootGUID = kBoar;
  // Each of the first two messages fails one condition: the right object with flag 0, then the
  // flag set but the wrong object. Neither may touch the loot guid or the window.
  Deliver(SMSG_LOOT_RELEASE_RESPONSE, Bytes().u64(kBoar).u8(0));
  Deliver(SMSG_LOOT_RELEASE_RESPONSE, Bytes().u64(kChest).u8(1));
  EXPECT_EQ(Player()->m_lootGUID, kBoar);
  EXPECT_EQ(Calls(), "");
  // With both conditions met, the loot guid is cleared and the window closes once.
  Deliver(SMSG_LOOT_RELEASE_RESPONSE, Bytes().u64(kBoar).u8(1));
  EXPECT_EQ(Player()->m_lootGUID, 0u);
  EXPECT_EQ(Calls(), "close;");
}

TEST_F(PlayerLootQuestTest, RemovedSlotsAndMoneyReachTheWindow) {
  // Fills slots 0 and 1, so the removal below has one slot to clear and one that must survive.
  Deliver(SMSG_LOOT_RESPONSE, LootAnswer(kBoar, 3, 50, 2, 2));
  Calls();
  Deliver(SMSG_LOOT_REMOVED, Bytes().u8(1));
  // Slot 16 is one past the last, so no slot-cleared call is expected for it.
  Deliver(SMSG_LOOT_REMOVED, Bytes().u8(16));
  Deliver(SMSG_LOOT_CLEAR_MONEY, Bytes());
  EXPECT_EQ(Calls(), "slot cleared 1;money cleared;");
  EXPECT_EQ(PlayerGetLootSlotValue0(1), 0u);
  // Neither the removal of slot 1 nor the clearing of the money may disturb slot 0.
  EXPECT_EQ(PlayerGetLootSlotValue0(0), kTusk);
}

TEST_F(PlayerLootQuestTest, MoneyTextsNameTheCoinsFromGoldDown) {
  // A gold is 10000 copper and a silver 100, so 10203 splits into 1, 2 and 3. Coins with a zero
  // amount are left out: 10003 goes from gold straight to copper.
  struct Case {
    uint32_t copper;
    const char* text;
  } cases[] = {{10203, "1 Gold, 2 Silver, 3 Copper"}, {500, "5 Silver"}, {10003, "1 Gold, 3 Copper"}, {3, "3 Copper"}};
  for (const Case& c : cases) {
    Deliver(SMSG_LOOT_MONEY_NOTIFY, Bytes().u32(c.copper));
    std::string events = m_events.Take();
    EXPECT_EQ(events, "CHAT_MSG_SYSTEM:Your share of the loot is " + std::string(c.text) + ".;") << c.copper;
  }
  // No money means no line at all, not a line with an empty amount.
  Deliver(SMSG_LOOT_MONEY_NOTIFY, Bytes().u32(0));
  EXPECT_EQ(m_events.Take(), "");
  // An add-on's template that asks for other arguments is shown as it stands.
  FrameScript_ExecuteText("LOOT_MONEY_SPLIT = 'Loot %d %n'", "test");
  // The placeholders come out unchanged and the coin text is not inserted, because the template
  // does not ask for a single string.
  Deliver(SMSG_LOOT_MONEY_NOTIFY, Bytes().u32(3));
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Loot %d %n;");
}

TEST_F(PlayerLootQuestTest, SplitMoneyNamesTheLooterOnceCached) {
  // The body gives the looter, the whole sum and the player's share. Without a cached name the
  // line cannot be built, and nothing is shown.
  Deliver(MSG_SPLIT_MONEY, Bytes().u64(kSharer).u32(300).u32(100));
  EXPECT_EQ(m_events.Take(), "");
  NameCache name;
  std::memset(static_cast<void*>(&name), 0, sizeof(name));
  SStrCopy(name.m_name, "Ally", sizeof(name.m_name));
  name.m_guid = kSharer;
  // The record is keyed by the sharer's guid, the same one the message carries, so the next
  // delivery finds the name.
  g_nameCache.AddRecord(&name, kSharer);
  Deliver(MSG_SPLIT_MONEY, Bytes().u64(kSharer).u32(300).u32(100));
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Ally split 3 Silver; your share 1 Silver.;");
  // A share of 0 shows no line even though the name is now known.
  Deliver(MSG_SPLIT_MONEY, Bytes().u64(kSharer).u32(300).u32(0));
  EXPECT_EQ(m_events.Take(), "");
}

TEST_F(PlayerLootQuestTest, GiverStatusesBeyondTheSixMarkersAreIgnored) {
  CGUnit_C* boar = static_cast<CGUnit_C*>(ClntObjMgrObjectPtr(kBoar, __FILE__, __LINE__));
  struct Case {
    uint32_t status, kept;
  } cases[] = {{3, 3}, {6, 3}, {0xFFFFFFFF, 3}, {5, 5}, {0, 0}};
  for (const Case& c : cases) {
    Deliver(SMSG_QUESTGIVER_STATUS, Bytes().u64(kBoar).u32(c.status));
    EXPECT_EQ(boar->m_questGiverStatus, c.kept) << c.status;
  }
  // A unit that gives no quests keeps its marker.
  boar->m_obj[UNIT_NPC_FLAGS] = 0;
  // Status 2 is within the accepted range, so only the cleared flags can stop it; the marker stays
  // at the 0 left by the last row.
  Deliver(SMSG_QUESTGIVER_STATUS, Bytes().u64(kBoar).u32(2));
  EXPECT_EQ(boar->m_questGiverStatus, 0u);
}

TEST_F(PlayerLootQuestTest, QuestListSortsEntriesAndSkipsWhatTheFrameCannotHold) {
  Bytes body = Bytes().u64(kBoar);
  // The length given to raw counts the string's closing zero, so "Hail" is 5 bytes and "Q" is 2.
  body.raw("Hail", 5).u32(0).u32(0).u8(12);
  // Ids 10 to 21 take these in order. Statuses 3 and 4 list a quest as active, but id 17 would be
  // the eighth and is dropped. Id 18 with status 0 is available and new; id 19 with status 2 and
  // the last two ids are read without being shown.
  const uint32_t statuses[12] = {3, 4, 3, 3, 3, 3, 3, 3, 0, 2, 0, 0};
  for (uint32_t i = 0; i < 12; ++i) body.u32(10 + i).u32(statuses[i]).u32(5).raw("Q", 2);
  EXPECT_EQ(Deliver(SMSG_QUESTGIVER_QUEST_LIST, body), uint32_t(body.b.size()));
  EXPECT_EQ(Calls(),
            "begin 0 Hail 0;active 10 Q;active 11 Q;active 12 Q;active 13 Q;active 14 Q;active 15 Q;active 16 Q;"
            "available 18 Q new;greeting;");
}

TEST_F(PlayerLootQuestTest, QuestDetailsKeepSixChoicesAndFourRewards) {
  // Eight choices and five rewards are sent, while the frame gets ids 20 to 25 and 40 to 43. The
  // surplus still has to be read, since the money and spell follow it.
  Bytes body = Bytes().u64(kBoar).u32(kQuest);
  body.raw("Title", 6).raw("Details", 8).raw("Kill", 5).u32(1);
  body.u32(8);
  for (uint32_t i = 0; i < 8; ++i) body.u32(20 + i).u32(1).u32(0);
  body.u32(5);
  for (uint32_t i = 0; i < 5; ++i) body.u32(40 + i).u32(1).u32(0);
  // The negative money travels as its unsigned bit pattern and must arrive at the panel as -250
  // again.
  body.u32(uint32_t(-250)).u32(77).u32(1).u32(1).u32(0);
  EXPECT_EQ(Deliver(SMSG_QUESTGIVER_QUEST_DETAILS, body), uint32_t(body.b.size()));
  EXPECT_EQ(Calls(),
            "begin 1 Details 500;objectives Kill;rewards Title choices 20 21 22 23 24 25 rewards 40 41 42 43 money "
            "-250 spell 77 close;");
  // A choice count of 2^32-1 stops at the bytes: nothing is shown.
  Bytes huge = Bytes().u64(kBoar).u32(kQuest);
  huge.raw("T", 2).raw("D", 2).raw("O", 2).u32(0).u32(0xFFFFFFFF).u32(1);
  Deliver(SMSG_QUESTGIVER_QUEST_DETAILS, huge);
  // Even the "begin" call is absent, so the panel is not touched until the body has been read
  // successfully.
  EXPECT_EQ(Calls(), "");
}

TEST_F(PlayerLootQuestTest, QuestSharedWhileTalkingAnswersBusy) {
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kSharer, 4, testupdate::Move(), {})});
  // A nonzero giver in the frame means the player is already talking to someone, here the boar,
  // when the sharer's quest comes in.
  s_giver = kBoar;
  Bytes body = Bytes().u64(kSharer).u32(kQuest);
  body.raw("T", 2).raw("D", 2).raw("O", 2).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
  Deliver(SMSG_QUESTGIVER_QUEST_DETAILS, body);
  EXPECT_EQ(Calls(), "");
  ASSERT_EQ(s_sent.size(), 1u);
  // Four bytes of message id, eight of guid and one result byte make 13; the result sits at offset
  // 12.
  ASSERT_EQ(s_sent[0].size(), 13u);
  EXPECT_EQ(Word(s_sent[0], 0), uint32_t(MSG_QUEST_PUSH_RESULT));
  EXPECT_EQ(Guid(s_sent[0], 4), kSharer);
  EXPECT_EQ(s_sent[0][12], 5);
}

TEST_F(PlayerLootQuestTest, RequestItemsIsCompletableOnlyWithAllFourFlags) {
  // The two rounds differ only in the fourth flag, which shows that three set flags are not
  // enough. Title, item and money reach the frame either way.
  for (uint32_t last : {1u, 0u}) {
    Bytes body = Bytes().u64(kBoar).u32(kQuest);
    body.raw("T", 2).raw("Bring", 6).u32(0).u32(0).u32(0).u32(30).u32(1).u32(kTusk).u32(3).u32(0);
    body.u32(1).u32(1).u32(1).u32(last);
    Deliver(SMSG_QUESTGIVER_REQUEST_ITEMS, body);
    EXPECT_EQ(Calls(), std::string("begin 2 Bring 500;required T 100 money 30") + (last ? " completable;" : ";"));
  }
}

TEST_F(PlayerLootQuestTest, QuestCompleteMoneyIsJoinedFromGoldDown) {
  struct Case {
    uint32_t copper;
    const char* text;
  } cases[] = {{10203, "1 Gold, 2 Silver, 3 Copper"}, {10003, "1 Gold, 3 Copper"}, {3, "3 Copper"}};
  for (const Case& c : cases) {
    // The copper amount is the fourth word, and the last word is the count of reward items, 0
    // here, so the money line is the only one expected.
    Deliver(SMSG_QUESTGIVER_QUEST_COMPLETE, Bytes().u32(kQuest).u32(0).u32(0).u32(c.copper).u32(0));
    EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Received " + std::string(c.text) + ".;") << c.copper;
    EXPECT_EQ(Calls(), "close;");
  }
}

TEST_F(PlayerLootQuestTest, QuestCompleteNamesEachListedRewardAndTheChosenOneOnce) {
  FrameScript_ExecuteText("ERR_QUEST_REWARD_ITEM_S = 'Received item: %s.'", "test");
  const uint32_t kApple = 101;
  AddItemRecord(kTusk, "Tusk", "Tusks");
  AddItemRecord(kApple, "Apple", "Apples");
  // Listed items come first and the chosen one after them. The second row shows one line for each,
  // and a choice of 0 adds none.
  struct Case {
    std::vector<uint32_t> listed;
    uint32_t chosen;
    const char* lines;
  } cases[] = {{{}, kApple, "CHAT_MSG_SYSTEM:Received item: Apple.;"},
               {{kTusk}, kApple, "CHAT_MSG_SYSTEM:Received item: Tusk.;CHAT_MSG_SYSTEM:Received item: Apple.;"},
               {{kTusk}, 0, "CHAT_MSG_SYSTEM:Received item: Tusk.;"},
               {{}, 0, ""}};
  for (const Case& c : cases) {
    s_chosen = c.chosen;
    // The money is 0 in every row, so no money line mixes with the item lines. After the count,
    // each reward is an item id and a quantity.
    Bytes body = Bytes().u32(kQuest).u32(0).u32(0).u32(0).u32(uint32_t(c.listed.size()));
    for (uint32_t item : c.listed) body.u32(item).u32(1);
    Deliver(SMSG_QUESTGIVER_QUEST_COMPLETE, body);
    EXPECT_EQ(m_events.Take(), c.lines) << c.listed.size() << " " << c.chosen;
    EXPECT_EQ(s_chosen, 0u) << "the chosen reward is taken";
    EXPECT_EQ(Calls(), "close;");
  }
}

TEST_F(PlayerLootQuestTest, QuestFailedWithFullBagsShowsTwoLines) {
  AddQuestRecord(kQuest, "Boar Hunt");
  // Reason 4 gives a chat line naming the quest, which takes its title from the cached record, and
  // a separate error line; the quest frame closes as well.
  Deliver(SMSG_QUESTGIVER_QUEST_FAILED, Bytes().u32(kQuest).u32(4));
  std::string events = m_events.Take();
  EXPECT_EQ(events, "CHAT_MSG_SYSTEM:Boar Hunt failed: bags full.;UI_ERROR_MESSAGE:Inventory is full.;");
  EXPECT_EQ(Calls(), "close;");
}

TEST_F(PlayerLootQuestTest, QuestInvalidReasonsShowTheirErrorsOrAConsoleLine) {
  struct Case {
    uint32_t reason;
    const char* key;
  } cases[] = {{1, "ERR_QUEST_FAILED_LOW_LEVEL"},
               {6, "ERR_QUEST_FAILED_WRONG_RACE"},
               {12, "ERR_QUEST_ONLY_ONE_TIMED"},
               {19, "ERR_QUEST_FAILED_MISSING_ITEMS"},
               {21, "ERR_QUEST_FAILED_NOT_ENOUGH_MONEY"}};
  for (const Case& c : cases) {
    FrameScript_ExecuteText((std::string(c.key) + " = '" + c.key + "'").c_str(), "test");
    Deliver(SMSG_QUESTGIVER_QUEST_INVALID, Bytes().u32(c.reason));
    EXPECT_STREQ(GameUIGetLastErrorText(), c.key);
    EXPECT_EQ(Calls(), "close;");
  }
  // Reason 2 has no error text of its own and ends up on the console instead.
  Deliver(SMSG_QUESTGIVER_QUEST_INVALID, Bytes().u32(2));
  // Stops the test here if the console is empty, because back() on an empty vector is undefined.
  ASSERT_FALSE(objtest::g_console.empty());
  EXPECT_EQ(objtest::g_console.back(), "Invalid quest!");
}

TEST_F(PlayerLootQuestTest, ItemProgressCountsHeldItemsAndStopsAtTheRequiredNumber) {
  AddQuestRecord(kQuest, "Boar Hunt");
  AddItemRecord(kTusk, "Tusk", "Tusks");
  // Puts the quest into the player's log. Field words are counted from the start of the object, so
  // the player's own field index is added to kPlayerWord, 164.
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, {{kPlayerWord + PLAYER_QUEST_LOG_1_1, kQuest}})});
  m_events.Take();
  size_t console = objtest::g_console.size();
  // One more tusk with none held counts as 1 of the 3 in the quest record.
  Deliver(SMSG_QUESTUPDATE_ADD_ITEM, Bytes().u32(kTusk).u32(1));
  EXPECT_EQ(m_events.Take(), "UI_INFO_MESSAGE:Tusks: 1/3;");
  // Three tusks in the backpack: nothing more to show.
  objtest::DispatchUpdate(
      &m_client, {testupdate::Create(kItem, 1, testupdate::Move(), {{OBJECT_FIELD_ENTRY, kTusk}, {6 + 8, 3}})});
  // A guid takes two field words, low half first: 0x300 and then 0x40000000. This places the item
  // in the first backpack slot.
  objtest::DispatchUpdate(
      &m_client, {testupdate::Values(kPlayer, {{kPlayerWord + PLAYER_FIELD_PACK_SLOT_1, uint32_t(kItem)},
                                               {kPlayerWord + PLAYER_FIELD_PACK_SLOT_1 + 1, uint32_t(kItem >> 32)}})});
  // The same message as before is now silent, because the three held tusks already meet the
  // required number.
  Deliver(SMSG_QUESTUPDATE_ADD_ITEM, Bytes().u32(kTusk).u32(1));
  EXPECT_EQ(m_events.Take(), "");
  // An add-item message never names a quest missing from the cache.
  for (size_t i = console; i < objtest::g_console.size(); ++i)
    EXPECT_EQ(objtest::g_console[i].find("Unkown questID"), std::string::npos);
  // The contrast to the add-item case: a completion message for a quest missing from the cache
  // does write its id to the console.
  Deliver(SMSG_QUESTUPDATE_COMPLETE, Bytes().u32(kOtherQuest));
  ASSERT_FALSE(objtest::g_console.empty());
  EXPECT_EQ(objtest::g_console.back(), "Unkown questID (501) in QuestUpdate");
}

TEST_F(PlayerLootQuestTest, AReplacedQuestIsAcceptedAndDropsTheOldPointOfInterest) {
  AddQuestRecord(kQuest, "Boar Hunt");
  AddQuestRecord(kOtherQuest, "Tusk Trade");
  // No message is delivered here; the quest lines come from the field handlers SetUp registered,
  // which react to the changed log word.
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kPlayer, {{kPlayerWord + PLAYER_QUEST_LOG_1_1 + 3, kQuest}})});
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Quest accepted: Boar Hunt;");
  Calls();
  objtest::DispatchUpdate(&m_client,
                          {testupdate::Values(kPlayer, {{kPlayerWord + PLAYER_QUEST_LOG_1_1 + 3, kOtherQuest}})});
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Quest accepted: Tusk Trade;");
  // Only the old quest, 500, loses its point of interest when the same log word changes to 501.
  EXPECT_EQ(Calls(), "poi cleared 500;");
}

TEST_F(PlayerLootQuestTest, ConfirmAcceptHandsTheShareToTheFrame) {
  Bytes body = Bytes().u32(kQuest);
  // "Boar Hunt" is nine letters plus the closing zero, hence 10; the sharer's guid follows
  // directly and is recorded as 119.
  body.raw("Boar Hunt", 10).u64(kSharer);
  EXPECT_EQ(Deliver(SMSG_QUEST_CONFIRM_ACCEPT, body), uint32_t(body.b.size()));
  EXPECT_EQ(Calls(), "confirm 500 Boar Hunt 119;");
}

TEST_F(PlayerLootQuestTest, ShortBodiesAreDroppedWithOneLogLine) {
  // Each body ends before its handler has all its fields. Some stop inside a word, such as two
  // bytes where the money needs four; others announce far more entries than follow, up to
  // 0xFFFFFFFF with a single word behind it.
  struct Case {
    NETMESSAGE msgId;
    Bytes body;
  } cases[] = {
      {SMSG_LOOT_RESPONSE, Bytes().u64(kBoar)},
      {SMSG_LOOT_RESPONSE, Bytes().u64(kBoar).u8(3).u32(1)},
      {SMSG_LOOT_RELEASE_RESPONSE, Bytes().u64(kBoar)},
      {SMSG_LOOT_REMOVED, Bytes()},
      {SMSG_LOOT_MONEY_NOTIFY, Bytes().u16(1)},
      {SMSG_LOOT_ITEM_NOTIFY, Bytes().u64(1)},
      {MSG_SPLIT_MONEY, Bytes().u64(kSharer).u32(1)},
      {SMSG_QUESTGIVER_STATUS, Bytes().u64(kBoar)},
      {SMSG_QUESTGIVER_QUEST_LIST, Bytes().u64(kBoar).raw("Hi", 3).u32(0).u32(0).u8(3).u32(1)},
      {SMSG_QUESTGIVER_REQUEST_ITEMS, Bytes().u64(kBoar).u32(kQuest)},
      {SMSG_QUESTGIVER_OFFER_REWARD, Bytes().u64(kBoar).u32(kQuest).raw("T", 2).raw("R", 2).u32(0).u32(0x40000000)},
      {SMSG_QUESTGIVER_QUEST_INVALID, Bytes().u16(1)},
      {SMSG_QUESTGIVER_QUEST_COMPLETE, Bytes().u32(kQuest).u32(0).u32(0).u32(0).u32(0xFFFFFFFF).u32(1)},
      {SMSG_QUESTGIVER_QUEST_FAILED, Bytes().u32(kQuest)},
      {SMSG_QUESTUPDATE_ADD_KILL, Bytes().u32(kQuest).u32(1).u32(1).u32(2)},
      {SMSG_QUESTUPDATE_ADD_ITEM, Bytes().u32(kTusk)},
      {SMSG_QUEST_CONFIRM_ACCEPT, Bytes().u32(kQuest).raw("T", 2)},
  };
  for (const Case& c : cases) {
    size_t before = NewLogLines();
    // The read position must stand at the body's end even though the message was cut short, so a
    // dropped body counts as fully consumed.
    EXPECT_EQ(Deliver(c.msgId, c.body), uint32_t(c.body.b.size())) << c.msgId;
    // Compared with the count taken just before, so each case must add exactly one line, neither
    // none nor one per missing field.
    EXPECT_EQ(NewLogLines(), before + 1) << c.msgId;
  }
  // Checked once after the loop, so it covers all the cases: no panel or loot window call and no
  // reply may come from a dropped body.
  EXPECT_EQ(Calls(), "");
  EXPECT_TRUE(s_sent.empty());
}
