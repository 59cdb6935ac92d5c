// libFuzzer harness of the combat-log and spell-log messages: every input is a run
// of records, each a server message of opcodes 588, 469, 499, 606, 608, 468, 462,
// 585-590 (but 588's neighbours of the melee), 609 or 633 naming the active player,
// a creature, the player's pet, a GUID nobody holds or 0, or a step between them
// (an item record arriving, the held entries flushed, a death animation), with the
// clock advancing and the deferred misses due shown in between. Any crash, hang or
// sanitizer report is a fault. The units are made anew for every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>
#include <vector>

#include "CombatLogMessageFuzzInput.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "PlayerMessages.h"
#include "PlayerSpellLog.h"
#include "ScriptEvents.h"
#include "UnitCombat.h"
#include "UnitFieldHandlers.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;
using namespace combatlogfuzz;

void MakeUnits() {
  using namespace testupdate;
  Move here;
  here.z = 0.5f;
  Move ahead = here;
  ahead.x = 3;
  Fields player = {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_FLAGS, 0x8}};
  Fields creature = {{UNIT_FIELD_HEALTH, 50}, {UNIT_FIELD_MAXHEALTH, 50}};
  Fields pet = {{UNIT_FIELD_HEALTH, 20}, {UNIT_FIELD_CREATEDBY, uint32_t(kPlayer)}};
  Bytes update = Update(
      {Create(kPlayer, 4, here, player, 0x1), Create(kCreature, 3, ahead, creature), Create(kPet, 3, ahead, pet)},
      false);
  Bytes message = Message(169, update);
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

void Teardown() {
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i) NetClientClearMessageHandler(g_client, PlayerMessageOpcode(i));
  UnitCombatShutdown();
  PlayerSpellLogClear();
  g_itemCache.Clear();
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  // The combat log's settings stay registered until the settings themselves go.
  CVar_Destroy();
  ConsoleCommandDestroy();
}

void Append(std::vector<uint8_t>* body, uint64_t guid) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&guid);
  body->insert(body->end(), bytes, bytes + 8);
}

void Step(uint32_t kind, uint64_t unit, const uint8_t* data, size_t bytes) {
  if (kind == STEP_ITEM_RECORD) {
    uint32_t item = 0;
    memcpy(&item, data, bytes < 4 ? bytes : 4);
    ItemStats_C record{};
    if (item) g_itemCache.AddRecord(&record, int32_t(item));
  } else if (kind == STEP_FLUSH) {
    PlayerFlushPendingSpellLog();
  } else if (CGObject_C* object = unit ? ClntObjMgrFindObject(unit) : nullptr) {
    if (object->IsA(TYPEMASK_UNIT)) UnitCombatPlayDeathAnim(static_cast<CGUnit_C*>(object));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("CombatLogMessageFuzz");
  StartMirror();
  UnitRegisterFieldHandlers();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  static GAMEUIWORLDHOOKS world = {};
  GameUIWorldSetHooks(&world);
  UnitCombatInitialize();
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i)
    NetClientSetMessageHandler(g_client, PlayerMessageOpcode(i), PlayerMessageHandler(i), nullptr);
  // Periodic lines on: every line maker runs.
  CVar_Set(CVar_Lookup("CombatLogPeriodicSpells"), "1", true, false, false);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeUnits();
  while (size >= 5) {
    uint32_t kind = data[0] % kKindCount;
    uint64_t first = kUnits[data[1] % kUnitCount];
    uint64_t second = kUnits[data[2] % kUnitCount];
    size_t bytes = size_t(data[3]) | (size_t(data[4]) << 8);
    data += 5;
    size -= 5;
    if (bytes > size) bytes = size;
    if (kind >= kOpcodeCount) {
      Step(kind, first, data, bytes);
    } else {
      uint16_t opcode = kOpcodes[kind];
      std::vector<uint8_t> body;
      size_t head = 0;
      // A spell miss names its spell before its caster.
      if (opcode == 585) {
        head = bytes < 4 ? bytes : 4;
        body.insert(body.end(), data, data + head);
      }
      Append(&body, first);
      if (kGuidsInFront[kind] > 1) Append(&body, second);
      body.insert(body.end(), data + head, data + bytes);
      Dispatch(opcode, body.data(), body.size());
    }
    data += bytes;
    size -= bytes;
    g_now += 97;
    PlayerProcessDeferredSpellMisses();
  }
  PlayerSpellLogClear();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
