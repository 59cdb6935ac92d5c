// The commands of the configuration variables and the settings file.
#include "ConsoleVar.h"

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleScript.h"
#include "ConsoleVarInternal.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SStr.h"

namespace {

#define CVAR_PATH_CHARS 260u
#define CVAR_VALUE_CHARS 256u
#define CVAR_LIST_CHARS 256u

// Separators of the "set" family; a double-quoted run is one token.
const char s_separators[] = " ,;\t\"\r\n";

char s_fileName[CVAR_PATH_CHARS];

const char* ShownValue(const char* value) { return value ? value : ""; }

// A name the settings file can give back: non-empty and free of the separators.
bool IsValidName(const char* name) {
  if (!*name) return false;
  for (const char* p = name; *p; ++p)
    if (SStrChr(s_separators, *p)) return false;
  return true;
}

int32_t CommandSet(const char* command, const char* arguments) {
  const char* cursor = arguments;
  char name[MAX_CVAR_NAME + 1];
  char value[CVAR_VALUE_CHARS];
  SStrTokenize(&cursor, name, sizeof(name), s_separators);
  SStrTokenize(&cursor, value, sizeof(value), s_separators);
  if (!IsValidName(name)) {
    // An empty name would become a variable whose command takes every empty line.
    ConsoleWrite("Invalid CVar name", ERROR_COLOR);
    ConsoleCommandShowHelp(command);
    return 0;
  }
  if (CVar* var = CVar_Lookup(name)) return CVar_Set(var, value, true, false, false) ? 1 : 0;
  if (!CVar_IsValidValue(value)) {
    ConsoleWriteFormatColor("CVar \"%s\": a value may not contain a line break or a double quote", ERROR_COLOR, name);
    return 0;
  }
  CVar_Register(name, "", 0, value, nullptr, CATEGORY_DEFAULT, true, 0);
  return 1;
}

// "cvar_reset" and "cvar_default": one named variable, or all of them.
int32_t ResetCommand(const char* arguments, void (*apply)(CVar*), const char* allMessage) {
  const char* cursor = arguments;
  char name[MAX_CVAR_NAME + 1];
  SStrTokenize(&cursor, name, sizeof(name), s_separators);
  if (!name[0]) {
    ConsoleWrite(allMessage, DEFAULT_COLOR);
    for (CVar* var = g_cvarTable.Head(); var; var = g_cvarTable.Next(var)) apply(var);
    return 1;
  }
  if (CVar* var = CVar_Lookup(name))
    apply(var);
  else
    ConsoleWriteFormatColor("No such cvar \"%s\"\n", ERROR_COLOR, name);
  return 1;
}

int32_t CommandReset(const char* command, const char* arguments) {
  return ResetCommand(arguments, CVar_Reset, "Resetting all cvars\n");
}

int32_t CommandDefault(const char* command, const char* arguments) {
  return ResetCommand(arguments, CVar_Default, "Restoring all cvars\n");
}

int32_t CommandList(const char* command, const char* arguments) {
  for (CVar* var = g_cvarTable.Head(); var; var = g_cvarTable.Next(var)) {
    const char* value = ShownValue(var->m_stringValue);
    char line[CVAR_LIST_CHARS];
    uint32_t length = SStrPrintf(line, sizeof(line), "  \"%s\" is \"%s\"", var->m_name, value);
    if (var->m_defaultValue && SStrCmp(var->m_defaultValue, value))
      length += SStrPrintf(line + length, sizeof(line) - length, " (default \"%s\")", var->m_defaultValue);
    if (var->m_resetValue && SStrCmp(var->m_resetValue, value))
      SStrPrintf(line + length, sizeof(line) - length, " (reset \"%s\")", var->m_resetValue);
    ConsoleWrite(line, DEFAULT_COLOR);
  }
  return 1;
}

bool WriteText(HOSFILE file, const char* text) {
  uint32_t length = SStrLen(text);
  if (!length) return true;
  uint32_t written = 0;
  return OsWriteFile(file, text, length, &written) && written == length;
}

}  // namespace

int32_t CVarCommandHandler(const char* command, const char* arguments) {
  CVar* var = CVar_Lookup(command);
  // A name longer than the command limit is registered under its cut form.
  for (CVar* it = g_cvarTable.Head(); !var && it; it = g_cvarTable.Next(it))
    if (it->m_ownsCommand && !SStrCmpI(it->m_name, command)) var = it;
  if (!var) {
    ConsoleWriteFormatColor("No such cvar \"%s\"\n", ERROR_COLOR, command);
    return 0;
  }
  while (*arguments == ' ') ++arguments;
  if (*arguments) return CVar_Set(var, arguments, true, true, false) ? 1 : 0;
  ConsoleWriteFormat("CVar \"%s\" is \"%s\"", command, ShownValue(var->m_stringValue));
  return 1;
}

bool CreateDirectoryPath(const char* path) {
  if (!path || !*path) return false;
  for (const char* p = path + 1; *p; ++p) {
    if (*p != '\\') continue;
    char part[CVAR_PATH_CHARS];
    uint32_t length = static_cast<uint32_t>(p - path);
    if (length >= sizeof(part)) return false;
    SStrCopy(part, path, length + 1);
    if (!OsCreateDirectory(part, false) && OsGetFileAttributes(part) != OS_FILE_ATTRIBUTE_DIRECTORY) return false;
  }
  return true;
}

void CVar_Initialize(const char* fileName) {
  BRASK_VALIDATE(fileName, "filename");
  SStrCopy(s_fileName, fileName, sizeof(s_fileName));
  // Relative game names resolve below the per-user root, where the file is written.
  CreateDirectoryPath("KTF\\");
  ConsoleCommandRegister("set", CommandSet, CATEGORY_DEFAULT, "Set the value of a CVar");
  ConsoleCommandRegister("cvar_reset", CommandReset, CATEGORY_DEFAULT, "Set the value of a CVar to it's startup value");
  ConsoleCommandRegister("cvar_default", CommandDefault, CATEGORY_DEFAULT,
                         "Set the value of a CVar to it's coded default value");
  ConsoleCommandRegister("cvarlist", CommandList, CATEGORY_DEFAULT, "List cvars");
  char line[CVAR_PATH_CHARS];
  SStrPrintf(line, sizeof(line), "run %s", s_fileName);
  ConsoleCommandExecute(line, true);
}

bool CVar_SaveConfig() {
  char path[CVAR_PATH_CHARS];
  SStrPrintf(path, sizeof(path), "KTF\\%s", s_fileName);
  HOSFILE file = OsReplaceFileOpen(path);
  if (!file) return false;
  bool ok = true;
  for (CVar* var = g_cvarTable.Head(); ok && var; var = g_cvarTable.Next(var)) {
    if (!(var->m_flags & CVAR_FLAG_SAVE)) continue;
    const char* name = var->m_key.GetString();
    const char* value = var->m_savedValue     ? var->m_savedValue
                        : var->m_latchedValue ? var->m_latchedValue
                                              : var->m_stringValue;
    // Every line is run as a command at the next start: write only what reads back as this one SET.
    if (!value || !IsValidName(name) || !CVar_IsValidValue(value)) {
      if (value) ConsoleWriteFormatColor("CVar \"%s\" cannot be saved", WARNING_COLOR, var->m_name);
      continue;
    }
    if (SStrLen(name) + SStrLen(value) + 7 > MAX_SCRIPT_LINE)
      ConsoleWriteFormatColor("CVar \"%s\" is too long for the settings file and will be cut when read", WARNING_COLOR,
                              var->m_name);
    // Written field by field: a line cut in a fixed buffer would lose its end and join the next one.
    ok = WriteText(file, "SET ") && WriteText(file, name) && WriteText(file, " \"") && WriteText(file, value) &&
         WriteText(file, "\"\n");
  }
  if (!ok) {
    OsReplaceFileAbandon(file, path);
    return false;
  }
  return OsReplaceFileCommit(file, path);
}

void CVar_Destroy() {
  CVar_SaveConfig();
  ConsoleCommandUnregister("set");
  ConsoleCommandUnregister("cvar_reset");
  ConsoleCommandUnregister("cvar_default");
  ConsoleCommandUnregister("cvarlist");
  while (CVar* var = g_cvarTable.Head()) {
    // A refused registration means the command under this name belongs to someone else.
    if (var->m_ownsCommand) ConsoleCommandUnregister(var->m_name);
    g_cvarTable.Delete(var);
  }
}
