// The guild's messages as chat lines and events (strings by count, surplus strings,
// texts that do not fit, replaced templates), the emblem's save checks and the
// guild name under a player's name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "DBGuildRecord.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "Net/NetClient.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerGuild.h"
#include "PlayerWords.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"

using testupdate::Bytes;

namespace {

const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kVendor = 0xF130000000000500ull;
const uint32_t kGuild = 7;
// The player block's first word: after the object's 6 words and the unit's 158.
const uint32_t kPlayerWord = 6 + 158;

// Loaded as script globals, where the handlers look them up by name. The number of %s in a text
// decides how many strings it takes, and GUILD_INFO_TEMPLATE takes five numbers.
const char kTexts[] =
    "ERR_GUILD_PROMOTE_SSS = '%s promoted %s to %s.' "
    "ERR_GUILD_JOIN_S = '%s joined.' "
    "ERR_GUILD_REMOVE_SS = '%s removed %s.' "
    "ERR_GUILD_INTERNAL = 'Internal guild error.' "
    "ERR_FRIEND_ONLINE_S = '%s is online.' "
    "ERR_INVITED_TO_GUILD_SS = '%s invites you to %s.' "
    "ERR_GUILD_LEADER_LEAVE = 'Leader cannot leave.' "
    "ERR_GUILD_PERMISSIONS = 'No permission.' "
    "ERR_GUILD_NAME_EXISTS_S = '%s exists.' "
    "ERR_GUILD_CREATE_S = '%s created.' "
    "ERR_GUILDEMBLEM_SUCCESS = 'Saved.' "
    "ERR_EMBLEMERROR_NOTABARDGEOSET = 'No tabard.' "
    "ERR_GUILDEMBLEM_INVALID_TABARD_COLORS = 'Bad colours.' "
    "ERR_GUILDEMBLEM_NOGUILD = 'No guild.' "
    "ERR_GUILDEMBLEM_COLORSPRESENT = 'Has colours.' "
    "ERR_GUILDEMBLEM_NOTGUILDMASTER = 'Not master.' "
    "ERR_NOT_ENOUGH_MONEY = 'Poor.' "
    "GUILD_NAME_TEMPLATE = 'Guild: %s' "
    "GUILD_INFO_TEMPLATE = '%d %d %d %d %d'";

// Writes the event's name and up to three arguments, stopping at the first that is nil or empty:
// an invite from Bo to Owls becomes "GUILD_INVITE_REQUEST:Bo,Owls;". An event whose first argument
// is empty still leaves its name.
const char kRecord[] =
    "local t = event for i = 1, 3 do local a = getglobal('arg' .. i) if a == nil or a == '' then break end "
    "t = t .. (i == 1 and ':' or ',') .. tostring(a) end recorded = (recorded or '') .. t .. ';'";

std::vector<std::vector<uint8_t>> s_sent;

// A message body with zero-terminated strings.
struct Body : Bytes {
  // The size plus one takes the terminating zero along.
  Body& str(const std::string& s) {
    raw(s.c_str(), s.size() + 1);
    return *this;
  }
  // This and the two below hide the base functions to return Body, so that str can follow a number
  // in one chain.
  Body& u8(uint8_t v) {
    Bytes::u8(v);
    return *this;
  }
  Body& u32(uint32_t v) {
    Bytes::u32(v);
    return *this;
  }
  Body& u64(uint64_t v) {
    Bytes::u64(v);
    return *this;
  }
};

// The body of a guild event: a type byte, a byte with the number of strings, then the strings. The
// count written matches the strings that follow.
Body Strings(uint8_t type, const std::vector<std::string>& strings) {
  Body b;
  b.u8(type).u8(uint8_t(strings.size()));
  for (const std::string& s : strings) b.str(s);
  return b;
}

// Tests push message bodies through Deliver into the registered handlers. What the handlers show
// comes back as text from m_events, and what the client sends lands in s_sent.
class PlayerGuildTest : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    // The script engine has to be up before the texts can become globals, and they must be there
    // before a handler formats one.
    FrameScript_ExecuteText(kTexts, "texts");
    // The events asked for here are the ones that kRecord writes down.
    m_events.Start({"CHAT_MSG_SYSTEM", "GUILD_ROSTER_UPDATE", "GUILD_MOTD", "GUILD_INVITE_REQUEST", "OPEN_TABARD_FRAME",
                    "UI_ERROR_MESSAGE", "TABARD_CANSAVE_CHANGED", "PLAYER_GUILD_UPDATE"},
                   kRecord);
    ClientServices_Initialize(nullptr);
    PlayerInitialize();
    PlayerClientInitialize();
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    GAMEUIWORLDHOOKS ui = {};
    GameUIWorldSetHooks(&ui);
    // Set-up may have sent messages; the tests start from an empty list.
    s_sent.clear();
  }
  void TearDown() override {
    NetClientDoubleSet(nullptr);
    GameUIWorldSetHooks(nullptr);
    // The cache is global, so a record left behind would give the next test a guild it did not ask
    // for.
    g_guildCache.RemoveRecord(int32_t(kGuild));
    PlayerClientShutdown();
    PlayerShutdown();
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
  }

  // Runs the registered handler on a body; returns how many bytes it read.
  uint32_t Deliver(NETMESSAGE msgId, const Bytes& body) {
    // Uses the connection's own table, so a message whose handler was never registered fails here.
    // The expectation does not stop the function, hence the second test of the pointer before the
    // call.
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[msgId];
    EXPECT_NE(handler, nullptr) << msgId;
    CDataStore msg;
    msg.PutData(body.b.data(), uint32_t(body.b.size()));
    msg.Finalize();
    if (handler) handler(nullptr, msgId, 0, &msg);
    // The read position lets a test check that the handler consumed the whole body.
    return msg.m_read;
  }
  // Creates the player in guild 7 with the given rank and money. The emblem test calls it once per
  // row with the same GUID, so there the create block meets a player that already exists.
  CGPlayer_C* MakePlayer(uint32_t guildRank, uint32_t money) {
    NameCache name = {};
    strcpy(name.m_name, "Ana");
    name.m_guid = kPlayer;
    // "Ana" becomes the player's own name, the one the member-online event compares with.
    g_nameCache.AddRecord(&name, kPlayer);
    testupdate::Fields fields = {{kPlayerWord + PLAYER_GUILDID, kGuild},
                                 {kPlayerWord + PLAYER_GUILDRANK, guildRank},
                                 {kPlayerWord + PLAYER_FIELD_COINAGE, money}};
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), fields, 0x1)});
    // Events raised by the creation are thrown away, so that tests see just their own.
    m_events.Take();
    return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  }
  // The style alone varies: in the emblem test -1 lets a save go on, while 3 counts as having an
  // emblem. The other four values stay at -1.
  static void CacheGuild(int32_t emblemStyle) {
    GuildStats_C record = {};
    record.m_guildId = kGuild;
    strcpy(record.m_name, "Owls");
    // Gives the rename test an old name to replace.
    strcpy(record.m_rankNames[2], "Member");
    record.m_emblemStyle = emblemStyle;
    record.m_emblemColor = record.m_borderStyle = record.m_borderColor = record.m_backgroundColor = -1;
    g_guildCache.AddRecord(&record, int32_t(kGuild));
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
};

}  // namespace

// Type 12 and the overlong string are the rows without a roster update. For an empty message of
// the day no GUILD_MOTD is raised at all; had it been, kRecord would have written "GUILD_MOTD;".
TEST_F(PlayerGuildTest, EventsFormatTheirStringsByCount) {
  MakePlayer(0, 0);
  struct Case {
    Body body;
    const char* seen;
  } cases[] = {
      // Two strings: the first comes again in third place.
      {Strings(0, {"Bo", "Cy"}), "CHAT_MSG_SYSTEM:Bo promoted Cy to Bo.;GUILD_ROSTER_UPDATE;"},
      {Strings(0, {"Bo", "Cy", "Officer"}), "CHAT_MSG_SYSTEM:Bo promoted Cy to Officer.;GUILD_ROSTER_UPDATE;"},
      // Fewer strings than the text names: empty ones, never a missing argument.
      {Strings(0, {"Bo"}), "CHAT_MSG_SYSTEM:Bo promoted  to .;GUILD_ROSTER_UPDATE;"},
      {Strings(5, {}), "CHAT_MSG_SYSTEM: removed .;GUILD_ROSTER_UPDATE;"},
      // Past three strings: none is an argument, the surplus is read and dropped.
      {Strings(3, {"a", "b", "c", "d", "e"}), "CHAT_MSG_SYSTEM: joined.;GUILD_ROSTER_UPDATE;"},
      {Strings(2, {"Hello"}), "GUILD_MOTD:Hello;GUILD_ROSTER_UPDATE;"},
      {Strings(2, {""}), "GUILD_ROSTER_UPDATE;"},
      {Strings(11, {}), "GUILD_ROSTER_UPDATE;"},
      {Strings(14, {}), "CHAT_MSG_SYSTEM:Internal guild error.;GUILD_ROSTER_UPDATE;"},
      // A member online: the player's own name shows nothing, another's shows.
      {Strings(12, {"Ana"}), ""},
      {Strings(12, {"ana"}), "CHAT_MSG_SYSTEM:ana is online.;"},
      // A string longer than its field: the message is dropped.
      {Strings(3, {std::string(300, 'x')}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    // Holds for surplus strings and for the dropped message too: 300 letters make a body of 1 + 1
    // + 301 = 303 bytes, and all of them are read.
    EXPECT_EQ(Deliver(SMSG_GUILD_EVENT, c.body), c.body.b.size());
    EXPECT_EQ(m_events.Take(), c.seen);
  }
}

TEST_F(PlayerGuildTest, RankRenameNeedsTheCachedRecord) {
  MakePlayer(0, 0);
  // The strings are the rank's number as text and its new name. With no record cached even the
  // roster update is left out.
  Deliver(SMSG_GUILD_EVENT, Strings(10, {"2", "Elder"}));
  EXPECT_EQ(m_events.Take(), "");
  CacheGuild(-1);
  for (const char* rank : {"2", "10", "-1", "x"})
    Deliver(SMSG_GUILD_EVENT, Strings(10, {rank, rank[0] == '2' ? "Elder" : "Bad"}));
  // Four messages, four updates: a number that names no rank still refreshes the roster.
  EXPECT_EQ(m_events.Take(), "GUILD_ROSTER_UPDATE;GUILD_ROSTER_UPDATE;GUILD_ROSTER_UPDATE;GUILD_ROSTER_UPDATE;");
  const GuildStats_C* record = g_guildCache.GetRecord(int32_t(kGuild), nullptr, nullptr, 0);
  EXPECT_STREQ(record->m_rankNames[2], "Elder");
  // CacheGuild zeroes the record, so these names must still be empty: neither "10" nor "-1" wrote
  // into them.
  for (uint32_t i = 3; i < NUM_GUILD_RANKS; ++i) EXPECT_STREQ(record->m_rankNames[i], "");
}

TEST_F(PlayerGuildTest, InvitesInfoAndCommandResults) {
  Body invite;
  // The inviter comes first, then the guild, in the body as in the event.
  invite.str("Bo").str("Owls");
  Deliver(SMSG_GUILD_INVITE, invite);
  // The request event is raised before the chat line.
  EXPECT_EQ(m_events.Take(), "GUILD_INVITE_REQUEST:Bo,Owls;CHAT_MSG_SYSTEM:Bo invites you to Owls.;");

  Body info;
  // The numbers 1 to 5 are all different, so the line "2 1 3 4 5" proves that the first two trade
  // places on their way into the text.
  info.str("Owls").u32(1).u32(2).u32(3).u32(4).u32(5);
  Deliver(SMSG_GUILD_INFO, info);
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:Guild: Owls;CHAT_MSG_SYSTEM:2 1 3 4 5;");
  // A template an add-on replaced with other conversions is shown as it stands.
  FrameScript_ExecuteText("GUILD_NAME_TEMPLATE = '%d %s %n'", "texts");
  Deliver(SMSG_GUILD_INFO, info);
  // The template is script text that anyone may replace. Used as a format, %d would misread the
  // name and %n would write through an argument, so it is shown unformatted; the second template
  // still works as before.
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SYSTEM:%d %s %n;CHAT_MSG_SYSTEM:2 1 3 4 5;");

  // A result of 0 gives the command's own response, which may be nothing, as for command 2. The
  // meaning of another result can depend on the command: 8 reads "Leader cannot leave." for 3 and
  // "No permission." for 4. A name that exists goes to UI_ERROR_MESSAGE instead of the chat, and
  // results 15 and 99 show nothing for command 0.
  struct Case {
    uint32_t command, result;
    const char* seen;
  } cases[] = {
      {0, 0, "CHAT_MSG_SYSTEM:Owls created.;"},
      {18, 0, "GUILD_ROSTER_UPDATE;"},
      {2, 0, ""},
      {3, 8, "CHAT_MSG_SYSTEM:Leader cannot leave.;"},
      {4, 8, "CHAT_MSG_SYSTEM:No permission.;"},
      {0, 7, "UI_ERROR_MESSAGE:Owls exists.;"},
      {0, 15, ""},
      {0, 99, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    Body body;
    // The name lies between the two numbers, so the result's position depends on the string's
    // length.
    body.u32(c.command).str("Owls").u32(c.result);
    Deliver(SMSG_GUILD_COMMAND_RESULT, body);
    EXPECT_EQ(m_events.Take(), c.seen);
  }
}

TEST_F(PlayerGuildTest, TabardVendorAndSaveResults) {
  Body vendor;
  vendor.u64(kVendor);
  Deliver(MSG_TABARDVENDOR_ACTIVATE, vendor);
  // The vendor from the message is kept for later use besides opening the frame.
  EXPECT_EQ(PlayerGetTabardVendor(), kVendor);
  EXPECT_EQ(m_events.Take(), "OPEN_TABARD_FRAME;");
  for (uint32_t result : {0u, 7u, 8u}) {
    Body body;
    body.u32(result);
    Deliver(MSG_SAVE_GUILD_EMBLEM, body);
  }
  // Three results give two messages, so one of them passes without a text.
  EXPECT_EQ(m_events.Take(), "UI_ERROR_MESSAGE:Saved.;UI_ERROR_MESSAGE:No tabard.;");
  // A cut body is dropped.
  Body cut;
  cut.u8(1);
  // The handler wants four bytes and gets one. The read position ends at the body's size, not
  // beyond it.
  EXPECT_EQ(Deliver(MSG_SAVE_GUILD_EMBLEM, cut), 1u);
  EXPECT_EQ(m_events.Take(), "");
}

// The first row fails two checks, colours and guild, and shows the colours error; the other
// refused rows fail one check each. The price shows at the border: 99999 is refused and 100000
// goes through.
TEST_F(PlayerGuildTest, SaveEmblemChecksInOrder) {
  struct Case {
    uint32_t rank, money;
    int32_t recordStyle;  // -2: no cached record
    int32_t borderStyle;
    const char* seen;
  } cases[] = {
      // Refused before the guild record is looked at.
      {0, 200000, -2, 6, "UI_ERROR_MESSAGE:Bad colours.;"}, {0, 200000, -2, 5, "UI_ERROR_MESSAGE:No guild.;"},
      {0, 200000, 3, 5, "UI_ERROR_MESSAGE:Has colours.;"},  {1, 200000, -1, 5, "UI_ERROR_MESSAGE:Not master.;"},
      {0, 99999, -1, 5, "UI_ERROR_MESSAGE:Poor.;"},         {0, 100000, -1, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    CGPlayer_C* player = MakePlayer(c.rank, c.money);
    // Clears what the row before cached, so that -2 really means no record.
    g_guildCache.RemoveRecord(int32_t(kGuild));
    if (c.recordStyle != -2) CacheGuild(c.recordStyle);
    // Comes after MakePlayer, so the list holds just what the save itself sends.
    s_sent.clear();
    PlayerSaveGuildEmblem(player, 1, 2, c.borderStyle, 4, 5, kVendor);
    EXPECT_EQ(m_events.Take(), c.seen);
    if (*c.seen) {
      // A refusal stays in the client: an error is shown and no request leaves.
      EXPECT_TRUE(s_sent.empty());
      continue;
    }
    ASSERT_EQ(s_sent.size(), 1u);
    Body expected;
    // The vendor follows the opcode, then the five emblem values in the order of the call's
    // arguments, the border style (5 in this row) in third place.
    expected.u32(MSG_SAVE_GUILD_EMBLEM).u64(kVendor).u32(1).u32(2).u32(5).u32(4).u32(5);
    EXPECT_EQ(s_sent[0], expected.b);
  }
}

TEST_F(PlayerGuildTest, GuildNameUnderThePlayersName) {
  CGPlayer_C* player = MakePlayer(0, 0);
  char text[16] = "Ana";
  // While the record is asked for nothing is appended.
  EXPECT_FALSE(PlayerAppendGuildName(player, text, sizeof(text), true));
  EXPECT_STREQ(text, "Ana");
  CacheGuild(-1);
  EXPECT_TRUE(PlayerAppendGuildName(player, text, sizeof(text), true));
  // The last argument chose the line break before the name. The result is 10 characters and its
  // terminator, so 16 bytes hold it.
  EXPECT_STREQ(text, "Ana\n<Owls>");
  // Bounded by the buffer.
  char small[6] = "Ana";
  EXPECT_TRUE(PlayerAppendGuildName(player, small, sizeof(small), false));
  // Six bytes leave room for five characters and the terminator. The name is cut there, and the
  // call still returns true because something was appended.
  EXPECT_STREQ(small, "Ana<O");
  // This form has no line break and no bound from a caller's buffer.
  EXPECT_STREQ(PlayerGuildNameText(kGuild, player), "<Owls>");
  EXPECT_FALSE(PlayerRefreshGuildDisplay(player));
  // These are all the events since MakePlayer emptied the recorder, so they cover the record's
  // arrival as well as the refresh, which returned false.
  EXPECT_EQ(m_events.Take(), "TABARD_CANSAVE_CHANGED;PLAYER_GUILD_UPDATE:player;");
}
