/*
 * Tests the light manager, which files point lights by map cell and loads the lights for a
 * position into the device's four slots. Light() creates a light, edits it between lock and unlock
 * and keeps the handle; the tests then look at the cell lists, or call GxuLightSelect and read
 * m_device->m_lights. Directional lights, and point lights of enormous reach, are kept globally
 * instead. Bucket size, light limit and hook table are shared state, so SetUp sets the first two
 * and the hook test puts the table back.
 */
#include "Gx/GxuLight.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

class GxuLightTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    GxuLightSetBucketSize(1024.0f);
    GxuLightSetMaxLights(4);
  }
  void TearDown() override {
    // The lights go before the manager shuts down, and the device goes last, the reverse of SetUp.
    for (HGXULIGHT l : m_lights) GxuLightDestroy(l);
    GxuLightShutdown();
    GxDeviceFixture::TearDown();
  }
  HGXULIGHT Light(bool point, C3Vector position, float dir = 1.0f) {
    HGXULIGHT l = GxuLightCreate();
    CGxLight* d = GxuLightLock(l);
    d->m_isEnabled = 1;
    d->m_isPoint = point;
    d->m_position = position;
    d->m_dirIntensity = dir;
    // The unlock files the light under its new values, so tests can look up its cells right after.
    GxuLightUnlock(l);
    m_lights.push_back(l);
    return l;
  }
  std::vector<HGXULIGHT> m_lights;
};

TEST_F(GxuLightTest, PointLightCoversCells) {
  // A light on the corner of four cells belongs to all four, -1 and 0 on both axes. A key holds i
  // in the low 16 bits and j in the high 16.
  HGXULIGHT l = Light(true, C3Vector(0, 0, 0));
  uint32_t cells = 0;
  for (int32_t j = -1; j <= 0; ++j)
    for (int32_t i = -1; i <= 0; ++i) cells += GxuLightCellList(GxuLightCellKey(i, j)) != nullptr;
  EXPECT_EQ(4u, cells);
  EXPECT_EQ(nullptr, GxuLightCellList(GxuLightCellKey(1, 0)));
  EXPECT_EQ(0xFFFF0000u | 0xFFFFu, GxuLightCellKey(-1, -1));
  (void)l;
}

TEST_F(GxuLightTest, PointLightReachingWithoutEndLightsEverything) {
  // Bright and barely fading: a reach of millions of cells, filed nowhere but globally.
  HGXULIGHT l = GxuLightCreate();
  m_lights.push_back(l);
  CGxLight* d = GxuLightLock(l);
  d->m_isEnabled = 1;
  d->m_isPoint = 1;
  d->m_dirIntensity = 1.0e6f;
  d->m_linearAttenuation = 1.0e-6f;
  GxuLightUnlock(l);
  EXPECT_EQ(nullptr, GxuLightCellList(GxuLightCellKey(0, 0)));
  GxuLightSelect(C3Vector(50000, 50000, 0), C3Vector(), 4);
  EXPECT_EQ(1u, m_device->m_lights[0].m_enable);
  // A reach of 32 cells across (16,286 yards: ambient 1, linear attenuation 0.7) is
  // still filed in cells.
  Light(true, C3Vector(0, 0, 0), 560.0f);
  // 16,286 / 1024 is 15.9, so cell 15 is the last one reached on the positive side.
  EXPECT_NE(nullptr, GxuLightCellList(GxuLightCellKey(15, 0)));
}

// A point light far out at the range's edge: its cells end at the largest cell
// number, and filing it ends there too.
TEST_F(GxuLightTest, PointLightAtTheEdgeOfTheCellRangeIsFiled) {
  Light(true, C3Vector(3.0e38f, 3.0e38f, 0));
  EXPECT_NE(nullptr, GxuLightCellList(GxuLightCellKey(INT32_MAX, INT32_MAX)));
}

TEST_F(GxuLightTest, LaterEqualLightComesFirst) {
  HGXULIGHT a = Light(true, C3Vector(100, 100, 0));
  HGXULIGHT b = Light(true, C3Vector(100, 100, 0));
  CLightList* list = GxuLightCellList(GxuLightCellKey(0, 0));
  ASSERT_TRUE(list);
  // The two lights are identical; the one filed later goes to the head.
  EXPECT_EQ(reinterpret_cast<CGxuLight*>(b), list->m_links.Head()->m_light);
  EXPECT_EQ(reinterpret_cast<CGxuLight*>(a), list->m_links.Next(list->m_links.Head())->m_light);
}

TEST_F(GxuLightTest, SelectLoadsGlobalThenCell) {
  Light(false, C3Vector(0, 0, 1));
  Light(true, C3Vector(100, 100, 0));
  GxuLightSelect(C3Vector(100, 100, 0), C3Vector(), 4);
  EXPECT_EQ(1u, m_device->m_lights[0].m_enable);
  EXPECT_EQ(0.0f, m_device->m_lights[0].m_position.w);
  EXPECT_EQ(1u, m_device->m_lights[1].m_enable);
  EXPECT_EQ(1.0f, m_device->m_lights[1].m_position.w);
  EXPECT_EQ(0u, m_device->m_lights[2].m_enable);
  // A cell without lights: only the global light.
  GxuLightSelect(C3Vector(50000, 50000, 0), C3Vector(), 4);
  EXPECT_EQ(1u, m_device->m_lights[0].m_enable);
  // Slot 1 held the point light after the first selection; the next one must switch it off.
  EXPECT_EQ(0u, m_device->m_lights[1].m_enable);
}

TEST_F(GxuLightTest, MoreThanFourGlobalLightsStopAtFour) {
  for (int i = 0; i < 6; ++i) Light(false, C3Vector(0, 0, 1));
  GxuLightSelect(C3Vector(), C3Vector(), 4);
  // The device has slots 0 to 3 and refuses slot 4, so two of the six lights are left out.
  for (uint32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(1u, m_device->m_lights[slot].m_enable);
}

TEST_F(GxuLightTest, DisablingUnfiles) {
  HGXULIGHT l = Light(true, C3Vector(100, 100, 0));
  GxuLightSetEnabled(l, 0);
  EXPECT_EQ(0u, GxuLightGetEnabled(l));
  // A cell whose last light leaves gives null, not an empty list.
  EXPECT_EQ(nullptr, GxuLightCellList(GxuLightCellKey(0, 0)));
  EXPECT_EQ(4u, GxuLightSetMaxLights(7));
  EXPECT_DEATH(GxuLightUnlock(l), "light->m_lockCount != 0");
  EXPECT_DEATH(GxuLightSetBucketSize(0.0f), "bucketSize > 0.0f");
}

TEST_F(GxuLightTest, OnlyBitZeroEnables) {
  HGXULIGHT l = Light(false, C3Vector(0, 0, 1));
  // 2 is binary 10, with bit 0 clear; 3 is binary 11 and enables.
  GxuLightSetEnabled(l, 2);
  EXPECT_EQ(0u, GxuLightGetEnabled(l));
  GxuLightSetEnabled(l, 3);
  EXPECT_EQ(1u, GxuLightGetEnabled(l));
}

// A replacement light management of the kind the world installs.
CGxLight s_worldLight;
int s_worldLocks = 0, s_worldUnlocks = 0;
// Ignores the handle and gives the same light each time, which lets the test pass a made-up
// handle.
CGxLight* WorldLock(HGXULIGHT) {
  ++s_worldLocks;
  return &s_worldLight;
}
void WorldUnlock(HGXULIGHT) { ++s_worldUnlocks; }
float WorldBucketSize() { return 33.33f; }

TEST_F(GxuLightTest, HooksReplaceOnlyTheSlotsGiven) {
  // Null slots leave the table as it is, so an empty set changes nothing and the second install
  // below keeps the first one's lock.
  GxuLightSetHooks(GxuLightProcs{});
  EXPECT_EQ(0, memcmp(&GxuLightHooks, &g_gxuLightDefaultProcs, sizeof(GxuLightProcs)));
  GxuLightProcs partial{};
  partial.lock = WorldLock;
  partial.unlock = WorldUnlock;
  GxuLightSetHooks(partial);
  GxuLightProcs second{};
  second.getBucketSize = WorldBucketSize;
  GxuLightSetHooks(second);
  EXPECT_EQ(GxuLightHooks.lock, partial.lock);
  EXPECT_EQ(GxuLightHooks.create, g_gxuLightDefaultProcs.create);
  EXPECT_EQ(GxuLightGetBucketSize(), 33.33f);
  // The defaults that remain reach the replaced slots through the table.
  HGXULIGHT opaque = reinterpret_cast<HGXULIGHT>(&s_worldLight);
  GxuLightSetEnabled(opaque, 1);
  EXPECT_EQ(s_worldLocks, 1);
  EXPECT_EQ(s_worldUnlocks, 1);
  EXPECT_EQ(s_worldLight.m_isEnabled, 1u);
  // The table is global; the defaults must be back before TearDown calls the manager and the next
  // test runs.
  GxuLightHooks = g_gxuLightDefaultProcs;
}

TEST(GxuLightCells, Rounding) {
  EXPECT_EQ(0, GxuLightCell(100.0f, 1024.0f));
  // Rounds down rather than toward zero, so the cells on both sides of 0 have the same size.
  EXPECT_EQ(-1, GxuLightCell(-57.14f, 1024.0f));
  EXPECT_EQ(0, GxuLightCell(57.14f, 1024.0f));
  EXPECT_EQ(0x00020001u, GxuLightCellKey(1, 2));
  // Positions from model files: NaN and values past the cell range.
  EXPECT_EQ(0, GxuLightCell(NAN, 1024.0f));
  EXPECT_EQ(INT32_MAX, GxuLightCell(1.0e30f, 1024.0f));
  EXPECT_EQ(INT32_MIN, GxuLightCell(-INFINITY, 1024.0f));
}

}  // namespace
