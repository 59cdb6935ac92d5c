// The console's script files: the commands "run", "new", "append", "end",
// "type" and "dirktf", and the recorder that "new" and "append" start.
//
// Scripts are .ktf files in the folder "KTF", named without directories. They
// are read and written through the OS file layer. Main thread only.
#pragma once

#include <cstdint>

// Deepest nesting of scripts run from scripts; a deeper "run" is refused, and so is
// a script that is already running (at any depth).
#define MAX_SCRIPT_DEPTH 16u
// Most script lines one outermost "run" executes, those of the scripts it runs
// included: scripts that each start several others would otherwise multiply.
#define MAX_SCRIPT_RUN_LINES 10000u
// Longest script line that is executed or shown; longer lines are cut.
#define MAX_SCRIPT_LINE 127u

// Recorder states.
enum SCRIPTRECORDSTATE : uint32_t {
  SCRIPT_RECORD_CONFIRM = 0,  // "new" awaits the answer to the overwrite question
  SCRIPT_RECORD_NEW = 1,      // recording lines for a new file
  SCRIPT_RECORD_APPEND = 2,   // recording lines to append to an existing file
  SCRIPT_RECORD_END_NEW = 3,  // a new-file recording is being written
  SCRIPT_RECORD_IDLE = 4,
};

// False, with a console error, for a name holding "..", '\' or '/', or whose
// extension is not ".ktf" (without case). A name without '.' passes.
bool ConsoleCheckScriptName(const char* name);
// Turns name (a buffer of size characters) into "KTF\" + name, adding ".ktf"
// when it has no extension. False, with a console error, for another extension
// or a path that does not fit.
bool ConsoleBuildScriptPath(char* name, uint32_t size);

SCRIPTRECORDSTATE ConsoleRecordGetState();
// Offers a line to the recorder while it is confirming or recording; false when
// the recorder consumed the line (it must not be executed).
bool ConsoleRecordLine(const char* line);

// The "run" handler, also called directly by the key bindings for their default file.
int32_t ConsoleCommandRun(const char* command, const char* arguments);

// Registers the script commands in category "console"; resets the recorder.
void ConsoleScriptRegisterCommands();
