/*
 * Runs the add-on code end to end against real files: a test writes add-on folders below the write
 * path, calls the functions registered with the script interpreter, and compares script globals
 * and the files left on disk. The fixture gives each test a fresh interpreter, an account named
 * alice, the enUS locale and empty Interface and KTF folders. Results come back through the
 * interpreter: a script stores them in globals, Global turns a global into text, and Info joins
 * the whole listing into one string. The table of contents cases and a few loading checks skip the
 * scripts and call the internal functions directly.
 */
#include "AddOns/AddOns.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AddOns/AddOnsInternal.h"
#include "Base/Status.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "Os/OsFile.h"
#include "SFile.h"
#include "TestHome.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> s_bindingFiles;

// Takes the place of the bindings loader: it keeps the path and reports success, so a test sees
// which bindings files were asked for without one being parsed.
bool RecordBindings(const char* path, CStatus*) {
  s_bindingFiles.push_back(path);
  return true;
}

// Add-on folders on disk under the per-user root (where the file system reads and
// deletions go), the real interpreter with the nine functions, an account.
class AddOnsTest : public testing::Test {
protected:
  // The private home comes first because the base directory is taken from OsGetWritePath, the same
  // root below which SetUp deletes whole folders.
  static void SetUpTestSuite() {
    TestStartPrivateHomeUntilExit("AddOnsTest");
    ASSERT_TRUE(SFileSetBaseDir((std::string(OsGetWritePath()) + "/").c_str()));
    SFileDisableArchiveDiskSearch();
    SFileEnableFileMap(0);
  }

  // State left by an earlier test is cleared before the script functions are registered. Folders a
  // test makes elsewhere below the root, such as Outside and Install, are not covered and are
  // removed by those tests themselves.
  void SetUp() override {
    fs::remove_all(Root() + "/Interface");
    fs::remove_all(Root() + "/KTF");
    ClientServices_SetAccountName("alice");
    g_currentLocale = LOCALE_ENUS;
    s_bindingFiles.clear();
    AddOnsSetBindingsLoader(RecordBindings);
    FrameScript_Initialize();
    // Script errors are gathered in the global "errors", one per line, so that a failed Run can be
    // explained or its message checked.
    FrameScript_ExecuteText("errors = '' function _ERRORMESSAGE(m) errors = errors .. m .. '\\n' end", "setup");
    AddOnsRegisterScriptFunctions();
  }

  // The table is dropped without saving, and the functions and documents go while the interpreter
  // still exists; FrameScript_Destroy has to follow them.
  void TearDown() override {
    AddOnsShutdown(false);
    AddOnsUnregisterScriptFunctions();
    FrameXML_FreeDocuments();
    FrameScript_Destroy();
    ClientServices_ClearAccountName();
  }

  static std::string Root() { return OsGetWritePath(); }

  // Makes the parent folders as needed and replaces a file that is already there. Binary mode
  // keeps "\r\n" and a missing last line end exactly as the test gave them.
  static void Write(const std::string& relative, const std::string& text) {
    fs::path path = Root() + "/" + relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // A missing file reads as an empty string, so tests that need to know whether a file exists ask
  // fs::exists instead.
  static std::string Read(const std::string& relative) {
    std::ifstream in(Root() + "/" + relative, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  // An add-on folder with its table of contents: "## Interface: 26", the extra
  // lines, and one layout file whose script appends the name to the global order.
  static void AddOn(const std::string& name, const std::string& lines, uint32_t version = 26) {
    std::string folder = "Interface/AddOns/" + name + "/";
    // AddOn("Old", "", 25) writes "## Interface: 25", an empty line and "Old.xml". The extra lines
    // follow the version line, so a second Interface line among them would replace the version.
    Write(folder + name + ".toc", "## Interface: " + std::to_string(version) + "\n" + lines + "\n" + name + ".xml\n");
    Write(folder + name + ".xml", "<Ui><Script>order = (order or '') .. '" + name + ";'</Script></Ui>");
  }

  bool Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

  // Numbers come back as text too, which is why a count is compared with "1". A global that is not
  // set gives "nil", the same text tostring gives for nil.
  std::string Global(const char* name) {
    const char* text = nullptr;
    return FrameScript_GetGlobalString(name, &text) ? text : "nil";
  }

  // "name|title|notes|enabled|loadable|reason" of every listed add-on, ';' after each.
  std::string Info() {
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and do
    // not compile in a function that returns a string.
    EXPECT_TRUE(
        Run("info = '' for i = 1, GetNumAddOns() do "
            "local n, t, o, e, l, r = GetAddOnInfo(i) "
            "info = info .. n .. '|' .. tostring(t) .. '|' .. tostring(o) .. '|' .. tostring(e) .. '|' "
            ".. tostring(l) .. '|' .. tostring(r) .. ';' end"))
        << Global("errors");
    return Global("info");
  }

  // Entries in list order as "severity:text;", for example "0:Loading add-on B;".
  static std::string Messages(const CStatus& status) {
    std::string all;
    for (const CStatus::STATUSENTRY* e = status.Head(); e; e = status.Next(e))
      all += std::to_string(e->severity) + ":" + e->text + ";";
    return all;
  }
};

// One text and what the record must hold after it. A null title means that just the length of the
// title is checked.
struct TocCase {
  const char* toc;
  int32_t locale;
  uint32_t interface;
  const char* title;  // the record's title ("Fix" until a line replaces it)
  const char* notes;  // "nil" for none
  const char* dependencies;
};

// The key "Interface: " includes its space, so "Interface:26" is not matched and leaves 0. Title,
// Notes and Dep are matched as prefixes: "Titles: a: b" counts as a title and its value starts
// after the first colon, while "RequiredDeps" does not begin with Dep and is skipped. The last
// line that applies wins, even a plain Title after a localised one.
TEST_F(AddOnsTest, TableOfContentsLines) {
  // The line has 2,010 characters and is cut to 1,023. Without the 9 of "## Title:" that leaves
  // 1,014: the space and 1,013 x.
  const std::string longTitle = "## Title: " + std::string(2000, 'x');
  const TocCase cases[] = {
      {"## Interface: 26", LOCALE_ENUS, 26, "Fix", "nil", ""},
      {"## interface: 25\r## INTERFACE: 27", LOCALE_ENUS, 27, "Fix", "nil", ""},
      {"## Interface:26", LOCALE_ENUS, 0, "Fix", "nil", ""},
      {"##Interface:   26x", LOCALE_ENUS, 26, "Fix", "nil", ""},
      {"# Interface: 26\nInterface: 26", LOCALE_ENUS, 0, "Fix", "nil", ""},
      {"## Title: Plain", LOCALE_ENUS, 0, " Plain", "nil", ""},
      {"## Title:Plain\r\n## Title-deDE: Deutsch", LOCALE_ENUS, 0, "Plain", "nil", ""},
      {"## Title:Plain\r\n## Title-deDE: Deutsch", LOCALE_DEDE, 0, " Deutsch", "nil", ""},
      {"## Title-dede:Klein\n## Title:Plain", LOCALE_DEDE, 0, "Plain", "nil", ""},
      {"## Title-frFR: Francais", LOCALE_ENUS, 0, "Fix", "nil", ""},
      {"## Title Plain", LOCALE_ENUS, 0, "Fix", "nil", ""},
      {"## Titles: a: b", LOCALE_ENUS, 0, " a: b", "nil", ""},
      {"## Notes: one\n## Notes-enUS:two", LOCALE_ENUS, 0, "Fix", "two", ""},
      {"## Dependencies: A, B", LOCALE_ENUS, 0, "Fix", "nil", "A,B,"},
      {"## Dep:A,B\n##   RequiredDeps: C\n## Deps: D", LOCALE_ENUS, 0, "Fix", "nil", "A,B,D,"},
      {"## Dependencies: Solo", LOCALE_ENUS, 0, "Fix", "nil", "Solo,"},
      {"## Dependencies", LOCALE_ENUS, 0, "Fix", "nil", ""},
      {longTitle.c_str(), LOCALE_ENUS, 0, nullptr, "nil", ""},
  };
  for (const TocCase& c : cases) {
    g_currentLocale = c.locale;
    UIADDON* addOn = AddOnsTable().New("Fix");
    // The title must come from SStrDup because a Title line frees the old text with SMemFree
    // before storing its own.
    addOn->m_title = SStrDup("Fix", __FILE__, __LINE__);
    AddOnReadToc(addOn, c.toc, uint32_t(strlen(c.toc)));
    EXPECT_EQ(addOn->m_interface, c.interface) << c.toc;
    if (c.title) {
      EXPECT_STREQ(addOn->m_title, c.title) << c.toc;
    } else {
      // A line is cut to its first 1,023 characters.
      EXPECT_EQ(strlen(addOn->m_title), 1023u - 9u) << c.toc;
    }
    EXPECT_EQ(addOn->m_notes ? addOn->m_notes : "nil", std::string(c.notes)) << c.toc;
    std::string dependencies;
    for (uint32_t i = 0; i < addOn->m_dependencies.Count(); ++i)
      dependencies += std::string(addOn->m_dependencies[i]) + ",";
    EXPECT_EQ(dependencies, c.dependencies) << c.toc;
    // The next case adds a record under the same name and must not find this one's values or
    // dependencies.
    AddOnsTable().Clear();
  }
}

// A folder is listed when it holds a table of contents with its own name. The folder without one,
// the folder starting with a dot and the loose file stay out. Order ignores case, so alpha comes
// before Beta, and a version above 26 is refused just like one below it.
TEST_F(AddOnsTest, TheListHoldsFoldersWithTheirTableOfContents) {
  AddOn("Beta", "## Title: B\n## Notes: n");
  AddOn("alpha", "");
  AddOn("Old", "", 25);
  AddOn("New", "", 27);
  Write("Interface/AddOns/NoToc/Other.toc", "## Interface: 26\n");
  Write("Interface/AddOns/.Hidden/.Hidden.toc", "## Interface: 26\n");
  Write("Interface/AddOns/Loose.toc", "## Interface: 26\n");
  ASSERT_TRUE(Run("LoadAddOns()"));
  EXPECT_EQ(Info(),
            "alpha|alpha|nil|1|1|nil;Beta| B| n|1|1|nil;New|New|nil|1|nil|INTERFACE_VERSION;"
            "Old|Old|nil|1|nil|INTERFACE_VERSION;");
}

// A ring of dependencies, A to B to C and back to A, does not stop its members from loading, nor
// does a name listed twice. A refusal travels up the chain with its reason unchanged: Deep needs
// NeedsOff, which needs Off, and both report DEP_DISABLED. Such add-ons still count as enabled;
// Off alone does not.
TEST_F(AddOnsTest, DependencyReasonsAndCycles) {
  AddOn("A", "## Dependencies: B");
  AddOn("B", "## Dependencies: C");
  AddOn("C", "## Dependencies: A");
  AddOn("Off", "");
  AddOn("NeedsOff", "## Dep: Off");
  AddOn("NeedsMissing", "## Dep: Gone");
  AddOn("NeedsOld", "## Dep: Old");
  AddOn("Old", "", 25);
  AddOn("Deep", "## Dep: NeedsOff");
  AddOn("Shared", "## Dep: A, A, C, B");
  Write("KTF/Account/alice/DisabledAddOns.txt", "Off\r\n");
  ASSERT_TRUE(Run("LoadAddOns()"));
  EXPECT_EQ(Info(),
            "A|A|nil|1|1|nil;B|B|nil|1|1|nil;C|C|nil|1|1|nil;Deep|Deep|nil|1|nil|DEP_DISABLED;"
            "NeedsMissing|NeedsMissing|nil|1|nil|DEP_MISSING;NeedsOff|NeedsOff|nil|1|nil|DEP_DISABLED;"
            "NeedsOld|NeedsOld|nil|1|nil|DEP_INTERFACE_VERSION;Off|Off|nil|nil|nil|DISABLED;"
            "Old|Old|nil|1|nil|INTERFACE_VERSION;Shared|Shared|nil|1|1|nil;");
  // After the table is emptied the names stay, with nothing known of them.
  ASSERT_TRUE(Run("SaveAddOns() n, t, o, e, l, r = GetAddOnInfo(1)"));
  // The six values are joined without separators: the name A, four times nil, then the reason
  // MISSING.
  EXPECT_EQ(Global("n") + Global("t") + Global("o") + Global("e") + Global("l") + Global("r"),
            "Anilnilnilnil"
            "MISSING");
}

TEST_F(AddOnsTest, LoadingPutsDependenciesFirstAndLoadsEachOnce) {
  AddOn("A", "## Dependencies: B");
  AddOn("B", "## Dependencies: A");
  AddOn("Lib", "");
  AddOn("Early", "## Dependencies: Lib");
  AddOn("Off", "");
  AddOn("NeedsOff", "## Dep: Off");
  AddOn("Keys", "");
  Write("Interface/AddOns/Keys/Bindings.xml", "<Bindings/>");
  Write("KTF/Account/alice/DisabledAddOns.txt", "Off");
  AddOnsInitialize();
  // The listing is alphabetical: A, B, Early, Keys, Lib, NeedsOff, Off.
  CStatus status;
  // A comes first in the listing but asks for B, and B's own need for A is already being served,
  // so the order is B, A. Early pulls in Lib ahead of itself, and Lib is not loaded again at its
  // own place. NeedsOff and Off leave no message.
  AddOnsLoadAll(&status);
  EXPECT_EQ(Messages(status),
            "0:Loading add-on B;0:Loading add-on A;0:Loading add-on Lib;0:Loading add-on Early;"
            "0:Loading add-on Keys;");
  EXPECT_EQ(Global("order"), "B;A;Lib;Early;Keys;");
  EXPECT_EQ(s_bindingFiles, std::vector<std::string>{"Interface\\AddOns\\Keys\\Bindings.xml"});
  // A disabled and an unknown add-on both give false. Lib is already loaded and gives true without
  // running its script again, as the unchanged order shows.
  EXPECT_FALSE(AddOnLoad("Off", &status));
  EXPECT_FALSE(AddOnLoad("Gone", &status));
  EXPECT_TRUE(AddOnLoad("Lib", &status));
  EXPECT_EQ(Global("order"), "B;A;Lib;Early;Keys;");
  // The game's cycle ends with an empty table.
  AddOnsShutdown(false);
  EXPECT_EQ(AddOnsTable().Head(), nullptr);
  // A saved list ends each name with "\r\n", so the bare "Off" shows that the file was not
  // rewritten.
  EXPECT_EQ(Read("KTF/Account/alice/DisabledAddOns.txt"), "Off");
}

// Names in the file match folders without regard to case, quotes keep a name with a space
// together, and Gone, which has no folder, is dropped at the next save.
TEST_F(AddOnsTest, TheDisabledListIsSavedAndRestored) {
  AddOn("One", "");
  AddOn("Two Words", "");
  AddOn("Three", "");
  Write("KTF/Account/alice/DisabledAddOns.txt", "\"two words\" Gone\nTHREE");
  ASSERT_TRUE(Run("LoadAddOns()"));
  EXPECT_EQ(Info(), "One|One|nil|1|1|nil;Three|Three|nil|nil|nil|DISABLED;Two Words|Two Words|nil|nil|nil|DISABLED;");
  // The indexes follow the sorted listing One, Three, Two Words, so this enables Three and
  // disables One. ResetAddOns goes back to the state that was loaded, and the listing below equals
  // the one above.
  ASSERT_TRUE(Run("EnableAddOn(2) DisableAddOn(1) ResetAddOns()"));
  EXPECT_EQ(Info(), "One|One|nil|1|1|nil;Three|Three|nil|nil|nil|DISABLED;Two Words|Two Words|nil|nil|nil|DISABLED;");
  ASSERT_TRUE(Run("EnableAddOn(2) DisableAddOn(1) SaveAddOns()"));
  EXPECT_EQ(Read("KTF/Account/alice/DisabledAddOns.txt"), "One\r\nTwo Words\r\n");
  ASSERT_TRUE(Run("LoadAddOns()"));
  EXPECT_EQ(Info(), "One|One|nil|nil|nil|DISABLED;Three|Three|nil|1|1|nil;Two Words|Two Words|nil|1|1|nil;");
  // The account's folder is made with its parents.
  fs::remove_all(Root() + "/KTF");
  ASSERT_TRUE(Run("SaveAddOns()"));
  EXPECT_EQ(Read("KTF/Account/alice/DisabledAddOns.txt"), "One\r\n");
}

// The screen's functions going away (the pre-game interface unloads) empty the table
// without saving, so nothing outlives them and the next load reads the folders again.
TEST_F(AddOnsTest, UnregisteringTheScreenDropsItsTable) {
  AddOn("One", "");
  ASSERT_TRUE(Run("LoadAddOns() DisableAddOn(1)"));
  AddOnsUnregisterScriptFunctions();
  TSGrowableArray<const char*> names;
  AddOnsGetList(&names);
  EXPECT_EQ(names.Count(), 0u);
  EXPECT_FALSE(fs::exists(Root() + "/KTF/Account/alice/DisabledAddOns.txt"));
  // LoadAddOns is itself one of the removed functions, so they must be registered again before the
  // script can call it.
  AddOnsRegisterScriptFunctions();
  ASSERT_TRUE(Run("LoadAddOns()"));
  // One is enabled again because its disabling was held in the table that was dropped.
  EXPECT_EQ(Info(), "One|One|nil|1|1|nil;");
}

TEST_F(AddOnsTest, AccountNamesThatLeaveTheAccountFolderReachNoFile) {
  AddOn("One", "");
  // These two files lie where an empty name and ".." would lead. Reading either would list One as
  // disabled, and saving over it would turn "One" into "One\r\n".
  Write("KTF/Account/DisabledAddOns.txt", "One");
  Write("KTF/DisabledAddOns.txt", "One");
  // Both kinds of slash are tried, and "con" is a reserved device name on Windows. With each of
  // these names the disabling must be forgotten by the next load.
  for (const char* account : {"..", "../x", "..\\x", "a\\..\\..", "", "con"}) {
    ClientServices_SetAccountName(account);
    ASSERT_TRUE(Run("LoadAddOns() DisableAddOn(1) SaveAddOns()"));
    ASSERT_TRUE(Run("LoadAddOns()"));
    EXPECT_EQ(Info(), "One|One|nil|1|1|nil;") << account;
    ASSERT_TRUE(Run("SaveAddOns()"));
  }
  // With no account name set the outcome must be the same: nothing is read and nothing is written.
  ClientServices_ClearAccountName();
  ASSERT_TRUE(Run("LoadAddOns() DisableAddOn(1) SaveAddOns()"));
  EXPECT_EQ(Read("KTF/Account/DisabledAddOns.txt"), "One");
  EXPECT_EQ(Read("KTF/DisabledAddOns.txt"), "One");
  EXPECT_FALSE(fs::exists(Root() + "/KTF/x"));
  EXPECT_FALSE(fs::exists(Root() + "/x"));
}

TEST_F(AddOnsTest, DeletingRemovesTheFolderButNeverWhatLinksLeadTo) {
  fs::path outside = Root() + "/Outside";
  // SetUp does not clear this folder, so what an interrupted run left behind is removed here.
  fs::remove_all(outside);
  fs::create_directories(outside / "Sub");
  std::ofstream(outside / "Sub" / "keep.txt") << "keep";
  AddOn("Linker", "");
  Write("Interface/AddOns/Linker/Deep/file.txt", "x");
  ASSERT_EQ(symlink(outside.c_str(), (Root() + "/Interface/AddOns/Linker/Deep/out").c_str()), 0);
  // An add-on folder that is itself a link.
  AddOn("Real", "");
  // The real folder moves outside and a link takes its old place, so the add-on is still listed as
  // Real.
  fs::rename(Root() + "/Interface/AddOns/Real", outside / "Real");
  ASSERT_EQ(symlink((outside / "Real").c_str(), (Root() + "/Interface/AddOns/Real").c_str()), 0);
  AddOn("Stays", "");
  // The listing is Linker, Real, Stays. Deleting the first moves Real up to index 1, which the
  // next DeleteAddOn(1) then removes.
  ASSERT_TRUE(Run("LoadAddOns() DeleteAddOn(1)"));
  EXPECT_EQ(Info(), "Real|Real|nil|1|1|nil;Stays|Stays|nil|1|1|nil;");
  ASSERT_TRUE(Run("DeleteAddOn(1)"));
  EXPECT_EQ(Info(), "Stays|Stays|nil|1|1|nil;");
  EXPECT_FALSE(fs::exists(Root() + "/Interface/AddOns/Linker"));
  struct stat st;
  // lstat looks at the link itself. fs::exists would follow it and could not tell a removed link
  // from one whose target is gone.
  EXPECT_NE(lstat((Root() + "/Interface/AddOns/Real").c_str(), &st), 0);
  EXPECT_TRUE(fs::exists(outside / "Sub" / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside / "Real" / "Real.toc"));
  EXPECT_TRUE(fs::exists(Root() + "/Interface/AddOns/Stays/Stays.toc"));
  fs::remove_all(outside);
}

// The program may run outside the installation whose data it reads: the add-ons
// of that installation are listed and deleted there too.
TEST_F(AddOnsTest, TheInstallationsAddOnsWhereverTheProgramRuns) {
  fs::path install = Root() + "/Install";
  fs::remove_all(install);
  fs::create_directories(install / "Interface" / "AddOns" / "Inst");
  std::ofstream(install / "Interface" / "AddOns" / "Inst" / "Inst.toc") << "## Interface: 26\n## Title: In";
  ASSERT_TRUE(SFileSetBaseDir((install.string() + "/").c_str()));
  // EXPECT, not ASSERT: a failing script must not leave the test before the base directory is set
  // back for the tests that follow.
  EXPECT_TRUE(Run("LoadAddOns() n, t = GetAddOnInfo(1) DeleteAddOn(1) count = GetNumAddOns()"));
  ASSERT_TRUE(SFileSetBaseDir((Root() + "/").c_str()));
  EXPECT_EQ(Global("n") + "|" + Global("t") + "|" + Global("count"), "Inst| In|0");
  EXPECT_FALSE(fs::exists(install / "Interface" / "AddOns" / "Inst"));
  fs::remove_all(install);
}

// One add-on is listed, so 1 is the sole valid index. A missing argument, text, a negative number,
// a huge one and 0/0 must all end in the usage error.
TEST_F(AddOnsTest, IndexesOutsideTheListGiveTheUsageError) {
  AddOn("One", "");
  ASSERT_TRUE(Run("LoadAddOns()"));
  const std::pair<const char*, const char*> cases[] = {
      {"GetAddOnInfo(99)", "Usage: GetAddOnInfo(index)"},  {"GetAddOnInfo(0)", "Usage: GetAddOnInfo(index)"},
      {"GetAddOnInfo()", "Usage: GetAddOnInfo(index)"},    {"GetAddOnInfo('x')", "Usage: GetAddOnInfo(index)"},
      {"EnableAddOn(2)", "Usage: EnableAddOn(index)"},     {"DisableAddOn(-1)", "Usage: DisableAddOn(index)"},
      {"DeleteAddOn(1e300)", "Usage: DeleteAddOn(index)"}, {"DisableAddOn(0/0)", "Usage: DisableAddOn(index)"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, or a message from an earlier one could satisfy the search below.
    ASSERT_TRUE(Run("errors = ''"));
    EXPECT_FALSE(Run(c.first)) << c.first;
    EXPECT_NE(Global("errors").find(c.second), std::string::npos) << c.first << ": " << Global("errors");
  }
  // A numeric string is taken as a number, as is usual in Lua.
  EXPECT_TRUE(Run("n = GetNumAddOns() GetAddOnInfo('1')"));
  EXPECT_EQ(Global("n"), "1");
}

TEST_F(AddOnsTest, InterfaceVersionsAndDeletingTheInterface) {
  EXPECT_EQ(GetCodeInterfaceVersion(), 26u);
  Write("Interface/FrameXML/FrameXML.toc", "## Title: x\n## Interface: 24\n## Interface: 25\nA.xml\n");
  AddOnsReadInterfaceVersion();
  // The first Interface line decides here, giving 24 and not 25, whereas in an add-on's record the
  // last one wins.
  EXPECT_EQ(GetDataInterfaceVersion(), 24u);
  // Read once and kept.
  Write("Interface/FrameXML/FrameXML.toc", "## Interface: 26\n");
  EXPECT_EQ(GetDataInterfaceVersion(), 24u);
  Write("Interface/FrameXML/Sub/A.xml", "<Ui/>");
  ASSERT_TRUE(Run("DeleteInterface()"));
  EXPECT_FALSE(fs::exists(Root() + "/Interface/FrameXML"));
  // Deleting also drops the kept number, and with the file gone the version is 0. That 0 is not
  // kept: once the file is back, the next call reads 26.
  EXPECT_EQ(GetDataInterfaceVersion(), 0u);
  Write("Interface/FrameXML/FrameXML.toc", "## Interface: 26");
  EXPECT_EQ(GetDataInterfaceVersion(), 26u);
}

}  // namespace
