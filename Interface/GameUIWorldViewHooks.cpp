/*
 * Holds the installed table by value, so GameUIWorldView always has one to return.
 */
#include "GameUIWorldViewHooks.h"

static GAMEUIWORLDVIEWHOOKS s_hooks;

void GameUIWorldViewSetHooks(const GAMEUIWORLDVIEWHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUIWORLDVIEWHOOKS{}; }

const GAMEUIWORLDVIEWHOOKS& GameUIWorldView() { return s_hooks; }
