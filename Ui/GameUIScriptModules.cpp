/*
 * Keeps one function table for each script module. An index out of range is ignored when setting
 * and answered with a shared empty table when reading, so callers get a valid reference either
 * way.
 */
#include "GameUIScriptModules.h"

static GAMEUISCRIPTMODULEFUNCS s_modules[GAMEUISCRIPT_MODULE_COUNT];

void GameUIScriptSetModule(GAMEUISCRIPTMODULE module, const GAMEUISCRIPTMODULEFUNCS* funcs) {
  if (module < 0 || module >= GAMEUISCRIPT_MODULE_COUNT) return;
  s_modules[module] = funcs ? *funcs : GAMEUISCRIPTMODULEFUNCS{};
}

const GAMEUISCRIPTMODULEFUNCS& GameUIScriptModule(GAMEUISCRIPTMODULE module) {
  static const GAMEUISCRIPTMODULEFUNCS s_empty{};
  if (module < 0 || module >= GAMEUISCRIPT_MODULE_COUNT) return s_empty;
  return s_modules[module];
}
