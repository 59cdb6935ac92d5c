/*
 * Keeps the console's text as a linked list of lines, newest first, with the line being typed at
 * its head, and turns keys and characters into edits, commands, history, completion and scrolling.
 * The list belongs to one thread, the one that called ConsoleTextInitialize, which therefore has
 * to run before text is written. Text from other threads waits in a locked queue and enters the
 * list when the owning thread next writes, presses a key or types a character. Font strings are
 * made and destroyed through the installed hooks, and a line can exist without one.
 */
#include "ConsoleText.h"

#include <vector>

#include "ConsoleCommand.h"
#include "Os/OsClipboard.h"
#include "SLock.h"
#include "SStr.h"
#include "SThreadId.h"

namespace {

#define HISTORY_LAST 31
#define COMPLETION_CHARS 256u
#define PAGE_LINES 10

// Holds its own copy of the text, since the writing thread's buffer may be gone by the time the
// queue is flushed.
struct PENDINGLINE {
  std::string text;
  uint32_t colorClass;
};

CONSOLETEXTHOOKS s_procs = {};
bool s_active = false;
uint32_t s_mainThread = 0;
// Guards the queue, not the list: lines are linked and freed without a lock, on the owning thread
// only.
CCritSect s_lock;
std::vector<PENDINGLINE> s_pending;  // under s_lock

// From a line, next leads to the older neighbour and prev to the newer one.
CONSOLELINE* s_newest = nullptr;
CONSOLELINE* s_oldest = nullptr;
CONSOLELINE* s_view = nullptr;
uint32_t s_count = 0;
bool s_open = false;
// The index given to ConsoleHistoryGet; -1 means no entry is shown.
int32_t s_historyPos = -1;
bool s_completing = false;
char s_completionPrefix[COMPLETION_CHARS];
const char* s_completionMatch = nullptr;
CONSOLESELECTION s_selection = {};

// A nonzero cursor is what marks the input line. SetCursor never goes below the prompt length, so
// an open input keeps its mark until Enter sets the cursor to 0.
bool IsInput(const CONSOLELINE* line) { return line && line->cursor != 0; }

// Leaves s_view and the line's memory alone; the caller must deal with both.
void Unlink(CONSOLELINE* line) {
  (line->prev ? line->prev->next : s_newest) = line->next;
  (line->next ? line->next->prev : s_oldest) = line->prev;
  --s_count;
}

void Free(CONSOLELINE* line) {
  if (line->fontString && s_procs.destroyString) s_procs.destroyString(line->fontString);
  delete line;
}

// Keeps at most 256 lines. When the view line goes, the view moves to the oldest
// line kept, so it always names a line of the list.
void Trim() {
  while (s_count > CONSOLE_MAX_LINES && s_oldest) {
    CONSOLELINE* oldest = s_oldest;
    Unlink(oldest);
    if (s_view == oldest) s_view = s_oldest;
    Free(oldest);
  }
}

void InsertFirst(CONSOLELINE* line) {
  line->prev = nullptr;
  line->next = s_newest;
  (s_newest ? s_newest->prev : s_oldest) = line;
  s_newest = line;
  ++s_count;
}

// Keeps the input at the head: with input, B, A in the list, adding C gives input, C, B, A.
void InsertAfterInput(CONSOLELINE* line) {
  if (!IsInput(s_newest)) return InsertFirst(line);
  CONSOLELINE* input = s_newest;
  line->prev = input;
  line->next = input->next;
  (input->next ? input->next->prev : s_oldest) = line;
  input->next = line;
  ++s_count;
}

// The view moves only when there was none, so new text does not disturb a reader who has scrolled
// back.
void AddLine(const char* text, uint32_t colorClass) {
  CONSOLELINE* line = new CONSOLELINE{text, 0, 0, colorClass, nullptr, nullptr, nullptr};
  line->fontString = s_procs.createString ? s_procs.createString(text, colorClass) : nullptr;
  InsertAfterInput(line);
  if (!s_view) s_view = line;
  Trim();
}

uint32_t TypedStart(const CONSOLELINE* input) { return input->promptLength; }

void SetCursor(CONSOLELINE* input, uint32_t cursor) {
  if (cursor < input->promptLength) cursor = input->promptLength;
  if (cursor > input->text.size()) cursor = uint32_t(input->text.size());
  input->cursor = cursor;
}

// The command is copied and the cursor cleared before it runs: the line no longer counts as input,
// so the command's output is placed as newer than it. The command may also clear the list, so
// input must not be used after the call. An open input has no font string, so none is lost by the
// assignment.
void Enter(CONSOLELINE* input) {
  if (input->cursor <= input->promptLength) return;
  std::string command = input->text.substr(input->promptLength);
  // The finished input stays as a message of the input class.
  input->cursor = 0;
  input->fontString = s_procs.createString ? s_procs.createString(input->text.c_str(), 1) : nullptr;
  s_historyPos = -1;
  ConsoleCommandExecute(command.c_str(), true);
}

// The position stays between -1 and HISTORY_LAST; stepping down from 0 reaches -1 and empties the
// input.
void History(int32_t step) {
  if (step > 0) {
    if (s_historyPos >= HISTORY_LAST) return;
    ++s_historyPos;
  } else {
    if (s_historyPos < 0) return;
    --s_historyPos;
  }
  ConsoleTextSetInput(s_historyPos < 0 ? "" : ConsoleHistoryGet(uint32_t(s_historyPos)));
}

// The first Tab saves the typed text as the prefix. Later Tabs search with that same prefix from
// the last match, although the input now shows the match; ConsoleTextAfterKey ends the run.
void Complete(CONSOLELINE* input, bool backward) {
  if (!s_completing) {
    SStrCopy(s_completionPrefix, input->text.c_str() + input->promptLength, sizeof(s_completionPrefix));
    s_completionMatch = nullptr;
    s_completing = true;
  }
  if (ConsoleCommandComplete(s_completionPrefix, &s_completionMatch, backward)) ConsoleTextSetInput(s_completionMatch);
}

void Scroll(uint32_t key, uint32_t modifiers) {
  bool older = key == CKEY_PAGEUP;
  if (!s_view) return;
  int steps = 1;
  if (modifiers == 1) {
    steps = PAGE_LINES;
  } else if (IsInput(s_view) && s_view->next) {
    s_view = s_view->next;
  }
  for (int i = 0; i < steps; ++i) {
    CONSOLELINE* to = older ? s_view->next : s_view->prev;
    if (to) s_view = to;
  }
}

void Copy() {
  if (s_selection.state == 0) return;
  uint32_t length = SStrLen(s_selection.text);
  // Both ends are cut to the text's length, and an empty or reversed range copies nothing.
  uint32_t start = s_selection.start < length ? s_selection.start : length;
  uint32_t end = s_selection.end < length ? s_selection.end : length;
  if (end > start) {
    std::string part(s_selection.text + start, end - start);
    if (part.size() > CONSOLE_SELECTION_CHARS - 1) part.resize(CONSOLE_SELECTION_CHARS - 1);
    OsClipboardSetString(part.c_str());
  }
}

void Paste() {
  char* text = OsClipboardGetString();
  ConsoleTextInsert(text);
  OsClipboardFreeString(text);
}

}  // namespace

void ConsoleTextSetHooks(const CONSOLETEXTHOOKS* hooks) { s_procs = hooks ? *hooks : CONSOLETEXTHOOKS{}; }

const CONSOLETEXTHOOKS& ConsoleTextHooks() { return s_procs; }

void ConsoleTextInitialize() {
  s_mainThread = SGetCurrentThreadId();
  s_active = true;
  s_open = false;
  s_historyPos = -1;
  s_completing = false;
  s_selection = {};
}

// Going inactive under the lock means that no other thread can queue a line after the queue is
// emptied; later writes are dropped.
void ConsoleTextDestroy() {
  s_lock.Enter();
  s_active = false;
  s_pending.clear();
  s_lock.Leave();
  ConsoleTextClear();
}

bool ConsoleTextActive() { return s_active; }

// The state is read under the lock, but the line is added after leaving it, so the hooks do not
// run with the lock held. Flushing first puts lines queued earlier by other threads ahead of this
// one.
void ConsoleTextWrite(const char* text, uint32_t colorClass) {
  if (!text || !*text) return;
  s_lock.Enter();
  bool active = s_active;
  bool main = SGetCurrentThreadId() == s_mainThread;
  if (active && !main) s_pending.push_back({text, colorClass});
  s_lock.Leave();
  if (!active || !main) return;
  ConsoleTextFlush();
  AddLine(text, colorClass);
}

void ConsoleTextFlush() {
  std::vector<PENDINGLINE> queued;
  s_lock.Enter();
  // The swap keeps the lock short and lets other threads queue more while these lines are added.
  queued.swap(s_pending);
  s_lock.Leave();
  for (const PENDINGLINE& line : queued) AddLine(line.text.c_str(), line.colorClass);
}

// The input line goes too; ConsoleTextInput makes a fresh one when next needed.
void ConsoleTextClear() {
  while (CONSOLELINE* line = s_newest) {
    Unlink(line);
    Free(line);
  }
  s_view = nullptr;
}

// The input line and empty lines are left without a font string.
void ConsoleTextRebuildStrings() {
  for (CONSOLELINE* line = s_newest; line; line = line->next) {
    if (line->fontString && s_procs.destroyString) s_procs.destroyString(line->fontString);
    line->fontString = nullptr;
    if (!IsInput(line) && !line->text.empty() && s_procs.createString)
      line->fontString = s_procs.createString(line->text.c_str(), line->colorClass);
  }
}

// Creates the input on demand and moves the view to it; an existing input leaves the view where it
// is.
CONSOLELINE* ConsoleTextInput() {
  if (IsInput(s_newest)) return s_newest;
  CONSOLELINE* input =
      new CONSOLELINE{CONSOLE_PROMPT, CONSOLE_PROMPT_LENGTH, CONSOLE_PROMPT_LENGTH, 1, nullptr, nullptr, nullptr};
  InsertFirst(input);
  s_view = input;
  Trim();
  return input;
}

void ConsoleTextInsert(const char* text) {
  if (!text || !*text) return;
  CONSOLELINE* input = ConsoleTextInput();
  input->text.insert(input->cursor, text);
  input->cursor += SStrLen(text);
}

// Keeps the prompt and replaces what follows. text must not point into the input line, which is
// cut before text is appended; null gives an empty input.
void ConsoleTextSetInput(const char* text) {
  CONSOLELINE* input = ConsoleTextInput();
  input->text.resize(input->promptLength);
  input->text += text ? text : "";
  input->cursor = uint32_t(input->text.size());
}

CONSOLELINE* ConsoleTextNewest() { return s_newest; }

CONSOLELINE* ConsoleTextView() { return s_view; }

uint32_t ConsoleTextCount() { return s_count; }

void ConsoleTextKey(uint32_t key, uint32_t modifiers, bool repeat) {
  ConsoleTextFlush();
  CONSOLELINE* input = ConsoleTextInput();
  // Modifiers are compared whole, so Ctrl and Shift held together count as neither.
  bool ctrl = modifiers == 2, shift = modifiers == 1;
  // A held key repeats only for editing and movement, so holding Enter does not run commands
  // again.
  if (repeat && key != CKEY_BACKSPACE && key != CKEY_LEFT && key != CKEY_UP && key != CKEY_RIGHT && key != CKEY_DOWN &&
      key != CKEY_DELETE && key != CKEY_PAGEUP && key != CKEY_PAGEDOWN)
    return;
  switch (key) {
    case CKEY_C:
      // The copy has to come before the selection is cleared.
      if (ctrl) Copy(), ConsoleTextClearSelection();
      break;
    case CKEY_V:
      if (ctrl) Paste(), ConsoleTextClearSelection();
      break;
    case CKEY_ESCAPE:
      if (input->cursor > TypedStart(input)) {
        input->text.resize(input->promptLength);
        input->cursor = input->promptLength;
      } else {
        ConsoleTextSetOpen(false);
      }
      break;
    case CKEY_ENTER: Enter(input); break;
    case CKEY_BACKSPACE:
      if (input->cursor > TypedStart(input)) input->text.erase(--input->cursor, 1);
      break;
    case CKEY_TAB: Complete(input, shift); break;
    // At the prompt's end the step left is undone by the clamp in SetCursor.
    case CKEY_LEFT: SetCursor(input, input->cursor - 1); break;
    case CKEY_RIGHT: SetCursor(input, input->cursor + 1); break;
    case CKEY_UP: History(1); break;
    case CKEY_DOWN: History(-1); break;
    case CKEY_DELETE:
      if (input->cursor < input->text.size()) input->text.erase(input->cursor, 1);
      break;
    case CKEY_HOME:
      if (ctrl) {
        s_view = s_oldest;
      } else {
        input->cursor = input->promptLength;
      }
      break;
    case CKEY_END:
      if (ctrl) {
        s_view = s_newest;
      } else {
        input->cursor = uint32_t(input->text.size());
      }
      break;
    case CKEY_PAGEUP:
    case CKEY_PAGEDOWN: Scroll(key, modifiers); break;
    default: break;
  }
}

void ConsoleTextChar(uint32_t ch) {
  ConsoleTextFlush();
  char text[2] = {char(ch & 0xFF), 0};
  if (!text[0]) return;
  ConsoleTextInsert(text);
  ConsoleTextClearSelection();
}

// Tab and Shift keep a completion run alive, so Shift+Tab can step backward; with Ctrl held the
// selection survives for Ctrl+C.
void ConsoleTextAfterKey(uint32_t key, uint32_t modifiers) {
  if (key == CKEY_TAB || key == CKEY_SHIFT || key == CKEY_ALT || modifiers == 2) return;
  s_completing = false;
  ConsoleTextClearSelection();
}

bool ConsoleTextIsOpen() { return s_open; }

void ConsoleTextSetOpen(bool open) {
  s_open = open;
  if (!open) ConsoleTextClearSelection();
}

CONSOLESELECTION* ConsoleTextSelection() { return &s_selection; }

void ConsoleTextClearSelection() { s_selection = {}; }
