// libFuzzer harness of the server messages before the world: an input is a list of
// steps on a fresh connection of the client services: the session challenge and
// its answer, the character list, the answers to creation, deletion and log-in, the
// logout answers, the login server's realm list (and its failures), with the
// operations they answer started, the authentication and the logout asked for, and
// the lists read back between. Any crash or sanitizer report is a fault: a
// malformed message is dropped with a log line.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ClientServices/ClientServicesInternal.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FuzzOsFiles.h"
#include "TestClientServices.h"

namespace {

const NETMESSAGE kMessages[] = {SMSG_AUTH_CHALLENGE,  SMSG_AUTH_RESPONSE,   SMSG_CHAR_ENUM,
                                SMSG_CHAR_CREATE,     SMSG_CHAR_DELETE,     SMSG_CHARACTER_LOGIN_FAILED,
                                SMSG_LOGOUT_RESPONSE, SMSG_LOGOUT_COMPLETE, SMSG_LOGOUT_CANCEL_ACK};
const int32_t kOperations[][2] = {{COP_AUTHENTICATE, CSTATUS_AUTHENTICATING},
                                  {COP_GET_CHARACTERS, CHAR_LIST_RETRIEVING},
                                  {COP_CREATE_CHARACTER, CHAR_CREATE_IN_PROGRESS},
                                  {COP_DELETE_CHARACTER, CHAR_DELETE_IN_PROGRESS},
                                  {COP_LOGIN_CHARACTER, CHAR_LOGIN_IN_PROGRESS},
                                  {COP_GET_REALMS, REALM_LIST_IN_PROGRESS},
                                  {COP_WAIT_QUEUE, AUTH_WAIT_QUEUE}};

const char* GetText(const char* key) { return strcmp(key, "AUTH_WAIT_QUEUE") == 0 ? "Position in queue: %u" : nullptr; }

uint8_t Next(const uint8_t*& p, const uint8_t* end) { return p < end ? *p++ : 0; }

// A body of the next length (two bytes) from the steps.
std::vector<uint8_t> Body(const uint8_t*& p, const uint8_t* end) {
  size_t n = Next(p, end);
  n |= size_t(Next(p, end)) << 8;
  if (n > size_t(end - p)) n = size_t(end - p);
  std::vector<uint8_t> body(p, p + n);
  p += n;
  return body;
}

// What the read-backs add up, so that their reads are not optimised away.
volatile size_t s_read;

// Every list entry read back as the screens do.
void ReadBack(ClientConnection* conn) {
  for (uint32_t i = 0; i <= ClientServices_GetNumRealms(); ++i) {
    if (const REALM_INFO* realm = ClientServices_GetRealmInfo(i))
      s_read = s_read + strlen(realm->name) + strlen(realm->address);
  }
  ClientServices_EnumerateCharacters([](const CHARACTER_INFO* c, void*) { s_read = s_read + strlen(c->name); },
                                     nullptr);
  int32_t op = 0, result = 0, code = 0;
  const char* text = nullptr;
  ClientServices_GetStatus(&op, &text, &result, &code);
  if (text) s_read = s_read + strlen(text);
  if (const char* name = ClientServices_GetStatusName(conn->m_statusCode)) s_read = s_read + strlen(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No Logs folder: the connection log's lines are made, but a long run does not fill
  // the disk with them.
  FuzzStartOsFiles("PreWorldMessageFuzz");
  ConsoleCommandInitialize();
  CLIENTSERVICESHOOKS hooks = {};
  hooks.getText = GetText;
  ClientServicesSetHooks(&hooks);
  ClientServices_Initialize(nullptr);
  atexit([] {
    ClientServices_Destroy();
    CVar_Destroy();
    ConsoleCommandDestroy();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  // The connection as a fresh one is, save for a socket: what it sends goes nowhere.
  ClientConnection* conn = ClientServices_GetConnection();
  conn->CompleteOperation(1, RESPONSE_SUCCESS);
  conn->m_characterList.Clear();
  conn->m_realmList.Clear();
  conn->m_inWorld = 0;
  conn->m_logoutPending = 0;
  conn->m_challengePending = 0;
  conn->m_sessionSent = 0;
  conn->m_connected = 1;
  while (p < end) {
    uint8_t step = Next(p, end);
    switch (step % 6) {
      case 0: {
        std::vector<uint8_t> body = Body(p, end);
        TestMessage msg(body);
        ClientServicesHandleMessage(conn, kMessages[(step >> 3) % 9], 0, &msg);
        break;
      }
      case 1: {
        const int32_t* op = kOperations[(step >> 3) % 7];
        conn->BeginOperation(op[0], op[1]);
        break;
      }
      case 2: {
        std::vector<uint8_t> body = Body(p, end);
        TestMessage msg(body);
        conn->HandleRealmList(int32_t((step >> 3) % 5), (step & 0x80) ? nullptr : &msg);
        break;
      }
      case 3:
        if (conn->m_statusComplete) conn->Authenticate("fuzz", "secret");
        break;
      case 4:
        conn->m_inWorld = (step >> 3) & 1;
        conn->RequestLogout((step >> 4) & 1, (step >> 5) & 1);
        break;
      default: {
        uint32_t count = ClientServices_GetNumCharacters();
        conn->LoginCharacter(count ? conn->m_characterList.Index(Next(p, end) % count).guid : 0);
        break;
      }
    }
    conn->RunCompletionCallback();
    ReadBack(conn);
  }
  return 0;
}
