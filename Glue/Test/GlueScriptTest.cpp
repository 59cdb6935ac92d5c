// The glue script functions through the real interpreter.
#include "AddOns/AddOns.h"
#include "CGlueMgr.h"
#include "CGlueMgrInternal.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "GlueTestSupport.h"
#include "SReg.h"

namespace {

// Calls the script functions as a screen would, in the interpreter the base fixture set up. No
// server is started: realm and character lists are written straight into the client connection,
// and pending operations are cancelled or left for TearDown, so a test sees what a call does at
// once and not what an answer brings.
class GlueScriptTest : public GlueTest {
protected:
  // Runs code that must raise a script error; the error's text.
  std::string ErrorOf(const std::string& code) {
    // The error handler only appends to errors, so the variable is emptied first; otherwise the
    // text of an earlier failure would satisfy the search for this one.
    Run("errors = ''");
    EXPECT_FALSE(Run(code)) << code;
    return Errors();
  }
  // Two realms, the first with values at the edges (a negative kind, a value above the signed
  // 32-bit range), the second with only a name.
  void SetRealms() {
    ClientConnection* conn = ClientServices_GetConnection();
    conn->m_realmList.SetCount(2);
    REALM_INFO& a = conn->m_realmList.Index(0);
    // A fresh value clears whatever the slot held, so fields not set below are known to be empty.
    a = REALM_INFO();
    a.kind = -3;
    a.flags = 1;
    snprintf(a.name, sizeof(a.name), "Test Realm");
    a.value = 4000000000u;
    REALM_INFO& b = conn->m_realmList.Index(1);
    b = REALM_INFO();
    snprintf(b.name, sizeof(b.name), "Second");
  }
};

}  // namespace

TEST_F(GlueScriptTest, ScreensHearTheEventsAndReportTheirScreen) {
  CGlueMgr::SetScreen("login");
  // The fixture's frame appends each screen name and a semicolon, so exactly "login;" also shows
  // that the event arrived once.
  EXPECT_EQ(Global("screens"), "login;");
  EXPECT_STREQ(CGlueMgr::GetCurrentScreen(), "login");
  CGlueMgr::DefaultServerLogin("", "x");
  EXPECT_EQ(Global("dialogs"), "OKAY:Enter your account name;");
}

// Each row passes a missing, wrongly typed or out-of-range argument, which must raise a script
// error instead of reaching the program side with a made-up value.
TEST_F(GlueScriptTest, UsageErrors) {
  struct Case {
    const char* code;
    const char* usage;
  } cases[] = {
      {"DefaultServerLogin('x')", "Usage: DefaultServerLogin(\"accountName\", \"password\")"},
      {"SetCurrentScreen()", "Usage: SetCurrentScreen(\"screen\")"},
      {"PlayGlueMusic()", "Usage: PlayGlueMusic(\"filename\")"},
      {"LaunchURL({})", "Usage: LaunchURL(\"URL\")"},
      {"GetRealmInfo('a')", "Usage: GetRealmInfo(index)"},
      {"ChangeRealm()", "Usage: ChangeRealm(index)"},
      {"StartMovie('a')", "Usage: StartMovie(\"movie\", \"movieFrame\")"},
      {"GetCharacterInfo()", "Usage: GetCharacterInfo(index)"},
      {"SelectCharacter(nil)", "Usage: SelectCharacter(index)"},
      {"DeleteCharacter('x')", "Usage: DeleteCharacter(index)"},
      {"SetCharSelectModelFrame()", "Usage: SetCharSelectModelFrame(\"frameName\")"},
      {"SetCharSelectBackground()", "Usage: SetCharSelectBackground(\"filename\")"},
      {"GetAddOnInfo(99)", "Usage: GetAddOnInfo(index)"},
  };
  // The usage is searched for inside the error, because the handler adds at least a line end to
  // the text.
  for (const Case& c : cases) EXPECT_NE(ErrorOf(c.code).find(c.usage), std::string::npos) << c.code;
  // An empty account with a password reaches the glue manager, which asks for the name.
  ClearEvents();
  EXPECT_TRUE(Run("DefaultServerLogin('', 'pw')"));
  EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "OKAY", "Enter your account name"));
}

TEST_F(GlueScriptTest, InformationFunctions) {
  // Set by hand after start-up, so the index start-up chose is replaced before GetLocale is asked
  // below.
  g_glue.localeIndex = 7;
  // The data version is the interface data's own.
  Write("Interface\\FrameXML\\FrameXML.toc", "## Interface: 25\nUIParent.xml\n");
  // Reads the file just written, so it has to follow Write. The version 25 differs from the
  // program's own 26, so GetCodeInterface and GetDataInterface can't be mistaken for each other.
  AddOnsReadInterfaceVersion();
  ASSERT_TRUE(
      Run("a, b, c, d, e = GetBuildInfo() loc = GetLocale() tos = TOSAccepted() notice = ShowTOSNotice() "
          "code = GetCodeInterface() data = GetDataInterface()"));
  // The first two results are the fixture's texts for BETA_BUILD and ASSERTIONS_ENABLED_BUILD.
  // Joining all five with bars lets one comparison show the whole answer on failure.
  EXPECT_EQ(Global("a") + "|" + Global("b") + "|" + Global("c") + "|" + Global("d") + "|" + Global("e"),
            "Beta|Checked|0.9.1|3810|Aug 23 2004");
  EXPECT_EQ(Global("loc"), "xxYY");
  // The script sees a yes as 1 and a no as nil. It is yes here because SetUp puts readTOS at 1.
  EXPECT_EQ(Global("tos"), "1");
  EXPECT_EQ(Global("notice"), "nil");
  EXPECT_EQ(Global("code"), "26");
  EXPECT_EQ(Global("data"), "25");
  // A name stored by an earlier login would be returned otherwise; without one the function
  // answers an empty string, not nil.
  SRegDeleteValue(GLUE_REGISTRY_KEY, "AccountName");
  ASSERT_TRUE(Run("last = GetLastAccountName() connected = IsConnectedToServer()"));
  EXPECT_EQ(Global("last"), "");
  EXPECT_EQ(Global("connected"), "nil");
  ClientServices_SetRealmName("Test Realm");
  ASSERT_TRUE(Run("server = GetServerName()"));
  EXPECT_EQ(Global("server"), "Test Realm");
}

TEST_F(GlueScriptTest, RealmFunctions) {
  SetRealms();
  // Spelled in lower case on purpose: the realm must still be reported as the current one, so the
  // names are matched without regard to case.
  ClientServices_SetRealmName("test realm");
  ASSERT_TRUE(
      Run("n = GetNumRealms() k, name, v, f, cur = GetRealmInfo(1) "
          "k0, n0, v0, f0, c0 = GetRealmInfo(0) k3, n3, v3, f3, c3 = GetRealmInfo(3)"));
  EXPECT_EQ(Global("n"), "2");
  // The value must stay unsigned on its way to the script; taken as a signed 32-bit number,
  // 4000000000 would read -294967296.
  EXPECT_EQ(Global("k") + "|" + Global("name") + "|" + Global("v") + "|" + Global("f") + "|" + Global("cur"),
            "-3|Test Realm|4000000000|1|1");
  // With two realms, 0 and 3 are the nearest indexes outside the list. They raise no error but
  // give 0 for the kind and the value and nil for the rest.
  for (const char* suffix : {"0", "3"}) {
    std::string k = std::string("k") + suffix, n = std::string("n") + suffix, v = std::string("v") + suffix;
    std::string f = std::string("f") + suffix, c = std::string("c") + suffix;
    EXPECT_EQ(Global(k.c_str()) + Global(n.c_str()) + Global(v.c_str()) + Global(f.c_str()) + Global(c.c_str()),
              "0nil0nilnil")
        << suffix;
  }
  // The dialog opens for "true" and 1, not for no argument or "false".
  struct Case {
    const char* code;
    bool dialog;
  } cases[] = {{"GetRealmList('true')", true},   {"GetRealmList(1)", true},  {"GetRealmList()", false},
               {"GetRealmList('false')", false}, {"GetRealmList(0)", false}, {"GetRealmList('TRUE')", true}};
  for (const Case& c : cases) {
    ClearEvents();
    ASSERT_TRUE(Run(c.code));
    EXPECT_EQ(Saw("OPEN_STATUS_DIALOG", "CANCEL", "Fetching realms"), c.dialog) << c.code;
    // The query starts in every row, with or without a dialog. Cancelling it brings the state back
    // to nothing pending, so that each row starts alike.
    EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_REALM_LIST);
    ASSERT_TRUE(Run("CancelRealmListQuery()"));
    EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  }
  // Changing to a realm outside the list does nothing; to one in it connects.
  ASSERT_TRUE(Run("ChangeRealm(0) ChangeRealm(9)"));
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  ASSERT_TRUE(Run("ChangeRealm(2)"));
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CONNECT);
  // Script indexes start at 1, so 2 means Index(1), "Second". The name changes within the call,
  // before any connection is made.
  EXPECT_EQ(std::string(ClientServices_GetRealmName()), "Second");
  ClientServices_CancelOperation();
}

TEST_F(GlueScriptTest, CharacterFunctions) {
  ClientConnection* conn = ClientServices_GetConnection();
  conn->m_characterList.SetCount(3);
  for (uint32_t i = 0; i < 3; ++i) {
    conn->m_characterList.Index(i) = CHARACTER_INFO();
    conn->m_characterList.Index(i).guid = 50 + i;
    snprintf(conn->m_characterList.Index(i).name, CHARACTER_NAME_CHARS, "Hero%u", i);
    conn->m_characterList.Index(i).level = 7;
  }
  // Hands the connection's list over to the selection, so the three entries must be complete
  // before this call.
  CharacterSelection::CharacterListReceived();
  ASSERT_TRUE(
      Run("num = GetNumCharacters() name, race, class, level, zone, internal = GetCharacterInfo(2) "
          "n0, r0, c0, l0, z0, i0 = GetCharacterInfo(4)"));
  EXPECT_EQ(Global("num"), "3");
  EXPECT_EQ(Global("name") + "|" + Global("race") + "|" + Global("class") + "|" + Global("level") + "|" +
                Global("zone") + "|" + Global("internal"),
            "Hero1|||7|nil|");  // no client tables here: empty names, no zone
  // Index 4 lies past the three characters: the level is 0 and everything else nil, without a
  // script error.
  EXPECT_EQ(Global("n0") + Global("r0") + Global("c0") + Global("l0") + Global("z0") + Global("i0"),
            "nilnilnil0nilnil");
  struct Case {
    const char* code;
    int32_t index;
  } cases[] = {{"SelectCharacter(0)", 0},
               {"SelectCharacter(3)", 2},
               {"SelectCharacter(99)", 0},
               {"SelectCharacter(-5)", 0},
               {"SelectCharacter(2.9)", 1}};
  // The script's number loses its fraction and then 1: 2.9 becomes 2 and selects index 1. Anything
  // outside the list, such as 99 or -5, selects the first character.
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.code));
    EXPECT_EQ(CharacterSelection::SelectionIndex(), c.index) << c.code;
  }
  ASSERT_TRUE(Run("DeleteCharacter(9)"));
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  ASSERT_TRUE(Run("DeleteCharacter(2)"));
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_DELETE_CHARACTER);
  // Asked for while the deletion is still pending: the list request takes its place, and the old
  // characters are gone before an answer arrives.
  ASSERT_TRUE(Run("GetCharacterListUpdate()"));
  EXPECT_EQ(CharacterSelection::Count(), 0u);
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CHARACTER_LIST);
  // A frame name that doesn't exist must not raise an error, nor may the scene update that then
  // has no such frame to work on.
  ASSERT_TRUE(Run("SetCharSelectModelFrame('NoSuchFrame') UpdateSelectionCustomizationScene()"));
}

// A call to a removed function is a call to nil, which the interpreter reports as an error;
// loading the interface again must register the functions anew.
TEST_F(GlueScriptTest, UnloadRemovesTheFunctions) {
  CGlueMgr::UnloadGlueUI();
  EXPECT_FALSE(Run("GetNumRealms()"));
  CGlueMgr::LoadGlueUI(true);
  EXPECT_TRUE(Run("GetNumRealms()"));
}
