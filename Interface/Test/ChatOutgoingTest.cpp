/*
 * Drives the chat script functions as a user interface script would and compares what leaves the
 * client with literal text. Each test runs a script, then reads the recorded messages, events,
 * script errors or last error text. Messages, events and the hook log pile up until they are read
 * or cleared, so an expectation covers what happened since the last emptying. The fixture supplies
 * a living player who knows two languages and has a party member, and tests change the player's
 * fields to reach the other branches.
 */
#include <string>

#include "ChatOutgoing.h"
#include "ChatOutgoingFixture.h"
#include "GameErrors.h"
#include "PlayerClientHooks.h"
#include "PlayerWords.h"
#include "UnitSpellHooks.h"

using chattest::ChatOutgoingTest;
using chattest::kHealth;
using chattest::kPlayer;

namespace {

// The hooks are captureless functions and cannot reach the fixture, so they log here in call
// order. SetUp clears it for each test.
std::string s_calls;

// The player's languages: its race speaks Common (7) by default (the fixture's
// table), and the spells of Common and Dwarvish (8) are abilities of skill lines
// the player has ranks in.
const uint32_t kCommonLine = 70, kDwarvishLine = 80;

// Orcish is in the language table but gets spell 0 here, which keeps it out of the player's known
// languages.
uint32_t LanguageSpell(uint32_t language) { return language == 7 ? 900u : language == 8 ? 901u : 0u; }

// The records are static because the caller receives pointers to them. The skill line travels in
// m_col1, and a race other than the test player's has no ability.
const SkillLineAbilityRec* LanguageAbility(uint32_t race, uint32_t, uint32_t spell) {
  static SkillLineAbilityRec common = {}, dwarvish = {};
  common.m_col1 = int32_t(kCommonLine);
  dwarvish.m_col1 = int32_t(kDwarvishLine);
  if (race != TEST_PLAYER_RACE) return nullptr;
  return spell == 900 ? &common : spell == 901 ? &dwarvish : nullptr;
}

class ChatSendTest : public ChatOutgoingTest {
protected:
  void SetUp() override {
    ChatOutgoingTest::SetUp();
    s_calls.clear();
    chattest::Load(g_skillLineDB, {{{0, std::to_string(kCommonLine)}}, {{0, std::to_string(kDwarvishLine)}}});
    // Starts from the hooks in place and replaces one entry, so the rest of the table keeps
    // working.
    PLAYERCLIENTHOOKS player = PlayerClientHooks();
    player.languageSpell = LanguageSpell;
    PlayerClientSetHooks(&player);
    UNITSPELLHOOKS spells = {};
    spells.skillLineAbilityByRace = LanguageAbility;
    UnitSpellSetHooks(&spells);
    // A skill entry spans three words, so the second one starts at offset 3. The line id comes
    // first and its rank, 300, in the next word.
    UiTestSetLevelFields(kPlayer, LEVEL_PLAYER,
                         {{PLAYER_SKILL_INFO_1_1, kCommonLine},
                          {PLAYER_SKILL_INFO_1_1 + 1, 300},
                          {PLAYER_SKILL_INFO_1_1 + 3, kDwarvishLine},
                          {PLAYER_SKILL_INFO_1_1 + 4, 300}});
    Hook([](GAMEUIWORLDHOOKS& h) {
      h.playerSendTextEmote = [](uint32_t emote, uint64_t target) {
        s_calls += "emote " + std::to_string(emote) + " " + std::to_string(target) + ";";
      };
      h.chatExpandTokens = [](const char* text, char* out, uint32_t size) {
        std::string t = text;
        // The loop ends because the replacement text holds no %t itself.
        for (size_t at; (at = t.find("%t")) != std::string::npos;) t.replace(at, 2, "Boar");
        SStrCopy(out, t.c_str(), size);
        // Logs the text after expansion, so the log shows what the next step should receive.
        s_calls += "expand " + t + ";";
        return true;
      };
      h.slurDrunkText = [](const char* text, char* out, uint32_t size, float strength) {
        s_calls += "slur " + std::string(text) + " " + std::to_string(strength) + ";";
        SStrCopy(out, (std::string(text) + " ...hic!").c_str(), size);
      };
    });
    g_world.party[0] = 0x20;
    Run("DEFAULT_AFK_MESSAGE = 'Away' MARKED_AFK = 'You are now AFK' CLEARED_AFK = 'You are no longer AFK' "
        "ERR_CHAT_WHILE_DEAD = 'dead' ERR_NOT_IN_GROUP = 'no group'");
    // Discards the events raised during setup, so a test's first read starts empty.
    Events();
  }
  void TearDown() override {
    UnitSpellSetHooks(nullptr);
    ChatOutgoingTest::TearDown();
  }
  // The sent chat messages as "type|language|[target|]text|".
  std::string Chat() {
    std::string out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) {
      // The type and language words print as numbers and the rest as strings. Dropping four
      // characters removes the three-digit opcode and its colon. Messages with other opcodes are
      // skipped, yet the clear below discards them too.
      if (SentOpcode(i) == CMSG_MESSAGECHAT) out += Sent(i, 2).substr(4) + ";";
    }
    g_world.sent.clear();
    return out;
  }
};

// Type and language names match in any case, and a missing type means say in the default language,
// Common (7). A target given to a say is ignored, a number is sent as its text, and an empty say
// sends nothing.
TEST_F(ChatSendTest, TypeNamesChooseTheWireType) {
  const struct {
    const char* call;
    const char* sent;
  } cases[] = {
      {"SendChatMessage('hi')", "0|7|hi|;"},
      {"SendChatMessage('hi', 'yell')", "4|7|hi|;"},
      {"SendChatMessage('hi', 'Party')", "1|7|hi|;"},
      {"SendChatMessage('hi', 'GUILD', 'dwarvish')", "2|8|hi|;"},
      {"SendChatMessage('hi', 'OFFICER', 'Orcish')", "3|1|hi|;"},  // known or not
      {"SendChatMessage('hi', 'EMOTE')", "7|7|hi|;"},
      {"SendChatMessage('hi', 'WHISPER', nil, 'Ann')", "5|7|Ann|hi|;"},
      {"SendChatMessage(42, nil, nil, 'Ann')", "0|7|42|;"},
      {"SendChatMessage('')", ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Run(c.call)) << c.call << Errors();
    EXPECT_EQ(Chat(), c.sent) << c.call;
  }
}

// SAYS fails although it begins with SAY, so a type must match as a whole name. A refused call
// must also leave nothing sent.
TEST_F(ChatSendTest, BadArgumentsRaiseTheirErrors) {
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"SendChatMessage()", "Usage: SendChatMessage(text [,type] [,language] [,targetPlayer])"},
      {"SendChatMessage('hi', 'SHOUT')", "Unknown chat type"},
      {"SendChatMessage('hi', 'SAYS')", "Unknown chat type"},
      {"SendChatMessage('hi', 'SAY', 'Elvish')", "Unknown language"},
      {"SendChatMessage('hi', 'WHISPER')", "Whisper message missing target player!"},
      {"SendChatMessage('hi', 'WHISPER', nil, '')", "Whisper message missing target player!"},
      {"SendChatMessage('hi', 'CHANNEL')", "Channel send missing channel number"},
      {"SendChatMessage('hi', 'CHANNEL', nil, '1')", "Channel not found"},
      {"SendChatMessage('a|xb')", "Invalid escape code in chat message"},
      {"DoEmote()", "Usage: DoEmote(\"emote\"[, \"target\"])"},
      {"GetLanguageByIndex('x')", "Usage: GetLanguageByIndex(index)"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Run(c.call)) << c.call;
    EXPECT_NE(Errors().find(c.error), std::string::npos) << c.call;
    EXPECT_EQ(Chat(), "") << c.call;
  }
}

TEST_F(ChatSendTest, AChannelNumberSendsToTheJoinedChannelsName) {
  for (const char* name : {"Foo", "Bar"}) {
    // The request alone does not join: the channel gets its number when the server's notice
    // arrives, so Foo becomes 1 and Bar 2.
    Run(std::string("JoinChannelByName('") + name + "')");
    Joined(name);
  }
  g_world.sent.clear();
  Run("SendChatMessage('hi', 'CHANNEL', nil, 2)");
  EXPECT_EQ(Chat(), "13|7|Bar|hi|;");
  EXPECT_FALSE(Run("SendChatMessage('hi', 'CHANNEL', nil, 'Bar')"));  // a name reads as 0
  EXPECT_NE(Errors().find("Channel not found"), std::string::npos);
}

TEST_F(ChatSendTest, EscapeCodes) {
  const struct {
    const char* text;
    bool valid;
    const char* sent;
  } cases[] = {
      {"a||b", true, "a||b"},
      {"|cffff0000red|r and |cff00ff00green|r", true, "|cffff0000red|r and |cff00ff00green|r"},
      {"before |cffff0000never closed", true, "before "},
      {"|cff", true, ""},
      {"bad |x", false, nullptr},
      {"end |", false, nullptr},
      {"|H", false, nullptr},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    char text[CHAT_TEXT_SIZE];
    // The check edits its argument in place, cutting the text at a colour that is never closed, so
    // it needs a writable copy.
    SStrCopy(text, c.text, sizeof(text));
    EXPECT_EQ(ChatCheckEscapeCodes(text), c.valid) << c.text;
    if (c.valid) {
      EXPECT_STREQ(text, c.sent) << c.text;
    }
  }
  // The same cut seen through the script call: the text before the open colour is still sent.
  Run("SendChatMessage('x |cffff0000y')");
  EXPECT_EQ(Chat(), "0|7|x |;");
}

TEST_F(ChatSendTest, AwayTogglesWithItsAnnouncement) {
  Run("SendChatMessage('', 'AFK')");  // not away: the default message
  EXPECT_EQ(Chat(), "19|7|Away|;");
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:You are now AFK,,,,,,0,0,;");
  // Sets the away bit directly in the player's fields, since no server answers here.
  UiTestSetLevelFields(kPlayer, LEVEL_PLAYER, {{7, 0x02}});  // away 0x02, busy 0x04
  Run("SendChatMessage('', 'AFK')");                         // away: cleared, the empty text goes out
  EXPECT_EQ(Chat(), "19|7||;");
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:You are no longer AFK,,,,,,0,0,;");
  // The away bit is still set, but a text of its own marks the player away again instead of
  // clearing it.
  Run("SendChatMessage('brb', 'AFK')");
  EXPECT_EQ(Chat(), "19|7|brb|;");
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:You are now AFK,,,,,,0,0,;");
  UiTestSetLevelFields(kPlayer, LEVEL_PLAYER, {{7, 0}});
  Run("DEFAULT_DND_MESSAGE = '' CLEARED_DND = 'not busy'");
  Run("SendChatMessage('', 'dnd')");  // no default message: cleared
  EXPECT_EQ(Chat(), "20|7||;");
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:not busy,,,,,,0,0,;");
}

TEST_F(ChatSendTest, TheDeadMayOnlyWhisperAndUseGroupChannels) {
  UiTestSetUnitFields(kPlayer, {{kHealth, 0}});
  Run("JoinChannelByName('Foo')");
  Joined("Foo");
  g_world.sent.clear();
  Run("SendChatMessage('a', 'WHISPER', nil, 'Ann') SendChatMessage('b', 'PARTY') SendChatMessage('c', 'GUILD') "
      "SendChatMessage('d', 'OFFICER') SendChatMessage('e', 'CHANNEL', nil, 1)");
  EXPECT_EQ(Chat(), "5|7|Ann|a|;1|7|b|;2|7|c|;3|7|d|;13|7|Foo|e|;");
  Run("SendChatMessage('f') SendChatMessage('g', 'YELL')");
  EXPECT_EQ(Chat(), "");
  EXPECT_STREQ(GameUIGetLastErrorText(), "dead");
  UiTestSetUnitFields(kPlayer, {{kHealth, 1}});
  // With the party slot empty, a living player's party line is refused with an error and not sent.
  g_world.party[0] = 0;
  Run("SendChatMessage('h', 'PARTY')");
  EXPECT_EQ(Chat(), "");
  EXPECT_STREQ(GameUIGetLastErrorText(), "no group");
}

TEST_F(ChatSendTest, DrunkSpeechSlursTheExpandedText) {
  // The strength is the byte divided by 100 and capped at 1, so 150 gives 1.0. Expansion runs
  // first, so the slur receives Boar and not %t.
  UiTestSetLevelFields(kPlayer, LEVEL_PLAYER, {{8, 150u << 8}});  // drunkenness in byte 1
  Run("SendChatMessage('at %t')");
  EXPECT_EQ(s_calls, "expand at Boar;slur at Boar 1.000000;");
  EXPECT_EQ(Chat(), "0|7|at Boar ...hic!|;");
  s_calls.clear();
  // The 0xFF fills the neighbouring low byte, which must not leak into the strength: 30 still
  // gives 0.3.
  UiTestSetLevelFields(kPlayer, LEVEL_PLAYER, {{8, 30u << 8 | 0xFF}});
  Run("SendChatMessage('x')");
  EXPECT_EQ(s_calls, "expand x;slur x 0.300000;");
}

TEST_F(ChatSendTest, WithoutThePlayerNothingHappens) {
  UiTestRemoveObject(kPlayer);
  Run("SendChatMessage('hi') n = GetNumLaguages() l = GetDefaultLanguage() DoEmote('wave')");
  EXPECT_EQ(Chat(), "");
  // Both globals stay nil, and the empty log shows that the emote never reached its hook.
  EXPECT_EQ(Global("n") + Global("l") + s_calls, "nilnil");
}

TEST_F(ChatSendTest, EmotesMatchTheLastRowOfTheName) {
  g_world.target = 0x55;
  // Rows 4 and 6 both match wave when case is ignored, and the later one wins. An empty target
  // name falls back to the current target, 0x55 or 85, and the unknown dance does nothing.
  Run("DoEmote('wave') DoEmote('Bow', '') DoEmote('dance')");
  EXPECT_EQ(s_calls, "emote 6 85;emote 5 85;");
  s_calls.clear();
  // A given name is looked up through the hub, and the object found, 0x77 or 119, replaces the
  // current target.
  chattest::Zone().found = 0x77;
  Run("DoEmote('bow', 'Ann')");
  EXPECT_EQ(s_calls, "emote 5 119;");
}

TEST_F(ChatSendTest, LanguagesInTableOrder) {
  // Dwarvish (8) precedes Common (7) because the table's row order counts, not the id. The index
  // 2.9 is cut to 2, and 3 lies past the end and gives nil.
  Run("n = GetNumLaguages() a = GetLanguageByIndex(1) b = GetLanguageByIndex(2.9) c = GetLanguageByIndex(3) "
      "d = GetDefaultLanguage()");
  EXPECT_EQ(Global("n") + "," + Global("a") + "," + Global("b") + "," + Global("c") + "," + Global("d"),
            "2,Dwarvish,Common,nil,Common");
}

}  // namespace
