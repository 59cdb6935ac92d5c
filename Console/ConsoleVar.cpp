#include "ConsoleVar.h"

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVarInternal.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

TSHashTable<CVar, HASHKEY_STRI> g_cvarTable;

namespace {

void FreeText(char*& text) {
  if (text) SMemFree(text, __FILE__, __LINE__);
  text = nullptr;
}

void ReplaceText(char*& text, const char* value) {
  char* copy = SStrDup(value, __FILE__, __LINE__);
  FreeText(text);
  text = copy;
}

// Value and its parsed forms.
void StoreValue(CVar* var, const char* value) {
  ReplaceText(var->m_stringValue, value);
  var->m_intValue = SStrToInt(value);
  var->m_floatValue = SStrToFloat(value);
}

}  // namespace

CVar::~CVar() {
  FreeText(m_stringValue);
  FreeText(m_defaultValue);
  FreeText(m_resetValue);
  FreeText(m_latchedValue);
  FreeText(m_savedValue);
  FreeText(m_help);
}

bool CVar_IsValidValue(const char* value) {
  return value && !SStrChr(value, '\r') && !SStrChr(value, '\n') && !SStrChr(value, '"');
}

CVar* CVar_Register(const char* name, const char* help, uint32_t flags, const char* value, CVARHANDLER callback,
                    uint32_t category, bool setCommand, uintptr_t arg) {
  BRASK_VALIDATE(name, "name");
  BRASK_VALIDATE(value, "value");
  if (CVar* var = g_cvarTable.Ptr(name)) {
    // Created earlier, usually by the settings file: keep its value, complete the rest.
    BRASK_VALIDATE(!setCommand, "!setCommand");
    var->m_flags |= flags;
    var->m_callback = callback;
    var->m_arg = arg;
    if (callback) callback(var, var->m_stringValue, var->m_stringValue, arg);
    CVar_Set(var, value, false, var->m_resetValue == nullptr, var->m_defaultValue == nullptr);
    var->m_flags |= CVAR_FLAG_REGISTERED;
    return var;
  }

  CVar* var = g_cvarTable.New(name);
  SStrCopy(var->m_name, name, sizeof(var->m_name));
  var->m_category = category;
  var->m_callback = callback;
  var->m_arg = arg;
  CVar_Set(var, value, true, setCommand, !setCommand);
  var->m_flags = flags | CVAR_FLAG_SAVE | (setCommand ? 0 : CVAR_FLAG_REGISTERED);
  var->m_createdBySet = setCommand;
  // The command keeps the help pointer; a copy lets callers pass transient texts.
  if (help) var->m_help = SStrDup(help, __FILE__, __LINE__);
  var->m_ownsCommand = ConsoleCommandRegister(var->m_name, CVarCommandHandler, category, var->m_help);
  return var;
}

CVar* CVar_Lookup(const char* name) { return name ? g_cvarTable.Ptr(name) : nullptr; }

CVar* CVar_LookupRegistered(const char* name) {
  CVar* var = CVar_Lookup(name);
  return var && (var->m_flags & CVAR_FLAG_REGISTERED) ? var : nullptr;
}

bool CVar_Set(CVar* var, const char* value, bool setValue, bool setReset, bool setDefault) {
  BRASK_VALIDATE(var, "var");
  BRASK_VALIDATE(value, "value");
  // Every stored text ends up in a settings-file line that is run as a command.
  if (!CVar_IsValidValue(value)) {
    ConsoleWriteFormatColor("CVar \"%s\": a value may not contain a line break or a double quote", ERROR_COLOR,
                            var->m_name);
    return false;
  }
  // The coded default is the program's own: it is recorded even when the callback
  // refuses it as the value (a monitor without that size), so that the variable
  // can fall back to it and is saved from the first exit on.
  if (setDefault && !var->m_defaultValue) var->m_defaultValue = SStrDup(value, __FILE__, __LINE__);
  if (setValue) {
    if (var->m_callback && !var->m_callback(var, var->m_stringValue, value, var->m_arg)) return true;
    ++var->m_modified;
    FreeText(var->m_savedValue);
    if (var->m_flags & CVAR_FLAG_LATCH) {
      ReplaceText(var->m_latchedValue, value);
      return true;
    }
    StoreValue(var, value);
  }
  if (setReset && !var->m_resetValue) var->m_resetValue = SStrDup(value, __FILE__, __LINE__);
  return true;
}

void CVar_SetForRun(CVar* var, const char* value) {
  BRASK_VALIDATE(var, "var");
  BRASK_VALIDATE(value, "value");
  const char* kept = var->m_savedValue     ? var->m_savedValue
                     : var->m_latchedValue ? var->m_latchedValue
                                           : var->m_stringValue;
  char* saved = kept ? SStrDup(kept, __FILE__, __LINE__) : nullptr;
  uint32_t before = var->m_modified;
  // An accepted value drops the kept one; a refused one leaves it as it was.
  CVar_Set(var, value, true, false, false);
  if (var->m_modified == before) {
    FreeText(saved);
    return;
  }
  // Back to the kept text: nothing stands in for it any more.
  if (saved && !SStrCmp(saved, value, SSTR_UNBOUNDED)) FreeText(saved);
  var->m_savedValue = saved;
}

void CVar_Reset(CVar* var) {
  BRASK_VALIDATE(var, "var");
  const char* value = var->m_resetValue ? var->m_resetValue : var->m_defaultValue;
  if (value) StoreValue(var, value);
}

void CVar_Default(CVar* var) {
  BRASK_VALIDATE(var, "var");
  const char* value = var->m_defaultValue ? var->m_defaultValue : var->m_resetValue;
  if (value) StoreValue(var, value);
}

bool CVar_ApplyLatched(CVar* var) {
  BRASK_VALIDATE(var, "var");
  if (!(var->m_flags & CVAR_FLAG_LATCH) || !var->m_latchedValue) return false;
  StoreValue(var, var->m_latchedValue);
  FreeText(var->m_latchedValue);
  return true;
}
