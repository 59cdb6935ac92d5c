/*
 * Keeps one static hook table; installing null resets its entries to null.
 */
#include "GameUICharacterHooks.h"

static GAMEUICHARACTERHOOKS s_hooks;

void GameUICharacterSetHooks(const GAMEUICHARACTERHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUICHARACTERHOOKS{}; }

const GAMEUICHARACTERHOOKS& GameUICharacter() { return s_hooks; }
