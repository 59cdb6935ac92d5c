// The object classes' own operations: the base slots, and the unit's weapons,
// control, target, lootable state and the player's alive-state refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;
const uint64_t kItem = 0x4000000000000900ull;

Move At(float x, float y, uint32_t flags = 0) {
  Move m;
  m.x = x;
  m.y = y;
  m.z = 1;
  m.flags = flags;
  return m;
}

class ObjectUnitTest : public ::testing::Test {
protected:
  void SetUp() override { objtest::EnterWorld(&m_client); }
  void TearDown() override { objtest::LeaveWorld(); }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  // The cast is unchecked: the GUID has to name a unit or a player. An unknown GUID gives null.
  CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }
  NetClient m_client;
};

}  // namespace

TEST_F(ObjectUnitTest, ObjectsWithoutPresentationAnswerTheBaseOperations) {
  Update({Create(kItem, 1, Move(), {{OBJECT_FIELD_SCALE_X, FloatBits(2.0f)}}), Create(kUnit, 3, At(3, 4), {})});
  CGObject_C* item = ClntObjMgrFindObject(kItem);
  NQuorrel::C3Vector p(9, 9, 9);
  // An item has no position: the call answers false, yet still overwrites the 9s with zeros.
  EXPECT_FALSE(item->GetPositionOut(&p));
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(item->GetUpVector().z, 1.0f);
  uint32_t color = 0;
  EXPECT_TRUE(item->GetNameColor(&color));
  EXPECT_EQ(color, 0xFFFFFFFFu);
  EXPECT_TRUE(item->WantsPickRecord(0));
  EXPECT_FALSE(item->IsSelectable());
  EXPECT_TRUE(item->IsReadyToRender());
  EXPECT_EQ(item->GetBag(), nullptr);
  EXPECT_EQ(item->GetName(), nullptr);
  EXPECT_FLOAT_EQ(item->GetLocalMatrix().d3, 1.0f);
  EXPECT_FLOAT_EQ(item->GetRenderScale(), 2.0f);
  CGUnit_C* unit = Unit(kUnit);
  EXPECT_TRUE(unit->GetPositionOut(&p));
  EXPECT_FLOAT_EQ(p.y, 4.0f);
  EXPECT_FALSE(unit->WantsPickRecord(0));
  EXPECT_TRUE(unit->IsSelectable());
  // Written straight into the object's field words, without a message: the answers are worked out
  // from the field at each call.
  unit->m_obj[UNIT_FIELD_FLAGS] = 0x2000000;
  EXPECT_FALSE(unit->IsSelectable());
  EXPECT_FALSE(unit->CanHighlight());
  EXPECT_FLOAT_EQ(unit->GetRenderFacing(), unit->GetFacing());
  // The buffer starts out non-empty, so the empty result shows that the call wrote to it.
  char text[8] = "x";
  unit->GetAFKText(text, sizeof(text));
  EXPECT_STREQ(text, "");
}

// The server's scale field: what cannot be a scale draws the object at its own size.
TEST_F(ObjectUnitTest, UnusableScaleFieldsReadAsOne) {
  const struct {
    float field;
    // Zero, not-a-number, a value too close to zero, a negative one and infinity all read as 1;
    // 2.0 and 0.5 pass through unchanged.
    float scale;
  } cases[] = {{0.0f, 1.0f},      {std::nanf(""), 1.0f}, {1e-8f, 1.0f}, {-2.0f, 1.0f},
               {HUGE_VALF, 1.0f}, {2.0f, 2.0f},          {0.5f, 0.5f}};
  // Each case takes the next GUID, so its block creates a new item instead of updating the last
  // one.
  uint64_t guid = kItem;
  for (const auto& c : cases) {
    Update({Create(++guid, 1, Move(), {{OBJECT_FIELD_SCALE_X, FloatBits(c.field)}})});
    CGObject_C* item = ClntObjMgrFindObject(guid);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->GetScale(), c.scale) << c.field;
    EXPECT_FLOAT_EQ(item->GetRenderScale(), c.scale) << c.field;
  }
}

TEST_F(ObjectUnitTest, WeaponInfoHidesOneHandWhileTheUnitSheathes) {
  Update({Create(kUnit, 3, At(0, 0), {}), Create(kPlayer, 4, At(0, 0), {}, 0x1)});
  CGUnit_C* unit = Unit(kUnit);
  struct Case {
    uint32_t display0, class0, display1, class1, flags;
    bool raw;
    bool has0, has1;
  };
  // Flag 0x200000 hides one hand. With class 2 in the main hand that hand is the one hidden; with
  // class 4 there, as in the third row, it is the off hand.
  const Case cases[] = {
      {11, 2, 12, 2, 0, false, true, true},          // both shown
      {11, 2, 12, 2, 0x200000, false, false, true},  // the main hand's weapon is hidden
      {11, 4, 12, 2, 0x200000, false, true, false},  // no weapon in the main hand: the off hand's
      {11, 2, 12, 2, 0x200000, true, true, true},    // raw asks for the fields as they are
      {0, 2, 12, 2, 0, false, false, true},          // no display: nothing
  };
  for (const Case& c : cases) {
    unit->m_obj[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY] = c.display0;
    unit->m_obj[UNIT_VIRTUAL_ITEM_SLOT_DISPLAY + 1] = c.display1;
    // The bits 0x0700 above the class must not disturb the choice of hand, yet have to come back
    // in the result: class 2 is returned as 0x0702.
    unit->m_obj[UNIT_VIRTUAL_ITEM_INFO] = c.class0 | 0x0700;
    unit->m_obj[UNIT_VIRTUAL_ITEM_INFO + 2] = c.class1;
    // Each slot owns two info words, and the second becomes the upper half of the result: slot 1
    // with class 2 gives 0xAB00000002.
    unit->m_obj[UNIT_VIRTUAL_ITEM_INFO + 3] = 0xAB;
    unit->m_obj[UNIT_FIELD_FLAGS] = c.flags;
    uint64_t info = 0;
    EXPECT_EQ(unit->GetWeaponInfo(0, c.raw, &info), c.has0);
    if (c.has0) {
      EXPECT_EQ(info, uint64_t(c.class0 | 0x0700));
    }
    EXPECT_EQ(unit->GetWeaponInfo(1, c.raw, &info), c.has1);
    if (c.has1) {
      EXPECT_EQ(info, uint64_t(c.class1) | 0xABull << 32);
    }
  }
  uint64_t info;
  EXPECT_FALSE(unit->GetWeaponInfo(7, false, &info));
  // The qualified name bypasses virtual dispatch, so the unit's own version runs on a player and
  // stops at its assertion. The death test runs this in a child process, so the test itself
  // carries on.
  EXPECT_DEATH(Unit(kPlayer)->CGUnit_C::GetWeaponInfo(0, false, &info), "!IsA\\(TYPE_PLAYER\\)");
}

TEST_F(ObjectUnitTest, ControlFollowsTheActivePlayerAndItsCharges) {
  const uint64_t kPet = kUnit + 5;
  Update({Create(kPlayer, 4, At(0, 0), {}, 0x1),
          Create(kPet, 3, At(0, 0),
                 {{UNIT_FIELD_FLAGS, 0x01000000},
                  {UNIT_FIELD_CREATEDBY, uint32_t(kPlayer)},
                  {UNIT_FIELD_CREATEDBY + 1, uint32_t(kPlayer >> 32)}}),
          Create(kUnit, 3, At(0, 0), {})});
  CGUnit_C* player = Unit(kPlayer);
  struct Case {
    uint32_t flags;
    uint32_t charmedBy;
    bool controlled;
  };
  // Flags 0x1, 0x4 and 0x400000 each take control away, and so does being charmed; 0x2 beside 0x4
  // gives it back.
  const Case cases[] = {
      {0, 0, true}, {0x1, 0, false}, {0x4, 0, false}, {0x4 | 0x2, 0, true}, {0x400000, 0, false}, {0, 1, false},
  };
  for (const Case& c : cases) {
    player->m_obj[UNIT_FIELD_FLAGS] = c.flags;
    player->m_obj[UNIT_FIELD_CHARMEDBY] = c.charmedBy;
    EXPECT_EQ(player->IsControlledByActivePlayer(), c.controlled) << c.flags << " " << c.charmedBy;
    EXPECT_EQ(Unit(kPet)->IsControlledByActivePlayer(), c.controlled);
  }
  EXPECT_FALSE(Unit(kUnit)->IsControlledByActivePlayer());
  // A server naming the player as its own controller gets the direct answer.
  player->m_obj[UNIT_FIELD_FLAGS] = 0x01000000;
  player->m_obj[UNIT_FIELD_CHARMEDBY] = uint32_t(kPlayer);
  // Asking the controller would lead from the player back to itself, so the answer has to come
  // without following it.
  EXPECT_FALSE(player->IsControlledByActivePlayer());
}

TEST_F(ObjectUnitTest, TargetsAndLootableCorpses) {
  Update({Create(kUnit, 3, At(0, 0), {{UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 1}})});
  CGUnit_C* unit = Unit(kUnit);
  EXPECT_EQ(unit->GetTargetGUID(), 0u);
  unit->SetTarget(kPlayer);
  EXPECT_EQ(unit->GetTargetGUID(), kPlayer);
  EXPECT_FALSE(unit->IsLootable(1000));  // its death animation has not played
  unit->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
  // Times are compared by their difference, so the wrap does no harm: 0x10 lies 0x110 = 272 ms
  // after this death, and 0xFFFFFE00 lies 256 ms before it.
  unit->m_deathTime = 0xFFFFFF00u;
  EXPECT_TRUE(unit->IsLootable(0x10));  // past the time of death across the wrap
  EXPECT_FALSE(unit->IsLootable(0xFFFFFE00u));
  // The server's dynamic flag is needed too; a corpse whose death has been shown is not lootable
  // without it.
  unit->m_obj[UNIT_DYNAMIC_FLAGS] = 0;
  EXPECT_FALSE(unit->IsLootable(0x10));
  UnitGlobalsSetFlagBit1(true);
  UnitGlobalsSetFlagBit2(true);
  UnitGlobalsSetFlagBit2(false);
  // Setting and clearing the second bit leaves the first one, with the value 0x2, as it was.
  EXPECT_EQ(UnitGlobalsGetFlags(), 0x2u);
  // These flags are global, so the bit is cleared here and not carried into another test.
  UnitGlobalsSetFlagBit1(false);
}

namespace {
int s_aliveRefreshes;
}  // namespace

TEST_F(ObjectUnitTest, ABogusPositionOfTheDeadPlayerRefreshesItsAliveState) {
  // Alive on arrival: a unit created dead has its death shown at once.
  Update({Create(kPlayer, 4, At(0, 0, MOVEFLAG_FORWARD), {{UNIT_FIELD_HEALTH, 10}}, 0x1),
          Create(kUnit, 3, At(0, 0, MOVEFLAG_FORWARD), {{UNIT_FIELD_HEALTH, 10}})});
  OBJECTCLIENTHOOKS services = {};
  services.updatePlayerAliveState = [] { ++s_aliveRefreshes; };
  // This replaces the recording hooks that EnterWorld installed; LeaveWorld removes whichever are
  // set.
  ObjectClientSetHooks(&services);
  s_aliveRefreshes = 0;
  Unit(kPlayer)->m_move.m_position.x = 1e6f;  // beyond the world's edge
  Unit(kUnit)->m_move.m_position.x = 1e6f;
  // The unit's death is marked as shown first, which proves that an object other than the player
  // does not cause the refresh.
  Unit(kUnit)->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
  objtest::g_now += 100;
  MovementIdle();
  EXPECT_EQ(s_aliveRefreshes, 0);  // only the player's death counts, and it has not been shown
  Unit(kPlayer)->m_unitStateFlags |= UNITSTATE_DEATH_ANIM_PLAYED;
  objtest::g_now += 100;
  MovementIdle();
  EXPECT_EQ(s_aliveRefreshes, 1);
}
