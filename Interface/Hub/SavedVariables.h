// The saved variables: globals the interface scripts name (RegisterForSave) are
// written at unload into the account's SavedVariables.lua as script source, and
// that file is run at the next load, assigning them back.
//
// Values are written so that they read back equal: numbers with every digit they
// need (infinities, NaN and -0 included), booleans as true and false, strings
// whole. A table reached more than once, in one variable or in several, is written
// once as an entry of a local list declared before the first variable that needs
// it, and that entry is named wherever the table is reached, so it reads back as
// one table again; an entry that names a table whose constructor is still open (a
// cycle) is assigned after the constructors. A value that cannot be written (a
// function, user data, a thread) reads back as nil; an entry whose key cannot be
// written is left out, so the file always loads.
//
// The file never grows past the size the loader accepts, and no constructor nests
// deeper than it reads: a variable that would take it there is left out, with a
// script error naming it. A file found larger at load is not run; it is moved aside
// (SavedVariables.lua.large beside it, with a script error saying so) so that the
// unload writes a new one without losing it; one that cannot be read or stops with
// an error is moved to SavedVariables.lua.bad the same way, after handing over what
// it set before the error. The file is written beside the old one
// and renamed over it, so a kill during the write keeps the old one.
//
// The file runs in globals of its own: only the registered names are taken from it
// into the interface's globals.
//
// Main thread only.
#pragma once

#include <cstdint>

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
