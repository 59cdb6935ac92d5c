/*
 * Implements the shared fixture: a clock that moves only on request and a scheduler run on the
 * test thread. Create starts the scheduler and the context and must come before Enter, which makes
 * that context current. Step and Settle run passes, and Finish shuts everything down.
 */
#include "EvtTestSupport.h"

#include "Evt/EvtContext.h"
#include "Os/OsProp.h"
#include "SClock.h"

std::vector<int32_t> g_log;

namespace {

uint64_t s_micros = 0;
uint64_t FakeClock() { return s_micros; }

// Sets up the property system once, before the first test. gtest owns and deletes the registered
// object.
class PropEnvironment : public ::testing::Environment {
public:
  void SetUp() override { PropInitialize(); }
};
::testing::Environment* const s_env = ::testing::AddGlobalTestEnvironment(new PropEnvironment);

}  // namespace

void TestClockSet(uint32_t ms) { s_micros = uint64_t(ms) * 1000u; }
void TestClockAdvance(uint32_t ms) { s_micros += uint64_t(ms) * 1000u; }
// Wraps like a 32-bit tick: 0xFFFFFFF0 advanced by 40 reads 24.
uint32_t TestClockNow() { return static_cast<uint32_t>(s_micros / 1000u); }

int32_t LogHandler(const void*, void* param) {
  g_log.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(param)));
  return 1;
}

void EvtFixture::SetUp() {
  g_log.clear();
  TestClockSet(100000);
  SClockSetSource(FakeClock);
}

void EvtFixture::TearDown() {
  // The last passes still use the fake clock, so it is removed only after Finish.
  Finish();
  PropSetThreadTable(nullptr);
  SClockSetSource(nullptr);
}

HEVENTCONTEXT EvtFixture::Create(bool interactive, uint32_t idleTime) {
  IEvtSchedulerInitialize(1, 0);
  EvtSchedulerThreadBegin();
  m_running = true;
  m_context = EvtContextCreate(interactive ? 1 : 0, nullptr, nullptr, idleTime, 0);
  return m_context;
}

EvtContext* EvtFixture::Context() {
  EvtContextRef ref(m_context);
  return ref.Get();
}

void EvtFixture::Enter() {
  EvtContext* context = Context();
  ASSERT_NE(context, nullptr);
  // PropSet writes to the thread's table, so the context's table must be in place first.
  PropSetThreadTable(context->m_properties);
  PropSet(0, reinterpret_cast<void*>(static_cast<uintptr_t>(EvtContextId(m_context))));
}

bool EvtFixture::Step() {
  m_running = EvtSchedulerThreadStep(0);
  return m_running;
}

void EvtFixture::Settle() {
  // The first pass after a context was added only takes the wake-up.
  Step();
  Step();
}

void EvtFixture::Finish() {
  // A test may already have finished or stepped to the end; a second call then does nothing.
  if (!m_running) return;
  IEvtSchedulerShutdown();
  while (Step()) {
  }
  EvtSchedulerThreadEnd();
  IEvtSchedulerDestroy();
  m_running = false;
}
