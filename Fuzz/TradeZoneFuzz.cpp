// libFuzzer harness of the trade messages (SMSG_TRADE_STATUS, SMSG_TRADE_STATUS_EXTENDED)
// and the zone map (SMSG_ZONE_MAP): every input is a run of records, each a u8
// selector (its remainder by three picks 286, 287 or 11), a u16 length and the body,
// dispatched through the message layer to the registered handlers, with the trade
// window's module hearing every status and offer. Any crash or sanitizer report is a
// fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>

#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "ObjectFuzzMirror.h"
#include "PlayerPanelHooks.h"
#include "ScriptEvents.h"
#include "Trade.h"
#include "TradeFrame.h"
#include "UpdateBuilder.h"
#include "ZoneDebug.h"

namespace {

using namespace objfuzz;

const uint16_t kOpcodes[3] = {SMSG_TRADE_STATUS, SMSG_TRADE_STATUS_EXTENDED, SMSG_ZONE_MAP};

void Teardown() {
  for (uint16_t opcode : kOpcodes) NetClientClearMessageHandler(g_client, NETMESSAGE(opcode));
  PlayerSetPanelHooks(nullptr);
  StopMirror();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("TradeZoneFuzz");
  StartMirror();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  NetClientSetMessageHandler(g_client, SMSG_TRADE_STATUS, TradeOnTradeStatus, nullptr);
  NetClientSetMessageHandler(g_client, SMSG_TRADE_STATUS_EXTENDED, TradeOnTradeStatusExtended, nullptr);
  NetClientSetMessageHandler(g_client, SMSG_ZONE_MAP, ZoneDebugOnZoneMap, nullptr);
  PLAYERPANELHOOKS panels = {};
  panels.tradeFrameOnStatus = TradeFrameOnStatus;
  panels.tradeFrameOnTargetItems = TradeFrameOnTargetItems;
  PlayerSetPanelHooks(&panels);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TradeFrameEnterWorld();
  while (size >= 3) {
    uint16_t opcode = kOpcodes[data[0] % 3];
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    Dispatch(opcode, data, bytes);
    data += bytes;
    size -= bytes;
    g_now += 97;
  }
  return 0;
}
