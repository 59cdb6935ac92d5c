// The console window's text: the lines (newest first, at most 256, the input line
// first while one exists), the input line's editing, the history, completion, the
// selection and the scroll position, and the keys that act on them.
//
// Threads: ConsoleTextWrite may be called from any thread. Off the main thread (the
// one that called ConsoleTextInitialize) it only queues the text under the lock;
// the main thread turns queued text into lines (with their font strings) before
// it walks the list (ConsoleTextFlush, called by every handler and the painting).
// Everything else runs on the main thread.
#pragma once

#include <cstdint>
#include <string>

#define CONSOLE_MAX_LINES 256u
#define CONSOLE_PROMPT "> "
#define CONSOLE_PROMPT_LENGTH 2u
#define CONSOLE_SELECTION_CHARS 128u

// Engine key codes the console acts on.
enum CONSOLEKEY : uint32_t {
  CKEY_SHIFT = 0,
  CKEY_CONTROL = 1,
  CKEY_ALT = 2,
  CKEY_C = 'C',
  CKEY_V = 'V',
  CKEY_GRAVE = 256,
  CKEY_ESCAPE = 512,
  CKEY_ENTER = 513,
  CKEY_BACKSPACE = 514,
  CKEY_TAB = 515,
  CKEY_LEFT = 516,
  CKEY_UP = 517,
  CKEY_RIGHT = 518,
  CKEY_DOWN = 519,
  CKEY_DELETE = 521,
  CKEY_HOME = 522,
  CKEY_END = 523,
  CKEY_PAGEUP = 524,
  CKEY_PAGEDOWN = 525,
};

struct CONSOLELINE {
  std::string text;
  uint32_t cursor;        // 0 for a finished line, never 0 for the input line
  uint32_t promptLength;  // 2 for the input line
  uint32_t colorClass;
  void* fontString;   // the line's prepared text (finished lines)
  CONSOLELINE* next;  // older
  CONSOLELINE* prev;  // newer
};

// What the text needs of the font library; the program installs the console
// window's (ConsoleWindowTextHooks), tests their own.
struct CONSOLETEXTHOOKS {
  // A line's prepared text, null when it cannot be made. Null: lines stay unprepared.
  void* (*createString)(const char* text, uint32_t colorClass);
  void (*destroyString)(void* string);  // null: prepared texts are not freed
};
// Installs the table (copied); null restores the empty one.
void ConsoleTextSetHooks(const CONSOLETEXTHOOKS* hooks);
const CONSOLETEXTHOOKS& ConsoleTextHooks();

void ConsoleTextInitialize();
// Frees every line and anything queued.
void ConsoleTextDestroy();
bool ConsoleTextActive();

// Adds a finished line (see the thread rule above).
void ConsoleTextWrite(const char* text, uint32_t colorClass);
// Main thread: queued text becomes lines.
void ConsoleTextFlush();
// Frees every line, the input line too.
void ConsoleTextClear();
// Creates every line's font string anew (after a font or colour change).
void ConsoleTextRebuildStrings();

// The input line, created when missing (it then becomes the view line).
CONSOLELINE* ConsoleTextInput();
void ConsoleTextInsert(const char* text);
void ConsoleTextSetInput(const char* text);
// The newest line (the input line when one exists), the view line, the count.
CONSOLELINE* ConsoleTextNewest();
CONSOLELINE* ConsoleTextView();
uint32_t ConsoleTextCount();

// Keys on the open console: the key-down table. Returns how the key was handled
// (always consumed). repeat: only the keys that act on a key repeat.
void ConsoleTextKey(uint32_t key, uint32_t modifiers, bool repeat);
// A typed character (its lowest 8 bits).
void ConsoleTextChar(uint32_t ch);
// Ends the completion cycle and clears the selection, unless the key keeps them.
void ConsoleTextAfterKey(uint32_t key, uint32_t modifiers);

// Open state (the console key, Escape on an empty input, "closeconsole").
bool ConsoleTextIsOpen();
void ConsoleTextSetOpen(bool open);

// The selection of one line's characters [start, end), copied by Ctrl+C.
struct CONSOLESELECTION {
  uint32_t state;  // 0 none, 1 selecting, 2 selected
  char text[CONSOLE_SELECTION_CHARS];
  uint32_t start;
  uint32_t end;
};
CONSOLESELECTION* ConsoleTextSelection();
void ConsoleTextClearSelection();
