/*
 * Keeps the installed hooks in one static table, empty until set.
 */
#include "SpellVisualHooks.h"

static SPELLVISUALHOOKS s_hooks;

void SpellVisualSetHooks(const SPELLVISUALHOOKS* hooks) { s_hooks = hooks ? *hooks : SPELLVISUALHOOKS{}; }

const SPELLVISUALHOOKS& SpellVisualHooks() { return s_hooks; }
