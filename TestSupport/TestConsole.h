// Shared set-up of the console tests: one temporary installation tree and HOME
// for the whole test program (the OS layer's roots are set once per process),
// and a writer that captures console output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct CapturedLine {
  std::string text;
  uint32_t color;
};

// Sets up the roots on the first call; returns the per-user directory, where
// game files are written and read first.
const std::string& ConsoleTestPrefPath();
const std::string& ConsoleTestInstallPath();

// Every console line since the last ConsoleTestClearOutput.
std::vector<CapturedLine>& ConsoleTestOutput();
void ConsoleTestClearOutput();
// The console's lines go to the captured output again (after another handler took them).
void ConsoleTestCaptureOutput();
// The captured texts joined by '\n'.
std::string ConsoleTestOutputText();
// True when some captured line equals text (and, unless color is -1, has that class).
bool ConsoleTestSaw(const std::string& text, int64_t color = -1);

void ConsoleTestWriteFile(const std::string& path, const std::string& text);
std::string ConsoleTestReadFile(const std::string& path);
bool ConsoleTestFileExists(const std::string& path);
// Removes and recreates <pref>/KTF.
void ConsoleTestResetKtf();

// Base of the fixtures: roots ready, output captured and cleared, the KTF folder empty.
// Frees the console's variables and commands when the test program ends: for tests
// of modules that register them and leave them to the console.
void ConsoleTestDestroyAtExit();

class ConsoleTestBase : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};
