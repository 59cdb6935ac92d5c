/*
 * Forwards free-function calls from the rest of the client to one ClientConnection and keeps the
 * state shared around it: the hook table, account and character names, status text and console
 * settings. ClientServices_Initialize must come first, because most calls go through Current(),
 * which asserts that a connection is set. ClientServices_PollNet then drives everything that
 * arrives: login notifications, the realm fetch and network events, in that order. Results of an
 * operation are read back with ClientServices_GetStatus. ClientServices_Destroy undoes it all and
 * ends the login session last.
 */
#include "ClientServices/ClientServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServicesInternal.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "SMem.h"
#include "SStrPos.h"

// The owning pointer: allocated in ClientServices_Initialize and freed in ClientServices_Destroy.
ClientConnection* g_clientConnection = nullptr;
// Set to the owned connection, but cleared earlier: Shutdown still runs with it set, the
// destructor with it null.
ClientConnection* s_currentConnection = nullptr;

namespace {

// Borrowed, not copied: the caller's string must stay alive until another is set or the services
// are destroyed.
const char* s_characterName = nullptr;
void (*s_beforeLogout)() = nullptr;
char s_accountName[CLIENT_ACCOUNT_NAME] = {};
// Kept apart from the text so that an empty account name differs from none, which is reported as
// null.
bool s_accountNameSet = false;
// GetStatus hands out this buffer, so its text lasts only until the next call that fills it.
char s_statusText[CLIENT_STATUS_TEXT] = {};
CLIENTSERVICESHOOKS s_hooks = {};

ClientConnection* Current() {
  CLIENT_ASSERT(s_currentConnection, "s_currentConnection");
  return s_currentConnection;
}

}  // namespace

void ClientServicesSetHooks(const CLIENTSERVICESHOOKS* hooks) {
  if (hooks)
    s_hooks = *hooks;
  else
    s_hooks = CLIENTSERVICESHOOKS();
}

// The result is never null, so callers need to test only the single entries.
const CLIENTSERVICESHOOKS* ClientServicesHooks() { return &s_hooks; }

// ---- life cycle

const char* ClientServices_Initialize(const CLIENT_LOGIN_DATA* data) {
  // A second call without a Destroy between reuses the object and only initializes it again.
  if (!g_clientConnection)
    g_clientConnection = new (SMemAlloc(sizeof(ClientConnection), __FILE__, __LINE__, 0)) ClientConnection;
  CLIENT_ASSERT(g_clientConnection, "g_clientConnection");
  CLIENT_LOGIN_DATA zero = {};
  g_clientConnection->Initialize(data ? data : &zero);
  s_currentConnection = g_clientConnection;
  ConsoleCommandRegister("logout", ClientServices_LogoutCommand, 5, nullptr);
  // Asking for the address also creates the realmList setting when it does not exist yet.
  return ClientServices_GetRealmListAddress();
}

void ClientServices_Destroy() {
  // The command goes first, so the console cannot call into a connection that is being taken down.
  ConsoleCommandUnregister("logout");
  if (g_clientConnection) g_clientConnection->Shutdown();
  s_currentConnection = nullptr;
  s_characterName = nullptr;
  if (g_clientConnection) {
    // The object was built by placement new in SMemAlloc memory, so it needs an explicit
    // destructor call and SMemFree instead of delete.
    g_clientConnection->~ClientConnection();
    SMemFree(g_clientConnection, __FILE__, __LINE__, 0);
    g_clientConnection = nullptr;
  }
  // The connection's realm fetch may hold the login adapter as its receiver, so the adapter must
  // outlive the connection.
  ClientServicesDestroyLogin();
}

// ---- messages

int32_t ClientServices_SendMessage(CDataStore* msg) {
  // Having no connection is an ordinary case here, reported as 0; 1 means only that the message
  // was handed to the network layer.
  if (!s_currentConnection) return 0;
  NetClientSend(s_currentConnection, msg);
  return 1;
}

void ClientServices_SetMessageHandler(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param) {
  CLIENT_ASSERT(s_currentConnection, "s_currentConnection");
  CLIENT_ASSERT(handler, "handler");
  NetClientSetMessageHandler(s_currentConnection, msgId, handler, param);
}

void ClientServices_ClearMessageHandler(NETMESSAGE msgId) {
  CLIENT_ASSERT(s_currentConnection, "s_currentConnection");
  NetClientClearMessageHandler(s_currentConnection, msgId);
}

void ClientServices_PollNet() {
  // The login session is polled even without a connection; the connection is tested afterwards, so
  // a change made by a notification is seen.
  ClientServicesPollLogin();
  if (!s_currentConnection) return;
  s_currentConnection->PollRealmList();
  NetClientPollEvents(s_currentConnection);
}

void ClientServices_GetNetStats(float* recvKBps, float* sentKBps, uint32_t* latency) {
  NetClientGetNetStats(Current(), recvKBps, sentKBps, latency);
}

// ---- operations

void ClientServices_Connect() {
  if (s_hooks.queueReset) s_hooks.queueReset();
  Current()->Connect(nullptr);
}

void ClientServices_Authenticate(const char* account, const char* password) {
  Current()->Authenticate(account, password);
}

void ClientServices_CreateCharacter(const char* name, const uint8_t record[9]) {
  Current()->CreateCharacter(name, record);
}

void ClientServices_LoginCharacter(uint64_t guid) { Current()->LoginCharacter(guid); }

// Ends the operation with result 0 but leaves a running realm fetch alone; RealmList::Poll drops
// its outcome if it arrives after this.
void ClientServices_CancelOperation() { Current()->CompleteOperation(0, RESPONSE_CANCELLED); }

bool ClientServices_Disconnect() {
  ClientConnection* conn = Current();
  if (!conn->m_connected) return false;
  NetClientDisconnect(conn);
  return true;
}

// ---- queries

bool ClientServices_GetStatus(int32_t* op, const char** text, int32_t* result, int32_t* code) {
  ClientConnection* conn = Current();
  if (op) *op = conn->m_currentOp;
  if (result) *result = conn->m_lastResult;
  if (code) *code = conn->m_statusCode;
  if (!conn->m_statusComplete) {
    if (text) *text = "";
    return false;
  }
  const char* name = ClientStatusName(conn->m_statusCode);
  const char* local = name && s_hooks.getText ? s_hooks.getText(name) : nullptr;
  if (!local) {
    // A code without a name or a localised text is shown as its number, such as "(12)" for 12.
    snprintf(s_statusText, sizeof(s_statusText), "(%i)", conn->m_statusCode);
  } else if (conn->m_statusCode == AUTH_WAIT_QUEUE && SStrPosCheckArgs(local, "I")) {
    // The text is data (scripts may replace it): used as a format only when it fits.
    SStrPosPrintf(s_statusText, sizeof(s_statusText), local, conn->m_queuePosition);
  } else {
    // The text is passed as an argument, so a percent sign in it is printed as it stands.
    snprintf(s_statusText, sizeof(s_statusText), "%s", local);
  }
  if (text) *text = s_statusText;
  return true;
}

const char* ClientServices_GetStatusName(int32_t code) {
  // Codes below 1 or from NUM_CLIENT_STATUS on get an empty text and are never looked up.
  return code >= 1 && code < NUM_CLIENT_STATUS ? ClientStatusName(code) : "";
}

uint32_t ClientServices_GetQueuePosition() { return Current()->m_queuePosition; }

bool ClientServices_IsConnected() { return Current()->m_connected != 0; }

bool ClientServices_IsCurrentConnection(const ClientConnection* connection) {
  CLIENT_ASSERT(connection, "client");
  return connection == s_currentConnection;
}

ClientConnection* ClientServices_GetConnection() { return Current(); }

ClientConnection* ClientServices_GetCurrentConnection() { return s_currentConnection; }

const char* ClientServices_GetAccountName() { return s_accountNameSet ? s_accountName : nullptr; }

void ClientServices_SetAccountName(const char* name) {
  CLIENT_ASSERT(name, "accountName");
  strncpy(s_accountName, name, CLIENT_ACCOUNT_NAME - 1);
  // strncpy writes no zero when the name fills the space, so the last byte is set here; longer
  // names are cut to CLIENT_ACCOUNT_NAME - 1 characters.
  s_accountName[CLIENT_ACCOUNT_NAME - 1] = 0;
  s_accountNameSet = true;
}

void ClientServices_ClearAccountName() {
  memset(s_accountName, 0, sizeof(s_accountName));
  s_accountNameSet = false;
}

const char* ClientServices_GetCharacterName() { return s_characterName; }

void ClientServices_SetBeforeLogout(void (*callback)()) { s_beforeLogout = callback; }

void ClientRunBeforeLogout() {
  if (s_beforeLogout) s_beforeLogout();
}

void ClientServices_SetCharacterName(const char* name) { s_characterName = name; }

void ClientServices_RunCompletionCallback() { Current()->RunCompletionCallback(); }

// ---- settings

// The setting is looked up each time, not kept: the console's variables may be destroyed
// and made again (a test's world entry and exit), and a kept pointer would outlive them.
static CVar* RealmListVar() {
  CVar* var = CVar_LookupRegistered("realmList");
  if (!var) {
    var =
        CVar_Register("realmList", "Address of realm list server", 0, CLIENT_DEFAULT_REALM_LIST, nullptr, 6, false, 0);
    // Runs only when the variable has just been made, and after it exists, so the file can replace
    // the default.
    ConsoleCommandExecute("run realmlist.ktf", false);
  }
  return var;
}

const char* ClientServices_GetRealmListAddress() {
  CVar* var = RealmListVar();
  // An empty result is usable: ClientSplitAddress puts the default login server in its place.
  return var && var->m_stringValue ? var->m_stringValue : "";
}

void ClientServices_SetRealmListAddress(const char* text) {
  // RealmListVar has already run the settings file if it was needed, so the file cannot overwrite
  // the address set here.
  if (CVar* var = RealmListVar()) CVar_Set(var, text, true, false, false);
}

void ClientServices_SetRealmName(const char* name) {
  CVar* var = CVar_Lookup("realmName");
  // Only the setter creates this variable; until then ClientServices_GetRealmName returns an empty
  // text.
  if (!var) var = CVar_Register("realmName", "Name of the realm to enter", 0, "", nullptr, 6, false, 0);
  if (var) CVar_Set(var, name, true, false, false);
}

const char* ClientServices_GetRealmName() {
  CVar* var = CVar_Lookup("realmName");
  return var && var->m_stringValue ? var->m_stringValue : "";
}

// ---- realms and characters

uint32_t ClientServices_GetNumRealms() { return Current()->m_realmList.Count(); }

uint32_t ClientServices_EnumerateRealms(REALMENUMPROC fcn, void* arg) {
  ClientConnection* conn = Current();
  CLIENT_ASSERT(fcn, "fcn");
  // The count is read again on each pass, so a callback that shortens the list does not lead past
  // its end.
  for (uint32_t i = 0; i < conn->m_realmList.Count(); ++i) fcn(&conn->m_realmList.Index(i), arg);
  return conn->m_realmList.Count();
}

const REALM_INFO* ClientServices_GetRealmInfo(uint32_t index) {
  ClientConnection* conn = Current();
  // The pointer leads into the list itself and must not be kept across a new fetch, which refills
  // it.
  return index < conn->m_realmList.Count() ? &conn->m_realmList.Index(index) : nullptr;
}

uint32_t ClientServices_GetCurrentRealm() { return Current()->m_realmIndex; }

uint32_t ClientServices_GetNumCharacters() { return Current()->m_characterList.Count(); }

uint32_t ClientServices_EnumerateCharacters(CHARACTERENUMPROC fcn, void* arg) {
  ClientConnection* conn = Current();
  CLIENT_ASSERT(fcn, "fcn");
  for (uint32_t i = 0; i < conn->m_characterList.Count(); ++i) fcn(&conn->m_characterList.Index(i), arg);
  return conn->m_characterList.Count();
}

// ---- world and logout

void ClientServices_SetInWorld(int32_t value) {
  ClientConnection* conn = Current();
  // The operation is completed first and for any value, zero included; only then does the flag
  // change.
  conn->CompleteOperation(1, CHAR_LOGIN_SUCCESS);
  conn->m_inWorld = value;
}

// Does not use Current(), so it may be asked before Initialize or after Destroy and then answers
// false.
bool ClientServices_IsInWorld() { return s_currentConnection && s_currentConnection->m_inWorld != 0; }

void ClientServices_RequestLogout(bool instant) { Current()->RequestLogout(false, instant); }

void ClientServices_ForceLogout() { Current()->RequestLogout(false, true); }

void ClientServices_Quit() { Current()->RequestLogout(true, false); }

// Sends the wish only: the pending mark stays until the server's acknowledgement clears it.
void ClientServices_CancelLogout() { ClientSendEmpty(Current(), CMSG_LOGOUT_CANCEL); }

bool ClientServices_IsLogoutPending() { return Current()->m_logoutPending != 0; }

void ClientServices_LeaveWorld() {
  // Leaves locally without telling the server; unlike RequestLogout, no message is sent and the
  // before-logout callback does not run.
  Current()->LeaveWorldState();
  if (s_hooks.leaveWorld) s_hooks.leaveWorld(1, 1, 0);
}

void ClientServices_SendScreenshotNotice() { ClientSendEmpty(Current(), CMSG_SCREENSHOT); }

int32_t ClientServices_LogoutCommand(const char* command, const char* arguments) {
  // Outside the world the command does nothing, yet still returns 1.
  if (ClientServices_IsInWorld()) ClientServices_ForceLogout();
  return 1;
}
