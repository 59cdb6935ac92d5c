// Reputation: the factions met sorted by name, standing ranks and bars, the chat
// line of a change, war declared and ended, base standings by race, and the
// server's malformed messages dropped with a log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "Net/Opcodes.h"
#include "ReputationInfo.h"
#include "UnitClientHooks.h"

namespace {

struct Body {
  std::vector<uint8_t> b;
  Body& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Body& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
};

class ReputationInfoTest : public CharacterTest {
protected:
  void SetUp() override {
    CharacterTest::SetUp();
    Run("FACTION_STANDING_INCREASED = 'Reputation with %s increased by %d.' "
        "FACTION_STANDING_DECREASED = 'Reputation with %s decreased by %d.'");
  }
  // All 64 factions: the visible ones (flag 1) with their standings.
  void Initialize(const std::vector<std::pair<uint32_t, int32_t>>& visible) {
    Body body;
    body.u32(64);
    for (uint32_t i = 0; i < 64; ++i) {
      int32_t standing = 0;
      uint8_t flags = 0;
      for (const auto& v : visible)
        if (v.first == i) flags = 1, standing = v.second;
      body.u8(flags).u32(uint32_t(standing));
    }
    ASSERT_TRUE(Deliver(SMSG_INITIALIZE_FACTIONS, body.b));
  }
  void Standings(const std::vector<std::pair<uint32_t, int32_t>>& entries) {
    Body body;
    body.u32(uint32_t(entries.size()));
    for (const auto& e : entries) body.u32(e.first).u32(uint32_t(e.second));
    ASSERT_TRUE(Deliver(SMSG_SET_FACTION_STANDING, body.b));
  }
  std::string Info(int index) {
    std::string all;
    for (int r = 1; r <= 5; ++r) all += (r > 1 ? "," : "") + Value("GetFactionInfo(" + std::to_string(index) + ")", r);
    return all;
  }
};

TEST_F(ReputationInfoTest, RanksAndBarsAtTheBoundaries) {
  // Index 1 (no base standing) holds the total as sent.
  const struct {
    int32_t total;
    const char* info;
  } kCases[] = {
      {299, "alpha,4,0.99666666666667,nil,1"},
      {300, "alpha,5,0,nil,1"},
      {600, "alpha,5,0.5,nil,1"},
      {-301, "alpha,2,0.99666666666667,nil,nil"},
      {-300, "alpha,3,0,nil,1"},
      {-600, "alpha,2,0,nil,nil"},
      // Beyond the boundary table the bar stays within 0..1.
      {50000, "alpha,7,1,nil,1"},
      {-50000, "alpha,1,0,nil,nil"},
  };
  for (const auto& c : kCases) {
    Initialize({{1, c.total}});
    EXPECT_EQ(Info(1), c.info) << c.total;
  }
}

TEST_F(ReputationInfoTest, VisibleFactionsSortedByNameCaseInsensitive) {
  Initialize({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(Value("GetNumFactions()"), "4");
  // Not sorted by the initial list; the next visible change sorts it.
  ASSERT_TRUE(Deliver(SMSG_SET_FACTION_VISIBLE, Body().u32(0).b));
  EXPECT_EQ(EventsNamed({"UPDATE_FACTION"}), "");
  ASSERT_TRUE(Deliver(SMSG_SET_FACTION_VISIBLE, Body().u32(5).b));
  EXPECT_EQ(EventsNamed({"UPDATE_FACTION"}), "UPDATE_FACTION;");
  std::string order;
  for (int i = 1; i <= 4; ++i) order += Value("GetFactionInfo(" + std::to_string(i) + ")") + " ";
  // Index 5 has no faction row: it is listed last and answers the invalid entry.
  EXPECT_EQ(order, "alpha Beta Mid Zeta ");
  EXPECT_EQ(Value("GetNumFactions()"), "5");
  EXPECT_EQ(Info(5), "nil,1,0,nil,nil");
  EXPECT_EQ(Info(6), "nil,1,0,nil,nil");
  EXPECT_EQ(Value("GetFactionInfo('x')"), "<error>");
}

TEST_F(ReputationInfoTest, BaseStandingFollowsRaceAndClassMasks) {
  // Race 1, no class: entries 0 and 2 apply (the later wins), 1 and 3 do not.
  Initialize({{0, 50}});
  EXPECT_EQ(Info(1), "Zeta,5,0,nil,1");  // 50 + 250
  EXPECT_EQ(ReputationGetStanding(6101), 300);
  EXPECT_EQ(UnitClientHooks().reputationGetStanding(6101), 300);
  // A row whose reputation index is beyond the list has no standing.
  EXPECT_EQ(ReputationGetStanding(6105), 0);
}

TEST_F(ReputationInfoTest, TwoChangesWriteOneChatLineAndOneEvent) {
  Initialize({{1, 0}, {2, 0}});
  m_events.Take();
  Standings({{1, 120}, {2, -50}});
  const std::string events = EventsNamed({"CHAT_MSG_", "UPDATE_FACTION"});
  EXPECT_EQ(events, "CHAT_MSG_COMBAT_SELF_HITS:Reputation with alpha increased by 120.,,,,;UPDATE_FACTION;");
  Standings({{2, -80}});
  EXPECT_EQ(EventsNamed({"CHAT_MSG_"}), "CHAT_MSG_COMBAT_SELF_HITS:Reputation with Mid decreased by 30.,,,,;");
  // An unchanged value writes nothing; an empty update still fires.
  Standings({{2, -80}});
  Standings({});
  EXPECT_EQ(EventsNamed({"CHAT_MSG_", "UPDATE_FACTION"}), "UPDATE_FACTION;UPDATE_FACTION;");
}

TEST_F(ReputationInfoTest, AddOnFormatsAreCheckedBeforeUse) {
  Initialize({{1, 0}});
  m_events.Take();
  Run("FACTION_STANDING_INCREASED = 'Up %s %s %s'");
  Standings({{1, 10}});
  EXPECT_EQ(EventsNamed({"CHAT_MSG_"}), "CHAT_MSG_COMBAT_SELF_HITS:Up %s %s %s,,,,;");
}

TEST_F(ReputationInfoTest, HostileStandingDeclaresWarWhichCannotEnd) {
  Initialize({{1, 0}, {2, 0}});
  Standings({{1, -400}});
  EXPECT_EQ(Info(1), "alpha,2,0.66666666666667,1,nil");
  EXPECT_TRUE(UnitClientHooks().reputationIsAtWar(6102));
  TakeUiSent();
  Run("FactionToggleAtWar(1)");
  EXPECT_TRUE(TakeUiSent().empty());
  EXPECT_EQ(Value("GetFactionInfo(1)", 4), "1");
  // A friendly faction: war declared and ended, each sent with index and state.
  Run("FactionToggleAtWar(2)");
  Run("FactionToggleAtWar(2)");
  const std::vector<std::vector<uint8_t>> sent = TakeUiSent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Body().u32(CMSG_SET_FACTION_ATWAR).u32(2).u8(1).b));
  EXPECT_EQ(sent[1], (Body().u32(CMSG_SET_FACTION_ATWAR).u32(2).u8(0).b));
  EXPECT_EQ(Value("FactionToggleAtWar('x')"), "<error>");
}

TEST_F(ReputationInfoTest, MalformedMessagesAreDropped) {
  Initialize({{1, 77}});
  // Another count than 64, or a list cut short, leaves the state as it was.
  Body wrong;
  wrong.u32(65);
  for (int i = 0; i < 65; ++i) wrong.u8(1).u32(5);
  EXPECT_TRUE(Deliver(SMSG_INITIALIZE_FACTIONS, wrong.b));
  Body cut;
  cut.u32(64).u8(1).u32(5);
  EXPECT_TRUE(Deliver(SMSG_INITIALIZE_FACTIONS, cut.b));
  EXPECT_TRUE(Deliver(SMSG_INITIALIZE_FACTIONS, {1, 0}));
  EXPECT_EQ(Value("GetNumFactions()"), "1");
  EXPECT_EQ(Value("GetFactionInfo(1)", 3), "0.25666666666667");
  // Indices beyond the list are dropped; the good entries still apply.
  EXPECT_TRUE(Deliver(SMSG_SET_FACTION_VISIBLE, Body().u32(64).b));
  EXPECT_TRUE(Deliver(SMSG_SET_FACTION_VISIBLE, {1}));
  Standings({{64, 5}, {0xFFFFFFFFu, 5}, {2, 10}});
  EXPECT_EQ(Value("GetNumFactions()"), "2");
  // A count beyond the bytes, at every cut of a good message.
  EXPECT_TRUE(Deliver(SMSG_SET_FACTION_STANDING, Body().u32(0xFFFFFFFFu).u32(1).u32(1).b));
  const std::vector<uint8_t> good = Body().u32(1).u32(3).u32(40).b;
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_TRUE(Deliver(SMSG_SET_FACTION_STANDING, std::vector<uint8_t>(good.begin(), good.begin() + long(n))));
  EXPECT_EQ(Value("GetNumFactions()"), "2");
}

}  // namespace
