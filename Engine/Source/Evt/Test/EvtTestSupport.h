// Shared fixture of the event-system tests: an injected clock, a one-thread
// scheduler driven turn by turn on the test thread, and one context.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "Evt/EvtApi.h"

class EvtContext;

// The injected clock, in milliseconds.
void TestClockSet(uint32_t ms);
void TestClockAdvance(uint32_t ms);
uint32_t TestClockNow();

class EvtFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the scheduler and creates the context (not yet given a turn).
  HEVENTCONTEXT Create(bool interactive = true, uint32_t idleTime = 10);
  // Makes the test thread act as if on the context's turn.
  void Enter();
  EvtContext* Context();
  // One pass of the loop without waiting; true while the scheduler runs.
  bool Step();
  // Passes until the context has had a turn at the current time.
  void Settle();
  // Closes everything and steps until the scheduler has shut down.
  void Finish();

  HEVENTCONTEXT m_context = 0;
  bool m_running = false;
};

// A recorder of event ids (and free-form values) in order.
extern std::vector<int32_t> g_log;
int32_t LogHandler(const void* data, void* param);  // logs (intptr_t)param, returns 1
