// The time, the game clock and console commands.
#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameTime.h"
#include "GameUI.h"
#include "ScriptConsoleGuard.h"
#include "UnitScriptInternal.h"

using namespace unitscript;

// Milliseconds to seconds: tick 12345 answers 12.345.
int Script_GetTime(lua_State* L) { return Number(L, GameUITick() * 0.001); }

int Script_GetGameTime(lua_State* L) {
  int32_t minutes = GameTimeGetMinutes();
  // 605 minutes answer hour 10 and minute 5; the + 1 below counts the hour.
  Number(L, minutes / 60);
  return Number(L, minutes % 60) + 1;
}

int Script_ConsoleExec(lua_State* L) {
  const char* line = Token(L, 1, "Usage: ConsoleExec(\"console_command\")");
  // The guard decides whether a script may run this line; either way the script gets no results.
  if (ScriptMayRunConsoleLine(line)) ConsoleCommandExecute(line, false);
  return 0;
}
