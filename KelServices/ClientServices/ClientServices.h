// The client services: the functions through which the pre-game screens and the game
// reach the network. They own the world connection (g_clientConnection), the login
// session and the realm-list setting, let every module send messages and register
// message handlers, and run the pre-game operations of ClientConnection.
//
// Threads: main thread only. ClientServices_PollNet, run from the poll event, applies
// what the network threads queued: the world connection's events, the login session's
// notifications and the realm-list fetch's.
#pragma once

#include <cstdint>

#include "ClientServices/ClientConnection.h"

#define CLIENT_LOGIN_PORT 3724u
// No login server is known to the build: installations name theirs in "realmlist.ktf".
// The reserved ".invalid" name can never reach a host by accident.
#define CLIENT_DEFAULT_REALM_LIST "logon.kelvoran.invalid"
#define CLIENT_STATUS_TEXT 256u

// The modules above the services that they report to (the glue manager's, see
// GlueServicesHooks). Each may be null: the report is dropped, a text is not found.
struct CLIENTSERVICESHOOKS {
  void (*logLine)(const char* text);                                     // the glue manager's log
  void (*loginStatus)(uint32_t state, uint32_t code, const char* text);  // login and realm-list states
  void (*queueUpdate)(uint32_t position);                                // log-in queue position
  void (*queueReset)();                                                  // forget the queue history
  const char* (*getText)(const char* key);                               // localised text, null when none
  void (*leaveWorld)(int32_t a, int32_t b, int32_t c);                   // the application leaves the world
  void (*transferData)(const uint8_t* bytes, uint16_t count);            // a piece of the offered file
  // The server's answer to a logout request: its wait runs (quitting: the quit's) or,
  // not running, it refused; null shows nothing.
  void (*logoutAnswer)(int32_t running, int32_t quitting);
};
// Installs the table (copied); null restores the empty one.
void ClientServicesSetHooks(const CLIENTSERVICESHOOKS* hooks);
const CLIENTSERVICESHOOKS* ClientServicesHooks();

extern ClientConnection* g_clientConnection;

// Life cycle. Initialize returns the realm-list address.
const char* ClientServices_Initialize(const CLIENT_LOGIN_DATA* data);
void ClientServices_Destroy();

// Messages.
int32_t ClientServices_SendMessage(CDataStore* msg);
void ClientServices_SetMessageHandler(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param);
void ClientServices_ClearMessageHandler(NETMESSAGE msgId);
void ClientServices_PollNet();
void ClientServices_GetNetStats(float* recvKBps, float* sentKBps, uint32_t* latency);

// Login session.
void ClientServices_Login(const char* account, const char* password);
bool ClientServices_IsLoginBusy();
void ClientServices_DisconnectLogin();
void ClientServices_SendLoginProof(const uint8_t input[20]);
void ClientServices_SetLoginData(const CLIENT_LOGIN_DATA* data);
// The file the login server offers (name, size, MD5) and the answers to its offer.
// Main thread: the details are the main thread's copy of the last offer applied by
// the poll, whole and stable until the next poll; none ("", 0, null) before the
// current login's offer has been applied, also when the server asked for a patch
// without offering one yet.
bool ClientServices_HasTransferOffer();
const char* ClientServices_GetTransferFileName();
uint64_t ClientServices_GetTransferSize();
const uint8_t* ClientServices_GetTransferDigest();
void ClientServices_ReplyTransfer(bool accept, uint64_t offset);
void ClientServices_CancelTransfer();

// Pre-game operations.
void ClientServices_Connect();
void ClientServices_Authenticate(const char* account, const char* password);
void ClientServices_CreateCharacter(const char* name, const uint8_t record[9]);
void ClientServices_LoginCharacter(uint64_t guid);
void ClientServices_CancelOperation();
bool ClientServices_Disconnect();

// Queries.
bool ClientServices_GetStatus(int32_t* op, const char** text, int32_t* result, int32_t* code);
const char* ClientServices_GetStatusName(int32_t code);
uint32_t ClientServices_GetQueuePosition();
bool ClientServices_IsConnected();
bool ClientServices_IsCurrentConnection(const ClientConnection* connection);
ClientConnection* ClientServices_GetConnection();
ClientConnection* ClientServices_GetCurrentConnection();
const char* ClientServices_GetAccountName();
void ClientServices_SetAccountName(const char* name);
void ClientServices_ClearAccountName();
const char* ClientServices_GetCharacterName();
void ClientServices_SetCharacterName(const char* name);
void ClientServices_RunCompletionCallback();

// Settings.
const char* ClientServices_GetRealmListAddress();
void ClientServices_SetRealmListAddress(const char* text);
void ClientServices_SetRealmName(const char* name);
const char* ClientServices_GetRealmName();

// Realms and characters.
typedef void (*REALMENUMPROC)(const REALM_INFO* realm, void* arg);
typedef void (*CHARACTERENUMPROC)(const CHARACTER_INFO* character, void* arg);
uint32_t ClientServices_GetNumRealms();
uint32_t ClientServices_EnumerateRealms(REALMENUMPROC fcn, void* arg);
const REALM_INFO* ClientServices_GetRealmInfo(uint32_t index);
uint32_t ClientServices_GetCurrentRealm();
uint32_t ClientServices_GetNumCharacters();
uint32_t ClientServices_EnumerateCharacters(CHARACTERENUMPROC fcn, void* arg);

// World and logout.
void ClientServices_SetInWorld(int32_t value);
bool ClientServices_IsInWorld();
void ClientServices_RequestLogout(bool instant);
// Runs just before a logout request is sent (the account data's flush); null for none.
void ClientServices_SetBeforeLogout(void (*callback)());
void ClientServices_ForceLogout();
void ClientServices_Quit();
void ClientServices_CancelLogout();
bool ClientServices_IsLogoutPending();
void ClientServices_LeaveWorld();
void ClientServices_SendScreenshotNotice();
int32_t ClientServices_LogoutCommand(const char* command, const char* arguments);

// The session proof's digest: SHA-1 over the account name (without its zero), four
// zero bytes, the client seed, the server seed (both little-endian) and the key.
void ClientServicesSessionDigest(const char* account, uint32_t clientSeed, uint32_t serverSeed,
                                 const uint8_t key[CLIENT_SESSION_KEY], uint8_t digest[20]);
