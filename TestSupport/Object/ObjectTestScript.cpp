/*
 * Runs a real interpreter for the object tests and reports the script events it hears. Start names
 * the events, compiles a handler that calls Heard and registers for the named events; Heard turns
 * an event into a line for the sink. The sink is shared by the whole file, so one listener can be
 * active at a time.
 */
#include "ObjectTestScript.h"

#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "ObjectTestUtil.h"
#include "ScriptEventIds.h"

namespace objtest {

namespace {

ScriptEvents::Sink s_sink = nullptr;

const char** EventNames() {
  static const char* names[NUM_SCRIPT_EVENTS] = {};
// Ids that the list does not mention keep a null name, which Start skips when it registers.
#define KEL_OBJECT_TEST_EVENT(name, id) names[id] = #name;
  KEL_SCRIPT_EVENTS(KEL_OBJECT_TEST_EVENT)
#undef KEL_OBJECT_TEST_EVENT
  return names;
}

int Heard(lua_State* L) {
  std::string line = std::string("event ") + FrameScriptApi_ToString(L, 1);
  if (FrameScriptApi_IsString(L, 2)) line = line + " " + FrameScriptApi_ToString(L, 2);
  if (s_sink) s_sink(line);
  return 0;
}

}  // namespace

void ScriptEvents::Start(Sink sink) {
  InitLogs();  // the interpreter's files resolve under the test's OS folders
  FrameScript_Initialize();
  const char** names = EventNames();
  FrameScript_SetEventNames(names, NUM_SCRIPT_EVENTS);
  FrameScript_RegisterFunction("ObjectTestHeard", Heard);
  // Set before any event is registered, so the first one heard already has somewhere to go.
  s_sink = sink;
  m_onEvent = FrameScript_CompileFunction("ObjectTestHeard(event, arg1)", "ObjectTestScript");
  for (uint32_t id = 0; id < NUM_SCRIPT_EVENTS; ++id)
    if (names[id]) RegisterScriptEvent(names[id]);
}

void ScriptEvents::Stop() {
  // Registrations and the handler go while the interpreter still exists; it is destroyed last.
  UnregisterAllScriptEvents();
  if (m_onEvent > 0) FrameScript_ReleaseFunction(m_onEvent);
  m_onEvent = 0;
  s_sink = nullptr;
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
}

void ScriptEvents::SetGlobalString(const char* name, const char* text) { FrameScript_SetGlobalString(name, text); }

}  // namespace objtest
