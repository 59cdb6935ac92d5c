/*
 * Runs a real client against a local test server inside one process. StartClient installs hooks,
 * tables and script strings, EnterTheWorld starts the server and walks the login steps, and
 * StopWorld and StopClient undo both. Progress happens only inside Poll, which pumps the network,
 * the movement pass and the due timers until a predicate holds, so the waiting helpers are built
 * on it. The timer list and the movement flag are file-wide, shared by the hook functions and the
 * fixture.
 */
#include "PlayerLoopback.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "ClientHooks.h"
#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "DBCacheInstances.h"
#include "DBCacheNet.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameObjectClientHooks.h"
#include "GameUITarget.h"
#include "KelConnectionNet.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "RecordingModel.h"
#include "SampleTestTables.h"
#include "ScriptEvents.h"
#include "SpellMessages.h"
#include "SpellTable.h"
#include "TestClientServices.h"
#include "TestConnection.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitMovement.h"
#include "UnitTimerDouble.h"

namespace {

// The comma expression makes the call run during static initialization, before main starts a test;
// the stored true only gives it a variable to initialize.
const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);
// Set once the movement globals exist (the world entry's movement step).
bool s_moving = false;

// The units' event timers, run by the test's frame loop on the real clock.
struct PendingTimer {
  uint32_t id;
  std::chrono::steady_clock::time_point due;
  UNITTIMERFUNC handler;
  uint64_t guid;
};
std::vector<PendingTimer> s_timers;
uint32_t s_nextTimer = 1;

uint32_t AddTimer(uint32_t delayMs, UNITTIMERFUNC handler, uint64_t guid) {
  s_timers.push_back(
      {s_nextTimer, std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), handler, guid});
  return s_nextTimer++;
}
void KillTimer(uint32_t id) {
  s_timers.erase(std::remove_if(s_timers.begin(), s_timers.end(), [id](const PendingTimer& t) { return t.id == id; }),
                 s_timers.end());
}
// Goes negative for a timer that is overdue but not yet run; 0 also stands for an id that is not
// in the list.
float TimerSecondsLeft(uint32_t id) {
  for (const PendingTimer& t : s_timers)
    if (t.id == id) return std::chrono::duration<float>(t.due - std::chrono::steady_clock::now()).count();
  return 0.0f;
}
// Fires the timers that are due (a handler may add or kill others).
void RunTimers() {
  // Read once per pass, so a timer a handler re-arms with a positive delay waits for a later pass
  // instead of looping here.
  auto now = std::chrono::steady_clock::now();
  for (size_t i = 0; i < s_timers.size();) {
    if (s_timers[i].due > now) {
      ++i;
      continue;
    }
    // Copied and erased before the call: the handler may grow or shrink the vector, which would
    // invalidate a reference into it, and a timer must not fire twice.
    PendingTimer timer = s_timers[i];
    s_timers.erase(s_timers.begin() + long(i));
    timer.handler(timer.guid);
    // The handler may have shifted the entries, so the index is stale and the scan restarts.
    i = 0;
  }
}
const UNITTIMERDOUBLE kTimers = {AddTimer, KillTimer, TimerSecondsLeft};

}  // namespace

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only an unset variable falls back to the test's own mode; one set to an empty string is used as
// it is.
std::string PlayerLoopback::Mode() const {
  const char* mode = getenv("KEL_LOOPBACK_MODE");
  return mode ? mode : m_defaultMode;
}

void PlayerLoopback::StartClient(const char* name) {
  ClientTestInitializeFiles();
  SampleTestLoadTables();
  ClientHooksInstall();
  GameObjectClientSetHooks(nullptr);
  recmodel::Install();
  UnitTimerDoubleSet(&kTimers);
  MovementSetClock(nullptr);
  MovementSetHooks(ClntMovementHooks());
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  std::string strings = ReadFile(KEL_SAMPLE_SOURCE "/Interface/FrameXML/GlobalStrings.lua");
  // A failed ASSERT returns from this helper only, leaving m_log unset; the calling test goes on
  // unless it checks for the failure.
  ASSERT_FALSE(strings.empty());
  FrameScript_ExecuteText(strings.c_str(), "GlobalStrings.lua");
  m_log = ::testing::TempDir() + name + "-loopback-server-" + std::to_string(getpid()) + ".log";
  // ServerSaid searches the whole file, so lines left under the same name and process id would
  // match falsely.
  std::remove(m_log.c_str());
}

void PlayerLoopback::StopWorld() {
  m_events.Stop();
  // A later Poll then skips the movement pass but still pumps the network and timers.
  s_moving = false;
  // The hub's target goes with the world (the interface's unload clears it).
  GameUISetTarget(0, false);
}

void PlayerLoopback::StopClient() {
  PlayerClientShutdown();
  PlayerShutdown();
  SpellClientShutdown();
  UnitCombatShutdown();
  SpellTableShutdown();
  DBCache_UnregisterHandlers();
  ClntObjectsLeaveWorld();
  DBCacheSetHooks(nullptr);
  ClientServices_Destroy();
  ClientServices_ClearAccountName();
  LoginTestServerStop(&m_server);
  recmodel::Uninstall();
  ClientHooksRemove();
  MovementSetHooks(nullptr);
  UnitTimerDoubleSet(nullptr);
  // The list outlives the fixture; a timer left in it would fire in the next test's Poll.
  s_timers.clear();
}

bool PlayerLoopback::Poll(const std::function<bool()>& pred, int timeoutMs) {
  return NetTestWait(
      pred,
      [] {
        ClientServices_PollNet();
        if (s_moving) ClntMovementIdleEvent(nullptr, nullptr);
        RunTimers();
      },
      timeoutMs);
}

bool PlayerLoopback::Complete() { return ClientServices_GetConnection()->m_statusComplete == 1; }

// Rereads the log on each pass and matches text written at any time since StartClient, not just
// since this call.
bool PlayerLoopback::ServerSaid(const char* text, int timeoutMs) {
  return Poll([&] { return ReadFile(m_log).find(text) != std::string::npos; }, timeoutMs);
}

// The predicate stays false, so frames keep running for the whole time, unlike a plain sleep.
void PlayerLoopback::Wait(int ms) {
  Poll([] { return false; }, ms);
}

bool PlayerLoopback::Seen(const char* text, int timeoutMs) {
  return Poll([&] { return m_events.Seen().find(text) != std::string::npos; }, timeoutMs);
}

void PlayerLoopback::EnterTheWorld() {
  const char* const extra[] = {"--log", m_log.c_str(), nullptr};
  ASSERT_TRUE(LoginTestServerStartWith(Mode().c_str(), "ALICE", "PASSWORD", extra, &m_server));
  ClientServices_Initialize(nullptr);
  // The port is known only once the server has started.
  std::string address = "127.0.0.1:" + std::to_string(m_server.port);
  ClientServices_SetRealmListAddress(address.c_str());
  ClientServices_SetRealmName("test realm");
  ClientServices_Login("alice", "password");
  ASSERT_TRUE(Poll([] { return ClientServices_GetAccountName() != nullptr; }));
  ClientServices_Connect();
  ASSERT_TRUE(Poll(Complete));
  ClientServices_Authenticate("alice", "password");
  ASSERT_TRUE(Poll(Complete));
  ClientServices_GetConnection()->GetCharacters();
  ASSERT_TRUE(Poll(Complete));
  static const DBCACHEHOOKS caches = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                                      ClientServices_ClearMessageHandler};
  DBCacheSetHooks(&caches);
  DBCache_RegisterHandlers();
  ClntObjectsEnterWorld(ClientServices_GetConnection(), 0);
  ClntMovementInitialize("");
  UnitMovementReset();
  // From here each Poll runs the movement pass, which needs the globals set up just above.
  s_moving = true;
  SpellTableInitialize();
  UnitCombatInitialize();
  SpellClientInitialize();
  PlayerInitialize();
  PlayerClientInitialize();
  // Sent last, after the modules are initialized, and not waited for: the caller polls for the
  // character to appear.
  ClientServices_LoginCharacter(kCharacter);
}

CGPlayer_C* PlayerLoopback::Player() { return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kCharacter)); }
