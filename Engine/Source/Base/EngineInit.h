// Start-up and teardown of the engine base, and the engine's command-line options.
//
// Main thread only. The application registers its own option table, then calls
// CmdLineRegisterAndParse; EngineInitialize follows once the graphics device is
// set up, and EngineDestroy undoes it during the application's destruction.
#pragma once

#include <cstdint>

// The engine's options; the ids are their rows in the engine's option table.
enum ENGINE_CMD_OPTION : uint32_t {
  ENGINE_CMD_D3D = 0,     // "d3d", flag
  ENGINE_CMD_DATADIR,     // "datadir", string
  ENGINE_CMD_NOLAGFIX,    // "nolagfix", flag
  ENGINE_CMD_LOADFILE,    // "loadfile", string
  ENGINE_CMD_GAMETYPE,    // "gametype", string
  ENGINE_CMD_OPENGL,      // "opengl", flag
  ENGINE_CMD_SWTNL,       // "swtnl", flag
  ENGINE_CMD_TIMEDEMO,    // "timedemo", flag
  ENGINE_CMD_REZ,         // "rez", string
  ENGINE_CMD_DEPTH,       // "depth", string
  ENGINE_CMD_DETAIL,      // "detail", string
  ENGINE_CMD_SOUND,       // "sound", string
  ENGINE_CMD_FULLSCREEN,  // "fullscreen", flag
  ENGINE_CMD_22050,       // "22050", flag
  ENGINE_CMD_NOWARNINGS,  // "nowarnings", flag
  NUM_ENGINE_CMD_OPTIONS
};

// Characters of the buffer CmdLineGetString returns, terminator included.
#define ENGINE_CMD_STRING_CHARS 260u

// Sets up the per-thread properties of the engine.
void EngineInitialize();
// Drops the file cache, gives back the per-thread properties and deletes the
// shared-string table (a later use of shared strings makes a new one).
void EngineDestroy();

// First and last calls of the application's initialise and destroy event handlers.
// Handle objects need no set-up or teardown, so both do nothing.
void EngineContextInitialize();
void EngineContextDestroy();

// Registers the engine's option table and parses the process command line; once per process.
// False when the command line does not parse; options applied before the failing
// word keep their values.
bool CmdLineRegisterAndParse();

bool CmdLineGetBool(uint32_t id);
uint32_t CmdLineGetValue(uint32_t id);
// The option's text (empty when it has none or was not given) in a static buffer
// that the next call overwrites.
const char* CmdLineGetString(uint32_t id);
