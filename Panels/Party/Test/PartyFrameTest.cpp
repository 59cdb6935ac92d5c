// The party frame over the panels' test world: the members' statistics records
// follow the hub's party slots; the script functions' members, leader and loot
// rules; looking for group; a member leaving; the minimap's member table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Base/CDataStore.h"
#include "GameErrors.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "MinimapParty.h"
#include "Net/Opcodes.h"
#include "PanelsTestSupport.h"
#include "PartyFrame.h"
#include "PartyPanelInstall.h"
#include "PartyPanelTestJoins.h"
#include "PlayerPanelHooks.h"
#include "PlayerParty.h"

namespace {

// The tests put kBo and kCy in the party; kStranger is never added, so it is the guid that has to
// be turned away.
const uint64_t kBo = 0x51, kCy = 0x52, kStranger = 0x53;
// Set while a handler for MSG_LOOKING_FOR_GROUP is registered with the net double, null otherwise;
// Lfg calls it as if the message had arrived.
MESSAGE_HANDLER s_lfgHandler = nullptr;
// The messages sent through the net double, opcode bytes included. It is static because the
// lambdas in SetUp capture nothing and so cannot reach a fixture member.
std::vector<std::vector<uint8_t>> s_uiSent;

class PartyFrameTest : public PanelsTest {
protected:
  void SetUp() override {
    PanelsTest::SetUp();
    static const GAMEUINETDOUBLE net = {[](CDataStore* msg) {
                                          s_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
                                          return int32_t(1);
                                        },
                                        [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) {
                                          if (id == MSG_LOOKING_FOR_GROUP) s_lfgHandler = handler;
                                        },
                                        [](NETMESSAGE id) {
                                          if (id == MSG_LOOKING_FOR_GROUP) s_lfgHandler = nullptr;
                                        }};
    // The double goes in before the party frame starts, so that a handler registered from here on
    // ends up in s_lfgHandler.
    GameUINetDoubleSet(&net);
    s_uiSent.clear();
    // The party slots and the loot rule outlive a single test, so both SetUp and TearDown reset
    // them; the first checks of several tests count on no members and loot method 0.
    PartyMembersChanged();
    PartySetLootMethod(0, 0);
    PartyPanelTestInstall();
    PartyFrameInitialize();
    PartyFrameRegisterScriptFunctions();
    // The error texts are looked up in these script globals. The short values are what the loot
    // test compares with, and %s takes the name the script passed.
    Run("ERR_NOT_IN_GROUP = 'not in group' ERR_NOT_LEADER = 'not leader' "
        "ERR_SPECIFY_MASTER_LOOTER = 'specify master' ERR_TARGET_NOT_IN_GROUP_S = '%s is not in group'");
  }
  // Undoes SetUp from the inside out: script functions, then the frame, then its slots, and the
  // base fixture last because the party code runs on its world.
  void TearDown() override {
    PartyFrameUnregisterScriptFunctions();
    PartyFrameShutdown();
    PartyPanelRemove();
    PartyMembersChanged();
    PartySetLootMethod(0, 0);
    PanelsTest::TearDown();
  }
  // A party of Bo and Cy led by leader.
  void Party(uint64_t leader) {
    PartyAddMember(kBo, true);
    PartyAddMember(kCy, true);
    PartySetLeader(leader);
  }
  // Delivers a body through the captured handler. The handler has to answer 1 even for a body that
  // is too short, as the cut message in the looking for group test shows.
  void Lfg(const std::vector<uint8_t>& body) {
    CDataStore msg;
    if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
    msg.Finalize();
    ASSERT_NE(s_lfgHandler, nullptr);
    EXPECT_EQ(s_lfgHandler(nullptr, MSG_LOOKING_FOR_GROUP, 0, &msg), 1);
  }
  // The expected bytes of a sent message: the opcode in four bytes, lowest first, then the body.
  // Only the low two opcode bytes are filled, so it fits opcodes below 0x10000. A body of {5, 0,
  // 0, 0} gives eight bytes.
  static std::vector<uint8_t> Message(uint32_t opcode, std::vector<uint8_t> body = {}) {
    // Sized first and filled in place: GCC 12 at -O3 takes an insert after a 4-byte
    // vector for an overflow.
    std::vector<uint8_t> all(4 + body.size(), 0);
    all[0] = uint8_t(opcode);
    all[1] = uint8_t(opcode >> 8);
    std::copy(body.begin(), body.end(), all.begin() + 4);
    return all;
  }
};

}  // namespace

TEST_F(PartyFrameTest, MemberRecordsFollowThePartySlots) {
  EXPECT_EQ(PartyCountMembers(), 0u);
  EXPECT_EQ(PlayerPanelHooks().partyGetMemberData(kBo), nullptr);
  PartyAddMember(kBo, true);
  PARTYMEMBERSTATS* bo = PlayerPanelHooks().partyGetMemberData(kBo);
  ASSERT_NE(bo, nullptr);
  EXPECT_EQ(bo->status, PARTY_STATUS_ONLINE);
  // The hook hands out the live record, not a copy: a value written through its pointer is read
  // back by PartyFrameGetMemberData.
  bo->health = 70;
  EXPECT_EQ(PartyFrameGetMemberData(kBo)->health, 70u);
  // Another member in the same slot starts from a zeroed record, offline here.
  PartyMembersChanged();
  PartyAddMember(kCy, false);
  EXPECT_EQ(PartyFrameGetMemberData(kBo), nullptr);
  const PARTYMEMBERSTATS* cy = PartyFrameGetMemberData(kCy);
  ASSERT_NE(cy, nullptr);
  EXPECT_EQ(cy->health, 0u);
  EXPECT_EQ(cy->status, 0u);
  EXPECT_EQ(PlayerPanelHooks().partyCountMembers(), 1u);
  // Guid 0 must find no record, even though an empty party slot also reads as guid 0.
  EXPECT_EQ(PartyFrameGetMemberData(0), nullptr);
}

TEST_F(PartyFrameTest, MembersAndLeader) {
  EXPECT_EQ(Value("GetNumPartyMembers()"), "0");
  EXPECT_EQ(Value("GetPartyLeaderIndex()"), "0");
  EXPECT_EQ(Value("IsPartyLeader()"), "nil");
  Party(kCy);
  EXPECT_EQ(Value("GetNumPartyMembers()"), "2");
  EXPECT_EQ(Value("GetPartyMember(2)"), "1");
  // Slot 3 is a valid index that holds nobody, so the answer is nil; 0, 5, a word and a missing
  // argument raise a script error further down.
  EXPECT_EQ(Value("GetPartyMember(3)"), "nil");
  EXPECT_EQ(Value("GetPartyLeaderIndex()"), "2");
  EXPECT_EQ(Value("IsPartyLeader()"), "nil");
  PartySetLeader(meleetest::kPlayer);
  EXPECT_EQ(Value("IsPartyLeader()"), "1");
  for (const char* call : {"GetPartyMember(5)", "GetPartyMember(0)", "GetPartyMember('x')", "GetPartyMember()"})
    EXPECT_EQ(Value(call), "<error>") << call;
  EXPECT_TRUE(PartyIsMemberOrSelf(meleetest::kPlayer));
  EXPECT_TRUE(PartyIsMemberOrSelf(kBo));
  EXPECT_FALSE(PartyIsMemberOrSelf(kStranger));
  EXPECT_FALSE(PartyIsMemberOrSelf(0));
  // Drops what was sent so far, so that the one message counted afterwards can only come from
  // LeaveParty.
  TakeSent();
  Run("LeaveParty()");
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Message(CMSG_GROUP_DISBAND));
}

TEST_F(PartyFrameTest, LootMethodAnswersAndErrors) {
  EXPECT_EQ(Value("GetLootMethod()"), "freeforall");
  EXPECT_EQ(Value("GetLootMethod()", 2), "nil");
  // The refusals come in a fixed order: no group first, then not the leader, and only for the
  // leader the missing or unknown loot master.
  Run("SetLootMethod('roundrobin')");
  EXPECT_STREQ(GameUIGetLastErrorText(), "not in group");
  Party(kCy);  // led by another member
  Run("SetLootMethod('roundrobin')");
  EXPECT_STREQ(GameUIGetLastErrorText(), "not leader");
  PartySetLeader(meleetest::kPlayer);
  TakeSent();
  // The capital letter shows that method names match without regard to case.
  Run("SetLootMethod('Master')");
  EXPECT_STREQ(GameUIGetLastErrorText(), "specify master");
  Run("SetLootMethod('master', 'Nobody')");
  EXPECT_STREQ(GameUIGetLastErrorText(), "Nobody is not in group");
  // Neither refused change of loot master may have reached the server.
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(Value("SetLootMethod('greed')"), "<error>");
  EXPECT_EQ(Value("SetLootMethod()"), "<error>");
  Run("SetLootMethod('RoundRobin')");
  std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The body is method 1 in four bytes followed by eight zero bytes, no loot master having been
  // named.
  EXPECT_EQ(sent[0], Message(CMSG_LOOT_METHOD, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The player as loot master is 0, a member its slot number.
  PartySetLootMethod(2, meleetest::kPlayer);
  EXPECT_EQ(Value("GetLootMethod()"), "master");
  EXPECT_EQ(Value("GetLootMethod()", 2), "0");
  PartySetLootMethod(2, kCy);
  EXPECT_EQ(Value("GetLootMethod()", 2), "2");
  // A loot master outside the group has no slot number, so the second result is nil although the
  // method is still master.
  PartySetLootMethod(2, kStranger);
  EXPECT_EQ(Value("GetLootMethod()", 2), "nil");
  // A method number without a name answers the text ERROR! instead of nil or a script error.
  PartySetLootMethod(7, 0);
  EXPECT_EQ(Value("GetLootMethod()"), "ERROR!");
}

TEST_F(PartyFrameTest, LookingForGroupSendsOnlyChanges) {
  PartyFrameEnterWorld();
  ASSERT_EQ(s_uiSent.size(), 1u);
  // Entering the world sends the opcode alone, with no body; the server's answer is what Lfg plays
  // back below.
  EXPECT_EQ(s_uiSent[0], Message(MSG_LOOKING_FOR_GROUP));
  s_uiSent.clear();
  Events();
  // An unchanged value sends nothing back, yet UPDATE_LFG still fires.
  Lfg({0, 0, 0, 0});  // the value already stored
  EXPECT_TRUE(s_uiSent.empty());
  EXPECT_NE(m_events.Take().find("UPDATE_LFG"), std::string::npos);
  Lfg({5, 0, 0, 0});  // the server's value goes back
  ASSERT_EQ(s_uiSent.size(), 1u);
  EXPECT_EQ(s_uiSent[0], Message(CMSG_SET_LOOKING_FOR_GROUP, {5, 0, 0, 0}));
  // The script sees only a flag: the stored 5 reads as 1.
  EXPECT_EQ(Value("GetLookingForGroup()"), "1");
  s_uiSent.clear();
  m_events.Take();
  Lfg({5, 0});  // cut: dropped
  EXPECT_TRUE(s_uiSent.empty());
  EXPECT_EQ(m_events.Take().find("UPDATE_LFG"), std::string::npos);
  // The stored value is 5 here. 'false' sends 0, the first 'true' sends 1, the second changes
  // nothing and is not sent, and 0 sends 0 again: three messages, the one at index 1 carrying the
  // 1.
  Run("SetLookingForGroup('false')");
  Run("SetLookingForGroup('true')");
  Run("SetLookingForGroup('true')");
  Run("SetLookingForGroup(0)");
  ASSERT_EQ(s_uiSent.size(), 3u);
  EXPECT_EQ(s_uiSent[1], Message(CMSG_SET_LOOKING_FOR_GROUP, {1, 0, 0, 0}));
  EXPECT_EQ(Value("GetLookingForGroup()"), "nil");
}

TEST_F(PartyFrameTest, RemovedMemberAndTheMinimapsTable) {
  Party(kBo);
  m_events.Take();
  // Removing Bo empties slot 0 without moving Cy up, so the count is 1 while Cy is still found at
  // index 1 at the end of the test.
  PartyRemoveMember(kBo);
  EXPECT_EQ(PartyCountMembers(), 1u);
  EXPECT_EQ(PartyGetMemberGuid(0), 0u);
  EXPECT_NE(m_events.Take().find("PARTY_MEMBERS_CHANGED"), std::string::npos);
  PARTYMEMBERSTATE state = {};
  EXPECT_FALSE(PartyFrameMemberState(kBo, &state));
  ASSERT_TRUE(PartyFrameMemberState(kCy, &state));
  // A fresh record has no map or position, so the flags are 0; once the map is 1 and x is 10,
  // PARTYMEMBER_POSITION_KNOWN appears.
  EXPECT_EQ(state.flags, 0u);
  PARTYMEMBERSTATS* cy = PartyFrameGetMemberData(kCy);
  cy->mapId = 1;
  cy->position[0] = 10.0f;
  ASSERT_TRUE(PartyFrameMemberState(kCy, &state));
  EXPECT_EQ(state.mapId, 1);
  EXPECT_EQ(state.flags, PARTYMEMBER_POSITION_KNOWN);
  EXPECT_FLOAT_EQ(state.position.x, 10.0f);
  EXPECT_EQ(PartyFrameMemberGuid(1), kCy);
}
