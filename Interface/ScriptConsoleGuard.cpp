/*
 * Decides by word lists, compared without case, whether a script may change a variable or run a
 * console line; the line check splits off the command and puts variable names through the same
 * test as a direct change.
 */
#include "ScriptConsoleGuard.h"

#include "ConsoleCommand.h"
#include "SStr.h"

namespace {

const char* const kDeniedCommands[] = {"run", "script"};
const char* const kDeniedVariables[] = {"realmList"};
// The commands whose first argument names the variable they change.
const char* const kVariableCommands[] = {"set", "cvar_reset", "cvar_default"};

bool Listed(const char* word, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!SStrCmpI(word, list[i])) return true;
  return false;
}

#define LISTED(word, list) Listed(word, list, sizeof(list) / sizeof(list[0]))

}  // namespace

bool ScriptMaySetCVar(const char* name) { return name && !LISTED(name, kDeniedVariables); }

bool ScriptMayRunConsoleLine(const char* line) {
  if (!line) return false;
  const char* command = nullptr;
  const char* arguments = nullptr;
  if (!ConsoleCommandParse(line, &command, &arguments)) return false;
  // A line that begins with a denied variable's name is refused too.
  if (LISTED(command, kDeniedCommands) || !ScriptMaySetCVar(command)) return false;
  if (!LISTED(command, kVariableCommands)) return true;
  char name[256];
  uint32_t length = 0;
  while (arguments[length] && arguments[length] != ' ' && length + 1 < sizeof(name)) ++length;
  // length is at most 255, so the terminator still fits.
  SStrCopy(name, arguments, length + 1);
  return ScriptMaySetCVar(name);
}
