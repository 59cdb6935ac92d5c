// The quest window's least form: what the player's quest messages hand it is kept
// within its capacity and announced by the quest events; closing ends the dialogue.
#include <gtest/gtest.h>

#include "Base/CDataStore.h"
#include "Net/Opcodes.h"
#include "PanelsTestSupport.h"
#include "PlayerPanelHooks.h"
#include "PlayerQuest.h"
#include "QuestFrame.h"
#include "QuestLog.h"

namespace {

// Leaves the world after each test, so that the giver, texts and items the window keeps do not
// reach the next one.
class QuestFrameTest : public PanelsTest {
protected:
  void TearDown() override {
    QuestFrameLeaveWorld();
    PanelsTest::TearDown();
  }
  // Hands the message straight to the player's quest giver handler. An empty body skips PutData,
  // since its data pointer may be null.
  void ReceiveQuest(NETMESSAGE opcode, const testupdate::Bytes& body) {
    CDataStore msg;
    if (!body.b.empty()) msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    PlayerOnQuestGiverMessage(nullptr, opcode, 0, &msg);
  }
};

// Each item's first number is its index plus 1, so a lookup's answer shows which row it came from:
// index 5 gives 6.
const QUESTITEM kItems[8] = {{1, 1, 11}, {2, 1, 12}, {3, 1, 13}, {4, 1, 14},
                             {5, 1, 15}, {6, 1, 16}, {7, 1, 17}, {8, 1, 18}};

}  // namespace

TEST_F(QuestFrameTest, AGreetingFromTheBoarListsItsQuests) {
  testupdate::Bytes body;
  // The lengths passed to raw count the terminator: "Grunt" is 5 characters and 6 bytes. Two
  // quests follow, each with its number, a status word, a level and a title; status 0 comes out as
  // available and 4 as in progress.
  body.u64(meleetest::kBoar).raw("Grunt", 6).u32(0).u32(0).u8(2);
  body.u32(10).u32(0).u32(3).raw("Tusks", 6).u32(11).u32(4).u32(5).raw("Hides", 6);
  ReceiveQuest(SMSG_QUESTGIVER_QUEST_LIST, body);
  EXPECT_EQ(Events(), "QUEST_GREETING;");
  EXPECT_EQ(QuestFrameGetGiver(), meleetest::kBoar);
  EXPECT_EQ(QuestFrameGetState(), uint32_t(QUESTFRAME_GREETING));
  ASSERT_EQ(QuestFrameGetNumQuests(), 2u);
  uint32_t quest = 0;
  const char* title = nullptr;
  // Starts as true so that the false expected of the first quest must have been written by the
  // call.
  bool active = true;
  ASSERT_TRUE(QuestFrameGetQuest(0, &quest, &title, &active));
  EXPECT_EQ(quest, 10u);
  EXPECT_STREQ(title, "Tusks");
  EXPECT_FALSE(active);
  ASSERT_TRUE(QuestFrameGetQuest(1, &quest, &title, &active));
  EXPECT_TRUE(active);
  EXPECT_FALSE(QuestFrameGetQuest(2, &quest, &title, &active));
}

TEST_F(QuestFrameTest, AGiverOutOfViewOpensNothing) {
  // No object with this GUID was added, so the window refuses to begin and keeps neither giver nor
  // quest.
  QuestFrameBegin(0xF130000000000999ull, QUESTFRAME_DETAIL, "Details", 5);
  EXPECT_EQ(QuestFrameGetGiver(), 0u);
  EXPECT_EQ(QuestFrameGetQuestId(), 0u);
}

TEST_F(QuestFrameTest, CapacitiesHoldAndEachStateFiresItsEvent) {
  QuestFrameBegin(meleetest::kBoar, QUESTFRAME_GREETING, "Hail", 0);
  // Ten quests are offered and seven kept.
  for (uint32_t i = 0; i < 10; ++i) QuestFrameAddActiveQuest(i + 1, "Q", 1);
  QuestFrameAddAvailableQuest(20, "New", 1, true);
  EXPECT_EQ(QuestFrameGetNumQuests(), 8u);  // seven in progress, then the available one
  QuestFrameBegin(meleetest::kBoar, QUESTFRAME_DETAIL, "Details", 5);
  QuestFrameSetRewards("Title", kItems, 8, kItems, 4, -250, 77, true);
  // Of the eight choices six are kept, so index 5 is the last one filled; the four rewards all
  // fit. An unknown kind of item answers 0.
  EXPECT_EQ(QuestFrameGetItem("choice", 5), 6u);
  EXPECT_EQ(QuestFrameGetItem("choice", 6), 0u);
  EXPECT_EQ(QuestFrameGetItem("reward", 3), 4u);
  EXPECT_EQ(QuestFrameGetItem("bogus", 0), 0u);
  // A negative amount is a price: -250 reads as no money given and 250 required.
  EXPECT_EQ(QuestFrameGetMoney(), 0);
  EXPECT_EQ(QuestFrameGetRequiredMoney(), 250u);
  EXPECT_EQ(QuestFrameGetRewardSpell(), 77u);
  QuestFrameBegin(meleetest::kBoar, QUESTFRAME_PROGRESS, "Bring", 5);
  QuestFrameSetRequiredItems("Title", kItems, 8, 30, true, false);
  // Required items stop at six as well.
  EXPECT_EQ(QuestFrameGetItem("required", 5), 6u);
  EXPECT_EQ(QuestFrameGetItem("required", 6), 0u);
  QuestFrameBegin(meleetest::kBoar, QUESTFRAME_REWARD, "Well done", 5);
  QuestFrameSetRewards("Title", kItems, 1, nullptr, 0, 100, 0, false);
  EXPECT_EQ(QuestFrameGetMoney(), 100);
  // The greeting filled by hand announces nothing, unlike the one the server's list opened; each
  // of the other three states fires one event.
  EXPECT_EQ(Events(), "QUEST_DETAIL;QUEST_PROGRESS;QUEST_COMPLETE;");
}

TEST_F(QuestFrameTest, ClosingEndsTheDialogueAndTheChosenRewardIsTakenOnce) {
  QuestFrameBegin(meleetest::kBoar, QUESTFRAME_REWARD, "Well done", 5);
  QuestFrameSetChosenReward(3);
  // The hook and the direct call share one value: the first taker gets 3 and leaves 0.
  EXPECT_EQ(PlayerPanelHooks().questFrameTakeChosenReward(), 3u);
  EXPECT_EQ(QuestFrameTakeChosenReward(), 0u);
  // Empties the record, so that only the closing's event is compared below.
  Events();
  PlayerPanelHooks().questFrameClose();
  EXPECT_EQ(Events(), "QUEST_FINISHED;");
  EXPECT_EQ(QuestFrameGetGiver(), 0u);
}

TEST_F(QuestFrameTest, ASharedQuestAsksForConfirmation) {
  PlayerPanelHooks().questFrameConfirmAccept(500, "Boar Hunt", 0x77);
  EXPECT_EQ(QuestFrameGetConfirmQuest(), 500u);
  // The sharer's name is not known here: the offer comes without it.
  EXPECT_EQ(Events(), "QUEST_ACCEPT_CONFIRM:,Boar Hunt;");
  // A quest offered but not in the log does not count as failed.
  EXPECT_FALSE(QuestLogIsQuestFailed(500));
}
