// The quest dialogue: what the player's quest messages hand it is kept within its
// capacity and announced by the quest events; the script functions read it and send
// the player's choices; closing ends the dialogue.
#include <gtest/gtest.h>

#include <cstring>

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectFields.h"
#include "PlayerPanelHooks.h"
#include "PlayerQuest.h"
#include "QuestFrame.h"
#include "QuestPanelsTestSupport.h"
#include "UpdateBuilder.h"

namespace {

// Exercises the quest dialogue from both sides: server messages or direct QuestFrame calls fill
// it, and script calls read it and send the player's choices. A state is set first, then its
// rewards or required items are supplied, after which the matching quest event can be expected.
// ReceiveQuest feeds a body to the player's message handler and Request builds the common form of
// an expected reply. Reading the event log or the sent list empties it, so tests drain them before
// the step they check.
class QuestFrameTest : public QuestPanelsTest {
protected:
  // Skips the network layer and calls the handler directly. An empty body adds no data, and
  // Finalize must come after the last write so that the message can be read.
  void ReceiveQuest(NETMESSAGE opcode, const testupdate::Bytes& body) {
    CDataStore msg;
    if (!body.b.empty()) msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    PlayerOnQuestGiverMessage(nullptr, opcode, 0, &msg);
  }
  // The shape shared by the accept, query, complete and reward requests: opcode, giver's GUID,
  // quest id.
  std::vector<uint8_t> Request(uint32_t opcode, uint64_t guid, uint32_t quest) {
    return testupdate::Bytes().u32(opcode).u64(guid).u32(quest).b;
  }
};

// Eight rows, two more than the dialogue keeps, so passing them tests the cut. The first field is
// the item id and the second the count.
const QUESTITEM kItems[8] = {{1, 1, 11}, {2, 1, 12}, {3, 1, 13}, {4, 1, 14},
                             {5, 1, 15}, {6, 1, 16}, {7, 1, 17}, {8, 1, 18}};
const QUESTITEM kTwoChoices[2] = {{31, 1, 41}, {32, 2, 42}};

}  // namespace

TEST_F(QuestFrameTest, AGreetingFromTheBoarListsItsQuests) {
  testupdate::Bytes body;
  // The length 6 covers the five letters of the greeting and the terminator. The final byte is the
  // number of quests that follow.
  body.u64(meleetest::kBoar).raw("Grunt", 6).u32(0).u32(0).u8(3);
  body.u32(10).u32(0).u32(3).raw("Tusks", 6).u32(11).u32(4).u32(5).raw("Hides", 6);
  body.u32(12).u32(2).u32(6).raw("Bones", 6);
  ReceiveQuest(SMSG_QUESTGIVER_QUEST_LIST, body);
  EXPECT_EQ(QuestEvents(), "QUEST_GREETING;");
  EXPECT_EQ(QuestFrameGetGiver(), meleetest::kBoar);
  EXPECT_EQ(Value("GetGreetingText()"), "Grunt");
  // Quests 10 and 12, with statuses 0 and 2, are available; quest 11, with status 4, is active.
  EXPECT_EQ(Value("GetNumAvailableQuests()"), "2");
  EXPECT_EQ(Value("GetNumActiveQuests()"), "1");
  EXPECT_EQ(Value("GetAvailableTitle(1)"), "Tusks");
  EXPECT_EQ(Value("GetActiveTitle(1)"), "Hides");
  EXPECT_EQ(Value("GetActiveLevel(1)"), "5");
  // An index past the list gives nil for a title but 0 for a level.
  EXPECT_EQ(Value("GetAvailableTitle(3)"), "nil");
  EXPECT_EQ(Value("GetAvailableLevel(3)"), "0");
  EXPECT_TRUE(Raises("GetAvailableLevel()", "Usage: GetGetAvailableLevel(index)"));
  TakeSent();
  // Both indexes lie one past their lists, so nothing may be sent.
  ASSERT_TRUE(Run("SelectAvailableQuest(3) SelectActiveQuest(2)"));
  EXPECT_TRUE(TakeSent().empty());
  // Status 0 is handed in from the greeting, any other asked about.
  ASSERT_TRUE(Run("SelectAvailableQuest(1) SelectAvailableQuest(2) SelectActiveQuest(1)"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], Request(CMSG_QUESTGIVER_COMPLETE_QUEST, meleetest::kBoar, 10));
  // The second available quest is 12, not 11: each list has its own numbering.
  EXPECT_EQ(sent[1], Request(CMSG_QUESTGIVER_QUERY_QUEST, meleetest::kBoar, 12));
  EXPECT_EQ(sent[2], Request(CMSG_QUESTGIVER_COMPLETE_QUEST, meleetest::kBoar, 11));
}

TEST_F(QuestFrameTest, AGiverOutOfViewOpensNothing) {
  // No object with this GUID exists, so the state is refused and the dialogue stays without a
  // giver.
  QuestFrameSetState(0xF130000000000999ull, QUESTFRAME_DETAIL, "Details", 5);
  EXPECT_EQ(QuestFrameGetGiver(), 0u);
  EXPECT_EQ(Value("GetQuestText()"), "");
}

TEST_F(QuestFrameTest, CapacitiesHoldAndEachStateFiresItsEvent) {
  QuestFrameSetState(meleetest::kBoar, QUESTFRAME_GREETING, "Hail", 0);
  // Ten active quests are offered and 7 kept; of the three available ones that follow, 1 is kept.
  for (uint32_t i = 0; i < 10; ++i) QuestFrameAddActiveQuest(i + 1, "Q", 1);
  for (uint32_t i = 0; i < 3; ++i) QuestFrameAddAvailableQuest(20 + i, "New", 1, true);
  EXPECT_EQ(Value("GetNumActiveQuests()"), "7");
  EXPECT_EQ(Value("GetNumAvailableQuests()"), "1");
  QuestFrameSetState(meleetest::kBoar, QUESTFRAME_DETAIL, "Details", 5);
  // Quests are added only to a greeting.
  QuestFrameAddAvailableQuest(30, "Late", 1, false);
  // Eight choices and seven rewards are both cut to 6. The negative money is a sum the player must
  // pay, so it reads as 0 reward and 500 to get.
  QuestFrameSetRewards("Title", kItems, 8, kItems, 7, -500, 77, true);
  EXPECT_EQ(Value("GetNumQuestChoices()"), "6");
  EXPECT_EQ(Value("GetNumQuestRewards()"), "6");
  // Indexes start at 0 here, unlike in the script functions: 5 is the sixth and last item kept, 6
  // is past the end, and an unknown type gives 0.
  EXPECT_EQ(QuestFrameGetItem("choice", 5), 6u);
  EXPECT_EQ(QuestFrameGetItem("choice", 6), 0u);
  EXPECT_EQ(QuestFrameGetItem("bogus", 0), 0u);
  EXPECT_EQ(Value("GetRewardMoney()"), "0");
  EXPECT_EQ(Value("GetQuestMoneyToGet()"), "500");
  EXPECT_EQ(QuestFrameGetRewardSpell(), 77u);
  QuestFrameSetState(meleetest::kBoar, QUESTFRAME_PROGRESS, "Bring", 5);
  QuestFrameSetRequiredItems("Title", kItems, 8, 30, true, false);
  EXPECT_EQ(Value("GetNumQuestItems()"), "6");
  EXPECT_EQ(Value("GetProgressText()"), "Bring");
  QuestFrameSetState(meleetest::kBoar, QUESTFRAME_REWARD, "", 5);
  // A null list is accepted together with a count of 0.
  QuestFrameSetRewards("", kItems, 1, nullptr, 0, 100, 0, false);
  EXPECT_EQ(Value("GetRewardMoney()"), "100");
  EXPECT_EQ(Value("GetRewardText()"), " ");  // an empty text shows as a space
  EXPECT_EQ(Value("GetTitleText()"), " ");
  // Each change of state logs QUEST_FINISHED for the old one before the new one's event; the
  // greeting set at the start logs nothing by itself.
  EXPECT_EQ(QuestEvents(), "QUEST_FINISHED;QUEST_DETAIL;QUEST_FINISHED;QUEST_PROGRESS;QUEST_FINISHED;QUEST_COMPLETE;");
}

TEST_F(QuestFrameTest, AcceptingSendsTheQuestAndCloses) {
  // Without an open dialogue there is no quest to accept, and nothing is sent or raised.
  ASSERT_TRUE(Run("AcceptQuest()"));
  EXPECT_TRUE(TakeSent().empty());
  QuestFrameSetState(kSteward, QUESTFRAME_DETAIL, "Hunt the boar.", 500);
  QuestFrameSetObjectiveText("Bring 5 tusks.");
  QuestFrameSetRewards("Boar Tusks", nullptr, 0, nullptr, 0, 0, 0, false);
  EXPECT_EQ(Value("GetObjectiveText()"), "Bring 5 tusks.");
  QuestEvents();
  ASSERT_TRUE(Run("AcceptQuest()"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Request(CMSG_QUESTGIVER_ACCEPT_QUEST, kSteward, 500));
  // Accepting clears both the dialogue's giver and the shared NPC interaction.
  EXPECT_EQ(QuestEvents(), "QUEST_FINISHED;");
  EXPECT_EQ(QuestFrameGetGiver(), 0u);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
}

TEST_F(QuestFrameTest, TheRewardChoiceIsCheckedAndSent) {
  QuestFrameSetState(kSteward, QUESTFRAME_REWARD, "Well done", 501);
  QuestFrameSetRewards("Lost Letter", kTwoChoices, 2, nullptr, 0, 10, 0, false);
  TakeSent();
  // With two choices on offer, a missing argument and an index of 3 both raise, and no request
  // goes out.
  EXPECT_TRUE(Raises("GetQuestReward()", "Invalid reward choice in GetQuestReward([choice])"));
  EXPECT_TRUE(Raises("GetQuestReward(3)", "Invalid reward choice in GetQuestReward([choice])"));
  EXPECT_TRUE(TakeSent().empty());
  ASSERT_TRUE(Run("GetQuestReward(2)"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The script's choice 2 goes out counted from 0, as 1.
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_QUESTGIVER_CHOOSE_REWARD).u64(kSteward).u32(501).u32(1).b);
  // The hook hands over the id of the chosen item, 32, and forgets it, so the second read gives 0.
  EXPECT_EQ(PlayerPanelHooks().questFrameTakeChosenReward(), 32u);
  EXPECT_EQ(QuestFrameTakeChosenReward(), 0u);
  // Without choices no argument is needed.
  QuestFrameSetRewards("Lost Letter", nullptr, 0, nullptr, 0, 10, 0, false);
  ASSERT_TRUE(Run("GetQuestReward()"));
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_QUESTGIVER_CHOOSE_REWARD).u64(kSteward).u32(501).u32(0).b);
  // Outside the reward state nothing is sent and nothing raised.
  QuestFrameSetState(kSteward, QUESTFRAME_PROGRESS, "Bring", 501);
  // In the progress state GetQuestReward does nothing, so the single message comes from
  // CompleteQuest.
  ASSERT_TRUE(Run("GetQuestReward(1) CompleteQuest()"));
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Request(CMSG_QUESTGIVER_REQUEST_REWARD, kSteward, 501));
}

TEST_F(QuestFrameTest, ItemInfoOfAnEmptyRequiredRow) {
  QuestFrameSetState(kSteward, QUESTFRAME_PROGRESS, "Bring", 501);
  // No items are supplied, yet row 1 can still be asked about and answers with an empty name, a
  // count of 1, a 0 and a 1.
  QuestFrameSetRequiredItems("Lost Letter", nullptr, 0, 0, false, false);
  EXPECT_EQ(Value("GetQuestItemInfo('REQUIRED', 1)", 1), "");
  EXPECT_EQ(Value("GetQuestItemInfo('REQUIRED', 1)", 3), "1");
  EXPECT_EQ(Value("GetQuestItemInfo('REQUIRED', 1)", 4), "0");
  EXPECT_EQ(Value("GetQuestItemInfo('REQUIRED', 1)", 5), "1");
  // Covers an unknown type, an index below 1, one above the 6 rows, and a missing type. The calls
  // above and below show that upper and lower case are both accepted for the type.
  for (const char* bad : {"'gold', 1", "'reward', 0", "'reward', 7", "nil, 1"})
    EXPECT_TRUE(
        Raises(std::string("GetQuestItemInfo(") + bad + ")", "Invalid quest item in GetQuestItemInfo(\"type\", index)"))
        << bad;
  EXPECT_EQ(Value("GetQuestItemLink('required', 1)"), "nil");
  EXPECT_EQ(Value("IsQuestCompletable()"), "nil");
}

TEST_F(QuestFrameTest, ItemInfoNamesACachedItemAndWaitsForAnother) {
  // Only item 31 is cached up front; item 32 stays unknown until later in the test.
  AddItem(31, "Tusk Charm");
  QuestFrameSetState(kSteward, QUESTFRAME_REWARD, "Well done", 501);
  QuestFrameSetRewards("Lost Letter", kTwoChoices, 2, nullptr, 0, 0, 0, false);
  EXPECT_EQ(Value("GetQuestItemInfo('choice', 1)"), "Tusk Charm");
  EXPECT_EQ(Value("GetQuestItemInfo('choice', 1)", 4), "1");
  EXPECT_NE(Value("GetQuestItemLink('choice', 1)").find("|Hitem:31:0:0:0|h[Tusk Charm]|h"), std::string::npos);
  // The name is empty while the item's record is missing; its arrival fires the update event so
  // the script can ask again.
  EXPECT_EQ(Value("GetQuestItemInfo('choice', 2)"), "");
  QuestEvents();
  AddItem(32, "Hide Cloak");
  EXPECT_EQ(QuestEvents(), "QUEST_ITEM_UPDATE;");
  // The count comes from the offered row, not from the item's record.
  EXPECT_EQ(Value("GetQuestItemInfo('choice', 2)", 3), "2");
}

TEST_F(QuestFrameTest, DecliningReturnsToTheGreetingOrCloses) {
  // A creature without the gossip flag: back to its greeting, the window stays.
  QuestFrameSetState(meleetest::kBoar, QUESTFRAME_DETAIL, "Hunt", 500);
  TakeSent();
  QuestEvents();
  ASSERT_TRUE(Run("DeclineQuest()"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The boar is greeted again, so its answer can refill the window, which stays open meanwhile
  // without an event.
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_QUESTGIVER_HELLO).u64(meleetest::kBoar).b);
  EXPECT_EQ(QuestFrameGetGiver(), meleetest::kBoar);
  EXPECT_EQ(QuestEvents(), "");
  // The server asked to close on decline: closed without a message.
  QuestFrameSetRewards("Hunt", nullptr, 0, nullptr, 0, 0, 0, true);
  QuestEvents();
  ASSERT_TRUE(Run("DeclineQuest()"));
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(QuestEvents(), "QUEST_FINISHED;");
  // A giver with the gossip flag: its gossip replaces the dialogue.
  AddUnit(0xF130000D05000103ull, 3, 2, {{UNIT_NPC_FLAGS, 0x3}});
  QuestFrameSetState(0xF130000D05000103ull, QUESTFRAME_DETAIL, "Hunt", 500);
  // Removed here so that the single message counted below is the gossip greeting.
  TakeSent();  // the new quest giver's status query
  ASSERT_TRUE(Run("DeclineQuest()"));
  sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_GOSSIP_HELLO).u64(0xF130000D05000103ull).b);
}

TEST_F(QuestFrameTest, ASharedQuestWaitsForTheSharersName) {
  const uint64_t sharer = 0x0000000000000077ull;
  // The sharer's name is not cached yet, so the confirmation is held back until the record
  // arrives.
  PlayerPanelHooks().questFrameConfirmAccept(500, "Boar Hunt", sharer);
  EXPECT_EQ(QuestEvents(), "");
  NameCache record;
  // Clearing the whole record first also terminates the name, since strncpy below may copy up to
  // the last byte but one.
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  std::strncpy(record.m_name, "Ardan", sizeof(record.m_name) - 1);
  record.m_guid = sharer;
  g_nameCache.AddRecord(&record, sharer);
  // The event's arguments are the sharer's name, then the quest's title.
  EXPECT_EQ(QuestEvents(), "QUEST_ACCEPT_CONFIRM:Ardan,Boar Hunt;");
  // Known from now on: at once.
  PlayerPanelHooks().questFrameConfirmAccept(501, "Second", sharer);
  EXPECT_EQ(QuestEvents(), "QUEST_ACCEPT_CONFIRM:Ardan,Second;");
  TakeSent();
  ASSERT_TRUE(Run("ConfirmAcceptQuest()"));
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The confirmation answers the latest offer, 501, not the earlier 500.
  EXPECT_EQ(sent[0], testupdate::Bytes().u32(CMSG_QUEST_CONFIRM_ACCEPT).u32(501).b);
  // The name cache outlives the test, and a leftover name would make the first offer appear at
  // once.
  g_nameCache.RemoveRecord(sharer);
}

TEST_F(QuestFrameTest, ClosingEndsTheDialogueOnce) {
  QuestFrameSetState(meleetest::kBoar, QUESTFRAME_REWARD, "Well done", 5);
  QuestEvents();
  PlayerPanelHooks().questFrameClose();
  EXPECT_EQ(QuestEvents(), "QUEST_FINISHED;");
  EXPECT_EQ(QuestFrameGetGiver(), 0u);
  // With the dialogue already closed, neither the script's close nor leaving the world fires
  // QUEST_FINISHED again.
  ASSERT_TRUE(Run("CloseQuest()"));
  QuestFrameLeaveWorld();
  EXPECT_EQ(QuestEvents(), "");
}
