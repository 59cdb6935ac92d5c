/*
 * Collects the console's lines in one process-wide list through a write handler, and reads the
 * process's memory use from Linux's /proc.
 */
#include "TestClientDB.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>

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

uint64_t ResidentBytes() {
  uint64_t pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%" SCNu64 " %" SCNu64, &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  // The kernel counts in pages, so 3 resident pages of 4,096 bytes give 12,288.
  return resident * uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace dbtest
