// libFuzzer harness of the player services' messages: every handler of the player
// module's registration table that the combat-log and trade/zone harnesses do not
// drive. Every input is a run of records, each a u16 selector, a u16 length and the
// body: a selector naming one of those opcodes is that message, any other picks one
// by its remainder. The records are dispatched through the message
// layer with the active player in view, in a party, beside a vendor that is also a
// registrar and a trainer, with the panels installed. Any crash or sanitizer report
// is a fault. The world is made anew for every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <vector>

#include "CommercePanelsInstall.h"
#include "CommercePanelsTestJoins.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "PlayerDispatch.h"
#include "PlayerMerchant.h"
#include "PlayerMessages.h"
#include "PlayerPanelHooks.h"
#include "ScriptEvents.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kMember = 0x0000000000000051ull;
const uint64_t kVendor = 0xF130000000000500ull;

// The opcodes the combat-log and trade/zone harnesses own.
const uint16_t kOthers[] = {588, 469, 499, 606, 608, 468, 462, 585, 586, 587, 588, 589, 590, 609, 633, 286, 287, 11};

std::vector<uint16_t> s_opcodes;
// The items pushed: the cache's queries for them are answered "not found" after the
// input, as a server answers them, so the waiting pushes end.
std::vector<int32_t> s_pushedItems;

uint16_t Opcode(uint16_t selector) {
  for (uint16_t opcode : s_opcodes)
    if (opcode == selector) return opcode;
  return s_opcodes[selector % s_opcodes.size()];
}

bool Others(uint16_t opcode) {
  for (uint16_t other : kOthers)
    if (other == opcode) return true;
  return false;
}

void MakeWorld() {
  using namespace testupdate;
  Bytes player = Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}}, 0x1);
  Bytes vendor = Create(kVendor, 3, Move(), {{UNIT_NPC_FLAGS, 0x314}}, 0);
  Bytes message = Message(169, Update({player, vendor}, false));
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  PartyAddMember(kMember, true);
  NpcInteractionSet(kVendor, 0);
}

void Teardown() {
  for (uint16_t opcode : s_opcodes) NetClientClearMessageHandler(g_client, NETMESSAGE(opcode));
  PlayerSetPanelHooks(nullptr);
  GameUIWorldSetHooks(nullptr);
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("PlayerServicesFuzz");
  StartMirror();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  GAMEUIWORLDHOOKS ui = {};
  ui.partyMemberGuid = PartyGetMemberGuid;
  GameUIWorldSetHooks(&ui);
  // The merchant, bank and trade windows live in their own library.
  CommercePanelsTestInstall();
  for (uint32_t i = 0; i < PlayerMessageCount(); ++i) {
    uint16_t opcode = uint16_t(PlayerMessageOpcode(i));
    if (Others(opcode)) continue;
    s_opcodes.push_back(opcode);
    NetClientSetMessageHandler(g_client, PlayerMessageOpcode(i), PlayerMessageHandler(i), nullptr);
  }
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeWorld();
  while (size >= 4) {
    uint16_t opcode = Opcode(uint16_t(data[0] | data[1] << 8));
    size_t bytes = size_t(data[2]) | (size_t(data[3]) << 8);
    data += 4;
    size -= 4;
    if (bytes > size) bytes = size;
    if (opcode == SMSG_ITEM_PUSH_RESULT && bytes >= 21)
      s_pushedItems.push_back(
          int32_t(uint32_t(data[17]) | uint32_t(data[18]) << 8 | uint32_t(data[19]) << 16 | uint32_t(data[20]) << 24));
    Dispatch(opcode, data, bytes);
    data += bytes;
    size -= bytes;
    g_now += 97;
  }
  for (int32_t item : s_pushedItems) g_itemCache.RecordNotFound(item);
  s_pushedItems.clear();
  NpcInteractionEnd();
  PartyMembersChanged();
  PlayerMerchantClear();
  PlayerDispatchClear();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
