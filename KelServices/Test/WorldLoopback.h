// Takes the client services into the world of the local test server (mode world):
// login with the SRP proof, realm list, world connection, session proof, character
// list, then the login of the first character ("Alpha"). The services are initialised
// by the caller; the handlers a test needs are registered before, so that nothing the
// server sends after the character login is missed.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientServices/ClientServices.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "TestConnection.h"

// The readiness signals are taken by the network threads only: blocked before any starts.
inline const bool g_worldLoopbackSignalsBlocked = (NetBlockReadinessSignals(), true);

// Runs the poll event until pred holds or 10 s pass.
inline bool WorldLoopbackPoll(const std::function<bool()>& pred) {
  return NetTestWait(
      pred, [] { ClientServices_PollNet(); }, 10000);
}

// The server of one test, stopped however the test ends.
struct WorldLoopbackServer {
  LoginTestServer server;
  ~WorldLoopbackServer() { LoginTestServerStop(&server); }
};

// Starts the server with the request log in logPath and extra arguments, and enters
// its world. False (with the step in *failed) when a step does not complete.
inline bool WorldLoopbackEnter(LoginTestServer* server, const std::string& logPath, std::vector<const char*> extra,
                               std::string* failed) {
  extra.insert(extra.begin(), {"--log", logPath.c_str()});
  extra.push_back(nullptr);
  *failed = "start";
  if (!LoginTestServerStartWith("world", "ALICE", "PASSWORD", extra.data(), server)) return false;
  ClientConnection* conn = ClientServices_GetConnection();
  const std::string address = "127.0.0.1:" + std::to_string(server->port);
  ClientServices_SetRealmListAddress(address.c_str());
  ClientServices_SetRealmName("Test Realm");
  *failed = "login";
  // The account name is known once the login is through.
  ClientServices_ClearAccountName();
  ClientServices_Login("alice", "password");
  if (!WorldLoopbackPoll([] { return ClientServices_GetAccountName() != nullptr; })) return false;
  auto complete = [conn] { return conn->m_statusComplete == 1; };
  *failed = "connect";
  ClientServices_Connect();
  if (!WorldLoopbackPoll(complete) || conn->m_statusCode != RESPONSE_CONNECTED) return false;
  *failed = "session proof";
  ClientServices_Authenticate("alice", "password");
  if (!WorldLoopbackPoll(complete) || conn->m_statusCode != AUTH_OK) return false;
  *failed = "character list";
  conn->GetCharacters();
  if (!WorldLoopbackPoll(complete) || ClientServices_GetNumCharacters() == 0) return false;
  *failed = "character login";
  ClientServices_LoginCharacter(conn->m_characterList.Index(0).guid);
  ClientServices_SetInWorld(1);
  failed->clear();
  return true;
}

// The server's request log so far.
inline std::string WorldLoopbackLog(const std::string& logPath) {
  std::ifstream in(logPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
