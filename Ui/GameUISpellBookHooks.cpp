/*
 * Keeps the installed spell book table, empty until hooks are set.
 */
#include "GameUISpellBookHooks.h"

static GAMEUISPELLBOOKHOOKS s_hooks;

void GameUISpellBookSetHooks(const GAMEUISPELLBOOKHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUISPELLBOOKHOOKS{}; }

const GAMEUISPELLBOOKHOOKS& GameUISpellBook() { return s_hooks; }
