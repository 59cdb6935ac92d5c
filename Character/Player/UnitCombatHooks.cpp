/*
 * Keeps the installed sound hooks in one static table, which starts out all null, so callers can
 * read it before anything is installed and need only test each entry.
 */
#include "UnitCombatHooks.h"

static UNITCOMBATHOOKS s_hooks;

void UnitCombatSetHooks(const UNITCOMBATHOOKS* hooks) { s_hooks = hooks ? *hooks : UNITCOMBATHOOKS{}; }

const UNITCOMBATHOOKS& UnitCombatHooks() { return s_hooks; }
