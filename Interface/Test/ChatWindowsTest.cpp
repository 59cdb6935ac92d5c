#include <filesystem>
#include <string>
#include <vector>

#include "ChatChannels.h"
#include "ChatFrame.h"
#include "ChatOutgoingFixture.h"
#include "ChatWindows.h"
#include "DBClient.h"
#include "GameUITestSupport.h"
#include "SLog.h"
#include "TestClientDB.h"

namespace {

using chattest::Zone;

// The zone the hub reports: area 10 of the test's AreaTable.
const char* const kZone = "Sample Vale";
const int32_t kZoneArea = 10;

class ChatWindowsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!g_chatChannelsDB.IsLoaded()) {
      dbtest::KdbcWriter w(ChatChannelsRec::kColumnKinds);
      const char* rows[2][2] = {{"General - %s", "General"}, {"Trade - %s", "Trade"}};
      for (uint32_t id = 1; id <= 2; ++id) {
        w.Row().U32(id).U32(1).U32(0);
        for (int l = 0; l < 8; ++l) w.Str(rows[id - 1][0]);
        w.U32(0);
        for (int l = 0; l < 8; ++l) w.Str(rows[id - 1][1]);
        w.U32(0);
      }
      dbtest::Bytes bytes = w.Build();
      CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
      ASSERT_TRUE(g_chatChannelsDB.LoadFrom(&file));
    }
    if (!g_languagesDB.IsLoaded()) {
      dbtest::KdbcWriter w(LanguagesRec::kColumnKinds);
      for (uint32_t id : {3u, 7u}) {
        w.Row().U32(id);
        for (int l = 0; l < 8; ++l) w.Str(id == 3 ? "Orcish" : "Common");
        w.U32(0);
      }
      dbtest::Bytes bytes = w.Build();
      CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
      ASSERT_TRUE(g_languagesDB.LoadFrom(&file));
    }
    // AreaTable: id, name (11).
    chattest::Load(g_areaTableDB, {{{0, std::to_string(kZoneArea)}, {11, kZone}}});
    if (!SLogIsInitialized()) SLogInitialize();
    Zone() = chattest::HubZone{kZone, kZoneArea, 0};
    GAMEUIHUBFUNCS hub = GameUIHubFuncs();
    hub.zoneName = [] { return Zone().name.c_str(); };
    hub.zoneAreaId = [] { return Zone().area; };
    GameUISetHubFuncs(&hub);
    ChatFrameInitialize();
    ChatFrameRegisterScriptFunctions();
    Events();
  }
  void TearDown() override {
    ChatFrameUnregisterScriptFunctions();
    ChatFrameShutdown();
    GAMEUIHUBFUNCS hub = GameUIHubFuncs();
    hub.zoneName = nullptr;
    hub.zoneAreaId = nullptr;
    GameUISetHubFuncs(&hub);
    UiTest::TearDown();
  }
  static std::string Written() {
    TSGrowableArray<char> text;
    ChatSettingsWriteText(&text);
    return std::string(text.Ptr(), text.Count());
  }
  static void ReadText(const std::string& text) { ChatSettingsReadText(text.data(), uint32_t(text.size())); }
  // The results of a script call joined by ','.
  std::string Results(const std::string& call) {
    Run("local t = {" + call + "} local s = '' for i = 1, table.getn(t) do s = s .. tostring(t[i]) .. ',' end r = s");
    return Global("r");
  }
  // The server's channel notice: 2 joined, 3 left.
  static void Notify(uint8_t notice, const char* channel) {
    CDataStore msg;
    msg.Put8(notice).PutString(channel);
    if (notice == 2) msg.Put32(0);
    msg.Finalize();
    ChannelNotifyHandler(nullptr, SMSG_CHANNEL_NOTIFY, 0, &msg);
  }
  // Joins through the script and has the server confirm it (the name as the server has it).
  void Join(const char* name, const char* confirmed = nullptr) {
    Run(std::string("JoinChannelByName('") + name + "')");
    Notify(2, confirmed ? confirmed : name);
  }
  // The messages sent since the last call as "opcode:string|string|;", then forgotten.
  static std::string AllSent() {
    std::string out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) {
      out += std::to_string(SentOpcode(i)) + ":";
      for (uint8_t c : SentBody(i)) out += c ? std::string(1, char(c)) : "|";
      out += ";";
    }
    g_world.sent.clear();
    return out;
  }
};

TEST_F(ChatWindowsTest, TheChatModuleRegistersItsFortyTwoFunctionsInOneOrder) {
  uint32_t count = 0;
  for (; ChatFrameScriptFunctionName(count); ++count) {
    const std::string type = "type(" + std::string(ChatFrameScriptFunctionName(count)) + ")";
    EXPECT_EQ(Global(type.c_str()), "function") << ChatFrameScriptFunctionName(count);
  }
  EXPECT_EQ(count, 42u);
  EXPECT_STREQ(ChatFrameScriptFunctionName(5), "ChatFrameLog");
  EXPECT_STREQ(ChatFrameScriptFunctionName(41), "EnumerateServerChannels");
  ChatFrameUnregisterScriptFunctions();
  EXPECT_EQ(Global("type(DoEmote)"), "nil");
  ChatFrameRegisterScriptFunctions();
}

TEST_F(ChatWindowsTest, DefaultWindows) {
  EXPECT_EQ(Results("GetChatWindowInfo(1)"), ",0,0,0,0,0,1,1,");
  Run("a, b, c, d, e, f, g, h, i = GetChatWindowInfo(2)");
  EXPECT_EQ(Global("g") + Global("h") + Global("i"), "111");
  Run("a, b, c, d, e, f, g, h, i = GetChatWindowInfo(3)");
  EXPECT_EQ(Global("g") + Global("h") + Global("i"), "nil1nil");
  EXPECT_EQ(Results("GetChatWindowMessages(1)"), "SYSTEM,SAY,YELL,WHISPER,PARTY,GUILD,CREATURE,CHANNEL,SKILL,LOOT,");
  EXPECT_EQ(Results("GetChatWindowChannels(1)"), "General,1,Trade,2,");
  EXPECT_EQ(Results("GetChatWindowChannels(11)"), "");
  std::string two = Results("GetChatWindowMessages(2)");
  EXPECT_EQ(two.substr(0, 30), "COMBAT_ERROR,COMBAT_MISC_INFO,");
  EXPECT_NE(two.find("COMBAT_SELF_HITS,"), std::string::npos);
  EXPECT_EQ(two.substr(two.size() - 30), "SPELL_PERIODIC_CREATURE_BUFFS,");
}

TEST_F(ChatWindowsTest, WritingThenReadingReproducesTheWindows) {
  // Slots: 1 the zone's General, 2 a custom channel, 3 one the server has not
  // confirmed, 4 one left again (a free slot).
  Join("General", "General - Sample Vale");
  Join("Sample");
  Run("JoinChannelByName('Waiting')");
  Join("Gone");
  Notify(3, "Gone");
  ASSERT_EQ(ChatChannelCount(), 4u);
  ASSERT_EQ(ChatChannelAt(3)->number, 0);
  ASSERT_EQ(ChatChannelsGetZoneMask(), 3u);
  ASSERT_TRUE(
      Run("SetChatWindowName(3, 'Combat Log') SetChatWindowSize(3, 14) SetChatWindowColor(3, 0.5, 1, 0.2) "
          "SetChatWindowAlpha(3, 0.4) SetChatWindowLocked(3, 0) SetChatWindowDocked(3, 2) "
          "SetChatWindowShown(3, 'true') AddChatWindowMessages(3, 'loot') AddChatWindowMessages(3, 'COMBAT_PET_HITS') "
          "AddChatWindowChannel(3, 'Sample') AddChatWindowChannel(3, 'Waiting') AddChatWindowChannel(3, 'trade') "
          "RemoveChatWindowMessages(1, 'SAY') ChangeChatColor('say', 0.1, 0.2, 0.3)"));
  std::string text = Written();
  // Every change was saved: the store holds what the writer writes.
  EXPECT_EQ(UiTestAccountData(4), text);
  EXPECT_EQ(text.substr(0, 47), "VERSION 1\n\nCHANNELS\nSample\nEND\n\nZONECHANNELS 3\n");
  EXPECT_NE(text.find("SAY 25 51 76\n"), std::string::npos);
  EXPECT_NE(text.find("WINDOW 3\nNAME Combat Log\nSIZE 14\nCOLOR 127 255 51 102\nLOCKED 0\nDOCKED 2\nSHOWN 1\n\n"
                      "MESSAGES\nLOOT\nCOMBAT_PET_HITS\nEND\n\nCHANNELS\nSample\nEND\n\nZONECHANNELS 2\n\nEND\n\n"),
            std::string::npos);
  // An empty name writes no NAME line.
  EXPECT_NE(text.find("WINDOW 4\nSIZE 0\n"), std::string::npos);
  ChatFrameShutdown();
  ChatFrameInitialize();
  ChatChannelsSetZoneMask(0);
  AllSent();
  // A version above 1 keeps the defaults' message groups; this text is version 1.
  ReadText(text);
  EXPECT_EQ(ChatChannelsGetZoneMask(), 3u);
  // The read ends by joining the mask's zone channels and the saved custom channel.
  EXPECT_EQ(AllSent(), "151:General - Sample Vale||;151:Trade - Sample Vale||;151:Sample||;");
  Notify(2, "Sample");
  EXPECT_EQ(Written(), text);
  EXPECT_EQ(Results("GetChatWindowChannels(3)"), "Sample,0,Trade,2,");
  std::string events = Events();
  EXPECT_NE(events.find("UPDATE_CHAT_COLOR:SAY,0.098"), std::string::npos);
  EXPECT_NE(events.find("UPDATE_CHAT_WINDOWS;"), std::string::npos);
}

TEST_F(ChatWindowsTest, AWindowWritesTheChannelsJoinedOrSuspendedTheTopListTheJoinedOnes) {
  Join("Live");
  Join("Paused");
  ChatChannelSuspend("Paused");
  Run("JoinChannelByName('Waiting')");
  ASSERT_TRUE(Run("for _, c in ipairs({'Live', 'Paused', 'Waiting', 'Unknown'}) do AddChatWindowChannel(7, c) end"));
  std::string text = Written();
  EXPECT_EQ(text.substr(0, 34), "VERSION 1\n\nCHANNELS\nLive\nEND\n\nZONE");
  EXPECT_NE(text.find("WINDOW 7\nSIZE 0\n"), std::string::npos);
  EXPECT_NE(text.find("CHANNELS\nLive\nPaused\nEND\n\nZONECHANNELS 0\n\nEND\n\nWINDOW 8"), std::string::npos) << text;
}

TEST_F(ChatWindowsTest, ATextWithoutVersionIsReadAsVersionOne) {
  ReadText("window 2\r\nmessages\r\nSAY\r\nnonsense\r\nend\r\nend\r\nWINDOW 11\nNAME x\nEND\n");
  EXPECT_EQ(ChatSettingsVersion(), 1);
  EXPECT_EQ(Results("GetChatWindowMessages(1)"), "");
  EXPECT_EQ(Results("GetChatWindowMessages(2)"), "SAY,");
  // A later version keeps the groups the windows have and ignores MESSAGES.
  ChatFrameShutdown();
  ChatFrameInitialize();
  ReadText("VERSION 2\nWINDOW 1\nMESSAGES\nLOOT\nEND\nEND\n");
  EXPECT_EQ(ChatSettingsVersion(), 2);
  EXPECT_EQ(Results("GetChatWindowMessages(1)"), "SYSTEM,SAY,YELL,WHISPER,PARTY,GUILD,CREATURE,CHANNEL,SKILL,LOOT,");
  ReadText("VERSION 1\n");
}

TEST_F(ChatWindowsTest, ColourLines) {
  ReadText("COLORS\nCHANNEL 1 2 3\nCHANNEL3 260 5 6\nCHANNEL11 9 9 9\nNOPE 1 1 1\nEND\n");
  EXPECT_EQ(ChatTypeColor(13).r, 1);
  EXPECT_EQ(ChatTypeColor(13).b, 3);
  EXPECT_EQ(ChatChannelColor(2)->r, 4);
  EXPECT_EQ(ChatChannelColor(2)->b, 6);
  std::string events = Events();
  EXPECT_NE(events.find("UPDATE_CHAT_COLOR:CHANNEL,"), std::string::npos);
  EXPECT_NE(events.find("UPDATE_CHAT_COLOR:CHANNEL3,"), std::string::npos);
  EXPECT_EQ(events.find("CHANNEL11"), std::string::npos);
}

TEST_F(ChatWindowsTest, NoStoredSettingsKeepsTheDefaultsAndStillAnnounces) {
  UiTestSetAccountData(4, nullptr);
  LoadChatSettings();
  std::string events = Events();
  EXPECT_EQ(events.substr(0, 20), "UPDATE_CHAT_WINDOWS;");
  size_t colours = 0;
  for (size_t at = events.find("UPDATE_CHAT_COLOR"); at != std::string::npos;
       at = events.find("UPDATE_CHAT_COLOR", at + 1))
    ++colours;
  EXPECT_EQ(colours, 89u);
  // Either way the read ends by joining the zone channels.
  const std::string zoneJoins = "151:General - Sample Vale||;151:Trade - Sample Vale||;";
  EXPECT_EQ(AllSent(), zoneJoins);
  ChatFrameShutdown();
  ChatFrameInitialize();
  UiTestSetAccountData(4, "");
  LoadChatSettings();
  EXPECT_EQ(AllSent(), zoneJoins);
  // A saved text is read back through the store.
  ASSERT_TRUE(Run("SetChatWindowName(5, 'Five')"));
  ChatFrameShutdown();
  ChatFrameInitialize();
  LoadChatSettings();
  EXPECT_EQ(Results("GetChatWindowInfo(5)").substr(0, 5), "Five,");
}

TEST_F(ChatWindowsTest, ScriptEdges) {
  ASSERT_TRUE(Run("SetChatWindowSize(1, 9) SetChatWindowSize(1, 0) SetChatWindowSize(1, -3) SetChatWindowSize(12, 4)"));
  EXPECT_EQ(Results("GetChatWindowInfo(1)").substr(0, 3), ",9,");
  ASSERT_TRUE(Run("SetChatWindowShown(4, 'true') SetChatWindowLocked(4, {})"));
  Run("a, b, c, d, e, f, g, h = GetChatWindowInfo(4)");
  EXPECT_EQ(Global("g") + Global("h"), "1nil");
  EXPECT_EQ(Global("GetChatTypeIndex('say')"), "1");
  EXPECT_EQ(Global("GetChatTypeIndex('CHANNEL1')"), "80");
  EXPECT_EQ(Global("GetChatTypeIndex('CHANNEL10')"), "89");
  EXPECT_EQ(Global("GetChatTypeIndex('nothing')"), "0");
  // A zone channel's short name needs a zone; a custom channel is id 0.
  Zone().name.clear();
  EXPECT_EQ(Results("AddChatWindowChannel(5, 'General')"), "");
  Zone().name = kZone;
  EXPECT_EQ(Results("AddChatWindowChannel(5, 'general')"), "1,");
  EXPECT_EQ(Results("AddChatWindowChannel(5, 'Custom')"), "0,");
  // Ten entries fill up; the eleventh doubles the list.
  for (int i = 0; i < 11; ++i) Run("AddChatWindowChannel(6, 'c" + std::to_string(i) + "')");
  EXPECT_EQ(ChatWindowGet(6)->channels.Count(), 20u);
  EXPECT_EQ(Results("GetChatWindowChannels(5)"), "General,1,Custom,0,");
  // A number names the joined channel of that number; one still joining has none.
  Join("Custom");
  Run("JoinChannelByName('Later') AddChatWindowChannel(5, 'Later')");
  ASSERT_TRUE(
      Run("RemoveChatWindowChannel(5, '1') RemoveChatWindowChannel(5, '2') RemoveChatWindowChannel(5, '7') "
          "RemoveChatWindowChannel(5, 'General')"));
  EXPECT_EQ(Results("GetChatWindowChannels(5)"), "Later,0,");
  ASSERT_TRUE(Run("ChangeChatColor('CHANNEL2', 1, 0, 0.5) ChangeChatColor('unknown', 1, 1, 1)"));
  EXPECT_EQ(ChatChannelColor(1)->r, 255);
  EXPECT_EQ(Events().find("unknown"), std::string::npos);
}

TEST_F(ChatWindowsTest, UsageErrors) {
  const char* calls[][2] = {
      {"GetChatWindowInfo()", "Usage: GetChatWindowInfo(index)"},
      {"GetChatWindowMessages('x')", "Usage: GetChatWindowMessages(index)"},
      {"AddChatWindowMessages(1)", "Usage: AddChatWindowMessages(index, \"messageGroup\")"},
      {"AddChatWindowChannel(1)", "Usage: AddChatWindowChannel(index, \"channel\")"},
      {"RemoveChatWindowChannel(1)", "Usage: RemoveChatWindowChannel(index, \"channel\")"},
      {"SetChatWindowColor(1, 1, 1)", "Usage: SetChatWindowColor(index, r, g, b)"},
      {"SetChatWindowSize(1)", "Usage: SetChatWindowSize(index, size)"},
      {"ChangeChatColor('SAY', 1)", "Usage: ChangeChatColor(chatType, r, g, b)"},
      {"GetChatTypeIndex()", "Usage: GetChatTypeIndex(type)"},
  };
  for (const auto& c : calls) {
    EXPECT_FALSE(Run(c[0])) << c[0];
    EXPECT_NE(Errors().find(c[1]), std::string::npos) << c[0];
  }
  // Colours outside 0..1 keep their low 8 bits and raise nothing.
  ASSERT_TRUE(Run("SetChatWindowColor(1, -1, 2, 1e300)"));
  EXPECT_EQ(ChatWindowGet(1)->r, uint8_t(-255 & 0xFF));
  EXPECT_EQ(ChatWindowGet(1)->g, uint8_t(510 & 0xFF));
}

TEST_F(ChatWindowsTest, TheChatLogWritesLinesWhileOn) {
  ASSERT_TRUE(Run("CHAT_SAY_GET = '[%s] says: ' CHAT_SYSTEM_GET = '%s%n' CHAT_YELL_GET = '%d yells: '"));
  EXPECT_EQ(Global("ChatFrameLog()"), "nil");
  EXPECT_EQ(Global("ChatFrameLog(1)"), "1");
  EXPECT_TRUE(ConsoleTestSaw("Chat logging enabled"));
  EXPECT_EQ(Global("ChatFrameLog(1)"), "1");
  EXPECT_EQ(Global("ChatFrameLog()"), "1");
  AddChatMessage("hello", CHAT_SAY, "Ann", 1, nullptr, nullptr, nullptr);
  AddChatMessage("notice", CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
  AddChatMessage("loud", CHAT_YELL, "Bob", 0, nullptr, nullptr, nullptr);
  AddChatMessage("looted", CHAT_LOOT, nullptr, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Global("ChatFrameLog(0)"), "nil");
  EXPECT_TRUE(ConsoleTestSaw("Chat logging disabled"));
  AddChatMessage("unlogged", CHAT_SAY, "Ann", 0, nullptr, nullptr, nullptr);
  std::string log;
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()}) {
    std::string path = dir + "/Logs/KELChatLog.txt";
    if (ConsoleTestFileExists(path)) log = ConsoleTestReadFile(path);
  }
  EXPECT_NE(log.find("  [Ann] says: hello\r\n"), std::string::npos) << log;
  // The system line's text is its prefix as it stands; a prefix asking for a
  // number is not used as a format.
  EXPECT_NE(log.find("  %s%nnotice\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  %d yells: loud\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  looted\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("unlogged"), std::string::npos);
}

// The chat log reached the disk only when it was closed: a crash lost the session's.
TEST_F(ChatWindowsTest, AChatLineIsInTheFileWhileTheLogIsOpen) {
  ASSERT_TRUE(Run("CHAT_SAY_GET = '%s: '"));
  Run("ChatFrameLog(1)");
  AddChatMessage("still open", CHAT_SAY, "Ann", 0, nullptr, nullptr, nullptr);
  std::string log;
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()}) {
    std::string path = dir + "/Logs/KELChatLog.txt";
    if (ConsoleTestFileExists(path)) log = ConsoleTestReadFile(path);
  }
  EXPECT_NE(log.find("Ann: still open\r\n"), std::string::npos) << log;
  Run("ChatFrameLog(0)");
}

TEST_F(ChatWindowsTest, TheLogTagsALanguageThatIsNotThePlayersOwn) {
  UiTestCreatePlayer(0x10);
  g_world.names[0x10] = "Me";
  ASSERT_TRUE(Run("CHAT_SAY_GET = '%s: '"));
  Run("ChatFrameLog(1)");
  AddChatMessage("zug", CHAT_SAY, "Orc", 3, nullptr, nullptr, nullptr);
  AddChatMessage("hi", CHAT_SAY, "Elf", 9, nullptr, nullptr, nullptr);
  Run("ChatFrameLog(0)");
  std::string log;
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()}) {
    std::string path = dir + "/Logs/KELChatLog.txt";
    if (ConsoleTestFileExists(path)) log = ConsoleTestReadFile(path);
  }
  // The table's name of language 3 (the tests share one Languages table).
  const LanguagesRec* orcish = g_languagesDB.GetRecord(3);
  ASSERT_NE(orcish, nullptr);
  EXPECT_NE(log.find(std::string("Orc: [") + (orcish->m_col1[0] ? orcish->m_col1[0] : "") + "] "), std::string::npos)
      << log;
  EXPECT_NE(log.find("Elf: hi"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST_F(ChatWindowsTest, ALogThatCannotBeCreatedLeavesLoggingOff) {
  // A file where the folder should be: neither the folder nor the log can be made.
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()}) {
    std::filesystem::remove_all(dir + "/Logs");
    ConsoleTestWriteFile(dir + "/Logs", "x");
  }
  EXPECT_EQ(Global("ChatFrameLog(1)"), "nil");
  EXPECT_TRUE(ConsoleTestSaw("Error creating chat log..logging disabled"));
  EXPECT_FALSE(ChatLogEnabled());
  AddChatMessage("hello", CHAT_SAY, "Ann", 0, nullptr, nullptr, nullptr);
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()})
    std::filesystem::remove(dir + "/Logs");
}

}  // namespace

// The stored zone-channel mask becomes the channels' mask, and the channels' mask is what is written.
TEST_F(ChatWindowsTest, TheSettingsReadAndWriteTheChannelListsMask) {
  ReadText("VERSION 1\n\nCHANNELS\nEND\n\nZONECHANNELS 5\n\nEND\n");
  EXPECT_EQ(ChatChannelsGetZoneMask(), 5u);
  ChatChannelsSetZoneMask(6);
  std::string text = Written();
  EXPECT_NE(text.find("\nZONECHANNELS 6\n"), std::string::npos);
  // Window 1 holds zone channels 1 and 2: only those the channels keep are written.
  EXPECT_NE(text.find("CHANNELS\nEND\n\nZONECHANNELS 2\n\nEND\n\nWINDOW 2"), std::string::npos) << text;
}

// A channel joined for a window is added to it; one left leaves every window.
TEST_F(ChatWindowsTest, JoiningForAWindowAddsToItLeavingRemovesFromEveryWindow) {
  ASSERT_TRUE(
      Run("JoinChannelByName('Foo', nil, 4) JoinChannelByName('general', nil, 3) JoinChannelByName('Bar', nil, 11) "
          "AddChatWindowChannel(6, 'Foo')"));
  EXPECT_EQ(Results("GetChatWindowChannels(4)"), "Foo,0,");
  EXPECT_EQ(Results("GetChatWindowChannels(3)"), "General,1,");
  ASSERT_TRUE(Run("LeaveChannelByName('Foo') LeaveChannelByName('General')"));
  for (const char* window : {"1", "3", "4", "6"})
    EXPECT_EQ(Results(std::string("GetChatWindowChannels(") + window + ")").find("Foo"), std::string::npos) << window;
  EXPECT_EQ(Results("GetChatWindowChannels(1)"), "Trade,2,");
  EXPECT_EQ(Results("GetChatWindowChannels(3)"), "");
}

// A join or leave the player asks for saves the settings when the server confirms
// it, unless a save in between has already been done.
TEST_F(ChatWindowsTest, AnAskedJoinOrLeaveSavesOnTheServersConfirmation) {
  Run("JoinChannelByName('Foo', nil, 4)");
  EXPECT_EQ(UiTestAccountData(4).find("Foo"), std::string::npos);
  Notify(2, "Foo");
  EXPECT_EQ(UiTestAccountData(4).substr(0, 28), "VERSION 1\n\nCHANNELS\nFoo\nEND\n");
  Run("JoinChannelByName('Bar', nil, 4) SetChatWindowName(5, 'Five')");
  Notify(2, "Bar");
  EXPECT_EQ(UiTestAccountData(4).find("Bar"), std::string::npos);
  Run("LeaveChannelByName('Foo')");
  Notify(3, "Foo");
  EXPECT_EQ(UiTestAccountData(4).substr(0, 28), "VERSION 1\n\nCHANNELS\nBar\nEND\n");
}

// The chat module stopped (a held settings read arriving at the glue screens):
// the read neither sets the channels' mask nor joins anything.
TEST_F(ChatWindowsTest, ASettingsReadWithTheChatModuleStoppedJoinsNothing) {
  ChatFrameShutdown();
  AllSent();
  ReadText("VERSION 1\n\nCHANNELS\nLate\nEND\n\nZONECHANNELS 3\n\nEND\n");
  EXPECT_EQ(AllSent(), "");
  EXPECT_EQ(ChatChannelCount(), 0u);
  EXPECT_EQ(ChatChannelsGetZoneMask(), 0u);
  EXPECT_NE(Written().find("\nZONECHANNELS 0\n"), std::string::npos);
  // Started again, the channels wait for their own read.
  ChatFrameInitialize();
  EXPECT_EQ(AllSent(), "");
  EXPECT_EQ(ChatChannelCount(), 0u);
}
