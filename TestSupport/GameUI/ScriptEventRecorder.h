// A script object that hears game events and records them as text: the Lua
// handler Start is given appends to the global `recorded` (it sees `event`, `arg1`…).
// Header-only, for the tests of the modules that fire events.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "FrameScript.h"
#include "FrameScriptObject.h"
#include "ScriptEvents.h"

class ScriptEventRecorder : public FrameScript_Object {
public:
  // The names of events, then the event and its first argument, each ending in ';'.
  static constexpr const char* kEventAndFirstArgument =
      "local t = event if arg1 then t = t .. ':' .. tostring(arg1) end recorded = (recorded or '') .. t .. ';'";

  int FindScriptMethod(lua_State*, const char*) override { return 0; }

  // Hears every named game event.
  void Start(const char* handler = kEventAndFirstArgument) {
    m_onEvent = FrameScript_CompileFunction(handler, "recorder");
    for (uint32_t id = 0; id < NUM_SCRIPT_EVENTS; ++id)
      if (g_scriptEventNames[id]) RegisterScriptEvent(g_scriptEventNames[id]);
  }
  // Hears only the events named.
  void Start(std::initializer_list<const char*> names, const char* handler = kEventAndFirstArgument) {
    m_onEvent = FrameScript_CompileFunction(handler, "recorder");
    for (const char* name : names) RegisterScriptEvent(name);
  }
  void Stop() {
    UnregisterAllScriptEvents();
    if (m_onEvent > 0) FrameScript_ReleaseFunction(m_onEvent);
    m_onEvent = 0;
  }
  // What was recorded; Take starts the record afresh, Seen keeps it.
  std::string Take() { return Read("probe = recorded or '' recorded = nil"); }
  std::string Seen() { return Read("probe = recorded or ''"); }

private:
  static std::string Read(const char* code) {
    FrameScript_ExecuteText(code, "probe");
    const char* text = nullptr;
    return FrameScript_GetGlobalString("probe", &text) && text ? text : "";
  }
};
