// One scheduler turn with no work, with 1,000 pending timers and with 1,000 timers
// falling due each turn; arming 10,000 and 100,000 timers (the cost per timer should
// not grow with the count); and the loop's wake-ups per second when idle.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>

#include "Evt/EvtApi.h"
#include "Os/OsProp.h"
#include "SClock.h"

namespace {

uint64_t s_micros = 0;
uint64_t BenchClock() { return s_micros; }

int32_t s_timerCount = 0;
uint32_t s_timerDelay = 0;
int64_t s_idles = 0;

int32_t Rearm(const EVENT_DATA_TIMER*, uintptr_t) {
  EventAddTimer(s_timerDelay, Rearm, 0);
  return 1;
}

int32_t ArmTimers(const void*, void*) {
  for (int32_t i = 0; i < s_timerCount; ++i) EventAddTimer(s_timerDelay, Rearm, 0);
  return 1;
}

int32_t CountIdle(const void*, void*) {
  ++s_idles;
  return 1;
}

int32_t InitIdle(const void* data, void* param) {
  ArmTimers(data, param);
  EventRegister(EVENT_ID_IDLE, CountIdle);
  return 1;
}

void EnsureProps() {
  static bool ready = false;
  if (!ready) PropInitialize();
  ready = true;
}

// A one-thread scheduler with one interactive context, stepped on this thread.
void Start(bool injectedClock, EVENTHANDLERFUNC init = InitIdle) {
  EnsureProps();
  if (injectedClock) {
    s_micros = 1000000;
    SClockSetSource(BenchClock);
  }
  IEvtSchedulerInitialize(1, 0);
  EvtSchedulerThreadBegin();
  EvtContextCreate(1, init, nullptr, 10, 0);
}

void Stop() {
  IEvtSchedulerShutdown();
  while (EvtSchedulerThreadStep(0)) {
  }
  EvtSchedulerThreadEnd();
  IEvtSchedulerDestroy();
  SClockSetSource(nullptr);
}

// Every iteration moves the clock by the idle time and runs one due turn.
void BM_SchedulerTurn(benchmark::State& state) {
  s_timerCount = static_cast<int32_t>(state.range(0));
  // range(1): 0 = timers far in the future, 1 = every timer due each turn.
  s_timerDelay = state.range(1) ? 10 : 100000000;
  Start(true);
  EvtSchedulerThreadStep(0);
  EvtSchedulerThreadStep(0);
  s_idles = 0;
  for (auto _ : state) {
    s_micros += 10000;
    EvtSchedulerThreadStep(0);
  }
  if (s_idles != static_cast<int64_t>(state.iterations())) state.SkipWithError("a turn did not run");
  Stop();
}
BENCHMARK(BM_SchedulerTurn)->Args({0, 0})->Args({1000, 0})->Args({1000, 1});

double s_armSeconds = 0;

// Arms s_timerCount timers far in the future on the context's first turn, timed.
int32_t InitArm(const void*, void*) {
  auto begin = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < s_timerCount; ++i) EventAddTimer(100000000, Rearm, 0);
  s_armSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return 1;
}

// Every iteration starts a scheduler whose context arms range(0) timers; only the
// arming is timed.
void BM_ArmTimers(benchmark::State& state) {
  s_timerCount = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    s_armSeconds = -1;
    Start(true, InitArm);
    while (s_armSeconds < 0 && EvtSchedulerThreadStep(0)) {
    }
    Stop();
    if (s_armSeconds < 0) {
      state.SkipWithError("the context did not start");
      break;
    }
    state.SetIterationTime(s_armSeconds);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArmTimers)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int32_t CloseAfterASecond(const EVENT_DATA_TIMER*, uintptr_t) {
  EventPostCloseCurrent();
  return 1;
}

int32_t InitWakeCount(const void*, void*) {
  EventRegister(EVENT_ID_IDLE, CountIdle);
  EventAddTimer(1000, CloseAfterASecond, 0);
  return 1;
}

// The real loop on the real clock for one second with nothing to do: the turns it
// runs and the times the thread went to sleep and woke (voluntary switches).
void BM_IdleWakeupsPerSecond(benchmark::State& state) {
  for (auto _ : state) {
    EnsureProps();
    s_idles = 0;
    IEvtSchedulerInitialize(1, 0);
    EvtContextCreate(1, InitWakeCount, nullptr, 10, 0);
    rusage before, after;
    getrusage(RUSAGE_THREAD, &before);
    IEvtSchedulerProcess();
    getrusage(RUSAGE_THREAD, &after);
    IEvtSchedulerDestroy();
    state.counters["turns"] = static_cast<double>(s_idles);
    state.counters["wakeups"] = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw);
  }
}
BENCHMARK(BM_IdleWakeupsPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
