#include <cstring>
#include <string>

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ChatFrameInternal.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "GameUIServices.h"
#include "GameUITestSupport.h"
#include "NameFilter.h"
#include "NameFilterDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "RecordingModel.h"
#include "TestClientDB.h"
#include "TestConsole.h"
#include "UnitTalk.h"
#include "UnitTestTables.h"

namespace {

const uint32_t kLanguage = 7;

class ChatTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!g_languageWordsDB.IsLoaded()) {
      dbtest::KdbcWriter w(LanguageWordsRec::kColumnKinds);
      w.Row().U32(1).U32(kLanguage).Str("abcde");
      w.Row().U32(2).U32(kLanguage).Str("abcdefghijklmnopqr");
      dbtest::Bytes bytes = w.Build();
      CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
      ASSERT_TRUE(g_languageWordsDB.LoadFrom(&file));
    }
    if (!g_emotesTextDB.IsLoaded()) LoadEmotes();
    UiTestCreatePlayer(0x10);
    g_world.names[0x10] = "Me";
    ChatFrameInitialize();
    ChatFrameLeaveWorld();
  }
  void TearDown() override {
    NameFilterDoubleSet(nullptr);
    ChatFrameShutdown();
    UiTest::TearDown();
  }
  // Emote 1 has the variants 0 (other at other), 1 (at the player), 2 (from the
  // player), 6 (from the player, no target) and 8 (a female other at other); emote 2
  // only variant 4 (no target).
  static void LoadEmotes() {
    dbtest::KdbcWriter e(EmotesTextRec::kColumnKinds);
    const uint32_t rows[2][16] = {{10, 11, 12, 0, 0, 0, 16, 0, 18}, {0, 0, 0, 0, 24}};
    for (uint32_t id = 1; id <= 2; ++id) {
      e.Row().U32(id).Str("wave").U32(0);
      for (uint32_t v = 0; v < 16; ++v) e.U32(rows[id - 1][v]);
    }
    dbtest::Bytes eb = e.Build();
    CClientDBFile ef(eb.data(), uint32_t(eb.size()));
    ASSERT_TRUE(g_emotesTextDB.LoadFrom(&ef));
    dbtest::KdbcWriter d(EmotesTextDataRec::kColumnKinds);
    const std::pair<uint32_t, const char*> texts[] = {{10, "%s waves at %s."},          {11, "%s waves at you."},
                                                      {12, "You wave at %s."},          {16, "You wave."},
                                                      {18, "%s waves at %s, smiling."}, {24, "%s waves %d times."}};
    for (const auto& t : texts) {
      d.Row().U32(t.first);
      for (int l = 0; l < 8; ++l) d.Str(t.second);
      d.U32(0);
    }
    dbtest::Bytes db = d.Build();
    CClientDBFile df(db.data(), uint32_t(db.size()));
    ASSERT_TRUE(g_emotesTextDataDB.LoadFrom(&df));
  }
  static void TextEmote(uint64_t sender, uint32_t emote, const char* target) {
    CDataStore msg;
    msg.Put64(sender).Put32(emote).PutString(target);
    msg.Finalize();
    ChatOnTextEmote(nullptr, SMSG_TEXT_EMOTE, 0, &msg);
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
  const char* at = strstr(text + from, "bad");
  *start = at ? uint32_t(at - text) : from;
  *end = at ? *start + 3 : from;
  return true;
}
uint32_t OneExpression() { return 1; }

// The mask cycle twice over (eight marks in a row start at any place). The chat
// frame never resets its place in the cycle, so a test reads it: the place of the
// first mark after prefix, 8 when there is none.
const std::string kCycle = "!@#$%^&*!@#$%^&*";
size_t CyclePlace(const std::string& events, const std::string& prefix) {
  size_t at = events.find(prefix);
  if (at == std::string::npos || at + prefix.size() >= events.size()) return 8;
  size_t k = kCycle.find(events[at + prefix.size()]);
  return k == std::string::npos ? 8 : k;
}

}  // namespace

TEST_F(ChatTest, AnUnknownLanguageIsHeardAsItsWordList) {
  EXPECT_EQ(Garble("HeLLo", 0), "AbCDe");
  EXPECT_EQ(Garble("HeLLo, 42 times!", 0), "AbCDe, 42 abcde!");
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
  AddChatMessage("x", 79, nullptr, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Events(), "");
}

TEST_F(ChatTest, MaskingAlwaysAdvancesAndContinuesTheCycle) {
  const NAMEFILTERDOUBLE filter = {OneExpression, FindBad};
  NameFilterDoubleSet(&filter);
  AddChatMessage("a bad day", 9, nullptr, 0, nullptr, nullptr, nullptr);
  AddChatMessage("bad", 9, nullptr, 0, nullptr, nullptr, nullptr);
  std::string events = Events();
  // The cycle starts wherever earlier lines left it.
  size_t k = CyclePlace(events, "CHAT_MSG_SYSTEM:a ");
  ASSERT_LT(k, 8u) << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:a " + kCycle.substr(k, 3) + " day,"), std::string::npos) << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:" + kCycle.substr(k + 3, 3) + ","), std::string::npos) << events;
}

TEST_F(ChatTest, TheProfanityTableMasksAcrossLinesAndEmptyMatchesAdvance) {
  KelClientDB<NamesProfanityRec> profanity;
  KelClientDB<NamesReservedRec> reserved;
  dbtest::KdbcWriter w(NamesProfanityRec::kColumnKinds);
  w.Row().I32(1).Str("ogre");
  w.Row().I32(2).Str("q*");  // matches the empty text everywhere
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(profanity.LoadFrom(&file));
  NameFilterInitialize(profanity, reserved);
  AddChatMessage("an OGRE came", 9, nullptr, 0, nullptr, nullptr, nullptr);
  AddChatMessage("ogres qq", 9, nullptr, 0, nullptr, nullptr, nullptr);
  NameFilterDestroy();
  AddChatMessage("ogre", 9, nullptr, 0, nullptr, nullptr, nullptr);
  std::string events = Events();
  // The cycle goes on from wherever earlier lines left it.
  size_t k = CyclePlace(events, "CHAT_MSG_SYSTEM:an ");
  ASSERT_LT(k, 8u) << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:an " + kCycle.substr(k, 4) + " came,"), std::string::npos) << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:" + kCycle.substr(k + 4, 4) + "s " + kCycle.substr(k + 8, 2) + ","),
            std::string::npos)
      << events;
  EXPECT_NE(events.find("CHAT_MSG_SYSTEM:ogre,"), std::string::npos) << events;
}

TEST_F(ChatTest, ServerChatWaitsForTheWorldAndForNames) {
  auto message = [](uint8_t type, uint64_t guid, const char* text, bool cut = false) {
    CDataStore msg;
    msg.Put8(type).Put32(uint32_t(0)).Put64(guid).PutString(text);
    if (!cut) msg.Put8(uint8_t(2));
    msg.Finalize();
    ChatMessageHandler(nullptr, SMSG_MESSAGECHAT, 0, &msg);
  };
  g_world.names[0x20] = "Bob";
  message(0, 0x20, "early");
  message(0, 0x30, "unnamed");
  EXPECT_EQ(Events(), "");
  ChatFrameEnterWorld();
  EXPECT_EQ(Events(), "CHAT_MSG_SAY:early,Bob,,,,DND,0,0,;");
  g_world.names[0x30] = "Cy";
  ChatFrameNameArrived(0x30);
  EXPECT_EQ(Events(), "CHAT_MSG_SAY:unnamed,Cy,,,,DND,0,0,;");
  EXPECT_EQ(ChatFramePendingCount(), 0u);
  message(0, 0x20, "cut", true);
  message(200, 0x20, "bad type");
  EXPECT_EQ(Events(), "");
  UiTestIgnoreList ignored({0x20});
  message(5, 0x20, "psst");
  ASSERT_EQ(g_world.sent.size(), 1u);
  EXPECT_EQ(SentOpcode(0), uint32_t(CMSG_CHAT_IGNORED));
}

// Lines held back before the world was entered queued without bound: the oldest
// goes once the queue is full, with a console line, and the rest show in order.
TEST_F(ChatTest, HeldBackLinesAndEmotesAreBounded) {
  g_world.names[0x20] = "Bob";
  const uint32_t sent = CHAT_MOST_PENDING + 3;
  for (uint32_t i = 0; i < sent; ++i) {
    CDataStore msg;
    msg.Put8(uint8_t(0)).Put32(uint32_t(0)).Put64(uint64_t(0x20)).PutString(std::to_string(i).c_str()).Put8(uint8_t(0));
    msg.Finalize();
    ChatMessageHandler(nullptr, SMSG_MESSAGECHAT, 0, &msg);
  }
  EXPECT_EQ(ChatFramePendingCount(), CHAT_MOST_PENDING);
  EXPECT_TRUE(ConsoleTestSaw("Too many chat lines held back: the oldest dropped"));
  for (uint32_t i = 0; i < sent; ++i) TextEmote(0x20, 1, "");
  EXPECT_EQ(ChatFramePendingCount(), 2 * CHAT_MOST_PENDING);
  EXPECT_TRUE(ConsoleTestSaw("Too many text emotes held back: the oldest dropped"));
  ChatFrameEnterWorld();
  std::string events = Events();
  EXPECT_EQ(events.find("CHAT_MSG_SAY:2,"), std::string::npos);
  EXPECT_EQ(events.find("CHAT_MSG_SAY:3,"), events.find("CHAT_MSG_SAY:")) << events.substr(0, 200);
  EXPECT_NE(events.find("CHAT_MSG_SAY:" + std::to_string(sent - 1) + ","), std::string::npos);
  EXPECT_EQ(ChatFramePendingCount(), 0u);
}

TEST_F(ChatTest, TextEmotesPickTheirVariantAndWaitForTheWorld) {
  g_world.names[0x20] = "Ann";
  TextEmote(0x10, 1, "Bob");
  TextEmote(0x20, 1, "Me");
  EXPECT_EQ(Events(), "");
  ChatFrameEnterWorld();
  EXPECT_EQ(Events(),
            "CHAT_MSG_TEXT_EMOTE:You wave at Bob.,Me,,,,,0,0,;CHAT_MSG_TEXT_EMOTE:Ann waves at you.,Ann,,,,,0,0,;");
  TextEmote(0x20, 1, "Bob");
  TextEmote(0x10, 1, "");
  EXPECT_EQ(Events(), "CHAT_MSG_TEXT_EMOTE:Ann waves at Bob.,Ann,,,,,0,0,;CHAT_MSG_TEXT_EMOTE:You wave.,Me,,,,,0,0,;");
  // A sender the name cache knows as female has her variant, or falls back to the
  // plain one; a text asking for a number it is not given is shown as it stands.
  NameCache ann = {};
  ann.m_guid = 0x20;
  ann.m_sex = 1;
  g_nameCache.AddRecord(&ann, 0x20);
  TextEmote(0x20, 1, "Bob");
  TextEmote(0x20, 2, "");
  g_nameCache.RemoveRecord(0x20);
  EXPECT_EQ(Events(),
            "CHAT_MSG_TEXT_EMOTE:Ann waves at Bob, smiling.,Ann,,,,,0,0,;"
            "CHAT_MSG_TEXT_EMOTE:%s waves %d times.,Ann,,,,,0,0,;");
  // Unknown emote, unknown sender: nothing now; the name's arrival shows it.
  TextEmote(0x20, 9, "");
  TextEmote(0x30, 1, "Bob");
  EXPECT_EQ(Events(), "");
  g_world.names[0x30] = "Cy";
  ChatFrameNameArrived(0x30);
  EXPECT_EQ(Events(), "CHAT_MSG_TEXT_EMOTE:Cy waves at Bob.,Cy,,,,,0,0,;");
  std::vector<uint8_t> cut = {1, 2, 3};
  CDataStore bad;
  bad.PutData(cut.data(), 3);
  bad.Finalize();
  ChatOnTextEmote(nullptr, SMSG_TEXT_EMOTE, 0, &bad);
  EXPECT_EQ(ChatFramePendingCount(), 0u);
}

// The speaker's talk animation is the unit's own: the unit tables' emotes give talk
// animations 0 (animation 60) and 1 (61) only, so a question and plain talk play on
// the unit's model and an exclamation, a shout or a laugh finds no emote.
TEST_F(ChatTest, SpeechPlaysItsChatAnimation) {
  UnitTestLoadTables();
  UnitTalkAnimsInitialize();
  recmodel::Install();
  ChatFrameEnterWorld();
  g_world.names[0x20] = "Ann";
  UiTestCreateObject(0x20, 3, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}});
  const HMODEL model = GameUIObject(0x20)->m_model;
  ASSERT_NE(model, nullptr);
  Run("LAUGH_WORD1 = 'haha' LAUGH_WORD2 = 'lol'");
  // The animation a line plays, none when it plays none.
  auto say = [model](uint8_t type, const char* text) {
    recmodel::Rec().Of(model)->animation = 0xFFFFFFFFu;
    CDataStore msg;
    msg.Put8(type).Put32(uint32_t(0)).Put64(uint64_t(0x20)).PutString(text).Put8(uint8_t(0));
    msg.Finalize();
    ChatMessageHandler(nullptr, SMSG_MESSAGECHAT, 0, &msg);
    const uint32_t played = recmodel::Rec().Of(model)->animation;
    return played == 0xFFFFFFFFu ? std::string("none") : std::to_string(played);
  };
  const struct {
    uint8_t type;
    const char* text;
    const char* played;
  } cases[] = {
      {0, "really?", "61"}, {0, "", "60"},       {0, "stop!", "none"}, {4, "hey?", "none"},
      {1, "LOL", "none"},   {1, "hey?", "none"}, {3, "hey?", "none"},  // party talks only to laugh; whispers never
  };
  for (const auto& c : cases) EXPECT_EQ(say(c.type, c.text), c.played) << int(c.type) << " " << c.text;
  UiTestSetUnitFields(0x20, {{38, 0x20000000}});  // UNIT_FIELD_FLAGS: no chat animation
  EXPECT_EQ(say(0, "quiet?"), "none");
  UiTestRemoveObject(0x20);
  recmodel::Uninstall();
}
