// The guild roster: its message (bounded by its bytes), the order of its seven
// keys, last-online times, notes, the rank rights and the rank editor's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "GuildInfo.h"
#include "GuildPanelsTestSupport.h"
#include "Net/Opcodes.h"

namespace {

const uint32_t kGuild = 6801;

struct Member {
  uint64_t guid;
  bool online;
  const char* name;
  uint32_t rank, level, cls, zone;
  float groupOrDays;  // the group byte of an online member, days of an offline one
  const char* note;
};

// Five members: two online, three offline (one 400.5 days away), six ranks.
const Member kFive[] = {
    {0x11, true, "Aldo", 1, 20, 1, 12, 1, "tank"},       {0x12, true, "brin", 3, 10, 2, 12, 2, ""},
    {0x13, false, "Cato", 2, 15, 1, 12, 400.5f, "away"}, {0x14, false, "Dara", 2, 15, 1, 12, 3.0f, ""},
    {0x15, false, "Abe", 2, 15, 1, 12, 3.0f, ""},
};

// Builds a roster message. The default count of ~0u stands for the real number of members; a test
// passes another to make the message claim more than it holds.
Wire Roster(const std::vector<Member>& members, std::vector<uint32_t> rights, uint32_t count = ~0u) {
  Wire w;
  w.u32(count == ~0u ? uint32_t(members.size()) : count).str("Raid at eight").u32(uint32_t(rights.size()));
  for (uint32_t r : rights) w.u32(r);
  for (const Member& m : members) {
    w.u64(m.guid).u8(m.online).str(m.name).u32(m.rank).u8(m.level).u8(m.cls).u32(m.zone);
    // The online byte decides what follows: one byte of group status for a member online, a float
    // of days for one offline.
    if (m.online)
      w.u8(uint32_t(m.groupOrDays));
    else
      w.f32(m.groupOrDays);
    w.str(m.note).str("");
  }
  return w;
}

// One word of rights per rank, indexed by rank. The fixture's player has rank 1, so 0x2080 is what
// the rights test sees, and rank 2 starts with 0x10 in the rank editor.
const std::vector<uint32_t> kSixRanks = {0xF0FF, 0x80 | 0x2000, 0x10, 0, 0, 0};

class GuildInfoTest : public GuildPanelsTest {
protected:
  void SetUp() override {
    GuildPanelsTest::SetUp();
    // The player's guild and the cached record have to agree: without the record the roster
    // functions answer nil, as MissingGuildRecordAsksAndAnswers shows.
    SetPlayer(kGuild, 1, 0);
    AddGuild(kGuild);
  }
  // A helper that returns void, as ASSERT_TRUE requires; a failure ends the helper but not the
  // test that called it.
  void ReceiveFive() {
    ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster({std::begin(kFive), std::end(kFive)}, kSixRanks).b));
  }
  // The names in roster order, joined by ','.
  std::string Names() {
    // Walks the visible rows alone, so the hidden offline members are missing from the string.
    return Value(
        "(function() local t = {} for i = 1, GetNumGuildMembers() do t[i] = GetGuildRosterInfo(i) end "
        "return table.concat(t, ',') end)()");
  }
};

}  // namespace

TEST_F(GuildInfoTest, HiddenOfflineMembersAndLastOnline) {
  ReceiveFive();
  EXPECT_EQ(GuildEvents(), "GUILD_ROSTER_SHOW;");
  EXPECT_EQ(Value("GetNumGuildMembers()"), "2");
  // Online members first; then rank (greater first) decides.
  const char* brin[] = {"brin", "R3", "3", "10", "nil", "nil", "looking", "", "", "1"};
  // The second argument of Value picks one of the call's results, counted from 1; here all ten are
  // compared.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Value("GetGuildRosterInfo(1)", i + 1), brin[i]) << i;
  // Two rows are visible, so row 3 gives nil even though the roster holds five members.
  EXPECT_EQ(Value("GetGuildRosterInfo(3)"), "nil");
  Run("SetGuildRosterShowOffline(1)");
  EXPECT_EQ(GuildEvents(), "GUILD_ROSTER_SHOW;");
  EXPECT_EQ(Value("GetNumGuildMembers()"), "5");
  // Rank, then level, then name: the equal offline pair by name.
  EXPECT_EQ(Names(), "brin,Abe,Cato,Dara,Aldo");
  // One year of 365 days leaves 35.5, one month of 30 leaves 5.5, and the half day is 12 hours.
  // Row 3 is Cato.
  const char* away[] = {"1", "1", "5", "12"};  // 400.5 days
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Value("GetGuildRosterLastOnline(3)", i + 1), away[i]) << i;
  // Row 1 is brin, who is online and so has no last-online time.
  EXPECT_EQ(Value("GetGuildRosterLastOnline(1)"), "nil");
  EXPECT_TRUE(Raises("GetGuildRosterLastOnline()", "Usage: GetGuildRosterLastOnline(index)"));
  Run("SetGuildRosterShowOffline('true')");
  EXPECT_EQ(GuildEvents(), "");
}

TEST_F(GuildInfoTest, SortTogglesAndSelectionFollows) {
  ReceiveFive();
  // Row 1 is brin in the starting order; the selection is expected to stay with the member and not
  // with the row.
  Run("SetGuildRosterShowOffline(1) SetGuildRosterSelection(1)");
  // Reading the events also empties them, so the later check counts the four sorts alone.
  GuildEvents();
  EXPECT_EQ(Value("GetGuildRosterSelection()"), "1");
  Run("SortGuildRoster('level')");
  EXPECT_EQ(Names(), "brin,Abe,Cato,Dara,Aldo");
  // The same column again reverses its direction, and the key is matched without regard to case.
  // Aldo at level 20 now leads and brin at level 10 is last.
  Run("SortGuildRoster('LEVEL')");
  EXPECT_EQ(Names(), "Aldo,Abe,Cato,Dara,brin");
  // brin moved from row 1 to row 5, and the selection moved along.
  EXPECT_EQ(Value("GetGuildRosterSelection()"), "5");
  // Name leads, the reversed level next.
  Run("SortGuildRoster('anything')");
  EXPECT_EQ(Names(), "Abe,Aldo,brin,Cato,Dara");
  // The two online members lead, then the offline ones by days away: Abe and Dara with 3, Cato
  // with 400.5. The equal pairs keep the name order of the sort before.
  Run("SortGuildRoster('online')");
  EXPECT_EQ(Names(), "Aldo,brin,Abe,Dara,Cato");
  EXPECT_EQ(GuildEvents(), "GUILD_ROSTER_SHOW;GUILD_ROSTER_SHOW;GUILD_ROSTER_SHOW;GUILD_ROSTER_SHOW;");
  EXPECT_TRUE(Raises("SortGuildRoster()", "Usgae: SortGuildRoster(\"type\")"));
  // Row 9 is beyond the five members, which leaves nothing selected.
  Run("SetGuildRosterSelection(9)");
  EXPECT_EQ(Value("GetGuildRosterSelection()"), "0");
}

// Members equal on many columns, names equal but for case, a zone and a class with
// no table row (no name), online and offline: after every choice of column, each
// neighbour pair is in the order of the pairwise comparison and ties keep the
// message order.
TEST_F(GuildInfoTest, SortMatchesThePairwiseOrder) {
  const std::vector<Member> members = {
      {0x21, true, "abe", 2, 15, 1, 12, 0, ""},       {0x22, false, "Abe", 2, 15, 1, 12, 3.0f, ""},
      {0x23, true, "Cato", 1, 60, 99, 12, 2, ""},     {0x24, false, "cato", 1, 60, 2, 9999, 0.0f, ""},
      {0x25, true, "Dara", 2, 15, 1, 9999, 1, ""},    {0x26, false, "Eli", 3, 15, 2, 12, 400.5f, ""},
      {0x27, false, "Eli", 3, 15, 2, 12, 400.5f, ""}, {0x28, true, "Fay", 0, 1, 99, 12, 0, ""},
      {0x29, false, "Gus", 2, 15, 1, 12, 3.0f, ""},   {0x2A, true, "Abe", 2, 15, 1, 12, 0, ""},
  };
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster(members, kSixRanks).b));
  // Level, class and online are chosen twice running, so that the reversed direction is compared
  // too.
  const GUILDSORTCOLUMN kChoices[] = {GUILDSORT_LEVEL,  GUILDSORT_LEVEL, GUILDSORT_NAME,  GUILDSORT_ZONE,
                                      GUILDSORT_CLASS,  GUILDSORT_CLASS, GUILDSORT_GROUP, GUILDSORT_ONLINE,
                                      GUILDSORT_ONLINE, GUILDSORT_RANK};
  for (bool showOffline : {false, true}) {
    GuildInfoSetShowOffline(showOffline);
    for (GUILDSORTCOLUMN column : kChoices) {
      GuildInfoSortBy(column);
      // Starting at 1 keeps the first pair at rows 0 and 1, and a list of fewer than two rows is
      // skipped.
      for (uint32_t i = 1; i < GuildInfoVisibleCount(); ++i) {
        const GUILDMEMBER* a = GuildInfoMember(i - 1);
        const GUILDMEMBER* b = GuildInfoMember(i);
        // The later member must not belong before the earlier one; equal members pass this and go
        // on to the tie check.
        EXPECT_FALSE(GuildInfoMemberBefore(b, a)) << column << " at " << i;
        if (!GuildInfoMemberBefore(a, b)) {
          // The guids rise in message order, so a tie has kept that order when the earlier row has
          // the smaller guid. Members 0x26 and 0x27 differ in nothing else.
          EXPECT_LT(a->guid, b->guid) << column << " at " << i;
        }
      }
    }
  }
  GuildEvents();
}

TEST_F(GuildInfoTest, NotesAreSentOnlyWhenChanged) {
  ReceiveFive();
  Run("SetGuildRosterShowOffline(1)");
  // Drops what was sent so far, so the next check sees the note calls alone.
  SentMessages();
  // Row 5 is Aldo, whose public note is already 'tank', so nothing is sent.
  Run("GuildRosterSetPublicNote(5, 'tank')");
  EXPECT_TRUE(SentMessages().empty());
  // A change of case alone counts as a change, and the officer note was empty before, so both
  // calls send a message.
  Run("GuildRosterSetPublicNote(5, 'Tank') GuildRosterSetOfficerNote(5, 'x')");
  std::vector<Sent> sent = SentMessages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_GUILD_SET_PUBLIC_NOTE));
  // The body names the member by name and not by row or guid, then carries the note.
  EXPECT_EQ(sent[0].body, Wire().str("Aldo").str("Tank").b);
  EXPECT_EQ(sent[1].opcode, uint32_t(CMSG_GUILD_SET_OFFICER_NOTE));
  EXPECT_TRUE(Raises("GuildRosterSetPublicNote(1)", "Usage: GuildRosterSetPublicNote(index, note)"));
}

TEST_F(GuildInfoTest, RightsAndRankEditorLimits) {
  ReceiveFive();
  // Rank 1 may promote and edit public notes only.
  EXPECT_EQ(Value("CanGuildPromote()"), "1");
  EXPECT_EQ(Value("CanEditPublicNote()"), "1");
  EXPECT_EQ(Value("CanGuildInvite()"), "nil");
  // Without a guild the right is gone, although the rank and the roster stay the same.
  SetPlayer(0, 1, 0);
  EXPECT_EQ(Value("CanGuildPromote()"), "nil");
  SetPlayer(kGuild, 1, 0);
  EXPECT_EQ(Value("GuildControlGetNumRanks()"), "6");
  // Script ranks count from 1 and rank indexes from 0, so rank 6 reads the name of index 5, the
  // last one.
  EXPECT_EQ(Value("GuildControlGetRankName(6)"), "R5");
  EXPECT_EQ(Value("GuildControlGetRankName(7)"), "nil");
  // Script rank 3 is index 2, whose rights start as 0x10. Setting flag 1 and clearing flag 7 leave
  // 0x1, and flag 13 adds nothing.
  Run("GuildControlSetRank(3) GuildControlSetRankFlag(1, 1) GuildControlSetRankFlag(7, 0) GuildControlSetRankFlag(13, "
      "1)");
  // Adds up the returned flags; pairs skips the nil ones, so a sum of 1 means that one flag is
  // set.
  EXPECT_EQ(Value("(function() local n = 0 for _, v in pairs({GuildControlGetRankFlags()}) do n = n + v end "
                  "return n end)()"),
            "1");
  SentMessages();
  Run("GuildControlSaveRank('Scout') GuildControlSaveRank('')");
  std::vector<Sent> sent = SentMessages();
  // Two saves were asked for but one message went out: the empty name is refused.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_GUILD_RANK));
  EXPECT_EQ(sent[0].body, Wire().u32(2).u32(0x1).str("Scout").b);
  // Six ranks: one may go, one may come.
  Run("GuildControlDelRank() GuildControlAddRank('New') GuildControlAddRank('')");
  sent = SentMessages();
  // Of three calls the one adding a rank with an empty name sends nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].opcode, uint32_t(CMSG_GUILD_DEL_RANK));
  EXPECT_EQ(sent[1].opcode, uint32_t(CMSG_GUILD_ADD_RANK));
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster({}, {0, 0, 0, 0, 0}).b));
  // Ten ranks are the upper limit, so adding an eleventh sends nothing. The five delivered next
  // are the lower limit, so removing one sends nothing either.
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster({}, std::vector<uint32_t>(10, 0)).b));
  Run("GuildControlAddRank('Eleventh')");
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster({}, {0, 0, 0, 0, 0}).b));
  Run("GuildControlDelRank()");
  EXPECT_TRUE(SentMessages().empty());
  // The rosters above carry no members, and a delivered roster replaces the earlier one whole.
  EXPECT_EQ(Value("GetNumGuildMembers()"), "0");
}

TEST_F(GuildInfoTest, MissingGuildRecordAsksAndAnswers) {
  // The fixture cached the record of kGuild alone, so this guild's record is not known yet.
  SetPlayer(kGuild + 1, 1, 0);
  ReceiveFive();
  GuildEvents();
  EXPECT_EQ(Value("GetGuildRosterInfo(1)"), "nil");
  // Without the record the row is not simply empty: the name is nil, but rank index and level read
  // 0.
  EXPECT_EQ(Value("GetGuildRosterInfo(1)", 3), "0");
  EXPECT_EQ(Value("GetGuildRosterInfo(1)", 4), "0");
  EXPECT_EQ(Value("GetGuildRosterInfo(1)", 10), "nil");
  // The arriving record answers the request, fires one roster event and makes the same row
  // readable without a new roster.
  AddGuild(kGuild + 1);
  EXPECT_EQ(GuildEvents(), "GUILD_ROSTER_SHOW;");
  EXPECT_EQ(Value("GetGuildRosterInfo(1)"), "brin");
}

// The server's bad rosters: clamped or dropped, one log line each, no crash.
TEST_F(GuildInfoTest, BadRostersAreClampedOrDropped) {
  // Eleven ranks keep ten; rank index 12 has no name; group status 7 no group text;
  // NaN days read as no time.
  std::vector<Member> odd = {{0x21, true, "Odd", 12, 5, 1, 12, 7, ""},
                             {0x22, false, "Nan", 0, 5, 1, 12, std::numeric_limits<float>::quiet_NaN(), ""},
                             {0x23, false, "Far", 0, 5, 1, 12, 1e9f, ""}};
  // Each rank has the same rights, so the clamp from eleven to ten shows in the count and the log
  // alone.
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster(odd, std::vector<uint32_t>(11, 0x80)).b));
  EXPECT_NE(ConsoleLines().find("11 ranks"), std::string::npos);
  EXPECT_EQ(Value("GuildControlGetNumRanks()"), "10");
  Run("SetGuildRosterShowOffline(1)");
  EXPECT_EQ(Value("GetGuildRosterInfo(1)"), "Odd");
  // Rank index 12 lies beyond the ten kept ranks, so the rank has no name, while the member is
  // still listed.
  EXPECT_EQ(Value("GetGuildRosterInfo(1)", 2), "nil");
  EXPECT_EQ(Value("GetGuildRosterInfo(1)", 7), "nil");
  // Rows 2 and 3 are the NaN and the 1e9 days; all four parts read 0 for both.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Value("GetGuildRosterLastOnline(2)", i), "0");
    EXPECT_EQ(Value("GetGuildRosterLastOnline(3)", i), "0");
  }
  GuildEvents();
  // A count beyond the message, and a cut member: dropped, the roster kept.
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Roster(odd, {0}, 0x7FFFFFFF).b));
  std::vector<uint8_t> cut = Roster(odd, {0}).b;
  // Cuts into the last member, so the message ends before its fields do.
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, cut));
  // A member count with nothing after it, the shortest of the three bad messages.
  ASSERT_TRUE(Deliver(SMSG_GUILD_ROSTER, Wire().u32(1).b));
  std::string log = ConsoleLines();
  // One line for each of the three dropped messages; the log was emptied by the read after the
  // first roster.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
  EXPECT_EQ(GuildEvents(), "");
  // The three members come from the first roster, which the dropped ones left in place.
  EXPECT_EQ(Value("GetNumGuildMembers()"), "3");
}

// Calls the split directly, without a roster. A quarter of a day is 6 hours; negative, far too
// large and infinite values give four zeros.
TEST(GuildInfoLastOnline, SplitsDays) {
  struct Case {
    float days;
    uint32_t y, m, d, h;
  } cases[] = {{400.5f, 1, 1, 5, 12},
               {0.25f, 0, 0, 0, 6},
               {-1.0f, 0, 0, 0, 0},
               {1e9f, 0, 0, 0, 0},
               {std::numeric_limits<float>::infinity(), 0, 0, 0, 0}};
  // The failing case is named by its days in the output.
  for (const Case& c : cases) {
    uint32_t out[4];
    GuildInfoLastOnline(c.days, out);
    EXPECT_EQ(out[0], c.y) << c.days;
    EXPECT_EQ(out[1], c.m) << c.days;
    EXPECT_EQ(out[2], c.d) << c.days;
    EXPECT_EQ(out[3], c.h) << c.days;
  }
}
