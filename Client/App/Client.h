// The client's life from program entry to exit: the start-up of every service
// that must exist before the main loop, the command-line options, the data
// directory, the main loop (the event scheduler on the process's first thread)
// and the shutdown after it.
//
// Everything here runs on the process's first thread, which becomes the
// scheduler's only thread.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"
#include "Quorrel/CRandom.h"

// Command-line option ids of the client's own table.
enum : uint32_t {
  CMD_640X480 = 0x0F,
  CMD_800X600 = 0x10,
  CMD_1024X768 = 0x11,
  CMD_1280X960 = 0x12,
  CMD_1280X1024 = 0x13,
  CMD_1600X1200 = 0x14,
  CMD_UPTODATE = 0x15,
  CMD_16BIT = 0x16,
  CMD_NOFIXLAG = 0x18,
  CMD_NOSOUND = 0x1A,
  CMD_D16 = 0x1C,
  CMD_D24 = 0x1D,
  CMD_D32 = 0x1E,
  CMD_WINDOWED = 0x1F,
  CMD_SKIPTOS = 0x22,
  CMD_KEEPSESSION = 0x23,
  CMD_HWDETECT = 0x24,
  CMD_GXOVERRIDE = 0x27,
};

// Exit statuses of the process.
#define CLIENT_EXIT_OK 0
#define CLIENT_EXIT_STARTUP_FAILED 1
#define CLIENT_EXIT_DISPLAY_LOST 1  // the X display or the window went away; settings were written

// The one interactive event context (0 until ClientInitialize made it).
extern HEVENTCONTEXT g_clientContext;
// The client's general random generator, seeded from the tick count at start-up.
extern NQuorrel::CRandom g_clientRandom;

// Remembers the working directory the program was started in, before the OS
// layer changes to the installation directory; a relative "datadir" is taken
// from there. Called by the program entry; an empty or null text forgets it.
void ClientSetLaunchDirectory(const char* directory);

// The whole life of the process after OsFileInitialize: base library, registry,
// ClientInitialize, the scheduler loop, ClientDestroy, base-library teardown.
// Returns CLIENT_EXIT_OK, CLIENT_EXIT_STARTUP_FAILED (after a reason on standard
// error) when the client could not start, or CLIENT_EXIT_DISPLAY_LOST (after its
// line on standard error) when the display or the window was lost.
int ApplicationMain();

// Registry value "SendErrorLogs" under "Kelvoran\Client": written as 1 when absent.
void ClientEnsureSendErrorLogs();

// Sets the file system's data directory: the "datadir" option (relative to the
// launch directory), else the working directory; the data folder "Data\" below
// it; and changes the working directory to it. False when the directory cannot
// be entered. Needs the command line parsed.
bool ClientSetDataPath();

// Start-up hook; always true.
bool ClientPreInitialize();
// Everything that must exist before the main loop, ending with the interactive
// context. False, with a reason on standard error and everything it started
// stopped again, when the client cannot start.
bool ClientInitialize();
// Everything that must end after the main loop, in the reverse order; writes
// the settings file.
void ClientDestroy();
// Hook after ClientDestroy; does nothing.
void ClientPostDestroy();

// Registers the client's and the engine's option tables and parses the command
// line. Returns the parse's result (0 when a word could not be read; options
// before it keep their values).
int32_t ClientProcessCommandLine();

// Marks the calling thread's event context as closing: the way out of the
// program for "quit" and a logout that ends it.
void ClientPostClose();
