// The script functions of the key bindings.
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "Os/OsTime.h"
#include "SStr.h"
#include "UIBindings.h"

namespace {

// Null when no bindings are active, so each script function that uses it tests it first.
CGUIBindings* Active() { return CGUIBindings::GetActive(); }

// Pushes the command's keys in order until GetCommandKey answers null. The count is added to
// *results, not set, so that a caller can have pushed values of its own before. A command without
// keys pushes nothing.
void PushCommandKeys(lua_State* L, CGUIBindings* bindings, const char* command, int* results) {
  for (int32_t n = 0;; ++n) {
    const char* key = bindings->GetCommandKey(command, n);
    if (!key) return;
    FrameScriptApi_PushString(L, key);
    ++*results;
  }
}

int Script_GetNumBindings(lua_State* L) {
  FrameScriptApi_PushNumber(L, Active() ? Active()->GetNumCommands() : 0);
  return 1;
}

// An index outside 1..GetNumBindings() answers nil.
int Script_GetBinding(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("Usage: GetBinding(index)");
  CGUIBindings* bindings = Active();
  double index = FrameScriptApi_ToNumber(L, 1);
  // The range is tested as a double, before the conversion, because a number too large for int32_t
  // has no defined conversion; NaN fails the comparisons too. Fractions are cut off: with 10
  // commands, 10.9 is below 11 and reads GetCommand(9), the last one.
  const char* command = bindings && index >= 1.0 && index < double(bindings->GetNumCommands()) + 1.0
                            ? bindings->GetCommand(int32_t(index) - 1)
                            : nullptr;
  if (!command) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  // The command comes first and its keys follow, so a command with two keys returns three values.
  FrameScriptApi_PushString(L, command);
  int results = 1;
  PushCommandKeys(L, bindings, command, &results);
  return results;
}

int Script_SetBinding(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("Usage: SetBinding(\"KEY\"[, \"COMMAND\"])");
  // Without a string as second argument, Bind gets a null command.
  const char* command = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : nullptr;
  return FrameScriptApi_PushFlag(L, Active() && Active()->Bind(FrameScriptApi_ToString(L, 1), command));
}

int Script_GetBindingKey(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("Usage: GetBindingKey(\"COMMAND\")");
  int results = 0;
  if (Active()) PushCommandKeys(L, Active(), FrameScriptApi_ToString(L, 1), &results);
  return results;
}

int Script_GetBindingAction(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("Usage: GetBindingAction(\"KEY\")");
  const char* command = Active() ? Active()->GetKeyCommand(FrameScriptApi_ToString(L, 1)) : nullptr;
  // A key without a command answers an empty string, not nil, so scripts can compare the result
  // directly.
  FrameScriptApi_PushString(L, command ? command : "");
  return 1;
}

int Script_RunBinding(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("Usage: RunBinding(\"COMMAND\")");
  // Only "up", in upper or lower case, makes this a release; a missing argument or any other text
  // counts as a press.
  bool down = !(FrameScriptApi_IsString(L, 2) && !SStrCmpI(FrameScriptApi_ToString(L, 2), "up"));
  if (Active()) Active()->RunCommand(FrameScriptApi_ToString(L, 1), OsGetTickCount(), down);
  return 0;
}

int Script_ResetBindings(lua_State*) {
  UIBindingsLoad();
  return 0;
}

int Script_DefaultBindings(lua_State*) {
  LoadDefaultBindings();
  return 0;
}

int Script_SaveBindings(lua_State*) {
  UIBindingsSave();
  return 0;
}

// Both registering and unregistering walk this table, so a new row is enough to add a function to
// both.
const FrameScript_Method s_functions[] = {
    {"GetNumBindings", Script_GetNumBindings},
    {"GetBinding", Script_GetBinding},
    {"SetBinding", Script_SetBinding},
    {"GetBindingKey", Script_GetBindingKey},
    {"GetBindingAction", Script_GetBindingAction},
    {"RunBinding", Script_RunBinding},
    {"ResetBindings", Script_ResetBindings},
    {"DefaultBindings", Script_DefaultBindings},
    {"SaveBindings", Script_SaveBindings},
};

}  // namespace

void UIBindingsRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void UIBindingsUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
