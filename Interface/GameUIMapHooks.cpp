/*
 * Keeps one static hook table, empty until one is installed.
 */
#include "GameUIMapHooks.h"

static GAMEUIMAPHOOKS s_hooks;

void GameUIMapSetHooks(const GAMEUIMAPHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUIMAPHOOKS{}; }

const GAMEUIMAPHOOKS& GameUIMaps() { return s_hooks; }
