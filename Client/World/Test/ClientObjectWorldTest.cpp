// The object mirror in a loaded world: units of an update become map entities
// through the shell's object hooks, placed and linked on the sample map's ground,
// whatever scale the server sends; they leave the world with the mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/Handle.h"
#include "CGObject_C.h"
#include "ClientObjectHooks.h"
#include "Map.h"
#include "MapEntity.h"
#include "Model/ModelHooks.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "ObjectTestUtil.h"
#include "SampleMap.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "UnitTestTables.h"
#include "World.h"

using namespace testupdate;

namespace {

// Units' models: plain handle objects with a box, enough for the world's references.
MODELHOOKS Models() {
  // Hooks not assigned here stay null. ObjectRenderCallback, for one, tests modelAnimate and
  // modelAddToScene before it calls them.
  MODELHOOKS h = {};
  h.objectCreateModel = [](const char*, uint32_t, uint32_t) { return HandleFromObject<HMODEL>(new CHandleObject); };
  h.modelRelease = [](HMODEL model) { HandleRelease(model); };
  // The box is one unit wide and deep and two high, with its base at the model's origin, so a unit
  // stands on its position rather than around it.
  h.modelGetBoundingBox = [](HMODEL, NQuorrel::CAaBox* box) {
    *box = NQuorrel::CAaBox(NQuorrel::C3Vector(-0.5f, -0.5f, 0), NQuorrel::C3Vector(0.5f, 0.5f, 2));
    return true;
  };
  return h;
}

class ClientObjectWorldTest : public GxDeviceFixture {
protected:
  // The sample's files must be in the installation before LoadMap runs, and the model and object
  // hooks must be set before EnterWorld, so that the first update already finds them.
  void SetUp() override {
    GxDeviceFixture::SetUp();
    ASSERT_TRUE(MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &m_spawn));
    for (MapFile& file : MapSampleFiles(m_spawn)) {
      // The sample's names may hold backslashes; they become slashes so that the name works as a
      // path below Data/.
      std::replace(file.name.begin(), file.name.end(), '\\', '/');
      m_install.Write("Data/" + file.name, file.bytes);
    }
    CMap::Initialize();
    const NQuorrel::C3Vector at(m_spawn.x, m_spawn.y, m_spawn.z);
    ASSERT_TRUE(CWorld::LoadMap("Sample", &at, static_cast<int32_t>(m_spawn.map)));
    UnitTestLoadTables();
    // Static because ModelSetHooks receives an address: the table has to outlive SetUp and stay
    // valid until TearDown passes null.
    static const MODELHOOKS models = Models();
    ModelSetHooks(&models);
    ClientObjectWorldHooksInstall();
    objtest::EnterWorld(&m_client);
  }
  // Undoes SetUp from the back: the mirror is left while the model hooks and the map still stand,
  // so models can still be released through modelRelease.
  void TearDown() override {
    objtest::LeaveWorld();
    ObjectPresentationSetHooks(nullptr);
    ModelSetHooks(nullptr);
    CWorld::UnloadMap();
    CMap::Destroy();
    GxDeviceFixture::TearDown();
  }
  Move Near(float dx, float dy) const {
    Move m;
    m.x = m_spawn.x + dx;
    m.y = m_spawn.y + dy;
    m.z = m_spawn.z + 0.5f;
    return m;
  }
  // Null both for a guid the mirror does not hold and for an object without a map entity.
  static CMapEntity* EntityOf(uint64_t guid) {
    CGObject_C* object = ClntObjMgrFindObject(guid);
    return object ? static_cast<CMapEntity*>(object->m_worldEntity) : nullptr;
  }

  TestInstall m_install;
  MapSampleSpawn m_spawn;
  NetClient m_client;
};

TEST_F(ClientObjectWorldTest, UnitsBecomeEntitiesOnTheGroundAtAnyScale) {
  const uint64_t first = 0xF130000000000100ull;
  // A zero, a tiny and a NaN scale are all expected to end as 1, like the plain 1 of the first
  // case.
  const struct {
    float scale;
    float expected;
  } cases[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1e-9f, 1.0f}, {std::nanf(""), 1.0f}};
  std::vector<testupdate::Bytes> blocks;
  uint64_t guid = first;
  for (const auto& c : cases) {
    float bits = c.scale;
    uint32_t word;
    // Update fields are 32-bit words, so the float's bits are copied as they are: 1.0f becomes
    // 0x3F800000, where a conversion would give 1.
    __builtin_memcpy(&word, &bits, sizeof(word));
    // The units stand 3 apart along x, at offsets 0, 3, 6 and 9, well inside the bound of 20
    // checked below.
    blocks.push_back(
        Create(guid, 3, Near(static_cast<float>(guid - first) * 3.0f, 2.0f),
               {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {OBJECT_FIELD_SCALE_X, word}}));
    ++guid;
  }
  objtest::DispatchUpdate(&m_client, blocks);

  guid = first;
  for (const auto& c : cases) {
    CMapEntity* e = EntityOf(guid++);
    ASSERT_NE(e, nullptr) << c.scale;
    EXPECT_FLOAT_EQ(e->m_scale, c.expected) << c.scale;
    EXPECT_LT(std::fabs(e->m_position.x - m_spawn.x), 20.0f) << c.scale;
    // Linked to the terrain chunk under it, which lists it.
    const CMapBaseObjLink* link = e->m_parentLinkList.Head();
    ASSERT_NE(link, nullptr) << c.scale;
    const CMapBaseObj* container = static_cast<const CMapBaseObj*>(link->m_ref);
    ASSERT_NE(container, nullptr);
    EXPECT_NE(container->m_type & MAPOBJ_TYPE_CHUNK, 0u) << c.scale;
    EXPECT_EQ(CWorld::IsEntityInMapObject(e), 0);
    EXPECT_EQ(CWorld::IsEntityOutsideFlaggedGroup(e), 1);
  }
  EXPECT_NE(CMap::s_entityList.Head(), nullptr);

  // Leaving the world removes every entity.
  objtest::DispatchUpdate(&m_client, {GuidList(3, {first, first + 1, first + 2, first + 3})});
  EXPECT_EQ(CMap::s_entityList.Head(), nullptr);
}

}  // namespace
