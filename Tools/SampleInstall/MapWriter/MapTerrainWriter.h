// Writers of the terrain files of a map, from plain records: the world table (.wdt),
// the low-detail heights (.wdl) and the terrain tiles (.adt) with their 256 chunks.
// They are written from the file formats alone and lay every chunk out the way the
// formats describe, so that the tests can take a written file apart byte by byte, and
// damage it, to test the readers. Sizes and counts come from the records: a record
// of the wrong size (a layer's alpha map not 2,048 bytes, a shadow map not 512) is
// written as given, which the damaged fixtures use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MapFormat {
constexpr int kAreasPerSide = 64;
constexpr int kChunksPerSide = 16;
constexpr int kChunkVertices = 145;  // 9 x 9 corners and 8 x 8 cell centres
constexpr int kLowHeights = 545;     // 17 x 17 outer and 16 x 16 inner points
constexpr uint32_t kAreaExists = 0x1;
constexpr uint32_t kWdtGlobalMapObj = 0x1;
constexpr uint32_t kChunkHasShadow = 0x1;
constexpr uint32_t kLayerHasAlpha = 0x100;
constexpr uint32_t kNoEffect = 0xFFFF;
constexpr size_t kMcnkHeaderSize = 128;  // the fields end at 0x74; the rest is zero
constexpr size_t kLiquidRecordSize = 804;
constexpr size_t kAlphaMapSize = 2048;  // 64 x 64 values of 4 bits
constexpr size_t kShadowMapSize = 512;  // 64 x 64 bits
constexpr size_t kSoundEmitterSize = 52;
constexpr float kHalfMapSize = 17066.666f;
constexpr float kChunkEdge = 33.333332f;
constexpr float kAreaEdge = 533.3333f;
}  // namespace MapFormat

// A map-object placement (MODF, 64 bytes), in file space (see the tile format).
struct MapObjPlacementRec {
  uint32_t nameId = 0;
  uint32_t uniqueId = 0;
  float position[3] = {};
  float rotation[3] = {};
  float extentMin[3] = {};
  float extentMax[3] = {};
  uint16_t flags = 0;
  uint16_t doodadSet = 0;
  uint16_t nameSet = 0;
};

// A doodad placement (MDDF, 36 bytes), in file space.
struct MapDoodadPlacementRec {
  uint32_t nameId = 0;
  uint32_t uniqueId = 0;
  float position[3] = {};
  float rotation[3] = {};
  uint16_t scale = 1024;
  uint16_t flags = 0;
};

struct MapWdtRec {
  uint32_t version = 18;
  uint32_t headerFlags = 0;         // the first word of MPHD
  std::vector<uint32_t> areaFlags;  // by area index (ay * 64 + ax); missing entries are 0
  // Written (MWMO, MODF) when headerFlags has kWdtGlobalMapObj.
  std::string globalMapObj;
  MapObjPlacementRec globalPlacement;
};

struct MapWdlArea {
  int ax = 0;
  int ay = 0;
  std::array<int16_t, MapFormat::kLowHeights> heights{};
};

struct MapWdlRec {
  uint32_t version = 0x12;
  std::vector<MapWdlArea> areas;  // written in this order after MAOF
};

struct MapLayerRec {
  uint32_t textureId = 0;
  uint32_t flags = 0;  // kLayerHasAlpha is added when alpha is not empty
  uint32_t effectId = MapFormat::kNoEffect;
  std::vector<uint8_t> alpha;  // kAlphaMapSize bytes, low nibble first; empty: none
};

// One liquid kind's record (MCLQ, 804 bytes).
struct MapLiquidRec {
  float minHeight = 0;
  float maxHeight = 0;
  // Bytes 0-3 of each of the 9 x 9 vertex records: for water and ocean the depth in
  // the low byte, for magma and slime s | t << 16; then the height.
  std::array<uint32_t, 81> lead{};
  std::array<float, 81> heights{};
  std::array<uint8_t, 64> tiles{};  // low four bits the liquid type, 15 none
  uint32_t flowCount = 0;
  std::array<uint8_t, 80> flows{};
};

struct MapChunkRec {
  uint32_t flags = 0;  // kChunkHasShadow and the liquid bits are added from the records
  uint32_t areaId = 0;
  uint16_t holes = 0;  // bit qx + 4 * qy: the 2 x 2-cell block (qx, qy) is a hole
  std::array<uint16_t, 8> layerMap{};
  std::array<uint8_t, 8> detailMask{};
  float position[3] = {};                                  // world X, Y of the chunk's corner and the base height
  std::array<float, MapFormat::kChunkVertices> heights{};  // relative to position[2]
  std::array<std::array<int8_t, 3>, MapFormat::kChunkVertices> normals{};
  std::vector<MapLayerRec> layers;
  std::vector<uint32_t> doodadRefs;  // indices into the tile's doodad placements
  std::vector<uint32_t> mapObjRefs;  // indices into its map-object placements
  std::vector<uint8_t> shadow;       // kShadowMapSize bytes; empty: no shadow map
  std::array<bool, 4> hasLiquid{};   // by kind: water, ocean, magma, slime
  std::array<MapLiquidRec, 4> liquids;
  std::vector<std::array<uint8_t, MapFormat::kSoundEmitterSize>> soundEmitters;
};

struct MapTileRec {
  uint32_t version = 18;
  std::vector<std::string> textures;
  std::vector<std::string> doodadNames;
  std::vector<std::string> mapObjNames;
  std::vector<MapDoodadPlacementRec> doodads;
  std::vector<MapObjPlacementRec> mapObjs;
  std::vector<MapChunkRec> chunks;  // 256, by chunk index (cy * 16 + cx)
};

// Where the tile writer put its chunks: the offset of each chunk's header from the
// start of the file (the MCNK offsets are MCIN's), and the chunk's size with its header.
struct MapTileLayout {
  enum Part { MVER, MHDR, MCIN, MTEX, MMDX, MMID, MWMO, MWID, MDDF, MODF, PartCount };
  std::array<uint32_t, PartCount> offset{};
  std::array<uint32_t, 256> chunkOffset{};
  std::array<uint32_t, 256> chunkSize{};
};

std::vector<uint8_t> MapWriteWdt(const MapWdtRec& wdt);
std::vector<uint8_t> MapWriteWdl(const MapWdlRec& wdl);
// A tile with fewer than 256 chunks writes the missing ones as flat, empty chunks.
std::vector<uint8_t> MapWriteAdt(const MapTileRec& tile, MapTileLayout* layout = nullptr);

// The world position of chunk (cx, cy) of area (ax, ay): the corner with the largest
// coordinates; its vertices run towards smaller X along rows and smaller Y along columns.
void MapChunkCorner(int ax, int ay, int cx, int cy, float* x, float* y);
// The tile file name of area (ax, ay): "<dir>\<name>_<ax>_<ay>.adt".
std::string MapTileName(const std::string& dir, const std::string& name, int ax, int ay);
