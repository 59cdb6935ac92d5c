// The console's command registry: every text command of the client (typed in
// the console, read from a .ktf script, bound to a key or issued by the user
// interface) is a named command registered here. Also the command history,
// name completion, the help listings and the base commands "help", "quit" and
// "ver"; the script commands live in ConsoleScript.
//
// Main thread only; nothing here locks.
#pragma once

#include <cstdint>

#include "BTPLHash.h"

// Command categories, the groups of the "help" listings.
enum CATEGORY : uint32_t {
  CATEGORY_DEBUG = 0,
  CATEGORY_GRAPHICS = 1,
  CATEGORY_CONSOLE = 2,
  CATEGORY_COMBAT = 3,
  CATEGORY_GAME = 4,
  CATEGORY_DEFAULT = 5,
  CATEGORY_NET = 6,
  CATEGORY_SOUND = 7,
  NUM_CMD_CATEGORIES = 8,
};

// Longest command name, terminator not counted.
#define MAX_CMD_LENGTH 31u

// Runs a command: command is the name as typed (or an empty text when an
// unknown word was handed to "run"), arguments the text after it. Returns
// nonzero for success.
typedef int32_t (*COMMANDHANDLER)(const char* command, const char* arguments);

// One registered command. The key points at the caller's name text, which must
// stay alive while the command is registered.
struct CONSOLECOMMAND : TSHashObject<CONSOLECOMMAND, HASHKEY_CONSTSTRI> {
  COMMANDHANDLER m_handler;
  const char* m_helpText;  // null shows as "No help yet"
  uint32_t m_category;
};

// Called by "quit"; the event system installs the close of the current context.
typedef void (*CONSOLEQUITHANDLER)();
// Installs the quit action (null: "quit" only returns 1). Returns the previous one.
CONSOLEQUITHANDLER ConsoleCommandSetQuitHandler(CONSOLEQUITHANDLER handler);

// Registers a command at the end of the registration order. Null name or handler
// is fatal. False, changing nothing, for an empty name, a name longer than 31
// characters, or a name already registered (compared without case).
bool ConsoleCommandRegister(const char* command, COMMANDHANDLER handler, uint32_t category, const char* helpText);
// Removes a command (compared without case); an unknown name changes nothing.
void ConsoleCommandUnregister(const char* command);
// The command registered under name (without case), or null.
CONSOLECOMMAND* ConsoleCommandLookup(const char* command);

// Splits a line into its command word (at most 31 bytes of whole UTF-8
// characters, up to the first blank) and the rest after the blanks, and looks
// the word up. *command points into a buffer that the next parse overwrites.
// A null line is fatal.
CONSOLECOMMAND* ConsoleCommandParse(const char* commandLine, const char** command, const char** arguments);

// Runs one line: the script recorder may take it first; the history may keep it;
// then the named command runs, or "run" with the whole line when the word names
// no command. Returns the handler's result, 0 when nothing ran.
int32_t ConsoleCommandExecute(const char* commandLine, bool addToHistory);

// Name completion in registration order. *previous is the last match (null to
// start); on a match it receives the matched name and true is returned.
bool ConsoleCommandComplete(const char* prefix, const char** previous, bool backward);

// The history of the last 32 lines (79 characters kept each); i = 0 is the
// newest. A slot never written holds the empty text.
void ConsoleHistoryAdd(const char* line);
const char* ConsoleHistoryGet(uint32_t index);
uint32_t ConsoleHistoryGetSize();

// Prints the help of one command (what "help <command>" prints); handlers call it
// after a parameter error.
void ConsoleCommandShowHelp(const char* command);

// Registers the base and script commands; before the configuration variables.
void ConsoleCommandInitialize();
// Unregisters and frees every command; after the configuration variables are gone.
void ConsoleCommandDestroy();
