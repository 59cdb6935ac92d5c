/*
 * Feeds hand-built update messages to the client and checks what they leave behind: field words,
 * object lists, handler calls, log lines and the motion of units. Blocks go through the fixture's
 * Update to objtest::DispatchUpdate, and the handlers registered by a test append to s_calls,
 * which the test compares by name and old value. Log checks look at the lines written since the
 * previous NewLogLines call, so earlier lines have to be read off before exactly one is expected.
 * For motion, a test advances g_now and then calls MovementIdle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CGGameObject_C.h"
#include "CGObject_C.h"
#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMgrInternal.h"
#include "ObjectMirror.h"
#include "ObjectTestUtil.h"
#include "SMem.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"

using namespace testupdate;
using objtest::DispatchUpdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kClassP = 0x6000000000000042ull;
const uint64_t kItem = 0x4000000000000900ull;

// One handler call as it was received; the offset is in bytes, counted from the start of the
// type's own fields, not of the whole object.
struct Call {
  std::string name;
  uint64_t guid;
  uint32_t offset;
  uint32_t old;
};
std::vector<Call> s_calls;

// One function stands in for many handlers: param is the label given at registration. At most four
// bytes of the old value are kept, so for an eight-byte range only the first word is recorded, and
// a shorter range leaves the remaining bytes 0.
int32_t Handler(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  uint32_t value = 0;
  memcpy(&value, old, bytes < 4 ? bytes : 4);
  s_calls.push_back({static_cast<const char*>(param), guid, offset, value});
  return 0;
}

int32_t RemoveSelf(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  s_calls.push_back({"self", guid, offset, 0});
  // The type, offset, function and param repeat those of the registration, so that this very entry
  // is removed while its own call is still running.
  ClntObjMgrRemoveTypeFieldHandler(3, 14 * 4, RemoveSelf, param);
  return 0;
}

std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (auto& c : s_calls) names.push_back(c.name);
  return names;
}

Move At(float x, float y, uint32_t flags = 0) {
  Move m;
  m.x = x;
  m.y = y;
  m.z = 1;
  m.flags = flags;
  return m;
}

class ObjectUpdateTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_calls.clear();
    // The tables every unit reads (its animations), whichever tests ran before.
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    // The log file is shared by all tests of the program, so lines already there, including those
    // from entering the world, are not counted as new.
    m_logLines = objtest::ConnectionLog().size();
  }
  void TearDown() override { objtest::LeaveWorld(); }
  void Update(const std::vector<Bytes>& blocks, bool hasP = true) { DispatchUpdate(&m_client, blocks, hasP); }
  // Lines written to "connection.log" since the last call.
  std::vector<std::string> NewLogLines() {
    std::vector<std::string> all = objtest::ConnectionLog();
    // Should the log be shorter than before, the smaller count gives an empty range instead of a
    // start past the end.
    std::vector<std::string> fresh(all.begin() + long(std::min(all.size(), m_logLines)), all.end());
    m_logLines = all.size();
    return fresh;
  }
  // This reads the new lines off, so a second call without new output fails. Exactly one line may
  // have been added, which also catches a fault reported twice; on failure the lines found are
  // listed.
  testing::AssertionResult LoggedOnce(const std::string& text) {
    std::vector<std::string> fresh = NewLogLines();
    if (fresh.size() == 1 && fresh[0].find(text) != std::string::npos) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    for (auto& line : fresh) failure << "[" << line << "] ";
    return failure;
  }
  CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }
  // The third count is of objects that went out of range and are kept in case they come back.
  void Counts(uint32_t a, uint32_t v, uint32_t w) {
    uint32_t active, visible, waiting;
    ClntObjMgrGetCounts(&active, &visible, &waiting);
    EXPECT_EQ(active, a);
    EXPECT_EQ(visible, v);
    EXPECT_EQ(waiting, w);
  }
  NetClient m_client;
  size_t m_logLines = 0;
};

}  // namespace

TEST_F(ObjectUpdateTest, CreatesObjectsByTypeAndReportsUsage) {
  // The last argument, 0x1, marks the block as the active player's own; without it a player is
  // created like any other.
  Update({Create(kPlayer, 4, At(1, 2), {{UNIT_FIELD_HEALTH, 100}}, 0x1),
          Create(kUnit, 3, At(5, 6), {{UNIT_FIELD_HEALTH, 30}, {UNIT_FIELD_MAXHEALTH, 60}}),
          Create(kUnit + 1, 3, At(7, 8), {}), Create(kItem, 1, Move(), {{OBJECT_FIELD_ENTRY, 25}})});
  EXPECT_TRUE(NewLogLines().empty());
  EXPECT_EQ(ClntObjMgrGetActivePlayer(), kPlayer);
  EXPECT_EQ(objtest::g_partyChanges, std::vector<uint64_t>{kPlayer});
  EXPECT_TRUE(ClientServices_IsInWorld());
  CGUnit_C* unit = Unit(kUnit);
  ASSERT_NE(unit, nullptr);
  // The mask has one bit for each type in the chain: 0x01 for the base object and 0x08 for type 3,
  // the unit.
  EXPECT_EQ(unit->GetTypeMask(), 0x09u);
  EXPECT_EQ(unit->m_obj[UNIT_FIELD_MAXHEALTH], 60u);
  EXPECT_TRUE(unit->IsCreated());
  EXPECT_FLOAT_EQ(unit->GetPosition().x, 5.0f);
  CGObject_C* player = ClntObjMgrFindObject(kPlayer);
  EXPECT_EQ(player->GetFieldWords(), 856u);
  EXPECT_EQ(ClntObjMgrFindObject(kItem)->m_obj[OBJECT_FIELD_ENTRY], 25u);
  EXPECT_NE(std::find(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), "Creating item"), objtest::g_sysMsgs.end());
  ClntObjMgrObjUsage("ObjUsage", "");
  // Items are never drawn: they leave the visible list once created.
  std::vector<std::string> expected = {
      "Object manager list status:", "    Active objects:              4 objects (3 visible)",
      "    Objects waiting to be freed: 0 objects"};
  EXPECT_EQ(objtest::g_console, expected);
  ClntObjMgrFreeAllObjects();
  Counts(0, 0, 0);
  ClntObjMgrRegisterHandlers();
}

// The walk by object hands over what the walk by GUID names, in the same order, and
// stops where a call returns 0; an item, never drawn, is in neither.
TEST_F(ObjectUpdateTest, BothWalksVisitTheVisibleObjectsInOrder) {
  Update({Create(kPlayer, 4, At(1, 2), {{UNIT_FIELD_HEALTH, 100}}, 0x1), Create(kUnit, 3, At(5, 6), {}),
          Create(kUnit + 1, 3, At(7, 8), {}), Create(kItem, 1, Move(), {})});
  struct Walk {
    std::vector<uint64_t> seen;
    size_t stopAt;
  };
  auto byGuid = [](uint64_t guid, void* param) -> int32_t {
    Walk* walk = static_cast<Walk*>(param);
    // The GUID is noted before the limit is tested, so the object at which the walk stops is among
    // those seen.
    walk->seen.push_back(guid);
    return walk->seen.size() < walk->stopAt;
  };
  auto byObject = [](CGObject_C* object, void* param) -> int32_t {
    Walk* walk = static_cast<Walk*>(param);
    walk->seen.push_back(object->GetGUID());
    return walk->seen.size() < walk->stopAt;
  };
  // A limit of 99 is never reached with three visible objects, so both walks run to the end and
  // return 1.
  Walk guids{{}, 99}, objects{{}, 99};
  EXPECT_EQ(ClntObjMgrEnumObjects(byGuid, &guids), 1);
  EXPECT_EQ(ClntObjMgrEnumObjectPtrs(byObject, &objects), 1);
  ASSERT_EQ(guids.seen.size(), 3u);
  EXPECT_EQ(objects.seen, guids.seen);
  EXPECT_EQ(std::count(guids.seen.begin(), guids.seen.end(), kItem), 0);
  // With a limit of 2 the first call answers 1 < 2 and goes on, the second 2 < 2 and stops; the
  // walk passes that 0 on as its own result.
  Walk stopped{{}, 2};
  EXPECT_EQ(ClntObjMgrEnumObjectPtrs(byObject, &stopped), 0);
  EXPECT_EQ(stopped.seen, std::vector<uint64_t>(guids.seen.begin(), guids.seen.begin() + 2));
}

// Only the active player's creation ends world entry: another player, or the same
// player's block again, does not.
TEST_F(ObjectUpdateTest, OnlyTheActivePlayersCreationEntersTheWorld) {
  Update({Create(kPlayer + 1, 4, At(3, 4), {{UNIT_FIELD_HEALTH, 100}})});
  EXPECT_FALSE(ClientServices_IsInWorld());
  Update({Create(kPlayer, 4, At(1, 2), {{UNIT_FIELD_HEALTH, 100}}, 0x1)});
  EXPECT_TRUE(ClientServices_IsInWorld());
  // Put back by hand, so that entering the world a second time would show.
  ClientServices_SetInWorld(0);
  Update({Create(kPlayer, 4, At(1, 2), {{UNIT_FIELD_HEALTH, 90}}, 0x1)});
  EXPECT_FALSE(ClientServices_IsInWorld());
}

// The interface's active player: its GUID only while its object is there to be
// looked up, and nothing at all without a manager.
TEST_F(ObjectUpdateTest, ThePresentActivePlayerNeedsItsObject) {
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), 0u);
  Update({Create(kPlayer, 4, At(1, 2), {}, 0x1)});
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), kPlayer);
  CClientObjectManager* mgr = ClntObjMgrGetCurrent();
  ClntObjMgrSetCurrent(nullptr);
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), 0u);
  // The manager is put back before the next message, which needs it, as does leaving the world at
  // the end.
  ClntObjMgrSetCurrent(mgr);
  // Destroyed, the manager still names it, but it is not present.
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kPlayer)));
  EXPECT_EQ(ClntObjMgrGetActivePlayer(), kPlayer);
  EXPECT_EQ(ClntObjMgrGetActivePlayerIfPresent(), 0u);
  EXPECT_TRUE(NewLogLines().empty());
}

TEST_F(ObjectUpdateTest, HandlersRunOnceAfterTheMessageWhenBytesChanged) {
  // The offset is in bytes from the unit's first own field: 14 * 4 is the health and 10 * 4 the
  // target. The last argument, when set, puts the handler ahead of those already registered.
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, Handler, const_cast<char*>("health"), 0);
  ClntObjMgrAddTypeFieldHandler(0, 4 * 4, 4, Handler, const_cast<char*>("scale"), 0);
  ClntObjMgrAddTypeFieldHandler(3, 10 * 4, 8, Handler, const_cast<char*>("target"), 0);
  Update({Create(kPlayer, 4, At(0, 0), {{UNIT_FIELD_HEALTH, 10}}, 0x1), Create(kUnit, 3, At(0, 0), {})});
  EXPECT_TRUE(s_calls.empty());  // creation hooks run instead of handlers
  // The rows build on each other: each is compared with the values the rows before it left, which
  // is why the same block calls a handler the first time and none when it is repeated.
  struct Case {
    Fields fields;
    uint64_t guid;
    std::vector<std::string> calls;
  } cases[] = {
      {{{UNIT_FIELD_HEALTH, 20}}, kUnit, {"health"}},
      {{{UNIT_FIELD_HEALTH, 20}}, kUnit, {}},           // resent unchanged
      {{{UNIT_FIELD_HEALTH, 5}}, kPlayer, {"health"}},  // players are units
      {{{OBJECT_FIELD_SCALE_X, FloatBits(2.0f)}}, kUnit, {"scale"}},
      {{{UNIT_FIELD_TARGET, 1}}, kUnit, {"target"}},
      {{{UNIT_FIELD_TARGET, 2}, {UNIT_FIELD_TARGET + 1, 3}}, kUnit, {"target"}},  // both words: once
      {{{UNIT_FIELD_TARGET, 2}, {UNIT_FIELD_TARGET + 1, 3}}, kUnit, {}},
      {{{UNIT_FIELD_TARGET + 1, 4}}, kUnit, {"target"}},
  };
  for (const Case& c : cases) {
    s_calls.clear();
    Update({Values(c.guid, c.fields)});
    EXPECT_EQ(CallNames(), c.calls);
  }
  s_calls.clear();
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 21}})});
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].offset, 14u * 4);
  // The old value is from before the message: the first row left 20 here, and the rows for target
  // and scale did not touch it.
  EXPECT_EQ(s_calls[0].old, 20u);
  EXPECT_EQ(s_calls[0].guid, kUnit);
}

TEST_F(ObjectUpdateTest, FirstFlagOrdersAndSelfRemovalFreesAfterTheCall) {
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, Handler, const_cast<char*>("a"), 0);
  // The flag puts b ahead of a, although it is registered later; the handler without the flag goes
  // to the end.
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, Handler, const_cast<char*>("b"), 1);
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, RemoveSelf, nullptr, 0);
  Update({Create(kUnit, 3, At(0, 0), {})});
  ClntObjMgrAddObjectFieldHandler(kUnit, 3, 14 * 4, 4, Handler, const_cast<char*>("own"), 0);
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 1}})});
  // The object's own handler runs after the per-type ones, and the handler that removes itself in
  // between does not break the walk on to it.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"b", "a", "self", "own"}));
  s_calls.clear();
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 2}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"b", "a", "own"}));
  // Forgetting drops the object's own handlers; the per-type ones stay.
  Update({GuidList(3, {kUnit}), GuidList(4, {kUnit})});
  s_calls.clear();
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 3}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ObjectUpdateTest, EarlierOfTwoValuesBlocksIsComparedAgainstTheLaterCopy) {
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, Handler, const_cast<char*>("health"), 0);
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_HEALTH, 10}})});
  // Both blocks are stored before handlers run, and the copy of old values taken for the second
  // already holds 20. The comparison is 20 against 20, so the rise from 10 goes unreported.
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 20}}), Values(kUnit, {{6 + 26, 3}})});
  EXPECT_TRUE(s_calls.empty());
  EXPECT_EQ(Unit(kUnit)->m_obj[UNIT_FIELD_HEALTH], 20u);
}

// Run for the health word, this registers a handler one word further on, while later blocks of the
// message are still waiting for their walk.
int32_t AddLate(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  s_calls.push_back({"adder", guid, offset, 0});
  ClntObjMgrAddTypeFieldHandler(3, 15 * 4, 4, Handler, const_cast<char*>("late"), 0);
  return 0;
}

// The handler words pass 2 worked out for a block are no longer the ones a handler
// registered since then reaches: the later block's walk finds the new one.
TEST_F(ObjectUpdateTest, AHandlerRegisteredByAnEarlierBlocksHandlerIsWalkedForALaterBlock) {
  const uint64_t other = kUnit + 1;
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, AddLate, nullptr, 0);
  Update({Create(kUnit, 3, At(0, 0), {}), Create(other, 3, At(0, 0), {})});
  // The first block's health change runs the adder, which registers at the next word; the second
  // block changes just that word, on another unit, and so has to reach the new handler.
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 1}}), Values(other, {{UNIT_FIELD_HEALTH + 1, 0x1234}})});
  ASSERT_EQ(CallNames(), (std::vector<std::string>{"adder", "late"}));
  EXPECT_EQ(s_calls[1].guid, other);
}

// Each call registers one more handler at the word whose list is being walked.
int32_t AddSame(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  s_calls.push_back({"adder", guid, offset, 0});
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, Handler, const_cast<char*>("same"), 0);
  return 0;
}

// A handler registered at the word being run joins the walks after this one.
TEST_F(ObjectUpdateTest, AHandlerRegisteredAtTheWordBeingRunWaitsForTheNextWalk) {
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, AddSame, nullptr, 0);
  Update({Create(kUnit, 3, At(0, 0), {})});
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 1}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"adder"}));
  s_calls.clear();
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 2}})});
  // The second walk finds the handler added by the first; the one added during this walk has to
  // wait in turn, so the name appears once and not twice.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"adder", "same"}));
}

// Registers for the one object only, at the word after the one being run.
int32_t AddOwnNext(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  s_calls.push_back({"adder", guid, offset, 0});
  ClntObjMgrAddObjectFieldHandler(guid, 3, 15 * 4, 4, Handler, const_cast<char*>("own"), 0);
  return 0;
}

// An object's own handler registered at a later word of the block being run is walked
// with that word, beside the per-type ones.
TEST_F(ObjectUpdateTest, AnOwnHandlerRegisteredAtALaterWordIsWalkedWithIt) {
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, AddOwnNext, nullptr, 0);
  ClntObjMgrAddTypeFieldHandler(3, 15 * 4, 4, Handler, const_cast<char*>("next"), 0);
  Update({Create(kUnit, 3, At(0, 0), {})});
  // Both words are in one block: the change at word 14 registers the object's own handler before
  // the walk gets to word 15, where it then follows the per-type one.
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 1}, {UNIT_FIELD_HEALTH + 1, 2}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"adder", "next", "own"}));
}

int32_t ForgetNext(uint64_t guid, uint32_t offset, uint32_t bytes, const void* old, void* param) {
  s_calls.push_back({"forget", guid, offset, 0});
  // The neighbour is forgotten while a block of its own from the same message may still be waiting
  // for its handlers.
  ClntObjMgrForgetObject(guid + 1);
  return 0;
}

// What pass 2 kept of a later block does not outlive its object.
TEST_F(ObjectUpdateTest, AnObjectForgottenByAnEarlierBlocksHandlerRunsNoHandlerOfALaterBlock) {
  const uint64_t other = kUnit + 1;
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, ForgetNext, nullptr, 0);
  ClntObjMgrAddTypeFieldHandler(3, 15 * 4, 4, Handler, const_cast<char*>("other"), 0);
  Update({Create(kUnit, 3, At(0, 0), {}), Create(other, 3, At(0, 0), {})});
  // The second unit's word does change, but the unit is gone by the time its block's turn comes,
  // so the handler registered for that word is not called.
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 1}}), Values(other, {{UNIT_FIELD_HEALTH + 1, 5}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"forget"}));
  EXPECT_EQ(ClntObjMgrFindObject(other), nullptr);
}

// Only a handler whose range holds a sent word is compared: an own range wider than the
// type's at the same word is still seen, with the old value of the message that sent it.
TEST_F(ObjectUpdateTest, AHandlerIsComparedWhenAnyWordOfItsRangeIsSent) {
  ClntObjMgrAddTypeFieldHandler(3, 10 * 4, 4, Handler, const_cast<char*>("low"), 0);
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_TARGET + 1, 5}})});
  // This range covers words 10 and 11, while the per-type one stops after word 10.
  ClntObjMgrAddObjectFieldHandler(kUnit, 3, 10 * 4, 8, Handler, const_cast<char*>("both"), 0);
  // The health lies outside both ranges, so neither is compared.
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 1}})});
  EXPECT_TRUE(s_calls.empty());
  // Word 11 is sent, 5 becoming 6: only the wider range holds it, although that range starts at
  // word 10, which is not sent.
  Update({Values(kUnit, {{UNIT_FIELD_TARGET + 1, 6}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"both"}));
  s_calls.clear();
  Update({Values(kUnit, {{UNIT_FIELD_TARGET, 7}})});
  ASSERT_EQ(CallNames(), (std::vector<std::string>{"low", "both"}));
  // The first target word was never set, so its old value is 0.
  EXPECT_EQ(s_calls[0].old, 0u);
  // A range of four words, sent only at its last: the walk's jump keeps it pending.
  ClntObjMgrAddObjectFieldHandler(kUnit, 3, 14 * 4, 16, Handler, const_cast<char*>("four"), 0);
  s_calls.clear();
  Update({Values(kUnit, {{UNIT_FIELD_HEALTH + 3, 9}})});
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"four"}));
}

TEST_F(ObjectUpdateTest, CreateForAnExistingObjectReplacesEveryWord) {
  ClntObjMgrAddTypeFieldHandler(3, 14 * 4, 4, Handler, const_cast<char*>("health"), 0);
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_HEALTH, 50}, {UNIT_FIELD_MAXHEALTH, 60}})});
  // Messages are counted from here on, so the line of the first creation is left out of the check
  // at the end.
  size_t created = objtest::g_sysMsgs.size();
  // The health stays above 0: a death would clear the victim the block names.
  Update({Create(kUnit, 3, At(9, 9), {{UNIT_FIELD_HEALTH, 7}}, 0, 0x77)});
  CGUnit_C* unit = Unit(kUnit);
  // The maximum health is not named in the second block and so falls from 60 to 0: a create block
  // stands for the whole object, unlike a values block.
  EXPECT_EQ(unit->m_obj[UNIT_FIELD_MAXHEALTH], 0u);
  EXPECT_FLOAT_EQ(unit->GetPosition().x, 9.0f);
  EXPECT_EQ(CombatGetVictim(unit->m_combat), 0x77u);
  // For an object that already exists the handlers do run, with 50 as the old value; a first
  // creation calls none.
  ASSERT_EQ(s_calls.size(), 1u);
  EXPECT_EQ(s_calls[0].old, 50u);
  EXPECT_EQ(std::count(objtest::g_sysMsgs.begin() + long(created), objtest::g_sysMsgs.end(), "Creating unit"), 0);
}

TEST_F(ObjectUpdateTest, OutOfRangeFirstForgetsAndRevivalReenables) {
  Update({Create(kUnit, 3, At(0, 0), {}), Create(kUnit + 1, 3, At(0, 0), {})});
  // The out-of-range list comes first in the message, so both units are waiting when the values
  // block for the second one brings it back.
  Update({GuidList(3, {kUnit, kUnit + 1}), Values(kUnit + 1, {{UNIT_FIELD_HEALTH, 4}})});
  // The second unit was forgotten first, then revived by the values block.
  Counts(1, 1, 1);
  CGObject_C* revived = ClntObjMgrFindObject(kUnit + 1);
  ASSERT_NE(revived, nullptr);
  EXPECT_EQ(revived->m_obj[UNIT_FIELD_HEALTH], 4u);
  EXPECT_FALSE(revived->IsDisabled());
  EXPECT_FALSE(revived->IsReenabling());  // PostReenable ran at the end
  EXPECT_EQ(std::count(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), "Remembering unit"), 0);
  // A near-objects block remembers with its line.
  Update({GuidList(4, {kUnit})});
  EXPECT_EQ(std::count(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), "Remembering unit"), 1);
  Counts(2, 2, 0);
}

TEST_F(ObjectUpdateTest, WaitingObjectsAreFreedOnePerCreationOfTheirType) {
  Update({Create(kUnit, 3, At(0, 0), {}), Create(kUnit + 1, 3, At(0, 0), {}), Create(kUnit + 2, 3, At(0, 0), {}),
          Create(kItem, 1, Move(), {})});
  Update({GuidList(3, {kUnit, kUnit + 1, kUnit + 2, kItem})});
  // Out of range, all four objects leave the active and visible lists but stay in memory.
  Counts(0, 0, 4);
  // A new unit frees one waiting unit; the waiting item is of another type and is left alone, so
  // three remain.
  Update({Create(kUnit + 3, 3, At(0, 0), {})});
  Counts(1, 1, 3);
  // The oldest waiting unit went; the others still revive.
  Update({GuidList(4, {kUnit})});
  Counts(1, 1, 3);
  Update({GuidList(4, {kUnit + 1, kUnit + 2, kItem})});
  // The three that still waited join the new unit. The item counts as visible here, unlike one
  // just created.
  Counts(4, 4, 0);
}

TEST_F(ObjectUpdateTest, DestroyFreesButALockedObjectWaitsForItsUnlock) {
  Update({Create(kUnit, 3, At(0, 0), {}), Create(kUnit + 1, 3, At(0, 0), {})});
  ClntObjMgrLockObject(kUnit);
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit + 1)));
  // The unlocked unit was freed outright, without passing through the waiting list; the locked one
  // stays active and is only marked for release.
  Counts(1, 1, 0);
  EXPECT_TRUE(ClntObjMgrFindObject(kUnit)->IsReleasePending());
  ClntObjMgrUnlockObject(kUnit);
  // The unlock carries the release out, which moves the unit to the waiting list.
  Counts(0, 0, 1);
}

TEST_F(ObjectUpdateTest, ClassPObjectsAndThePassRules) {
  // The second argument says that the message carries class-P data; such an object is created only
  // when it is set.
  Update({Create(kClassP, 3, At(0, 0), {{UNIT_FIELD_HEALTH, 1}})}, true);
  ASSERT_NE(ClntObjMgrFindObject(kClassP), nullptr);
  // Without hasClassP the values block is skipped; movement still applies.
  Update({Values(kClassP, {{UNIT_FIELD_HEALTH, 9}}), testupdate::Movement(kClassP, At(4, 4))}, false);
  EXPECT_EQ(ClntObjMgrFindObject(kClassP)->m_obj[UNIT_FIELD_HEALTH], 1u);
  EXPECT_FLOAT_EQ(Unit(kClassP)->GetPosition().x, 4.0f);
  EXPECT_TRUE(NewLogLines().empty());
  // A class-P create block without hasClassP finds no object in the hook pass.
  Update({Create(kClassP + 1, 3, At(0, 0), {})}, false);
  EXPECT_TRUE(LoggedOnce("obj"));
}

TEST_F(ObjectUpdateTest, DereferenceRules) {
  Update({Create(kClassP, 3, At(0, 0), {}), Create(kUnit, 3, At(0, 0), {})});
  CClientObjectManager* mgr = ClntObjMgrGetCurrent();
  // The first GUID is the object whose update is in progress, 0 for none; the second is the one
  // looked up meanwhile.
  struct Case {
    uint64_t current, asked;
    bool found;
  } cases[] = {
      {0, kUnit, true},        {kUnit, kUnit, true},     {kUnit, kClassP, true}, {kUnit + 5, kUnit, false},
      {kClassP, kUnit, false}, {kClassP, kClassP, true}, {kClassP, 0, false},
  };
  for (const Case& c : cases) {
    mgr->m_currentUpdate = c.current;
    EXPECT_EQ(ClntObjMgrObjectPtr(c.asked, __FILE__, __LINE__) != nullptr, c.found) << std::hex << c.current;
  }
  // Later lookups would otherwise be judged against the GUID of the last row.
  mgr->m_currentUpdate = 0;
  // The illegal lookup was reported once, never fatally.
  EXPECT_TRUE(LoggedOnce("Illegal client GUID derefence at"));
}

TEST_F(ObjectUpdateTest, ProtocolErrorsAreLoggedAndDropped) {
  Update({Create(kPlayer, 4, At(0, 0), {}, 0x1), Create(kUnit, 3, At(0, 0), {})});
  // Reads off whatever the set-up wrote, since LoggedOnce accepts a single new line.
  NewLogLines();
  struct Case {
    std::vector<Bytes> blocks;
    const char* text;
  } cases[] = {
      {{Values(kUnit, {}), GuidList(3, {kUnit})}, "Unknown client update packet type (3)!"},
      {{Bytes().u8(9).u64(0)}, "Unknown client update packet type (9)!"},
      {{Values(kUnit + 9, {{UNIT_FIELD_HEALTH, 1}})}, "Object (0xF130000000000109) unknown to client!"},
      {{testupdate::Movement(kUnit + 9, At(0, 0))}, "Failed to update object movement."},
      {{Values(kPlayer, {{UNIT_FIELD_HEALTH, 1}}), Values(kPlayer, {{UNIT_FIELD_HEALTH, 2}})},
       "s_localPlayerUpdates <= 1"},
      {{Bytes().u8(4).u32(0).u64(0)}, "count > 0"},
      {{Bytes().u8(4).u32(1000000).u64(kUnit)}, "GUID list longer than the message"},
      {{Create(kUnit + 10, 0, At(0, 0), {})}, "type id 0 or above 7"},
      {{Create(kUnit + 10, 8, At(0, 0), {})}, "type id 0 or above 7"},
      {{Bytes().u8(0).u64(kUnit).u8(28).u32(0)}, "more than 27 words"},
      {{Values(kUnit, {{200, 1}})}, "beyond the object"},
  };
  for (const Case& c : cases) {
    Update(c.blocks);
    EXPECT_TRUE(LoggedOnce(c.text)) << c.text;
  }
  // Nothing after the failing block is applied.
  Update({Values(kUnit + 9, {}), Values(kUnit, {{UNIT_FIELD_HEALTH, 77}})});
  EXPECT_NE(Unit(kUnit)->m_obj[UNIT_FIELD_HEALTH], 77u);
}

TEST_F(ObjectUpdateTest, CompressedUpdatesInflateWithinTheirDeclaredSize) {
  Bytes body = testupdate::Update({Create(kUnit, 3, At(3, 4), {{UNIT_FIELD_HEALTH, 12}})}, true);
  objtest::Dispatch(&m_client, Message(500, Compressed(body)));
  ASSERT_NE(ClntObjMgrFindObject(kUnit), nullptr);
  EXPECT_EQ(ClntObjMgrFindObject(kUnit)->m_obj[UNIT_FIELD_HEALTH], 12u);
  EXPECT_TRUE(NewLogLines().empty());
  // Largest accepted: 4 MB of one repeated byte (values blocks padded by near lists).
  Bytes big = testupdate::Update({Values(kUnit, {{UNIT_FIELD_HEALTH, 13}})}, true);
  // Zeros fill the body up to the largest size allowed. The values block at its front is still
  // applied, and the padding is then reported as not read exactly.
  big.b.resize(OBJECT_UPDATE_MAX_INFLATED, 0);
  objtest::Dispatch(&m_client, Message(500, Compressed(big)));
  EXPECT_EQ(ClntObjMgrFindObject(kUnit)->m_obj[UNIT_FIELD_HEALTH], 13u);
  EXPECT_TRUE(LoggedOnce("not read exactly"));
  struct Case {
    Bytes message;
    const char* text;
  } cases[] = {
      {Compressed(body, int64_t(0xFFFFFFFF)), "declaring 4294967295 bytes"},
      {Compressed(body, int64_t(OBJECT_UPDATE_MAX_INFLATED) + 1), "declaring"},
      {Compressed(body, int64_t(body.b.size() + 1)), "inflates to other than"},
      {Compressed(body, int64_t(body.b.size() - 1)), "inflates to other than"},
      {Bytes().u32(10).u32(0xDEADBEEF), "inflates to other than"},
      {Bytes().u32(10), "declaring 10 bytes"},
  };
  for (const Case& c : cases) {
    objtest::Dispatch(&m_client, Message(500, c.message));
    EXPECT_TRUE(LoggedOnce(c.text)) << c.text;
  }
}

TEST_F(ObjectUpdateTest, UnitsFromCreateBlocksMoveInTheIdlePass) {
  Move line = At(0, 0, MOVEFLAG_FORWARD);
  Move arc = At(0, 0, MOVEFLAG_FORWARD | MOVEFLAG_TURN_LEFT);
  arc.speeds[5] = 1.0f;
  Move spline = At(0, 0, MOVEFLAG_SPLINE);
  spline.splineTime = 2000;
  // The coordinates come in threes, giving four points at x -10, 0, 10 and 20. The unit starts at
  // the second and ends at the third.
  spline.splinePoints = {-10, 0, 1, 0, 0, 1, 10, 0, 1, 20, 0, 1};
  Update({Create(kUnit, 3, line, {}), Create(kUnit + 1, 3, arc, {}), Create(kUnit + 2, 3, spline, {})});
  EXPECT_TRUE(NewLogLines().empty());
  EXPECT_EQ(MovementGetActiveCount(), 3u);
  // Eight steps of 250 ms make 2000 ms, exactly the duration of the spline.
  for (int i = 0; i < 8; ++i) {
    objtest::g_now += 250;
    MovementIdle();
  }
  // Forward speed is 7 units a second, so two seconds give 14.
  EXPECT_NEAR(Unit(kUnit)->GetPosition().x, 14.0f, 1e-3f);
  // The turn runs at 0.75 radians a second: the circle has a radius of 7 / 0.75 = 9.33, and after
  // two seconds the angle is 1.5, which puts the unit near x 9.31 and y 8.67.
  double r = 7.0 / 0.75, theta = 0.75 * 2.0;
  EXPECT_NEAR(Unit(kUnit + 1)->GetPosition().x, r * std::sin(theta), 1e-3);
  EXPECT_NEAR(Unit(kUnit + 1)->GetPosition().y, r * (1 - std::cos(theta)), 1e-3);
  EXPECT_NEAR(Unit(kUnit + 2)->GetPosition().x, 10.0f, 1e-3f);
  EXPECT_FALSE(Unit(kUnit + 2)->m_move.IsMoving());
  // A movement block moves the unit on.
  Update({testupdate::Movement(kUnit, At(50, 60))});
  EXPECT_FLOAT_EQ(Unit(kUnit)->GetPosition().y, 60.0f);
}

TEST_F(ObjectUpdateTest, BadMovementDataInBlocksIsRefused) {
  Move zero = At(0, 0, MOVEFLAG_FORWARD);
  // Moving forward at a speed of zero is refused.
  zero.speeds[1] = 0.0f;
  Move shortSpline = At(0, 0, MOVEFLAG_SPLINE);
  shortSpline.splineTime = 1000;
  // Three points are one short of the four that a spline needs.
  shortSpline.splinePoints = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  Move timeless = At(0, 0, MOVEFLAG_SPLINE);
  // The points are sufficient here, but no duration is set.
  timeless.splinePoints = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  Move overCount = timeless;
  overCount.splineTime = 1000;
  // At 12 bytes a point this count stands for 0x300000000 bytes, which would wrap to 0 in 32 bits.
  // It has to be recognised as longer than the message.
  overCount.splineCountOverride = 0x40000000;
  Update({Create(kUnit, 3, zero, {}), Create(kUnit + 1, 3, shortSpline, {}), Create(kUnit + 2, 3, timeless, {})});
  // Each of the three faults is reported by its own line; the message is not given up at the
  // first, so the later blocks are still read.
  EXPECT_EQ(NewLogLines().size(), 3u);
  EXPECT_FALSE(Unit(kUnit)->m_move.IsMoving());
  Update({Create(kUnit + 3, 3, overCount, {})});
  EXPECT_TRUE(LoggedOnce("message ends inside"));
  // Unlike the refused movements above, data that ends early stops the block before its object is
  // created.
  EXPECT_EQ(ClntObjMgrFindObject(kUnit + 3), nullptr);
}

TEST_F(ObjectUpdateTest, ARefusedMovementBlockLeavesTheUnitOnItsPath) {
  Move path = At(0, 0, MOVEFLAG_SPLINE);
  path.splineTime = 2000;
  path.splinePoints = {-10, 0, 1, 0, 0, 1, 10, 0, 1, 20, 0, 1};
  // Both refused blocks name the position 50, 60, so any part of them that was taken over would
  // show in the checks at the end.
  Move shortSpline = At(50, 60, MOVEFLAG_SPLINE);
  shortSpline.splineTime = 1000;
  shortSpline.splinePoints = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  Move zero = At(50, 60, MOVEFLAG_FORWARD);
  zero.speeds[1] = 0.0f;
  Update({Create(kUnit, 3, path, {})});
  EXPECT_TRUE(NewLogLines().empty());
  for (const Move& refused : {shortSpline, zero}) {
    Update({testupdate::Movement(kUnit, refused)});
    EXPECT_TRUE(LoggedOnce("refused"));
  }
  CGUnit_C* unit = Unit(kUnit);
  EXPECT_TRUE(unit->m_move.IsSplineMover());
  // The unit is still counted as moving, and only once: the refusal neither dropped it from the
  // active movers nor added it again.
  EXPECT_EQ(MovementGetActiveCount(), 1u);
  for (int i = 0; i < 8; ++i) {
    objtest::g_now += 250;
    MovementIdle();
  }
  // The path ends after its 2000 ms at the third point, x 10, just as it would without the refused
  // blocks.
  EXPECT_NEAR(unit->GetPosition().x, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(unit->GetPosition().y, 0.0f);
}

TEST_F(ObjectUpdateTest, ChairSeatsLieOneUnitApart) {
  NQuorrel::C44Matrix identity;
  NQuorrel::C3Vector seats[5];
  // Seats are centred on the chair, one unit apart along y: seat i of n lies at i - (n - 1) / 2,
  // so two seats are at -0.5 and 0.5, and three at -1, 0 and 1.
  ChairGetSeatPositions(identity, 2, seats);
  EXPECT_FLOAT_EQ(seats[0].y, -0.5f);
  EXPECT_FLOAT_EQ(seats[1].y, 0.5f);
  ChairGetSeatPositions(identity, 3, seats);
  EXPECT_FLOAT_EQ(seats[0].y, -1.0f);
  EXPECT_FLOAT_EQ(seats[2].y, 1.0f);
}

TEST_F(ObjectUpdateTest, MovementBlockForTheActiveMoverIsReadAndIgnored) {
  Update({Create(kUnit, 3, At(1, 1), {}), Create(kUnit + 1, 3, At(1, 1), {})});
  UnitSetActiveMover(kUnit);
  // The block for the active mover has to be read to its end although it is ignored, or the second
  // block would be read from the wrong place.
  Update({testupdate::Movement(kUnit, At(8, 8)), testupdate::Movement(kUnit + 1, At(9, 9))});
  EXPECT_FLOAT_EQ(Unit(kUnit)->GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(Unit(kUnit + 1)->GetPosition().x, 9.0f);
  EXPECT_TRUE(NewLogLines().empty());
  // Clears the mover again, so that the unit's GUID does not stay set for another test.
  UnitClearActiveMover();
}

TEST_F(ObjectUpdateTest, UnitsOnATransportAreSeenInWorldCoordinates) {
  const uint64_t kShip = 0xF120000000000300ull;
  Move ride = At(1, 0, MOVEFLAG_ON_TRANSPORT);
  ride.transport = kShip;
  // A game object takes its position and facing from the create block's movement.
  Move shipAt;
  shipAt.x = 100;
  shipAt.y = 200;
  shipAt.z = 10;
  shipAt.facing = 1.5707964f;
  // The ship's block comes first, so the ship is there when the unit that rides on it is created.
  Update({Create(kShip, 5, shipAt, {{6 + 1, 0x8}, {6 + 8, FloatBits(-1)}}), Create(kUnit, 3, ride, {})});
  CGUnit_C* unit = Unit(kUnit);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->m_move.m_transportGUID, kShip);
  EXPECT_NEAR(unit->GetPosition().x, 100.0f, 1e-4f);
  // The unit stands at 1, 0, 1 on the ship. The ship's quarter turn carries its x into y, giving
  // 0, 1, 1, and adding the ship's 100, 200, 10 gives 100, 201, 11.
  EXPECT_NEAR(unit->GetPosition().y, 201.0f, 1e-4f);
  EXPECT_NEAR(unit->GetPosition().z, 11.0f, 1e-4f);
  // The ride's own facing is 0, so the facing in the world is the ship's.
  EXPECT_NEAR(unit->GetFacing(), 1.5707964f, 1e-5f);
}

namespace {
std::vector<uint64_t> s_transportSteps;
// A behaviour that records its transport steps in place of the object's own.
class StepRecorder : public CGGameObject_C_TypeBase {
public:
  using CGGameObject_C_TypeBase::CGGameObject_C_TypeBase;
  void Update(uint32_t, float seconds) override {
    s_transportSteps.push_back(m_owner->GetGUID());
    // The step is handed over in seconds: the tests advance the clock by 100 ms.
    EXPECT_NEAR(seconds, 0.1f, 1e-6f);
  }
};
void RecordSteps(CGGameObject_C* ship) {
  // The ship's own behaviour is deleted before its pointer is overwritten; from then on the ship
  // holds the recorder.
  GameObjectDeleteBehaviour(ship->m_baseObj);
  ship->m_baseObj = new (SMemAlloc(sizeof(StepRecorder), __FILE__, __LINE__)) StepRecorder(ship);
}
}  // namespace

TEST_F(ObjectUpdateTest, RegisteredTransportsMoveFirstInRegistrationOrder) {
  const uint64_t kShip = 0xF120000000000300ull;
  Update({Create(kShip, 5, Move(), {{6 + 1, 0x8}}), Create(kShip + 1, 5, Move(), {{6 + 1, 0x8}}),
          Create(kUnit, 3, At(0, 0, MOVEFLAG_FORWARD), {})});
  auto* first = static_cast<CGGameObject_C*>(ClntObjMgrFindObject(kShip));
  auto* second = static_cast<CGGameObject_C*>(ClntObjMgrFindObject(kShip + 1));
  RecordSteps(first);
  RecordSteps(second);
  // Registered against the order of creation and GUID, so the order of the steps can only come
  // from the registration.
  TransportRegister(second);
  TransportRegister(first);
  // A transport may be registered once only. The assertion fires in the death test's child
  // process, so the registry here keeps its two entries.
  EXPECT_DEATH(TransportRegister(first), "!s_transports.IsLinked\\(transport\\)");
  s_transportSteps.clear();
  objtest::g_now += 100;
  MovementIdle();
  EXPECT_EQ(s_transportSteps, std::vector<uint64_t>({kShip + 1, kShip}));
  TransportUnregister(second);
  // Removing one that is no longer registered is an error as well, so each removal needs its own
  // registration.
  EXPECT_DEATH(TransportUnregister(second), "s_transports.IsLinked\\(transport\\)");
  // A destroyed transport leaves the registry by itself.
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kShip)));
  s_transportSteps.clear();
  // The clock moves on as before, so an empty list means that neither ship was stepped, not that
  // no time had passed.
  objtest::g_now += 100;
  MovementIdle();
  EXPECT_TRUE(s_transportSteps.empty());
}

TEST_F(ObjectUpdateTest, MovementHooksAnswerFromTheMirror) {
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_FLAGS, 0x8}}), Create(kUnit + 1, 3, At(5, 0), {})});
  CGUnit_C* unit = Unit(kUnit);
  // A unit put far from its path end faces a known target: the mirror answers where it is.
  const NQuorrel::C3Vector line[] = {{-10, 0, 1}, {0, 0, 1}, {10, 0, 1}, {20, 0, 1}};
  ASSERT_EQ(MovementSetSpline(unit->m_move, objtest::g_now, line, 4, 500, 0), 1);
  ASSERT_TRUE(MovementSetSplineFinalTarget(unit->m_move, kUnit + 1));
  // Four steps of 250 ms run to 1000 ms, well past the path's 500, so the unit has arrived and
  // turned to its target.
  for (int i = 0; i < 4; ++i) {
    objtest::g_now += 250;
    MovementIdle();
  }
  EXPECT_NEAR(unit->GetPosition().x, 10.0f, 1e-3f);
  // From x 10 to the target at x 5 the direction is straight along negative x, which is a facing
  // of pi.
  EXPECT_NEAR(unit->GetFacing(), 3.1415927f, 1e-4f);  // the target stands behind it at x = 5
}
