// The spell visuals' upward table.
#include "UnitSpellHooks.h"

static UNITSPELLHOOKS s_hooks;

void UnitSpellSetHooks(const UNITSPELLHOOKS* hooks) { s_hooks = hooks ? *hooks : UNITSPELLHOOKS{}; }
const UNITSPELLHOOKS& UnitSpellHooks() { return s_hooks; }
