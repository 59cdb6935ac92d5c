#include <gtest/gtest.h>

#include <cstring>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "MinimapFixture.h"
#include "MinimapInternal.h"
#include "MinimapPOI.h"
#include "MinimapParty.h"
#include "MinimapPartyDouble.h"
#include "TestConsole.h"

using namespace minimaptest;

namespace {

class MinimapTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    ConsoleCommandInitialize();
    SetUpMinimap();
  }
  void TearDown() override {
    MinimapLeaveWorld();
    CVar_Destroy();
    ConsoleCommandDestroy();
    ConsoleTestBase::TearDown();
  }

  bool Update(const NQuorrel::C3Vector& p, int32_t continent = kContinent, int32_t force = 0) {
    return MinimapUpdate(nullptr, continent, p, &centre, &radius, tiles, &state, force);
  }

  NQuorrel::C2Vector centre;
  float radius = 0.0f;
  MINIMAPTILE tiles[MINIMAP_MAX_TILES] = {};
  MINIMAPSTATE state = {};
};

TEST_F(MinimapTest, NameTableReadsTheFixture) {
  struct Case {
    const char* key;
    const char* value;  // null: no entry
  } const cases[] = {
      {"Sample\\map30_32.qep", "a30_32.qep"},
      {"sample\\MAP30_32.qep", "a30_32.qep"},  // keys compare without case
      {"Sample\\map31_33.qep", "b31_33.qep"},  // the later line of the same key wins
      {"dir:Sample\\map40_40.qep", nullptr},   // "dir:" lines are ignored whatever follows
      {"Sample\\map40_40.qep", nullptr},
      {"Sample\\map41_41.qep without a tab", nullptr},
      {"wmo\\Sample\\Hut_001_00_00.qep", "012345678901234567890123456789012345678"},  // 40 characters
      {"Sample\\map50_50.qep", nullptr},                                              // the last line has no line end
  };
  for (const Case& c : cases) {
    const char* v = MinimapTranslate(c.key);
    if (!c.value)
      EXPECT_EQ(v, nullptr) << c.key;
    else
      EXPECT_STREQ(v, c.value) << c.key;
  }
  MinimapLeaveWorld();
  EXPECT_EQ(MinimapTranslate("Sample\\map30_32.qep"), nullptr);
}

TEST_F(MinimapTest, AreaNamesNeedAContinentFolderAndAnEntry) {
  struct Case {
    int32_t continent;
    int32_t area[2];
    const char* name;
  } const cases[] = {
      {kContinent, {30, 32}, "Textures\\Minimap\\a30_32.qep"},
      {kContinent, {12, 12}, ""},    // no entry
      {kNamelessMap, {30, 32}, ""},  // the map has no folder name
      {-1, {30, 32}, ""},
      {99, {30, 32}, ""},
  };
  for (const Case& c : cases) {
    g_minimap.continent = c.continent;
    char buffer[260] = "x";
    MinimapGetAreaTextureName(c.area, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, c.name) << c.continent;
  }
}

TEST_F(MinimapTest, AreasAndWorldPositions) {
  struct Case {
    float x, y;
    int32_t area[2];
  } const cases[] = {
      {0.0f, 0.0f, {32, 32}},          {17000.0f, 17000.0f, {0, 0}},
      {-266.66666f, 400.0f, {31, 32}}, {533.3333f, 533.3333f, {31, 31}},  // on a border: the area past it
      {0.0f, 20000.0f, {-6, 32}},
  };
  for (const Case& c : cases) {
    int32_t area[2];
    MinimapWorldToArea(area, {c.x, c.y, 0.0f});
    EXPECT_EQ(area[0], c.area[0]) << c.x << " " << c.y;
    EXPECT_EQ(area[1], c.area[1]) << c.x << " " << c.y;
  }
  NQuorrel::C3Vector corner;
  const int32_t area[2] = {31, 32};
  MinimapAreaToWorld(&corner, area);
  EXPECT_NEAR(corner.x, 0.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 533.3333f, 1e-3f);
}

TEST_F(MinimapTest, SavedZoomLevelsAreKeptInTheTable) {
  ConsoleTestWriteFile(ConsoleTestPrefPath() + "/KTF/Config.ktf",
                       "SET minimapZoom \"9\"\nSET minimapInsideZoom \"-2\"\n");
  CVar_Initialize("Config.ktf");
  MinimapEnterWorld(kContinent);
  EXPECT_EQ(g_minimap.zoom, 5u);
  EXPECT_EQ(g_minimap.insideZoom, 0u);
  EXPECT_NEAR(MinimapGetVisRadius(), 66.66666f, 1e-3f);
}

TEST_F(MinimapTest, ZoomLevelsStayInTheTableAndReachTheSetting) {
  CVar* setting = CVar_Register("minimapZoom", "", 0, "3", nullptr, 0, false, 0);
  struct Case {
    uint32_t level;
    uint32_t zoom;
    float radius;
  } const cases[] = {
      {9, 5, 66.66666f}, {0xFFFFFFFFu, 5, 66.66666f}, {0, 0, 233.33332f}, {3, 3, 133.33333f}, {4, 4, 100.0f},
  };
  for (const Case& c : cases) {
    MinimapSetZoom(c.level);
    EXPECT_EQ(MinimapGetZoom(), c.zoom);
    EXPECT_NEAR(MinimapGetVisRadius(), c.radius, 1e-3f);
    EXPECT_EQ(setting->m_intValue, int32_t(c.zoom));
  }
  // The same level again changes nothing, not even the setting.
  g_minimap.flags = 0;
  CVar_Set(setting, "1", true, false, false);
  MinimapSetZoom(4);
  EXPECT_EQ(g_minimap.flags, 0u);
  EXPECT_EQ(setting->m_intValue, 1);
  EXPECT_EQ(MinimapGetZoomLevels(), 6u);
  // Indoors the other level and its radius.
  g_minimap.indoors = 1;
  MinimapSetZoom(1);
  EXPECT_EQ(g_minimap.insideZoom, 1u);
  EXPECT_FLOAT_EQ(MinimapGetVisRadius(), 120.0f);
  EXPECT_EQ(setting->m_intValue, 1);
}

TEST_F(MinimapTest, OutdoorWindowLoadsFourTilesAndMovesThem) {
  ASSERT_TRUE(Update({-266.66666f, 400.0f, 0.0f}));
  // The window 30..31 x 32..33 around the position, slots in the order (0,0) (1,0) (1,1) (0,1).
  const std::vector<std::string> first = {"Textures\\Minimap\\a30_32.qep", "Textures\\Minimap\\a31_32.qep",
                                          "Textures\\Minimap\\b31_33.qep", "Textures\\Minimap\\a30_33.qep"};
  EXPECT_EQ(g_world.created, first);
  EXPECT_NEAR(centre.x, (1066.6666f - 400.0f) / 1066.6666f, 1e-5f);
  EXPECT_NEAR(centre.y, 266.66666f / 1066.6666f, 1e-5f);
  EXPECT_FLOAT_EQ(radius, 0.125f);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_TRUE(tiles[k].flags & MINIMAPTILE_INUSE);

  // A small move that keeps the window reloads nothing; no move is no change.
  EXPECT_TRUE(Update({-300.0f, 420.0f, 0.0f}));
  EXPECT_EQ(g_world.created.size(), 4u);
  EXPECT_FALSE(Update({-300.0f, 420.0f, 0.0f}));

  // One area further in x: the two shared tiles move, the new column is loaded (its
  // names are missing, so the slots stay out of use).
  EXPECT_TRUE(Update({-266.66666f, 400.0f - 533.3333f, 0.0f}));
  EXPECT_EQ(g_world.created.size(), 4u);
  EXPECT_EQ(tiles[0].tileX, 31);
  EXPECT_EQ(tiles[0].texture, reinterpret_cast<HTEXTURE>(uintptr_t(2)));
  EXPECT_EQ(tiles[3].texture, reinterpret_cast<HTEXTURE>(uintptr_t(3)));
  EXPECT_FALSE(tiles[1].flags & MINIMAPTILE_INUSE);

  // Another continent with the same window reloads every slot, even with matching
  // coordinates: on a map without tiles all four go out of use, back on this one all
  // four are loaded again.
  for (int32_t continent : {kNamelessMap, kContinent}) {
    g_world.created.clear();
    EXPECT_TRUE(Update({-300.0f, 420.0f, 0.0f}, continent));
    EXPECT_EQ(g_world.created.size(), continent == kContinent ? 4u : 0u);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ((tiles[k].flags & MINIMAPTILE_INUSE) != 0, continent == kContinent);
  }
}

TEST_F(MinimapTest, PositionsOnBordersAndOffTheMap) {
  // On an area border the window still holds the position.
  ASSERT_TRUE(Update({533.3333f, 533.3333f, 0.0f}));
  EXPECT_GE(centre.x, 0.0f);
  EXPECT_LE(centre.x, 1.0f);
  EXPECT_GE(centre.y, 0.0f);
  EXPECT_LE(centre.y, 1.0f);
  // A server position off the map is no window: nothing drawn, nothing loaded.
  g_world.created.clear();
  for (float x : {40000.0f, -40000.0f}) {
    EXPECT_FALSE(Update({x, 0.0f, 0.0f}));
    EXPECT_FALSE(Update({0.0f, x, 0.0f}));
  }
  EXPECT_TRUE(g_world.created.empty());
  // At the map's last area the window is kept on the map.
  EXPECT_TRUE(Update({17066.666f - 533.3333f * 63.5f, 17066.666f - 533.3333f * 63.5f, 0.0f}));
  EXPECT_EQ(g_minimap.upperLeft[0], 62);
  EXPECT_EQ(g_minimap.lowerRight[0], 63);
}

TEST_F(MinimapTest, IndoorLayoutWaitsForItsTextures) {
  g_world.inMapObject = 1;
  g_world.group = 0;
  g_world.quads = {{0, 1, 2, {{0, 0, 0}, {10, 10, 4}}}, {1, 0, 0, {{0, 0, 10}, {10, 10, 14}}}};
  g_world.ready = false;
  ASSERT_TRUE(Update({5.0f, 5.0f, 1.0f}));
  EXPECT_EQ(state.indoors, 1);
  EXPECT_FLOAT_EQ(state.cellSize, 60.0f);
  EXPECT_EQ(state.layoutReady, 0);
  const std::vector<std::string> names = {"Textures\\Minimap\\hut0.qep",
                                          "Textures\\Minimap\\012345678901234567890123456789012345678"};
  EXPECT_EQ(g_world.created, names);
  EXPECT_TRUE(tiles[0].flags & MINIMAPTILE_LOADING);
  EXPECT_FLOAT_EQ(tiles[0].heightOffset, 0.0f);
  EXPECT_FLOAT_EQ(tiles[1].heightOffset, 12.0f - 1.0f);
  EXPECT_FALSE(tiles[2].flags & MINIMAPTILE_INUSE);

  // Still loading: the next update waits again; once loaded, the layout is ready.
  EXPECT_TRUE(Update({5.0f, 5.0f, 1.0f}));
  EXPECT_EQ(state.layoutReady, 0);
  g_world.ready = true;
  EXPECT_TRUE(Update({5.0f, 5.0f, 1.0f}));
  EXPECT_EQ(state.layoutReady, 1);
  EXPECT_FLOAT_EQ(state.center.x, 30.0f);
  EXPECT_FALSE(Update({5.0f, 5.0f, 1.0f}));

  // Another group of the same object lays out again without new matrices.
  const int32_t matrixCalls = g_world.matrixCalls;
  g_world.group = 1;
  g_world.created.clear();
  EXPECT_TRUE(Update({6.0f, 5.0f, 1.0f}));
  EXPECT_EQ(g_world.created.size(), 2u);
  EXPECT_EQ(g_world.matrixCalls, matrixCalls);
}

TEST_F(MinimapTest, MapObjectShortNames) {
  struct Case {
    const char* file;
    const char* shortName;
  } const cases[] = {
      {"World\\wmo\\Sample\\Hut.wmo", "wmo\\Sample\\Hut"},
      {"world\\wmo\\Hut.wmo", "wmo\\Hut"},  // the prefix compares without case
      {"Hut.wmo", "Hut"},                   // no prefix: nothing dropped
      {"Wo", "Wo"},                         // shorter than the prefix
  };
  for (const Case& c : cases) {
    g_world.fileName = c.file;
    MinimapSetMapObject(nullptr);
    EXPECT_STREQ(g_minimap.shortName, c.shortName) << c.file;
  }
}

TEST_F(MinimapTest, ScaledMapObjectsGetUnitAxesOverTheScale) {
  g_world.world = NQuorrel::C44Matrix();
  g_world.world.a0 = 2.0f;
  g_world.world.b1 = 2.0f;
  g_world.world.c2 = 2.0f;
  g_world.world.d0 = 100.0f;
  MinimapSetMapObject(nullptr);
  const NQuorrel::C44Matrix& m = g_minimap.orientation;
  EXPECT_NEAR(m.a0 * m.a0 + m.a1 * m.a1, 0.25f, 1e-6f);
  EXPECT_NEAR(m.c2, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(m.d0, 0.0f);
}

// Points of interest, seen from the origin at outdoor zoom 3.
class MinimapPOITest : public MinimapTest {
protected:
  void Enter(int32_t continent) {
    MinimapBuildPOIs(continent);
    g_minimap.continent = continent;
    g_minimap.lastPosition = {0.0f, 0.0f, 0.0f};
    MinimapUpdatePOIs();
  }
  std::vector<std::string> Distant() {
    TSFixedArray<MINIMAPDIRECTION> directions;
    MinimapGetDistantPOIs(&directions);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < directions.Count(); ++i) names.push_back(directions[i].name);
    return names;
  }
};

TEST_F(MinimapPOITest, TheViewHoldsPointsWithinEightTenthsOfItsRadius) {
  Enter(kContinent);
  struct Case {
    int32_t flags;
    float x;
    bool shown;
  } const cases[] = {{0x2, 106.0f, true}, {0x2, 107.0f, false}, {0x0, 50.0f, false}, {0x2, 0.0f, false}};
  for (const Case& c : cases) {
    MinimapSetQuestPOI(0.0f, 0.0f, 0, "");
    MinimapSetPOI(CUSTOMPOI_QUEST, c.flags, c.x, 0.0f, 5, 0, "Target");
    bool changed = false;
    EXPECT_EQ(MinimapGetShownPOIs(&changed).Count(), c.shown ? 1u : 0u) << c.x;
    // A point inside the view without the drawn flag is not a distant candidate either.
    const std::vector<std::string> distant = Distant();
    EXPECT_EQ(distant.size(), c.x > 106.67f ? 1u : 0u) << c.x;
  }
}

TEST_F(MinimapPOITest, TheThreeMostImportantOutOfViewPointsGetArrows) {
  for (int32_t continent : {kPOIContinent, kPOIContinent2}) {
    Enter(continent);
    std::vector<std::string> distant = Distant();
    std::sort(distant.begin(), distant.end());
    EXPECT_EQ(distant, (std::vector<std::string>{"Mill", "Tower", "Well"})) << continent;
  }
}

TEST_F(MinimapPOITest, OnlyTheCorpseIsACandidateAtAnyDistance) {
  Enter(kContinent);
  MinimapSetQuestPOI(0.0f, 5000.0f, 0, "Far quest");
  EXPECT_TRUE(Distant().empty());
  MinimapSetCorpsePOI(0.0f, 5000.0f);
  TSFixedArray<MINIMAPDIRECTION> directions;
  EXPECT_EQ(MinimapGetDistantPOIs(&directions), 1);
  ASSERT_EQ(directions.Count(), 1u);
  EXPECT_EQ(directions[0].customIndex, int32_t(CUSTOMPOI_CORPSE));
  EXPECT_EQ(directions[0].special, 1);
  // Unchanged: only the directions are refreshed.
  EXPECT_EQ(MinimapGetDistantPOIs(&directions), 0);
}

// Party members and the pet, seen from the origin at outdoor zoom 3.
struct Member {
  uint64_t guid;
  bool object;  // in the object mirror
  NQuorrel::C3Vector at;
  int32_t storedMap;
};
Member s_members[MINIMAP_PARTY_BLIPS];
uint64_t s_petGUID = 0;

const Member* FindMember(uint64_t guid) {
  for (const Member& m : s_members)
    if (m.guid == guid) return &m;
  return nullptr;
}

const PARTYMEMBERTABLE kParty = {
    [](uint32_t i) { return s_members[i].guid; },
    [](uint64_t guid, PARTYMEMBERSTATE* state) {
      const Member* m = FindMember(guid);
      if (!m) return false;
      *state = {m->storedMap, PARTYMEMBER_POSITION_KNOWN, m->at};
      return true;
    },
};
const MINIMAPPARTYDOUBLE kPartyCalls = {
    []() { return true; },
    []() { return s_petGUID; },
    [](uint64_t guid, NQuorrel::C3Vector* at) {
      const Member* m = FindMember(guid);
      if (!m || !m->object) return false;
      *at = m->at;
      return true;
    },
    [](uint64_t, bool pet) { return pet ? "Pet" : "Friend"; },
    []() { return int32_t(kContinent); },
};

TEST_F(MinimapTest, PartyMembersAreDotsInViewArrowsOutsideAndNothingElsewhere) {
  g_minimap.lastPosition = {0.0f, 0.0f, 0.0f};
  s_members[0] = {11, true, {50.0f, 0.0f, 0.0f}, 0};             // in view
  s_members[1] = {12, false, {0.0f, 300.0f, 0.0f}, kContinent};  // stored, far: an arrow
  s_members[2] = {13, false, {10.0f, 0.0f, 0.0f}, 99};           // another map
  s_members[3] = {0, false, {}, 0};                              // no member
  s_members[4] = {21, true, {5.0f, 5.0f, 0.0f}, 0};              // the pet's object
  MinimapSetPartyMemberTable(&kParty);
  MinimapPartyDoubleSet(&kPartyCalls);
  struct Expect {
    uint64_t guid;
    int32_t arrow, onMap;
  } const expected[] = {{11, 0, 1}, {12, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  MINIMAPPARTYBLIP blips[MINIMAP_PARTY_BLIPS] = {};
  MinimapUpdatePartyMembers(blips);  // neither charm nor summon: no pet
  for (uint32_t i = 0; i < MINIMAP_PARTY_BLIPS; ++i) {
    EXPECT_EQ(blips[i].guid, expected[i].guid) << i;
    EXPECT_EQ(blips[i].arrow, expected[i].arrow) << i;
    EXPECT_EQ(blips[i].onMap, expected[i].onMap) << i;
  }
  EXPECT_STREQ(blips[0].name, "Friend");
  EXPECT_FLOAT_EQ(blips[0].x, 50.0f);
  s_petGUID = 21;
  MinimapUpdatePartyMembers(blips);
  EXPECT_EQ(blips[4].onMap, 1);
  EXPECT_STREQ(blips[4].name, "Pet");
  MinimapSetPartyMemberTable(nullptr);
  MinimapPartyDoubleSet(nullptr);
}

}  // namespace
