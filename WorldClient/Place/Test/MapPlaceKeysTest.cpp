#include <gtest/gtest.h>

#include "MapDoodadDef.h"
#include "MapGrid.h"
#include "MapObjDef.h"
#include "MapPlaceShared.h"

using NQuorrel::C3Vector;

// A doodad is found under both words of its key, a map object under its unique id in a
// table of its own, and each placement leaves its table when it is destroyed.
TEST(MapPlaceKeysTest, PlacementsAreFoundUnderTheirKeysUntilDestroyed) {
  {
    CMapDoodadDef scenery;
    CMapDoodadDef buildingDoodad;
    CMapObjDef building;
    // As the placement functions make them: the key in the placement, then in its table.
    scenery.m_uniqueId = 7;
    buildingDoodad.m_uniqueId = 7;
    buildingDoodad.m_keyWord = 41;
    building.m_uniqueId = 7;
    MapPlaceEnterKey(&scenery, 7, 0);
    MapPlaceEnterKey(&buildingDoodad, 7, 41);
    MapPlaceEnterKey(&building, 7, 0);
    EXPECT_EQ(FindDoodadDef(7, 0), &scenery);
    EXPECT_EQ(FindDoodadDef(7, 41), &buildingDoodad);
    EXPECT_EQ(FindDoodadDef(7, 42), nullptr);
    EXPECT_EQ(FindMapObjDef(7), &building);
    EXPECT_EQ(FindMapObjDef(8), nullptr);
  }
  EXPECT_EQ(FindDoodadDef(7, 0), nullptr);
  EXPECT_EQ(FindDoodadDef(7, 41), nullptr);
  EXPECT_EQ(FindMapObjDef(7), nullptr);
  MapPlaceClearKeys();
}

// File space turns into world space from the map's corner or the given origin.
TEST(MapPlaceKeysTest, FileSpaceTurnsIntoWorldSpace) {
  struct Case {
    C3Vector file;
    const C3Vector* origin;
    C3Vector world;
  };
  const C3Vector origin(100.0f, 200.0f, 30.0f);
  const Case cases[] = {
      {C3Vector(1.0f, 2.0f, 3.0f), nullptr, C3Vector(MAP_HALF_SIZE - 3.0f, MAP_HALF_SIZE - 1.0f, 2.0f)},
      {C3Vector(1.0f, 2.0f, 3.0f), &origin, C3Vector(97.0f, 199.0f, 32.0f)},
  };
  for (const Case& c : cases) {
    const C3Vector w = MapPlaceFromFileSpace(c.file, c.origin);
    EXPECT_FLOAT_EQ(w.x, c.world.x);
    EXPECT_FLOAT_EQ(w.y, c.world.y);
    EXPECT_FLOAT_EQ(w.z, c.world.z);
  }
}
