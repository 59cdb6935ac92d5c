// Spell and item cooldowns.
#include "SpellCooldowns.h"

void SpellHistoryAdd(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, bool, uint32_t,
                     uint32_t) {}

bool SpellHistoryGetCooldown(uint32_t, uint32_t, uint32_t, uint32_t*, uint32_t*, int32_t*) { return false; }

bool SpellGetCooldown(uint32_t, bool, uint32_t*, uint32_t*, int32_t*) { return false; }

bool ItemGetCooldown(uint32_t, uint32_t*, uint32_t*, int32_t*) { return false; }

bool SpellHistoryIsHeld(uint32_t, uint32_t, uint32_t) { return false; }

bool SpellIsCooldownHeld(const SpellRec*, bool) { return false; }

bool ItemIsCooldownHeld(uint32_t) { return false; }

void SpellHistoryCooldownEvent(uint32_t, uint32_t, uint32_t, bool) {}

void SpellCooldownEvent(uint32_t, uint32_t, bool, bool) {}

void SpellHistoryClear(uint32_t) {}

void SpellClearAllCooldowns(bool) {}

void SpellClearAllHistory() {}

void SpellHistoryPurge(uint32_t, uint32_t) {}

void SpellHistoryClearStartRecovery(uint32_t, uint32_t) {}

void SpellSetInitialCooldown(uint32_t, uint32_t, uint32_t, int32_t, int32_t, bool, bool) {}

int32_t SpellAdjustCategoryCooldown(int32_t value, const SpellRec*, bool) { return value; }

void SpellHistoryOnSpellGo(const SpellRec*, uint64_t, uint64_t, uint32_t) {}

void ItemCooldownPendingAdd(uint32_t, uint32_t, uint32_t, bool) {}

int32_t ItemCooldownOnItemRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) { return 0; }

int32_t SpellOnSpellCooldown(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }

int32_t SpellOnItemCooldown(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }

int32_t SpellOnCooldownEvent(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }

int32_t SpellOnCooldownCheat(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
