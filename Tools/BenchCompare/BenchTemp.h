// A benchmark program's private folder for the files its fixtures write.
#pragma once

#include <string>

// A fresh folder "<prefix>_XXXXXX" under TMPDIR (else /tmp), removed with all it holds
// when the program exits. Returns its path without a final '/'; a folder that cannot be
// made ends the program with a message.
std::string BenchTempFolder(const char* prefix);
