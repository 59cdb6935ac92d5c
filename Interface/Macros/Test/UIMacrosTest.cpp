/*
 * Tests the macro table through its script functions, its C++ calls and its text format. The
 * fixture installs the module over a fake icon archive, empties the table and restarts the ids, so
 * tests can name the ids they expect. Reader and writer are driven through real files in the
 * settings folder. Fired events and recorded steps are compared as text, and since Events() hands
 * over what has gathered and starts afresh, some tests call it just to discard earlier events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameScript.h"
#include "GameUIMacroHooks.h"
#include "GameUIScriptModules.h"
#include "GameUITestSupport.h"
#include "Os/OsFile.h"
#include "TestConsole.h"
#include "UIMacros.h"

namespace {

// The paths the fake archive lists. SetUp empties it, so a test that wants archive icons fills it
// before the icon list is first built.
std::vector<std::string> s_archiveNames;

// Stops as soon as the callback returns zero, so the receiver can end the listing early.
void ListFakeArchive(SARCHIVEENUMCALLBACK callback, void* parameter) {
  for (const std::string& name : s_archiveNames)
    if (!callback(name.c_str(), parameter)) return;
}

// Lets a script start a macro, which the listener needs to attempt a nested run.
int Script_TestRunMacro(lua_State*) {
  UIMacrosRun(UIMacrosGetIdByIndex(0));
  return 0;
}

// Hears EXECUTE_CHAT_LINE and runs the first macro from its handler.
class ReentrantListener : public FrameScript_Object {
public:
  ReentrantListener() {
    // The handler counts its calls in the global n before it tries to run the macro again, so n
    // shows how many lines were really fired.
    m_onEvent = FrameScript_CompileFunction("n = (n or 0) + 1 TestRunMacro()", "listener");
    RegisterScriptEvent("EXECUTE_CHAT_LINE");
  }
  ~ReentrantListener() override {
    // The events go first, so none can reach the handler once its function is released.
    UnregisterAllScriptEvents();
    FrameScript_ReleaseFunction(m_onEvent);
  }
  int FindScriptMethod(lua_State*, const char*) override { return 0; }
};

class MacrosTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    s_archiveNames.clear();
    UIMacrosInstall();
    UIMacrosSetIconArchive(ListFakeArchive);
    UIMacrosInitialize();
    // Neither UIMacrosInitialize nor UIMacrosShutdown resets the last id, so without this the ids
    // would carry on from the test before.
    UIMacrosSetLastId(0);
    GameUIScriptModule(GAMEUISCRIPT_MACROS).registerFunctions();
    FrameScript_RegisterFunction("TestRunMacro", Script_TestRunMacro);
    // Drops whatever the set-up fired, so a test sees only its own events.
    Events();
  }
  void TearDown() override {
    // Undoes SetUp from the inside out, with the base fixture last.
    GameUIScriptModule(GAMEUISCRIPT_MACROS).unregisterFunctions();
    UIMacrosShutdown();
    UIMacrosRemove();
    UIMacrosSetIconArchive(nullptr);
    UiTest::TearDown();
  }
  // The settings file's text after the writer ran with both files present.
  void Write(std::string* local, std::string* cache) {
    HOSFILE l = OsCreateFile("KTF\\macros-local.txt", OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0);
    HOSFILE c = OsCreateFile("KTF\\macros-cache.txt", OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, 0);
    WriteMacros(l, c, nullptr);
    // Both files are closed before their text is read back.
    OsCloseFile(l);
    OsCloseFile(c);
    *local = ReadSettingsFile("macros-local.txt");
    *cache = ReadSettingsFile("macros-cache.txt");
  }
  // Runs the reader on the two texts (an absent one as no file).
  void Read(const char* local, const char* cache) {
    // An absent text leaves its handle invalid, which is how ReadMacros is told there is no such
    // file.
    HOSFILE l = HOSFILE_INVALID;
    HOSFILE c = HOSFILE_INVALID;
    if (local) {
      WriteSettingsFile("in-local.txt", local);
      l = OsCreateFile("KTF\\in-local.txt", OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
    }
    if (cache) {
      WriteSettingsFile("in-cache.txt", cache);
      c = OsCreateFile("KTF\\in-cache.txt", OS_GENERIC_READ, 0, OS_OPEN_EXISTING, 0);
    }
    ReadMacros(l, c, nullptr);
    if (l != HOSFILE_INVALID) OsCloseFile(l);
    if (c != HOSFILE_INVALID) OsCloseFile(c);
  }
  // "name|icon|body|local" of each macro in the name order.
  std::string List() {
    std::string out;
    // Each entry also begins with the id and a colon and ends with a semicolon, as in "1:a||x|0;".
    // The id shows which macro moved when the order changes.
    for (uint32_t i = 0; i < UIMacrosCount(); ++i) {
      const MACRONODE* m = UIMacrosGetByIndex(i);
      out += std::to_string(m->m_id) + ":" + m->m_name + "|" + m->m_icon + "|" + m->m_body + "|" +
             std::to_string(m->m_local) + ";";
    }
    return out;
  }
};

// Script indexes start at 1. Created as b, A, c, the macros get ids 1, 2 and 3 but stand in the
// order A, b, c, so 'B' is found at 2; an unknown name answers 0.
TEST_F(MacrosTest, IndexesFollowTheNameOrderWithoutCase) {
  ASSERT_TRUE(Run("CreateMacro('b', 0) CreateMacro('A', 0) CreateMacro('c', 0)"));
  EXPECT_EQ(Global("GetMacroInfo(1)"), "A");
  EXPECT_EQ(Global("GetMacroInfo(3)"), "c");
  EXPECT_EQ(Global("GetMacroIndexByName('B')"), "2");
  EXPECT_EQ(Global("GetMacroIndexByName('nobody')"), "0");
  EXPECT_EQ(Global("GetNumMacros()"), "3");
  // The four globals hold numbers first, so reading nil from all of them proves that GetMacroInfo
  // returned nothing for an index past the end.
  ASSERT_TRUE(Run("a, b, c, d = 1, 2, 3, 4 a, b, c, d = GetMacroInfo(4)"));
  EXPECT_EQ(Global("a") + Global("b") + Global("c") + Global("d"), "nilnilnilnil");
  EXPECT_EQ(Global("GetMacroInfo(0)"), "nil");
  // Each change fires UPDATE_MACROS once.
  EXPECT_EQ(Events(), "UPDATE_MACROS;UPDATE_MACROS;UPDATE_MACROS;");
}

TEST_F(MacrosTest, TheFortyFirstSynchronisedMacroIsLocal) {
  for (int i = 0; i < 40; ++i) UIMacrosCreate(("m" + std::to_string(i)).c_str(), nullptr, nullptr, 0);
  EXPECT_EQ(UIMacrosSyncedCount(), 40u);
  // Asks for a synchronised macro with the limit of 40 already reached, so the total grows to 41
  // while the synchronised count stays.
  ASSERT_TRUE(Run("CreateMacro('zz', 0, 'body', 0)"));
  EXPECT_EQ(UIMacrosCount(), 41u);
  EXPECT_EQ(UIMacrosSyncedCount(), 40u);
  // 'zz' sorts after every 'm' name, which puts it at index 41. Its last value is 1 although 0 was
  // asked for.
  ASSERT_TRUE(Run("a, b, c, d = GetMacroInfo(41)"));
  EXPECT_EQ(Global("a") + "," + Global("d"), "zz,1");
}

TEST_F(MacrosTest, LocalArgumentsAndEditKeepingFields) {
  // The boolean true leaves a macro synchronised, while the string 'TRUE' makes it local as 1 and
  // a number is kept as given.
  ASSERT_TRUE(Run("CreateMacro('a', 0, 'x', true) CreateMacro('b', 0, 'y', 'TRUE') CreateMacro('c', 0, 'z', 2)"));
  EXPECT_EQ(List(), "1:a||x|0;2:b||y|1;3:c||z|2;");
  EXPECT_EQ(UIMacrosSyncedCount(), 1u);
  // Only the index: name, icon and body stay, and the macro becomes synchronised.
  ASSERT_TRUE(Run("EditMacro(2)"));
  EXPECT_EQ(List(), "1:a||x|0;2:b||y|0;3:c||z|2;");
  EXPECT_EQ(UIMacrosSyncedCount(), 2u);
  g_world.steps.clear();
  // The nil icon keeps the old one. The new name 'd' moves id 1 from first to last place, and
  // turning local takes it off the synchronised count, from 2 to 1.
  ASSERT_TRUE(Run("EditMacro(1, 'd', nil, 'new', 1)"));
  EXPECT_EQ(List(), "2:b||y|0;3:c||z|2;1:d||new|1;");
  EXPECT_EQ(g_world.steps, std::vector<std::string>{"ActionBarMacroChanged"});
  EXPECT_EQ(UIMacrosSyncedCount(), 1u);
  g_world.steps.clear();
  // Index 1 is now id 2, since the rename moved id 1 to the end. Index 9 has no macro, so only one
  // deletion step is recorded.
  ASSERT_TRUE(Run("DeleteMacro(1) DeleteMacro(9)"));
  EXPECT_EQ(List(), "3:c||z|2;1:d||new|1;");
  EXPECT_EQ(g_world.steps, std::vector<std::string>{"ActionBarMacroDeleted"});
  EXPECT_EQ(UIMacrosSyncedCount(), 0u);
}

TEST_F(MacrosTest, UsageErrors) {
  const char* calls[][2] = {
      {"CreateMacro()", "Usage: CreateMacro(name, icon, body, local)"},
      {"CreateMacro('a')", "Usage: CreateMacro(name, icon, body, local)"},
      {"GetMacroInfo('x')", "Usage: GetMacroInfo(index)"},
      {"DeleteMacro()", "Usage: DeleteMacro(index)"},
      {"EditMacro()", "Usage: EditMacro(index, name, icon, body, local)"},
      {"GetMacroIconInfo()", "Usage: GetMacroIconInfo(index)"},
      {"PickupMacro()", "Usage: PickupMacro(index)"},
      {"GetMacroIndexByName()", "Usage: GetMacroIndexByName(name)"},
  };
  for (const auto& c : calls) {
    EXPECT_FALSE(Run(c[0])) << c[0];
    // Looks for the usage text inside the error, so anything the script engine puts around it does
    // not matter.
    EXPECT_NE(Errors().find(c[1]), std::string::npos) << c[0];
  }
}

TEST_F(MacrosTest, ReadingSkipsWhatTheFormatDoesNot) {
  struct Case {
    const char* local;
    const char* cache;
    const char* expected;
  } cases[] = {
      // Id 0 and the body after it contribute nothing.
      {nullptr, "MACRO 0 \"zero\" Spell_A\nline\nEND\nMACRO 4 \"four\" Spell_B\nhello\nEND\n",
       "4:four|Spell_B|hello\n|0;"},
      // A quoted name with spaces and no icon; CR LF lines; keywords without case.
      {nullptr, "junk\r\nmacro 5 \"two words\"\r\n/s hi\r\n\r\n/y ho\r\nend\r\n", "5:two words||/s hi\n/y ho\n|0;"},
      // The local file repeats the cache file's id: nothing for it.
      {"MACRO 6 \"mine\" I\nx\nEND\n", "MACRO 6 \"theirs\" J\ny\nEND\n", "6:theirs|J|y\n|0;"},
      // No END: an empty body; a MACRO line inside a body is body text.
      {"MACRO 8 \"l\" \na\nMACRO 9 \"n\" \nb\n", nullptr, "8:l|||1;"},
      {"MACRO 8 \"l\"\na\nMACRO 9 \"n\"\nEND\n", nullptr, "8:l||a\nMACRO 9 \"n\"\n|1;"},
      // No name, and an id that is no number.
      {"MACRO 3 \"\"\nEND\nMACRO x \"y\"\nEND\n", nullptr, ""},
  };
  for (const Case& c : cases) {
    // Empties the table so that each case starts without the last one's macros; the ids come from
    // the texts themselves.
    UIMacrosShutdown();
    UIMacrosInitialize();
    Read(c.local, c.cache);
    EXPECT_EQ(List(), c.expected) << (c.local ? c.local : c.cache);
  }
  // This also discards the events of all the cases, so the exact comparison further down sees only
  // the final read.
  EXPECT_NE(Events().find("UPDATE_MACROS"), std::string::npos);
  // Neither file: the order is still rebuilt and announced.
  Read(nullptr, nullptr);
  EXPECT_EQ(Events(), "UPDATE_MACROS;");
}

TEST_F(MacrosTest, WritingSplitsByFlagInAscendingIds) {
  // The cache text lists 7 before 3, to show that the writer sorts by id and not by order of
  // reading. Macros from the local text are flagged local and go back to the local file.
  Read("MACRO 9 \"late\" \nz\nEND\n", "MACRO 7 \"a\" \nline one\n\nline two\nEND\nMACRO 3 \"b\" Spell_X\nEND\n");
  std::string local, cache;
  Write(&local, &cache);
  // The blank line inside the body of macro 7 is not written.
  EXPECT_EQ(cache, "MACRO 3 \"b\" Spell_X\nEND\nMACRO 7 \"a\" \nline one\nline two\nEND\n");
  EXPECT_EQ(local, "MACRO 9 \"late\" \nz\nEND\n");
  // What was written reads back the same.
  std::string before = List();
  UIMacrosShutdown();
  UIMacrosInitialize();
  Read(local.c_str(), cache.c_str());
  // The flag is part of the list, so this also proves that each macro returned from the right
  // file.
  EXPECT_EQ(List(), before);
}

TEST_F(MacrosTest, AQuoteInANameIsDroppedAtCreation) {
  // The stored form ends a name at a quote, so 'say "hi"' kept whole would come back as 'say '.
  // Dropped at creation, the name survives the round trip as 'say hi'.
  ASSERT_TRUE(Run("CreateMacro('say \"hi\"', 0, '/s hi')"));
  EXPECT_EQ(Global("GetMacroInfo(1)"), "say hi");
  std::string local, cache;
  Write(&local, &cache);
  UIMacrosShutdown();
  UIMacrosInitialize();
  Read(nullptr, cache.c_str());
  EXPECT_EQ(List(), "1:say hi||/s hi\n|0;");
}

TEST_F(MacrosTest, IdsWrapPastTheLargestAndSkipOnesInUse) {
  // Reading raises the last id to the largest value. The next id wraps to 1, which is taken, so
  // the new macro gets 2.
  Read(nullptr, "MACRO 2147483647 \"top\" \nEND\nMACRO 1 \"one\" \nEND\n");
  EXPECT_EQ(UIMacrosLastId(), 2147483647);
  ASSERT_TRUE(Run("CreateMacro('new', 0)"));
  const MACRONODE* created = UIMacrosGetById(2);
  ASSERT_NE(created, nullptr);
  EXPECT_STREQ(created->m_name, "new");
  EXPECT_EQ(UIMacrosLastId(), 2);
  // The ids stay unique over an interface reload.
  UIMacrosShutdown();
  UIMacrosInitialize();
  // The table is empty again, yet the last id is still 2, so this one gets 3 and not 1.
  UIMacrosCreate("again", nullptr, nullptr, 0);
  EXPECT_NE(UIMacrosGetById(3), nullptr);
}

TEST_F(MacrosTest, RunningFiresEachLineOnceAndNeverNests) {
  // The text mixes line ends and has an empty line; only the two lines with content may fire.
  UIMacrosCreate("m", nullptr, "/s one\r\n\n/s two\n", 0);
  Events();
  UIMacrosRun(UIMacrosGetIdByIndex(0));
  EXPECT_EQ(Events(), "EXECUTE_CHAT_LINE:/s one;EXECUTE_CHAT_LINE:/s two;");
  // No macro has this id, so nothing fires.
  UIMacrosRun(12345);
  EXPECT_EQ(Events(), "");
  // A line whose handling runs a macro again runs nothing more.
  ReentrantListener listener;
  // Both lines reach the listener, and each time its own attempt to run the macro returns at once
  // because one is already running. That leaves n at 2; a nested run would raise it further.
  UIMacrosRun(UIMacrosGetIdByIndex(0));
  EXPECT_EQ(Global("n"), "2");
}

TEST_F(MacrosTest, IconListJoinsArchiveAndFolderOnce) {
  // Three icons should remain. Spell_Fire is in the archive and the folder but counts once,
  // ability_x comes from the archive and Ability_Y from the folder. The INV names, the path under
  // Buttons and the file in a subfolder are left out.
  s_archiveNames = {"Interface\\Icons\\Spell_Fire.blp", "interface\\icons\\ability_x.blp",
                    "Interface\\Icons\\INV_Other.blp", "Interface\\Buttons\\Spell_No.blp"};
  WriteGameFile("Data\\Interface\\Icons\\Spell_Fire.blp.bz", "x");
  WriteGameFile("Data\\Interface\\Icons\\Ability_Y.blp", "x");
  WriteGameFile("Data\\Interface\\Icons\\INV_Z.blp", "x");
  WriteGameFile("Data\\Interface\\Icons\\Spell_Dir\\a.blp", "x");
  // Before anything builds the list there is no icon.
  EXPECT_EQ(Global("GetMacroIconInfo(1)"), "");
  // Asking for the count builds the list, so the same query that was empty above now answers.
  EXPECT_EQ(Global("GetNumMacroIcons()"), "3");
  EXPECT_EQ(Global("GetMacroIconInfo(1)"), "Interface\\Icons\\ability_x.blp");
  EXPECT_EQ(Global("GetMacroIconInfo(2)"), "Interface\\Icons\\Ability_Y.blp");
  EXPECT_EQ(Global("GetMacroIconInfo(3)"), "Interface\\Icons\\Spell_Fire.blp");
  EXPECT_EQ(Global("GetMacroIconInfo(4)"), "");
  // Icon 3 is Spell_Fire in the list order, and 99 is past the end, so the second macro has no
  // icon.
  ASSERT_TRUE(Run("CreateMacro('m', 3, '/s x') CreateMacro('n', 99)"));
  ASSERT_TRUE(Run("a, b = GetMacroInfo(1) c, d = GetMacroInfo(2)"));
  EXPECT_EQ(Global("b"), "Interface\\Icons\\Spell_Fire.blp");
  EXPECT_EQ(Global("d"), "nil");
}

TEST_F(MacrosTest, OtherModulesReachMacrosById) {
  UIMacrosCreate("m", "Spell_A", nullptr, 0);
  UIMacrosCreate("n", nullptr, nullptr, 0);
  char path[64];
  GameUIMacroIconPath(1, path, sizeof(path));
  // A macro without an icon gives the bare folder, an unknown id an empty string.
  EXPECT_STREQ(path, "Interface\\Icons\\Spell_A");
  GameUIMacroIconPath(2, path, sizeof(path));
  EXPECT_STREQ(path, "Interface\\Icons\\");
  GameUIMacroIconPath(3, path, sizeof(path));
  EXPECT_STREQ(path, "");
  EXPECT_STREQ(GameUIMacros().name(2), "n");
  EXPECT_EQ(GameUIMacros().name(3), nullptr);
}

TEST_F(MacrosTest, TheInterfaceLoadReadsSlotTwoAndSavingWritesIt) {
  UiTestSetAccountData(2, "MACRO 4 \"Hi\" \n/s hi\nEND\n");
  GameUIMacros().load();
  EXPECT_EQ(List(), "4:Hi||/s hi\n|0;");
  // Loading raised the last id to 4, so the new macro gets 5 and is written after the loaded one.
  ASSERT_TRUE(Run("CreateMacro('Yo', 0, '/y yo') SaveMacros()"));
  EXPECT_EQ(UiTestAccountData(2), "MACRO 4 \"Hi\" \n/s hi\nEND\nMACRO 5 \"Yo\" \n/y yo\nEND\n");
  GameUIMacros().free();
  EXPECT_EQ(UIMacrosCount(), 0u);
}

}  // namespace
