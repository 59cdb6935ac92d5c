// The movement code's questions about water and ghosts, answered from mirrored
// units and the world's own liquid answer; the swim check's splashes.
#include "MovementWorldHooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "MapEntity.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kCreature = 0xF130000000000100ull;
const uint32_t kPlayerBytes2 = 164u + 7u;

// Units are made by update messages sent through m_client, so the object manager holds them and
// the movement calls reach them by guid. A liquid test points its unit at m_entity, which the
// fixture owns, and detaches it before TearDown leaves the world.
class MovementWorldHooksTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    // The world takes no part but its answer about the units' entity.
    const OBJECTWORLDDOUBLE none = {};
    ObjectWorldDoubleInstall(&none);
  }
  void TearDown() override {
    ObjectWorldDoubleInstall(nullptr);
    objtest::LeaveWorld();
  }
  // The guid's top 16 bits choose the object type: kCreature shifted right by 48 gives 0xF130, so
  // type 3, while kPlayer gives 0, so type 4.
  CGUnit_C* Make(uint64_t guid, Fields fields) {
    Move m;
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    fields.emplace(UNIT_FIELD_MAXHEALTH, 100);
    objtest::DispatchUpdate(&m_client, {Create(guid, guid >> 48 ? 3 : 4, m, fields)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  NetClient m_client;
  CMapEntity m_entity;
};

}  // namespace

TEST_F(MovementWorldHooksTest, NearTheSurfaceWhenTheHeadIsWithinAThirtySixthOfIt) {
  CGUnit_C* unit = Make(kCreature, {});
  ASSERT_NE(unit, nullptr);
  unit->m_worldEntity = &m_entity;
  unit->m_move.m_position.z = 0.0f;
  unit->m_move.m_collisionHeight = 2.0277779f;
  struct Case {
    bool inLiquid;
    float level;
    bool near;
  };
  // With the feet at 0 the head is at about 2.0278, and a thirty-sixth is about 0.0278, so the
  // upper limit is near 2.0556: 2.055 passes and 2.06 does not. The last row repeats the level of
  // the first with the liquid flag off, so the level alone must not decide.
  const Case cases[] = {
      {true, 2.0f, true}, {true, 2.055f, true}, {true, 2.06f, false}, {true, 3.0f, false}, {false, 2.0f, false}};
  for (const Case& c : cases) {
    objtest::SetEntityLiquid(&m_entity, c.inLiquid, c.level);
    EXPECT_EQ(MovementIsNearWaterSurface(kCreature), c.near) << c.level;
  }
  // A guid that no object has answers false.
  EXPECT_FALSE(MovementIsNearWaterSurface(0x1234));
  unit->m_worldEntity = nullptr;
}

TEST_F(MovementWorldHooksTest, OnlyPlayersWithTheGhostFlagAreGhosts) {
  Make(kPlayer, {{kPlayerBytes2, 0x00000010u}});
  Make(kCreature, {});
  EXPECT_TRUE(MovementIsGhost(kPlayer));
  EXPECT_FALSE(MovementIsGhost(kCreature));
  EXPECT_FALSE(MovementIsGhost(0x1234));
  // 0x1000 is the ghost bit 0x10 moved up by one byte.
  Make(0x0000000000000008ull, {{kPlayerBytes2, 0x00001000u}});  // the flag is in byte 0 only
  EXPECT_FALSE(MovementIsGhost(0x0000000000000008ull));
}

// A creature marked for the swim check (NPC flag 0x1000), 2 high: wading past 0.8
// deep either way splashes; an unmarked
// creature, not the active mover, makes none.
TEST_F(MovementWorldHooksTest, WadingPastTheSplashDepthSplashes) {
  // Static because a lambda without captures, as the hook needs, can only reach variables of
  // static storage.
  static std::vector<uint32_t> splashes;
  UNITCLIENTHOOKS units = {};
  units.playWaterSplash = [](uint64_t, const NQuorrel::C3Vector&) { splashes.push_back(0); };
  UnitClientSetHooks(&units);
  struct Case {
    uint32_t npcFlags;
    std::vector<float> levels;
    std::vector<uint32_t> splashes;
  } cases[] = {
      {0x1000, {0.5f, 1.0f, 1.2f}, {0}},
      {0x1000, {1.0f, 0.5f}, {0, 0}},
      {0x1000, {0.3f, 0.7f}, {}},
      {0, {0.5f, 1.0f}, {}},
  };
  // The swim check compares each level with what the previous call left, and a new unit starts as
  // not wading. So 1.0 then 0.5 gives two splashes, one going in and one coming out, while 0.5,
  // 1.0, 1.2 crosses 0.8 once and gives one.
  for (const Case& c : cases) {
    CGUnit_C* unit = Make(kCreature, {{6u + 141u, c.npcFlags}});
    unit->m_worldEntity = &m_entity;
    unit->m_move.m_position.z = 0.0f;
    unit->m_move.m_collisionHeight = 2.0f;
    // Cleared after Make, so that only the level sequence below is counted.
    splashes.clear();
    for (float level : c.levels) {
      objtest::SetEntityLiquid(&m_entity, true, level);
      UnitOnMoverSwimCheck(kCreature, 0);
    }
    EXPECT_EQ(splashes, c.splashes) << c.npcFlags << " " << c.levels.size();
    unit->m_worldEntity = nullptr;
    objtest::Dispatch(&m_client, Message(170, Bytes().u64(kCreature)));
  }
  // The hooks are a local of this test, so they are taken out before it returns.
  UnitClientSetHooks(nullptr);
}
