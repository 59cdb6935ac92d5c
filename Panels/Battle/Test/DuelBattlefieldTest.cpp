// Duels (the challenge, the ignored challenger, the end, the winner's line) and the
// battlemaster's list (selection by map, joining, the hub's close, bad counts).
#include <gtest/gtest.h>

#include <algorithm>

#include "BattlefieldInfo.h"
#include "ConsoleCommand.h"
#include "DuelInfo.h"
#include "GameErrors.h"
#include "GameUIModules.h"
#include "GameUITestSupport.h"
#include "GuildPanelsTestSupport.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

const uint64_t kArbiter = 0xF110000000000900ull, kMaster = 0xF130000000000A00ull;

// Adds two helpers to the guild panels' fixture. Reading the events, sent messages or console
// lines also empties their record, so the order of these calls decides what a check covers.
class DuelBattlefieldTest : public GuildPanelsTest {
protected:
  // The chat frames' system lines since the last call.
  std::string ChatLines() {
    // Takes the whole event record, so events of other kinds are dropped here and a later check
    // won't see them.
    std::string all = GuildEvents(), kept;
    for (size_t at = 0; (at = all.find("CHAT_MSG_SYSTEM:", at)) != std::string::npos;) {
      size_t end = all.find_first_of(",;", at);  // the line is the first argument
      // 16 is the length of "CHAT_MSG_SYSTEM:". The line ends at the first comma or semicolon, so
      // test texts must contain neither.
      kept += all.substr(at + 16, end - at - 16) + "|";
      at = end;
    }
    return kept;
  }
  // Instance ids count up from 70 and flags alternate 0 and 1, so entry 2 has instance 71 and flag
  // 1. Two maps make 12 + 2 * 9 = 30 bytes.
  Wire List(const std::vector<uint32_t>& maps) {
    Wire w;
    w.u64(kMaster).u32(uint32_t(maps.size()));
    for (size_t i = 0; i < maps.size(); ++i) w.u32(maps[i]).u32(uint32_t(70 + i)).u8(i % 2);
    return w;
  }
};

}  // namespace

// Walks one duel from the challenge to its end; each step relies on the arbiter the request left
// behind.
TEST_F(DuelBattlefieldTest, ChallengeAcceptAndFinish) {
  ASSERT_TRUE(Deliver(SMSG_DUEL_REQUESTED, Wire().u64(kArbiter).u64(meleetest::kBoar).b));
  EXPECT_EQ(DuelInfoGetArbiter(), kArbiter);
  // The dialog names the challenger by its unit name.
  CGObject_C* challenger = ClntObjMgrObjectPtr(meleetest::kBoar, __FILE__, __LINE__);
  ASSERT_NE(challenger, nullptr);
  // A null name would break the string built below, and an empty one would make the comparison
  // prove little.
  ASSERT_NE(challenger->GetName(), nullptr);
  ASSERT_NE(challenger->GetName()[0], '\0');
  EXPECT_EQ(GuildEvents(), std::string("DUEL_REQUESTED:") + challenger->GetName() + ";");
  Run("AcceptDuel()");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_DUEL_ACCEPTED));
  EXPECT_EQ(sent[0].body, Wire().u64(kArbiter).b);
  ASSERT_TRUE(Deliver(SMSG_DUEL_OUTOFBOUNDS, {}));
  ASSERT_TRUE(Deliver(SMSG_DUEL_INBOUNDS, {}));
  // The zero byte adds the cancelled error before DUEL_FINISHED. The later message carries 1, to
  // show that a completed end is ignored too once the arbiter is gone.
  ASSERT_TRUE(Deliver(SMSG_DUEL_COMPLETE, Wire().u8(0).b));
  EXPECT_EQ(GuildEvents(), "DUEL_OUTOFBOUNDS;DUEL_INBOUNDS;UI_INFO_MESSAGE:ERR_DUEL_CANCELLED;DUEL_FINISHED;");
  EXPECT_EQ(DuelInfoGetArbiter(), 0u);
  // Without an arbiter the end is nothing.
  ASSERT_TRUE(Deliver(SMSG_DUEL_COMPLETE, Wire().u8(1).b));
  EXPECT_EQ(GuildEvents(), "");
  // Cancelling without a duel still tells the server (GUID 0).
  Run("CancelDuel()");
  sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_DUEL_CANCELLED));
  EXPECT_EQ(sent[0].body, Wire().u64(0).b);
}

TEST_F(DuelBattlefieldTest, OwnAndIgnoredChallenges) {
  ASSERT_TRUE(Deliver(SMSG_DUEL_REQUESTED, Wire().u64(kArbiter).u64(meleetest::kPlayer).b));
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_DUEL_ACCEPTED));
  EXPECT_STREQ(GameUIGetLastErrorText(), "ERR_DUEL_REQUESTED");
  UiTestIgnoreList ignored({meleetest::kBoar});
  // Discards the first challenge's events, so the empty record at the end speaks for the ignored
  // challenge alone.
  GuildEvents();
  // The first arbiter is still held at this point. Another GUID proves that the cancel carries the
  // new one.
  ASSERT_TRUE(Deliver(SMSG_DUEL_REQUESTED, Wire().u64(kArbiter + 1).u64(meleetest::kBoar).b));
  sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_DUEL_CANCELLED));
  EXPECT_EQ(sent[0].body, Wire().u64(kArbiter + 1).b);
  EXPECT_EQ(DuelInfoGetArbiter(), 0u);
  EXPECT_EQ(GuildEvents(), "");
}

TEST_F(DuelBattlefieldTest, WinnerLinesAndBadMessages) {
  ASSERT_TRUE(Deliver(SMSG_DUEL_WINNER, Wire().u8(0).str("Ana").str("Bo").b));
  ASSERT_TRUE(Deliver(SMSG_DUEL_WINNER, Wire().u8(1).str("Ana").str("Bo").b));
  // An add-on's text asking for a number is shown as it stands.
  Run("DUEL_WINNER_KNOCKOUT = '%d wins'");
  ASSERT_TRUE(Deliver(SMSG_DUEL_WINNER, Wire().u8(0).str("Ana").str("Bo").b));
  // Both lines pass the names in the same order, yet the retreat text puts the second one first,
  // so the formatter has to follow the positions the global string asks for.
  EXPECT_EQ(ChatLines(), "Ana has defeated Bo in a duel|Bo has fled from Ana|%d wins|");
  // Empties the log, so that the count below covers just the three bad messages.
  ConsoleLines();
  // Three ways to be cut: a name longer than its buffer, a request without the challenger and an
  // end without its byte.
  ASSERT_TRUE(Deliver(SMSG_DUEL_WINNER, Wire().u8(0).str(std::string(60, 'x')).str("Bo").b));
  ASSERT_TRUE(Deliver(SMSG_DUEL_REQUESTED, Wire().u64(kArbiter).b));
  ASSERT_TRUE(Deliver(SMSG_DUEL_COMPLETE, {}));
  std::string log = ConsoleLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
  EXPECT_EQ(GuildEvents(), "");
  // The cut request did hold a whole arbiter GUID, which must not have been stored.
  EXPECT_EQ(DuelInfoGetArbiter(), 0u);
}

TEST_F(DuelBattlefieldTest, StartDuelFindsNoUnitAndRaisesNothing) {
  Run("errors = ''");
  // Neither argument leads to a unit, so nothing is cast and no error is raised.
  EXPECT_TRUE(Run("StartDuel('Nobody') StartDuel(7)"));
  EXPECT_TRUE(SentMessages().empty());
  EXPECT_TRUE(Raises("StartDuelUnit()", "Usage: StartDuelUnit(\"unit\")"));
}

TEST_F(DuelBattlefieldTest, ListSelectJoinAndClose) {
  // The same map twice, as instances 70 and 71, tells selection by map apart from joining by
  // instance.
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, List({6801, 6801}).b));
  EXPECT_EQ(NpcInteractionGetGuid(), kMaster);
  EXPECT_EQ(GuildEvents(), "BATTLEFIELDS_SHOW;");
  EXPECT_EQ(Value("GetNumBattlefields()"), "2");
  Run("SetSelectedBattlefield(2)");
  // Entry 2 was selected, but the lookup stops at the first entry with its map.
  EXPECT_EQ(Value("GetSelectedBattlefield()"), "1");
  // Index 3 lies past the list, so one message goes out, with entry 2's instance 71.
  Run("JoinBattlefield(2) JoinBattlefield(3)");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_BATTLEFIELD_JOIN));
  EXPECT_EQ(sent[0].body, Wire().u64(kMaster).u32(71).b);
  // A map without a row gives nothing.
  EXPECT_EQ(Value("GetBattlefieldInfo(1)"), "nil");
  EXPECT_TRUE(Raises("GetBattlefieldInfo()", "Usage: GetBattlefieldInfo(index)"));
  // The hub's interaction end closes the list by its battlemaster.
  GameUIModulesCloseNpcWindow(kMaster);
  EXPECT_EQ(BattlefieldGetNpc(), 0u);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  Run("CloseBattlefield()");
  // One event comes from the hub's close and one from the script's, which fires although nothing
  // is open any more.
  EXPECT_EQ(GuildEvents(), "BATTLEFIELDS_CLOSED;BATTLEFIELDS_CLOSED;");
  // An empty list still opens; the selection by map survives it.
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, List({}).b));
  EXPECT_EQ(GuildEvents(), "BATTLEFIELDS_SHOW;");
  EXPECT_EQ(Value("GetNumBattlefields()"), "0");
  EXPECT_EQ(Value("GetSelectedBattlefield()"), "0");
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, List({5, 6801}).b));
  // Map 6801, selected two lists ago, is found again at its new place.
  EXPECT_EQ(Value("GetSelectedBattlefield()"), "2");
}

TEST_F(DuelBattlefieldTest, CountsBeyondTheMessageAreDropped) {
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, List({7, 8}).b));
  GuildEvents();
  ConsoleLines();
  // Announces 0x80000000 entries, while the bytes hold one.
  Wire huge = Wire().u64(kMaster).u32(0x80000000u).u32(1).u32(2).u8(0);
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, huge.b));
  std::vector<uint8_t> cut = List({7, 8}).b;
  // One byte short: the 17 bytes left hold one whole entry, and the count says 2.
  cut.pop_back();
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, cut));
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LIST, Wire().u32(1).b));
  std::string log = ConsoleLines();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
  EXPECT_EQ(GuildEvents(), "");
  // The good list from the start is still there after three dropped ones.
  EXPECT_EQ(BattlefieldCount(), 2u);
}

namespace {
// Lives outside the test so that the handler, a lambda without captures, can reach it.
std::string s_commands;
}  // namespace

// Puts its own handler behind the "script" command and records the text it is given, so no message
// box is needed.
TEST_F(DuelBattlefieldTest, WinAndLossRunTheMessageBoxCommand) {
  s_commands.clear();
  ConsoleCommandRegister(
      "script",
      [](const char*, const char* arguments) {
        s_commands += std::string(arguments) + "|";
        return int32_t(1);
      },
      CATEGORY_DEFAULT, nullptr);
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_WIN, {}));
  ASSERT_TRUE(Deliver(SMSG_BATTLEFIELD_LOSE, {}));
  ConsoleCommandUnregister("script");
  EXPECT_EQ(s_commands, "message(\"PvP Won!\");|message(\"PvP Lost!\");|");
}
