// A small real script state for the object tests: a fresh interpreter with the game
// events' table named as the ids' table names them, and a listener that hands each
// event it hears to the test as a line, "event NAME" or "event NAME arg1".
#pragma once

#include <string>

#include "FrameScriptObject.h"

namespace objtest {

class ScriptEvents : public FrameScript_Object {
public:
  using Sink = void (*)(const std::string& line);

  int FindScriptMethod(lua_State*, const char*) override { return 0; }
  // Starts the interpreter (none may be running) and hears every named event.
  void Start(Sink sink);
  // Stops hearing and destroys the interpreter.
  void Stop();
  // An interface text as the interface's global strings define it.
  static void SetGlobalString(const char* name, const char* text);
};

}  // namespace objtest
