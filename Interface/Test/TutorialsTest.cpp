/*
 * Drives the tutorial module through its C++ calls, its script functions and hand-built flags
 * messages, then checks the script events and sent messages that result. A flags body must arrive
 * before any number counts, because its length sets how many tutorials exist. Reading the event
 * log empties it, so each check sees only what happened since the previous one.
 */
#include <cstring>

#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "GameUITestSupport.h"
#include "Tutorials.h"

namespace {

class TutorialsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // The bit sets are statics that outlive a test, and TutorialsInitialize only fills them with
    // zeros, so the size left by an earlier test is dropped here first.
    TutorialsForget();
    TutorialsInitialize();
    TutorialsRegisterScriptFunctions();
  }
  void TearDown() override {
    TutorialsUnregisterScriptFunctions();
    TutorialsShutdown();
    UiTest::TearDown();
  }
  void Flags(const std::vector<uint8_t>& body) {
    CDataStore msg;
    if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
    msg.Finalize();
    TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, &msg);
  }
};

}  // namespace

TEST_F(TutorialsTest, TriggeringFiresOnceWithTheScriptNumber) {
  Flags(std::vector<uint8_t>(4, 0));
  TriggerTutorial(5);
  EXPECT_EQ(Events(), "TUTORIAL_TRIGGER:6;");
  TriggerTutorial(5);
  EXPECT_EQ(Events(), "");
}

TEST_F(TutorialsTest, FlaggingSendsOnceAndSilencesTheTrigger) {
  Flags(std::vector<uint8_t>(4, 0));
  Run("FlagTutorial(6)");
  ASSERT_EQ(g_world.sent.size(), 1u);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_TUTORIAL_FLAG));
  // Scripts count from 1 and the wire from 0: 6 goes out as 5, low byte first.
  EXPECT_EQ(SentBody(0), (std::vector<uint8_t>{5, 0, 0, 0}));
  TriggerTutorial(5);
  Run("FlagTutorial(6)");
  EXPECT_EQ(g_world.sent.size(), 1u);
  EXPECT_EQ(Events(), "");
  for (const char* call : {"FlagTutorial(0)", "FlagTutorial(33)", "FlagTutorial(-1)"}) Run(call);
  EXPECT_EQ(g_world.sent.size(), 1u);
  // 1.9 is cut to 1, which names tutorial 0.
  Run("FlagTutorial(1.9)");
  EXPECT_TRUE(TutorialIsFlagged(0));
  EXPECT_FALSE(Run("FlagTutorial('x')"));
  EXPECT_NE(Errors().find("Usage: FlagTutorial(\"tutorial\")"), std::string::npos);
}

TEST_F(TutorialsTest, ResetAndClear) {
  Flags(std::vector<uint8_t>(4, 0));
  TriggerTutorial(5);
  Run("ResetTutorials()");
  TriggerTutorial(5);
  EXPECT_EQ(Events(), "TUTORIAL_TRIGGER:6;TUTORIAL_TRIGGER:6;");
  Run("ClearTutorials()");
  TriggerTutorial(7);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_TUTORIAL_RESET));
  EXPECT_EQ(SentOpcode(1), uint32_t(CMSG_TUTORIAL_CLEAR));
}

TEST_F(TutorialsTest, TheFlagsMessageSetsBothSets) {
  // Eight bytes give 64 bits. The second word holds 2, its bit 1, so the tutorial is 32 + 1 = 33.
  Flags({0, 0, 0, 0, 2, 0, 0, 0});
  EXPECT_EQ(TutorialsNumBits(), 64u);
  EXPECT_TRUE(TutorialIsTriggered(33));
  EXPECT_TRUE(TutorialIsFlagged(33));
  EXPECT_FALSE(TutorialIsFlagged(32));
}

// Before the first flags message there are no bits: every number is ignored, also
// the world entry's tutorial 0. Damaged messages keep the bits as they were.
TEST_F(TutorialsTest, OutOfRangeNumbersAndBadMessagesAreIgnored) {
  TriggerTutorial(0);
  TutorialFlagAndSend(0);
  EXPECT_EQ(Events(), "");
  EXPECT_TRUE(g_world.sent.empty());
  Flags({1, 0, 0, 0});
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 3}, std::vector<uint8_t>{0, 0, 0, 0, 9}}) {
    Flags(bad);
    EXPECT_EQ(TutorialsNumBits(), 32u);
    EXPECT_TRUE(TutorialIsFlagged(0));
  }
  // One flags word covers 0 to 31, so 32 is the first number out of range.
  TriggerTutorial(32);
  EXPECT_EQ(Events(), "");
}
