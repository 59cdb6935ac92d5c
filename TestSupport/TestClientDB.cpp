#include "TestClientDB.h"

#include "ConsoleOutput.h"

namespace dbtest {
namespace {

std::vector<std::string> s_lines;

void Collect(const char* text, uint32_t) { s_lines.emplace_back(text); }

}  // namespace

void CaptureConsole() {
  s_lines.clear();
  ConsoleSetWriteHandler(Collect);
}

const std::vector<std::string>& ConsoleLines() { return s_lines; }

}  // namespace dbtest
