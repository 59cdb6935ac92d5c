/*
 * Keeps the console commands in a hash table that also serves as their registration-order list,
 * and runs text lines against it. A line passes the script recorder, then the history, then the
 * parser, and ends in the handler of its first word or in "run". Help and completion walk the same
 * list. The parser's word buffer, the history ring and the quit handler are shared state of the
 * module, so handlers and callers see one another's changes.
 */
#include "ConsoleCommand.h"

#include "ConsoleOutput.h"
#include "ConsoleScript.h"
#include "SErr.h"
#include "SStr.h"
#include "SUni.h"

namespace {

struct CATEGORYINFO {
  uint32_t id;
  char name[20];
};

// The help overview prints the names in this order. A new category needs a row here, or the array
// ends in a zero-filled entry with id 0 and an empty name.
const CATEGORYINFO s_categories[NUM_CMD_CATEGORIES] = {
    {CATEGORY_DEBUG, "debug"},   {CATEGORY_GRAPHICS, "graphics"}, {CATEGORY_CONSOLE, "console"},
    {CATEGORY_COMBAT, "combat"}, {CATEGORY_GAME, "game"},         {CATEGORY_DEFAULT, "default"},
    {CATEGORY_NET, "net"},       {CATEGORY_SOUND, "sound"},
};

#define HISTORY_SLOTS 32u
#define HISTORY_CHARS 80u
#define HELP_LINE_CHARS 128u
#define HELP_TEXT_CHARS 165u

TSHashTable<CONSOLECOMMAND, HASHKEY_CONSTSTRI> s_commands;
// The command word of the line being executed; handlers receive a pointer into it.
char s_commandName[MAX_CMD_LENGTH + 1];
// A ring: s_historyNext is the slot written next, which is also the oldest one once all 32 are
// filled. Static storage starts zeroed, so unused slots read as empty text.
char s_history[HISTORY_SLOTS][HISTORY_CHARS];
uint32_t s_historyNext;
CONSOLEQUITHANDLER s_quitHandler;

// Tries the argument as a category first and then, independently, as a command, so a word that is
// both prints both. A word that is neither prints nothing, and the result is still 1.
int32_t CommandHelp(const char* command, const char* arguments) {
  if (!arguments || !*arguments) {
    ConsoleWrite("Console help categories: ", DEFAULT_COLOR);
    char line[HELP_LINE_CHARS] = "";
    for (uint32_t i = 0; i < NUM_CMD_CATEGORIES; ++i) {
      if (i) SStrAppend(line, ", ", sizeof(line));
      SStrAppend(line, s_categories[i].name, sizeof(line));
    }
    ConsoleWrite(line, WARNING_COLOR);
    ConsoleWrite("For more information type 'help [command] or [category]'", WARNING_COLOR);
    return 1;
  }

  for (uint32_t i = 0; i < NUM_CMD_CATEGORIES; ++i) {
    if (SStrCmpI(arguments, s_categories[i].name)) continue;
    ConsoleWriteFormatColor("Commands registered for the category %s:", WARNING_COLOR, arguments);
    char line[HELP_LINE_CHARS] = "";
    uint32_t inLine = 0;
    uint32_t total = 0;
    for (CONSOLECOMMAND* cmd = s_commands.Head(); cmd; cmd = s_commands.Next(cmd)) {
      if (cmd->m_category != s_categories[i].id) continue;
      SStrAppend(line, cmd->m_key.GetString(), sizeof(line));
      SStrAppend(line, ", ", sizeof(line));
      ++total;
      // Ten matches give one line of eight names, which keeps its trailing comma, and a second
      // line of two, whose last comma is cut below.
      if (++inLine == 8) {
        ConsoleWrite(line, DEFAULT_COLOR);
        line[0] = '\0';
        inLine = 0;
      }
    }
    if (inLine) {
      if (char* comma = SStrChrR(line, ',')) *comma = '\0';
      ConsoleWrite(line, DEFAULT_COLOR);
    }
    // Tests total rather than inLine, since inLine is back at 0 after exactly eight matches.
    if (!total) ConsoleWrite("NONE", DEFAULT_COLOR);
    break;
  }

  if (CONSOLECOMMAND* cmd = s_commands.Ptr(arguments)) {
    char text[HELP_TEXT_CHARS];
    SStrPrintf(text, sizeof(text), "Help for command %s:", arguments);
    ConsoleWrite(text, WARNING_COLOR);
    SStrPrintf(text, sizeof(text), "     %s %s", cmd->m_key.GetString(),
               cmd->m_helpText ? cmd->m_helpText : "No help yet");
    ConsoleWrite(text, DEFAULT_COLOR);
  }
  return 1;
}

// The command before cmd in registration order (the list keeps no backward walk; it is short).
CONSOLECOMMAND* PrevCommand(CONSOLECOMMAND* cmd) {
  CONSOLECOMMAND* prev = nullptr;
  // For the first command the loop ends at once and gives null, which is how a backward walk
  // stops.
  for (CONSOLECOMMAND* it = s_commands.Head(); it && it != cmd; it = s_commands.Next(it)) prev = it;
  return prev;
}

CONSOLECOMMAND* Step(CONSOLECOMMAND* cmd, bool backward) { return backward ? PrevCommand(cmd) : s_commands.Next(cmd); }

int32_t CommandQuit(const char* command, const char* arguments) {
  if (s_quitHandler) s_quitHandler();
  return 1;
}

int32_t CommandVer(const char* command, const char* arguments) {
  ConsoleWrite("Kel [Release Assertions Enabled] Build 3810 (Aug 23 2004)", DEFAULT_COLOR);
  return 1;
}

}  // namespace

CONSOLEQUITHANDLER ConsoleCommandSetQuitHandler(CONSOLEQUITHANDLER handler) {
  CONSOLEQUITHANDLER previous = s_quitHandler;
  s_quitHandler = handler;
  return previous;
}

// The length limit matches the parser, which stores at most 31 bytes of a word: a longer name
// could never be reached from a typed line. The table keeps the caller's pointer as the key, so
// name text built in a temporary buffer will not do.
bool ConsoleCommandRegister(const char* command, COMMANDHANDLER handler, uint32_t category, const char* helpText) {
  BRASK_VALIDATE(command, "command");
  BRASK_VALIDATE(handler, "handler");
  // An empty name would catch every empty line before "run" sees it.
  if (!*command || SStrLen(command) > MAX_CMD_LENGTH || s_commands.Ptr(command)) return false;
  CONSOLECOMMAND* cmd = s_commands.New(command);
  cmd->m_handler = handler;
  cmd->m_helpText = helpText;
  cmd->m_category = category;
  return true;
}

void ConsoleCommandUnregister(const char* command) {
  if (!command) return;
  // Pointers to this command from a lookup or parse must not be used afterwards.
  if (CONSOLECOMMAND* cmd = s_commands.Ptr(command)) s_commands.Delete(cmd);
}

CONSOLECOMMAND* ConsoleCommandLookup(const char* command) { return command ? s_commands.Ptr(command) : nullptr; }

// Copies the first word into the shared buffer character by character, then skips blanks to find
// the arguments. Only the space separates; a tab stays part of the word. A line that starts with a
// space gives an empty word, which matches nothing because empty names are never registered.
CONSOLECOMMAND* ConsoleCommandParse(const char* commandLine, const char** command, const char** arguments) {
  BRASK_VALIDATE(commandLine, "commandLine");
  const uint8_t* p = reinterpret_cast<const uint8_t*>(commandLine);
  uint32_t stored = 0;
  while (*p && *p != ' ') {
    uint32_t bytes = 0;
    uint32_t code = SUniDecodeUTF8Char(p, &bytes);
    if (code == 0xFFFFFFFFu) break;  // a sequence cut short by the end of the text
    // A byte that cannot start a character (or a broken sequence) counts as one byte.
    if (code == 0x80000000u) bytes = 1;
    // Stops before a character that does not fit whole: with 30 bytes stored, a two-byte character
    // is left out. What remains of an overlong word becomes the start of the arguments.
    if (stored + bytes > MAX_CMD_LENGTH) break;
    for (uint32_t i = 0; i < bytes; ++i) s_commandName[stored++] = static_cast<char>(*p++);
  }
  s_commandName[stored] = '\0';
  while (*p == ' ') ++p;
  if (command) *command = s_commandName;
  if (arguments) *arguments = reinterpret_cast<const char*>(p);
  return s_commands.Ptr(s_commandName);
}

int32_t ConsoleCommandExecute(const char* commandLine, bool addToHistory) {
  BRASK_VALIDATE(commandLine, "commandLine");
  // While a recording state is active, a zero from the recorder ends the line here: it is neither
  // run nor added to the history.
  if (ConsoleRecordGetState() <= SCRIPT_RECORD_APPEND && !ConsoleRecordLine(commandLine)) return 0;
  // Drops a line equal to the newest entry, case included, so A, A, B, A is kept as A, B, A. This
  // comes before the lookup, so lines that name no command are remembered too.
  if (addToHistory && SStrCmp(commandLine, ConsoleHistoryGet(0))) ConsoleHistoryAdd(commandLine);

  const char* command;
  // Points into commandLine itself, so the caller's text must stay unchanged until the handler
  // returns.
  const char* arguments;
  if (CONSOLECOMMAND* cmd = ConsoleCommandParse(commandLine, &command, &arguments))
    return cmd->m_handler(command, arguments);
  // An unknown word names a script to run.
  if (CONSOLECOMMAND* run = s_commands.Ptr("run")) return run->m_handler("", commandLine);
  ConsoleWrite("Unknown command", DEFAULT_COLOR);
  return 0;
}

// Resumes one step past the previous match, found again by name, and does not wrap at either end.
// If that command has been unregistered the search fails; on failure *previous keeps its value.
bool ConsoleCommandComplete(const char* prefix, const char** previous, bool backward) {
  BRASK_VALIDATE(prefix, "prefix");
  BRASK_VALIDATE(previous, "previous");
  CONSOLECOMMAND* cmd;
  if (!*previous) {
    cmd = s_commands.Head();
  } else {
    CONSOLECOMMAND* last = s_commands.Ptr(*previous);
    if (!last) return false;
    cmd = Step(last, backward);
  }
  uint32_t length = SStrLen(prefix);
  for (; cmd; cmd = Step(cmd, backward)) {
    // Compares just the prefix length without case, so "HE" finds "help".
    if (!SStrCmpI(cmd->m_key.GetString(), prefix, length)) {
      *previous = cmd->m_key.GetString();
      return true;
    }
  }
  return false;
}

void ConsoleHistoryAdd(const char* line) {
  BRASK_VALIDATE(line, "line");
  SStrCopy(s_history[s_historyNext], line, HISTORY_CHARS);
  s_historyNext = (s_historyNext + 1) % HISTORY_SLOTS;
}

const char* ConsoleHistoryGet(uint32_t index) {
  // Adding 32 first keeps the unsigned sum from dropping below zero. With s_historyNext at 5,
  // index 2 gives (5 + 32 - 2 - 1) % 32 = slot 2, after slots 4 and 3. An index of 32 comes round
  // to the newest line again.
  return s_history[(s_historyNext + HISTORY_SLOTS - index % HISTORY_SLOTS - 1) % HISTORY_SLOTS];
}

// The capacity, not the number of lines stored so far.
uint32_t ConsoleHistoryGetSize() { return HISTORY_SLOTS; }

// A null command prints the category overview.
void ConsoleCommandShowHelp(const char* command) { CommandHelp("help", command ? command : ""); }

// Running this twice adds no second copy of these three, as taken names are refused.
void ConsoleCommandInitialize() {
  ConsoleCommandRegister("help", CommandHelp, CATEGORY_DEFAULT, nullptr);
  ConsoleCommandRegister("quit", CommandQuit, CATEGORY_DEFAULT, nullptr);
  ConsoleCommandRegister("ver", CommandVer, CATEGORY_DEFAULT, nullptr);
  ConsoleScriptRegisterCommands();
}

// The history and the quit handler are left as they are.
void ConsoleCommandDestroy() { s_commands.Clear(); }
