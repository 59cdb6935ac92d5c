/*
 * Pins the game object type and property tables from three sides: finding a property's place
 * within a type, turning names into ids and back, and walking each type's property list. The
 * lookups share a convention that callers depend on: -1 for an id or place that does not exist,
 * and a null pointer for missing property values. The tests only read the tables, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GameObjectDefs.h"

namespace {

struct IndexCase {
  uint32_t type;
  uint32_t prop;
  int32_t index;
};

TEST(GameObjectDefsTest, PropertyIndexOfTypeAndProperty) {
  // An index is the property's place in that type's own list, so one property can give different
  // answers: PROP_OPEN is 0 for a chest and -1 for a text object.
  const IndexCase cases[] = {
      {GAMEOBJECT_TYPE_CHEST, PROP_OPEN, 0},
      {GAMEOBJECT_TYPE_CHEST, PROP_LEVEL, 9},
      {GAMEOBJECT_TYPE_TEXT, PROP_OPEN, -1},
      {GAMEOBJECT_TYPE_DOOR, PROP_AUTO_CLOSE, 2},
      {GAMEOBJECT_TYPE_CHAIR, PROP_CHAIR_SLOTS, 0},
      {GAMEOBJECT_TYPE_MO_TRANSPORT, PROP_ACCEL_RATE, 2},
      {GAMEOBJECT_TYPE_GUARDPOST, PROP_CHARGES, 1},
      {GAMEOBJECT_TYPE_TRANSPORT, PROP_TYPE, -1},
      {GAMEOBJECT_TYPE_TRANSPORT, PROP_OPEN, -1},
      {22, PROP_OPEN, -1},
      {GAMEOBJECT_TYPE_DOOR, 47, -1},
      // Server types are unsigned: what reads as negative is simply unknown.
      {0xFFFFFFFFu, PROP_OPEN, -1},
      {0x80000000u, PROP_OPEN, -1},
      {GAMEOBJECT_TYPE_DOOR, 0xFFFFFFFFu, -1},
  };
  for (const IndexCase& c : cases)
    EXPECT_EQ(GameObjectDefsGetPropertyIndex(c.type, c.prop), c.index) << c.type << " " << c.prop;
}

TEST(GameObjectDefsTest, NamesAndIdsRoundTrip) {
  EXPECT_EQ(GameObjectDefsGetTypeId("DOOR"), 0);
  EXPECT_EQ(GameObjectDefsGetTypeId("nothing"), -1);
  EXPECT_EQ(GameObjectDefsGetTypeId("moTRANSPORT"), 15);
  EXPECT_EQ(GameObjectDefsGetPropertyId("CHAIRSLOTS"), int32_t(PROP_CHAIR_SLOTS));
  EXPECT_EQ(GameObjectDefsGetPropertyId("nothing"), -1);
  for (uint32_t t = 0; t < NUM_GAMEOBJECT_TYPE; ++t)
    EXPECT_EQ(GameObjectDefsGetTypeId(GameObjectDefsGetTypeName(t)), int32_t(t));
  for (uint32_t p = 0; p < NUM_PROP; ++p)
    EXPECT_EQ(GameObjectDefsGetPropertyId(GameObjectDefsGetPropertyName(p)), int32_t(p));
  // An unknown type still gives a printable string, while an unknown property gives a null pointer
  // that has to be tested before use.
  EXPECT_STREQ(GameObjectDefsGetTypeName(22), "UNKNOWN");
  EXPECT_STREQ(GameObjectDefsGetTypeName(0xFFFFFFFFu), "UNKNOWN");
  EXPECT_EQ(GameObjectDefsGetPropertyName(47), nullptr);
}

TEST(GameObjectDefsTest, KindsFlagsAndListsAgree) {
  // The flag is set exactly for the type and the true/false properties, whose
  // descriptions in every type are flag descriptions.
  for (uint32_t p = 0; p < NUM_PROP; ++p)
    EXPECT_EQ(GameObjectDefsGetPropertyFlag(p), GameObjectDefsGetPropertyKind(p) <= 1 ? 1u : 0u) << p;
  const uint32_t counts[NUM_GAMEOBJECT_TYPE] = {3, 4, 5, 10, 0, 3, 10, 2, 4, 3, 10, 0, 6, 3, 0, 5, 0, 0, 4, 0, 1, 2};
  // Type 0, the door, has a count of 3: numbers 0 to 2 must resolve, with PROP_AUTO_CLOSE at 2,
  // and number 3 must give -1 and null. Types with a count of 0 skip the inner loop but still get
  // both end checks.
  for (uint32_t t = 0; t < NUM_GAMEOBJECT_TYPE; ++t) {
    ASSERT_EQ(GameObjectDefsGetNumProperties(t), counts[t]) << t;
    for (uint32_t n = 0; n < counts[t]; ++n) {
      int32_t prop = GameObjectDefsGetPropertyByNumber(t, n);
      // Stops the test here, because -1 cast to uint32_t below would become a lookup of
      // 0xFFFFFFFF.
      ASSERT_GE(prop, 0);
      EXPECT_EQ(GameObjectDefsGetPropertyIndex(t, uint32_t(prop)), int32_t(n));
      const GAMEOBJECTPROPVALUES* values = GameObjectDefsGetPropertyValues(t, n);
      ASSERT_NE(values, nullptr);
      // Narrower than the property flag above: kind 0 sets that one too, but isFlag is expected
      // for kind 1 alone.
      EXPECT_EQ(values->isFlag, GameObjectDefsGetPropertyKind(uint32_t(prop)) == 1 ? 1u : 0u) << t << " " << n;
    }
    EXPECT_EQ(GameObjectDefsGetPropertyByNumber(t, counts[t]), -1);
    EXPECT_EQ(GameObjectDefsGetPropertyValues(t, counts[t]), nullptr);
  }
  const GAMEOBJECTPROPVALUES* slots = GameObjectDefsGetPropertyValues(GAMEOBJECT_TYPE_CHAIR, 0);
  EXPECT_EQ(slots->minimum, 1.0f);
  EXPECT_EQ(slots->maximum, 5.0f);
  EXPECT_EQ(slots->defaultValue, 1.0f);
  const GAMEOBJECTPROPVALUES* highlight = GameObjectDefsGetPropertyValues(GAMEOBJECT_TYPE_GENERIC, 1);
  EXPECT_STREQ(highlight->names[highlight->defaultIndex], "true");
  EXPECT_EQ(GameObjectDefsGetPropertyValues(GAMEOBJECT_TYPE_GOOBER, 1)->minimum, -1.0f);
}

}  // namespace
