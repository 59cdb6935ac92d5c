// libFuzzer harness of the player module's 114 messages: every input is a run of
// records, each a u16 selector, a u16 length and the body. A selector naming one of
// the module's opcodes is that message (any other picks the module's opcode by its
// remainder), dispatched through the message layer to the registered handler with
// the active player in view; the selector 0xFFFF is a change of one of the active
// player's words (u16 word, u32 value), so the field reactions run on server values.
// Any crash or sanitizer report is a fault. The player is made anew for every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <vector>

#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "PlayerDispatch.h"
#include "PlayerFields.h"
#include "PlayerMessages.h"
#include "ScriptEvents.h"
#include "UnitFieldHandlers.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const uint64_t kPlayer = 0x0000000000000042ull;
const uint16_t kFieldChange = 0xFFFF;
// The items pushed: the cache's queries for them are answered "not found" after the
// input, as a server answers them, so the waiting pushes end.
std::vector<int32_t> s_pushedItems;

uint16_t ModuleOpcode(uint16_t selector) {
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i)
    if (PlayerMessageOpcode(i) == selector) return selector;
  return uint16_t(PlayerMessageOpcode(selector % PlayerMessageCount()));
}

void UpdatePlayer(const testupdate::Fields& fields, bool create) {
  using namespace testupdate;
  Move here;
  here.z = 0.5f;
  Bytes block = create ? Create(kPlayer, 4, here, fields, 0x1) : Values(kPlayer, fields);
  Bytes message = Message(169, Update({block}, false));
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

CGPlayer_C* Player() {
  CGObject_C* object = ClntObjMgrFindObject(kPlayer);
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

void Teardown() {
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i) NetClientClearMessageHandler(g_client, PlayerMessageOpcode(i));
  PlayerRemoveTypeFieldHandlers();
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("PlayerMessageFuzz");
  StartMirror();
  UnitRegisterFieldHandlers();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i)
    NetClientSetMessageHandler(g_client, PlayerMessageOpcode(i), PlayerMessageHandler(i), nullptr);
  PlayerAddTypeFieldHandlers();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UpdatePlayer({{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}}, true);
  if (CGPlayer_C* player = Player()) PlayerRegisterActiveFieldHandlers(player);
  while (size >= 4) {
    uint16_t selector = uint16_t(data[0] | data[1] << 8);
    size_t bytes = size_t(data[2]) | (size_t(data[3]) << 8);
    data += 4;
    size -= 4;
    if (bytes > size) bytes = size;
    if (selector == kFieldChange) {
      if (bytes >= 6) {
        uint32_t word = uint32_t(data[0] | data[1] << 8) % OBJECT_MAX_FIELDS;
        uint32_t value = uint32_t(data[2]) | uint32_t(data[3]) << 8 | uint32_t(data[4]) << 16 | uint32_t(data[5]) << 24;
        UpdatePlayer({{word, value}}, false);
      }
    } else {
      uint16_t opcode = ModuleOpcode(selector);
      if (opcode == SMSG_ITEM_PUSH_RESULT && bytes >= 21)
        s_pushedItems.push_back(int32_t(uint32_t(data[17]) | uint32_t(data[18]) << 8 | uint32_t(data[19]) << 16 |
                                        uint32_t(data[20]) << 24));
      Dispatch(opcode, data, bytes);
    }
    data += bytes;
    size -= bytes;
    g_now += 97;
  }
  if (CGPlayer_C* player = Player()) PlayerUnregisterActiveFieldHandlers(player);
  for (int32_t item : s_pushedItems) g_itemCache.RecordNotFound(item);
  s_pushedItems.clear();
  PlayerDispatchClear();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
