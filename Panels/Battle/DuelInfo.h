// Duels: the challenge dialog, accepting and cancelling, the boundary warnings,
// the end and the winner's line in the chat frames. A duel is known by its
// arbiter, the game object the server places between the two players.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

void DuelInfoInitialize();
void DuelInfoShutdown();
void DuelInfoRegisterScriptFunctions();
void DuelInfoUnregisterScriptFunctions();

// The duel's five messages; a cut one is dropped with a log line.
int32_t DuelInfoOnMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// The pending or running duel's arbiter, 0 for none.
uint64_t DuelInfoGetArbiter();
