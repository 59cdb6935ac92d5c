// The key-binding set: commands, keys and running a key's command.
#include "UIBindings.h"

#include "ConsoleCommand.h"
#include "FrameScript.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

CGUIBindings* s_bindings = nullptr;

}  // namespace

// Only a positive value is a stored script to release; 0 and -1 hold none.
KEYCOMMAND::~KEYCOMMAND() {
  if (m_function > 0) FrameScript_ReleaseFunction(m_function);
}

// The name is this binding's own copy, made by SStrDup in Bind.
KEYBINDING::~KEYBINDING() {
  if (m_command) SMemFree(m_command, __FILE__, __LINE__, 0);
}

CGUIBindings::~CGUIBindings() {
  m_keyBindings.Clear();
  m_keyCommands.Clear();
}

CGUIBindings* CGUIBindings::GetActive() { return s_bindings; }

// Fails for a missing key, an unknown command or an empty one on a bound key
// (the key ends up unbound either way), and for a run-on-up command on a key
// string that begins with "MOUSEWHEEL" (nothing changes): wheel steps run as
// down runs only.
bool CGUIBindings::Bind(const char* key, const char* command) {
  if (!key) return false;
  KEYBINDING* binding = m_keyBindings.Ptr(key);
  bool hasCommand = command && *command;
  // Unbinding a key that has no binding counts as success and creates no entry.
  if (!binding && !hasCommand) return true;
  KEYCOMMAND* target = hasCommand ? m_keyCommands.Ptr(command) : nullptr;
  // Tested before anything is touched, so a refused wheel key keeps its old command. The 10 is the
  // length of "MOUSEWHEEL".
  if (target && target->m_runOnUp && SStrCmpI(key, "MOUSEWHEEL", 10) == 0) return false;
  if (!binding) binding = m_keyBindings.New(key);
  // The old command's later keys move down while its name is still at hand; only then is the name
  // freed. Clearing the pointer keeps this key out of the count below when it is bound to the same
  // command again.
  if (binding->m_command) {
    CloseKeyGap(binding->m_command, binding->m_index);
    SMemFree(binding->m_command, __FILE__, __LINE__, 0);
    binding->m_command = nullptr;
  }
  if (!target) {
    m_keyBindings.Delete(binding);
    return false;
  }
  // Counted before the name is set, so the key does not count itself: with two other keys on the
  // command it gets position 2.
  binding->m_index = GetNumCommandKeys(command);
  binding->m_command = SStrDup(command, __FILE__, __LINE__);
  return true;
}

// Nested while a command's script runs another command.
static uint32_t s_runningCommands;

bool UIBindingsIsRunningCommand() { return s_runningCommands != 0; }

int32_t CGUIBindings::RunCommand(const char* command, uint32_t time, bool down) {
  if (!command || !*command) return 0;
  KEYCOMMAND* entry = m_keyCommands.Ptr(command);
  if (!entry || (!down && !entry->m_runOnUp) || !entry->m_function) return 0;
  // The script reads its key state from this global, which exists only for the length of the run.
  // The event time goes in as the script's argument.
  FrameScript_SetGlobalString("keystate", down ? "down" : "up");
  ++s_runningCommands;
  FrameScript_Execute(entry->m_function, nullptr, "%u", time);
  --s_runningCommands;
  FrameScript_ClearGlobal("keystate");
  return 1;
}

const char* CGUIBindings::GetCommand(int32_t index) const {
  if (index < 0 || index >= m_numCommands) return nullptr;
  // The table is hashed by name, so finding an index means walking all commands. Header rows have
  // indexes too and are returned like commands.
  for (KEYCOMMAND* c = m_keyCommands.Head(); c; c = m_keyCommands.Next(c)) {
    if (c->m_index == index) return c->m_key.GetString();
  }
  return nullptr;
}

const char* CGUIBindings::GetHiddenCommand(int32_t index) const {
  if (index < 0 || index >= m_numHiddenCommands) return nullptr;
  for (KEYCOMMAND* c = m_keyCommands.Head(); c; c = m_keyCommands.Next(c)) {
    // Hidden commands are stored as the complement, -1, -2 and so on, so they never match a
    // visible index: hidden index 0 looks for -1.
    if (c->m_index == ~index) return c->m_key.GetString();
  }
  return nullptr;
}

const char* CGUIBindings::GetCommandKey(const char* command, int32_t n) const {
  if (!command) return nullptr;
  for (KEYBINDING* b = m_keyBindings.Head(); b; b = m_keyBindings.Next(b)) {
    if (b->m_index == n && b->m_command && !SStrCmpI(b->m_command, command)) return b->m_key.GetString();
  }
  return nullptr;
}

int32_t CGUIBindings::GetNumCommandKeys(const char* command) const {
  int32_t count = 0;
  for (KEYBINDING* b = m_keyBindings.Head(); b; b = m_keyBindings.Next(b)) {
    if (b->m_command && !SStrCmpI(b->m_command, command)) ++count;
  }
  return count;
}

// Keeps positions running from 0 without gaps, which callers that count up until null depend on.
// With keys at 0, 1 and 2, removing 1 moves the last to 1; the removed key itself, at the same
// position, is not touched.
void CGUIBindings::CloseKeyGap(const char* command, int32_t position) {
  for (KEYBINDING* b = m_keyBindings.Head(); b; b = m_keyBindings.Next(b)) {
    if (b->m_command && b->m_index > position && !SStrCmpI(b->m_command, command)) --b->m_index;
  }
}

const char* CGUIBindings::GetKeyCommand(const char* key) const {
  KEYBINDING* b = key ? m_keyBindings.Ptr(key) : nullptr;
  return b ? b->m_command : nullptr;
}

// The commands and their compiled scripts stay, so keys can be bound again at once.
void CGUIBindings::RemoveAllBindings() { m_keyBindings.Clear(); }

KEYCOMMAND* CGUIBindings::AddCommand(const char* name, const char* script, bool hidden, bool runOnUp) {
  KEYCOMMAND* entry = m_keyCommands.New(name);
  // The counter is read before it is raised: the first hidden command gets ~0 = -1, the first
  // visible one 0. The name must not be in the table yet; the loader checks that with FindCommand.
  entry->m_index = hidden ? ~m_numHiddenCommands++ : m_numCommands++;
  entry->m_function = script ? FrameScript_CompileFunction(script, name) : 0;
  entry->m_runOnUp = runOnUp ? 1 : 0;
  return entry;
}

CGUIBindings* UIBindingsInitialize(const char* path, CStatus* status) {
  BRASK_ASSERT(!s_bindings);
  s_bindings = new CGUIBindings;
  if (path) LoadBindingsXML(s_bindings, path, status);
  ConsoleCommandRegister("bind", UIBindingsBindCommand, CATEGORY_DEFAULT, nullptr);
  return s_bindings;
}

void UIBindingsShutdown() {
  // The console command goes first, so it cannot be called while the set is being deleted.
  ConsoleCommandUnregister("bind");
  delete s_bindings;
  s_bindings = nullptr;
}

int32_t UIBindingsRunKeyBinding(CGUIBindings* bindings, const char* key, uint32_t time, bool down) {
  if (!bindings || !key || !*key) return 0;
  const char* command = bindings->GetKeyCommand(key);
  // An unbound modified key falls back once to the string after its first '-'.
  if (!command) {
    const char* dash = SStrChr(key, '-');
    if (dash) command = bindings->GetKeyCommand(dash + 1);
  }
  if (!command) return 0;
  char copy[80];
  // The name belongs to the key's binding, and the script may rebind or unbind that very key,
  // which frees it. The copy outlives that.
  SStrCopy(copy, command, sizeof(copy));
  // Marks only runs that start from a key; RunCommand called directly leaves it alone.
  bindings->m_inKeyBinding = 1;
  int32_t result = bindings->RunCommand(copy, time, down);
  bindings->m_inKeyBinding = 0;
  return result;
}
