/*
 * Logs events by running script, so they land in the same string, and in the same order, as the
 * frames' own handlers.
 */
#include "TestListener.h"

#include <string>

#include "Evt/CObserver.h"
#include "FrameScript.h"

namespace {

class LoggingObserver : public CObserver {
public:
  int32_t OnEvent(CEvent* event) override {
    // `seen` must already be a string, or the concatenation fails.
    std::string code = "seen = seen .. 'L" + std::to_string(event->m_type) + ";'";
    FrameScript_ExecuteText(code.c_str(), "listener");
    return 1;
  }
};

}  // namespace

CObserver* TestListener_Create() { return new LoggingObserver; }

void TestListener_Destroy(CObserver* listener) { delete static_cast<LoggingObserver*>(listener); }
