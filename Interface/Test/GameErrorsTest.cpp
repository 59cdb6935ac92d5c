/*
 * Checks the table of game error entries and the function that displays one of them. A displayed
 * entry takes its text from a script global named by its key, fits in the caller's arguments and
 * comes out as an error message, an info message or a chat line, with a sound or voice line where
 * the row has one. The fixture defines a few of those globals, and the tests read back the events
 * and sounds recorded in g_world.
 */
#include <string>

#include "FrameScript.h"
#include "GameErrors.h"
#include "GameUITestSupport.h"
#include "ObjectFields.h"
#include "PlayerWords.h"

namespace {

class GameErrorsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Run("ERR_INV_FULL = 'Bags full.' ERR_SKILL_GAINED_S = 'Learned %s.' ERR_QUEST_ACCEPTED_S = 'Quest: %s' "
        "ERR_HUNGER_VERY_LOW = 'Starving.' ERR_SKILL_UP_SI = '%s rises to %d.'");
  }
};

}  // namespace

// The table as a whole: its size, where texts go and what sounds with them.
TEST(GameErrorTable, Holds372RowsWithTheirRoutesAndSounds) {
  uint32_t routes[4] = {};
  uint32_t sounds = 0;
  uint32_t voices = 0;
  uint32_t skill = 0;
  for (uint32_t i = 0; i < GERR_NUM_TYPES; ++i) {
    const GAMEERRORENTRY* e = GameErrorGetEntry(i);
    ASSERT_NE(e, nullptr);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(std::string(e->key).rfind("ERR_", 0), 0u) << i;
    ++routes[e->route];
    if (std::string(e->sound) != "NONE") ++sounds;
    if (e->voiceKind < GERR_VOICE_NONE) ++voices;
    if (e->chatType == 22) ++skill;
    // A row never has both a sound and a voice line.
    EXPECT_TRUE(e->voiceKind == GERR_VOICE_NONE || std::string(e->sound) == "NONE") << i;
  }
  EXPECT_EQ(GameErrorGetEntry(GERR_NUM_TYPES), nullptr);
  // 124 + 39 + 209 = 372, so the first three routes account for the whole table.
  EXPECT_EQ(routes[0], 124u);
  EXPECT_EQ(routes[1], 39u);
  EXPECT_EQ(routes[2], 209u);
  EXPECT_EQ(routes[3], 0u);
  EXPECT_EQ(sounds, 27u);
  EXPECT_EQ(voices, 62u);
  EXPECT_EQ(skill, 2u);
  // Ids count from 0, so 371 is the last of the 372 rows.
  EXPECT_STREQ(GameErrorGetEntry(371)->key, "ERR_QUEST_PUSH_BUSY_S");
  EXPECT_STREQ(GameErrorGetEntry(217)->key, "ERR_USE_LOCKED_WITH_SPELL_KNOWN_SI");
  EXPECT_EQ(GameErrorGetEntry(296)->voiceKind, 1u);
  EXPECT_STREQ(GameErrorGetEntry(232)->sound, "TaxiNodeDiscovered");
}

TEST_F(GameErrorsTest, EntriesRouteTheirTextsAndSounds) {
  UiTestCreatePlayer(0x10);
  UiTestSetLevelFields(0x10, LEVEL_PLAYER, {{PLAYER_BYTES_3, 1}});  // a female player: her voice
  DisplayGameError(0);
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:Bags full.;");
  EXPECT_EQ(g_world.sounds, std::vector<std::string>{"voice0/1"});
  // Events() gives only what came since it was last read, but the sounds pile up until cleared by
  // hand.
  g_world.sounds.clear();
  DisplayGameError(45, "Mining");
  EXPECT_EQ(Events(), "CHAT_MSG_SKILL:Learned Mining.,,,,,,0,0,;");
  EXPECT_TRUE(g_world.sounds.empty());
  DisplayGameError(127, "Wolves");
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:Quest: Wolves,,,,,,0,0,;");
  EXPECT_EQ(g_world.sounds, std::vector<std::string>{"QUESTADDED"});
  DisplayGameError(155);
  EXPECT_EQ(Events(), "UI_INFO_MESSAGE:Starving.;");
  EXPECT_STREQ(GameUIGetLastErrorText(), "Starving.");
  DisplayGameError(46, "Mining", 12);
  EXPECT_STREQ(GameUIGetLastErrorText(), "Mining rises to 12.");
}

TEST_F(GameErrorsTest, WithoutAPlayerNoVoiceButTheText) {
  DisplayGameError(0);
  EXPECT_TRUE(g_world.sounds.empty());
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:Bags full.;");
}

TEST_F(GameErrorsTest, ATextThatAsksForOtherArgumentsIsShownUnformatted) {
  // An add-on replaced the text with one that reads more than the entry supplies.
  Run("ERR_QUEST_ACCEPTED_S = '%s %s %d %n'");
  // The entry supplies one string while the text asks for four values, so the text goes out raw
  // and the %n is never carried out.
  DisplayGameError(127, "Wolves");
  EXPECT_EQ(Events(), "CHAT_MSG_SYSTEM:%s %s %d %n,,,,,,0,0,;");
  // No text: only the sound.
  Run("ERR_QUEST_ACCEPTED_S = nil");
  DisplayGameError(127, "Wolves");
  EXPECT_EQ(Events(), "");
  // Id 400 lies past the last row, and nothing is shown.
  DisplayGameError(400);
  EXPECT_EQ(Events(), "");
}
