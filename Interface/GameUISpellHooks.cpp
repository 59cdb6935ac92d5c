/*
 * Holds one static hook table whose entries start null.
 */
#include "GameUISpellHooks.h"

static GAMEUISPELLHOOKS s_hooks;

void GameUISpellSetHooks(const GAMEUISPELLHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUISPELLHOOKS{}; }

const GAMEUISPELLHOOKS& GameUISpell() { return s_hooks; }
