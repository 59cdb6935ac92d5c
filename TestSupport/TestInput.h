// The window's input as a test scripts it: the records a test queues reach the
// event loop in order, stamped with the test's clock, from a window of a given size
// whose cursor stays where the loop or the test puts it. Install replaces the input
// source and the clock; Uninstall puts both back.
#pragma once

#include <cstdint>
#include <deque>

struct TestInputRecord {
  int32_t kind, w0, w1, w2;
};

struct TESTINPUT {
  std::deque<TestInputRecord> records;
  uint64_t micros = 0;  // the clock
  int32_t cursorX = 0, cursorY = 0;
  int32_t width = 0, height = 0;
};

TESTINPUT& TestInput();
// A fresh state: no records, the clock at 1 s, the cursor at (0, 0).
void TestInputInstall(int32_t width, int32_t height);
void TestInputUninstall();
// Queues one record (a window pixel for the mouse's).
void TestInputSend(int32_t kind, int32_t w0, int32_t x = 0, int32_t y = 0);
// Lets the loop take its turns (window input, then idle and paint), 20 ms apart.
void TestInputTurn();
