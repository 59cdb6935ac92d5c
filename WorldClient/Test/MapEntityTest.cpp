// Map entities and the world's entity calls: creation, placement (scale, rotation,
// bounds, the move that relinks), linking to the ground under the entity (a chunk or
// a map-object group), the lighting fade and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ChunkLiquid.h"
#include "DBClient.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapEntity.h"
#include "MapEntityLocation.h"
#include "MapGrid.h"
#include "MapLiquid.h"
#include "MapObj.h"
#include "MapObjFile.h"
#include "MapObjGroup.h"
#include "MapObjQueryDouble.h"
#include "MapSceneObjs.h"
#include "MapTestSupport.h"
#include "Quorrel/C33Matrix.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Quaternion.h"
#include "SStr.h"
#include "TestClientDB.h"
#include "World.h"
#include "WorldLiquid.h"
#include "WorldQuery.h"
#include "WorldSceneDouble.h"
#include "WorldTestTables.h"

using NQuorrel::C33Matrix;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

namespace {

// What the ground probes answer: a terrain fraction and chunk, a building fraction
// and group; a fraction of 2 is no hit.
struct Ground {
  float terrain = 2.0f;
  CMapChunk* chunk = nullptr;
  float mapObj = 2.0f;
  // Counts terrain probes only; Floor does not touch it. Tests use it to tell whether a placement
  // looked for its ground again.
  int probes = 0;
  C3Vector start, end;
};
Ground g_ground;

// Follows the probe's contract: the caller passes the best fraction so far, and a hit at or before
// it replaces the fraction and gives the chunk. A miss leaves both as they were.
bool Terrain(const C3Vector& start, const C3Vector& end, float* fraction, uint32_t, CMapChunk** chunk) {
  ++g_ground.probes;
  g_ground.start = start;
  g_ground.end = end;
  if (g_ground.terrain > *fraction) return false;
  *fraction = g_ground.terrain;
  *chunk = g_ground.chunk;
  return true;
}

// A floor at g_ground.mapObj in one group; the face class asked is remembered.
CMapObjGroup* g_floorGroup = nullptr;
uint32_t g_floorClass = 0;
bool Floor(CMapObjGroup* group, const C3Vector&, const C3Vector&, float* fraction, uint32_t polyClass) {
  // Stored before the group is compared, so the class is known even when the probe misses.
  g_floorClass = polyClass;
  if (group != g_floorGroup || g_ground.mapObj > *fraction) return false;
  *fraction = g_ground.mapObj;
  return true;
}

// The scale touches the rotation rows but not the position: with scale 2 at x = 10, a local x of
// -1 ends up at 8.
C44Matrix Placed(const C3Vector& p, float angle = 0.0f, float scale = 1.0f) {
  C44Matrix m;
  m.Translate(p);
  m.Rotate(angle, C3Vector(0, 0, 1), true);
  m.Scale(scale);
  return m;
}

class MapEntityTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    // The probe answers are globals and outlive a test, so they go back to "no hit" before the
    // next one.
    g_ground = Ground();
    g_floorGroup = nullptr;
    WORLDSCENEDOUBLE calls = {};
    calls.intersectTerrain = Terrain;
    WorldSceneDoubleSet(&calls);
    // Starts from a table in which the building queries miss and replaces only the group test, so
    // a test sees just the floor it sets.
    MAPOBJQUERYDOUBLE queries = MapObjQueryDoubleMissAll();
    queries.intersectGroup = Floor;
    MapObjQueryDoubleSet(&queries);
    // A loaded building of two groups around (100, 100): 0 interior, 1 exterior.
    m_mapObj.m_loaded = true;
    m_mapObj.m_groupCount = 2;
    m_groupInfo[0].bbox = m_groupInfo[1].bbox = {{90, 90, 0}, {110, 110, 20}};
    m_mapObj.m_groupInfoList = m_groupInfo;
    m_mapObj.m_groupInfoCount = 2;
    m_def.m_bounds = CAaBox(C3Vector(90, 90, 0), C3Vector(110, 110, 20));
    // Linked into the map's hash so that a search for buildings around (100, 100) can find this
    // placement.
    CMap::s_mapObjDefHash.LinkNode(&m_def, BTPL_LINK_BEFORE);
    for (uint32_t i = 0; i < 2; ++i) {
      m_mapObj.m_groupPtrList[i] = MapObjGroupAlloc();
      m_mapObj.m_groupPtrList[i]->m_loaded = true;
      m_mapObj.m_groupPtrList[i]->m_liquidType = LIQUID_NONE;
      // A placed group names its group by index into m_groupPtrList and reaches the building
      // through m_parent, so the index and the pointer list must agree.
      m_defGroups[i].m_groupIndex = static_cast<int32_t>(i);
      m_defGroups[i].m_parent = &m_def;
      m_def.m_groupLinkList.LinkNode(&m_defGroups[i], BTPL_LINK_BEFORE);
    }
    // Bit 0x8 is what makes group 1 exterior; group 0 keeps it clear and counts as indoors.
    m_mapObj.m_groupPtrList[1]->m_flags = 0x8;
    m_def.m_mapObj = &m_mapObj;
    g_ground.chunk = &m_chunk;
  }
  // The entity stands on group g's floor at fraction t.
  void FloorAt(float t, uint32_t g = 0) {
    // Passing 2 takes the floor away again, which is how later tests move an entity outdoors.
    g_ground.mapObj = t;
    g_floorGroup = m_mapObj.m_groupPtrList[g];
  }
  void TearDown() override {
    WorldSceneDoubleSet(nullptr);
    MapObjQueryDoubleSet(nullptr);
    // The static hash outlives the fixture's members, so the building is taken out by hand, ahead
    // of the base tear-down.
    m_def.m_link.Unlink();
    m_def.m_groupLinkList.UnlinkAll();
    MapTest::TearDown();
  }
  CMapEntity* Add(uint32_t flags = 1) { return CWorld::AddEntity(0x11, 0x22, &m_user, nullptr, flags); }
  void Place(CMapEntity* e, const C3Vector& p) {
    const C44Matrix m = Placed(p);
    const CAaBox box(C3Vector(-1, -1, 0), C3Vector(1, 1, 2));
    CWorld::SetObjectTransform(e, &m, &box);
  }
  // The container of the entity's only link.
  static void* Container(const CMapEntity* e) {
    const CMapBaseObjLink* link = e->m_parentLinkList.Head();
    // A second link also gives null, so comparing the result with a container proves that it is
    // the only one as well.
    if (!link || e->m_parentLinkList.Next(const_cast<CMapBaseObjLink*>(link))) return nullptr;
    return link->m_ref;
  }

  int m_user = 0;
  CMapChunk m_chunk;
  CMapObj m_mapObj;
  CMapObjDef m_def;
  CMapObjDefGroup m_defGroups[2];
  MOGROUPINFO m_groupInfo[2] = {};
};

TEST_F(MapEntityTest, ANewEntityStandsNowhereUntilPlaced) {
  CMapEntity* e = Add(0x1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_type & (MAPOBJ_TYPE_ENTITY | MAPOBJ_TYPE_BASEOBJ), MAPOBJ_TYPE_ENTITY | MAPOBJ_TYPE_BASEOBJ);
  // The far-off start makes the first placement a large move, so it passes the relink threshold
  // and looks for the ground.
  EXPECT_EQ(e->m_position.x, 10000000.0f);
  EXPECT_EQ(e->m_position.z, 10000000.0f);
  EXPECT_EQ(e->m_scale, 1.0f);
  EXPECT_EQ(e->m_lightFactor, 1.0f);
  EXPECT_EQ(e->m_ownerValues[0], 0x11u);
  EXPECT_EQ(e->m_ownerValues[1], 0x22u);
  EXPECT_EQ(e->m_user, &m_user);
  EXPECT_EQ(e->m_parentLinkList.Head(), nullptr);
  EXPECT_EQ(g_ground.probes, 0);
  EXPECT_EQ(CMap::s_entityList.Head(), e);

  // Bit 0 of the flags: queries; bit 1: not lit by the map's lights.
  const struct {
    uint32_t flags;
    uint8_t location;
    uint8_t light;
  } cases[] = {{0, 0, ENTITY_LIGHT_MAP_LIGHTS},
               {1, ENTITY_LOC_QUERYABLE, ENTITY_LIGHT_MAP_LIGHTS},
               {2, 0, 0},
               {3, ENTITY_LOC_QUERYABLE, 0}};
  for (const auto& c : cases) {
    CMapEntity* f = Add(c.flags);
    EXPECT_EQ(f->m_location, c.location) << c.flags;
    EXPECT_EQ(f->m_lightFlags, c.light) << c.flags;
    CWorld::RemoveObject(f);
  }
  CWorld::RemoveObject(e);
  EXPECT_EQ(CMap::s_entityList.Head(), nullptr);
}

// Scale from the first row; the rotation divided by it unless it is within 2^-22 of 1;
// what cannot be a scale (0, tiny, NaN) is taken as 1 with no rotation, never fatal.
TEST_F(MapEntityTest, TheTransformGivesScaleAndRotation) {
  const float quarter = 1.5707964f;
  const struct {
    const char* what;
    C44Matrix m;
    float scale;
    C33Matrix rotation;
  } cases[] = {
      {"unit", Placed(C3Vector(1, 2, 3), quarter), 1.0f, C33Matrix::Rotation(quarter, C3Vector(0, 0, 1), true)},
      {"1.0000001", Placed(C3Vector(1, 2, 3), quarter, 1.0000001f), 1.0000001f,
       C33Matrix::Rotation(quarter, C3Vector(0, 0, 1), true)},
      {"two", Placed(C3Vector(1, 2, 3), quarter, 2.0f), 2.0f, C33Matrix::Rotation(quarter, C3Vector(0, 0, 1), true)},
      {"zero", Placed(C3Vector(1, 2, 3), quarter, 0.0f), 1.0f, C33Matrix()},
      {"tiny", Placed(C3Vector(1, 2, 3), quarter, 1e-8f), 1.0f, C33Matrix()},
      {"NaN", Placed(C3Vector(1, 2, 3), quarter, std::nanf("")), 1.0f, C33Matrix()},
  };
  for (const auto& c : cases) {
    CMapEntity* e = Add();
    CWorld::SetObjectTransform(e, &c.m, nullptr);
    EXPECT_FLOAT_EQ(e->m_scale, c.scale) << c.what;
    // The translation is taken even where the scale is refused: a matrix scaled by 0 or NaN still
    // moves the entity.
    EXPECT_EQ(e->m_position.y, 2.0f) << c.what;
    const NQuorrel::C4Quaternion q = NQuorrel::C4Quaternion::FromMatrix(c.rotation);
    EXPECT_NEAR(e->m_record.x, q.x, 1e-6f) << c.what;
    EXPECT_NEAR(e->m_record.y, q.y, 1e-6f) << c.what;
    EXPECT_NEAR(e->m_record.z, q.z, 1e-6f) << c.what;
    EXPECT_NEAR(e->m_record.w, q.w, 1e-6f) << c.what;
    CWorld::RemoveObject(e);
  }
}

// 1.0000001 is within the tolerance: the rotation keeps the scale in it.
TEST_F(MapEntityTest, AScaleWithinToleranceKeepsTheRotationUnchanged) {
  CMapEntity* e = Add();
  // As a float, 1.0000001 is 1 + 2^-23, half the tolerance, so the expected quaternion below is
  // built from the matrix rows as they stand, scale included.
  const C44Matrix m = Placed(C3Vector(0, 0, 0), 0.0f, 1.0000001f);
  CWorld::SetObjectTransform(e, &m, nullptr);
  const NQuorrel::C4Quaternion q =
      NQuorrel::C4Quaternion::FromMatrix(C33Matrix(m.a0, m.a1, m.a2, m.b0, m.b1, m.b2, m.c0, m.c1, m.c2));
  EXPECT_EQ(e->m_record.w, q.w);
  CWorld::RemoveObject(e);
}

TEST_F(MapEntityTest, TheLocalBoxGivesBoundsAndSphereUnlessEmpty) {
  CMapEntity* e = Add();
  const C44Matrix m = Placed(C3Vector(10, 20, 30), 0.0f, 2.0f);
  const CAaBox box(C3Vector(-1, -1, 0), C3Vector(1, 1, 2));
  CWorld::SetObjectTransform(e, &m, &box);
  // With scale 2 at (10, 20, 30), local x from -1 to 1 becomes 8 to 12 and local z from 0 to 2
  // becomes 30 to 34. The centre's z is then 32, and half extents of 2 on three axes give a radius
  // of sqrt(4 + 4 + 4).
  EXPECT_FLOAT_EQ(e->m_bounds.min.x, 8.0f);
  EXPECT_FLOAT_EQ(e->m_bounds.max.z, 34.0f);
  EXPECT_FLOAT_EQ(e->m_sphereCenter.z, 32.0f);
  EXPECT_FLOAT_EQ(e->m_sphereRadius, std::sqrt(12.0f));

  // Equal corners on one axis: bounds kept, the sphere shrinks to the position.
  const C44Matrix moved = Placed(C3Vector(50, 20, 30));
  const CAaBox flat(C3Vector(-1, -1, 1), C3Vector(1, 1, 1));
  CWorld::SetObjectTransform(e, &moved, &flat);
  EXPECT_FLOAT_EQ(e->m_bounds.min.x, 8.0f);
  EXPECT_FLOAT_EQ(e->m_sphereCenter.x, 50.0f);
  EXPECT_EQ(e->m_sphereRadius, 0.0f);
  CWorld::RemoveObject(e);
}

// A move of 0.03 (0.0009 squared) keeps the links; 0.04 relinks.
TEST_F(MapEntityTest, OnlyAMoveOfAtLeastTheThresholdRelinks) {
  g_ground.terrain = 0.5f;
  CMapEntity* e = Add();
  Place(e, C3Vector(100, 100, 10));
  EXPECT_EQ(g_ground.probes, 1);
  // The probe starts 1.5 above the entity's position, 10 + 1.5, so ground level with its feet is
  // still hit, and runs 1760 straight down.
  EXPECT_FLOAT_EQ(g_ground.start.z, 11.5f);
  EXPECT_FLOAT_EQ(g_ground.end.z, 11.5f - 1760.0f);
  Place(e, C3Vector(100.03f, 100, 10));
  EXPECT_EQ(g_ground.probes, 1);
  Place(e, C3Vector(100.07f, 100, 10));
  EXPECT_EQ(g_ground.probes, 2);
  EXPECT_EQ(Container(e), static_cast<CMapBaseObj*>(&m_chunk));
  EXPECT_EQ(m_chunk.m_entityLinkList.Head()->m_owner, e);
  // The building is asked for its floor even though the entity ends up on terrain, since the two
  // fractions have to be compared.
  EXPECT_EQ(g_floorClass, 0x4u);
  EXPECT_EQ(CWorld::IsEntityOutsideFlaggedGroup(e), 1);
  EXPECT_EQ(CWorld::IsEntityInMapObject(e), 0);
  CWorld::RemoveObject(e);
  // Removal must take the link out of the chunk's list too, not just the entity's; otherwise the
  // chunk would go on pointing at a removed entity.
  EXPECT_EQ(m_chunk.m_entityLinkList.Head(), nullptr);
}

// The nearer ground wins; at equal fractions the building's floor does. An exterior
// group links the entity but leaves it outdoors.
TEST_F(MapEntityTest, TheEntityLinksToTheGroundUnderIt) {
  const struct {
    const char* what;
    // The probe runs downward, so the smaller fraction is the higher ground: terrain at 0.4 covers
    // a floor at 0.5.
    float terrain, mapObj;
    uint32_t group;
    bool toGroup;
    int32_t inside;
  } cases[] = {
      {"terrain only", 0.5f, 2.0f, 0, false, 0},       {"floor only", 2.0f, 0.5f, 0, true, 1},
      {"floor above terrain", 0.6f, 0.5f, 0, true, 1}, {"terrain above floor", 0.4f, 0.5f, 0, false, 0},
      {"equal fractions", 0.5f, 0.5f, 0, true, 1},     {"exterior group", 0.6f, 0.5f, 1, true, 0},
  };
  for (const auto& c : cases) {
    g_ground.terrain = c.terrain;
    FloorAt(c.mapObj, c.group);
    CMapEntity* e = Add();
    Place(e, C3Vector(100, 100, 10));
    // The cast to the base class comes before the one to void*, because the link refers to its
    // container as a CMapBaseObj and the raw address of the derived object need not be the same.
    void* expected = c.toGroup ? static_cast<void*>(static_cast<CMapBaseObj*>(&m_defGroups[c.group]))
                               : static_cast<void*>(static_cast<CMapBaseObj*>(&m_chunk));
    EXPECT_EQ(Container(e), expected) << c.what;
    EXPECT_EQ(CWorld::IsEntityInMapObject(e), c.inside) << c.what;
    const CMapBaseObjLink* groupLink = m_defGroups[c.group].m_entityLinkList.Head();
    EXPECT_EQ(groupLink && groupLink->m_owner == e, c.toGroup) << c.what;
    CMapObjDef* def = nullptr;
    CMapObj* mapObj = nullptr;
    CMapObjDefGroup* defGroup = nullptr;
    CMapObjGroup* group = nullptr;
    // For the exterior group this is false and def stays null although the entity is linked to
    // that group. A link to a group alone therefore does not mean indoors.
    EXPECT_EQ(e->GetMapObjectLocation(&def, &mapObj, &defGroup, &group), c.inside != 0) << c.what;
    if (c.inside) {
      EXPECT_EQ(def, &m_def);
      EXPECT_EQ(mapObj, &m_mapObj);
      EXPECT_EQ(defGroup, &m_defGroups[0]);
      EXPECT_EQ(group, m_mapObj.m_groupPtrList[0]);
      // The lighting flag follows the indoor answer, not the link: an entity in the exterior group
      // is lit as outdoors.
      EXPECT_NE(e->m_flags & MAPOBJ_FLAG_GROUP_LIT, 0) << c.what;
    } else {
      EXPECT_EQ(def, nullptr);
      EXPECT_NE(e->m_flags & MAPOBJ_FLAG_OUTDOOR_LIT, 0) << c.what;
    }
    CWorld::RemoveObject(e);
    EXPECT_EQ(m_defGroups[c.group].m_entityLinkList.Head(), nullptr) << c.what;
  }
}

// Inside a building the group's liquid counts, its level and current taken to world
// space; outdoors the terrain's.
TEST_F(MapEntityTest, TheLiquidUnderfootComesFromTheGroupInside) {
  FloorAt(0.5f);
  // The test sets the matrix and its inverse separately, so the two must be kept opposite: up 5
  // and down 5.
  m_def.m_mat.Translate(C3Vector(0, 0, 5));
  m_def.m_invMat.Translate(C3Vector(0, 0, -5));
  CMapEntity* e = Add();
  Place(e, C3Vector(100, 100, 10));
  EXPECT_EQ(e->m_location & ENTITY_LOC_IN_LIQUID, 0);
  m_mapObj.m_groupPtrList[0]->m_liquidType = 3;
  // Moves by 1, well over the relink threshold, so that the ground and the changed liquid type are
  // looked up afresh.
  Place(e, C3Vector(100, 101, 10));
  EXPECT_NE(e->m_location & ENTITY_LOC_IN_LIQUID, 0);
  EXPECT_EQ(e->m_liquidType, 3u);
  EXPECT_EQ(e->m_liquidNormal.z, 0.0f);
  FloorAt(2.0f);
  g_ground.terrain = 0.5f;
  // Outdoors the world's liquid query asks the buildings too: this one keeps none.
  m_mapObj.m_groupPtrList[0]->m_liquidType = LIQUID_NONE;
  Place(e, C3Vector(100, 102, 10));
  EXPECT_EQ(e->m_location & ENTITY_LOC_IN_LIQUID, 0);
  EXPECT_EQ(e->m_liquidType, LIQUID_NONE);
  EXPECT_EQ(e->m_targetLightFactor, 1.0f);
  CWorld::RemoveObject(e);
}

// Outdoors the terrain's water gives the entity the surface's height (what a wading
// foot splashes at) and its tile's flag; above the surface there is none.
TEST_F(MapEntityTest, TheTerrainsWaterGivesItsLevelAndTileFlag) {
  CMapArea area;
  // Area (32, 32) starts at chunk 32 * 16 = 512 on both axes, so the chunk built below is that
  // area's first and belongs in slot 0 of its table.
  MapAreaCorner(32, 32, &area.m_corner.x, &area.m_corner.y);
  CMapChunk chunk;
  MapChunkCorner(32 * 16, 32 * 16, &chunk.m_chunkPosition.x, &chunk.m_chunkPosition.y);
  uint8_t tiles[64], verts[81 * 8] = {};
  const float surface = 3.0f;
  // 8 x 8 tiles have 9 x 9 = 81 corners. A vertex takes 8 bytes with its height as a float at
  // offset 4, and memcpy avoids writing a float through a byte pointer.
  for (uint32_t v = 0; v < 81; ++v) memcpy(verts + v * 8 + 4, &surface, 4);
  CChunkLiquid water;
  water.m_tiles = tiles;
  water.m_verts = verts;
  chunk.m_liquids[LQ_WATER] = &water;
  area.m_chunkTable[0] = &chunk;
  CMap::s_areaTable[32 * MAP_AREAS_PER_SIDE + 32] = &area;
  g_ground.terrain = 0.5f;
  CMapEntity* e = Add();
  // Bit 0x80 of the tile is what sets deep: 0x84 gives 1 and 0x04 gives 0. A z of 3.5 lies above
  // the surface at 3, so there is no liquid to report.
  const struct {
    uint8_t tile;
    float z;
    bool inLiquid;
    uint32_t deep;
  } kCases[] = {{0x84, 2.5f, true, 1}, {0x04, 2.0f, true, 0}, {0x04, 3.5f, false, 0}};
  int32_t type;
  float level;
  C3Vector normal;
  int32_t deep;
  for (const auto& c : kCases) {
    memset(tiles, c.tile, sizeof(tiles));
    // The chunk's corner is its high end in x and y, so the point goes 2 back on both to fall
    // inside. The negated z turns the subtraction into a rise by c.z.
    Place(e, chunk.m_chunkPosition - C3Vector(2.0f, 2.0f, -c.z));
    ASSERT_EQ(CWorld::GetEntityLiquid(e, &type, &level, &normal, &deep), c.inLiquid) << c.z;
    if (!c.inLiquid) continue;
    EXPECT_EQ(type, int32_t(LQ_WATER));
    EXPECT_FLOAT_EQ(level, surface);
    EXPECT_EQ(deep, int32_t(c.deep));
  }
  CWorld::RemoveObject(e);
  // The static table would otherwise keep a pointer to a local that ends with this test. The
  // entity is removed first, while the area is still in place.
  CMap::s_areaTable[32 * MAP_AREAS_PER_SIDE + 32] = nullptr;
  area.m_chunkTable[0] = nullptr;
}

TEST_F(MapEntityTest, GroupFlag0x8000AnswersForAnEntityInside) {
  FloorAt(0.5f);
  CMapEntity* e = Add();
  Place(e, C3Vector(100, 100, 10));
  // An entity outdoors answers 1, as the threshold test shows. Indoors the answer is 0 until the
  // group carries 0x8000, which makes it answer like one outdoors.
  EXPECT_EQ(CWorld::IsEntityOutsideFlaggedGroup(e), 0);
  m_mapObj.m_groupPtrList[0]->m_flags = 0x8000;
  EXPECT_EQ(CWorld::IsEntityOutsideFlaggedGroup(e), 1);
  CWorld::RemoveObject(e);
}

// Ambient bytes move by frame seconds x 510 (at least 1) toward the target; the
// light factor by frame seconds x 3.33.
TEST_F(MapEntityTest, LightingFadesTowardItsTargets) {
  FloorAt(0.5f);
  CMapEntity* e = Add();
  Place(e, C3Vector(100, 100, 10));
  e->m_ambientColor = CImVector(10, 100, 200, 7);
  e->m_targetAmbient = CImVector(20, 90, 201, 0);
  e->m_lightFactor = 0.0f;
  e->m_targetLightFactor = 1.0f;
  // A frame of zero seconds gives a step of 0, raised to 1 for the colour bytes: 10 goes up to 11,
  // 100 down to 99. The light factor has no such minimum and stays at 0. Alpha keeps its 7
  // although the target's is 0.
  MapEntityUpdateLighting(e, 0.0f);
  EXPECT_EQ(e->m_ambientColor.b, 11);
  EXPECT_EQ(e->m_ambientColor.g, 99);
  EXPECT_EQ(e->m_ambientColor.r, 201);
  EXPECT_EQ(e->m_ambientColor.a, 7);
  EXPECT_EQ(e->m_lightFactor, 0.0f);
  MapEntityUpdateLighting(e, 0.1f);  // 51 a frame
  // A step of 51 is larger than the 9 that remain from 11 to 20, so the byte stops at the target
  // and does not overshoot.
  EXPECT_EQ(e->m_ambientColor.b, 20);
  EXPECT_EQ(e->m_ambientColor.g, 90);
  EXPECT_NEAR(e->m_lightFactor, 0.33333f, 1e-5f);
  MapEntityUpdateLighting(e, 1.0f);
  EXPECT_EQ(e->m_lightFactor, 1.0f);
  // A NaN frame time must not get into the light factor, where it would stay, since arithmetic on
  // NaN gives NaN again.
  MapEntityUpdateLighting(e, std::nanf(""));
  EXPECT_EQ(e->m_lightFactor, 1.0f);
  CWorld::RemoveObject(e);
}

// An entity linked nowhere looks for its ground at its next frame.
TEST_F(MapEntityTest, AnUnlinkedEntityLooksForItsGroundEachFrame) {
  CMapEntity* e = Add();
  // Neither ground is set yet, so this placement makes one probe and leaves the entity without a
  // link.
  Place(e, C3Vector(100, 100, 10));
  EXPECT_EQ(e->m_parentLinkList.Head(), nullptr);
  g_ground.terrain = 0.5f;
  CWorld::UpdateEntity(e);
  EXPECT_EQ(Container(e), static_cast<CMapBaseObj*>(&m_chunk));
  CWorld::UpdateEntity(e);
  // One probe came from the placement and one from the first update. The second update finds a
  // link and makes none.
  EXPECT_EQ(g_ground.probes, 2);
  CWorld::RemoveObject(e);
}

TEST_F(MapEntityTest, RemovingAnythingButAnEntityIsFatal) {
  // A building placement is a map object too, so the call compiles; the type is tested at run
  // time, and null is caught with a message of its own.
  EXPECT_DEATH(CWorld::RemoveObject(&m_def), "unhandled type");
  EXPECT_DEATH(CWorld::RemoveObject(nullptr), "entity");
}

}  // namespace

namespace {

MOFOG Fog(uint32_t flags, const C3Vector& p, float inner, float outer, float end, uint32_t color) {
  MOFOG f = {};
  f.flags = flags;
  f.position = {p.x, p.y, p.z};
  f.innerRadius = inner;
  f.outerRadius = outer;
  // The settings of a fog are filled alike, so a test can expect the same end, start factor and
  // colour in both outputs.
  for (MOFOGSETTING& s : f.fog) s = {end, 0.5f, color};
  return f;
}

// The default fog pulled toward the group's fogs, farthest first so that the nearest
// decides; an enclosing fog fades the result instead.
TEST_F(MapEntityTest, FogInsideAMapObject) {
  FloorAt(0.5f);
  CMapEntity* e = Add();
  Place(e, C3Vector(100, 100, 10));
  const C3Vector at(100, 100, 10);
  // The weight is (outer - distance) / (outer - inner), at most 1. At distance 5 with radii 2 and
  // 10 that is 5 / 8 = 0.625; at distance 1, inside the inner radius, it is 1. Slot 0 of the list
  // is the default the others are mixed into.
  MOFOG fogs[4] = {
      Fog(0, C3Vector(0, 0, 0), 0, 0, 100.0f, 0xFF000000u),
      Fog(0, at + C3Vector(5, 0, 0), 2, 10, 200.0f, 0x00FF0000u),  // weight 0.625
      Fog(0, at + C3Vector(0, 1, 0), 2, 10, 300.0f, 0x000000FFu),  // weight 1
      Fog(0x1u, at + C3Vector(0, 0, 6), 2, 10, 999.0f, 0x0000FF00u),
  };
  m_mapObj.m_fogList = fogs;
  CMapObjGroup* group = m_mapObj.m_groupPtrList[0];
  // One fog moves the end from 100 by 0.625 of the way to 200, to 162.5. Fog 2 has weight 1 and is
  // applied last whatever its slot, so 300 wins. The enclosing fog, 6 away, adds none of its 999
  // and gives the factor (10 - 6) / 8 = 0.5. Slots at or past fogCount are skipped.
  const struct {
    const char* what;
    uint32_t fogCount;
    uint8_t slots[4];
    bool answer;
    float end;
    uint32_t color;
    float factor;
  } cases[] = {
      {"default only", 1, {1, 2, 0, 0}, false, 0, 0, 0},
      {"one fog", 4, {1, 0, 0, 0}, true, 162.5f, 0xFF9E0000u, 1.0f},
      {"nearest last", 4, {2, 1, 0, 0}, true, 300.0f, 0xFF0000FFu, 1.0f},
      {"enclosing", 4, {3, 0, 0, 0}, true, 100.0f, 0xFF000000u, 0.5f},
      {"index past the fogs", 3, {3, 9, 0, 0}, true, 100.0f, 0xFF000000u, 1.0f},
  };
  for (const auto& c : cases) {
    m_mapObj.m_fogCount = c.fogCount;
    for (uint32_t i = 0; i < 4; ++i) group->m_fogs[i] = c.slots[i];
    MOFOGSETTING out[2] = {};
    // No real factor is negative, so -1 still standing after a false answer shows that nothing was
    // written.
    float factor = -1.0f;
    EXPECT_EQ(e->QueryFog(out, &factor), c.answer) << c.what;
    if (!c.answer) {
      EXPECT_EQ(factor, -1.0f) << c.what;
      continue;
    }
    for (const MOFOGSETTING& s : out) {
      EXPECT_FLOAT_EQ(s.end, c.end) << c.what;
      EXPECT_EQ(s.color, c.color) << c.what;
      EXPECT_FLOAT_EQ(s.startFactor, 0.5f) << c.what;
    }
    EXPECT_FLOAT_EQ(factor, c.factor) << c.what;
  }
  // The fogs are a local array, so the building lets go of them before the test ends.
  m_mapObj.m_fogList = nullptr;
  m_mapObj.m_fogCount = 0;
  CWorld::RemoveObject(e);
}

TEST_F(MapEntityTest, NoFogOutsideMapObjects) {
  g_ground.terrain = 0.5f;
  CMapEntity* e = Add();
  Place(e, C3Vector(100, 100, 10));
  MOFOGSETTING out[2] = {};
  float factor = -1.0f;
  EXPECT_FALSE(e->QueryFog(out, &factor));
  EXPECT_EQ(factor, -1.0f);
  CWorld::RemoveObject(e);
}

TEST(MapEntityFogWeight, FallsFromInnerToOuterRadius) {
  const MOFOG fog = Fog(0, C3Vector(0, 0, 0), 2, 10, 0, 0);
  EXPECT_EQ(FogWeight(fog, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(FogWeight(fog, 2.0f), 1.0f);
  // Halfway between the radii: (10 - 6) / (10 - 2) = 0.5.
  EXPECT_FLOAT_EQ(FogWeight(fog, 6.0f), 0.5f);
  // The outer radius itself is already out of range, so a caller has to drop a fog at that
  // distance before it asks for a weight.
  EXPECT_DEATH(FogWeight(fog, 10.0f), "dist < fog.end");
}

}  // namespace

namespace {

// Object 77: name set 0 has rows for the whole object (no name of its own, zone 13)
// and for group id 5 ("Room"); set 1 names the whole object "Hut"; set 2 points at a
// zone that does not exist. Zone 13 "Hut Hollow" lies in 12 "Sample Vale".
void LoadAreaTables() {
  // The tables are global and stay loaded from one test to the next, so only the first test to get
  // here fills them.
  if (g_wMOAreaTableDB.IsLoaded()) return;
  // Values go in by position and must match kColumnKinds: four keys, six zeros, the zone, eight
  // strings of which only the first is filled, and a last number, 20 columns in all. A group of -1
  // stands for the whole object.
  auto wmoRow = [](dbtest::KdbcWriter& w, int32_t id, int32_t set, int32_t group, int32_t area, const char* name) {
    w.Row().I32(id).I32(77).I32(set).I32(group);
    for (int32_t c = 4; c < 10; ++c) w.I32(0);
    w.I32(area).Str(name);
    for (int32_t l = 1; l < 8; ++l) w.Str("");
    w.I32(0);
  };
  dbtest::KdbcWriter wmo(WMOAreaTableRec::kColumnKinds);
  wmoRow(wmo, 1, 0, -1, 13, "");
  wmoRow(wmo, 2, 0, 5, 13, "Room");
  wmoRow(wmo, 3, 1, -1, 13, "Hut");
  wmoRow(wmo, 4, 2, -1, 99, "");
  LoadTestTable(&g_wMOAreaTableDB, wmo);
  // The same scheme with 21 columns: id, a zero, the parent zone, eight zeros, eight strings and
  // two closing numbers.
  auto areaRow = [](dbtest::KdbcWriter& w, int32_t id, int32_t parent, const char* name) {
    w.Row().I32(id).I32(0).I32(parent);
    for (int32_t c = 3; c < 11; ++c) w.I32(0);
    w.Str(name);
    for (int32_t l = 1; l < 8; ++l) w.Str("");
    w.I32(0).I32(0);
  };
  dbtest::KdbcWriter areas(AreaTableRec::kColumnKinds);
  areaRow(areas, 12, 0, "Sample Vale");
  areaRow(areas, 13, 12, "Hut Hollow");
  LoadTestTable(&g_areaTableDB, areas);
}

class MapEntityAreaTest : public MapEntityTest {
protected:
  void SetUp() override {
    MapEntityTest::SetUp();
    LoadAreaTables();
    m_header.mapObjId = 77;
    m_mapObj.m_header = &m_header;
    SStrCopy(m_mapObj.m_fileName, "World\\wmo\\Sample\\Hut.wmo", sizeof(m_mapObj.m_fileName));
    m_mapObj.m_groupPtrList[0]->m_groupId = 5;
    // A translation and its exact opposite, so that the matrix test can tell the two apart by the
    // sign of d1.
    m_def.m_mat.Translate(C3Vector(1, 2, 3));
    m_def.m_invMat.Translate(C3Vector(-1, -2, -3));
  }
  void TearDown() override {
    // The header is a member of this derived fixture, so the building drops it before the base
    // tear-down runs.
    m_mapObj.m_header = nullptr;
    MapEntityTest::TearDown();
  }
  CMapEntity* Inside(uint16_t nameSet) {
    m_def.m_nameSet = nameSet;
    FloorAt(0.5f);
    CMapEntity* e = Add();
    Place(e, C3Vector(100, 100, 10));
    return e;
  }
  MOHEADER m_header = {};
};

TEST_F(MapEntityAreaTest, TheAreaNameIsTheObjectsOrItsZonesParents) {
  // Set 0 has a row without a name, so the answer is the parent of its zone 13, "Sample Vale", and
  // not the zone's own "Hut Hollow". Set 1 names itself. Set 2 points at zone 99, which has no
  // row, and set 3 has no rows at all.
  const struct {
    uint16_t nameSet;
    bool answer;
    const char* name;
  } cases[] = {{0, true, "Sample Vale"}, {1, true, "Hut"}, {2, false, nullptr}, {3, false, nullptr}};
  for (const auto& c : cases) {
    CMapEntity* e = Inside(c.nameSet);
    const char* name = nullptr;
    EXPECT_EQ(CWorld::GetEntityMapObjAreaName(e, &name), c.answer) << c.nameSet;
    if (c.answer) {
      EXPECT_STREQ(name, c.name);
    }
    CWorld::RemoveObject(e);
  }
}

TEST_F(MapEntityAreaTest, TheGroupNameIsLookedUpOnceAndCached) {
  CMapEntity* e = Inside(0);
  const char* name = nullptr;
  int32_t index = -1;
  EXPECT_TRUE(CWorld::GetEntityGroupName(e, &name, &index));
  EXPECT_STREQ(name, "Room");
  EXPECT_EQ(index, 0);
  m_def.m_nameSet = 1;  // no group row there, but the placement keeps its name
  EXPECT_TRUE(CWorld::GetEntityGroupName(e, &name, &index));
  EXPECT_STREQ(name, "Room");
  // Dropping the cached name forces a new lookup under name set 1, which has no row for group 5.
  // The call is then false, but it still writes the group index.
  m_defGroups[0].m_areaName = nullptr;
  index = -1;
  EXPECT_FALSE(CWorld::GetEntityGroupName(e, &name, &index));
  EXPECT_EQ(index, 0);
  CWorld::RemoveObject(e);
}

TEST_F(MapEntityAreaTest, RecordsIdsMatricesAndFileName) {
  CMapEntity* e = Inside(0);
  const WMOAreaTableRec* group = nullptr;
  const WMOAreaTableRec* root = nullptr;
  EXPECT_TRUE(CWorld::GetEntityMapObjAreaRecords(e, &group, &root));
  ASSERT_NE(group, nullptr);
  ASSERT_NE(root, nullptr);
  // Row 2 is the one for group 5 and row 1 the one for the whole object, both of name set 0.
  EXPECT_EQ(group->m_ID, 2);
  EXPECT_EQ(root->m_ID, 1);
  int32_t id = 0;
  uint32_t hash = 0;
  int32_t index = -1;
  EXPECT_TRUE(CWorld::GetEntityMapObjIds(e, &id, &hash, &index));
  EXPECT_EQ(id, 77);
  // The hash takes no notice of case or of the direction of slashes: this spelling differs from
  // the stored file name in both.
  EXPECT_EQ(hash, HASHKEY_MAPOBJNAME::Hash("world/WMO/sample/hut.wmo"));
  EXPECT_EQ(index, 0);
  C44Matrix world, inverse;
  // Either output may be null, so a caller can ask for just one of the matrices.
  EXPECT_TRUE(CWorld::GetEntityMapObjMatrices(e, &world, nullptr));
  EXPECT_TRUE(CWorld::GetEntityMapObjMatrices(e, nullptr, &inverse));
  EXPECT_EQ(world.d1, 2.0f);
  EXPECT_EQ(inverse.d1, -2.0f);
  const char* file = nullptr;
  EXPECT_TRUE(CWorld::GetEntityMapObjFileName(e, &file));
  EXPECT_STREQ(file, "World\\wmo\\Sample\\Hut.wmo");
  CWorld::RemoveObject(e);

  // Without the group's row nothing is written of the object's.
  m_mapObj.m_groupPtrList[0]->m_groupId = 6;
  e = Inside(0);
  root = nullptr;
  EXPECT_FALSE(CWorld::GetEntityMapObjAreaRecords(e, &group, &root));
  EXPECT_EQ(root, nullptr);
  CWorld::RemoveObject(e);
}

// Outdoors, in the open or in an exterior group, every building question is false
// and writes nothing.
TEST_F(MapEntityAreaTest, NothingAnswersOutsideAMapObject) {
  for (uint32_t group : {0u, 1u}) {
    g_ground.terrain = 0.5f;
    // Group 0 stands for the open: its floor is set to miss and the terrain at 0.5 wins. For group
    // 1 the floor at 0.4 lies above the terrain, so the entity is linked to the exterior group.
    FloorAt(group ? 0.4f : 2.0f, group);
    CMapEntity* e = Add();
    Place(e, C3Vector(100, 100, 10));
    // The outputs start with values no answer would give, so the checks at the end of the loop can
    // tell an untouched output from one that was written.
    const char* name = "x";
    int32_t index = -7;
    int32_t id = -7;
    uint32_t hash = 7;
    const WMOAreaTableRec* rec = nullptr;
    C44Matrix m;
    m.d0 = 9.0f;
    uint32_t count = 7;
    EXPECT_FALSE(CWorld::GetEntityMapObjAreaName(e, &name));
    EXPECT_FALSE(CWorld::GetEntityGroupName(e, &name, &index));
    EXPECT_FALSE(CWorld::GetEntityMapObjFileName(e, &name));
    EXPECT_FALSE(CWorld::GetEntityMapObjIds(e, &id, &hash, &index));
    EXPECT_FALSE(CWorld::GetEntityMapObjMatrices(e, &m, &m));
    EXPECT_FALSE(CWorld::GetEntityMapObjAreaRecords(e, &rec, &rec));
    EXPECT_FALSE(CWorld::GetEntityMinimapQuads(e, CAaBox(), nullptr, 0, &count));
    int32_t present[LIQUID_SOUND_TYPES] = {};
    C3Vector delta[LIQUID_SOUND_TYPES];
    float distSq[LIQUID_SOUND_TYPES] = {};
    uint32_t depth = LIQUID_SOUND_NO_EXTERIOR;
    MapEntityQueryLiquidSounds(e, LIQUIDSOUNDS{present, delta, distSq}, &depth);
    EXPECT_EQ(present[0], 0);
    EXPECT_EQ(depth, LIQUID_SOUND_NO_EXTERIOR);
    EXPECT_STREQ(name, "x");
    EXPECT_EQ(index, -7);
    EXPECT_EQ(id, -7);
    EXPECT_EQ(rec, nullptr);
    EXPECT_EQ(m.d0, 9.0f);
    EXPECT_EQ(count, 7u);
    CWorld::RemoveObject(e);
  }
}

// The ground-type probes: the group test records face g_groundFace as the hit
// triangle; the placement-wide test answers group 0's face with the flags it was given.
uint32_t g_groundFace = 0;
uint32_t g_placementFlags = 0, g_placementFilter = 0;
bool g_placementHit = false;
bool GroundFace(CMapObjGroup* group, const C3Vector& p0, const C3Vector& p1, float* fraction, uint32_t polyClass) {
  // Floor decides the hit, so FloorAt steers this probe as well. The hit is still reported when no
  // triangle could be recorded.
  if (!Floor(group, p0, p1, fraction, polyClass)) return false;
  static const C3Vector vertices[3];
  SQueryBatch* batch = QueryBatchAdd(C44Matrix(), vertices, vertices, nullptr);
  if (batch && QueryBatchReserve(batch, 1, true)) QueryBatchAddTriangle(batch, 0, 1, 2, uint16_t(g_groundFace));
  return true;
}
CMapObjGroup* g_placementGroup = nullptr;
bool PlacementFace(CMapObj*, const C44Matrix*, CMapBaseObj*, const C3Vector&, const C3Vector&, uint32_t flags,
                   uint32_t groupFilter, float* t, CMapObjSegmentHit* hit, bool) {
  // Stored ahead of the hit test, so the case in which nothing is hit can check the flags and the
  // filter too.
  g_placementFlags = flags;
  g_placementFilter = groupFilter;
  if (!g_placementHit) return false;
  *t = 0.5f;
  if (hit) {
    hit->group = g_placementGroup;
    hit->groupIndex = 0;
    hit->polyIndex = g_groundFace;
  }
  return true;
}

TEST_F(MapEntityTest, TheGroundTypeComesFromTheFaceBelowTheEntity) {
  MAPOBJQUERYDOUBLE queries = MapObjQueryDoubleMissAll();
  queries.intersectGroup = GroundFace;
  queries.intersectSegment = PlacementFace;
  MapObjQueryDoubleSet(&queries);
  MOMATERIAL materials[2] = {};
  materials[0].groundType = 4;
  materials[1].groundType = 9;
  m_mapObj.m_materialList = materials;
  m_mapObj.m_materialCount = 2;
  // The second number is an index into the materials: faces 0 and 1 lead to ground types 4 and 9,
  // while face 2 names material 7 of only two and must yield no type.
  MOPOLY faces[3] = {{0, 0}, {0, 1}, {0, 7}};
  CMapObjGroup* group = m_mapObj.m_groupPtrList[0];
  group->m_polyList = faces;
  group->m_polyCount = 3;
  g_placementGroup = group;
  const struct {
    const char* what;
    bool inside;
    bool floorBelow;  // the group test (inside) or the placement test (outside) hits
    uint32_t face;
    bool found;
    int32_t type;
  } cases[] = {
      {"inside: its group's face", true, true, 1, true, 9},
      {"inside: the first face", true, true, 0, true, 4},
      {"inside: no face below", true, false, 0, false, -1},
      {"inside: a face past the list", true, true, 3, false, -1},
      {"inside: a material past the list", true, true, 2, false, -1},
      {"outside: any placement's face", false, true, 1, true, 9},
      {"outside: nothing, no terrain either", false, false, 0, false, -1},
  };
  for (const auto& c : cases) {
    g_ground.terrain = c.inside ? 2.0f : 0.5f;
    FloorAt(c.inside ? 0.5f : 2.0f);
    CMapEntity* e = Add();
    Place(e, C3Vector(100, 100, 10));
    ASSERT_EQ(CWorld::IsEntityInMapObject(e) != 0, c.inside) << c.what;
    // The entity is linked by now, so the floor can change without moving it. What the ground-type
    // query hits is thus set apart from where the entity stands.
    FloorAt(c.inside && c.floorBelow ? 0.5f : 2.0f);
    g_placementHit = !c.inside && c.floorBelow;
    g_groundFace = c.face;
    int32_t type = -1;
    EXPECT_EQ(CWorld::GetEntityGroundType(e, &type), c.found) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    if (!c.inside) {
      EXPECT_EQ(g_placementFlags, uint32_t(CWorld::WQF_mapObjGeometry)) << c.what;
      EXPECT_EQ(g_placementFilter, 0x2000u) << c.what;
    }
    CWorld::RemoveObject(e);
  }
  // The faces and materials are locals of this test, so the group and the building let go of them,
  // counts included.
  group->m_polyList = nullptr;
  group->m_polyCount = 0;
  m_mapObj.m_materialList = nullptr;
  m_mapObj.m_materialCount = 0;
  g_placementHit = false;
  EXPECT_DEATH(CWorld::GetEntityGroundType(nullptr, nullptr), "entity");
}

TEST_F(MapEntityTest, LiquidSoundsInsideComeFromTheGroupsAndStartCleared) {
  // The smallest liquid: one tile between 2 x 2 vertices, with its corner at the entity's x and y
  // and its surface at height 5. Tile value 3 is the sound type expected below.
  const MOLIQUIDHEADER header = {2, 2, 1, 1, {100, 100, 0}, 0};
  const MOLIQUIDVERT verts[4] = {{0, {}, 5.0f}, {0, {}, 5.0f}, {0, {}, 5.0f}, {0, {}, 5.0f}};
  const uint8_t tiles[1] = {3};
  CMapObjGroup* group = m_mapObj.m_groupPtrList[0];
  group->m_liquid = &header;
  group->m_liquidVerts = verts;
  group->m_liquidTiles = tiles;
  for (bool inside : {true, false}) {
    g_ground.terrain = inside ? 2.0f : 0.5f;
    FloorAt(inside ? 0.5f : 2.0f);
    CMapEntity* e = Add();
    Place(e, C3Vector(100, 100, 10));
    int32_t present[LIQUID_SOUND_TYPES];
    C3Vector deltas[LIQUID_SOUND_TYPES];
    // Filled with 1 so that the zeros checked afterwards can only come from the query clearing the
    // array.
    for (int32_t& p : present) p = 1;
    // 15.9 lies just under the limit of 16, which is itself refused below, as is 0. The call
    // returns 1 even when it finds no liquid, so the answer is in the arrays.
    EXPECT_EQ(CWorld::QueryLiquidSounds(e, 15.9f, present, deltas), 1);
    for (uint32_t i = 0; i < LIQUID_SOUND_TYPES; ++i)
      EXPECT_EQ(present[i], inside && i == 3 ? 1 : 0) << (inside ? "inside " : "outside ") << i;
    if (inside) {
      // The offset runs from the entity to the liquid: surface 5 minus position 10.
      EXPECT_EQ(deltas[3].z, -5.0f);
    }
    CWorld::RemoveObject(e);
  }
  group->m_liquid = nullptr;
  group->m_liquidVerts = nullptr;
  group->m_liquidTiles = nullptr;
  CMapEntity* e = Add();
  int32_t present[LIQUID_SOUND_TYPES];
  C3Vector deltas[LIQUID_SOUND_TYPES];
  EXPECT_DEATH(CWorld::QueryLiquidSounds(e, 16.0f, present, deltas), "radius");
  EXPECT_DEATH(CWorld::QueryLiquidSounds(e, 0.0f, present, deltas), "radius");
  EXPECT_DEATH(CWorld::QueryLiquidSounds(e, 1.0f, nullptr, deltas), "lbool");
  EXPECT_DEATH(CWorld::QueryLiquidSounds(e, 1.0f, present, nullptr), "ldelta");
  EXPECT_DEATH(CWorld::QueryLiquidSounds(nullptr, 1.0f, present, deltas), "entity");
  CWorld::RemoveObject(e);
}

uint32_t g_playerFlags = 0;
uint32_t PlayerFlags() { return g_playerFlags; }

TEST_F(MapEntityTest, TheWorldsFogQueryAsksTheEntityUnlessThePlayerTurnsItOff) {
  MOFOG fogs[2] = {Fog(0, C3Vector(0, 0, 0), 0, 0, 100.0f, 0xFF000000u),
                   Fog(0, C3Vector(100, 100, 10), 2, 10, 300.0f, 0x000000FFu)};
  m_mapObj.m_fogList = fogs;
  m_mapObj.m_fogCount = 2;
  CMapObjGroup* group = m_mapObj.m_groupPtrList[0];
  // Fog 1 is centred on the entity, so its weight is 1 and its end of 300 replaces the default's
  // 100 outright.
  group->m_fogs[0] = 1;
  CWorld::SetPlayerFlagsCallback(PlayerFlags);
  // Only bit 0x10 of the player's flags turns the fog off: 0xEF sets the other seven bits of the
  // low byte and the query still answers.
  const struct {
    const char* what;
    bool inside;
    uint32_t playerFlags;
    bool answer;
  } cases[] = {
      {"inside", true, 0, true},
      {"inside, other player flags", true, 0xEF, true},
      {"inside, fog turned off", true, 0x10, false},
      {"outside", false, 0, false},
  };
  for (const auto& c : cases) {
    g_ground.terrain = c.inside ? 2.0f : 0.5f;
    FloorAt(c.inside ? 0.5f : 2.0f);
    CMapEntity* e = Add();
    Place(e, C3Vector(100, 100, 10));
    g_playerFlags = c.playerFlags;
    MOFOGSETTING out[2] = {};
    float factor = -1.0f;
    EXPECT_EQ(CWorld::QueryMapObjFog(e, out, &factor), c.answer) << c.what;
    if (c.answer) {
      EXPECT_FLOAT_EQ(out[0].end, 300.0f) << c.what;
    }
    CWorld::RemoveObject(e);
  }
  g_playerFlags = 0;
  MOFOGSETTING out[2] = {};
  float factor = -1.0f;
  // Null is an accepted entity here and simply answers false, unlike in the ground-type and
  // liquid-sound queries, where it is fatal.
  EXPECT_FALSE(CWorld::QueryMapObjFog(nullptr, out, &factor)) << "the camera stands in no building";
  // The callback is kept by the world and not by the fixture, so it is taken back before other
  // tests run.
  CWorld::SetPlayerFlagsCallback(nullptr);
  group->m_fogs[0] = 0;
  m_mapObj.m_fogList = nullptr;
  m_mapObj.m_fogCount = 0;
}

}  // namespace
