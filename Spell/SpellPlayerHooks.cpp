/*
 * Holds the one installed hook table, empty until the program sets it.
 */
#include "SpellPlayerHooks.h"

static SPELLPLAYERHOOKS s_hooks;

void SpellSetPlayerHooks(const SPELLPLAYERHOOKS* hooks) { s_hooks = hooks ? *hooks : SPELLPLAYERHOOKS{}; }

const SPELLPLAYERHOOKS& SpellPlayerHooks() { return s_hooks; }
