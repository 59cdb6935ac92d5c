// Lightning chains over units of a test world: which links the manager holds at
// each moment, where they run, and how long the chain lives.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "Lightning.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "Services/Effects/Lightning.h"
#include "SpellVisualsTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kCaster = 0xF130000000000200ull;
// Targets stand 10 apart along x: target i at 10 (i + 1).
const uint64_t kTargets[] = {0xF130000000000201ull, 0xF130000000000202ull, 0xF130000000000203ull};

// A set drops duplicates and order, so a test compares only which links show. The x values are cut
// to whole numbers, which is enough to tell units standing 10 apart from each other.
typedef std::set<std::pair<int, int>> Links;  // (from x, to x) of the shown bolts

class LightningTest : public ::testing::Test {
protected:
  // The world has to be entered before units are made, because MakeUnit sends its updates through
  // m_client and looks the result up in the object manager. The start time is taken last, so that
  // At counts from the finished setup.
  void SetUp() override {
    visualstest::LoadTables();
    recmodel::Install();
    recmodel::Rec().answers.hasEventPosition = false;
    objtest::EnterWorld(&m_client);
    m_caster = MakeUnit(kCaster, 0.0f);
    for (uint32_t i = 0; i < 3; ++i) MakeUnit(kTargets[i], 10.0f * float(i + 1));
    LightningInitialize();
    m_start = objtest::g_now;
  }
  void TearDown() override {
    LightningShutdown();
    objtest::LeaveWorld();
    recmodel::Uninstall();
  }
  CGUnit_C* MakeUnit(uint64_t guid, float x) {
    Move m;
    m.x = x;
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}})});
    auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
    EXPECT_TRUE(unit);
    if (unit && !unit->m_model) unit->SetModel(ObjectModelCreate("Creature\\Unit.mdx", nullptr));
    return unit;
  }
  void Chain(bool continuous, uint32_t objects, LightningObject** out, uint32_t capacity) {
    SpellVisualCreateLightning(m_caster, visualstest::CHAIN_EFFECT, objects, continuous, visualstest::SPELL_MISSILE,
                               kTargets, 3, out, capacity);
  }
  // The offset is counted from m_start, not from the previous call, so a test has to pass rising
  // values. The frame time stays 0.01 however far the clock jumps.
  void At(uint32_t ms) {
    objtest::g_now = m_start + ms;
    LightningUpdateAll(objtest::g_now, 0.01f);
  }
  // The bolts the manager shows now.
  Links Shown() const {
    Links links;
    // Only ids 0 to 15 are looked at, which covers the three bolts of one chain. A test with more
    // bolts than that would need a higher bound.
    for (uint32_t id = 0; id < 16; ++id) {
      const CLightning* bolt = s_lightningManager->Bolt(id);
      if (bolt && (bolt->mFlags & CLightning::FLAG_VISIBLE)) links.insert({int(bolt->mSrc.x), int(bolt->mDst.x)});
    }
    return links;
  }

  NetClient m_client;
  CGUnit_C* m_caster = nullptr;
  uint32_t m_start = 0;
};

// The windows overlap: the first link is gone by 350, the second by 499 and the third at 500. The
// object outlives its bolts: with three targets it ends at 900, which is 300 for each target, so
// nothing is drawn between 500 and 900 although the object still counts.
TEST_F(LightningTest, EachLinkShowsInItsOwnWindowAndTheChainEndsAfterDurationTimesTargets) {
  Chain(false, 1, nullptr, 0);
  ASSERT_EQ(LightningObjectCount(), 1u);
  struct Case {
    uint32_t at;
    Links shown;
  } cases[] = {
      {0, {{0, 10}}},
      {150, {{0, 10}, {10, 20}}},
      {250, {{0, 10}, {10, 20}, {20, 30}}},
      {350, {{10, 20}, {20, 30}}},
      {499, {{20, 30}}},
      {500, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    At(c.at);
    EXPECT_EQ(Shown(), c.shown);
  }
  At(899);
  EXPECT_EQ(LightningObjectCount(), 1u);
  At(900);
  EXPECT_EQ(LightningObjectCount(), 0u);
}

// A kit's chain over its deferred proc impacts runs from the caster through their
// victims in order, once, and ends with its window; no impacts, no chain.
TEST_F(LightningTest, AKitsChainOverTheDeferredImpactsRunsThroughTheirVictimsOnce) {
  DEFERREDPROCIMPACT impacts[3] = {};
  for (uint32_t i = 0; i < 3; ++i) impacts[i].victim = kTargets[i];
  // The last argument is the number of impacts. With 0 the filled array is not used and no object
  // is made.
  LightningChainProcImpacts(kCaster, visualstest::SPELL_MISSILE, visualstest::CHAIN_EFFECT, 3, impacts, 0);
  EXPECT_EQ(LightningObjectCount(), 0u);
  LightningChainProcImpacts(kCaster, visualstest::SPELL_MISSILE, visualstest::CHAIN_EFFECT, 3, impacts, 3);
  ASSERT_EQ(LightningObjectCount(), 1u);
  At(250);
  EXPECT_EQ(Shown(), (Links{{0, 10}, {10, 20}, {20, 30}}));
  At(900);
  EXPECT_EQ(LightningObjectCount(), 0u);
}

// At 5000 a chain that is not continuous would have ended long before, at 900. All links show at
// once here instead of one window after another.
TEST_F(LightningTest, AContinuousChainShowsEveryLinkUntilStopped) {
  LightningObject* kept = nullptr;
  Chain(true, 1, &kept, 1);
  ASSERT_TRUE(kept);
  At(5000);
  EXPECT_EQ(Shown(), (Links{{0, 10}, {10, 20}, {20, 30}}));
  const CLightning* first = nullptr;
  // Bolt ids are not tied to link order, so the caster's bolt is found by its source at x 0.
  for (uint32_t id = 0; id < 16 && !first; ++id)
    if (const CLightning* b = s_lightningManager->Bolt(id))
      if (int(b->mSrc.x) == 0) first = b;
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->mSrc.z, 1.5f);
  // Stopping does not remove the object at once: it still counts until the next update, which also
  // takes its bolts away.
  kept->Stop();
  EXPECT_EQ(LightningObjectCount(), 1u);
  At(5001);
  EXPECT_EQ(LightningObjectCount(), 0u);
  EXPECT_EQ(Shown(), Links{});
}

// The removed target stands at x 20, the end of the second link and the start of the third. Both
// go, while the link from 0 to 10 touches neither end and stays. The chain object itself lives on.
TEST_F(LightningTest, AVanishedTargetHidesTheLinksTouchingIt) {
  Chain(false, 1, nullptr, 0);
  At(250);
  ASSERT_EQ(Shown().size(), 3u);
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kTargets[1]})});
  At(260);
  EXPECT_EQ(Shown(), (Links{{0, 10}}));
  EXPECT_EQ(LightningObjectCount(), 1u);
}

// Without an out array one object is made whatever was asked. With one, the count is the smallest
// of the request, the capacity and three: 3 asked with room for 2 makes 2, and 7 asked with room
// for 7 makes 3.
TEST_F(LightningTest, TheOutArrayDecidesHowManyObjectsAreMade) {
  struct Case {
    const char* name;
    bool continuous;
    uint32_t requested;
    uint32_t capacity;
    uint32_t made;
  } cases[] = {
      {"no out array", false, 3, 0, 1},
      {"room for three, none kept", false, 3, 3, 3},
      {"room for two, both kept", true, 3, 2, 2},
      {"more than three asked", false, 7, 7, 3},
  };
  uint32_t t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LightningObject* out[8] = {};
    Chain(c.continuous, c.requested, c.capacity ? out : nullptr, c.capacity);
    EXPECT_EQ(LightningObjectCount(), c.made);
    // A continuous chain does not end with time, so the kept ones are stopped before the clock
    // moves on.
    for (LightningObject* kept : out)
      if (kept) kept->Stop();
    // The offset grows over the cases, since At counts from the fixture's start and each new chain
    // begins at the time the last case left.
    At(t += 10000);
    EXPECT_EQ(LightningObjectCount(), 0u);
  }
  // Nothing without a caster, targets or row.
  SpellVisualCreateLightning(nullptr, visualstest::CHAIN_EFFECT, 1, false, 0, kTargets, 3, nullptr, 0);
  // Each of these calls lacks one thing only: here the target count is 0 with a valid array, and
  // in the next call the effect id 1 has no row.
  SpellVisualCreateLightning(m_caster, visualstest::CHAIN_EFFECT, 1, false, 0, kTargets, 0, nullptr, 0);
  SpellVisualCreateLightning(m_caster, 1, 1, false, 0, kTargets, 3, nullptr, 0);
  EXPECT_EQ(LightningObjectCount(), 0u);
}

}  // namespace
