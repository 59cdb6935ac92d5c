// The OS layer's file roots over a private HOME, for the tests whose files (logs,
// settings) go to the per-user directory.
#pragma once

#include <string>

// Once per process: makes a fresh folder under the test's temporary directory, starts
// the OS layer's file roots with it as HOME for a program named /opt/kel/<program>,
// and restores HOME. Returns that folder (the caller removes it), or "" when the OS
// layer was started already.
std::string TestStartPrivateHome(const char* program);
// The same for a process that keeps the folder to its end: removed at exit.
void TestStartPrivateHomeUntilExit(const char* program);
