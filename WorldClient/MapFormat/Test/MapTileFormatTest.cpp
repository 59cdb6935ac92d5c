/*
 * Exercises the tile and chunk readers on tiles that MapTileFixture builds in memory, using the
 * positions it reports to find the words to damage. Intact tiles must yield the expected counts
 * and pointers. The two parameterized suites overwrite a single word per case and expect refusal
 * with the exact failure text. The remaining tests cover truncated record counts, layer fields and
 * the two name helpers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MapAreaFormat.h"
#include "MapChunkFormat.h"
#include "MapTileFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the word because at need not be aligned; the caller must leave four bytes from at within
// the vector.
void PutU32(Bytes& bytes, size_t at, uint32_t value) { memcpy(&bytes[at], &value, 4); }

bool Locate(const Bytes& tile, SMAreaLayout* layout, const char** failure) {
  return MapAreaLocateChunks(tile.data(), uint32_t(tile.size()), layout, failure);
}

// Goes through MCIN as a loader would, turning the index into a place row by row: index 17 is cx
// 1, cy 1. The texture count is fixed at 2, so texture ids 0 and 1 are the valid ones.
bool LocateChunk(const Bytes& tile, const SMAreaLayout& area, uint32_t index, SMChunkLayout* chunk,
                 const char** failure) {
  uint32_t offset = MapRead<uint32_t>(area.mcin + index * sizeof(SMChunkInfo));
  return MapChunkLocate(tile.data(), uint32_t(tile.size()), offset, index % 16, index / 16, 2, chunk, failure);
}

TEST(MapTileFormat, WrittenTileLocatesWithEveryCount) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(31, 32, &written);
  SMAreaLayout area;
  const char* failure = nullptr;
  ASSERT_TRUE(Locate(tile, &area, &failure)) << failure;
  // The layout points at data, while the fixture reports the tag's position; the 8 bytes between
  // are the tag and the size.
  EXPECT_EQ(area.mcin, tile.data() + written.offset[MapTileLayout::MCIN] + 8);
  EXPECT_EQ(std::string(area.mtex), "Tileset\\Sample\\Grass.tga");
  EXPECT_EQ(area.mddfCount, 2u);
  EXPECT_EQ(area.modfCount, 1u);
  EXPECT_EQ(area.mmidCount, 2u);
  EXPECT_EQ(area.mwidCount, 1u);
  EXPECT_STREQ(MapAreaNameAt(area.mmdx, area.mmdxSize, area.mmid, area.mmidCount, 1), "World\\Rock.mdx");
  EXPECT_STREQ(MapAreaNameAt(area.mwmo, area.mwmoSize, area.mwid, area.mwidCount, 0), "World\\Hut.wmo");
  // All 256 chunks are checked, so an entry with swapped or shifted indices would fail at its own
  // number, which the message prints.
  for (uint32_t i = 0; i < 256; ++i) {
    SMChunkLayout chunk;
    ASSERT_TRUE(LocateChunk(tile, area, i, &chunk, &failure)) << i << ": " << failure;
    // Unlike the area pointers, block points at the tag itself, so nothing is added.
    EXPECT_EQ(chunk.block, tile.data() + written.chunkOffset[i]);
  }
  SMChunkLayout first;
  ASSERT_TRUE(LocateChunk(tile, area, 0, &first, &failure));
  // The mask 0x3C covers the four liquid bits 0x04, 0x08, 0x10 and 0x20; 0x14 means kinds 0 and 2
  // are present.
  EXPECT_EQ(first.header.flags & 0x3C, 0x14u);
  EXPECT_EQ(MapChunkLiquidCount(first.header.flags), 2u);
  EXPECT_EQ(first.header.nLayers, 2u);
  EXPECT_EQ(first.header.nDoodadRefs, 2u);
  EXPECT_EQ(first.header.nMapObjRefs, 1u);
  EXPECT_EQ(first.header.nSndEmitters, 2u);
  ASSERT_NE(first.mcsh, nullptr);
  EXPECT_EQ(first.mcsh[0], 0x0F);
  SMChunkLayout plain;
  ASSERT_TRUE(LocateChunk(tile, area, 1, &plain, &failure));
  EXPECT_EQ(plain.mcsh, nullptr) << "no shadow flag, no shadow map";
}

// The record count is the chunk size divided by the record size: the bytes that make
// no whole record are not read.
TEST(MapTileFormat, PlacementCountsTruncate) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(0, 0, &written);
  // Adding 4 skips the tag and reaches the size word. 40 bytes hold one 36-byte doodad record with
  // 4 left over, and 100 bytes hold one 64-byte map-object record with 36 left over.
  PutU32(tile, written.offset[MapTileLayout::MDDF] + 4, 40);
  PutU32(tile, written.offset[MapTileLayout::MODF] + 4, 100);
  SMAreaLayout area;
  const char* failure = nullptr;
  ASSERT_TRUE(Locate(tile, &area, &failure)) << failure;
  EXPECT_EQ(area.mddfCount, 1u);
  EXPECT_EQ(area.modfCount, 1u);
}

// One damaged word in an otherwise intact tile, and the reason the reader must give for it.
struct AreaFault {
  const char* name;
  int part;   // MapTileLayout part whose header is damaged
  int field;  // 0: the tag, 1: the size, 2: the MHDR offset of the part
  uint32_t value;
  const char* failure;
};

class MapTileAreaFaults : public testing::TestWithParam<AreaFault> {};

// Selects the word from the case: field 2 changes where MHDR points, while 0 and 1 change the
// chunk's own header in place.
TEST_P(MapTileAreaFaults, AreRefusedWithTheirReason) {
  const AreaFault& fault = GetParam();
  MapTileLayout written;
  Bytes tile = MapTileFixture(0, 0, &written);
  uint32_t at = written.offset[size_t(fault.part)];
  if (fault.field == 2) {
    // Skips MHDR's tag and size, then its flags word: MCIN's offset is 4 bytes into the data and
    // MTEX's is 8. This needs the parts from MCIN onward to be numbered in the order of
    // SMAreaHeader's fields.
    size_t field = written.offset[MapTileLayout::MHDR] + 8 + 4 * size_t(fault.part - MapTileLayout::MCIN + 1);
    PutU32(tile, field, fault.value);
  } else {
    PutU32(tile, at + 4 * uint32_t(fault.field), fault.value);
  }
  SMAreaLayout area;
  const char* failure = nullptr;
  EXPECT_FALSE(Locate(tile, &area, &failure));
  EXPECT_STREQ(failure, fault.failure);
}

// The values sit at limits or use a wrong tag. MhdrShort is one byte under the 36 of SMAreaHeader,
// and McinShort's 4080 bytes lack one entry of 256. MtexOffsetZero leads to MHDR's first data
// byte, where no MTEX tag stands. The sizes near 0xFFFFFFFF would wrap in a 32-bit sum.
INSTANTIATE_TEST_SUITE_P(
    Table, MapTileAreaFaults,
    testing::Values(
        AreaFault{"MverTag", MapTileLayout::MVER, 0, 0, "no MVER at the start"},
        AreaFault{"MverSizePastTile", MapTileLayout::MVER, 1, 0xFFFFFFF0u, "no MVER at the start"},
        AreaFault{"MhdrTag", MapTileLayout::MHDR, 0, MAP_TAG('M', 'C', 'I', 'N'), "no MHDR after MVER"},
        AreaFault{"MhdrShort", MapTileLayout::MHDR, 1, 35, "no MHDR after MVER"},
        AreaFault{"McinOffsetPastTile", MapTileLayout::MCIN, 2, 0x7FFFFFFFu, "MCIN missing or outside the tile"},
        AreaFault{"McinOffsetWraps", MapTileLayout::MCIN, 2, 0xFFFFFFF8u, "MCIN missing or outside the tile"},
        AreaFault{"McinShort", MapTileLayout::MCIN, 1, 255 * 16, "MCIN missing or outside the tile"},
        AreaFault{"MtexOffsetZero", MapTileLayout::MTEX, 2, 0, "MTEX missing or outside the tile"},
        AreaFault{"MmdxTag", MapTileLayout::MMDX, 0, 0, "MMDX missing or outside the tile"},
        AreaFault{"MmidSizePastTile", MapTileLayout::MMID, 1, 0x10000000u, "MMID missing or outside the tile"},
        AreaFault{"MwmoTag", MapTileLayout::MWMO, 0, MAP_TAG('M', 'W', 'I', 'D'), "MWMO missing or outside the tile"},
        AreaFault{"MwidSizePastTile", MapTileLayout::MWID, 1, 0xFFFFFFFFu, "MWID missing or outside the tile"},
        AreaFault{"MddfTag", MapTileLayout::MDDF, 0, 0, "MDDF missing or outside the tile"},
        AreaFault{"ModfSizePastTile", MapTileLayout::MODF, 1, 0x00FFFFFFu, "MODF missing or outside the tile"}),
    [](const testing::TestParamInfo<AreaFault>& info) { return std::string(info.param.name); });

// One overwritten word in the first chunk's MCNK header; field counts from the header's start,
// after the tag and size.
struct ChunkFault {
  const char* name;
  size_t field;  // offset in the MCNK header
  uint32_t value;
  const char* failure;
};

class MapTileChunkFaults : public testing::TestWithParam<ChunkFault> {};

// The area must still locate, because the damage lies inside an MCNK block that
// MapAreaLocateChunks does not open. Loading chunk 1 afterwards shows that the refusal stays with
// chunk 0.
TEST_P(MapTileChunkFaults, RefuseTheChunkAlone) {
  const ChunkFault& fault = GetParam();
  MapTileLayout written;
  Bytes tile = MapTileFixture(0, 0, &written);
  PutU32(tile, written.chunkOffset[0] + 8 + fault.field, fault.value);
  SMAreaLayout area;
  const char* failure = nullptr;
  ASSERT_TRUE(Locate(tile, &area, &failure));
  SMChunkLayout chunk;
  EXPECT_FALSE(LocateChunk(tile, area, 0, &chunk, &failure));
  EXPECT_STREQ(failure, fault.failure);
  EXPECT_TRUE(LocateChunk(tile, area, 1, &chunk, &failure)) << "the next chunk still loads";
}

// Most rows raise a count beyond the data or misplace an offset. Five layers break the limit
// itself, while four pass it but need 64 bytes of MCLY. Flags 0x1D keep the shadow bit and set
// three liquid kinds, which need 3 × 804 = 2412 bytes. MapObjRefsHuge gives a reference count
// whose byte size only fits in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, MapTileChunkFaults,
    testing::Values(ChunkFault{"IndexX", 0x04, 3, "indexX or indexY differs from the chunk's place"},
                    ChunkFault{"IndexY", 0x08, 1, "indexX or indexY differs from the chunk's place"},
                    ChunkFault{"FiveLayers", 0x0C, 5, "more than four layers"},
                    ChunkFault{"LayersPastMcly", 0x0C, 4, "MCLY missing or short"},
                    ChunkFault{"DoodadRefsPastMcrf", 0x10, 3, "MCRF missing or short"},
                    ChunkFault{"MapObjRefsHuge", 0x38, 0x40000000u, "MCRF missing or short"},
                    ChunkFault{"HeightsPastTile", 0x14, 0xFFFFFFF0u, "MCVT missing or short"},
                    ChunkFault{"NormalsOffsetWrong", 0x18, 0x80, "MCNR missing or short"},
                    ChunkFault{"ShadowOffsetWrong", 0x2C, 0x80, "MCSH missing or short"},
                    ChunkFault{"AlphaPastTile", 0x24, 0x7FFFFFFFu, "MCAL missing or outside the tile"},
                    ChunkFault{"ThreeLiquidKinds", 0x00, 0x1D, "MCLQ missing or short"},
                    ChunkFault{"EmittersPastMcse", 0x5C, 3, "MCSE missing or short"}),
    [](const testing::TestParamInfo<ChunkFault>& info) { return std::string(info.param.name); });

// Changes fields of the second layer in copies of one intact tile, so each fault is seen alone.
TEST(MapTileFormat, LayerFieldsAreCheckedAgainstTheTile) {
  MapTileLayout written;
  Bytes tile = MapTileFixture(0, 0, &written);
  SMAreaLayout area;
  SMChunkLayout chunk;
  const char* failure = nullptr;
  ASSERT_TRUE(Locate(tile, &area, &failure));
  ASSERT_TRUE(LocateChunk(tile, area, 0, &chunk, &failure));
  // Turns the pointer into an offset, since the copies made below have their own storage;
  // area.mcin still reads the unchanged original.
  size_t second = size_t(chunk.mcly - tile.data()) + sizeof(SMLayer);
  Bytes texture = tile;
  // Writes textureId, the entry's first word; 2 is the first id past the two textures that
  // LocateChunk passes.
  PutU32(texture, second, 2);
  EXPECT_FALSE(LocateChunk(texture, area, 0, &chunk, &failure));
  EXPECT_STREQ(failure, "a layer's texture id is past the tile's textures");
  Bytes alpha = tile;
  // Writes offsAlpha, 8 bytes into the entry. A shift of one byte is enough to push the 2048-byte
  // map past MCAL.
  PutU32(alpha, second + 8, 1);
  EXPECT_FALSE(LocateChunk(alpha, area, 0, &chunk, &failure));
  EXPECT_STREQ(failure, "a layer's alpha map is outside MCAL");
  // Clears props in the same copy, so the bad offset is still there and only the flag decides.
  PutU32(alpha, second + 4, 0);
  EXPECT_TRUE(LocateChunk(alpha, area, 0, &chunk, &failure)) << "no alpha flag: the offset is not read";
}

TEST(MapTileFormat, NamesNeedTheirIndexOffsetAndZero) {
  // Six bytes in all: "ab" at 0, its zero at 2, "cd" at 3 and the final zero at 5.
  const char names[] = "ab\0cd";  // the second name's zero is the array's
  uint8_t offsets[12];
  uint32_t values[3] = {0, 3, 6};
  memcpy(offsets, values, sizeof(offsets));
  EXPECT_STREQ(MapAreaNameAt(names, 6, offsets, 3, 0), "ab");
  EXPECT_STREQ(MapAreaNameAt(names, 6, offsets, 3, 1), "cd");
  // With 5 bytes the last zero falls outside, so "cd" is refused although the array does hold its
  // zero.
  EXPECT_EQ(MapAreaNameAt(names, 5, offsets, 3, 1), nullptr) << "no zero inside the chunk";
  EXPECT_EQ(MapAreaNameAt(names, 6, offsets, 3, 2), nullptr) << "offset past the names";
  // Index 2 equals the count, the first index refused; the offset stored there is not read.
  EXPECT_EQ(MapAreaNameAt(names, 6, offsets, 2, 2), nullptr) << "index past the table";
  EXPECT_EQ(MapAreaNameAt(names, 0, offsets, 3, 0), nullptr);
}

// With specular terrain a texture's name gets "_s" before its last '.'.
TEST(MapTileFormat, SpecularNamesInsertBeforeTheLastDot) {
  // size is the capacity claimed for the output, which may be smaller than the real buffer to test
  // the limit.
  struct Case {
    const char* name;
    const char* specular;  // null: none
    size_t size;
  } cases[] = {
      {"Tileset\\Grass.qep", "Tileset\\Grass_s.qep", 260},
      {"Tileset\\a.b\\Grass", "Tileset\\a_s.b\\Grass", 260},
      {"Tileset\\Grass", nullptr, 260},
      {"a.b", "a_s.b", 6},  // just fits with its zero
      {"a.b", nullptr, 5},
  };
  for (const Case& c : cases) {
    char out[260];
    bool made = MapAreaSpecularName(c.name, out, c.size);
    EXPECT_EQ(made, c.specular != nullptr) << c.name;
    // Compares only when a name was made and expected; after a refusal out has not been written.
    if (made && c.specular) {
      EXPECT_STREQ(out, c.specular);
    }
  }
}

}  // namespace
