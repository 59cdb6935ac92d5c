// The player module's message registrations: every server message the module
// handles (114), with its handler, set on entering the world and cleared in the
// same order on leaving; and the handlers of the module's own small messages.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"
#include "Net/Opcodes.h"

class CDataStore;

void PlayerRegisterMessages();
void PlayerUnregisterMessages();

// The registration table, in registration order (for the tests and the fuzzer).
uint32_t PlayerMessageCount();
NETMESSAGE PlayerMessageOpcode(uint32_t index);
MESSAGE_HANDLER PlayerMessageHandler(uint32_t index);

// SMSG_SET_PROFICIENCY: the sub-class mask of an item class below 16, and a console line.
int32_t PlayerOnSetProficiency(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_RESURRECT_REQUEST: the offer kept; RESURRECT_REQUEST with the offering
// player's name while the player is dead or a ghost (once the name is known).
int32_t PlayerOnResurrectRequest(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_INSPECT: the GUID is read.
int32_t PlayerOnInspect(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_CANCEL_COMBAT: the melee attack stops.
int32_t PlayerOnCancelCombat(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_RESURRECT_FAILED: the interface's alive or dead state again.
int32_t PlayerOnResurrectFailed(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
