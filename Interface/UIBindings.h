// Key bindings: the bindable commands (named scripts from the interface's and
// add-ons' Bindings.xml) and the key strings bound to them ("SHIFT-A", "BUTTON2",
// "MOUSEWHEELUP"; compared without case). The world frame asks for the key string
// of an event no frame took and runs the command bound to it. The bindings are
// account data (slot 1) stored as "bind KEY COMMAND" lines; reading them binds each
// such line directly and ignores every other line, so stored data can never run
// another console command. DefaultBindings.ktf supplies the defaults.
//
// Main thread only. One set exists while an interface is loaded.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "Os/OsFile.h"

class CStatus;
struct EVENT_DATA_KEY;
struct EVENT_DATA_MOUSE;

#define BINDING_KEY_SIZE 32u
#define BINDING_LINE_SIZE 128u

struct KEYCOMMAND : TSHashObject<KEYCOMMAND, HASHKEY_STRI> {
  ~KEYCOMMAND();
  int32_t m_index;     // visible: 0, 1, ...; hidden: ~position
  int32_t m_function;  // stored script; 0 for a header row, -1 when it did not compile
  int32_t m_runOnUp;
};

struct KEYBINDING : TSHashObject<KEYBINDING, HASHKEY_STRI> {
  ~KEYBINDING();
  int32_t m_index;  // position among the keys of its command
  char* m_command;
};

class CGUIBindings {
public:
  CGUIBindings() = default;
  CGUIBindings(const CGUIBindings&) = delete;
  CGUIBindings& operator=(const CGUIBindings&) = delete;
  // Deletes every key binding and every command (releasing its script).
  ~CGUIBindings();
  static CGUIBindings* GetActive();

  // Binds key to command or, with a null or empty command, unbinds it; see the
  // failure cases in UIBindings.cpp.
  bool Bind(const char* key, const char* command);
  int32_t RunCommand(const char* command, uint32_t time, bool down);
  int32_t GetNumCommands() const { return m_numCommands; }
  int32_t GetNumHiddenCommands() const { return m_numHiddenCommands; }
  // Null for an index outside 0..count-1.
  const char* GetCommand(int32_t index) const;
  const char* GetHiddenCommand(int32_t index) const;
  const char* GetCommandKey(const char* command, int32_t n) const;
  int32_t GetNumCommandKeys(const char* command) const;
  void CloseKeyGap(const char* command, int32_t position);
  const char* GetKeyCommand(const char* key) const;
  void RemoveAllBindings();
  // Adds a command (and its header row first); the loader's checks come before.
  KEYCOMMAND* AddCommand(const char* name, const char* script, bool hidden, bool runOnUp);
  KEYCOMMAND* FindCommand(const char* name) const { return m_keyCommands.Ptr(name); }

  int32_t m_numCommands = 0;
  int32_t m_numHiddenCommands = 0;
  TSHashTable<KEYBINDING, HASHKEY_STRI> m_keyBindings;
  TSHashTable<KEYCOMMAND, HASHKEY_STRI> m_keyCommands;
  int32_t m_inKeyBinding = 0;
};

// Life cycle: a set made active (none may be), with the file loaded when a path is
// given; registers the console command "bind". Shutdown undoes both.
CGUIBindings* UIBindingsInitialize(const char* path, CStatus* status);
void UIBindingsShutdown();
// Adds the commands of one binding file; false when it cannot be read or parsed.
// A null status is the module's own.
bool LoadBindingsXML(CGUIBindings* bindings, const char* path, CStatus* status);
// The account data of slot 1.
void UIBindingsLoad();
void UIBindingsSave();
void LoadDefaultBindings();
void ReadBindings(HOSFILE localFile, HOSFILE cacheFile, void* param);
void WriteBindings(HOSFILE localFile, HOSFILE cacheFile, void* param);
// The console command "bind KEY COMMAND".
int32_t UIBindingsBindCommand(const char* command, const char* arguments);
void UIBindingsRegisterScriptFunctions();
void UIBindingsUnregisterScriptFunctions();
// Whether a bound command's script is running (the player's own actions).
bool UIBindingsIsRunningCommand();

// Input. The string builders return buffer, or null when the event has no key
// string or it does not fit (a key name is never cut; a mouse name is).
char* UIBindingsGetKeyString(const EVENT_DATA_KEY* event, char* buffer, uint32_t size);
// eventId: EVENT_ID_MOUSEDOWN, EVENT_ID_MOUSEUP or EVENT_ID_MOUSEWHEEL; others give null.
char* UIBindingsGetMouseString(int32_t eventId, const EVENT_DATA_MOUSE* event, char* buffer, uint32_t size);
// 1 when a command's script ran.
int32_t UIBindingsRunKeyBinding(CGUIBindings* bindings, const char* key, uint32_t time, bool down);
// The key's name; digits, letters, NUMPAD and F names share one static buffer.
const char* UIBindingsGetKeyName(uint32_t keyCode);
