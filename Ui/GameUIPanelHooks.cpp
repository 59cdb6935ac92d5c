/*
 * Keeps the installed panel table, empty until hooks are set.
 */
#include "GameUIPanelHooks.h"

static GAMEUIPANELHOOKS s_hooks;

void GameUIPanelSetHooks(const GAMEUIPANELHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUIPANELHOOKS{}; }

const GAMEUIPANELHOOKS& GameUIPanels() { return s_hooks; }
