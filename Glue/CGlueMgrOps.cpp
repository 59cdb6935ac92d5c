// The pending operations of the glue manager: their start from the screens, their
// poll on each idle event and the status dialog's button.
#include <cstdio>
#include <cstring>

#include "CGlueMgrInternal.h"
#include "CharacterCreation.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "GlueScriptEvents.h"
#include "Login/Login.h"
#include "Os/OsTime.h"
#include "Patch.h"
#include "SErr.h"
#include "SReg.h"
#include "SStr.h"
#include "SStrPos.h"
#include "Sound/SoundInterfaceGlueMusic.h"

namespace {

// The operation the services run; a glue manager that polls another is broken.
void CheckOp(bool fits, const char* text) {
  if (!fits) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1);
}

// PollLogin calls this on every idle poll, so a dialog opens just when the state and result pair
// differs from the one last shown. LoginResponse writes one pair and this function the other, so
// several reports between two polls show as the latest one.
void UpdateLoginStatus() {
  if (g_glue.loginState == g_glue.shownLoginState && g_glue.loginResult == g_glue.shownLoginResult) return;
  g_glue.shownLoginState = g_glue.loginState;
  g_glue.shownLoginResult = g_glue.loginResult;
  switch (g_glue.loginState) {
    case LOGIN_STATE_FAILED:
      // A result outside the name table gives a null key and opens no dialog. The table has 17
      // names, so 16 gives LOGIN_SUSPENDED and 17 gives null.
      if (const char* key = GlueLoginResultKey(g_glue.loginResult)) GlueOpenStatus("OKAY", GlueText(key));
      break;
    case LOGIN_STATE_INITIALIZED: GlueOpenStatus("CANCEL", GlueText("LOGIN_STATE_INITIALIZED")); break;
    case LOGIN_STATE_CONNECTING: GlueOpenStatus("CANCEL", GlueText("LOGIN_STATE_CONNECTING")); break;
    case LOGIN_STATE_HANDSHAKING: GlueOpenStatus("CANCEL", GlueText("LOGIN_STATE_HANDSHAKING")); break;
    case LOGIN_STATE_AUTHENTICATING: GlueOpenStatus("CANCEL", GlueText("LOGIN_STATE_AUTHENTICATING")); break;
    case LOGIN_STATE_AUTHENTICATED: GlueOpenStatus("CANCEL", GlueText("LOGIN_STATE_AUTHENTICATED")); break;
    case LOGIN_STATE_CONNECTED: GlueOpenStatus("CANCEL", GlueText("RESPONSE_CONNECTED")); break;
    // The offer's own text: an empty dialog would leave the player guessing while the
    // patch screen comes up.
    case LOGIN_STATE_PATCH_REQUIRED: GlueOpenStatus("CANCEL", GlueText("LOGIN_STATE_PATCH_REQUIRED")); break;
    default: break;  // the checksum step and the realm-list link's states show nothing
  }
}

// The authenticated flag is tested before the states because a later report may already have
// replaced the state. An AUTHENTICATED followed by a CONNECTED before the next idle leaves
// loginState at CONNECTED, but the flag still starts the realm connection.
void PollLogin() {
  UpdateLoginStatus();
  if (g_glue.loginAuthenticated) {
    // GlueStartRealmConnect returns at once while an operation is pending, so the login has to end
    // before the call.
    g_glue.pendingOp = GLUEOP_NONE;
    GlueStartRealmConnect();
    g_glue.loginAuthenticated = 0;
  } else if (g_glue.loginState == LOGIN_STATE_PATCH_REQUIRED) {
    Patch::Start();
  } else if (g_glue.loginState == LOGIN_STATE_FAILED) {
    ClientServices_DisconnectLogin();
    g_glue.pendingOp = GLUEOP_NONE;
  }
}

// One pending GLUEOP_CONNECT covers connecting, authenticating and waiting in the queue; op tells
// which of them the status belongs to. A nonzero result means that step succeeded. The dialog text
// is refreshed at every poll, complete or not.
void PollConnect(bool complete, int32_t op, const char* text, int32_t result, int32_t code) {
  char dialog[512];
  if (code == AUTH_WAIT_QUEUE)
    CGlueMgr::QueueText(text, OsGetTickCount(), dialog, sizeof(dialog));
  else
    SStrCopy(dialog, text ? text : "", sizeof(dialog));
  GlueSignalText(GLUE_UPDATE_STATUS_DIALOG, dialog);
  if (!complete) return;
  // A finished connect is half the way: pendingOp stays GLUEOP_CONNECT, so that the following
  // polls see the authentication's status through this same function.
  if (result && op == COP_CONNECT) {
    ClientServices_Authenticate(g_glue.accountName, "");
    return;
  }
  if (result) {
    CheckOp(op == COP_AUTHENTICATE || op == COP_WAIT_QUEUE, "op == COP_AUTHENTICATE || op == COP_WAIT_QUEUE");
    SRegSaveString(GLUE_REGISTRY_KEY, "AccountName", 0, g_glue.accountName);
    char last[GLUE_NAME_CHARS] = {};
    SRegLoadString(GLUE_REGISTRY_KEY, "LastAccount", 0, last, sizeof(last));
    // LastCharacter is a position in one account's list and means nothing for another account, so
    // it goes back to 0 when the name differs. LastAccount is written by EnterWorld, so an account
    // that logs in without entering the world does not replace it. The comparison ignores case.
    if (SStrCmpI(last, g_glue.accountName, SSTR_UNBOUNDED) != 0)
      SRegSaveValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, 0);
    g_glue.pendingOp = GLUEOP_NONE;
    GlueResetCharacters();
    CGlueMgr::SetScreen("charselect");
    return;
  }
  // From here on the step has failed. The dialog keeps the reason on view while the code below
  // picks the screen.
  GlueOpenStatus("OKAY", text);
  g_glue.pendingOp = GLUEOP_NONE;
  if (code == RESPONSE_CANCELLED) {
    // The flag is raised before the disconnect call, so that it already stands whenever the loss
    // is reported.
    g_glue.expectDisconnect = 1;
    ClientServices_Disconnect();
  }
  // A refused authentication leads back to the login screen, and just from the character list;
  // from another screen the player stays there. Other failures, the cancelled one included, show
  // the character screen with an emptied list, since the old entries belong to no live connection.
  if (code == AUTH_FAILED) {
    if (SStrCmpI(g_glue.currentScreen, "charselect", SSTR_UNBOUNDED) == 0) CGlueMgr::SetScreen("login");
  } else {
    GlueResetCharacters();
    CGlueMgr::SetScreen("charselect");
  }
}

// This runs over several polls. It waits for the loading screen, then takes the interface down and
// enters the world once, then waits for the file reads, and at last sends the character login.
// uiUnloaded tells the phases apart: once it is set, the middle step is skipped.
void PollEnterWorld() {
  if (!GlueShellLoadingScreenIsShown()) return;
  if (!g_glue.uiUnloaded) {
    // The entry goes with the interface: what the entry step needs is copied first.
    const CharacterSelectionDisplay* entry = g_glue.enterWorldCharacter;
    CHARACTER_INFO info = entry ? entry->info : CHARACTER_INFO();
    // The guid is kept in the shared state because the login at the end may come in a later poll,
    // when this local copy is gone.
    g_glue.enterWorldGUID = info.guid;
    CGlueMgr::UnloadGlueUI();
    g_glue.enterWorldCharacter = nullptr;
    if (!GlueShellEnterWorld(info.map, info.position)) {
      // No world to enter: back to the character list, with the shell's reason.
      CGlueMgr::LoadGlueUI(true);
      // The interface is loaded before the loading screen goes, and the list is filled and the
      // dialog opened last, when there are screens to receive them.
      GlueShellLoadingScreenDisable();
      CGlueMgr::SetScreen("charselect");
      CharacterSelection::CharacterListReceived();
      GlueOpenStatus("OKAY", ClientWorldEntryFailure());
      return;
    }
  }
  // The poll that entered the world falls through to here too. With reads still pending, pendingOp
  // stays as it is and the next idle asks again.
  if (GlueShellReadsPending()) return;
  // Ending the operation here makes the login below go out a single time.
  g_glue.pendingOp = GLUEOP_NONE;
  GlueMusicPlay(nullptr);
  ClientServices_LoginCharacter(g_glue.enterWorldGUID);
}

}  // namespace

void GlueResetCharacters() {
  CharacterSelection::ClearList();
  CharacterSelection::DetachScene();
  CharacterSelection::Select(-1);
}

// The services' status is read once and shared by the cases; a nonzero result means success.
// Without a connection, complete stays false, so the network cases keep waiting. Login and patch
// follow their own state and ignore these values.
void GluePollOperation() {
  int32_t op = COP_NONE, result = 0, code = 0;
  const char* text = "";
  bool complete = false;
  if (ClientServices_GetCurrentConnection()) complete = ClientServices_GetStatus(&op, &text, &result, &code);
  switch (g_glue.pendingOp) {
    case GLUEOP_LOGIN: PollLogin(); break;
    case GLUEOP_PATCH: Patch::Poll(); break;
    case GLUEOP_CONNECT: PollConnect(complete, op, text, result, code); break;
    case GLUEOP_CHARACTER_LIST:
      // The operation is checked at every poll here, while the realm list and the creation check
      // it after a success.
      CheckOp(op == COP_GET_CHARACTERS, "op == COP_GET_CHARACTERS");
      GlueSignalText(GLUE_UPDATE_STATUS_DIALOG, text);
      if (!complete) break;
      // The operation ends before the signals go out, so that an operation started in answer to
      // one of them is not wiped afterwards. The cases below keep the same order.
      g_glue.pendingOp = GLUEOP_NONE;
      if (result) {
        GlueSignal(GLUE_CLOSE_STATUS_DIALOG);
        CharacterSelection::CharacterListReceived();
      } else {
        GlueOpenStatus("OKAY", text);
      }
      break;
    case GLUEOP_REALM_LIST:
      GlueSignalText(GLUE_UPDATE_STATUS_DIALOG, text);
      if (!complete) break;
      g_glue.pendingOp = GLUEOP_NONE;
      if (result) {
        CheckOp(op == COP_GET_REALMS, "op == COP_GET_REALMS");
        GlueSignal(GLUE_CLOSE_STATUS_DIALOG);
        GlueSignal(GLUE_OPEN_REALM_LIST);
      } else {
        GlueOpenStatus("OKAY", text);
      }
      break;
    case GLUEOP_CREATE_CHARACTER:
      GlueSignalText(GLUE_UPDATE_STATUS_DIALOG, text);
      if (!complete) break;
      g_glue.pendingOp = GLUEOP_NONE;
      if (result) {
        CheckOp(op == COP_CREATE_CHARACTER, "op == COP_CREATE_CHARACTER");
        GlueSignal(GLUE_CLOSE_STATUS_DIALOG);
        GlueSignal(GLUE_SELECT_LAST_CHARACTER);
        CGlueMgr::SetScreen("charselect");
      } else {
        GlueOpenStatus("OKAY", text);
      }
      break;
    case GLUEOP_DELETE_CHARACTER:
      GlueSignalText(GLUE_UPDATE_STATUS_DIALOG, text);
      if (!complete) break;
      // Failed or not, the list is fetched again.
      g_glue.pendingOp = GLUEOP_NONE;
      // The old position may lie past the end of the shorter list, so the selection returns to the
      // first entry.
      CharacterSelection::Select(0);
      // This makes the character list the pending operation and puts its own text in the dialog,
      // so a failed deletion's text gives way to it.
      CGlueMgr::GetCharacterList();
      break;
    case GLUEOP_ENTER_WORLD: PollEnterWorld(); break;
    case GLUEOP_LOGIN_FAILED: GlueOpenStatus("OKAY", text); break;
    default: break;
  }
}

// ---- login

void CGlueMgr::DefaultServerLogin(const char* account, const char* password) {
  // A login is ignored before the terms are accepted and while another operation runs, so a second
  // press cannot start a second login.
  if (!g_glue.tosAccepted || g_glue.pendingOp != GLUEOP_NONE) return;
  if (!account || !*account) {
    GlueOpenStatus("OKAY", GlueText("LOGIN_ENTER_NAME"));
    return;
  }
  if (!password || !*password) {
    GlueOpenStatus("OKAY", GlueText("LOGIN_ENTER_PASSWORD"));
    return;
  }
  // The reset must come before the request. A FAILED state left from the last attempt would make
  // LoginResponse drop each new report, and equal pairs of -1 keep UpdateLoginStatus silent until
  // the first one arrives.
  g_glue.loginState = g_glue.loginResult = g_glue.shownLoginState = g_glue.shownLoginResult = -1;
  g_glue.loginAuthenticated = 0;
  g_glue.pendingOp = GLUEOP_LOGIN;
  SStrCopy(g_glue.accountName, account, sizeof(g_glue.accountName));
  // The name is upper-cased before it is sent, so "Anna" logs in as "ANNA"; the same buffer later
  // serves the registry values.
  SStrUpper(g_glue.accountName);
  // The dialog opens with its button and no text; UpdateLoginStatus supplies the texts as the
  // states come in.
  GlueOpenStatus("CANCEL", nullptr);
  ClientServices_Login(g_glue.accountName, password);
}

// A report is just recorded here, and PollLogin acts on it at the next idle. The log line is
// written before the early return, so reports that are dropped still reach the log.
void CGlueMgr::LoginResponse(uint32_t state, uint32_t result, const char* text) {
  char stateName[32], resultName[32];
  GlueLoginStateName(int32_t(state), stateName, sizeof(stateName));
  GlueLoginResultName(int32_t(result), resultName, sizeof(resultName));
  ConnectionLogPrintf("KRESK: state: %s result: %s %s", stateName, resultName, text ? text : "");
  // A login's first failure is the one to show: the disconnect that follows it
  // reports a second, general one, and both often arrive before the next idle.
  if (g_glue.loginState == LOGIN_STATE_FAILED) return;
  // Kept apart from loginState, which the next report may overwrite before the idle poll reads it.
  if (state == LOGIN_STATE_AUTHENTICATED) g_glue.loginAuthenticated = 1;
  g_glue.loginState = int32_t(state);
  g_glue.loginResult = int32_t(result);
}

// ---- the realm and its queue

void GlueStartRealmConnect() {
  // Unlike ChangeRealm, this start gives way to a pending operation instead of cancelling it.
  if (g_glue.pendingOp != GLUEOP_NONE) return;
  const char* account = ClientServices_GetAccountName();
  SStrCopy(g_glue.accountName, account ? account : "", sizeof(g_glue.accountName));
  g_glue.pendingOp = GLUEOP_CONNECT;
  ClientServices_Connect();
}

// A tick of 0 marks an unused sample, so clearing the ticks makes UpdateQueuePositionAt gather
// three reports again before it estimates.
void CGlueMgr::QueueReset() {
  memset(g_glue.queuePosition, 0, sizeof(g_glue.queuePosition));
  memset(g_glue.queueTicks, 0, sizeof(g_glue.queueTicks));
  g_glue.queueEstimate = 0;
}

void CGlueMgr::UpdateQueuePosition(uint32_t position) { UpdateQueuePositionAt(position, OsGetTickCount()); }

// Index 0 is the newest of three samples, each with the tick of its last report. Positions 10, 9
// and 8 at ticks 1000, 3000 and 5000 give 4000 ms over 2 places, 2000 ms per place, and an
// estimate of 8 * 2000 = 16000 ms.
void CGlueMgr::UpdateQueuePositionAt(uint32_t position, uint32_t now) {
  int32_t value = int32_t(position);
  // Until the history is full, even a repeated position takes a new sample. After that a repeat
  // just moves the newest tick on, so standing still raises the estimate: position 8 again at tick
  // 7000 gives 6000 / 2 * 8 = 24000 ms.
  if (value != g_glue.queuePosition[0] || g_glue.queueTicks[2] == 0) {
    g_glue.queuePosition[2] = g_glue.queuePosition[1];
    g_glue.queuePosition[1] = g_glue.queuePosition[0];
    g_glue.queueTicks[2] = g_glue.queueTicks[1];
    g_glue.queueTicks[1] = g_glue.queueTicks[0];
    g_glue.queuePosition[0] = value;
  }
  g_glue.queueTicks[0] = now;
  // The position must have dropped since the oldest sample. This keeps the divisor above 0;
  // otherwise the earlier estimate stands.
  if (g_glue.queueTicks[2] != 0 && g_glue.queuePosition[0] < g_glue.queuePosition[2]) {
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x100 is 512 ms.
    int64_t perPlace = int64_t(g_glue.queueTicks[0] - g_glue.queueTicks[2]) /
                       (int64_t(g_glue.queuePosition[2]) - g_glue.queuePosition[0]);
    // The product is formed in 64 bits and capped, so a long queue cannot turn the estimate
    // negative.
    int64_t estimate = perPlace * value;
    g_glue.queueEstimate = estimate > INT32_MAX ? INT32_MAX : int32_t(estimate);
  }
}

int32_t CGlueMgr::GetQueueEstimate() { return g_glue.queueEstimate; }

// The queue texts are data: each is a format only when it takes the one number given.
void CGlueMgr::QueueText(const char* status, uint32_t now, char* text, uint32_t chars) {
  char line[256];
  // An estimate of 0 means that none could be made yet.
  if (g_glue.queueEstimate < 1) {
    SStrCopy(line, GlueText("QUEUE_TIME_LEFT_UNKNOWN"), sizeof(line));
  } else {
    // The estimate dates from the last report, so the time since then is taken off. An estimate of
    // 150000 ms read 30000 ms later leaves 120000, shown as 2 minutes; 119999 would show 1, and
    // 59999 shows 59 seconds.
    int64_t remaining = int64_t(g_glue.queueEstimate) - int64_t(uint32_t(now - g_glue.queueTicks[0]));
    const char* format = GlueText(remaining > 59999 ? "QUEUE_TIME_LEFT" : "QUEUE_TIME_LEFT_SECONDS");
    // Under a minute the seconds left are shown (never below 0).
    int32_t number = remaining > 59999 ? int32_t(remaining / 60000) : int32_t(remaining > 0 ? remaining / 1000 : 0);
    if (SStrPosCheckArgs(format, "I"))
      SStrPosPrintf(line, sizeof(line), format, number);
    else
      SStrCopy(line, format, sizeof(line));
  }
  snprintf(text, chars, "%s\n%s", status ? status : "", line);
}

void CGlueMgr::ChangeRealm(const REALM_INFO* realm) {
  if (!realm) return;
  // The name is set ahead of both paths, so that the connection made now or after the disconnect
  // goes to the new realm.
  ClientServices_SetRealmName(realm->name);
  if (ClientServices_IsConnected()) {
    g_glue.expectDisconnect = 1;
    // No connect is made on this path: the flag leaves it for after the old connection's loss.
    g_glue.reconnectAfterDisconnect = 1;
    ClientServices_Disconnect();
    return;
  }
  // A connect while another operation runs first ends that one.
  if (!ClientServices_GetConnection()->m_statusComplete) ClientServices_CancelOperation();
  // Set directly, because GlueStartRealmConnect would refuse while the operation just cancelled is
  // still marked as pending.
  g_glue.pendingOp = GLUEOP_CONNECT;
  GlueOpenStatus("CANCEL", nullptr);
  ClientServices_Connect();
}

// Without showDialog no dialog is opened at the start, but the poll still sends its text updates
// and opens one for a failure.
void CGlueMgr::GetRealmList(bool showDialog) {
  g_glue.pendingOp = GLUEOP_REALM_LIST;
  if (showDialog) GlueOpenStatus("CANCEL", GlueText("REALM_LIST_IN_PROGRESS"));
  ClientServices_GetConnection()->GetRealmList(nullptr);
}

void CGlueMgr::CancelRealmListQuery() {
  // A cancel that comes late, when the list has arrived or another operation has begun, must not
  // end that other operation.
  if (g_glue.pendingOp != GLUEOP_REALM_LIST) return;
  ClientServices_CancelOperation();
  g_glue.pendingOp = GLUEOP_NONE;
}

// ---- characters and the world

void CGlueMgr::GetCharacterList() {
  if (g_glue.pendingOp == GLUEOP_LOGIN_FAILED) return;
  g_glue.pendingOp = GLUEOP_CHARACTER_LIST;
  GlueOpenStatus("CANCEL", GlueText("CHAR_LIST_RETRIEVING"));
  ClientServices_GetConnection()->GetCharacters();
}

void CGlueMgr::CreateCharacter(const CHARACTER_CREATE_INFO* info) {
  if (!info) return;
  g_glue.pendingOp = GLUEOP_CREATE_CHARACTER;
  GlueOpenStatus("CANCEL", GlueText("CHAR_CREATE_IN_PROGRESS"));
  // The record may come from anywhere: the name sent is cut at its buffer.
  char name[CHARACTER_CREATE_NAME_CHARS];
  SStrCopy(name, info->name, sizeof(name));
  // The services receive the looks as nine bytes told apart by position alone, so this order must
  // not change.
  const uint8_t record[9] = {info->race,      info->classId,   info->sex,        info->skin,  info->face,
                             info->hairStyle, info->hairColor, info->facialHair, info->outfit};
  ClientServices_CreateCharacter(name, record);
}

void CGlueMgr::DeleteCharacter(uint64_t guid) {
  if (guid == 0) return;
  g_glue.pendingOp = GLUEOP_DELETE_CHARACTER;
  GlueOpenStatus("CANCEL", GlueText("CHAR_DELETE_IN_PROGRESS"));
  ClientServices_GetConnection()->DeleteCharacter(guid);
}

// This checks the selection and puts up the loading screen; PollEnterWorld does the entry itself
// over the following polls.
void CGlueMgr::EnterWorld() {
  CharacterSelectionDisplay* entry = CharacterSelection::Entry(CharacterSelection::SelectionIndex());
  // A pointer into the character list, not a copy: the entry has to live until PollEnterWorld has
  // read it.
  g_glue.enterWorldCharacter = entry;
  if (!entry) return;
  entry->itemsDirty = 1;
  if (!ClientServices_IsConnected()) {
    // Nothing would happen at the press: the player is told why, and the list stays.
    GlueOpenStatus("OKAY", GlueText("DISCONNECTED"));
    return;
  }
  // Bit 2 of the flags bars the character: 6 is refused, 3 is not.
  if (entry->info.flags & 4) {
    GlueOpenStatus("OKAY", GlueText("CHAR_LOGIN_DISABLED"));
    return;
  }
  // PollConnect compares the saved account at the next login and keeps this position if it is the
  // same one.
  SRegSaveValue(GLUE_REGISTRY_KEY, "LastCharacter", 0, CharacterSelection::SelectionIndex());
  SRegSaveString(GLUE_REGISTRY_KEY, "LastAccount", 0, g_glue.accountName);
  GlueShellFlushCaches();
  GlueShellLoadingScreenEnable(int32_t(entry->info.map));
  g_glue.pendingOp = GLUEOP_ENTER_WORLD;
}

// The login link is closed whether or not the realm connection was up.
void CGlueMgr::DisconnectFromServer() {
  if (ClientServices_IsConnected()) {
    g_glue.expectDisconnect = 1;
    ClientServices_Disconnect();
  }
  ClientServices_DisconnectLogin();
}

// ---- the status dialog's button

void CGlueMgr::StatusDialogClick() {
  // One button serves as both cancel and okay, and the pending operation decides which. With none
  // pending, the click acknowledges a finished one.
  switch (g_glue.pendingOp) {
    case GLUEOP_NONE: ClientServices_RunCompletionCallback(); break;
    case GLUEOP_LOGIN:
      ClientServices_DisconnectLogin();
      g_glue.pendingOp = GLUEOP_NONE;
      break;
    // pendingOp is kept on purpose: PollConnect has to see the cancelled status, since its failure
    // path does the disconnect and changes the screen.
    case GLUEOP_CONNECT: ClientServices_CancelOperation(); break;
    case GLUEOP_CHARACTER_LIST:
      ClientServices_CancelOperation();
      g_glue.pendingOp = GLUEOP_NONE;
      // Without a list the character screen has nothing to show, so the player goes back to the
      // login.
      SetScreen("login");
      break;
    case GLUEOP_REALM_LIST:
    case GLUEOP_CREATE_CHARACTER:
    case GLUEOP_DELETE_CHARACTER:
    case GLUEOP_ENTER_WORLD:
      ClientServices_CancelOperation();
      g_glue.pendingOp = GLUEOP_NONE;
      break;
    case GLUEOP_LOGIN_FAILED:
      // GetCharacterList refuses to start while the failure is pending: the
      // acknowledged failure ends first, or the button would never lead anywhere.
      g_glue.pendingOp = GLUEOP_NONE;
      GetCharacterList();
      break;
    default: break;
  }
}
