// The whole pre-game path on 127.0.0.1: the account logs in to the test login server
// with the SRP proof, the realm list is fetched with the session key, the client
// connects to the test world server through its redirect step, proves the session
// and retrieves the character list, all driven through the client services.
#include "ClientServices/ClientServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Login/Login.h"
#include "TestClientServices.h"
#include "TestConnection.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

class ClientServicesLoopback : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ClientTestInitializeFiles(); }
  void SetUp() override { ClientTestInstallHooks(); }
  void TearDown() override {
    ClientServices_Destroy();
    ClientServicesSetHooks(nullptr);
    LoginTestServerStop(&server);
  }
  // Runs the poll event until pred holds or 10 s pass.
  static bool PollUntil(const std::function<bool()>& pred) {
    return NetTestWait(
        pred, [] { ClientServices_PollNet(); }, 10000);
  }
  static bool Complete() { return ClientServices_GetConnection()->m_statusComplete == 1; }
  static bool HasState(uint32_t state) {
    return std::find(g_record.states.begin(), g_record.states.end(), state) != g_record.states.end();
  }

  LoginTestServer server;
};

}  // namespace

TEST_F(ClientServicesLoopback, LogsInFetchesRealmsConnectsAndListsCharacters) {
  ASSERT_TRUE(LoginTestServerStart("world", "ALICE", "PASSWORD", &server));
  ASSERT_NE(server.redirectPort, 0);
  ClientServices_Initialize(nullptr);
  ClientConnection* conn = ClientServices_GetConnection();
  std::string address = "127.0.0.1:" + std::to_string(server.port);
  ClientServices_SetRealmListAddress(address.c_str());
  ClientServices_SetRealmName("test realm");

  ClientServices_Login("alice", "password");
  ASSERT_TRUE(PollUntil([] { return ClientServices_GetAccountName() != nullptr; }));
  EXPECT_STREQ(ClientServices_GetAccountName(), "alice");
  EXPECT_EQ(conn->m_loginData.loginValue, 0x1234u);

  ClientServices_Connect();
  ASSERT_TRUE(PollUntil(Complete));
  EXPECT_EQ(conn->m_statusCode, RESPONSE_CONNECTED);
  EXPECT_EQ(conn->m_lastResult, 1);
  EXPECT_EQ(ClientServices_GetNumRealms(), 2u);
  EXPECT_EQ(ClientServices_GetCurrentRealm(), 0u);
  EXPECT_TRUE(ClientServices_IsConnected());

  ClientServices_Authenticate("alice", "password");
  ASSERT_TRUE(PollUntil(Complete));
  EXPECT_EQ(conn->m_statusCode, AUTH_OK);
  EXPECT_EQ(conn->m_lastResult, 1);

  conn->GetCharacters();
  ASSERT_TRUE(PollUntil(Complete));
  EXPECT_EQ(conn->m_statusCode, CHAR_LIST_RETRIEVED);
  ASSERT_EQ(ClientServices_GetNumCharacters(), 2u);
  EXPECT_STREQ(conn->m_characterList.Index(1).name, "Beta");
  EXPECT_EQ(conn->m_characterList.Index(0).guid, 0x100000001u);

  // The login and realm-list notifications were applied by the poll event.
  EXPECT_TRUE(HasState(LOGIN_STATE_AUTHENTICATED));
  EXPECT_TRUE(HasState(REALM_LIST_CONNECTED));
  for (std::thread::id id : g_record.stateThreads) EXPECT_EQ(id, std::this_thread::get_id());
  // One fetch, one outcome: the connect completed exactly once.
  int connects = 0;
  for (const std::string& line : g_record.log)
    if (line.find("Completed: COP_CONNECT") != std::string::npos) ++connects;
  EXPECT_EQ(connects, 1);

  EXPECT_TRUE(ClientServices_Disconnect());
  ASSERT_TRUE(PollUntil([] { return !ClientServices_IsConnected(); }));
}

// The screens authenticate "on the next idle": whatever the poll event did between
// the connect's completion and the authenticate step, the step completes once.
TEST_F(ClientServicesLoopback, AuthenticateStepIndependentOfItsDelay) {
  for (int gapMs : {0, 1, 100}) {
    ASSERT_TRUE(LoginTestServerStart("world", "ALICE", "PASSWORD", &server));
    g_record = ClientTestRecord();
    ClientServices_ClearAccountName();
    ClientServices_Initialize(nullptr);
    ClientConnection* conn = ClientServices_GetConnection();
    std::string address = "127.0.0.1:" + std::to_string(server.port);
    ClientServices_SetRealmListAddress(address.c_str());
    ClientServices_SetRealmName("test realm");
    ClientServices_Login("alice", "password");
    ASSERT_TRUE(PollUntil([] { return ClientServices_GetAccountName() != nullptr; })) << gapMs;
    ClientServices_Connect();
    ASSERT_TRUE(PollUntil(Complete)) << gapMs;
    ASSERT_EQ(conn->m_statusCode, RESPONSE_CONNECTED) << gapMs;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(gapMs);
    do ClientServices_PollNet();
    while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(conn->m_statusCode, RESPONSE_CONNECTED) << gapMs;
    ClientServices_Authenticate("alice", "");
    ASSERT_TRUE(PollUntil(Complete)) << gapMs;
    EXPECT_EQ(conn->m_currentOp, COP_AUTHENTICATE) << gapMs;
    EXPECT_EQ(conn->m_statusCode, AUTH_OK) << gapMs;
    int connects = 0, connecting = 0;
    for (const std::string& line : g_record.log)
      if (line.find("Completed: COP_CONNECT") != std::string::npos) ++connects;
    for (uint32_t state : g_record.states)
      if (state == LOGIN_STATE_CONNECTING) ++connecting;
    EXPECT_EQ(connects, 1) << gapMs;
    EXPECT_EQ(connecting, 1) << gapMs;
    EXPECT_TRUE(ClientServices_Disconnect());
    ASSERT_TRUE(PollUntil([] { return !ClientServices_IsConnected(); }));
    ClientServices_Destroy();
    ClientServices_ClearAccountName();
    LoginTestServerStop(&server);
  }
}

// A realm-list server nobody listens at: the fetch reports it cannot connect and
// then that its link is gone, and the operation fails.
TEST_F(ClientServicesLoopback, FailedRealmListConnectAlsoReportsDisconnected) {
  ClientServices_Initialize(nullptr);
  ClientServices_SetRealmListAddress("127.0.0.1:1");
  ClientServices_GetConnection()->GetRealmList(nullptr);
  ASSERT_TRUE(PollUntil(Complete));
  EXPECT_EQ(ClientServices_GetConnection()->m_lastResult, 0);
  ASSERT_TRUE(PollUntil([] { return HasState(REALM_LIST_DISCONNECTED); }));
  auto cant = std::find(g_record.states.begin(), g_record.states.end(), REALM_LIST_CANTCONNECT);
  auto gone = std::find(g_record.states.begin(), g_record.states.end(), REALM_LIST_DISCONNECTED);
  ASSERT_NE(cant, g_record.states.end());
  EXPECT_LT(cant, gone);
}
