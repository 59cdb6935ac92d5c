/*
 * Tests the chat frame's garbling of unknown languages, the events a chat line fires, the masking
 * of filtered words and the holding back of server messages. The fixture loads a small word list,
 * names an active player and starts and stops the chat frame around each test. Lines go in through
 * AddChatMessage or as raw messages to the handler, and the tests compare the text from Events(),
 * expecting each read to hold only what came since the last.
 */
#include <cstring>
#include <string>

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "DBClient.h"
#include "GameUITestSupport.h"
#include "TestClientDB.h"

namespace {

const uint32_t kLanguage = 7;

class ChatTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // A table left loaded by an earlier test is used again rather than loaded twice.
    if (!g_languageWordsDB.IsLoaded()) {
      dbtest::KdbcWriter w(LanguageWordsRec::kColumnKinds);
      // One word of 5 letters and one of 18, so the tests can tell an exact length, a word that is
      // too long and one that is too short.
      w.Row().U32(1).U32(kLanguage).Str("abcde");
      w.Row().U32(2).U32(kLanguage).Str("abcdefghijklmnopqr");
      dbtest::Bytes bytes = w.Build();
      CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
      ASSERT_TRUE(g_languageWordsDB.LoadFrom(&file));
    }
    g_world.activePlayer = 0x10;
    ChatFrameInitialize();
  }
  void TearDown() override {
    // A test's filter is a local of its body, so it is removed here before it can reach a later
    // test.
    ChatFrameSetFilter(nullptr);
    ChatFrameShutdown();
    UiTest::TearDown();
  }
  std::string Garble(const char* text, int32_t skill, bool keepTags = false) {
    char out[CHAT_TEXT_SIZE];
    ChatGarbleText(kLanguage, skill, text, out, sizeof(out), keepTags);
    return out;
  }
};

// A filter whose one expression matches every "bad" and, as an expression that
// matches the empty string would, an empty match at each place.
bool FindBad(uint32_t, const char* text, uint32_t from, uint32_t* start, uint32_t* end) {
  // In "a bad day" from 0 this gives 2 to 5; with nothing left to find, start and end both equal
  // from, yet the result is still true.
  const char* at = strstr(text + from, "bad");
  *start = at ? uint32_t(at - text) : from;
  *end = at ? *start + 3 : from;
  return true;
}
uint32_t OneExpression() { return 1; }

}  // namespace

TEST_F(ChatTest, AnUnknownLanguageIsHeardAsItsWordList) {
  // Five letters take the word "abcde", with capitals kept by position: H, L and L make A, C and
  // D.
  EXPECT_EQ(Garble("HeLLo", 0), "AbCDe");
  EXPECT_EQ(Garble("HeLLo, 42 times!", 0), "AbCDe, 42 abcde!");
  // The 25 letters are more than the longest list word has, so the result can be no longer than
  // its 18.
  std::string longWord = Garble("abcdefghijklmnopqrstuvwxy", 0);
  EXPECT_LE(longWord.size(), 18u);
  EXPECT_EQ(Garble("HeLLo", 300), "HeLLo");
  EXPECT_EQ(Garble("<HTML> hi", 0, true).substr(0, 7), "<HTML> ");
  EXPECT_EQ(Garble("word", 0), "word");  // no list of four letters or fewer
}

TEST_F(ChatTest, AChatLineFiresItsTypesEventWithNineArguments) {
  AddChatMessage("hello", 0, "Ann", 0, nullptr, nullptr, "AFK");
  EXPECT_EQ(Events(), "CHAT_MSG_SAY:hello,Ann,,,,AFK,0,0,;");
  AddChatMessage("", 7, "Ann", 3, nullptr, nullptr, nullptr);
  EXPECT_EQ(Events(), "CHAT_MSG_EMOTE:,Ann,,,,,0,0,;");
  // Type 79 is expected to fire nothing at all.
  AddChatMessage("x", 79, nullptr, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Events(), "");
}

TEST_F(ChatTest, MaskingAlwaysAdvancesAndContinuesTheCycle) {
  const CHATFILTERFUNCS filter = {OneExpression, FindBad};
  ChatFrameSetFilter(&filter);
  // The second message goes on with "$%^" where the first stopped after "!@#", so the order of the
  // two matters. A masker that did not step past an empty match would never finish.
  AddChatMessage("a bad day", 9, nullptr, 0, nullptr, nullptr, nullptr);
  AddChatMessage("bad", 9, nullptr, 0, nullptr, nullptr, nullptr);
  std::string events = Events();
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:a !@# day"), std::string::npos) << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:$%^"), std::string::npos) << events;
}

TEST_F(ChatTest, ServerChatWaitsForTheWorldAndForNames) {
  // With cut set the last byte is left out, so the message ends too early; otherwise that 2 shows
  // up as DND in the event.
  auto message = [](uint8_t type, uint64_t guid, const char* text, bool cut = false) {
    CDataStore msg;
    msg.Put8(type).Put32(uint32_t(0)).Put64(guid).PutString(text);
    if (!cut) msg.Put8(uint8_t(2));
    msg.Finalize();
    ChatMessageHandler(nullptr, SMSG_MESSAGECHAT, 0, &msg);
  };
  g_world.names[0x20] = "Bob";
  // Both lines arrive before the world is entered. Entering releases only the one whose sender has
  // a name; the other waits until the name of 0x30 arrives.
  message(0, 0x20, "early");
  message(0, 0x30, "unnamed");
  EXPECT_EQ(Events(), "");
  ChatFrameEnterWorld();
  EXPECT_EQ(Events(), "CHAT_MSG_SAY:early,Bob,,,,DND,0,0,;");
  g_world.names[0x30] = "Cy";
  ChatFrameNameArrived(0x30);
  EXPECT_EQ(Events(), "CHAT_MSG_SAY:unnamed,Cy,,,,DND,0,0,;");
  EXPECT_EQ(ChatFramePendingCount(), 0u);
  // A message that is too short and one of type 200 are both dropped without an event.
  message(0, 0x20, "cut", true);
  message(200, 0x20, "bad type");
  EXPECT_EQ(Events(), "");
  g_world.ignored.push_back(0x20);
  // An ignored sender's message is answered with exactly one message to the server.
  message(5, 0x20, "psst");
  ASSERT_EQ(g_world.sent.size(), 1u);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_CHAT_IGNORED));
}
