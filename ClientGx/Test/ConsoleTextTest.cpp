/*
 * Checks the console's text: the list of lines, the input line with its editing keys, history,
 * completion, paging and writes from another thread. Font strings are replaced by counted heap
 * strings, so a line dropped without freeing its string shows up as a wrong count. Tests type
 * through the fixture's helpers and read the result from the same line list that the console
 * shows.
 */
#include "ConsoleText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "TestConsole.h"

namespace {

// Font strings alive at the moment. TearDown expects 0 after ConsoleTextDestroy.
std::atomic<int> s_strings{0};

// Font strings are counted; the text "nofont" cannot get one.
void* Create(const char* text, uint32_t) {
  if (std::string(text) == "nofont") return nullptr;
  ++s_strings;
  return new std::string(text);
}
void Destroy(void* string) {
  --s_strings;
  delete static_cast<std::string*>(string);
}
const CONSOLETEXTHOOKS kProcs = {Create, Destroy};

class ConsoleText : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleTextSetHooks(&kProcs);
    ConsoleTextInitialize();
    ConsoleTextSetOpen(true);
  }
  void TearDown() override {
    ConsoleTextDestroy();
    EXPECT_EQ(s_strings.load(), 0);
    ConsoleTestBase::TearDown();
  }
  // One key press takes two calls, in this order and with the same key and modifiers.
  void Key(uint32_t key, uint32_t modifiers = 0) {
    ConsoleTextKey(key, modifiers, false);
    ConsoleTextAfterKey(key, modifiers);
  }
  void Type(const std::string& text) {
    // The cast keeps a character above 127 from becoming a negative number and then a huge code.
    for (char c : text) ConsoleTextChar(uint8_t(c));
  }
  // The input line's text starts with the prompt, which is cut off here.
  std::string Typed() { return ConsoleTextInput()->text.substr(CONSOLE_PROMPT_LENGTH); }
};

TEST_F(ConsoleText, AtMost256LinesAndTheViewStaysOnTheList) {
  ConsoleTextWrite("first", 0);
  // The view names the oldest line; trimming it moves the view to the oldest kept.
  ASSERT_EQ(ConsoleTextView()->text, "first");
  // Together with "first" this makes 257 lines, one over the limit, so exactly one is trimmed.
  for (int i = 1; i <= 256; ++i) ConsoleTextWrite(("line " + std::to_string(i)).c_str(), 0);
  EXPECT_EQ(ConsoleTextCount(), 256u);
  EXPECT_EQ(ConsoleTextView()->text, "line 1");
  EXPECT_EQ(ConsoleTextNewest()->text, "line 256");
  // The trimmed line's font string must be gone as well.
  EXPECT_EQ(s_strings.load(), 256);

  ConsoleTextClear();
  EXPECT_EQ(ConsoleTextCount(), 0u);
  ConsoleTextWrite("after", 3);
  EXPECT_EQ(ConsoleTextCount(), 1u);
  EXPECT_EQ(ConsoleTextNewest()->text, "after");
}

TEST_F(ConsoleText, MessagesGoBelowTheInputLine) {
  Type("ab");
  ConsoleTextWrite("message", 0);
  EXPECT_EQ(ConsoleTextNewest()->text, "> ab");
  // The list runs from newest to oldest, so next is the line below the input.
  EXPECT_EQ(ConsoleTextNewest()->next->text, "message");
}

TEST_F(ConsoleText, EditingKeys) {
  Type("helo");
  // Puts the cursor before the "o", so the added "l" gives "hello".
  Key(CKEY_LEFT);
  Type("l");
  EXPECT_EQ(Typed(), "hello");
  Key(CKEY_HOME);
  Key(CKEY_LEFT);  // never before the prompt
  Key(CKEY_DELETE);
  EXPECT_EQ(Typed(), "ello");
  Key(CKEY_END);
  Key(CKEY_BACKSPACE);
  EXPECT_EQ(Typed(), "ell");
  // A character code above 255 is its lowest 8 bits.
  ConsoleTextChar(0x141);
  // 0x141 is cut to 0x41, the letter A.
  EXPECT_EQ(Typed(), "ellA");
  // With the cursor past the prompt, Escape clears the text and leaves the console open.
  Key(CKEY_ESCAPE);
  EXPECT_EQ(Typed(), "");
  EXPECT_TRUE(ConsoleTextIsOpen());
}

TEST_F(ConsoleText, EnterAndEscapeAtThePrompt) {
  ConsoleCommandInitialize();
  Type("ver");
  Key(CKEY_HOME);
  Key(CKEY_ENTER);  // the cursor at the prompt: nothing
  EXPECT_EQ(Typed(), "ver");
  Key(CKEY_ESCAPE);  // the cursor at the prompt: closes
  EXPECT_FALSE(ConsoleTextIsOpen());
  ConsoleTextSetOpen(true);
  // The typed text has survived closing and reopening; Enter needs the cursor past the prompt to
  // run it.
  Key(CKEY_END);
  Key(CKEY_ENTER);
  // The finished input stays as an input-class line with its own font string.
  CONSOLELINE* newest = ConsoleTextNewest();
  EXPECT_EQ(newest->cursor, 0u);
  EXPECT_EQ(newest->colorClass, 1u);
  EXPECT_NE(newest->fontString, nullptr);
  EXPECT_STREQ(ConsoleHistoryGet(0), "ver");
  ConsoleCommandDestroy();
}

TEST_F(ConsoleText, HistoryStopsAtSlot31) {
  ConsoleCommandInitialize();
  // The latest line goes to slot 0, so "ver" ends up there and "help" in slot 1.
  for (const char* line : {"help", "ver"}) {
    Type(line);
    Key(CKEY_ENTER);
  }
  Key(CKEY_UP);
  EXPECT_EQ(Typed(), ConsoleHistoryGet(0));
  Key(CKEY_UP);
  EXPECT_EQ(Typed(), ConsoleHistoryGet(1));
  for (int i = 0; i < 40; ++i) Key(CKEY_UP);
  EXPECT_EQ(Typed(), ConsoleHistoryGet(31));
  for (int i = 0; i < 30; ++i) Key(CKEY_DOWN);
  EXPECT_EQ(Typed(), ConsoleHistoryGet(1));  // back at slot 1: the walk stopped at 31
  Key(CKEY_DOWN);
  EXPECT_EQ(Typed(), ConsoleHistoryGet(0));
  Key(CKEY_DOWN);
  EXPECT_EQ(Typed(), "");
  ConsoleCommandDestroy();
}

TEST_F(ConsoleText, TabCyclesThroughMatchesInRegistrationOrder) {
  ConsoleCommandInitialize();
  CVar_Initialize("TabTest.ktf");
  Type("cv");
  std::vector<std::string> seen;
  // One Tab more than there are matches: the cycle stays on the last one and doesn't wrap round.
  // Tab with modifier 1 then goes one back.
  for (int i = 0; i < 4; ++i) {
    Key(CKEY_TAB);
    seen.push_back(Typed());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"cvar_reset", "cvar_default", "cvarlist", "cvarlist"}));
  Key(CKEY_TAB, 1);
  EXPECT_EQ(Typed(), "cvar_default");
  // Another key ends the cycle: the next Tab starts from the typed text.
  Key(CKEY_END);
  Key(CKEY_TAB);
  EXPECT_EQ(Typed(), "cvar_default");
  CVar_Destroy();
  ConsoleCommandDestroy();
}

TEST_F(ConsoleText, PagingMovesTheView) {
  for (int i = 0; i < 30; ++i) ConsoleTextWrite(std::to_string(i).c_str(), 0);
  ConsoleTextInput();
  Key(CKEY_PAGEUP);
  EXPECT_EQ(ConsoleTextView()->text, "28");
  // Modifier 1 pages by ten lines, a plain key by one; with modifier 2, Home and End go to the
  // ends of the list.
  Key(CKEY_PAGEUP, 1);
  EXPECT_EQ(ConsoleTextView()->text, "18");
  Key(CKEY_PAGEDOWN);
  EXPECT_EQ(ConsoleTextView()->text, "19");
  Key(CKEY_HOME, 2);
  EXPECT_EQ(ConsoleTextView()->text, "0");
  Key(CKEY_END, 2);
  EXPECT_EQ(ConsoleTextView(), ConsoleTextInput());
}

TEST_F(ConsoleText, RebuildSkipsLinesWithoutAFontString) {
  ConsoleTextWrite("nofont", 0);
  ConsoleTextWrite("ok", 0);
  // Create returns null for "nofont" again, and the rebuild has to go on to the other line.
  ConsoleTextRebuildStrings();
  EXPECT_EQ(ConsoleTextNewest()->next->fontString, nullptr);
  EXPECT_NE(ConsoleTextNewest()->fontString, nullptr);
}

// Other threads only queue: the main thread makes the lines while it walks them.
TEST_F(ConsoleText, AnotherThreadWritesWhileTheMainThreadWalks) {
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 100000; ++i) ConsoleTextWrite("from the network thread", 4);
    done = true;
  });
  uint64_t walked = 0;
  while (!done) {
    ConsoleTextFlush();
    // Only ConsoleTextFlush on this thread changes the list, so the walk needs no lock.
    for (CONSOLELINE* line = ConsoleTextNewest(); line; line = line->next) walked += line->text.size() > 0;
  }
  writer.join();
  // Fetches what was queued after the loop's last flush; the limit of 256 lines holds for queued
  // ones too.
  ConsoleTextFlush();
  EXPECT_EQ(ConsoleTextCount(), 256u);
  EXPECT_EQ(s_strings.load(), 256);
  EXPECT_GT(walked, 0u);
}

}  // namespace
