// The fight of the test world on 127.0.0.1 (Tools/TestServer/test_world_combat.py),
// carried on from the object loopback: the client logs the sample character in with
// the program's own hook tables and the modules the world entry starts, on the
// sample's client tables and global strings. The player object made, the client is
// in the world; the attack on the boar reaches the server as CMSG_ATTACKSWING with
// its GUID and the swings come back as combat-log lines; the sample spell's cast
// goes out as CMSG_CAST_SPELL with its target block, SPELLCAST_START and
// SPELLCAST_STOP fire around the server's 1.5 s, and a second cast in the cooldown
// shows the cooldown error. KEL_LOOPBACK_MODE=bad_combat sends malformed combat and
// spell messages first, which the client drops (the run is also one under the
// address sanitizer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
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
#include "Linux/TestLoginServer.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerMelee.h"
#include "RecordingModel.h"
#include "SampleSpells.h"
#include "SampleTestTables.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "SpellCast.h"
#include "SpellMessages.h"
#include "SpellTable.h"
#include "TestClientServices.h"
#include "TestConnection.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitMovement.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);
const uint64_t kCharacter = 0x100000001ull;
const uint64_t kBoar = SAMPLE_BOAR_GUID;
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
float TimerSecondsLeft(uint32_t id) {
  for (const PendingTimer& t : s_timers)
    if (t.id == id) return std::chrono::duration<float>(t.due - std::chrono::steady_clock::now()).count();
  return 0.0f;
}
// Fires the timers that are due (a handler may add or kill others).
void RunTimers() {
  auto now = std::chrono::steady_clock::now();
  for (size_t i = 0; i < s_timers.size();) {
    if (s_timers[i].due > now) {
      ++i;
      continue;
    }
    PendingTimer timer = s_timers[i];
    s_timers.erase(s_timers.begin() + long(i));
    timer.handler(timer.guid);
    i = 0;
  }
}
const UNITTIMERHOOKS kTimers = {AddTimer, KillTimer, TimerSecondsLeft};

const char* LoopbackMode() {
  const char* mode = getenv("KEL_LOOPBACK_MODE");
  return mode ? mode : "world";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CombatLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    ClientTestInitializeFiles();
    SampleTestLoadTables();
    // The program's tables, but for the world's and the drawing ones: no map and no
    // graphics device here, and models that record.
    ClientHooksInstall();
    ObjectPresentationSetHooks(nullptr);
    GameObjectClientSetHooks(nullptr);
    recmodel::Install();
    UnitTimerSetHooks(&kTimers);
    MovementSetClock(nullptr);
    MovementSetHooks(ClntMovementHooks());
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    std::string strings = ReadFile(KEL_SAMPLE_SOURCE "/Interface/FrameXML/GlobalStrings.lua");
    ASSERT_FALSE(strings.empty());
    FrameScript_ExecuteText(strings.c_str(), "GlobalStrings.lua");
    const char* text = nullptr;
    ASSERT_TRUE(FrameScript_GetGlobalString("COMBATHITSELFOTHER", &text) && text);
    m_events.Start({"SPELLCAST_START", "SPELLCAST_STOP", "SPELLCAST_FAILED", "SPELLCAST_INTERRUPTED",
                    "UI_ERROR_MESSAGE", "CHAT_MSG_COMBAT_SELF_HITS", "CHAT_MSG_COMBAT_CREATURE_VS_SELF_HITS"});
    // One log per process: the modes run side by side.
    m_log = ::testing::TempDir() + "combat-loopback-server-" + std::to_string(getpid()) + ".log";
    std::remove(m_log.c_str());
  }
  void TearDown() override {
    m_events.Stop();
    s_moving = false;
    // The hub's target goes with the world (the interface's unload clears it).
    GameUISetTarget(0, false);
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
    UnitTimerSetHooks(nullptr);
    s_timers.clear();
    FrameScript_Destroy();
  }

  // The network, and once in the world the movement pass of each frame.
  static bool Poll(const std::function<bool()>& pred, int timeoutMs = 10000) {
    return NetTestWait(
        pred,
        [] {
          ClientServices_PollNet();
          if (s_moving) ClntMovementIdleEvent(nullptr, nullptr);
          RunTimers();
        },
        timeoutMs);
  }
  static bool Complete() { return ClientServices_GetConnection()->m_statusComplete == 1; }
  bool ServerSaid(const char* text, int timeoutMs = 10000) {
    return Poll([&] { return ReadFile(m_log).find(text) != std::string::npos; }, timeoutMs);
  }
  static void Wait(int ms) {
    Poll([] { return false; }, ms);
  }
  bool Seen(const char* text, int timeoutMs = 10000) {
    return Poll([&] { return m_events.Seen().find(text) != std::string::npos; }, timeoutMs);
  }

  // Login, realm, character list; the world entry's modules; the character's login.
  void EnterTheWorld() {
    const char* const extra[] = {"--log", m_log.c_str(), nullptr};
    ASSERT_TRUE(LoginTestServerStartWith(LoopbackMode(), "ALICE", "PASSWORD", extra, &m_server));
    ClientServices_Initialize(nullptr);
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
    s_moving = true;
    SpellTableInitialize();
    UnitCombatInitialize();
    SpellClientInitialize();
    PlayerInitialize();
    PlayerClientInitialize();
    ClientServices_LoginCharacter(kCharacter);
  }

  void InTheWorld();
  CGPlayer_C* Player() { return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kCharacter)); }
  CGUnit_C* Boar() { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBoar)); }

  LoginTestServer m_server;
  ScriptEventRecorder m_events;
  std::string m_log;
};

}  // namespace

// The world entered: the player object made (its create block whole: race, class,
// sex, display), the client in the world, the boar there; in mode bad_combat after
// the server's bad messages.
void CombatLoopback::InTheWorld() {
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld());
  ASSERT_TRUE(Poll([this] { return Player() && ClientServices_IsInWorld() && Boar(); }));
  EXPECT_EQ(ClntObjMgrGetActivePlayer(), kCharacter);
  EXPECT_EQ(Boar()->m_obj[UNIT_FIELD_HEALTH], SAMPLE_BOAR_HEALTH);
  if (std::string(LoopbackMode()) == "bad_combat") {
    size_t before = objtest::ConnectionLog().size();
    ASSERT_TRUE(ServerSaid("combat: bad combat messages sent"));
    // Each bad message is read and dropped with a line of connection.log, but for
    // those that name someone else (not-in-range swings, a cooldown, an unknown
    // spell or caster) and the swing of nine sub-damages, whose surplus is read and
    // dropped; the world goes on.
    Wait(1500);
    std::vector<std::string> lines = objtest::ConnectionLog();
    lines.erase(lines.begin(), lines.begin() + long(std::min(before, lines.size())));
    auto naming = [&lines](const char* opcode) {
      return std::count_if(lines.begin(), lines.end(),
                           [opcode](const std::string& line) { return line.find(opcode) != std::string::npos; });
    };
    EXPECT_EQ(naming(" 328"), 5) << lines.size();
    EXPECT_EQ(naming(" 321"), 2);
    EXPECT_EQ(naming(" 302 "), 2);
    EXPECT_EQ(naming(" 303 "), 2);
    EXPECT_GE(lines.size(), 20u);
    EXPECT_NE(Player(), nullptr);
    EXPECT_EQ(Boar()->m_obj[UNIT_FIELD_HEALTH], SAMPLE_BOAR_HEALTH);
  }
}

TEST_F(CombatLoopback, ThePlayerFightsTheBoar) {
  ASSERT_NO_FATAL_FAILURE(InTheWorld());
  // Melee on the selected boar (CMSG_SET_SELECTION): CMSG_ATTACKSWING with its GUID;
  // the server's swings both ways come back as combat-log lines.
  GameUISetTarget(kBoar, false);
  EXPECT_TRUE(ServerSaid("combat: selection 0xf130000000000b01"));
  PlayerStartAttack(Player(), kBoar);
  EXPECT_TRUE(ServerSaid("combat: attack swing request 3f010000010b0000000030f1"));
  EXPECT_TRUE(Seen("CHAT_MSG_COMBAT_SELF_HITS:You hit Sample Boar for 7.")) << m_events.Seen();
  EXPECT_TRUE(Seen("CHAT_MSG_COMBAT_CREATURE_VS_SELF_HITS:Sample Boar hits you for 3.")) << m_events.Seen();
  EXPECT_TRUE(Poll([this] { return Boar()->m_obj[UNIT_FIELD_HEALTH] < SAMPLE_BOAR_HEALTH; }));
  // The wounded boar's model flinches (its blood record is the sample's).
  EXPECT_TRUE(Poll([this] { return Boar()->m_flinchPush.x != 0.0f || Boar()->m_flinchPush.y != 0.0f; }));
  PlayerStopAttack(Player());
  EXPECT_TRUE(ServerSaid("combat: the fight ends: the player stops"));
}

TEST_F(CombatLoopback, ThePlayerCastsTheSampleSpell) {
  ASSERT_NO_FATAL_FAILURE(InTheWorld());
  // The cast: CMSG_CAST_SPELL (2C 01 00 00, the spell id, the unit target block),
  // SPELLCAST_START at the server's start, SPELLCAST_STOP at its release.
  ASSERT_TRUE(SpellCastSpell(SAMPLE_SPELL_BOLT, nullptr, kBoar));
  ASSERT_TRUE(ServerSaid("combat: cast request 2c0100002d0100000200010b0000000030f1"));
  ASSERT_TRUE(ServerSaid("combat: cast 301 at 0xf130000000000b01 starts"));
  EXPECT_TRUE(Seen("SPELLCAST_START:Sample Bolt")) << m_events.Seen();
  EXPECT_TRUE(Seen("SPELLCAST_STOP")) << m_events.Seen();
  ASSERT_TRUE(ServerSaid("combat: cast 301 hits the boar"));

  // A second cast in the 5 s cooldown: the cooldown error on the error line.
  Wait(500);
  SpellCastSpell(SAMPLE_SPELL_BOLT, nullptr, kBoar);
  EXPECT_TRUE(Seen("UI_ERROR_MESSAGE:Spell is not ready yet.")) << m_events.Seen();
}
