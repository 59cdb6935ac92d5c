/*
 * Tests chat channels from both ends: script commands going out, and server notices and listings
 * coming in. Run executes script whose packets AllSent returns as opcode and fields; Joined,
 * Notify and List play the server, and Events returns the chat events raised. Reading either log
 * also empties it, so a bare call to Events discards what the setup produced. Joining takes two
 * steps, the command and then the server's confirmation, and many tests need both before a channel
 * behaves as joined.
 */
#include <string>

#include "ChatFrameInternal.h"
#include "ChatOutgoingFixture.h"

using chattest::ChatOutgoingTest;
using chattest::Zone;

namespace {

class ChatChannelsTest : public ChatOutgoingTest {
protected:
  // The zone channels start with the settings read.
  void StartZoneChannels() {
    ChatChannelsSettingsRead(nullptr, 0);
    // Trade is left out because Vale does not allow it: its slot exists, but is suspended and has
    // asked the server for nothing.
    for (const char* name : {"General - Vale", "LocalDefense - Vale"}) Joined(name);
    g_world.sent.clear();
    Events();
  }
  // Builds a listing and hands it straight to the handler: channel name, channel flags, member
  // count, then a GUID and a flags byte for each member. The message must be finalized before it
  // is read.
  static void List(const char* channel, uint8_t flags, const std::vector<std::pair<uint64_t, uint8_t>>& members) {
    CDataStore msg;
    msg.PutString(channel).Put8(flags).Put32(uint32_t(members.size()));
    for (const auto& m : members) msg.Put64(m.first).Put8(m.second);
    msg.Finalize();
    ChannelListHandler(nullptr, SMSG_CHANNEL_LIST, 0, &msg);
  }
};

TEST_F(ChatChannelsTest, NumbersStayWhenOthersLeave) {
  for (const char* name : {"A", "B", "C"}) {
    Run(std::string("JoinChannelByName('") + name + "', 'pw')");
    Joined(name);
  }
  EXPECT_EQ(AllSent(), "151:A|pw|;151:B|pw|;151:C|pw|;");
  // A, B and C hold 1, 2 and 3. B's number becomes free with notice 3, and D then takes it as the
  // lowest one free, while C keeps 3.
  Run("LeaveChannelByName(2)");
  EXPECT_EQ(AllSent(), "152:B|;");
  EXPECT_EQ(ChatChannelGetJoinedNumber("B"), 2);  // freed only when the server confirms
  Notify(3, "B");
  Run("JoinChannelByName('D')");
  Joined("D");
  // A joined name answers with its number and nil. Lookup ignores case, so 'c' finds C.
  Run("n1, s1 = GetChannelName('D') n2 = GetChannelName('c')");
  EXPECT_EQ(Global("n1") + Global("s1") + Global("n2"), "2nil3");
  Run("list = table.concat({GetChannelList()}, ',')");
  EXPECT_EQ(Global("list"), "1,A,2,D,3,C");
}

TEST_F(ChatChannelsTest, ANoticeFiresWithTheChannelsNumberAndName) {
  Run("JoinChannelByName('Foo')");
  Events();
  Joined("Foo");
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_NOTICE:YOU_JOINED,,,1. Foo,,,0,1,Foo;");
  // The display field keeps the spelling of the message, "1. foo", while the last field has the
  // name as joined. For a channel that is not joined there is no number prefix, the number is 0
  // and the last field is empty.
  AddChatMessage("hi", CHAT_CHANNEL, "Ann", 0, "foo", nullptr, nullptr);
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL:hi,Ann,,1. foo,,,0,1,Foo;");
  AddChatMessage("hi", CHAT_CHANNEL, "Ann", 0, "Elsewhere", nullptr, nullptr);
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL:hi,Ann,,Elsewhere,,,0,0,;");
}

TEST_F(ChatChannelsTest, ANewZoneRenamesTheZoneChannels) {
  ChatChannelsSettingsRead(nullptr, 0);
  // Trade needs the area flag Vale lacks: its slot waits, suspended.
  EXPECT_EQ(AllSent(), "151:General - Vale||;151:LocalDefense - Vale||;");
  ASSERT_NE(ChatChannelFind("Trade - Vale"), nullptr);
  EXPECT_EQ(ChatChannelFind("Trade - Vale")->state, CHATCHANNEL_SUSPENDED);
  Joined("General - Vale");
  Joined("LocalDefense - Vale");
  Events();
  Zone() = {"Town", chattest::kTown, 0};
  ChatFrameUpdateZoneChannels();
  // Each zone channel leaves its old name before joining the new one. Trade was suspended and
  // never joined, so it sends a join alone.
  EXPECT_EQ(AllSent(),
            "152:General - Vale|;151:General - Town||;151:Trade - Town||;152:LocalDefense - Vale|;"
            "151:LocalDefense - Town||;");
  Joined("General - Town");
  Joined("Trade - Town");
  // The same confirmation reads differently by history: General already held its slot, so it has
  // changed, while Trade is joined for the first time.
  EXPECT_EQ(Events(),
            "CHAT_MSG_CHANNEL_NOTICE:YOU_CHANGED,,,1. General - Town,,,1,1,General - Town;"
            "CHAT_MSG_CHANNEL_NOTICE:YOU_JOINED,,,2. Trade - Town,,,2,2,Trade - Town;");
  Run("n = GetChannelName('General - Town')");
  EXPECT_EQ(Global("n"), "1");
}

TEST_F(ChatChannelsTest, ASuspendedChannelsLeaveKeepsItsSlot) {
  StartZoneChannels();
  // The same leave notice has two outcomes. A suspended channel reports SUSPENDED and keeps its
  // slot for a zone that allows it; a joined one reports YOU_LEFT and its slot is freed.
  Notify(3, "Trade - Vale");
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_NOTICE:SUSPENDED,,,2. Trade - Vale,,,2,2,Trade - Vale;");
  EXPECT_NE(ChatChannelFind("Trade - Vale"), nullptr);
  Notify(3, "General - Vale");
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_NOTICE:YOU_LEFT,,,1. General - Vale,,,1,1,General - Vale;");
  EXPECT_EQ(ChatChannelFind("General - Vale"), nullptr);
}

TEST_F(ChatChannelsTest, ShortNamesJoinAndLeaveTheZonesChannel) {
  StartZoneChannels();
  // A short name in any case is completed with the current zone, and the answer is the number of
  // the slot already waiting.
  Run("id = JoinChannelByName('trade', 'secret')");
  EXPECT_EQ(Global("id"), "2");
  EXPECT_EQ(AllSent(), "151:Trade - Vale||;");  // a zone channel takes no password
  Run("LeaveChannelByName('General')");
  EXPECT_EQ(AllSent(), "152:General - Vale|;");
  EXPECT_EQ(ChatChannelsGetZoneMask() & 1u, 0u);
  // Without a zone name the short name cannot be completed, so the join answers nil and sends
  // nothing.
  Zone().name.clear();
  Run("id = JoinChannelByName('General')");
  EXPECT_EQ(Global("id"), "nil");
  EXPECT_EQ(AllSent(), "");
}

TEST_F(ChatChannelsTest, GetChannelNameAnswersTwoValues) {
  // For a channel not joined, a number gives 0 and nil, while a name gives 0 and the name itself.
  const char* cases[][2] = {{"GetChannelName(1)", "0,nil"}, {"GetChannelName('Foo')", "0,Foo"}};
  for (const auto& c : cases) {
    Run(std::string("a, b = ") + c[0]);
    EXPECT_EQ(Global("a") + "," + Global("b"), c[1]) << c[0];
  }
  EXPECT_FALSE(Run("GetChannelName({})"));
  EXPECT_NE(Errors().find("Usage: GetChannelName([channelIndex] or [channelName])"), std::string::npos);
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  Run("a, b = GetChannelName(1)");
  EXPECT_EQ(Global("a") + "," + Global("b"), "1,Foo");
}

TEST_F(ChatChannelsTest, CommandsCheckTheirArgumentsAndResolveNumbers) {
  EXPECT_FALSE(Run("ChannelKick('x')"));
  EXPECT_NE(Errors().find("Usage: ChannelKick(\"channel\", \"name\")"), std::string::npos);
  EXPECT_FALSE(Run("ChannelModerate()"));
  EXPECT_NE(Errors().find("Usage: ChannelModerate(\"channel\")"), std::string::npos);
  EXPECT_FALSE(Run("SetChannelPassword('x')"));
  EXPECT_NE(Errors().find("Usage: SetChannelPassword(\"name\", \"password\")"), std::string::npos);
  Run("ChannelBan(1, 'Bob') ListChannelByName(4)");
  EXPECT_EQ(AllSent(), "");  // no channel 1 or 4
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  g_world.sent.clear();
  // Numbers are turned into names before sending, even when written as the string '1'. A name that
  // is not joined, such as Bar, goes out as it stands, and the server has to judge it.
  Run("ChannelBan(1, 'Bob') SetChannelPassword('Foo', 'pw') ListChannelByName('1') ChannelModerate('Bar')");
  EXPECT_EQ(AllSent(), "165:Foo|Bob|;156:Foo|pw|;154:Foo|;168:Bar|;");
}

TEST_F(ChatChannelsTest, AListingComesOutAsLinesOfWholeEntries) {
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  std::vector<std::pair<uint64_t, uint8_t>> members;
  for (uint64_t i = 0; i < 40; ++i) {
    g_world.names[0x100 + i] = "Member" + std::to_string(1000 + i);
    // The flags choose the mark before a name: 0x01 gives *, 0x02 gives @ and 0x04 a space. A
    // member without flags gets # here because the channel flags passed below are 0x02; with
    // channel flags of 0 it would get a space.
    members.push_back({0x100 + i, uint8_t(i == 0 ? 0x01 : i == 1 ? 0x02 : i == 2 ? 0x04 : 0)});
  }
  Events();
  List("Foo", 0x02, members);
  std::string events = Events();
  std::vector<std::string> lines;
  for (size_t at = 0; (at = events.find("CHAT_MSG_CHANNEL_LIST:", at)) != std::string::npos;) {
    // 22 is the length of the event name with its colon. The text ends at the first three commas
    // in a row, which entries parted by single commas do not contain.
    at += 22;
    lines.push_back(events.substr(at, events.find(",,,", at) - at));
  }
  // 40 entries of 12 characters, mark and comma included, come to 480, which cannot fit one line
  // of at most 255.
  ASSERT_GE(lines.size(), 2u) << events;
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), 256u);
    all += line;
  }
  EXPECT_EQ(all.substr(0, 36), "*Member1000,@Member1001, Member1002,");
  EXPECT_NE(all.find("#Member1003,"), std::string::npos);
  for (uint64_t i = 0; i < 40; ++i) {
    std::string name = "Member" + std::to_string(1000 + i);
    // Equal first and last positions mean that the name was not repeated. They are also equal when
    // it is missing, hence the second check.
    EXPECT_EQ(all.find(name), all.rfind(name)) << name;
    EXPECT_NE(all.find(name), std::string::npos) << name;
  }
}

TEST_F(ChatChannelsTest, AListingWaitsForItsNames) {
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  Events();
  g_world.names[0x200] = "Ann";
  // One name is still unknown, so the whole listing waits instead of coming out in part.
  List("Foo", 0, {{0x200, 0}, {0x201, 0}});
  EXPECT_EQ(Events(), "");
  g_world.names[0x201] = "Bob";
  ChatFrameNameArrived(0x201);
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_LIST: Ann, Bob,,,1. Foo,,,0,1,Foo;");
  // A listing for a channel that is not joined raises nothing, though its only name is known.
  List("Unknown", 0, {{0x200, 0}});
  EXPECT_EQ(Events(), "");
}

TEST_F(ChatChannelsTest, AMemberCountBeyondTheMessageIsDroppedAtOnce) {
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  Events();
  CDataStore msg;
  // A member takes 9 bytes, so the 11 bytes that follow hold one whole entry and a piece of
  // another. The count has to be checked against what is left before anything is stored: even the
  // first entry must not appear, and the message must be read to its end.
  msg.PutString("Foo").Put8(uint8_t(0)).Put32(0xFFFFFFFFu);
  for (int i = 0; i < 11; ++i) msg.Put8(uint8_t(0));
  msg.Finalize();
  ASSERT_EQ(msg.m_size, 20u);
  EXPECT_EQ(ChannelListHandler(nullptr, SMSG_CHANNEL_LIST, 0, &msg), 1);
  EXPECT_EQ(msg.m_read, msg.m_size);
  EXPECT_EQ(ChatChannelFind("Foo")->members.Count(), 0u);
  EXPECT_EQ(Events(), "");
}

TEST_F(ChatChannelsTest, ListChannelsShowsEvenAnEmptyLine) {
  Run("ListChannels()");
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_LIST:,,,,,,0,0,;");
  // Names of 100 characters make each entry so long that the third has to begin a new line.
  for (int i = 0; i < 3; ++i) {
    std::string name(100, char('a' + i));
    Run("JoinChannelByName('" + name + "')");
    Joined(name.c_str());
  }
  Events();
  Run("ListChannels()");
  std::string events = Events();
  EXPECT_NE(events.find("[1. aaa"), std::string::npos);
  EXPECT_NE(events.find("CHAT_MSG_CHANNEL_LIST:[3. ccc"), std::string::npos) << events;  // a line of its own
}

TEST_F(ChatChannelsTest, ZoneOnlyAttackNoticesNeedTheRecordedZone) {
  StartZoneChannels();
  Run("ZONE_UNDER_ATTACK = '%s is under attack!'");
  auto attack = [](uint32_t area) {
    CDataStore msg;
    msg.Put32(area);
    msg.Finalize();
    ZoneUnderAttackHandler(nullptr, SMSG_ZONE_UNDER_ATTACK, 0, &msg);
  };
  attack(chattest::kHollow);  // inside Vale, the recorded zone: both channels
  EXPECT_EQ(Events(),
            "CHAT_MSG_CHANNEL:Hollow is under attack!,,,1. General - Vale,,,1,1,General - Vale;"
            "CHAT_MSG_CHANNEL:Hollow is under attack!,,,3. LocalDefense - Vale,,,3,3,LocalDefense - Vale;");
  attack(chattest::kTown);  // elsewhere: not the zone-only General
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL:Town is under attack!,,,3. LocalDefense - Vale,,,3,3,LocalDefense - Vale;");
  // An area that is not known has no name to show, so no channel gets a notice.
  attack(99);
  EXPECT_EQ(Events(), "");
}

TEST_F(ChatChannelsTest, NoticesNamingPlayersWaitForTheirNames) {
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  Events();
  // This notice carries two GUIDs and waits until both have names. The first fills the event's
  // second field, the other a later one.
  Notify(18, "Foo", [](CDataStore& m) { m.Put64(uint64_t(0x300)).Put64(uint64_t(0x301)); });
  EXPECT_EQ(Events(), "");
  g_world.names[0x300] = "Ann";
  ChatFrameNameArrived(0x300);
  EXPECT_EQ(Events(), "");
  g_world.names[0x301] = "Bob";
  ChatFrameNameArrived(0x301);
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_NOTICE_USER:PLAYER_KICKED,Ann,,1. Foo,Bob,,0,1,Foo;");
  Notify(0, "Foo", [](CDataStore& m) { m.Put64(uint64_t(0x999)); });
  ChatFrameNameArrived(0x999);  // no such name: dropped
  EXPECT_EQ(ChatFramePendingCount(), 0u);
  // The two bytes are the flags before and after. Each bit that differs raises an event of its
  // own: 0x02 was lost and 0x04 gained.
  Notify(12, "Foo", [](CDataStore& m) { m.Put64(uint64_t(0x300)).Put8(uint8_t(0x02)).Put8(uint8_t(0x04)); });
  EXPECT_EQ(Events(),
            "CHAT_MSG_CHANNEL_NOTICE_USER:UNSET_MODERATOR,Ann,,1. Foo,,,0,1,Foo;"
            "CHAT_MSG_CHANNEL_NOTICE_USER:SET_VOICE,Ann,,1. Foo,,,0,1,Foo;");
}

TEST_F(ChatChannelsTest, NoticesHeldBackForNamesAreBounded) {
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  Events();
  // Each names a player whose name never comes: the oldest make way.
  static uint64_t s_guid;
  // The GUID is static so that the lambda can read it without a capture. Three notices more than
  // the limit are sent, so the three oldest are dropped and the last has the GUID 0x1000 +
  // CHAT_MOST_PENDING + 2.
  for (s_guid = 0x1000; s_guid < 0x1000 + CHAT_MOST_PENDING + 3; ++s_guid)
    Notify(0, "Foo", [](CDataStore& m) { m.Put64(s_guid); });
  EXPECT_EQ(ChatChannelsPendingCount(), CHAT_MOST_PENDING);
  EXPECT_TRUE(ConsoleTestSaw("Too many channel notices held back: the oldest dropped"));
  // The newest still wait for their names and come when they do.
  g_world.names[0x1000 + CHAT_MOST_PENDING + 2] = "Cy";
  ChatFrameNameArrived(0x1000 + CHAT_MOST_PENDING + 2);
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_JOIN:,Cy,,1. Foo,,,0,1,Foo;");
}

TEST_F(ChatChannelsTest, MalformedNoticesAreDropped) {
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  Events();
  Notify(7, "Foo", [](CDataStore& m) { m.Put32(1); });          // a GUID cut short
  Notify(4, "Foo", [](CDataStore& m) { m.Put8(uint8_t(1)); });  // a byte too many
  EXPECT_EQ(Events(), "");
  // A notice type that is not known still raises a system message with empty text, whatever bytes
  // follow it.
  Notify(200, "Foo", [](CDataStore& m) { m.Put32(7); });
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:,,,1. Foo,,,0,1,Foo;");
  // The well-formed notice reports the wrong password and frees the slot. The malformed one above
  // did neither, as the channel still has its number here.
  Notify(4, "Foo");
  EXPECT_EQ(Events(), "CHAT_MSG_CHANNEL_NOTICE:WRONG_PASSWORD,,,1. Foo,,,0,1,Foo;");
  EXPECT_EQ(ChatChannelFind("Foo"), nullptr);
}

TEST_F(ChatChannelsTest, TableAndGlobalTextsAreFormatsOnlyWhenTheyFit) {
  StartZoneChannels();
  Run("JoinChannelByName('Odd')");
  EXPECT_EQ(AllSent(), "151:%s of %n%s||;");  // shown as it stands, never formatted
  // The area's name is text, so a format starting with %d does not fit it and is shown
  // unformatted.
  Run("ZONE_UNDER_ATTACK = '%d of %s at %n'");
  CDataStore msg;
  msg.Put32(uint32_t(chattest::kVale));
  msg.Finalize();
  ZoneUnderAttackHandler(nullptr, SMSG_ZONE_UNDER_ATTACK, 0, &msg);
  EXPECT_NE(Events().find("CHAT_MSG_CHANNEL:%d of %s at %n,"), std::string::npos);
}

TEST_F(ChatChannelsTest, ServerChannelsAreThoseTheAreaAllows) {
  // Lists the short names the current area allows, whether or not they are joined. Trade therefore
  // appears only for Town, and an area that is not known gives none.
  Run("vale = table.concat({EnumerateServerChannels()}, ',')");
  EXPECT_EQ(Global("vale"), "General,LocalDefense,Odd");
  Zone().area = chattest::kTown;
  Run("town = table.concat({EnumerateServerChannels()}, ',')");
  EXPECT_EQ(Global("town"), "General,Trade,LocalDefense,Odd");
  Zone().area = 99;
  Run("none = 0 for _ in pairs({EnumerateServerChannels()}) do none = none + 1 end");
  EXPECT_EQ(Global("none"), "0");
}

}  // namespace
