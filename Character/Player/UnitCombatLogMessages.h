// The server's combat-log messages: periodic aura ticks, item enchantments gained
// and lost, party kills, resisted procs, failed dispels, resist rolls and
// experience gains. Each feeds the combat-log line makers; periodic ticks also
// fire UNIT_COMBAT and show the player's own damage as floating numbers. The
// handlers are set by UnitCombatInitialize and cleared by UnitCombatShutdown.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

// Sets and clears the handlers of 588, 469, 499, 606, 608, 468 and 462; the
// shutdown also frees the queue of enchantment lines waiting for item records.
void CombatLogRegisterMessages();
void CombatLogUnregisterMessages();

int32_t CombatLogOnPeriodicAuraLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t CombatLogOnEnchantmentLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t CombatLogOnPartyKillLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t CombatLogOnProcResist(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t CombatLogOnDispelFailed(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t CombatLogOnResistLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t CombatLogOnXpGainLog(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The item record cache's answer for a queued enchantment line's item.
void CombatLogOnItemRecord(int32_t itemId);
// Enchantment lines waiting for item records (at most 256: the oldest goes).
uint32_t CombatLogPendingEnchantmentCount();
