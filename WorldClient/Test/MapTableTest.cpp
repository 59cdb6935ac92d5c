/*
 * Checks the parsers of the world table and of the low-detail areas on images built in memory,
 * with no file involved. A test fills a record, has the writer turn it into bytes, sometimes
 * damages those bytes, and compares what the parser hands back with the values that went in.
 * Low-detail areas are allocated by the parser, so they are held in a struct that frees them when
 * the test leaves its scope.
 */
#include "MapTableRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "MapAreaLow.h"
#include "MapTerrainWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Receives the results of one parse and owns the areas in it. The arrays start zeroed, so the
// destructor can tell filled slots from empty ones even after a parse that stopped early. Use a
// new one for each image, since a second parse into it could overwrite pointers not yet freed.
struct WdlAreas {
  uint32_t offsets[MAP_AREA_COUNT] = {};
  CMapAreaLow* areas[MAP_AREA_COUNT] = {};
  uint32_t leftOut = 0;
  const char* error = nullptr;
  bool Parse(const Bytes& image) {
    return MapParseWdl(image.data(), static_cast<uint32_t>(image.size()), offsets, areas, &leftOut, &error);
  }
  ~WdlAreas() {
    for (CMapAreaLow* area : areas)
      if (area) MapFreeAreaLow(area);
  }
};

bool ParseWdt(const Bytes& image, SMapWdtImage* out) {
  const char* error = nullptr;
  return MapParseWdt(image.data(), static_cast<uint32_t>(image.size()), out, &error);
}

// The id 77 and the x of 5 are marks that the tests look for after parsing; the name is nameLength
// times the letter a.
MapWdtRec GlobalObjectWdt(size_t nameLength) {
  MapWdtRec wdt;
  wdt.headerFlags = MapFormat::kWdtGlobalMapObj;
  wdt.globalMapObj = std::string(nameLength, 'a');
  wdt.globalPlacement.uniqueId = 77;
  wdt.globalPlacement.position[0] = 5;
  return wdt;
}

MapWdlRec SmallWdl() {
  MapWdlRec wdl;
  MapWdlArea flat;
  flat.ax = 32;
  flat.ay = 31;
  flat.heights.fill(40);
  MapWdlArea hill;
  hill.ax = 33;
  hill.ay = 33;
  // Heights run from -100 to 199 and then start over, so both extremes are known and height 301 is
  // 301 % 300 - 100 = -99.
  for (size_t i = 0; i < hill.heights.size(); ++i) hill.heights[i] = static_cast<int16_t>(i % 300) - 100;
  wdl.areas = {flat, hill};
  return wdl;
}

}  // namespace

TEST(MapTable, WorldTableAreasAndHeader) {
  MapWdtRec wdt;
  wdt.areaFlags.assign(MAP_AREA_COUNT, 0);
  // Tables go row by row, 64 areas to a row: this is ax 31, ay 32.
  wdt.areaFlags[32 * 64 + 31] = MapFormat::kAreaExists;
  wdt.areaFlags[40 * 64 + 2] = MapFormat::kAreaExists | 0x2u;  // a stale streaming bit
  auto image = std::make_unique<SMapWdtImage>();
  ASSERT_TRUE(ParseWdt(MapWriteWdt(wdt), image.get()));
  EXPECT_EQ(image->version, 18u);
  EXPECT_EQ(image->header[0], 0u);
  EXPECT_EQ(image->areaInfo[32 * 64 + 31].flags, SMAreaInfo::FLAG_EXISTS);
  EXPECT_EQ(image->areaInfo[40 * 64 + 2].flags, SMAreaInfo::FLAG_EXISTS);
  EXPECT_EQ(image->areaInfo[0].flags, 0u);
  EXPECT_FALSE(image->hasGlobalMapObj);
}

// The name buffer holds 256 bytes with the terminator: 255 characters are the
// longest name kept; a longer one leaves the global object out, not the map.
TEST(MapTable, GlobalMapObjectNameFitsItsBuffer) {
  struct Case {
    size_t length;
    bool kept;
  } cases[] = {{1, true}, {255, true}, {256, false}, {1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    auto image = std::make_unique<SMapWdtImage>();
    ASSERT_TRUE(ParseWdt(MapWriteWdt(GlobalObjectWdt(c.length)), image.get()));
    EXPECT_EQ(image->hasGlobalMapObj, c.kept);
    // A reason is given exactly when the object is left out, so the two results can't disagree.
    EXPECT_EQ(image->globalMapObjSkipped != nullptr, !c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(std::strlen(image->globalMapObjName), c.length);
    EXPECT_EQ(image->globalMapObjDef.uniqueId, 77u);
    EXPECT_EQ(image->globalMapObjDef.pos.x, 5.0f);
  }
}

TEST(MapTable, LowDetailAreas) {
  WdlAreas wdl;
  ASSERT_TRUE(wdl.Parse(MapWriteWdl(SmallWdl())));
  EXPECT_EQ(wdl.leftOut, 0u);
  // A zero offset gives no record.
  EXPECT_EQ(wdl.offsets[0], 0u);
  EXPECT_EQ(wdl.areas[0], nullptr);
  const CMapAreaLow* flat = wdl.areas[31 * 64 + 32];
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->m_bounds.min.z, 40.0f);
  EXPECT_EQ(flat->m_bounds.max.z, 40.0f);
  EXPECT_NEAR(flat->m_radius, 377.12f, 0.01f);  // half the area's diagonal
  // Rows count down from the map's edge along x and columns along y: ay 31 puts the largest x at
  // about 533.33, ax 32 the largest y at about 0.
  EXPECT_NEAR(flat->m_bounds.max.x, 17066.666f - 31 * 533.3333f, 0.01f);
  EXPECT_NEAR(flat->m_bounds.max.y, 17066.666f - 32 * 533.3333f, 0.01f);
  EXPECT_NEAR(flat->m_bounds.min.x, flat->m_bounds.max.x - 533.3333f, 0.001f);
  EXPECT_EQ(flat->m_origin.x, flat->m_bounds.max.x);
  EXPECT_EQ(flat->m_origin.z, 0.0f);
  const CMapAreaLow* hill = wdl.areas[33 * 64 + 33];
  ASSERT_NE(hill, nullptr);
  EXPECT_EQ(hill->m_bounds.min.z, -100.0f);
  EXPECT_EQ(hill->m_bounds.max.z, 199.0f);
  EXPECT_EQ(hill->m_heights[301], 1.0f - 100.0f);
}

TEST(MapTable, LowDetailOfAnotherVersionIsRefused) {
  MapWdlRec rec = SmallWdl();
  rec.version = 0x11;
  WdlAreas wdl;
  EXPECT_FALSE(wdl.Parse(MapWriteWdl(rec)));
  EXPECT_STREQ(wdl.error, "not version 0x12");
  // A refused image must leave no area behind, not even one parsed before the refusal.
  for (CMapAreaLow* area : wdl.areas) EXPECT_EQ(area, nullptr);
}

// Every truncation and a thousand byte-flipped copies load or are refused, never
// read past the image (the sanitized build checks the reads).
TEST(MapTable, DamagedTablesLoadOrAreRefused) {
  MapWdtRec withObject = GlobalObjectWdt(30);
  withObject.areaFlags.assign(MAP_AREA_COUNT, MapFormat::kAreaExists);
  const Bytes wdt = MapWriteWdt(withObject);
  const Bytes wdl = MapWriteWdl(SmallWdl());
  auto image = std::make_unique<SMapWdtImage>();
  for (size_t size = 0; size < wdt.size(); ++size) {
    Bytes cut(wdt.begin(), wdt.begin() + static_cast<std::ptrdiff_t>(size));
    *image = SMapWdtImage();
    // The sum is three 8-byte chunk headers with the bodies of 4, 32 and 32768 bytes behind them,
    // the last being 4096 areas of 8 bytes: 32828 bytes in all.
    bool read = ParseWdt(cut, image.get());
    // Short of the whole area table nothing loads; after it the object may be left out.
    EXPECT_EQ(read, size >= 8 + 4 + 8 + 32 + 8 + 32768u) << size;
    EXPECT_FALSE(image->hasGlobalMapObj && size < wdt.size());
  }
  for (size_t size = 0; size < wdl.size(); size += 7) {
    WdlAreas areas;
    // The answer is ignored, as either one is allowed; what counts is that parsing and freeing
    // both finish.
    areas.Parse(Bytes(wdl.begin(), wdl.begin() + static_cast<std::ptrdiff_t>(size)));
  }
  // A fixed seed makes each run damage the same bytes, so a failing copy can be reproduced.
  uint32_t seed = 12345;
  for (int copy = 0; copy < 1000; ++copy) {
    Bytes damagedWdt = wdt;
    Bytes damagedWdl = wdl;
    for (int flip = 0; flip < 4; ++flip) {
      seed = seed * 1103515245u + 12345u;
      // Aim most flips at the chunk headers and offsets, where damage matters.
      size_t at = (seed >> 8) % (copy % 2 ? 64 : damagedWdt.size());
      // The | 1 keeps the mask from being zero, so a flip does change its byte.
      damagedWdt[at] ^= static_cast<uint8_t>(seed >> 24 | 1);
      size_t wdlAt = (seed >> 4) % (copy % 2 ? 16400 : damagedWdl.size());
      damagedWdl[wdlAt] ^= static_cast<uint8_t>(seed >> 16 | 1);
    }
    *image = SMapWdtImage();
    ParseWdt(damagedWdt, image.get());
    // A name that is kept must still end inside its buffer, whatever was flipped.
    if (image->hasGlobalMapObj) {
      EXPECT_LT(std::strlen(image->globalMapObjName), 256u);
    }
    WdlAreas areas;
    areas.Parse(damagedWdl);
  }
}
