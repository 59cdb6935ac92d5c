/*
 * Sends damaged object updates through the client's message dispatch and watches two things: how
 * many lines the connection log gains and which objects the mirror holds. Both tests start from
 * the same well-formed body from RichUpdate, one cutting it short and the other overwriting bytes
 * and field masks. The fixture enters the world before each test and leaves it after; Reset
 * empties the mirror in between, so objects from one input do not carry into the next.
 */
#include <gtest/gtest.h>

#include <random>

#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kClassP = 0x8000000000000042ull;

// A message touching every block kind, with every optional movement part.
Bytes RichUpdate() {
  // Five spline points of three floats each. The blocks for kUnit follow its create block, since
  // they address an object that must already exist, while kUnit + 50 is named without being
  // created.
  Move full;
  full.flags = 0x1000000 | 0x100000 | 0x1000 | 0x2000000 | 0x200000 | 0x1;
  full.transport = 0x1234;
  full.splineTime = 1500;
  full.splineFlags = 0x70100;
  full.splinePoints = {0, 0, 0, 1, 1, 0, 2, 2, 0, 3, 3, 0, 4, 4, 0};
  Move plain;
  return Update({GuidList(3, {kUnit + 50}), Create(kPlayer, 4, plain, {{6 + 14, 5}, {400, 9}}, 0x3),
                 Create(kUnit, 3, full, {{6 + 14, 50}}), Create(kClassP, 5, plain, {{8, 1}}),
                 Values(kUnit, {{6 + 20, 99}}), testupdate::Movement(kUnit, plain), GuidList(4, {kUnit})},
                true);
}

class ObjectMalformedTest : public ::testing::Test {
protected:
  // The tables every unit reads (its animations), whichever tests ran before.
  void SetUp() override {
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
  }
  void TearDown() override { objtest::LeaveWorld(); }
  // Back to an empty mirror so each input starts alike.
  void Reset() {
    ClntObjMgrFreeAllObjects();
    ClntObjMgrRegisterHandlers();
  }
  NetClient m_client;
};

}  // namespace

TEST_F(ObjectMalformedTest, EveryCutOfAMessageIsDroppedWithALogLine) {
  Bytes body = RichUpdate();
  objtest::DispatchUpdate(&m_client, {});  // warm the log
  size_t before = objtest::ConnectionLog().size();
  objtest::Dispatch(&m_client, Message(169, body));
  ASSERT_EQ(objtest::ConnectionLog().size(), before) << objtest::ConnectionLog().back();
  ASSERT_NE(ClntObjMgrFindObject(kUnit), nullptr);
  // Runs from the empty body to one byte short of the whole. Each prefix must add exactly one
  // line, so the baseline moves up with every pass.
  for (size_t cut = 0; cut < body.b.size(); ++cut) {
    Reset();
    Bytes part;
    part.b.assign(body.b.begin(), body.b.begin() + long(cut));
    objtest::Dispatch(&m_client, Message(169, part));
    size_t now = objtest::ConnectionLog().size();
    EXPECT_EQ(now, before + 1) << "cut at " << cut;
    before = now;
  }
  // The compressed form cut anywhere fails its inflation.
  Bytes packed = Compressed(body);
  // Every third length is tried, without a count per cut; the check at the end only asks that the
  // log grew.
  for (size_t cut = 0; cut < packed.b.size(); cut += 3) {
    Bytes part;
    part.b.assign(packed.b.begin(), packed.b.begin() + long(cut));
    objtest::Dispatch(&m_client, Message(500, part));
  }
  objtest::Dispatch(&m_client, Message(170, Bytes().u32(1)));
  EXPECT_GT(objtest::ConnectionLog().size(), before);
}

TEST_F(ObjectMalformedTest, RandomMasksAndBytesNeverFault) {
  // The fixed seed repeats the same inputs on each run. Adding or removing a draw changes all the
  // inputs after it.
  std::mt19937 random(1234);
  Bytes body = RichUpdate();
  for (int round = 0; round < 3000; ++round) {
    // Between resets, 50 rounds pile onto the same mirror, so damaged updates also meet objects
    // that earlier ones altered.
    if (round % 50 == 0) Reset();
    Bytes mutated = body;
    int flips = 1 + int(random() % 6);
    for (int i = 0; i < flips; ++i) mutated.b[random() % mutated.b.size()] = uint8_t(random());
    objtest::Dispatch(&m_client, Message(169, mutated));
    Fields fields;
    for (int i = 0; i < 8; ++i) fields[random() % 900] = random();
    objtest::Dispatch(&m_client, Message(169, Update({Values(kUnit, fields), Values(kPlayer, fields)}, true)));
    MovementIdle();
    objtest::g_now += random() % 400;
  }
  // The mirror still takes a well-formed message whole.
  Reset();
  // Counted afresh, because the damaged rounds may have logged lines of their own.
  size_t before = objtest::ConnectionLog().size();
  objtest::Dispatch(&m_client, Message(169, body));
  EXPECT_EQ(objtest::ConnectionLog().size(), before);
  EXPECT_NE(ClntObjMgrFindObject(kUnit), nullptr);
  EXPECT_NE(ClntObjMgrFindObject(kClassP), nullptr);
}
