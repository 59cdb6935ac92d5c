// The combat-log messages of the server: reading them and handing each to its line.
#include "UnitCombatLogMessages.h"

#include "Base/CDataStore.h"
#include "SErr.h"

namespace {

// Sets the read position to the end, so the message counts as fully read although no field is
// decoded. msg is checked before it is dereferenced.
int32_t TakeWhole(CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  msg->m_read = msg->m_size;
  return 1;
}

}  // namespace

// Register and unregister both do nothing, so calling them in any order or repeatedly changes no
// state.
void CombatLogRegisterMessages() {}
void CombatLogUnregisterMessages() {}

int32_t CombatLogOnPeriodicAuraLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t CombatLogOnEnchantmentLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t CombatLogOnPartyKillLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t CombatLogOnProcResist(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t CombatLogOnDispelFailed(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t CombatLogOnResistLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t CombatLogOnXpGainLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }

void CombatLogOnItemRecord(int32_t) {}
// The item-record function above keeps nothing, so no enchantment ever waits for its item and the
// count is 0.
uint32_t CombatLogPendingEnchantmentCount() { return 0; }
