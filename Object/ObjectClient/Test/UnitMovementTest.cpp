// The server's movement messages through NetClientProcessMessage: each opcode's
// effect on the unit's movement state, monster paths and their bounds, the forced
// states and their acknowledgements, the active mover's heartbeat and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"

using namespace testupdate;

namespace {

// The two GUIDs differ in their top 16 bits, which Make reads to choose the type it creates: zero
// here gives type 4, 0xF130 below gives type 3.
const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;

struct SentMessage {
  uint32_t opcode;
  std::vector<uint8_t> body;
  // The time is the second four bytes of the body, after the flags. A body under 8 bytes holds no
  // whole time and gives 0.
  uint32_t Time() const {
    uint32_t t = 0;
    if (body.size() >= 8) memcpy(&t, body.data() + 4, 4);
    return t;
  }
};
// The send and timer callbacks are plain functions that can hold no state, so they record here.
// SetUp clears both lists before each test, while the timer ids count on from one test to the
// next.
std::vector<SentMessage> s_sent;
std::vector<uint32_t> s_timerDelays;
uint32_t s_nextTimer;

// Keeps its own copy of the bytes, so a test can look at a message long after the send. Under 4
// bytes there is no opcode, and the message is recorded as opcode 0 with an empty body.
void Sent(const CDataStore* msg) {
  SentMessage m = {0, {}};
  if (msg->m_size >= 4) memcpy(&m.opcode, msg->m_data, 4);
  if (msg->m_size > 4) m.body.assign(msg->m_data + 4, msg->m_data + msg->m_size);
  s_sent.push_back(m);
}

std::vector<uint32_t> SentOpcodes() {
  std::vector<uint32_t> out;
  for (const SentMessage& m : s_sent) out.push_back(m.opcode);
  return out;
}

size_t SentCount(uint32_t opcode) {
  size_t n = 0;
  for (const SentMessage& m : s_sent) n += m.opcode == opcode;
  return n;
}

// Starting a timer only notes its delay and gives out a new id, the first being 1. No callback is
// ever run, so a test that needs the heartbeat calls UnitMoveHeartbeat itself.
const UNITTIMERDOUBLE kTimers = {
    [](uint32_t delay, UNITTIMERFUNC, uint64_t) {
      s_timerDelays.push_back(delay);
      return ++s_nextTimer;
    },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

// The movement block of a movement message: flags, time, position, facing and the
// parts the flags add.
Bytes Block(uint32_t flags, float x = 0, float y = 0, float z = 1, float facing = 0) {
  Move m;
  m.flags = flags;
  m.x = x;
  m.y = y;
  m.z = z;
  m.facing = facing;
  m.time = 0;
  return m.Info();
}

class UnitMovementTest : public ::testing::Test {
protected:
  // The timer and network doubles go in before the world is entered, so whatever entering it sends
  // or starts lands in the lists. These are cleared last, and each test begins with none of it.
  void SetUp() override {
    UnitTestLoadTables();
    UnitClientSetHooks(nullptr);
    UnitTimerDoubleSet(&kTimers);
    NETCLIENTDOUBLE net = {};
    net.send = Sent;
    NetClientDoubleSet(&net);
    objtest::EnterWorld(&m_client);
    UnitMovementReset();
    UnitMovementRegisterHandlers(&m_client);
    s_sent.clear();
    s_timerDelays.clear();
  }
  // The active mover is given up and the world left while the doubles still stand, so anything
  // sent or timed on the way out still reaches them.
  void TearDown() override {
    UnitMovementUnregisterHandlers(&m_client);
    UnitClearActiveMover();
    objtest::LeaveWorld();
    NetClientDoubleSet(nullptr);
    UnitClientSetHooks(nullptr);
    UnitTimerDoubleSet(nullptr);
  }
  CGUnit_C* Make(uint64_t guid, uint32_t moveFlags = 0, Fields fields = {}) {
    Move m;
    m.z = 1;
    m.flags = moveFlags;
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    fields.emplace(UNIT_FIELD_HEALTH, 100);
    // For kUnit the shift leaves 0xF130, so type 3; for kPlayer it leaves 0, so type 4.
    uint8_t type = guid >> 48 ? 3 : 4;
    objtest::DispatchUpdate(&m_client, {Create(guid, type, m, fields)});
    Advance(100);  // the new mover's fall onto its ground ends
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  void Send(uint16_t opcode, const Bytes& body) { objtest::Dispatch(&m_client, Message(opcode, body)); }
  // Runs the movement passes up to ms later.
  void Advance(uint32_t ms) {
    // Time moves in steps of 50 ms with a movement pass after each, so a span is rounded up to
    // whole steps: 100 runs two passes, 120 would run three and end 150 ms later.
    for (uint32_t done = 0; done < ms; done += 50) {
      objtest::g_now += 50;
      MovementIdle();
    }
  }
  NetClient m_client;
};

}  // namespace

// Each movement message of another mover gives its event: the flags it leaves.
TEST_F(UnitMovementTest, MoveMessagesSetTheirFlags) {
  struct Case {
    uint16_t opcode;
    uint32_t createFlags;  // the unit's flags before
    uint32_t blockFlags;   // the message's flags
    uint32_t set, clear;
  } cases[] = {
      {181, 0, 0x1, 0x1, 0},         {182, 0, 0x2, 0x2, 0},
      {183, 0x1, 0, 0, 0x1},         {184, 0, 0x4, 0x4, 0},
      {185, 0, 0x8, 0x8, 0},         {186, 0x4, 0, 0, 0x4},
      {188, 0, 0x10, 0x10, 0},       {189, 0, 0x20, 0x20, 0},
      {190, 0x10, 0, 0, 0x10},       {195, 0, 0x100, 0x100, 0},
      {194, 0x100, 0, 0, 0x100},     {234, 0, 0, 0x800, 0},
      {235, 0x800, 0x800, 0, 0x800}, {245, 0, 0x20000000, 0x20000000, 0},
      {181, 0x800, 0x1, 0x800, 0x1},  // rooted: refused
  };
  // The opcode decides the event, not the block alone: 234 sets 0x800 though its block has no
  // flags, and 235 clears 0x800 though its block still carries it. A row with 0 in set or clear
  // passes that check whatever the flags are.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    CGUnit_C* unit = Make(kUnit, c.createFlags);
    ASSERT_NE(unit, nullptr);
    // Sets the starting flags again, so the case begins from them whatever the create and the 100
    // ms of passes in Make left.
    unit->m_move.m_flags |= c.createFlags;
    Send(c.opcode, Bytes().u64(kUnit).add(Block(c.blockFlags)));
    Advance(100);
    EXPECT_EQ(unit->m_move.m_flags & c.set, c.set);
    EXPECT_EQ(unit->m_move.m_flags & c.clear, 0u);
    // Takes the unit out of the world, so the next case's Make creates the same GUID afresh with
    // none of this case's flags.
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
}

TEST_F(UnitMovementTest, SpeedMessagesSetOneSpeed) {
  struct Case {
    uint16_t opcode;
    float CMovement::*speed;
  } cases[] = {{205, &CMovement::m_runSpeed},  {207, &CMovement::m_runBackSpeed},  {209, &CMovement::m_walkSpeed},
               {211, &CMovement::m_swimSpeed}, {213, &CMovement::m_swimBackSpeed}, {216, &CMovement::m_turnRate}};
  CGUnit_C* unit = Make(kUnit);
  for (const Case& c : cases) {
    // The new speed follows the movement block, so it is found only if the block is read to its
    // exact end.
    Send(c.opcode, Bytes().u64(kUnit).add(Block(0)).f32(9.5f));
    EXPECT_FLOAT_EQ(unit->m_move.*c.speed, 9.5f) << c.opcode;
  }
  // A cut speed changes nothing and is logged.
  size_t lines = objtest::ConnectionLog().size();
  Send(205, Bytes().u64(kUnit).add(Block(0)));
  // 9.5 is what opcode 205 gave the run speed in the first case; the cut message must leave it
  // standing.
  EXPECT_FLOAT_EQ(unit->m_move.m_runSpeed, 9.5f);
  EXPECT_EQ(objtest::ConnectionLog().size(), lines + 1);
}

TEST_F(UnitMovementTest, UnknownMoverIsSkippedToTheEnd) {
  Bytes body = Bytes().u64(kUnit).add(Block(0x1));
  CDataStore msg;
  // The store reads straight from the body's bytes and is marked as borrowing them, so body has to
  // outlive msg.
  msg.m_data = body.b.data();
  msg.m_base = 0;
  msg.m_alloc = CDataStore::BORROWED;
  msg.m_size = uint32_t(body.b.size());
  msg.m_read = 0;
  // With no unit to move, the handler must still consume the whole body and report 0.
  EXPECT_EQ(UnitOnMoveMessageWithGuid(nullptr, MSG_MOVE_START_FORWARD, 5, &msg), 0);
  EXPECT_EQ(msg.m_read, msg.m_size);
}

namespace {

// A monster move body after the GUID: start, id, kind 0, flags, duration, points.
Bytes MonsterMove(uint64_t guid, uint32_t flags, uint32_t duration, uint32_t count, const Bytes& points) {
  // The count is written as given and never compared with the points, which lets the refusal cases
  // claim more points than follow.
  return Bytes().u64(guid).f32(0).f32(0).f32(1).u32(7).u8(0).u32(flags).u32(duration).u32(count).add(points);
}

}  // namespace

TEST_F(UnitMovementTest, MonsterMoveReachesItsDestinationAfterTheDuration) {
  CGUnit_C* unit = Make(kUnit);
  // Packed: the destination (10, 0, 1), one offset of 0xFFFFFFFF before it.
  Send(221, MonsterMove(kUnit, 0, 2000, 2, Bytes().f32(10).f32(0).f32(1).u32(0xFFFFFFFFu)));
  // Two points in the message, three more for the spline and one last entry; a single point gives
  // 1 + 3 + 1 = 5 in the flyer's test. The message's own points start at index 2.
  ASSERT_EQ(unit->m_pathPointCount, 2u + 3u + 1u);
  // All bits set reads as -1 on each axis, in quarter yards, and the offset is taken away from the
  // destination: 10 - (-0.25) = 10.25, and for z 1 - (-0.25) = 1.25. The destination itself comes
  // after it, at index 3.
  EXPECT_FLOAT_EQ(unit->m_pathPoints[2].x, 10.25f);
  EXPECT_FLOAT_EQ(unit->m_pathPoints[2].z, 1.25f);
  EXPECT_FLOAT_EQ(unit->m_pathPoints[3].x, 10.0f);
  EXPECT_TRUE(unit->m_move.IsSplineMover());
  Advance(2500);
  EXPECT_NEAR(unit->GetPosition().x, 10.0f, 0.01f);
  EXPECT_NEAR(unit->GetPosition().y, 0.0f, 0.01f);
}

// A flyer's path shows the mover's place and its curve at three samples a yard,
// at most 4096 however long the path.
TEST_F(UnitMovementTest, AFlyersPathShowsItsSampledCurve) {
  // From x = 0, a path of 10.1 yards asks for 30.3 samples and gets 31; one of 9000 would ask for
  // 27000 and is held to 4096.
  struct Case {
    float x;
    uint32_t samples;
  } cases[] = {{10.1f, 31}, {9000.0f, 4096}};
  for (const Case& c : cases) {
    CGUnit_C* unit = Make(kUnit);
    NQuorrel::C3Vector start = unit->GetPosition();
    Send(221, MonsterMove(kUnit, 0x200, 1000, 1, Bytes().f32(c.x).f32(start.y).f32(start.z)));
    // The point count stays at 5, while the array runs on past it with the samples: 5 + 31 = 36
    // entries for the short path. Index 4 is the mover's place and the curve starts at 5.
    ASSERT_EQ(unit->m_pathPointCount, 4u + 1u) << c.x;
    ASSERT_EQ(unit->m_pathPoints.Count(), 4u + 1u + c.samples) << c.x;
    EXPECT_FLOAT_EQ(unit->m_pathPoints[4].x, start.x) << c.x;
    EXPECT_NEAR(unit->m_pathPoints[5].x, start.x, 0.01f) << c.x;
    // The last sample may stop one step short of the end, about 0.33 yards on the short path and
    // 2.2 on the long one.
    EXPECT_NEAR(unit->m_pathPoints[4 + c.samples].x, c.x, c.x / float(c.samples)) << c.x;  // within a step
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  }
}

TEST_F(UnitMovementTest, MonsterMoveOfKindStopReadsOnlyToTheKind) {
  CGUnit_C* unit = Make(kUnit);
  // A running path comes first, so that the stop has something to end.
  Send(221, MonsterMove(kUnit, 0, 1000, 1, Bytes().f32(10).f32(0).f32(1)));
  ASSERT_TRUE(unit->m_move.IsSplineMover());
  // With kind 1 the body ends at the kind byte: no flags, duration or points follow, and reading
  // on for them would run past the end.
  Send(221, Bytes().u64(kUnit).f32(0).f32(0).f32(1).u32(8).u8(1));
  EXPECT_FALSE(unit->m_move.IsSplineMover());
  EXPECT_EQ(unit->m_pathPointCount, 0u);
}

TEST_F(UnitMovementTest, MonsterMoveShorterThanASixthOnlyTurns) {
  CGUnit_C* unit = Make(kUnit);
  // Kind 4 puts a facing, here 1.5, between the kind and the flags. The path runs from x = 0 to
  // 0.1, less than a sixth (about 0.167), so no spline starts and only the facing is kept.
  Send(221,
       Bytes().u64(kUnit).f32(0).f32(0).f32(1).u32(7).u8(4).f32(1.5f).u32(0).u32(1000).u32(1).f32(0.1f).f32(0).f32(1));
  EXPECT_FALSE(unit->m_move.IsSplineMover());
  Advance(100);
  EXPECT_NEAR(unit->GetFacing(), 1.5f, 1e-4f);
}

// Point counts the spline cannot hold, cut bodies and unknown kinds: no path, one
// log line each, nothing fatal.
TEST_F(UnitMovementTest, MonsterMoveOutsideTheBoundsIsRefused) {
  struct Case {
    const char* name;
    Bytes body;
  } cases[] = {
      {"no points", MonsterMove(kUnit, 0, 1000, 0, Bytes().f32(10).f32(0).f32(1))},
      {"2^32-1 points", MonsterMove(kUnit, 0, 1000, 0xFFFFFFFFu, Bytes().f32(10).f32(0).f32(1))},
      {"spline too long", MonsterMove(kUnit, 0x200, 1000, 4094, Bytes().f32(10).f32(0).f32(1))},
      {"points past the end", MonsterMove(kUnit, 0x200, 1000, 3, Bytes().f32(10).f32(0).f32(1))},
      {"cut", Bytes().u64(kUnit).f32(0).f32(0)},
      {"kind 5", Bytes().u64(kUnit).f32(0).f32(0).f32(1).u32(7).u8(5).u32(0).u32(1000).u32(1)},
  };
  // One unit serves all the cases, so a path left behind by a refused body would also fail the
  // cases after it.
  CGUnit_C* unit = Make(kUnit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log keeps growing, so its length is taken anew for each case; exactly one more line is
    // allowed.
    size_t lines = objtest::ConnectionLog().size();
    Send(221, c.body);
    EXPECT_FALSE(unit->m_move.IsSplineMover());
    EXPECT_EQ(unit->m_pathPointCount, 0u);
    EXPECT_EQ(objtest::ConnectionLog().size(), lines + 1);
  }
}

// The forced root and unroot are acknowledged with the mover's block.
TEST_F(UnitMovementTest, ForcedRootIsAcknowledged) {
  CGUnit_C* unit = Make(kPlayer);
  UnitSetActiveMover(kPlayer);
  // Choosing the active mover sends opcode 616 by itself, which would spoil the exact list checked
  // below.
  s_sent.clear();
  Send(230, Bytes().u64(kPlayer));
  // No pass is run before this check: the root has to hold as soon as its message is handled.
  EXPECT_TRUE(unit->m_move.m_flags & MOVEFLAG_ROOTED);
  Send(232, Bytes().u64(kPlayer));
  EXPECT_FALSE(unit->m_move.m_flags & MOVEFLAG_ROOTED);
  ASSERT_EQ(SentOpcodes(), (std::vector<uint32_t>{231, 233}));
  EXPECT_GE(s_sent[0].body.size(), 24u);  // the mover's block
}

TEST_F(UnitMovementTest, ForcedSpeedReachesTheMover) {
  CGUnit_C* unit = Make(kPlayer);
  UnitSetActiveMover(kPlayer);
  Send(226, Bytes().u64(kPlayer).f32(11.0f));
  Advance(100);
  EXPECT_FLOAT_EQ(unit->m_move.m_runSpeed, 11.0f);
  // Counts a single opcode, because the 616 from choosing the mover is still in the list.
  EXPECT_EQ(SentCount(227), 1u);
}

// A teleport is acknowledged once, when the mover is put there.
TEST_F(UnitMovementTest, TeleportIsAcknowledgedOnce) {
  CGUnit_C* unit = Make(kPlayer);
  UnitSetActiveMover(kPlayer);
  s_sent.clear();
  Send(199, Bytes().u64(kPlayer).add(Block(0, 5, 6, 1, 0.5f)));
  // The teleport waits for a movement pass, and its answer goes out from there: the same opcode
  // 199 with an empty body.
  Advance(100);
  ASSERT_EQ(SentCount(199), 1u);
  EXPECT_EQ(s_sent[0].opcode, 199u);
  EXPECT_TRUE(s_sent[0].body.empty());
  EXPECT_FLOAT_EQ(unit->GetPosition().x, 5.0f);
}

TEST_F(UnitMovementTest, ActiveMoverSendsStartsAndHeartbeats) {
  CGUnit_C* unit = Make(kPlayer);
  UnitSetActiveMover(kPlayer);
  EXPECT_EQ(SentOpcodes(), std::vector<uint32_t>{616});
  s_sent.clear();
  unit->StartMove(objtest::g_now, true);
  Advance(50);
  ASSERT_EQ(SentOpcodes(), std::vector<uint32_t>{181});
  ASSERT_FALSE(s_timerDelays.empty());
  EXPECT_EQ(s_timerDelays.back(), 500u);
  // Stands in for the timer running out. The call sends 236 and starts the next wait of 500 ms, so
  // the heartbeat keeps itself going.
  UnitMoveHeartbeat(kPlayer);
  EXPECT_EQ(SentOpcodes(), (std::vector<uint32_t>{181, 236}));
  EXPECT_EQ(s_timerDelays.back(), 500u);
  EXPECT_EQ(objtest::g_sysMsgs.back(), "MOVEMENT|Movement heartbeat");
}

// Put below the map, the active mover falls without a heartbeat of its own: where it
// turns bogus it tells the server its place once, then the heartbeat repeats it.
TEST_F(UnitMovementTest, ABogusPositionIsReportedByTheHeartbeat) {
  CGUnit_C* unit = Make(kPlayer);
  Make(kUnit);
  UnitSetActiveMover(kPlayer);
  s_sent.clear();
  s_timerDelays.clear();
  Send(199, Bytes().u64(kPlayer).add(Block(0, 5, 6, -600)));
  Send(197, Bytes().u64(kUnit).add(Block(0, 5, 6, -600)));  // not the mover: nothing sent
  Advance(200);
  // The 199 acknowledges the teleport and the single 236 is the report. The second unit, put in
  // the same place, adds nothing.
  ASSERT_EQ(SentOpcodes(), (std::vector<uint32_t>{199, 236}));
  float z = 0;
  // The z follows flags, time, x and y at four bytes each, so it lies at bytes 16 to 19 and the
  // body must hold at least 20.
  ASSERT_GE(s_sent[1].body.size(), 20u);
  memcpy(&z, s_sent[1].body.data() + 16, 4);
  EXPECT_LT(z, -500.0f);
  // The report starts one timer in all, although four passes ran below the map.
  EXPECT_EQ(s_timerDelays, std::vector<uint32_t>{500});
  UnitMoveHeartbeat(kPlayer);
  EXPECT_EQ(SentCount(236), 2u);
  EXPECT_TRUE(unit->m_move.IsFalling());
}

TEST_F(UnitMovementTest, SendTimesNeverGoBack) {
  CGUnit_C* unit = Make(kPlayer);
  // The unit is not made the active mover, so these two sends are the only messages. The second
  // asks for 995, earlier than the 1000 already sent, and goes out as 1000.
  unit->SendMoveMessage(1000, MSG_MOVE_HEARTBEAT);
  unit->SendMoveMessage(995, MSG_MOVE_HEARTBEAT);
  ASSERT_EQ(s_sent.size(), 2u);
  EXPECT_EQ(s_sent[1].Time(), 1000u);
}

// A turn below a tenth of a radian is not reported.
TEST_F(UnitMovementTest, SmallFacingChangesAreNotSent) {
  struct Case {
    float facing;
    size_t sends;
  } cases[] = {{0.05f, 0}, {0.15f, 1}};
  for (const Case& c : cases) {
    CGUnit_C* unit = Make(kPlayer);
    UnitSetActiveMover(kPlayer);
    // Sends the mover's state before it turns, then empties the list, so only what the turn itself
    // causes is counted.
    unit->SendMoveMessage(objtest::g_now, MSG_MOVE_HEARTBEAT);
    s_sent.clear();
    unit->SetFacing(objtest::g_now, c.facing);
    Advance(50);
    EXPECT_EQ(SentCount(218), c.sends) << c.facing;
    // Gives up the mover before its unit is removed, so the next case chooses it again on a new
    // unit.
    UnitClearActiveMover();
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kPlayer)));
  }
}

TEST_F(UnitMovementTest, RootedUnitCannotStartButStunnedCanWalk) {
  CGUnit_C* unit = Make(kPlayer, 0, {{UNIT_FIELD_FLAGS, 0x40000}});
  // The unit flag 0x40000 refuses the turn but lets the walk start.
  unit->StartTurn(objtest::g_now, true);
  unit->StartMove(objtest::g_now, true);
  Advance(50);
  EXPECT_TRUE(unit->m_move.m_flags & MOVEFLAG_FORWARD);
  EXPECT_FALSE(unit->m_move.m_flags & MOVEFLAG_MASK_TURNING);
  // Ends the walk first; otherwise its forward flag would still be there and the check after
  // rooting could not tell a refused start.
  unit->StopMove(objtest::g_now);
  Advance(50);
  unit->m_move.m_flags |= MOVEFLAG_ROOTED;
  unit->StartMove(objtest::g_now, true);
  Advance(50);
  EXPECT_FALSE(unit->m_move.m_flags & MOVEFLAG_FORWARD);
}

TEST_F(UnitMovementTest, MessagesWithoutABodyAreHarmless) {
  Make(kUnit);
  const uint16_t opcodes[] = {181, 183, 199, 205, 217, 221, 226, 230, 237, 239, 314, 368, 607};
  // The first round has not even a GUID to read; the second names a unit that exists and then
  // ends, so the handlers get past finding the unit before the data runs out.
  for (uint16_t opcode : opcodes) Send(opcode, Bytes());
  for (uint16_t opcode : opcodes) Send(opcode, Bytes().u64(kUnit));
  // Runs the passes too, so any event a cut message managed to queue is also carried out. Reaching
  // the end without a crash is the whole test.
  Advance(100);
  SUCCEED();
}
