// The battlemaster's window: the battlefield instances it offers (a Map row each,
// with the player's side's description), the selection by map and joining; and
// the server's PvP win and loss messages as a script message box.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

struct BATTLEFIELDENTRY {
  uint32_t mapId;
  uint32_t instanceId;
  uint32_t flag;  // 0 or 1
};

void BattlefieldInfoInitialize();
void BattlefieldInfoShutdown();
void BattlefieldInfoEnterWorld();
void BattlefieldInfoLeaveWorld();
void BattlefieldInfoRegisterScriptFunctions();
void BattlefieldInfoUnregisterScriptFunctions();

// Opens the window on the battlemaster (NPC interaction); 0 fires
// BATTLEFIELDS_CLOSED (also when nothing was open) and ends the interaction.
void BattlefieldSetNpc(uint64_t guid);
uint64_t BattlefieldGetNpc();
// SMSG_BATTLEFIELD_LIST, SMSG_BATTLEFIELD_WIN, SMSG_BATTLEFIELD_LOSE. A list whose
// count goes beyond the message is dropped with a log line.
int32_t BattlefieldInfoOnMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
uint32_t BattlefieldCount();
const BATTLEFIELDENTRY* BattlefieldEntry(uint32_t index);
