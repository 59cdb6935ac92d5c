/*
 * Drives the chat windows through script calls and settings texts, and checks what they keep,
 * write back, announce and log. The fixture starts the chat module on small channel and language
 * tables, then puts fake channel hooks in its way, so the tests steer and watch s_channels in
 * place of the real channel list. Script results come back as strings through Results and Global,
 * and settings go in and out through ReadText and Written. Some tests restart the module to show
 * that state came from a text and not from memory; the last one joins the real channel list again.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "ChatChannels.h"
#include "ChatFrame.h"
#include "ChatSettingsChannels.h"
#include "ChatWindows.h"
#include "DBClient.h"
#include "GameUITestSupport.h"
#include "SLog.h"
#include "TestClientDB.h"

namespace {

// A channel as the hooks report it. A zoneId of 0 marks a custom channel, and one with a state of
// 1 is left out of the written settings.
struct FakeSlot {
  int32_t number;
  std::string name;
  int32_t zoneId;
  int32_t state;
};

// What the hooks answer from and record into. It is a global because the hooks are plain functions
// without captures; SetUp resets it for each test.
struct FakeChannels {
  std::vector<FakeSlot> slots;
  uint32_t mask = 0;
  std::vector<std::string> saved;
  int settingsRead = 0;
  int saveCleared = 0;
  std::string zone = "Sample Vale";
} s_channels;

// The entries are matched to the table's members by position, so their order must follow the
// struct's.
const CHATSETTINGSCHANNELS kChannelHooks = {
    [] { return s_channels.mask; },
    [](uint32_t mask) { s_channels.mask = mask; },
    [](uint32_t index, int32_t* number, const char** name, int32_t* zoneId, int32_t* state) {
      if (index >= s_channels.slots.size()) return false;
      // The name handed out points into the slot's own string, so it holds until the slots are
      // changed.
      const FakeSlot& s = s_channels.slots[index];
      *number = s.number;
      *name = s.name.c_str();
      *zoneId = s.zoneId;
      *state = s.state;
      return true;
    },
    [] { s_channels.saved.clear(); },
    [](const char* name) { s_channels.saved.push_back(name); },
    [] { ++s_channels.settingsRead; },
    [] { ++s_channels.saveCleared; },
    [] { return s_channels.zone.c_str(); },
};

class ChatWindowsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // The database tables are global and outlive a test, so they are filled once and may already
    // hold what another test loaded.
    if (!g_chatChannelsDB.IsLoaded()) {
      dbtest::KdbcWriter w(ChatChannelsRec::kColumnKinds);
      const char* rows[2][2] = {{"General - %s", "General"}, {"Trade - %s", "Trade"}};
      for (uint32_t id = 1; id <= 2; ++id) {
        // The values must be added in the order of the record's column kinds: row 1 holds "General
        // - %s" eight times and, after a zero, "General" eight times, one string for each language
        // column.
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
      // Language 9 has no row here; the log test uses it for a line that gets no tag.
      for (uint32_t id : {3u, 7u}) {
        w.Row().U32(id);
        for (int l = 0; l < 8; ++l) w.Str(id == 3 ? "Orcish" : "Common");
        w.U32(0);
      }
      dbtest::Bytes bytes = w.Build();
      CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
      ASSERT_TRUE(g_languagesDB.LoadFrom(&file));
    }
    if (!SLogIsInitialized()) SLogInitialize();
    s_channels = FakeChannels{};
    ChatFrameInitialize();
    // The chat module joins its windows to the real channel list: these tests watch fakes.
    ChatSettingsSetChannelHooks(&kChannelHooks);
    ChatFrameRegisterScriptFunctions();
    // The stored-settings test expects its own event at the very start of the string, so nothing
    // from the start-up may still be waiting.
    Events();
  }
  void TearDown() override {
    ChatFrameUnregisterScriptFunctions();
    ChatFrameShutdown();
    ChatSettingsSetChannelHooks(nullptr);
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
    // Gathers the call's results in a script table first, so their number need not be known. A nil
    // at the end is not counted, and one in the middle makes the count unreliable.
    Run("local t = {" + call + "} local s = '' for i = 1, table.getn(t) do s = s .. tostring(t[i]) .. ',' end r = s");
    return Global("r");
  }
};

TEST_F(ChatWindowsTest, TheChatModuleRegistersItsFortyTwoFunctionsInOneOrder) {
  uint32_t count = 0;
  // The list of names ends at the first null one.
  for (; ChatFrameScriptFunctionName(count); ++count) {
    const std::string type = "type(" + std::string(ChatFrameScriptFunctionName(count)) + ")";
    EXPECT_EQ(Global(type.c_str()), "function") << ChatFrameScriptFunctionName(count);
  }
  EXPECT_EQ(count, 42u);
  // Two positions pin the order: one in the middle and the last, index 41 of 42.
  EXPECT_STREQ(ChatFrameScriptFunctionName(5), "ChatFrameLog");
  EXPECT_STREQ(ChatFrameScriptFunctionName(41), "EnumerateServerChannels");
  ChatFrameUnregisterScriptFunctions();
  EXPECT_EQ(Global("type(DoEmote)"), "nil");
  // Puts the functions back so that TearDown finds them registered, as it does after the other
  // tests.
  ChatFrameRegisterScriptFunctions();
}

TEST_F(ChatWindowsTest, DefaultWindows) {
  // The values are name, size, red, green, blue, alpha, shown, locked and docked. Eight appear
  // here, since window 1's ninth is nil at the end of the list.
  EXPECT_EQ(Results("GetChatWindowInfo(1)"), ",0,0,0,0,0,1,1,");
  Run("a, b, c, d, e, f, g, h, i = GetChatWindowInfo(2)");
  EXPECT_EQ(Global("g") + Global("h") + Global("i"), "111");
  // Window 3 is not shown, so its seventh value is a nil in the middle; separate variables read it
  // reliably where Results could not.
  Run("a, b, c, d, e, f, g, h, i = GetChatWindowInfo(3)");
  EXPECT_EQ(Global("g") + Global("h") + Global("i"), "nil1nil");
  EXPECT_EQ(Results("GetChatWindowMessages(1)"), "SYSTEM,SAY,YELL,WHISPER,PARTY,GUILD,CREATURE,CHANNEL,SKILL,LOOT,");
  // Channels come as pairs of a name and a zone channel id.
  EXPECT_EQ(Results("GetChatWindowChannels(1)"), "General,1,Trade,2,");
  EXPECT_EQ(Results("GetChatWindowChannels(11)"), "");
  std::string two = Results("GetChatWindowMessages(2)");
  // The group list is long, so its first and last 30 characters and one group between are checked.
  EXPECT_EQ(two.substr(0, 30), "COMBAT_ERROR,COMBAT_MISC_INFO,");
  EXPECT_NE(two.find("COMBAT_SELF_HITS,"), std::string::npos);
  EXPECT_EQ(two.substr(two.size() - 30), "SPELL_PERIODIC_CREATURE_BUFFS,");
}

TEST_F(ChatWindowsTest, WritingThenReadingReproducesTheWindows) {
  // The slots cover a zone channel, a joined custom one, an empty one and a named one still in
  // state 1. Of these just "Sample" is written under CHANNELS; zone channels travel in the mask.
  s_channels.slots = {{1, "General - Sample Vale", 1, 0}, {2, "Sample", 0, 0}, {0, "", 0, 1}, {4, "Waiting", 0, 1}};
  s_channels.mask = 3;
  ASSERT_TRUE(
      Run("SetChatWindowName(3, 'Combat Log') SetChatWindowSize(3, 14) SetChatWindowColor(3, 0.5, 1, 0.2) "
          "SetChatWindowAlpha(3, 0.4) SetChatWindowLocked(3, 0) SetChatWindowDocked(3, 2) "
          "SetChatWindowShown(3, 'true') AddChatWindowMessages(3, 'loot') AddChatWindowMessages(3, 'COMBAT_PET_HITS') "
          "AddChatWindowChannel(3, 'Sample') AddChatWindowChannel(3, 'Waiting') AddChatWindowChannel(3, 'trade') "
          "RemoveChatWindowMessages(1, 'SAY') ChangeChatColor('say', 0.1, 0.2, 0.3)"));
  // The script above makes fourteen changes, and more than ten must have reached this hook.
  EXPECT_GT(s_channels.saveCleared, 10);
  std::string text = Written();
  EXPECT_EQ(text.substr(0, 44), "VERSION 1\n\nCHANNELS\nSample\nEND\n\nZONECHANNELS");
  // Colours are cut down to bytes, not rounded: 0.1 * 255 is 25.5 and becomes 25, 0.3 * 255 is
  // 76.5 and becomes 76.
  EXPECT_NE(text.find("SAY 25 51 76\n"), std::string::npos);
  // The fourth colour number is the alpha, 0.4 * 255 = 102. "Trade" has id 2, so it is bit 1 of
  // the mask, value 2; "Waiting" was added to the window but is not written.
  EXPECT_NE(text.find("WINDOW 3\nNAME Combat Log\nSIZE 14\nCOLOR 127 255 51 102\nLOCKED 0\nDOCKED 2\nSHOWN 1\n\n"
                      "MESSAGES\nLOOT\nCOMBAT_PET_HITS\nEND\n\nCHANNELS\nSample\nEND\n\nZONECHANNELS 2\n\nEND\n\n"),
            std::string::npos);
  // An empty name writes no NAME line.
  EXPECT_NE(text.find("WINDOW 4\nSIZE 0\n"), std::string::npos);
  // The restart brings back the default windows and the mask is zeroed below, so equal text
  // afterwards proves that the values came from reading it.
  ChatFrameShutdown();
  ChatFrameInitialize();
  // The restart joined the real channel list again, so the fakes must be put back before the text
  // is read.
  ChatSettingsSetChannelHooks(&kChannelHooks);
  s_channels.mask = 0;
  // A version above 1 keeps the defaults' message groups; this text is version 1.
  ReadText(text);
  EXPECT_EQ(Written(), text);
  EXPECT_EQ(s_channels.saved, std::vector<std::string>{"Sample"});
  EXPECT_EQ(s_channels.mask, 3u);
  // "Waiting" is gone after the round trip, and the zone channel comes after the custom one.
  EXPECT_EQ(Results("GetChatWindowChannels(3)"), "Sample,0,Trade,2,");
  EXPECT_EQ(s_channels.settingsRead, 1);
  std::string events = Events();
  // The event carries the stored byte and not the script's number: 25 / 255 is 0.098, where the
  // script gave 0.1.
  EXPECT_NE(events.find("UPDATE_CHAT_COLOR:SAY,0.098"), std::string::npos);
  EXPECT_NE(events.find("UPDATE_CHAT_WINDOWS;"), std::string::npos);
}

TEST_F(ChatWindowsTest, ATextWithoutVersionIsReadAsVersionOne) {
  // Keywords in lower case and lines ending in \r\n are accepted, an unknown group is skipped, and
  // a window number past the tenth does no harm.
  ReadText("window 2\r\nmessages\r\nSAY\r\nnonsense\r\nend\r\nend\r\nWINDOW 11\nNAME x\nEND\n");
  EXPECT_EQ(ChatSettingsVersion(), 1);
  // The text never names window 1, yet its default groups are gone: a version 1 text replaces the
  // groups of all windows.
  EXPECT_EQ(Results("GetChatWindowMessages(1)"), "");
  EXPECT_EQ(Results("GetChatWindowMessages(2)"), "SAY,");
  // A later version keeps the groups the windows have and ignores MESSAGES.
  ChatFrameShutdown();
  ChatFrameInitialize();
  ReadText("VERSION 2\nWINDOW 1\nMESSAGES\nLOOT\nEND\nEND\n");
  EXPECT_EQ(ChatSettingsVersion(), 2);
  EXPECT_EQ(Results("GetChatWindowMessages(1)"), "SYSTEM,SAY,YELL,WHISPER,PARTY,GUILD,CREATURE,CHANNEL,SKILL,LOOT,");
  // The version was raised to 2 above; a version 1 text comes last so that the test does not leave
  // it so.
  ReadText("VERSION 1\n");
}

TEST_F(ChatWindowsTest, ColourLines) {
  // CHANNEL3 is index 2 of the channel colours. Its 260 keeps the low 8 bits, 260 - 256 = 4.
  // CHANNEL11 and NOPE name no colour and are passed over.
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
  // First no stored text at all, further down an empty one; both must count as a finished read of
  // the settings.
  UiTestSetAccountData(4, nullptr);
  LoadChatSettings();
  std::string events = Events();
  // The windows are announced before the colours.
  EXPECT_EQ(events.substr(0, 20), "UPDATE_CHAT_WINDOWS;");
  size_t colours = 0;
  for (size_t at = events.find("UPDATE_CHAT_COLOR"); at != std::string::npos;
       at = events.find("UPDATE_CHAT_COLOR", at + 1))
    ++colours;
  // This matches the index of CHANNEL10, 89, the last of the numbered channels in ScriptEdges.
  EXPECT_EQ(colours, 89u);
  EXPECT_EQ(s_channels.settingsRead, 1);
  UiTestSetAccountData(4, "");
  LoadChatSettings();
  EXPECT_EQ(s_channels.settingsRead, 2);
  // A saved text is read back through the store.
  ASSERT_TRUE(Run("SetChatWindowName(5, 'Five')"));
  // The test writes no text itself: the new name must have reached the store by the time the
  // module starts again.
  ChatFrameShutdown();
  ChatFrameInitialize();
  LoadChatSettings();
  EXPECT_EQ(Results("GetChatWindowInfo(5)").substr(0, 5), "Five,");
}

TEST_F(ChatWindowsTest, ScriptEdges) {
  // A size of 0 or below is ignored, so 9 stays, and a window that does not exist raises no error.
  ASSERT_TRUE(Run("SetChatWindowSize(1, 9) SetChatWindowSize(1, 0) SetChatWindowSize(1, -3) SetChatWindowSize(12, 4)"));
  EXPECT_EQ(Results("GetChatWindowInfo(1)").substr(0, 3), ",9,");
  // An empty script table does not count as true, so window 4 ends up unlocked.
  ASSERT_TRUE(Run("SetChatWindowShown(4, 'true') SetChatWindowLocked(4, {})"));
  Run("a, b, c, d, e, f, g, h = GetChatWindowInfo(4)");
  EXPECT_EQ(Global("g") + Global("h"), "1nil");
  // Type names match in any case; an unknown one gives 0.
  EXPECT_EQ(Global("GetChatTypeIndex('say')"), "1");
  EXPECT_EQ(Global("GetChatTypeIndex('CHANNEL1')"), "80");
  EXPECT_EQ(Global("GetChatTypeIndex('CHANNEL10')"), "89");
  EXPECT_EQ(Global("GetChatTypeIndex('nothing')"), "0");
  // A zone channel's short name needs a zone; a custom channel is id 0.
  s_channels.zone = "";
  // With no zone name the call returns nothing at all, which differs from the 0 of a custom
  // channel.
  EXPECT_EQ(Results("AddChatWindowChannel(5, 'General')"), "");
  s_channels.zone = "Sample Vale";
  EXPECT_EQ(Results("AddChatWindowChannel(5, 'general')"), "1,");
  EXPECT_EQ(Results("AddChatWindowChannel(5, 'Custom')"), "0,");
  // Ten entries fill up; the eleventh doubles the list.
  for (int i = 0; i < 11; ++i) Run("AddChatWindowChannel(6, 'c" + std::to_string(i) + "')");
  // Count is the list's room and not the channels in it: eleven names in a list that grew from 10
  // to 20.
  EXPECT_EQ(ChatWindowGet(6)->channels.Count(), 20u);
  // "general" was typed in lower case, but the name kept is the table's "General".
  EXPECT_EQ(Results("GetChatWindowChannels(5)"), "General,1,Custom,0,");
  // A number names the joined channel of that number.
  s_channels.slots = {{1, "Custom", 0, 0}};
  ASSERT_TRUE(
      Run("RemoveChatWindowChannel(5, '1') RemoveChatWindowChannel(5, '7') RemoveChatWindowChannel(5, 'General')"));
  EXPECT_EQ(Results("GetChatWindowChannels(5)"), "");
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
  // Each call must fail and its error must hold the usage text; a missing argument and a word in
  // place of a number are treated alike.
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
  // The sender fits a prefix with %s. The other two hold formats that do not suit a name and must
  // reach the log unchanged.
  ASSERT_TRUE(Run("CHAT_SAY_GET = '[%s] says: ' CHAT_SYSTEM_GET = '%s%n' CHAT_YELL_GET = '%d yells: '"));
  // Without an argument the call tells the state and changes nothing, nil standing for off.
  EXPECT_EQ(Global("ChatFrameLog()"), "nil");
  EXPECT_EQ(Global("ChatFrameLog(1)"), "1");
  EXPECT_TRUE(ConsoleTestSaw("Chat logging enabled"));
  EXPECT_EQ(Global("ChatFrameLog(1)"), "1");
  EXPECT_EQ(Global("ChatFrameLog()"), "1");
  AddChatMessage("hello", CHAT_SAY, "Ann", 1, nullptr, nullptr, nullptr);
  AddChatMessage("notice", CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
  AddChatMessage("loud", CHAT_YELL, "Bob", 0, nullptr, nullptr, nullptr);
  // No prefix is set for this type, so its line is the bare text after the two leading spaces.
  AddChatMessage("looted", CHAT_LOOT, nullptr, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Global("ChatFrameLog(0)"), "nil");
  EXPECT_TRUE(ConsoleTestSaw("Chat logging disabled"));
  // Sent after logging was switched off, so it must be absent from the file.
  AddChatMessage("unlogged", CHAT_SAY, "Ann", 0, nullptr, nullptr, nullptr);
  std::string log;
  // The log may be in either folder; if both have one, the second is read.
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

TEST_F(ChatWindowsTest, TheLogTagsALanguageThatIsNotThePlayersOwn) {
  // The tag depends on the player's own language, so this test needs a player in the world.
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
  // With this fixture's table the line reads "Orc: [Orcish] "; a shared table may hold no name
  // there, and the brackets are then empty.
  EXPECT_NE(log.find(std::string("Orc: [") + (orcish->m_col1[0] ? orcish->m_col1[0] : "") + "] "), std::string::npos)
      << log;
  EXPECT_NE(log.find("Elf: hi"), std::string::npos) << log;
}

}  // namespace

namespace {

TEST_F(ChatWindowsTest, ALogThatCannotBeCreatedLeavesLoggingOff) {
  // A file where the folder should be: neither the folder nor the log can be made.
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()}) {
    // Another test may have left a real folder, which would stop a file of that name from being
    // written.
    std::filesystem::remove_all(dir + "/Logs");
    ConsoleTestWriteFile(dir + "/Logs", "x");
  }
  EXPECT_EQ(Global("ChatFrameLog(1)"), "nil");
  EXPECT_TRUE(ConsoleTestSaw("Error creating chat log..logging disabled"));
  EXPECT_FALSE(ChatLogEnabled());
  // A message sent while the log could not be opened must pass without harm.
  AddChatMessage("hello", CHAT_SAY, "Ann", 0, nullptr, nullptr, nullptr);
  for (const std::string& dir : {ConsoleTestPrefPath(), ConsoleTestInstallPath()})
    std::filesystem::remove(dir + "/Logs");
}

}  // namespace

// In the program the settings reach the real channel list: the stored zone-channel
// mask becomes the channels' mask, and the channels' mask is what is written.
TEST_F(ChatWindowsTest, TheSettingsReachTheChannelListThroughTheChatModule) {
  // Replaces the fake hooks of SetUp with the real channel list; TearDown takes them off again.
  ChatSettingsChannelsConnect();
  // The mask 5 is bits 0 and 2, 1 + 4.
  ReadText("VERSION 1\n\nCHANNELS\nEND\n\nZONECHANNELS 5\n\nEND\n");
  EXPECT_EQ(ChatChannelsGetZoneMask(), 5u);
  // 6 differs from the 5 just read, so finding it in the text shows that writing asks the channel
  // list and does not repeat what was read.
  ChatChannelsSetZoneMask(6);
  EXPECT_NE(Written().find("ZONECHANNELS 6\n"), std::string::npos);
}
