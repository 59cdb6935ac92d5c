// Spell failure reporting: one reporter for the client's own checks and the
// server's answers. A failure code's text is the global string of its token; the
// reporter shows one game error, plays the fizzle, writes the combat-log line,
// ends the cast state and tells the scripts. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define NUM_SPELL_FAILURE_NAMES 106u

// The token of a failure code (its low byte); 106..255 give SPELL_FAILED_UNKNOWN.
const char* SpellFailureReasonName(uint32_t code);
// first and second are the code's details, -1 when not given.
void SpellReportFailure(uint32_t spellId, uint32_t code, int32_t first, int32_t second);
// ERR_TAME_FAILED with the reason's text.
void SpellShowPetTameFailure(uint32_t reason);
// The item record of a reagent or totem failure arrived (DBCACHECALLBACKFUNC; the
// user value is the failure code).
int32_t SpellFailureOnItemRecord(uint32_t itemId, const uint64_t* guid, uintptr_t userArg, int32_t found);

// SMSG_PET_CAST_FAILED and SMSG_PET_TAME_FAILURE.
int32_t SpellOnPetCastFailed(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SpellOnPetTameFailure(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
