// Spell failure reporting.
#include "SpellFailure.h"

const char* SpellFailureReasonName(uint32_t) { return "SPELL_FAILED_UNKNOWN"; }

void SpellReportFailure(uint32_t, uint32_t, int32_t, int32_t) {}

void SpellShowPetTameFailure(uint32_t) {}

int32_t SpellFailureOnItemRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) { return 0; }

int32_t SpellOnPetCastFailed(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }

int32_t SpellOnPetTameFailure(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
