// A test program's temporary folder (TestTempRoot.cpp), linked into every test program:
// testing::TempDir() and TMPDIR name it, and it goes at exit with all it holds when
// every test passed.
#pragma once

#include <string>

// A fresh folder "<prefix>_XXXXXX" in the program's temporary folder. Returns its path
// without a final '/', or "" after a test failure when it cannot be made.
std::string TestTempFolder(const char* prefix);
