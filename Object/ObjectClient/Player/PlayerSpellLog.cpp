// The spell-log messages of the server: reading them and handing each to its line.
#include "PlayerSpellLog.h"

#include "Base/CDataStore.h"
#include "SErr.h"

namespace {

// Moving m_read to m_size leaves no unread bytes, so the body counts as consumed whatever its
// layout, and no field is decoded. The check on msg has to stay ahead of the dereference.
int32_t TakeWhole(CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  msg->m_read = msg->m_size;
  return 1;
}

}  // namespace

int32_t PlayerOnSpellLogMiss(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnSpellLogExecute(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnDebugAuraProc(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnSpellDamageShield(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnSpellNonMeleeDamageLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnSpellOrDamageImmune(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }
int32_t PlayerOnSpellDispelLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) { return TakeWhole(msg); }

// Answers false for any GUID. isSelf may be null; when given it is written 0, so the caller does
// not read an unset value.
bool PlayerIsSelfOrOwnedUnit(uint64_t, int32_t* isSelf) {
  if (isSelf) *isSelf = 0;
  return false;
}
void PlayerFlushPendingSpellLog() {}
void PlayerProcessDeferredSpellMisses() {}
void PlayerSpellLogClear() {}
// Agrees with the empty functions above: nothing is queued, so there is nothing to count.
uint32_t PlayerDeferredSpellMissCount() { return 0; }
const char* ProcKindName(uint32_t) { return "Unknown"; }
