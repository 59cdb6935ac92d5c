// What the client-table tests share: the table writer (shared with the sample
// installation, Tools/SampleInstall) under the tests' names, and the capture of the
// console output the loader reports to, and the process's resident memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KdbcWriter.h"

namespace dbtest {

using Bytes = KdbcWriter::Bytes;
using KdbcWriter = ::KdbcWriter;

// Console output from now on is collected (and the list emptied).
void CaptureConsole();
const std::vector<std::string>& ConsoleLines();

// Resident memory of the process in bytes (0 if it cannot be read).
uint64_t ResidentBytes();

}  // namespace dbtest
