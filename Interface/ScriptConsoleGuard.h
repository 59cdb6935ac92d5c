// What scripts may not reach of the console: the realm list (a script setting it
// steers the next login to another server), "run" and "script" (files and code from
// outside the interface's own), and any word the console does not know, which it
// would run as a file. One list for every script path into the console.
#pragma once

// Whether a script may run the console line.
bool ScriptMayRunConsoleLine(const char* line);
// Whether a script may change the configuration variable.
bool ScriptMaySetCVar(const char* name);
