/*
 * Checks thread starts, the table of running threads and the waits of events, semaphores, mutexes
 * and thread objects. Tests hold a thread at a known point with a pair of events, or poll with a
 * zero timeout, so that most results do not hang on timing. Fatal paths, and the one that needs a
 * fresh process, run in a child whose exit or error text is judged by the parent. Objects shared
 * with a thread live on the test's stack, so a test waits for or joins the thread before it
 * returns.
 */
#include "SThread.h"

#include <gtest/gtest.h>

#include <fenv.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "SOption.h"

namespace {

// Copies every entry out during the enumeration, so a test can compare the snapshot after the
// threads have moved on. The lambda captures nothing and reaches the vector through the context
// pointer.
std::vector<SThreadEntry> Table() {
  std::vector<SThreadEntry> entries;
  SThreadEnumerate(
      [](const SThreadEntry* e, void* ctx) { static_cast<std::vector<SThreadEntry>*>(ctx)->push_back(*e); }, &entries);
  return entries;
}

// A thread that reports itself running, then waits to be released.
struct Parked {
  // Both events are manual-reset and start unsignalled, so a signal set before the other side
  // waits is not lost.
  SEvent running{1, 0};
  SEvent release{1, 0};
  std::atomic<int> traps{0};
  static uint32_t Proc(void* p) {
    Parked* self = static_cast<Parked*>(p);
    // Stored before running is set, so a test that has waited for running reads the final trap
    // mask.
    self->traps = fegetexcept();
    self->running.Set();
    self->release.Wait(SYNC_INFINITE);
    return 7;
  }
};

uint32_t Nothing(void*) { return 0; }

}  // namespace

TEST(SThreadTable, FirstStartSeedsTableAndEntriesLiveWhileTheProcedureRuns) {
  // In a child process, so that the start really is the process's first. Option 9's
  // value becomes the id of the "CdThreadProc" seed; with 1 it equals the first
  // started thread's id, which must not confuse that thread's own entry.
  for (uint32_t option9 : {0u, 1u}) {
    // The child cannot report a failed expectation to the parent, so each check is folded into ok
    // and becomes the exit code. The 23-character name is kept as its first 15. Once done is
    // signalled the thread's entry must already be gone. With option 9 at 1 both entries carry id
    // 1, and a removal that went by id alone could take the seed instead.
    EXPECT_EXIT(
        {
          SOptionSetValue(9, &option9, sizeof(option9));
          Parked parked;
          SEvent done(1, 0);
          bool ok = SCreateThread(Parked::Proc, &parked, &done, "a very long thread name") != 0;
          ok = ok && parked.running.Wait(SYNC_INFINITE) == SYNC_WAIT_OBJECT_0;
          std::vector<SThreadEntry> t = Table();
          ok = ok && t.size() == 3;
          ok = ok && !strcmp(t[0].name, "main") && t[0].threadId == 0 && t[0].processId == 0;
          ok = ok && !strcmp(t[1].name, "CdThreadProc") && t[1].threadId == option9 && t[1].processId == 0;
          ok = ok && !strcmp(t[2].name, "a very long thr") && t[2].threadId == 1 && t[2].inUse == 1;
          ok = ok && t[2].processId != 0 && static_cast<uint32_t>(t[2].processId) != SGetCurrentThreadId();
          ok = ok && (parked.traps & FE_DIVBYZERO) != 0;
          parked.release.Set();
          ok = ok && done.Wait(SYNC_INFINITE) == SYNC_WAIT_OBJECT_0;
          t = Table();
          ok = ok && t.size() == 2 && !strcmp(t[1].name, "CdThreadProc");
          _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST(SThreadTable, FullTableIsFatal) {
  // The event is never set, so no thread ends and frees its entry: 2 + 254 = 256 fills the table,
  // and the next start must die with the asserted condition in its error text.
  EXPECT_DEATH(
      {
        static SEvent s_never(1, 0);
        auto park = [](void*) -> uint32_t { return s_never.Wait(SYNC_INFINITE); };
        // Two seed entries plus 254 threads fill the 256 entries.
        for (int i = 0; i < 254; ++i) SCreateThread(park, nullptr, nullptr, nullptr);
        SCreateThread(park, nullptr, nullptr, nullptr);
      },
      "s_numthreads < s_maxthreads");
}

TEST(SThread, ObjectSignalsOnceThreadEndsAndStaysSignalled) {
  SThread thread;
  EXPECT_FALSE(thread.IsValid());
  Parked parked;
  ASSERT_TRUE(SThread::Create(Parked::Proc, &parked, &thread, "worker"));
  EXPECT_TRUE(thread.IsValid());
  parked.running.Wait(SYNC_INFINITE);
  // The procedure is still held by release, so the thread cannot have ended and a poll must time
  // out.
  EXPECT_EQ(thread.Wait(0), SYNC_WAIT_TIMEOUT);
  parked.release.Set();
  EXPECT_EQ(thread.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0);
  // A successful wait does not use up the signal, unlike one on an auto-reset event.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(thread.Wait(0), SYNC_WAIT_OBJECT_0);
  for (const SThreadEntry& e : Table()) EXPECT_STRNE(e.name, "worker");  // not recorded
}

TEST(SThread, ObjectMayBeDestroyedAsSoonAsTheWaitReturns) {
  // The ending thread must not touch the object after it lets the waiter through
  // (caught by the sanitizer builds otherwise).
  for (int i = 0; i < 50; ++i) {
    SThread* thread = new SThread;
    ASSERT_TRUE(SThread::Create(Nothing, nullptr, thread, nullptr));
    // Odd rounds wait without a limit and even rounds with one, so the delete that follows races
    // with the ending thread after both kinds of wait.
    EXPECT_EQ(thread->Wait(i % 2 ? SYNC_INFINITE : 60000), SYNC_WAIT_OBJECT_0);
    delete thread;
  }
}

TEST(SEvent, PollsAndResets) {
  // The first argument selects manual reset, the second the initial state.
  SEvent manual(1, 0);
  EXPECT_EQ(manual.Wait(0), SYNC_WAIT_TIMEOUT);
  EXPECT_EQ(manual.Set(), 1);
  EXPECT_EQ(manual.Wait(0), SYNC_WAIT_OBJECT_0);
  EXPECT_EQ(manual.Wait(0), SYNC_WAIT_OBJECT_0);
  EXPECT_EQ(manual.Reset(), 1);
  EXPECT_EQ(manual.Wait(0), SYNC_WAIT_TIMEOUT);

  // Starts signalled; the first poll takes the signal and the second finds none.
  SEvent autoReset(0, 1);
  EXPECT_TRUE(autoReset.IsValid());
  EXPECT_EQ(autoReset.Wait(0), SYNC_WAIT_OBJECT_0);
  EXPECT_EQ(autoReset.Wait(0), SYNC_WAIT_TIMEOUT);
}

TEST(SEvent, ManualSetReleasesEveryWaiterAutoSetExactlyOne) {
  for (int manual : {1, 0}) {
    SEvent event(manual, 0);
    // Counts the waiters that got through, so the test can block until one has passed instead of
    // sleeping.
    SSemaphore finished(0, 2);
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) {
      waiters.emplace_back([&] {
        EXPECT_EQ(event.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0);
        finished.Release(1);
      });
    }
    // May run before either waiter has begun to wait; the event stays signalled until it is reset
    // or consumed, so the result is the same.
    event.Set();
    EXPECT_EQ(finished.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0);
    if (manual) {
      EXPECT_EQ(finished.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0);
      EXPECT_EQ(event.Wait(0), SYNC_WAIT_OBJECT_0);
    } else {
      // The one waiter that passed consumed the signal.
      EXPECT_EQ(event.Wait(0), SYNC_WAIT_TIMEOUT);
      // Set only after the first signal is known to be consumed. Two sets on an event that is
      // still signalled would count as one and leave the second waiter blocked, and the join below
      // would hang.
      event.Set();
      EXPECT_EQ(finished.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0);
      EXPECT_EQ(event.Wait(0), SYNC_WAIT_TIMEOUT);
    }
    for (std::thread& t : waiters) t.join();
  }
}

TEST(SEvent, TimedWaitPassesWhenSetDuringTheWait) {
  SEvent event(0, 0);
  // The limit turns a lost signal into a failed expectation rather than a hang. The set may come
  // before or after the wait begins; both orders pass.
  std::thread waiter([&] { EXPECT_EQ(event.Wait(60000), SYNC_WAIT_OBJECT_0); });
  event.Set();
  waiter.join();
}

TEST(SSemaphore, ReleaseBeyondMaximumFailsWithoutWrapping) {
  struct Case {
    uint32_t initial, maximum, release;
    int32_t result;
    uint32_t countAfter;
  };
  // A refused release leaves the count alone: 2 + 1 exceeds the maximum of 2, so the result is 0
  // and two units remain. Filling up to the maximum exactly, as 0 + 3 of 3, is allowed.
  const Case cases[] = {
      {2, 2, 1, 0, 2},
      {0, 3, 3, 1, 3},
      {1, 10, 0xFFFFFFFFu, 0, 1},  // 1 + 0xFFFFFFFF wraps to 0, below the maximum
      {0, 0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SSemaphore sem(c.initial, c.maximum);
    EXPECT_EQ(sem.Release(c.release), c.result);
    // Polls drain the semaphore to reveal its count. They stop at 4, since the last case holds
    // 0xFFFFFFFF units.
    uint32_t taken = 0;
    while (taken < 4 && sem.Wait(0) == SYNC_WAIT_OBJECT_0) ++taken;
    EXPECT_EQ(taken, c.countAfter < 4 ? c.countAfter : 4u);
  }
}

TEST(SSemaphore, ReleaseOfTwoLetsTwoWaitersThrough) {
  SSemaphore sem(0, 2);
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i) waiters.emplace_back([&] { EXPECT_EQ(sem.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0); });
  EXPECT_EQ(sem.Release(2), 1);
  for (std::thread& t : waiters) t.join();
  // Both waiters have been joined, so the two released units are spent and nothing may be left.
  EXPECT_EQ(sem.Wait(0), SYNC_WAIT_TIMEOUT);
}

TEST(SMutex, TimedWaitOnHeldMutexTimesOutAndLeavesTheOwner) {
  // The argument makes the constructing thread the owner from the start, so the timed waits have
  // to come from another thread.
  SMutex mutex(1);
  std::thread other([&] {
    EXPECT_EQ(mutex.Wait(0), SYNC_WAIT_TIMEOUT);
    EXPECT_EQ(mutex.Wait(20), SYNC_WAIT_TIMEOUT);
  });
  other.join();
  EXPECT_EQ(mutex.Release(), 1);  // still ours to release
  std::thread taker([&] {
    EXPECT_EQ(mutex.Wait(SYNC_INFINITE), SYNC_WAIT_OBJECT_0);
    // The taker must release before it ends, or the poll after the join would find the mutex held.
    EXPECT_EQ(mutex.Release(), 1);
  });
  taker.join();
  EXPECT_EQ(mutex.Wait(0), SYNC_WAIT_OBJECT_0);
  EXPECT_EQ(mutex.Release(), 1);
}

TEST(SSyncObjectWaitForMultiple, CountsZeroAndOne) {
  SEvent event(1, 1);
  SSyncObject* list[] = {&event};
  // A count of zero fails in both overloads, the one taking a list and the one taking a single
  // object, even though the event is signalled.
  EXPECT_EQ(SSyncObjectWaitForMultiple(0, list, 1, 0), SYNC_WAIT_FAILED);
  EXPECT_EQ(SSyncObjectWaitForMultiple(0, &event, 1, 0), SYNC_WAIT_FAILED);
  EXPECT_EQ(SSyncObjectWaitForMultiple(1, list, 1, 0), SYNC_WAIT_OBJECT_0);
  // The event is manual-reset, so the successful wait above left it signalled.
  event.Reset();
  EXPECT_EQ(SSyncObjectWaitForMultiple(1, &event, 1, 0), SYNC_WAIT_TIMEOUT);
}

TEST(SSyncObjectDeathTest, MisuseIsFatal) {
  SEvent a(1, 0), b(1, 0);
  SSyncObject* list[] = {&a, &b};
  EXPECT_DEATH(SSyncObjectWaitForMultiple(2, list, 1, 0), "count <= 1: count = 2 \\(0x00000002\\)\n");
  // The list overload prints the count in decimal and hex, and adds the characters when the bytes
  // are printable: 0x41 to 0x44 are A to D. A count of 2 gets no such suffix.
  EXPECT_DEATH(SSyncObjectWaitForMultiple(0x41424344u, list, 1, 0), "count = 1094861636 \\(0x41424344\\) 'ABCD'");
  EXPECT_DEATH(SSyncObjectWaitForMultiple(2, &a, 1, 0), "SThread\\.cpp:[0-9]+: count <= 1\n");
  EXPECT_DEATH(SMutex(0, "name"), "\"Named mutexes not supported\" == 0");
  // Copying and assigning compile but are fatal when run; the reported condition is a bare 0.
  EXPECT_DEATH(SEvent copy(a), "SThread\\.cpp:[0-9]+: 0\n");
  EXPECT_DEATH(b = a, "SThread\\.cpp:[0-9]+: 0\n");
}

TEST(SThreadId, ThreadsHaveTheirOwnIdsAndShareTheProcessId) {
  uint32_t otherId = 0, otherPid = 0;
  std::thread t([&] {
    otherId = SGetCurrentThreadId();
    otherPid = SGetCurrentProcessId();
  });
  t.join();
  // The main thread is alive throughout, so its id cannot have been reused for the other thread.
  // The join makes the plain variables readable here.
  EXPECT_NE(otherId, SGetCurrentThreadId());
  EXPECT_EQ(otherPid, SGetCurrentProcessId());
  EXPECT_EQ(SGetCurrentThreadPriority(), 0);
}
