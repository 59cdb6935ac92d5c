/*
 * Stores one static hook table; references to it see later installs.
 */
#include "GameUICraftHooks.h"

static GAMEUICRAFTHOOKS s_hooks;

void GameUICraftSetHooks(const GAMEUICRAFTHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUICRAFTHOOKS{}; }

const GAMEUICRAFTHOOKS& GameUICraft() { return s_hooks; }
