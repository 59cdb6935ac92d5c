/*
 * Hands out a reference to one static table that starts all null.
 */
#include "GameUITooltipHooks.h"

static GAMEUITOOLTIPHOOKS s_hooks;

void GameUITooltipSetHooks(const GAMEUITOOLTIPHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUITOOLTIPHOOKS{}; }

const GAMEUITOOLTIPHOOKS& GameUITooltip() { return s_hooks; }
