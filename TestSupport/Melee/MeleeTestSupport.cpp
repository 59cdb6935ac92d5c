/*
 * Sets up a client world in which melee combat can run without a server, sound or real timers.
 * Updates and combat messages go in through the client's normal dispatch, and what the game code
 * does in answer is caught by hooks and doubles: sounds and impacts as text, outgoing messages as
 * bytes, timers in a table that a test fires by hand, and script events in a Lua string. The hooks
 * are plain functions that reach the running fixture through one global pointer, so only one such
 * world can exist at a time.
 */
#include "MeleeTestSupport.h"

#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerMelee.h"
#include "ScriptEvents.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitCombatHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"

using namespace testupdate;

namespace meleetest {

namespace {

// Set first in SetUp and cleared last in TearDown, because the hooks dereference it without a
// check.
MeleeWorld* s_world;

// Appends each event to the Lua global recorded: an event E with arguments 5 and 7 adds "E:5,7;".
// Arguments that are nil or false are left out, so E with only arg2 = 3 gives "E,3;".
const char kRecord[] =
    "local t = event if arg1 then t = t .. ':' .. tostring(arg1) end "
    "if arg2 then t = t .. ',' .. tostring(arg2) end if arg3 then t = t .. ',' .. tostring(arg3) end "
    "if arg4 then t = t .. ',' .. tostring(arg4) end if arg5 then t = t .. ',' .. tostring(arg5) end "
    "recorded = (recorded or '') .. t .. ';'";

void Call(const std::string& text) { s_world->m_calls.push_back(text); }
// Keeps only the low 16 bits, so the call log stays short: 0xF130000000000012 is logged as 18.
std::string G(uint64_t guid) { return std::to_string(guid & 0xFFFF); }

UNITCLIENTHOOKS UnitHooks() {
  // Hooks not assigned below stay null.
  UNITCLIENTHOOKS h = {};
  h.playUnitSound = [](uint64_t guid, const CreatureSoundDataRec*, uint32_t type, uint32_t, uint32_t) {
    Call("sound " + G(guid) + " " + std::to_string(type));
  };
  h.gameUIGetTarget = GameUIGetTarget;
  h.gameUISetTarget = [](uint64_t guid) { GameUISetTarget(guid, false); };
  h.unitCombatEndVisuals = UnitCombatEndVisuals;
  return h;
}

UNITCOMBATHOOKS CombatHooks() {
  UNITCOMBATHOOKS h = {};
  h.playBlockParry = [](uint64_t victim, bool parry, const AttackerStateInfo&) {
    Call(std::string(parry ? "parry " : "block ") + G(victim));
  };
  h.playWeaponImpact = [](uint64_t attacker, uint64_t victim, bool, bool) {
    Call("impact " + G(attacker) + ">" + G(victim));
  };
  h.playCombatSound = [](int32_t sound, const NQuorrel::C3Vector&) { Call("combat sound " + std::to_string(sound)); };
  return h;
}

// Starting a timer only files it under a fresh id, and stopping one erases it; no time passes by
// itself. The third entry answers 0 for every timer.
const UNITTIMERDOUBLE kTimers = {
    [](uint32_t delay, UNITTIMERFUNC handler, uint64_t guid) {
      s_world->m_timers[++s_world->m_nextTimer] = {delay, handler, guid};
      return s_world->m_nextTimer;
    },
    [](uint32_t id) { s_world->m_timers.erase(id); },
    [](uint32_t) { return 0.0f; },
};

}  // namespace

void MeleeWorld::SetUp() {
  s_world = this;
  UnitTestLoadTables();
  objtest::EnterWorld(&m_client);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  m_events.Start(kRecord);
  // Static, so the table outlives this call and the hooks' pointer to it stays good for every
  // test.
  static const UNITCLIENTHOOKS unitHooks = UnitHooks();
  UnitClientSetHooks(&unitHooks);
  static const UNITCOMBATHOOKS combatHooks = CombatHooks();
  UnitCombatSetHooks(&combatHooks);
  UnitTimerDoubleSet(&kTimers);
  static GAMEUIWORLDHOOKS world = {};
  GameUIWorldSetHooks(&world);
  // Messages from the game UI are copied to a log of their own, apart from those of the net
  // client, and reported as sent with 1; the other two entries do nothing.
  static const GAMEUINETDOUBLE uiNet = {[](CDataStore* msg) {
                                          s_world->m_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
                                          return int32_t(1);
                                        },
                                        [](NETMESSAGE, MESSAGE_HANDLER, void*) {}, [](NETMESSAGE) {}};
  GameUINetDoubleSet(&uiNet);
  NETCLIENTDOUBLE net = {};
  net.send = [](const CDataStore* msg) { s_world->m_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
  NetClientDoubleSet(&net);
  GameUITargetReset();
  // The melee and combat code starts last, when every hook and double is in place to catch what it
  // does.
  PlayerMeleeEnterWorld();
  UnitCombatInitialize();
}

void MeleeWorld::TearDown() {
  // Combat, melee and the objects are shut down while the hooks and doubles still stand, since
  // leaving the world may call them; only then are these taken away.
  UnitCombatShutdown();
  PlayerMeleeLeaveWorld();
  GameUITargetReset();
  objtest::LeaveWorld();
  NetClientDoubleSet(nullptr);
  GameUIWorldSetHooks(nullptr);
  GameUINetDoubleSet(nullptr);
  UnitTimerDoubleSet(nullptr);
  UnitCombatSetHooks(nullptr);
  UnitClientSetHooks(nullptr);
  m_events.Stop();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  s_world = nullptr;
}

CGUnit_C* MeleeWorld::AddUnit(uint64_t guid, uint8_t typeId, float x, Fields fields) {
  Move move;
  move.x = x;
  move.z = 1;
  // emplace adds a field only when the caller has not given it: a health of 40 passed in stays 40,
  // beside the default maximum of 100.
  fields.emplace(UNIT_FIELD_HEALTH, 100);
  fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
  fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
  objtest::DispatchUpdate(&m_client, {Create(guid, typeId, move, fields, 0)});
  return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
}

CGPlayer_C* MeleeWorld::AddActivePlayer(Fields fields) {
  Move move;
  move.z = 1;
  fields.emplace(UNIT_FIELD_HEALTH, 100);
  fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
  fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
  fields.emplace(UNIT_FIELD_BYTES_0, 1);  // race 1, male, mana
  // Flags given by the caller replace this default rather than join it, so they must include
  // kPlayerControlled if the test needs it.
  fields.emplace(UNIT_FIELD_FLAGS, kPlayerControlled);
  objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, move, fields, 0x1)});
  // The melee tests drive the player without the movement code's mover: no
  // heartbeat joins their timers, and the mover's message is not among theirs.
  UnitClearActiveMover();
  m_sent.clear();
  return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
}

void MeleeWorld::Dispatch(const Bytes& message) { objtest::Dispatch(&m_client, message); }

Bytes MeleeWorld::Swing(uint32_t hitInfo, uint64_t attacker, uint64_t victim, int32_t damage, uint32_t state,
                        uint32_t subCount, int32_t blocked, uint32_t specialValue, uint32_t specialSpell) {
  Bytes b;
  b.u32(hitInfo).u64(attacker).u64(victim).u32(uint32_t(damage)).u8(uint8_t(subCount));
  // Every sub-entry carries the full damage, as a float and as an integer, not a share of it:
  // damage 25 with two entries writes 25 in both.
  for (uint32_t i = 0; i < subCount; ++i) b.u32(i).f32(float(damage)).u32(uint32_t(damage)).u32(0);
  b.u32(state).u32(0).u32(specialValue).u32(specialSpell).u32(uint32_t(blocked));
  return b;
}

std::vector<uint32_t> MeleeWorld::SentOpcodes() const {
  std::vector<uint32_t> opcodes;
  for (const std::vector<uint8_t>& msg : m_sent)
    opcodes.push_back(msg.size() >= 4 ? uint32_t(msg[0] | msg[1] << 8 | msg[2] << 16 | msg[3] << 24) : 0);
  return opcodes;
}

bool MeleeWorld::FireFirstTimer() {
  if (m_timers.empty()) return false;
  Timer timer = m_timers.begin()->second;
  // The entry is copied and erased before its handler runs, so the handler may start or stop
  // timers freely, and a timer it starts is left for a later call. The delay plays no part in
  // which one fires.
  m_timers.erase(m_timers.begin());
  timer.handler(timer.guid);
  return true;
}

bool MeleeWorld::Run(const std::string& code) { return FrameScript_ExecuteText(code.c_str(), "test") == 1; }

}  // namespace meleetest
