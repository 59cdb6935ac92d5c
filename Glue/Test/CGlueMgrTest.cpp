/*
 * Drives the glue manager through login, realm connection, character list and world entry, and
 * checks the interface events it fires, the operation it leaves pending and the state of the
 * services' connection. Most tests put an operation in progress, feed in a response or complete
 * the services' operation, and then call Idle, where the manager acts on the outcome. Events are
 * gathered as one text, so a test clears them just before the step it wants to judge. The manager,
 * the connection, the registry values and the client tables are shared state, which is why tests
 * put connection flags and pending operations back by hand.
 */
#include "CGlueMgr.h"

#include <atomic>
#include <thread>
#include <utility>

#include "Base/CDataStore.h"
#include "CGlueMgrInternal.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ConsoleVar.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "GlueTestSupport.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Login/Login.h"
#include "SReg.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"
#include "WorldEntryDouble.h"

namespace {

// Adds to the glue fixture what these tests share: the services' connection, a made-up character
// list and one idle step. Responses only queue up work for the manager, so a test that skips Idle
// sees the state before the outcome is handled.
class GlueMgrTest : public GlueTest {
protected:
  ClientConnection* Conn() { return ClientServices_GetConnection(); }
  // The services' list holds count characters named C0, C1, ...
  void SetCharacters(uint32_t count) {
    // The list is sized first, because the loop writes through Index into entries that must
    // already exist. A count of 0 leaves an empty list, which the selection test uses.
    Conn()->m_characterList.SetCount(count);
    for (uint32_t i = 0; i < count; ++i) {
      CHARACTER_INFO& c = Conn()->m_characterList.Index(i);
      // Each entry is blanked before it is filled, so flags or positions set by an earlier test do
      // not carry over.
      c = CHARACTER_INFO();
      // GUIDs start at 100 so that no character has GUID 0, which DeleteCharacter takes as no
      // character.
      c.guid = 100 + i;
      snprintf(c.name, sizeof(c.name), "C%u", i);
      // The level equals the index, so the first character has level 0. The list test relies on
      // that to see it raised to 1.
      c.level = uint8_t(i);
      c.map = 1;
      // Map 1 and x = 1.5 come back in the recorded shell call "ClientEnterWorld(1,1.5,0,0)",
      // which shows that the selected character's place is passed on.
      c.position[0] = 1.5f;
    }
  }
  void Idle() { CGlueMgr::Idle(nullptr, nullptr); }
};

}  // namespace

// The fixture's configuration must give region 2 and locale 2 before the code table is tried. The
// lookup ignores case, and a code it does not know, or an empty one, gives 0, the same index as
// enUS.
TEST_F(GlueMgrTest, KelIniGivesRegionAndLocale) {
  EXPECT_EQ(CGlueMgr::GetRegion(), 2);
  EXPECT_EQ(CGlueMgr::GetLocaleIndex(), 2);  // frFR
  EXPECT_EQ(g_currentLocale, 2);
  struct Case {
    const char* code;
    int32_t index;
  } cases[] = {{"frFR", 2}, {"FRfr", 2}, {"xxYY", 6}, {"enUS", 0}, {"zhTW", 5}, {"abCD", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(CGlueMgr::LocaleIndex(c.code), c.index) << c.code;
  // Index 7 reads back as the code that the lookup above turns into 6, so the two functions are
  // not exact inverses for that code.
  EXPECT_STREQ(CGlueMgr::LocaleCode(7), "xxYY");
  EXPECT_STREQ(CGlueMgr::LocaleCode(3), "deDE");
  // A configuration that can't be read puts region and locale back to 0 instead of keeping the
  // values 2 and 2 read earlier.
  EXPECT_FALSE(CGlueMgr::ReadConfig("NoSuch.ini"));
  EXPECT_EQ(CGlueMgr::GetRegion(), 0);
  EXPECT_EQ(CGlueMgr::GetLocaleIndex(), 0);
  // This global outlives the test, so the French index is taken back before other tests read
  // localized columns.
  g_currentLocale = 0;
}

TEST_F(GlueMgrTest, LoginNeedsTermsAndNamesAndSendsTheUpperCaseAccount) {
  // The terms flag is changed between Destroy and Initialize, so the manager starts up with the
  // terms not accepted.
  CGlueMgr::Destroy();
  CVar_Set(CVar_Lookup("readTOS"), "0", true, false, false);
  CGlueMgr::Initialize();
  // With the terms unaccepted a login is dropped silently: no operation becomes pending and no
  // dialog opens.
  CGlueMgr::DefaultServerLogin("Player", "pw");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  EXPECT_EQ(Events(), "");
  ClearEvents();
  CGlueMgr::AcceptTOS();
  // Accepting writes the flag back to the console variable, which also undoes the "0" set at the
  // top of this test.
  EXPECT_STREQ(CVar_Lookup("readTOS")->m_stringValue, "1");
  // An empty name and an empty password are each refused with their own OKAY dialog, and neither
  // leaves an operation pending that would block the valid login below.
  CGlueMgr::DefaultServerLogin("", "pw");
  CGlueMgr::DefaultServerLogin("Player", "");
  EXPECT_EQ(Events(),
            "OPEN_STATUS_DIALOG(OKAY,Enter your account name) "
            "OPEN_STATUS_DIALOG(OKAY,Enter your password)");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  ClearEvents();
  CGlueMgr::DefaultServerLogin("Player", "pw");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_LOGIN);
  EXPECT_STREQ(CGlueMgr::GetAccountName(), "PLAYER");
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(CANCEL)");
  // While one is pending another login does nothing.
  ClearEvents();
  CGlueMgr::DefaultServerLogin("Other", "pw");
  EXPECT_EQ(Events(), "");
  EXPECT_STREQ(CGlueMgr::GetAccountName(), "PLAYER");
}

TEST_F(GlueMgrTest, EveryLoginStateIsOneLogLineAndItsDialog) {
  // The log keeps growing across tests, so its present length marks where this test's lines begin.
  std::string before = ConnectionLog();
  // The loop includes its last state. With the two extra calls below the count must be 15, so the
  // loop itself accounts for 13 lines, states 0 to 12.
  for (uint32_t state = 0; state <= REALM_LIST_CANTCONNECT; ++state) CGlueMgr::LoginResponse(state, 0, nullptr);
  CGlueMgr::LoginResponse(LOGIN_STATE_FAILED, 16, "x");
  // State 40 and results 16 and 17 have no name in the log and appear as plain numbers. A null
  // text adds nothing after the result.
  CGlueMgr::LoginResponse(40, 17, nullptr);
  std::string log = ConnectionLog().substr(before.size());
  const char* expected[] = {
      "KRESK: state: LOGIN_STATE_INITIALIZED result: LOGIN_OK ",
      "KRESK: state: LOGIN_STATE_CONNECTING result: LOGIN_OK ",
      "KRESK: state: LOGIN_STATE_AUTHENTICATED result: LOGIN_OK ",
      "KRESK: state: LOGIN_STATE_CHECKSUM result: LOGIN_OK ",
      "KRESK: state: REALM_LIST_CANTCONNECT result: LOGIN_OK ",
      "KRESK: state: LOGIN_STATE_FAILED result: 16 x",
      "KRESK: state: 40 result: 17 ",
  };
  for (const char* line : expected) EXPECT_NE(log.find(line), std::string::npos) << line;
  size_t lines = 0;
  // The search resumes one character past the last hit, so the same line is not counted twice, and
  // npos ends the loop.
  for (size_t at = log.find("KRESK: state:"); at != std::string::npos; at = log.find("KRESK: state:", at + 1)) ++lines;
  EXPECT_EQ(lines, 15u);
}

TEST_F(GlueMgrTest, LoginDialogFollowsTheShownPair) {
  // The responses act on a pending login, so one is set up here without sending anything.
  CGlueMgr::SetPendingOp(GLUEOP_LOGIN);
  struct Step {
    uint32_t state, result;
    const char* events;
  } steps[] = {
      {LOGIN_STATE_CONNECTING, 0, "OPEN_STATUS_DIALOG(CANCEL,Connecting)"},
      {LOGIN_STATE_CONNECTING, 0, ""},  // the same pair is not shown again
      {LOGIN_STATE_CHECKSUM, 0, ""},    // the checksum step changes no dialog
      {LOGIN_STATE_HANDSHAKING, 0, "OPEN_STATUS_DIALOG(CANCEL,Handshaking)"},
      {LOGIN_STATE_FAILED, LOGIN_INCORRECT_PASSWORD, "OPEN_STATUS_DIALOG(OKAY,Wrong password)"},
  };
  for (const Step& s : steps) {
    ClearEvents();
    CGlueMgr::LoginResponse(s.state, s.result, nullptr);
    // If the response itself has ended the login, it is made pending again so that the row's Idle
    // still has a login to handle. In the last row that Idle must end it.
    if (CGlueMgr::GetPendingOp() == GLUEOP_NONE) CGlueMgr::SetPendingOp(GLUEOP_LOGIN);
    Idle();
    EXPECT_EQ(Events(), s.events) << s.state;
  }
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);  // the failure ended the login
  // The last result with a text, and one beyond it (no dialog).
  const std::pair<uint32_t, const char*> failures[] = {{LOGIN_SUSPENDED, "OPEN_STATUS_DIALOG(OKAY,Suspended)"},
                                                       {LOGIN_SUSPENDED + 1, ""}};
  for (const auto& failure : failures) {
    // No state has the value -1, so the next response counts as a new pair. Otherwise the rule
    // against showing the same pair twice could hide the dialog.
    g_glue.loginState = -1;
    CGlueMgr::SetPendingOp(GLUEOP_LOGIN);
    ClearEvents();
    CGlueMgr::LoginResponse(LOGIN_STATE_FAILED, failure.first, nullptr);
    Idle();
    EXPECT_EQ(Events(), failure.second) << failure.first;
  }
  // A patch offer says so, then opens the patch screen; with no offered file at hand
  // the download fails at the next idle and the login screen returns with the failure.
  g_glue.loginState = -1;
  CGlueMgr::SetPendingOp(GLUEOP_LOGIN);
  ClearEvents();
  CGlueMgr::LoginResponse(LOGIN_STATE_PATCH_REQUIRED, 0, nullptr);
  // One idle does both steps: it opens the patch dialog, then closes it and changes the screen.
  // The pending operation moves from login to patch.
  Idle();
  EXPECT_EQ(Events(),
            "OPEN_STATUS_DIALOG(CANCEL,A patch is required) CLOSE_STATUS_DIALOG SET_GLUE_SCREEN(patchdownload)");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_PATCH);
  ClearEvents();
  // The patch operation is examined at the following idle, so the failure shows up one step later
  // than the patch screen.
  Idle();
  EXPECT_EQ(Events(), "SET_GLUE_SCREEN(login) OPEN_STATUS_DIALOG(OKAY,The patch failed)");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
}

// A server that is down fails the connect, then the disconnect fails the login in
// general terms; when both arrive before one idle the first reason is shown.
TEST_F(GlueMgrTest, LoginShowsItsFirstFailure) {
  // Three responses arrive before the single idle. The general failure comes last but must not
  // replace the specific server-down text.
  CGlueMgr::SetPendingOp(GLUEOP_LOGIN);
  CGlueMgr::LoginResponse(LOGIN_STATE_FAILED, LOGIN_SERVER_DOWN, nullptr);
  CGlueMgr::LoginResponse(LOGIN_STATE_DISCONNECTED, 0, nullptr);
  CGlueMgr::LoginResponse(LOGIN_STATE_FAILED, LOGIN_FAILED, nullptr);
  // Clearing after the responses and before the idle means the one expected dialog must come from
  // the idle.
  ClearEvents();
  Idle();
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(OKAY,Server down)");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
}

TEST_F(GlueMgrTest, QueueEstimateAndItsTexts) {
  CGlueMgr::QueueReset();
  // The first two samples give no estimate yet. With the third, 20 places took 21000 - 1000 =
  // 20000 ms, or 1000 ms a place, so the 80 places left need 80000 ms.
  CGlueMgr::UpdateQueuePositionAt(100, 1000);
  CGlueMgr::UpdateQueuePositionAt(90, 11000);
  EXPECT_EQ(CGlueMgr::GetQueueEstimate(), 0);
  CGlueMgr::UpdateQueuePositionAt(80, 21000);
  EXPECT_EQ(CGlueMgr::GetQueueEstimate(), 80000);
  // A repeated position refreshes its tick and recomputes with the same history.
  CGlueMgr::UpdateQueuePositionAt(80, 31000);
  // The newest sample now has tick 31000 at the same position: 30000 ms for 20 places is 1500 ms a
  // place, and 80 places give 120000 ms.
  EXPECT_EQ(CGlueMgr::GetQueueEstimate(), (30000 / 20) * 80);
  char text[512];
  CGlueMgr::QueueReset();
  // After a reset the estimate is 0, which is shown as an unknown time rather than as no time
  // left.
  CGlueMgr::QueueText("Place in line: 5", 0, text, sizeof(text));
  EXPECT_STREQ(text, "Place in line: 5\nTime left unknown");
  // The remaining time is the estimate less the time passed since queueTicks[0]. At tick 5000
  // nothing has passed, so the full 60000 ms remain and the text uses minutes.
  g_glue.queueEstimate = 60000;
  g_glue.queueTicks[0] = 5000;
  CGlueMgr::QueueText("S", 5000, text, sizeof(text));
  EXPECT_STREQ(text, "S\nAbout 1 min left");
  // One millisecond under a minute switches to seconds and rounds down: 59999 ms is shown as 59 s,
  // not 60.
  g_glue.queueEstimate = 59999;
  CGlueMgr::QueueText("S", 5000, text, sizeof(text));
  EXPECT_STREQ(text, "S\nAbout 59 s left");
  // 200000 - 5000 = 195000 ms have passed, more than the estimate of 59999, so the result is held
  // at 0.
  CGlueMgr::QueueText("S", 200000, text, sizeof(text));  // overdue: never below 0
  EXPECT_STREQ(text, "S\nAbout 0 s left");
  // A text whose conversions do not fit the number is shown as it stands.
  Run("QUEUE_TIME_LEFT_SECONDS = 'About %s left %n'");
  CGlueMgr::QueueText("S", 5000, text, sizeof(text));
  EXPECT_STREQ(text, "S\nAbout %s left %n");
}

TEST_F(GlueMgrTest, RealmConnectAuthenticatesOnTheNextIdleThenShowsCharacters) {
  // The stored account differs from the one logging in, so the stored selection 3 must not be
  // applied to the new account.
  SRegSaveString(GLUE_REGISTRY_KEY, "LastAccount", 0, "SOMEONE");
  SRegSaveValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, 3);
  ClientServices_SetAccountName("PLAYER");
  Conn()->m_connected = 1;  // no socket: the connect completes at once
  // The connect completes at once but is handled at an idle. The first idle starts the
  // authentication, and a second one, after its result, opens the character screen.
  GlueStartRealmConnect();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CONNECT);
  ClearEvents();
  Idle();
  EXPECT_EQ(Conn()->m_currentOp, COP_AUTHENTICATE);
  EXPECT_EQ(Events(), "UPDATE_STATUS_DIALOG(Connected)");
  Conn()->CompleteAuthentication(AUTH_OK);
  ClearEvents();
  Idle();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "charselect"));
  EXPECT_EQ(Global("screens").find("charselect") != std::string::npos, true);
  char name[64] = {};
  EXPECT_TRUE(SRegLoadString(GLUE_REGISTRY_KEY, "AccountName", 0, name, sizeof(name)));
  EXPECT_STREQ(name, "PLAYER");
  // The start value -1 keeps a failed registry read from looking like the expected 0.
  int32_t last = -1;
  EXPECT_TRUE(SRegLoadValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, &last));
  EXPECT_EQ(last, 0);  // another account's selection is forgotten
  // The connection object is shared between tests, so the faked connected flag is taken back.
  Conn()->m_connected = 0;
}

// The target screen depends on both the current screen and the code: a failed authentication
// leaves the character screen for the login screen but stays put on the login screen, while an
// unknown realm goes to the character screen.
TEST_F(GlueMgrTest, RealmAuthFailureReturnsToLoginOnlyFromTheCharacterScreen) {
  struct Case {
    const char* screen;
    int32_t code;
    const char* setScreen;  // "" for none
  } cases[] = {
      {"login", AUTH_FAILED, ""},
      {"charselect", AUTH_FAILED, "login"},
      {"login", REALM_LIST_REALM_NOT_FOUND, "charselect"},
  };
  for (const Case& c : cases) {
    CGlueMgr::SetCurrentScreen(c.screen);
    CGlueMgr::SetPendingOp(GLUEOP_CONNECT);
    // Beginning and then failing the authentication leaves the finished status that the idle looks
    // at. No message has to arrive from a server.
    Conn()->BeginOperation(COP_AUTHENTICATE, CSTATUS_AUTHENTICATING);
    Conn()->FailOperation(c.code);
    ClearEvents();
    Idle();
    EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
    EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "OKAY")) << c.code;
    EXPECT_EQ(Saw("SET_GLUE_SCREEN"), c.setScreen[0] != 0) << c.screen << c.code;
    if (c.setScreen[0]) {
      EXPECT_TRUE(Saw("SET_GLUE_SCREEN", c.setScreen));
    }
  }
}

// Every row of the status dialog's button.
TEST_F(GlueMgrTest, StatusDialogButtonActsOnThePendingOperation) {
  struct Case {
    int32_t pending;
    int32_t op;          // the services' running operation
    int32_t after;       // pending afterwards
    int32_t complete;    // the services' operation afterwards
    const char* screen;  // SET_GLUE_SCREEN fired, "" none
  } cases[] = {
      {GLUEOP_LOGIN, COP_NONE, GLUEOP_NONE, 0, ""},
      {GLUEOP_CONNECT, COP_AUTHENTICATE, GLUEOP_CONNECT, 1, ""},
      {GLUEOP_CHARACTER_LIST, COP_GET_CHARACTERS, GLUEOP_NONE, 1, "login"},
      {GLUEOP_REALM_LIST, COP_GET_REALMS, GLUEOP_NONE, 1, ""},
      {GLUEOP_CREATE_CHARACTER, COP_CREATE_CHARACTER, GLUEOP_NONE, 1, ""},
      {GLUEOP_DELETE_CHARACTER, COP_DELETE_CHARACTER, GLUEOP_NONE, 1, ""},
      {GLUEOP_ENTER_WORLD, COP_NONE, GLUEOP_NONE, 1, ""},
      {GLUEOP_LOGIN_FAILED, COP_NONE, GLUEOP_CHARACTER_LIST, 1, ""},
      {GLUEOP_PATCH, COP_NONE, GLUEOP_PATCH, 0, ""},
      {GLUEOP_NONE, COP_NONE, GLUEOP_NONE, 0, ""},
  };
  for (const Case& c : cases) {
    // Each row starts with a running operation, so a final status of 0 means the button left the
    // services alone, and 1 means that the operation was cancelled or replaced.
    Conn()->BeginOperation(c.op, CSTATUS_CONNECTING);
    CGlueMgr::SetPendingOp(c.pending);
    ClearEvents();
    CGlueMgr::StatusDialogClick();
    EXPECT_EQ(CGlueMgr::GetPendingOp(), c.after) << c.pending;
    EXPECT_EQ(Conn()->m_statusComplete, c.complete) << c.pending;
    // Cancelling a connect only marks the services' operation as cancelled. The manager's own
    // operation stays pending, since the click itself does not finish it.
    if (c.pending == GLUEOP_CONNECT) {
      EXPECT_EQ(Conn()->m_statusCode, RESPONSE_CANCELLED);
    }
    EXPECT_EQ(Saw("SET_GLUE_SCREEN"), c.screen[0] != 0) << c.pending;
    // Here the button starts the list request that the failure was holding back. The row expects a
    // complete status because the request has already ended by the time the click returns.
    if (c.pending == GLUEOP_LOGIN_FAILED) {
      EXPECT_EQ(Conn()->m_currentOp, COP_GET_CHARACTERS);
    }
    // Some rows leave their operation running, so it is marked complete here before the next row
    // begins another.
    Conn()->m_statusComplete = 1;
  }
  CGlueMgr::SetPendingOp(GLUEOP_NONE);
  // While the failure waits for the button, nothing else fetches the list.
  CGlueMgr::SetPendingOp(GLUEOP_LOGIN_FAILED);
  // A fetch at this point would replace the pending failure before the player has seen it, so the
  // request must be ignored.
  CGlueMgr::GetCharacterList();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_LOGIN_FAILED);
  CGlueMgr::SetPendingOp(GLUEOP_NONE);
}

TEST_F(GlueMgrTest, CharacterListKeepsTenRestoresTheSelectionAndRaisesLevels) {
  ClientServices_SetAccountName("PLAYER");
  g_glue.accountName[0] = 0;
  snprintf(g_glue.accountName, sizeof(g_glue.accountName), "PLAYER");
  // The stored account is in lower case while the manager's is in upper case, yet the selection 3
  // is restored: the comparison ignores case.
  SRegSaveString(GLUE_REGISTRY_KEY, "LastAccount", 0, "player");
  SRegSaveValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, 3);
  // Eleven characters are one more than the list keeps, so C10 is dropped and C9 is the last
  // entry.
  SetCharacters(11);
  CGlueMgr::SetPendingOp(GLUEOP_CHARACTER_LIST);
  Conn()->BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
  Conn()->CompleteOperation(1, CHAR_LIST_RETRIEVED);
  ClearEvents();
  Idle();
  EXPECT_EQ(CharacterSelection::Count(), 10u);
  EXPECT_EQ(CharacterSelection::SelectionIndex(), 3);
  // The event counts characters from 1, so selection index 3 is reported as 4. The selection is
  // reported before the list update.
  EXPECT_EQ(Events(),
            "UPDATE_STATUS_DIALOG(Characters fetched) CLOSE_STATUS_DIALOG UPDATE_SELECTED_CHARACTER(4) "
            "CHARACTER_LIST_UPDATE");
  EXPECT_EQ(CharacterSelection::Entry(0)->info.level, 1);  // 0 shows as 1
  EXPECT_STREQ(CharacterSelection::Entry(9)->info.name, "C9");
  // Another account's selection: the first.
  SRegSaveString(GLUE_REGISTRY_KEY, "LastAccount", 0, "OTHER");
  // Called directly, without a fetch, the function reads the registry again and sees the account
  // stored just above.
  CharacterSelection::CharacterListReceived();
  EXPECT_EQ(CharacterSelection::SelectionIndex(), 0);
  // An empty list selects 0 and still reports 1.
  SetCharacters(0);
  ClearEvents();
  CharacterSelection::CharacterListReceived();
  EXPECT_EQ(Events(), "UPDATE_SELECTED_CHARACTER(1) CHARACTER_LIST_UPDATE");
}

TEST_F(GlueMgrTest, FailedListShowsItsTextAndAFailedDeletionStillRefreshes) {
  CGlueMgr::SetPendingOp(GLUEOP_CHARACTER_LIST);
  Conn()->BeginOperation(COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING);
  Conn()->FailOperation(CHAR_LIST_FAILED);
  ClearEvents();
  Idle();
  EXPECT_EQ(Events(), "UPDATE_STATUS_DIALOG(Character list failed) OPEN_STATUS_DIALOG(OKAY,Character list failed)");
  CGlueMgr::DeleteCharacter(0);  // no GUID: nothing
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  // With no connection the request fails inside the call, but the deletion stays pending until the
  // idle handles it and fetches the list again.
  CGlueMgr::DeleteCharacter(77);
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_DELETE_CHARACTER);
  EXPECT_EQ(Conn()->m_statusCode, RESPONSE_FAILED_TO_CONNECT);  // not connected: failed at once
  ClearEvents();
  Idle();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CHARACTER_LIST);
  EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "CANCEL", "Fetching characters"));
}

TEST_F(GlueMgrTest, EnterWorldWithoutWorldModulesReturnsToTheCharacterList) {
  SetCharacters(2);
  // The selection works on its own copy of the services' characters, so that copy must be built
  // before Select or Entry is used.
  CharacterSelection::CharacterListReceived();
  CharacterSelection::Select(1);
  // EnterWorld checks the connection flag. Without it the press would end in the disconnected
  // dialog and never reach the world entry.
  Conn()->m_connected = 1;
  // A character whose login is disabled shows the text and no loading screen.
  CharacterSelection::Entry(1)->info.flags = 4;
  ClearEvents();
  CGlueMgr::EnterWorld();
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(OKAY,Login disabled)");
  EXPECT_TRUE(s_shell.empty());
  CharacterSelection::Entry(1)->info.flags = 0;
  CGlueMgr::EnterWorld();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_ENTER_WORLD);
  int32_t last = -1;
  // The selection is stored when the button is pressed, before the idle tries the entry, so it is
  // kept even though the entry fails.
  EXPECT_TRUE(SRegLoadValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, &last));
  EXPECT_EQ(last, 1);
  ClearEvents();
  Idle();
  // The shell's calls must come in this order. The loading screen is up before the entry is tried
  // and is taken down again when the entry fails, otherwise it would cover the returning list.
  EXPECT_EQ(s_shell, (std::vector<std::string>{"FlushCaches", "LoadingScreenEnable(1)", "ClientEnterWorld(1,1.5,0,0)",
                                               "LoadingScreenDisable"}));
  EXPECT_FALSE(CGlueMgr::IsUIUnloaded());
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "charselect"));
  EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "OKAY"));
  EXPECT_NE(Conn()->m_currentOp, COP_LOGIN_CHARACTER);  // no character login was sent
  EXPECT_EQ(CharacterSelection::Count(), 2u);
  Conn()->m_connected = 0;
}

// Without a world connection the press says why, and the list stays as it was and
// takes the next press.
TEST_F(GlueMgrTest, EnterWorldWithoutAConnectionSaysWhy) {
  SetCharacters(2);
  CharacterSelection::CharacterListReceived();
  CharacterSelection::Select(1);
  ClearEvents();
  CGlueMgr::EnterWorld();
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(OKAY,Disconnected)");
  EXPECT_TRUE(s_shell.empty());
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  EXPECT_EQ(CharacterSelection::Count(), 2u);
  EXPECT_EQ(CharacterSelection::SelectionIndex(), 1);
  // The dialog is dismissed first, as a player would do. The failed press must leave nothing
  // behind that stops the second one.
  CGlueMgr::StatusDialogClick();
  Conn()->m_connected = 1;
  CGlueMgr::EnterWorld();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_ENTER_WORLD);
  // The entry is dropped by hand, so no later idle tries to enter the world for this test.
  CGlueMgr::SetPendingOp(GLUEOP_NONE);
  Conn()->m_connected = 0;
}

TEST_F(GlueMgrTest, EnterWorldSendsTheLoginOnceTheWorldIsEntered) {
  SetCharacters(1);
  CharacterSelection::CharacterListReceived();
  Conn()->m_connected = 1;
  s_enterWorldResult = true;
  CGlueMgr::EnterWorld();
  Idle();
  EXPECT_TRUE(CGlueMgr::IsUIUnloaded());
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  EXPECT_EQ(Conn()->m_currentOp, COP_LOGIN_CHARACTER);
  EXPECT_EQ(Conn()->m_characterLoginSent, 1);
  Conn()->m_characterLoginSent = 0;
  Conn()->m_connected = 0;
}

TEST_F(GlueMgrTest, DroppedWorldConnection) {
  // Unexpected while connecting with a failed status: the status text.
  CGlueMgr::SetPendingOp(GLUEOP_CONNECT);
  Conn()->BeginOperation(COP_AUTHENTICATE, CSTATUS_AUTHENTICATING);
  Conn()->FailOperation(RESPONSE_DISCONNECTED);
  ClearEvents();
  CGlueMgr::NetDisconnectHandler(Conn(), 0);
  // This status has no text here, so the dialog shows its number in parentheses.
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(OKAY,(3))");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  // Any other drop: the event.
  CGlueMgr::SetPendingOp(GLUEOP_CHARACTER_LIST);
  ClearEvents();
  CGlueMgr::NetDisconnectHandler(Conn(), 0);
  EXPECT_EQ(Events(), "DISCONNECTED_FROM_SERVER");
  // A drop of another connection ends the operation and shows nothing.
  CGlueMgr::SetPendingOp(GLUEOP_CHARACTER_LIST);
  ClearEvents();
  // A null connection is not the services' connection. The operation still ends, but the player is
  // not told of a drop.
  CGlueMgr::NetDisconnectHandler(nullptr, 0);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_NONE);
  // A realm change while connected: the expected drop connects again.
  Conn()->m_connected = 1;
  REALM_INFO realm;
  snprintf(realm.name, sizeof(realm.name), "Other Realm");
  g_glue.expectDisconnect = 0;
  Conn()->m_connected = 0;
  // These two flags are the state a realm change leaves: the drop is expected, and a new connect
  // follows it.
  g_glue.expectDisconnect = 1;
  g_glue.reconnectAfterDisconnect = 1;
  ClearEvents();
  CGlueMgr::NetDisconnectHandler(Conn(), 0);
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CONNECT);
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(CANCEL)");
  EXPECT_EQ(Conn()->m_currentOp, COP_CONNECT);
  // The handler has started a real connect operation, which is ended here so that it does not stay
  // running into the next test.
  Conn()->FailOperation(RESPONSE_CANCELLED);
}

TEST_F(GlueMgrTest, AspectChangesOfAtLeastAHundredthRebuildTheInterface) {
  // The rebuild returns to the current screen, so one is set first and must show up in the event.
  CGlueMgr::SetCurrentScreen("login");
  CGlueMgr::OnScreenSize(1024, 768);
  EXPECT_EQ(g_glue.reloadPending, 1);  // the first report always does
  ClearEvents();
  Idle();
  EXPECT_EQ(Events(), "SET_GLUE_SCREEN(login)");
  EXPECT_EQ(g_glue.reloadPending, 0);
  CGlueMgr::OnScreenSize(1024, 768);
  // 1024 / 768 and 800 / 600 are both 1.333, a difference of 0 and so under a hundredth. The flag
  // must stay clear.
  CGlueMgr::OnScreenSize(800, 600);  // the same 4:3
  EXPECT_EQ(g_glue.reloadPending, 0);
}

// The log's writers may be any thread; Destroy closes the door under the same lock.
TEST_F(GlueMgrTest, ConnectionLogAcceptsLinesOnlyWhileInitialized) {
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    while (!stop) CGlueMgr::ConnectionLogPrintf("from a login thread %d", 1);
  });
  // The short wait gives the writer time to be in the middle of its calls when Destroy runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  CGlueMgr::Destroy();
  // The snapshot is taken after Destroy while the writer is still trying. If a line got in during
  // the next wait, the two texts would differ.
  std::string before = ConnectionLog();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ConnectionLog(), before);
  stop = true;
  // The writer refers to the local flag and must finish before this function returns. Destroying a
  // thread that is still joinable would also end the program.
  writer.join();
  CGlueMgr::ConnectionLogPrintf("%s", "late");
  // A null format is accepted and ignored.
  CGlueMgr::ConnectionLogPrintf(nullptr);
  EXPECT_EQ(ConnectionLog().find("late"), std::string::npos);
  // The manager is started again, so the test leaves it initialized as it found it.
  CGlueMgr::Initialize();
}

namespace {

// A map loader that loads nothing stands in for the world modules.
bool NoLoad(uint32_t) { return true; }

}  // namespace

// The server refuses the character in the world: the shell leaves to the character
// list with the glue interface back, and the failure waits for the button.
TEST_F(GlueMgrTest, RefusedCharacterLoginReturnsToTheListWithTheFailure) {
  // The client tables are global and another test may have filled them, so they are only written
  // when empty. The single map row has ID 1, the map entered below.
  if (!g_mapDB.IsLoaded()) {
    dbtest::KdbcWriter w(MapRec::kColumnKinds);
    w.GenericRow(1);
    dbtest::Bytes bytes = w.Build();
    CClientDBFile file(bytes.data(), bytes.size());
    ASSERT_TRUE(g_mapDB.LoadFrom(&file));
  }
  // The unit effects bind their twelve hard-coded effect rows at entry.
  if (!g_spellVisualEffectNameDB.IsLoaded()) {
    static const char* const kNames[] = {"HARDCODED Footstep Water Run Spray",
                                         "HARDCODED Footstep Water Walk Spray",
                                         "HARDCODED Breath Underwater",
                                         "HARDCODED Breath Cold",
                                         "HARDCODED Loot Art",
                                         "HARDCODED Unit Level Up",
                                         "HARDCODED Mount Poof",
                                         "HARDCODED Inebriated Bubbles",
                                         "HARDCODED PetLoyalty Up Base",
                                         "HARDCODED PetLoyalty Up Head",
                                         "HARDCODED PetLoyalty Down Base",
                                         "HARDCODED PetLoyalty Down Head"};
    dbtest::KdbcWriter w(SpellVisualEffectNameRec::kColumnKinds);
    int32_t id = 1;
    // The IDs run from 1 to 12 in the order of the names. The remaining columns stay empty or 0.
    for (const char* name : kNames) w.Row().I32(id++).Str(name).Str("").I32(0).I32(0);
    dbtest::Bytes bytes = w.Build();
    CClientDBFile file(bytes.data(), bytes.size());
    ASSERT_TRUE(g_spellVisualEffectNameDB.LoadFrom(&file));
  }
  WORLDENTRYDOUBLE world = {};
  world.loadMap = NoLoad;
  WorldEntryDoubleSet(&world);
  ScriptEventNames();                        // the game start's: the game interface comes up at entry
  GxDevSetFactory(GxDeviceRecordingCreate);  // the world entry sets the device's states
  ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  const float place[3] = {1, 2, 3};
  // The glue interface is unloaded before the entry, so the later check that it is loaded proves
  // the refusal brought it back.
  CGlueMgr::UnloadGlueUI();
  ASSERT_TRUE(ClientEnterWorld(1, place));
  // Marks the character login as sent, because the refusal is an answer to that request.
  Conn()->m_characterLoginSent = 1;
  ClearEvents();
  CDataStore msg;
  msg.Put8(uint8_t(2));
  msg.Finalize();
  // Reading starts at the beginning, so the handler finds the reason byte 2. That reason becomes
  // the code 51 shown in the dialog below.
  msg.m_read = 0;
  // The handler does all of this before it returns: it leaves the world, restores the interface,
  // selects the screen and leaves the failure pending. No dialog opens until the idle.
  ClientServicesHandleMessage(Conn(), SMSG_CHARACTER_LOGIN_FAILED, 0, &msg);
  EXPECT_FALSE(ClientIsInWorld());
  EXPECT_FALSE(CGlueMgr::IsUIUnloaded());
  EXPECT_EQ(Events(), "SET_GLUE_SCREEN(charselect)");
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_LOGIN_FAILED);
  ClearEvents();
  Idle();
  EXPECT_EQ(Events(), "OPEN_STATUS_DIALOG(OKAY,(51))");  // CHAR_LOGIN_DUPLICATE_CHARACTER has no text here
  // Only now is the character list fetched. Starting it earlier would put its progress dialog over
  // the failure.
  CGlueMgr::StatusDialogClick();
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CHARACTER_LIST);
  // The double and the device are global, so both are taken down for the tests that follow.
  WorldEntryDoubleSet(nullptr);
  GxDevDestroy(g_theGxDevicePtr);
  Conn()->m_characterLoginSent = 0;
}
