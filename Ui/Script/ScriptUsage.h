// The usage texts of the game UI's general script functions: one table, so that a
// row's check and its message stay together and read alike.
#pragma once

struct lua_State;

enum SCRIPTUSAGE {
  // ---- The interface, settings and input
  SCRIPTUSAGE_REGISTERFORSAVE,
  SCRIPTUSAGE_REGISTERCVAR,
  SCRIPTUSAGE_GETCVAR,
  SCRIPTUSAGE_SETCVAR,
  SCRIPTUSAGE_SETCVARDEFAULT,
  SCRIPTUSAGE_SETWORLDDETAIL,
  SCRIPTUSAGE_SETWATERDETAIL,
  SCRIPTUSAGE_SETFARCLIP,
  SCRIPTUSAGE_SETTERRAINMIP,
  SCRIPTUSAGE_SETDOODADANIM,
  SCRIPTUSAGE_SETTEXLODBIAS,
  SCRIPTUSAGE_SETGAMMA,
  // ---- The player's actions
  SCRIPTUSAGE_COUNT
};

// Raises the row's usage text as a script error (does not return).
void ScriptUsageError(lua_State* L, SCRIPTUSAGE usage);
// The row's text ("Usage: ..."), or null out of range.
const char* ScriptUsageText(SCRIPTUSAGE usage);
