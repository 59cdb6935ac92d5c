/*
 * Feeds the event loop from one scripted state: the input hooks and the clock source both read
 * s_input, which the test fills. Installing resets that state before the hooks go in. Queued
 * records wait until the loop asks for them, and the clock moves only when TestInputTurn advances
 * it or the test changes it.
 */
#include "TestInput.h"

#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"
#include "SClock.h"

namespace {

TESTINPUT s_input;

void Nothing() {}

bool NextRecord(int32_t* kind, int32_t* w0, int32_t* w1, int32_t* w2, uint32_t* time) {
  if (s_input.records.empty()) return false;
  // The time is stamped when the loop takes the record, not when it was queued: 1,020,000
  // microseconds give 1,020 ms.
  TestInputRecord r = s_input.records.front();
  s_input.records.pop_front();
  *kind = r.kind, *w0 = r.w0, *w1 = r.w1, *w2 = r.w2;
  *time = uint32_t(s_input.micros / 1000u);
  return true;
}

void SetMode(uint32_t) {}
void GetPos(int32_t* x, int32_t* y) { *x = s_input.cursorX, *y = s_input.cursorY; }
void SetPos(int32_t x, int32_t y) { s_input.cursorX = x, s_input.cursorY = y; }

bool WindowRect(OSRECT* rect) {
  *rect = {0, 0, s_input.width, s_input.height};
  return true;
}

uint32_t Ime() { return 0; }
uint64_t Clock() { return s_input.micros; }

const EVTINPUTHOOKS kSource = {Nothing, Nothing, NextRecord, SetMode, GetPos, SetPos, WindowRect, Ime};

}  // namespace

TESTINPUT& TestInput() { return s_input; }

void TestInputInstall(int32_t width, int32_t height) {
  s_input = TESTINPUT();
  s_input.micros = 1000000;
  s_input.width = width;
  s_input.height = height;
  SClockSetSource(Clock);
  EvtInputSetHooks(&kSource);
}

void TestInputUninstall() {
  EvtInputSetHooks(nullptr);
  SClockSetSource(nullptr);
}

void TestInputSend(int32_t kind, int32_t w0, int32_t x, int32_t y) { s_input.records.push_back({kind, w0, x, y}); }

void TestInputTurn() {
  for (int i = 0; i < 4; ++i) {
    // Advanced before the step, so the first step after an install runs at 1,020 ms.
    s_input.micros += 20000;
    EvtSchedulerThreadStep(0);
  }
}
