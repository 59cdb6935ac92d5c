// Spell casting for the active player.
#include "SpellCast.h"

static SpellCastTargets s_pendingCast;

void SpellCastReset() {}
bool SpellCastSpell(uint32_t, CGObject_C*, uint64_t) { return false; }
void SpellCastRequest(const SpellCastTargets&, bool) {}
bool SpellPrepareTargets(CGUnit_C*, const SpellRec*, uint64_t) { return false; }
bool SpellCastAtUnit(CGObject_C*) { return false; }
bool SpellTargetUnitByGUID(uint64_t) { return false; }
bool SpellCastAtLocation(const NQuorrel::C3Vector&) { return false; }
bool SpellTargetTradeItem() { return false; }
void SpellResendPendingCast(uint32_t) {}
bool SpellCastByName(const char*) { return false; }
void SpellCancelCurrent(bool, bool, uint32_t) {}
void SpellStopTargetingMode() {}
void SpellCancelAura(uint32_t) {}
void SpellCancelChannel(uint32_t) {}
void SpellStopAutoRepeat() {}
uint32_t SpellGetAutoRepeatSpell() { return 0; }
void SpellOnMeleeStopped() {}
void SpellSetCurrentCast(uint32_t, uint64_t) {}
uint32_t SpellGetCurrentCastId() { return 0; }
uint64_t SpellGetCurrentCastItem() { return 0; }
bool SpellIsCasting() { return false; }
const SpellCastTargets& SpellGetPendingCast() { return s_pendingCast; }
uint64_t SpellGetPendingUnitTarget() { return 0; }
uint16_t SpellGetNeededTargetFlags() { return 0; }
void SpellSetTargetText(const char*) {}
bool SpellHasReagents(CGUnit_C*, const SpellRec*, bool) { return true; }
bool SpellHasEquippedItem(CGUnit_C*, const SpellRec*, bool) { return true; }
bool SpellCheckSelectedTarget(CGUnit_C*, const SpellRec*, uint64_t) { return true; }
bool SpellCheckTargetRange(CGUnit_C*, CGObject_C*, uint32_t, bool*, float*) { return true; }
