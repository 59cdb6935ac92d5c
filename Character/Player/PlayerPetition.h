// The charters' messages: the registrar's offer, a petition's signatures, signing
// results, a refusal to sign and the result of turning a charter in. The registrar
// and petition windows are reached through the panel hooks. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define PETITION_MAX_CHARTERS 10u
// The charter entry's flag that lets the registrar offer it.
#define PETITION_CHARTER_OFFERED 0x1u

// One charter the registrar offers.
struct PETITIONCHARTER {
  uint32_t index;  // sent back when the charter is bought
  uint32_t kept[2];
  uint32_t cost;  // copper
  uint32_t flags;
};

// SMSG_PETITION_SHOWLIST (442), SMSG_PETITION_SHOW_SIGNATURES (445),
// SMSG_PETITION_SIGN_RESULTS (447), MSG_PETITION_DECLINE (448),
// SMSG_TURN_IN_PETITION_RESULTS (451).
int32_t PlayerOnPetitionResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
