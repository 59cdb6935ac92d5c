// The saved variables: globals the interface scripts name (RegisterForSave) are
// written at unload into the account's SavedVariables.lua as script source, and
// that file is run at the next load, assigning them back.
//
// Values are written so that they read back equal: numbers with every digit they
// need, booleans as true and false, strings whole. A value that cannot be written
// (a function, user data, a thread, a table met again inside itself) reads back as
// nil; an entry whose key cannot be written is left out, so the file always loads.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Os/OsFile.h"

struct lua_State;

// Adds name to the registry unless exactly that name is there.
void SavedVariablesRegister(const char* name);
// Empties the registry (after the file has been written at unload).
void SavedVariablesClear();
// "KTF\Account\<account>\SavedVariables.lua", its folder created; 0 without an
// account name or with one that is not a plain folder name.
int32_t GetSavedVariablesPath(char* buffer, uint32_t size);
// Runs the account's file (a missing one runs nothing).
void LoadSavedVariables();
// Writes every registered global that is not nil.
void WriteSavedVariables();
// Writes the value at stack index of L at nesting depth (the top-level value has
// depth 1).
void SerializeSavedVariable(HOSFILE file, lua_State* L, int index, uint32_t depth);
