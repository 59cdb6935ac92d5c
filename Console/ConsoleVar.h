// Configuration variables: named text values with a coded default, a start-up
// value, an optional change callback and flags, each also a console command of
// the same name (the name alone shows the value, the name and a value sets it).
// They are kept in the settings file "KTF\<name>" (Config.ktf), one
// `SET name "value"` line each, run as a script at start-up and rewritten at
// shutdown.
//
// Modules keep the pointer CVar_Register returns and read m_stringValue,
// m_intValue or m_floatValue directly. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLHash.h"

#define CVAR_FLAG_SAVE 0x1u               // written to the settings file (every variable carries it)
#define CVAR_FLAG_LATCH 0x2u              // new values wait as latched values until applied
#define CVAR_FLAG_REGISTERED 0x80000000u  // registered by program code, not only created by "set"

// Longest variable name kept in m_name (the name of its command).
#define MAX_CVAR_NAME 31u

class CVar;

// Asked before a value is taken: the variable, its current value (null before
// the first accepted value), the proposed value and the registration's argument.
// False refuses the change.
typedef bool (*CVARHANDLER)(CVar* var, const char* oldValue, const char* newValue, uintptr_t arg);

class CVar : public TSHashObject<CVar, HASHKEY_STRI> {
public:
  CVar() = default;
  CVar(const CVar&) = delete;
  CVar& operator=(const CVar&) = delete;
  // Frees the owned texts.
  ~CVar();

  char m_name[MAX_CVAR_NAME + 1] = {};  // the key cut to 31 characters; the command is registered under it
  uint32_t m_category = 0;
  uint32_t m_flags = 0;
  char* m_stringValue = nullptr;  // null until the first accepted value
  float m_floatValue = 0.0f;
  int32_t m_intValue = 0;
  uint32_t m_modified = 0;         // accepted settings, latched or not
  char* m_defaultValue = nullptr;  // the coded default; never changes once recorded
  char* m_resetValue = nullptr;    // the start-up value; never changes once recorded
  char* m_latchedValue = nullptr;  // pending value of a latched variable
  char* m_savedValue = nullptr;    // what the settings file keeps while a value for this run stands in
  CVARHANDLER m_callback = nullptr;
  uintptr_t m_arg = 0;
  char* m_help = nullptr;       // copy of the first registration's help text, kept for the command
  bool m_ownsCommand = false;   // the command under m_name is this variable's (its registration was not refused)
  bool m_createdBySet = false;  // created by "set" (the settings file) before its registration
};

// Registers (or finds and completes) a variable; see the settings-file order in
// ConsoleVar.cpp. Null name or value is fatal, so is setCommand for a name that
// exists (only "set" passes it, for a new name).
CVar* CVar_Register(const char* name, const char* help, uint32_t flags, const char* value, CVARHANDLER callback,
                    uint32_t category, bool setCommand, uintptr_t arg);
// The variable (name without case) or null.
CVar* CVar_Lookup(const char* name);
// The variable only when program code registered it.
CVar* CVar_LookupRegistered(const char* name);

// True for a text that may be stored: no carriage return, line feed or double
// quote, which the settings file could not read back (and which would let a
// value start a command of its own there).
bool CVar_IsValidValue(const char* value);

// setValue: ask the callback, count, then take the text as value (or as the
// latched value of a latched variable). setReset / setDefault: record the text
// as start-up / coded default value when none is recorded. A value that
// CVar_IsValidValue refuses changes nothing, is reported on the console and
// returns false; otherwise true (also when the callback refused). Null is fatal.
bool CVar_Set(CVar* var, const char* value, bool setValue, bool setReset, bool setDefault);
// Sets a value for this run only (one the program fell back to, such as the
// format a device could make): the settings file keeps the value set before,
// until a value is set the ordinary way.
void CVar_SetForRun(CVar* var, const char* value);
// Stores the start-up value (else the default) / the default (else the start-up
// value) directly: no callback, no count, no latch.
void CVar_Reset(CVar* var);
void CVar_Default(CVar* var);
// Takes a latched variable's pending value as its value; false when there is none.
bool CVar_ApplyLatched(CVar* var);

// Registers "set", "cvar_reset", "cvar_default" and "cvarlist" and runs the
// settings file "KTF\<fileName>". After ConsoleCommandInitialize. Null is fatal.
void CVar_Initialize(const char* fileName);
// Writes every variable to the settings file; false when it cannot be created or written.
bool CVar_SaveConfig();
// Saves, then unregisters the commands and frees every variable.
void CVar_Destroy();

// Creates every missing directory of a game path up to its last '\'; false for
// an empty path or one that cannot be created.
bool CreateDirectoryPath(const char* path);
