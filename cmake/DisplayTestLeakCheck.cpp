// Linked into every display test of the address-sanitized build (see KelTargets.cmake).
//
// The leak check normally runs at exit, while Mesa's exit handlers join the software
// renderer's worker threads. Stopping threads that are exiting at that moment now and
// then crashes the check itself ("Tracer caught signal 11"), failing a test that passed.
// Running the same check once every test has ended, while those threads still wait idle,
// gives the same verdict without the race; the check at exit then does not run again.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckBeforeExit : public testing::Environment {
public:
  void TearDown() override { __lsan_do_leak_check(); }
};

const testing::Environment* const s_leakCheck = testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

}  // namespace
