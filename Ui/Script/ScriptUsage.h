// The usage texts of the game UI's general script functions: one table, so that a
// row's check and its message stay together and read alike.
#pragma once

struct lua_State;

enum SCRIPTUSAGE {
  // ---- The interface, settings and input
  // ---- The player's actions
  SCRIPTUSAGE_COUNT
};

// Raises the row's usage text as a script error (does not return).
void ScriptUsageError(lua_State* L, SCRIPTUSAGE usage);
// The row's text ("Usage: ..."), or null out of range.
const char* ScriptUsageText(SCRIPTUSAGE usage);
