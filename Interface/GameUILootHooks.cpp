/*
 * Keeps one static hook table, empty until one is installed.
 */
#include "GameUILootHooks.h"

static GAMEUILOOTHOOKS s_hooks;

void GameUILootSetHooks(const GAMEUILOOTHOOKS* hooks) { s_hooks = hooks ? *hooks : GAMEUILOOTHOOKS{}; }

const GAMEUILOOTHOOKS& GameUILoot() { return s_hooks; }
