/*
 * Turns the two row lists into tables of name and handler, then registers or unregisters each row
 * by name with the script engine, general rows before unit rows.
 */
#include "UnitScript.h"

#include "FrameScript.h"
#include "UnitScriptInternal.h"

namespace {

struct UNITSCRIPTROW {
  const char* name;
  FrameScript_Function function;
};

// UNITSCRIPT_ROW(UnitName) becomes {"UnitName", Script_UnitName}, so a script name always matches
// its handler's.
#define UNITSCRIPT_ROW(name) {#name, Script_##name},
const UNITSCRIPTROW s_generalRows[] = {UNITSCRIPT_GENERAL_ROWS(UNITSCRIPT_ROW)};
const UNITSCRIPTROW s_unitRows[] = {UNITSCRIPT_UNIT_ROWS(UNITSCRIPT_ROW)};
#undef UNITSCRIPT_ROW

// A row added to a list breaks the build until its count here follows.
static_assert(sizeof(s_generalRows) / sizeof(s_generalRows[0]) == 3, "the general table");
static_assert(sizeof(s_unitRows) / sizeof(s_unitRows[0]) == 60, "the unit table");

}  // namespace

void UnitScriptRegisterFunctions() {
  for (const UNITSCRIPTROW& row : s_generalRows) FrameScript_RegisterFunction(row.name, row.function);
  for (const UNITSCRIPTROW& row : s_unitRows) FrameScript_RegisterFunction(row.name, row.function);
}

void UnitScriptUnregisterFunctions() {
  for (const UNITSCRIPTROW& row : s_generalRows) FrameScript_UnregisterFunction(row.name);
  for (const UNITSCRIPTROW& row : s_unitRows) FrameScript_UnregisterFunction(row.name);
}
