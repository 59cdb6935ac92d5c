// The in-world hub's cost as the interface hears it: a target switch between two
// units, then every UNIT_* event fired for the new target, with 20 frames listening
// to each UNIT_* event, against the same work with the 20 frames listening to as
// many events that never fire, and against the plain version of the deliveries.
#include <benchmark/benchmark.h>

#include <cstring>
#include <lua.hpp>
#include <vector>

#include "BenchCompare.h"
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameScriptObject.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "TestConsole.h"

namespace {

#define LISTENERS 20

const uint64_t kPlayer = 0x1;
const uint64_t kUnits[2] = {0x10, 0x11};

// The units' health and maximum health (UNIT_FIELD_HEALTH, UNIT_FIELD_MAXHEALTH).
const testupdate::Fields kAlive = {{6 + 14, 100}, {6 + 20, 100}};
uint64_t Target() { return GameUIGetTarget(); }
int32_t Send(CDataStore*) { return 1; }

class Listener : public FrameScript_Object {
public:
  int FindScriptMethod(lua_State*, const char*) override { return 0; }
};

struct WORLD {
  std::vector<uint32_t> unitEvents;  // the UNIT_* ids
  std::vector<const char*> unheard;  // as many names that never fire
  Listener listeners[LISTENERS];
};

WORLD* s_world = nullptr;
NetClient s_client;

void Start(bool heard) {
  // The settings and installation folders the interpreter's file access needs.
  ConsoleTestPrefPath();
  ConsoleCommandInitialize();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  GAMEUIWORLDHOOKS world = {};
  world.targetGuid = Target;
  GameUIWorldSetHooks(&world);
  const GAMEUINETDOUBLE net = {Send, nullptr, nullptr};
  GameUINetDoubleSet(&net);
  // The active player and the units are a real object manager's.
  objtest::EnterWorld(&s_client);
  objtest::DispatchUpdate(&s_client, {testupdate::Create(kPlayer, 4, testupdate::Move(), kAlive, 0x1),
                                      testupdate::Create(kUnits[0], 3, testupdate::Move(), kAlive),
                                      testupdate::Create(kUnits[1], 3, testupdate::Move(), kAlive)});
  s_world = new WORLD;
  for (uint32_t id = 0; id < NUM_SCRIPT_EVENTS; ++id) {
    const char* name = g_scriptEventNames[id];
    if (!name) continue;
    if (!strncmp(name, "UNIT_", 5))
      s_world->unitEvents.push_back(id);
    else if (strncmp(name, "PLAYER_TARGET", 13))
      s_world->unheard.push_back(name);
  }
  s_world->unheard.resize(s_world->unitEvents.size());
  for (Listener& listener : s_world->listeners) {
    listener.m_onEvent = FrameScript_CompileFunction("local unit = arg1", "listener");
    if (heard) {
      for (uint32_t id : s_world->unitEvents) listener.RegisterScriptEvent(g_scriptEventNames[id]);
    } else {
      for (const char* name : s_world->unheard) listener.RegisterScriptEvent(name);
    }
  }
}

void Stop() {
  for (Listener& listener : s_world->listeners) {
    listener.UnregisterAllScriptEvents();
    FrameScript_ReleaseFunction(listener.m_onEvent);
    listener.m_onEvent = 0;
  }
  delete s_world;
  s_world = nullptr;
  GameUITargetReset();
  objtest::LeaveWorld();
  GameUINetDoubleSet(nullptr);
  GameUIWorldSetHooks(nullptr);
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  ConsoleCommandDestroy();
}

void Switch(benchmark::State& state, bool heard) {
  Start(heard);
  uint32_t n = 0;
  for (auto _ : state) {
    uint64_t unit = kUnits[n++ & 1];
    GameUISetTarget(unit, false);
    for (uint32_t id : s_world->unitEvents) ScriptEventsSignalUnitEvent(unit, id);
  }
  state.counters["unitEvents"] = double(s_world->unitEvents.size());
  Stop();
}

void BM_TargetSwitchHeard(benchmark::State& state) { Switch(state, true); }
void BM_TargetSwitchUnheard(benchmark::State& state) { Switch(state, false); }

// Reference: the plain version of the deliveries the heard switch makes, each UNIT_*
// event's name and unit set as globals, then each of the 20 listeners' function
// called with "this" set to a table of its own that is made for the call.
void BM_ReferencePlainDeliveries(benchmark::State& state) {
  Start(true);
  lua_State* L = FrameScript_GetContext();
  for (auto _ : state) {
    for (uint32_t id : s_world->unitEvents) {
      lua_pushstring(L, g_scriptEventNames[id]);
      lua_setglobal(L, "event");
      lua_pushstring(L, "target");
      lua_setglobal(L, "arg1");
      for (Listener& listener : s_world->listeners) {
        lua_newtable(L);
        lua_pushlightuserdata(L, &listener);
        lua_rawseti(L, -2, 0);
        lua_setglobal(L, "this");
        lua_rawgeti(L, LUA_REGISTRYINDEX, listener.m_onEvent);
        lua_pcall(L, 0, 0, 0);
      }
    }
    lua_pushnil(L);
    lua_setglobal(L, "this");
  }
  Stop();
}

}  // namespace

BENCHMARK(BM_TargetSwitchHeard);
BENCHMARK(BM_TargetSwitchUnheard);
BENCHMARK(BM_ReferencePlainDeliveries);
BENCH_COMPARE(BM_TargetSwitchHeard, BM_TargetSwitchUnheard);
BENCH_COMPARE(BM_TargetSwitchHeard, BM_ReferencePlainDeliveries);
