// ClientConnection: the client's one world connection and the state of the pre-game
// operations that run over it and over the login server: connect (realm list, then
// the chosen realm), session authentication, the character list, character creation,
// deletion and log-in, and the logout. At most one operation runs at a time; it ends
// with a result (1 success) and a status code, and its completion callback runs once.
//
// Threads: main thread only. The realm-list fetch's link notifies on network and
// timer threads; RealmList carries those notifications here (PollRealmList).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "ClientServices/ClientStatus.h"
#include "Net/NetClient.h"

class CDataStore;
class LoginResponse;
class RealmList;

#define CLIENT_ACCOUNT_NAME 64u
#define CLIENT_SESSION_KEY 40u
#define CLIENT_BUILD 3810u

// What the login session hands over once the account is authenticated.
struct CLIENT_LOGIN_DATA {
  char accountName[CLIENT_ACCOUNT_NAME];
  uint32_t loginValue;  // returned by the login server with its accepted proof
  uint8_t sessionKey[CLIENT_SESSION_KEY];
};
static_assert(sizeof(CLIENT_LOGIN_DATA) == 108, "the login data is 108 bytes");

#define REALM_NAME_CHARS 256u
#define REALM_ADDRESS_CHARS 32u

struct REALM_INFO {
  uint8_t index = 0;
  int32_t kind = 0;
  uint8_t flags = 0;
  char name[REALM_NAME_CHARS] = {};
  char address[REALM_ADDRESS_CHARS] = {};  // "host:port" for NetClientConnect
  uint32_t value = 0;
};

#define CHARACTER_NAME_CHARS 48u
#define CHARACTER_SLOTS 20u

struct CHARACTER_INFO {
  uint64_t guid = 0;
  char name[CHARACTER_NAME_CHARS] = {};
  uint8_t race = 0;     // ChrRaces id
  uint8_t classId = 0;  // ChrClasses id
  uint8_t sex = 0;      // 0, 1 (2 none)
  uint8_t skin = 0;
  uint8_t face = 0;
  uint8_t hairStyle = 0;
  uint8_t hairColor = 0;
  uint8_t facialHair = 0;
  uint8_t level = 0;
  uint32_t zone = 0;  // AreaTable id
  uint32_t map = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  uint32_t guild = 0;  // 0 for none
  uint32_t flags = 0;
  uint32_t exhaustion = 0;  // Exhaustion id (a byte on the wire)
  uint32_t petDisplay = 0;  // CreatureDisplayInfo id, 0 for no pet
  uint32_t petLevel = 0;
  uint32_t petFamily = 0;                        // CreatureFamily id
  uint32_t itemDisplay[CHARACTER_SLOTS] = {};    // per equipment slot, 0 for empty
  uint32_t inventoryType[CHARACTER_SLOTS] = {};  // the byte of each pair, widened
};

// Runs when the current operation completes; object is the callback's owner.
typedef void (*CLIENTCOMPLETIONPROC)(void* object);

// Kinds of ClientConnection::HandleRealmList.
enum REALM_FETCH_KIND : int32_t {
  REALM_FETCH_REPLY = 0,
  REALM_FETCH_REJECTED = 1,
  REALM_FETCH_LOGON_FAILED = 2,
  REALM_FETCH_LOGON_DOWN = 3,
  REALM_FETCH_LOST = 4,
};

class ClientConnection : public NetClient {
public:
  ClientConnection();
  ~ClientConnection() override;

  void Shutdown() override;
  int32_t HandleConnected() override;
  int32_t HandleDisconnected() override;
  int32_t HandleConnectFailed() override;
  using NetClient::Initialize;
  // Fails a running operation, initialises the message layer once, registers the
  // services' handlers and keeps a copy of data. 1, or 0 when the layer failed.
  virtual int32_t Initialize(const CLIENT_LOGIN_DATA* data);

  void BeginOperation(int32_t op, int32_t code, CLIENTCOMPLETIONPROC callback = nullptr, void* object = nullptr);
  void CompleteOperation(int32_t result, int32_t code);
  void FailOperation(int32_t code) { CompleteOperation(0, code); }
  void RunCompletionCallback();

  // Realm list and world connect. receiver gets the fetch's link states (null: the
  // client services' own).
  void Connect(LoginResponse* receiver);
  void GetRealmList(LoginResponse* receiver);
  // reply reads from just behind the login server reply's first u32.
  void HandleRealmList(int32_t kind, CDataStore* reply);
  void ConnectToRealm();
  // Applies what the running fetch heard; ends a finished fetch. Main thread.
  void PollRealmList();

  // Session authentication. The server's challenge may arrive before Authenticate
  // is called (it comes right after the connect): it is kept and answered when the
  // step starts, so the step does not depend on when it is called.
  void Authenticate(const char* account, const char* password);
  void CompleteAuthentication(int32_t code);
  void HandleChallenge(uint32_t serverSeed);
  // Whether the running operation is op (a server answer for another is dropped).
  bool IsRunning(int32_t op) const { return !m_statusComplete && m_currentOp == op; }

  // Characters. record: the creation screen's nine bytes.
  void GetCharacters();
  void CreateCharacter(const char* name, const uint8_t record[9]);
  void DeleteCharacter(uint64_t guid);
  void LoginCharacter(uint64_t guid);

  void RequestLogout(bool quit, bool instant);
  void LeaveWorldState();

  int32_t m_initialized = 0;
  int32_t m_connected = 0;
  int32_t m_characterLoginSent = 0;
  int32_t m_statusComplete = 1;
  int32_t m_lastResult = 1;
  int32_t m_currentOp = COP_NONE;
  int32_t m_statusCode = RESPONSE_SUCCESS;
  int32_t m_inWorld = 0;
  uint8_t m_quitAfterLogout = 0;
  uint8_t m_logoutPending = 0;
  CLIENT_LOGIN_DATA m_loginData = {};
  TSFixedArray<CHARACTER_INFO> m_characterList;
  TSFixedArray<REALM_INFO> m_realmList;
  uint32_t m_realmIndex = 0;
  uint32_t m_queuePosition = 0;
  uint32_t m_serverSeed = 0;
  uint8_t m_challengePending = 0;  // a challenge arrived before the authenticate step
  uint8_t m_sessionSent = 0;       // the session proof went out on this connection
  CLIENTCOMPLETIONPROC m_completionProc = nullptr;
  void* m_completionObject = nullptr;
  RealmList* m_realmFetch = nullptr;  // the running fetch, owned

private:
  void SendSession();
  void StartRealmFetch(LoginResponse* receiver);
  void EndRealmFetch();
};

// The world-protocol handler of the services' messages; param is the connection.
int32_t ClientServicesHandleMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
