// The pre-game screens' program side against the test login and world server on
// 127.0.0.1: the glue manager drives the landed client services through every step
// a player's screens take, and every failure the server can cause ends in a text.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "CGlueMgr.h"
#include "CGlueMgrInternal.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "GlueTestSupport.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);

class GlueLoopback : public GlueTest {
protected:
  void TearDown() override {
    GlueTest::TearDown();
    LoginTestServerStop(&m_server);
  }
  // Starts the server in mode and points the services at it.
  void Start(const char* mode, const char* realm = "Test Realm") {
    ASSERT_TRUE(LoginTestServerStart(mode, "PLAYER", "PASSWORD", &m_server));
    std::string address = "127.0.0.1:" + std::to_string(m_server.port);
    ClientServices_SetRealmListAddress(address.c_str());
    ClientServices_SetRealmName(realm);
    CGlueMgr::SetScreen("login");
  }
  // Runs the poll and idle events until pred holds or 10 s pass.
  bool Pump(const std::function<bool()>& pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      ClientServices_PollNet();
      CGlueMgr::Idle(nullptr, nullptr);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  bool Idle() { return CGlueMgr::GetPendingOp() == GLUEOP_NONE; }
  // The text of the last OKAY dialog, "" for none.
  std::string LastOkay() const {
    for (auto e = g_glueEvents.rbegin(); e != g_glueEvents.rend(); ++e)
      if (e->name == "OPEN_STATUS_DIALOG" && e->arg1 == "OKAY") return e->arg2;
    return "";
  }
  bool LogIn() {
    CGlueMgr::DefaultServerLogin("player", "password");
    return Pump(
        [this] { return Idle() && CGlueMgr::GetPendingOp() == GLUEOP_NONE && Saw("SET_GLUE_SCREEN", "charselect"); });
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  LoginTestServer m_server;
};

}  // namespace

TEST_F(GlueLoopback, LogsInConnectsListsCharactersAndSurvivesTheDrop) {
  Start("world");
  std::string before = ConnectionLog();
  ASSERT_TRUE(LogIn()) << Events();
  EXPECT_EQ(LastOkay(), "");
  EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "CANCEL"));
  EXPECT_STREQ(CGlueMgr::GetAccountName(), "PLAYER");
  EXPECT_TRUE(ClientServices_IsConnected());
  // One line per state, and the connecting state once.
  std::string log = ConnectionLog().substr(before.size());
  EXPECT_EQ(Count(log, "KRESK: state: LOGIN_STATE_CONNECTING "), 1u) << log;
  EXPECT_EQ(Count(log, "KRESK: state: LOGIN_STATE_AUTHENTICATED "), 1u) << log;
  EXPECT_EQ(Count(log, "KRESK: state: REALM_LIST_CONNECTED "), 1u) << log;

  ClearEvents();
  CGlueMgr::GetCharacterList();
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  EXPECT_TRUE(Saw("CHARACTER_LIST_UPDATE"));
  ASSERT_EQ(CharacterSelection::Count(), 2u);
  EXPECT_STREQ(CharacterSelection::Entry(1)->info.name, "Beta");
  EXPECT_TRUE(Run("n = GetNumCharacters() name = GetCharacterInfo(1)"));
  EXPECT_EQ(Global("n"), "2");
  EXPECT_EQ(Global("name"), "Alpha");

  // Entering the world without world modules returns to the list with a text.
  ClearEvents();
  CGlueMgr::EnterWorld();
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "charselect"));
  EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "OKAY"));

  // The server goes away: the screens hear it.
  ClearEvents();
  LoginTestServerStop(&m_server);
  ASSERT_TRUE(Pump([this] { return Saw("DISCONNECTED_FROM_SERVER"); }));
  EXPECT_FALSE(ClientServices_IsConnected());
}

// A first login names no realm: the realm connection fails with its text.
TEST_F(GlueLoopback, FirstLoginWithoutARealm) {
  Start("world", "No Server Selected");
  CGlueMgr::DefaultServerLogin("player", "password");
  ASSERT_TRUE(Pump([this] { return LastOkay() != ""; }));
  EXPECT_EQ(LastOkay(), "Realm not found");
  ASSERT_TRUE(Pump([this] { return Saw("SET_GLUE_SCREEN", "charselect"); }));
}

TEST_F(GlueLoopback, WrongPasswordShowsTheFailureText) {
  Start("world");
  CGlueMgr::DefaultServerLogin("player", "wrong");
  ASSERT_TRUE(Pump([this] { return LastOkay() != ""; }));
  EXPECT_TRUE(LastOkay() == "Wrong password" || LastOkay() == "Unknown account") << LastOkay();
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(Saw("SET_GLUE_SCREEN", "charselect"));
}

// Every way the servers can fail ends in a failure text and leaves nothing pending.
TEST_F(GlueLoopback, ServerFaultsEndInAText) {
  struct Case {
    const char* mode;
    bool listToo;  // the login succeeds; the character list fails
  } cases[] = {{"zero_b", false},     {"short_n", false},    {"bad_m2", false},
               {"drop_login", false}, {"cut_realms", false}, {"short_enum", true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Start(c.mode);
    ClearEvents();
    CGlueMgr::DefaultServerLogin("player", "password");
    if (c.listToo) {
      ASSERT_TRUE(Pump([this] { return Idle() && Saw("SET_GLUE_SCREEN", "charselect"); })) << c.mode;
      CGlueMgr::GetCharacterList();
    }
    ASSERT_TRUE(Pump([this] { return Idle() && LastOkay() != ""; })) << c.mode << ": " << Events();
    EXPECT_FALSE(LastOkay().empty()) << c.mode;
    EXPECT_EQ(CharacterSelection::Count(), 0u) << c.mode;
  }
}

// Answers out of order and unasked-for answers reach no assertion: the path completes.
TEST_F(GlueLoopback, AnswersOutOfOrderAreDropped) {
  Start("disorder");
  ASSERT_TRUE(LogIn()) << Events();
  CGlueMgr::GetCharacterList();
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  EXPECT_EQ(CharacterSelection::Count(), 2u);
  EXPECT_EQ(LastOkay(), "");
}

TEST_F(GlueLoopback, ElevenCharactersAreKeptAsTen) {
  Start("eleven");
  ASSERT_TRUE(LogIn()) << Events();
  CGlueMgr::GetCharacterList();
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  EXPECT_EQ(CharacterSelection::Count(), 10u);
  EXPECT_STREQ(CharacterSelection::Entry(9)->info.name, "Hero9");
}

TEST_F(GlueLoopback, QueuePositionsReachTheDialog) {
  Start("queue");
  ASSERT_TRUE(LogIn()) << Events();
  // While the queue runs the status has no text of its own: the dialog shows the time left.
  bool queued = false;
  for (const GlueEvent& e : g_glueEvents)
    if (e.name == "UPDATE_STATUS_DIALOG" && e.arg1 == "\nTime left unknown") queued = true;
  EXPECT_TRUE(queued) << Events();
  EXPECT_EQ(g_glue.queuePosition[0], 2);
  EXPECT_EQ(g_glue.queuePosition[1], 3);
}

// A character made on the creation screen reaches the server as its creation
// message; the list asked for afterwards ends with it, and the same name again is
// refused with a text.
TEST_F(GlueLoopback, CreatedCharacterEndsTheList) {
  Start("world");
  ASSERT_TRUE(LogIn()) << Events();
  ClearEvents();
  ASSERT_TRUE(Run("CreateCharacter('Gamma')"));
  EXPECT_EQ(CGlueMgr::GetPendingOp(), GLUEOP_CREATE_CHARACTER);
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  int32_t op = 0, result = 0, code = 0;
  const char* text = nullptr;
  ClientServices_GetStatus(&op, &text, &result, &code);
  EXPECT_EQ(code, CHAR_CREATE_SUCCESS);
  EXPECT_EQ(LastOkay(), "");
  EXPECT_TRUE(Saw("SELECT_LAST_CHARACTER"));
  EXPECT_TRUE(Saw("SET_GLUE_SCREEN", "charselect"));

  CGlueMgr::GetCharacterList();
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  ASSERT_EQ(CharacterSelection::Count(), 3u);
  EXPECT_STREQ(CharacterSelection::Entry(2)->info.name, "Gamma");
  EXPECT_EQ(CharacterSelection::Entry(2)->info.classId, 1u);  // the design's class

  ClearEvents();
  ASSERT_TRUE(Run("CreateCharacter('gamma')"));
  ASSERT_TRUE(Pump([this] { return Idle(); }));
  EXPECT_TRUE(Saw("OPEN_STATUS_DIALOG", "OKAY"));
  EXPECT_FALSE(Saw("SELECT_LAST_CHARACTER"));
}
