// libFuzzer harness of the melee messages: every input is a run of records, each a
// server message of opcodes 321-328 or 506 naming the active player, a creature, a
// GUID nobody holds or 0, or a combat event of a unit's model (hit, defend, swing
// sound, death, bow pull), dispatched to the melee code with its timers fired in
// between. Any crash, hang or sanitizer report is a fault. The units are made anew
// for every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <map>
#include <vector>

#include "CombatMessageFuzzInput.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "PlayerMelee.h"
#include "ScriptEvents.h"
#include "UnitClientHooks.h"
#include "UnitCombat.h"
#include "UnitFieldHandlers.h"
#include "UnitTimerDouble.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

std::map<uint32_t, std::pair<UNITTIMERFUNC, uint64_t>> s_timers;
uint32_t s_nextTimer;

const UNITTIMERDOUBLE kTimers = {
    [](uint32_t, UNITTIMERFUNC handler, uint64_t guid) {
      s_timers[++s_nextTimer] = {handler, guid};
      return s_nextTimer;
    },
    [](uint32_t id) { s_timers.erase(id); },
    [](uint32_t) { return 0.0f; },
};

// The timers armed so far run once (a handler may arm the next).
void FireTimers() {
  std::map<uint32_t, std::pair<UNITTIMERFUNC, uint64_t>> due;
  due.swap(s_timers);
  for (const auto& timer : due) timer.second.first(timer.second.second);
}

void MakeUnits() {
  using namespace testupdate;
  Move here;
  here.z = 0.5f;
  Move ahead = here;
  ahead.x = 3;
  // The player is player-controlled; the creature holds a two-handed mace.
  Fields player = {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_FLAGS, 0x8}};
  Fields creature = {{UNIT_FIELD_HEALTH, 50},
                     {UNIT_FIELD_MAXHEALTH, 50},
                     {UNIT_VIRTUAL_ITEM_SLOT_DISPLAY, 1},
                     {UNIT_VIRTUAL_ITEM_INFO, 2 | 5u << 8}};
  Bytes update = Update(
      {Create(combatfuzz::kPlayer, 4, here, player, 0x1), Create(combatfuzz::kCreature, 3, ahead, creature)}, false);
  Bytes message = Message(169, update);
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

void Teardown() {
  UnitCombatShutdown();
  PlayerMeleeLeaveWorld();
  GameUITargetReset();
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  UnitTimerDoubleSet(nullptr);
  // The combat log's settings stay registered until the settings themselves go.
  CVar_Destroy();
  ConsoleCommandDestroy();
}

void Append(std::vector<uint8_t>* body, uint64_t guid) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&guid);
  body->insert(body->end(), bytes, bytes + 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("CombatMessageFuzz");
  StartMirror();
  UnitRegisterFieldHandlers();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  static GAMEUIWORLDHOOKS world = {};
  GameUIWorldSetHooks(&world);
  static const GAMEUINETDOUBLE net = {[](CDataStore*) { return int32_t(1); }, [](NETMESSAGE, MESSAGE_HANDLER, void*) {},
                                      [](NETMESSAGE) {}};
  GameUINetDoubleSet(&net);
  UnitTimerDoubleSet(&kTimers);
  UnitCombatInitialize();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeUnits();
  PlayerMeleeEnterWorld();
  while (size >= 5) {
    uint32_t kind = data[0] % combatfuzz::kKindCount;
    uint64_t first = combatfuzz::kUnits[data[1] % combatfuzz::kUnitCount];
    uint64_t second = combatfuzz::kUnits[data[2] % combatfuzz::kUnitCount];
    size_t bytes = size_t(data[3]) | (size_t(data[4]) << 8);
    data += 5;
    size -= 5;
    if (bytes > size) bytes = size;
    if (kind >= combatfuzz::kOpcodeCount) {
      const char* tag = combatfuzz::kEvents[kind - combatfuzz::kOpcodeCount];
      uint32_t word = uint32_t(uint8_t(tag[0])) | uint32_t(uint8_t(tag[1])) << 8 | uint32_t(uint8_t(tag[2])) << 16 |
                      uint32_t(uint8_t(tag[3])) << 24;
      UnitCombatOnCombatAnimEvent(first, word, tag[1] == 'A' ? uint32_t(tag[3] - '0') : 0, NQuorrel::C3Vector(), 0);
    } else {
      uint16_t opcode = combatfuzz::kOpcodes[kind];
      std::vector<uint8_t> body;
      size_t head = 0;
      // A swing's hit flags come before its GUIDs.
      if (opcode == 328) {
        head = bytes < 4 ? bytes : 4;
        body.insert(body.end(), data, data + head);
      }
      Append(&body, first);
      if (opcode != 506) Append(&body, second);
      body.insert(body.end(), data + head, data + bytes);
      Dispatch(opcode, body.data(), body.size());
    }
    data += bytes;
    size -= bytes;
    g_now += 97;
    FireTimers();
  }
  PlayerMeleeLeaveWorld();
  s_timers.clear();
  GameUITargetReset();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
