/*
 * Keeps one static hook table, empty until set, and lends it by reference.
 */
#include "ScriptActionHooks.h"

namespace {
SCRIPTACTIONHOOKS s_hooks = {};
}

void ScriptActionSetHooks(const SCRIPTACTIONHOOKS* hooks) { s_hooks = hooks ? *hooks : SCRIPTACTIONHOOKS{}; }

const SCRIPTACTIONHOOKS& ScriptActions() { return s_hooks; }
