// The written files taken apart byte by byte against the formats' layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MapObjWriter.h"
#include "MapTerrainWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes& b, size_t at) {
  // Reports a read past the end and goes on with 0, so a wrong offset fails the test without
  // reading outside the buffer.
  EXPECT_LE(at + 4, b.size());
  if (at + 4 > b.size()) return 0;
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Unlike U32, this throws past the end and so leaves the test at once.
uint16_t U16(const Bytes& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

float F32(const Bytes& b, size_t at) {
  uint32_t bits = U32(b, at);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// The four bytes stored for a tag: its characters in reverse order.
std::string StoredTag(const Bytes& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

// Turns a readable tag into its stored form, for example "MCIN" into "NICM", to compare with
// StoredTag.
std::string Stored(const char* tag) {
  std::string readable(tag);
  return std::string(readable.rbegin(), readable.rend());
}

// A tile whose chunk 17 (cx 1, cy 1) holds every kind of sub-chunk.
MapTileRec RichTile() {
  MapTileRec tile;
  tile.textures = {"Tileset\\A.qep", "Tileset\\B.qep"};
  tile.doodadNames = {"World\\d0.mdx", "World\\d1.mdx"};
  tile.mapObjNames = {"World\\o.wmo"};
  tile.doodads.resize(2);
  // The second doodad carries the marked values, so finding them proves the record size as well as
  // the field offsets.
  tile.doodads[1].uniqueId = 77;
  tile.doodads[1].scale = 2048;
  tile.mapObjs.resize(1);
  tile.mapObjs[0].uniqueId = 99;
  tile.mapObjs[0].nameSet = 5;
  tile.chunks.resize(256);
  MapChunkRec& c = tile.chunks[17];
  c.areaId = 12;
  c.holes = 0x0021;
  c.position[0] = 1;
  c.position[1] = 2;
  c.position[2] = 3;
  // The last of the 145 heights; a shortened or shifted array would lose it.
  c.heights[144] = 7.5f;
  c.normals[0] = {1, -2, 127};
  c.layers.resize(3);
  c.layers[1].textureId = 1;
  // Layer 0 stays without an alpha map. The two others get different bytes so that the border
  // between their maps can be checked.
  c.layers[1].alpha.assign(MapFormat::kAlphaMapSize, 0xA3);
  c.layers[2].alpha.assign(MapFormat::kAlphaMapSize, 0x11);
  c.doodadRefs = {1, 0};
  c.mapObjRefs = {0};
  c.shadow.assign(MapFormat::kShadowMapSize, 0x81);
  // Slot 1 is left out on purpose: the record of slot 2 must then follow that of slot 0 without a
  // gap.
  c.hasLiquid[0] = c.hasLiquid[2] = true;
  c.liquids[2].minHeight = -4;
  c.liquids[2].tiles[63] = 6;
  c.soundEmitters.resize(2);
  c.soundEmitters[1][0] = 0x5E;
  return tile;
}

TEST(MapWriter, TileTopLevelChunksAreReachedThroughMhdr) {
  MapTileLayout layout;
  Bytes b = MapWriteAdt(RichTile(), &layout);
  EXPECT_EQ(StoredTag(b, 0), "REVM");
  EXPECT_EQ(U32(b, 4), 4u);
  EXPECT_EQ(StoredTag(b, 12), "RDHM");  // MHDR right after MVER
  // MVER takes 8 + 4 bytes and MHDR's own tag and size 8 more. The offsets stored in MHDR count
  // from here, not from the start of the file.
  const size_t data = 20;
  const char* tags[] = {"MCIN", "MTEX", "MMDX", "MMID", "MWMO", "MWID", "MDDF", "MODF"};
  for (int i = 0; i < 8; ++i) {
    // The first 4 bytes of the data are skipped, so MCIN's offset is at 24, MTEX's at 28 and so on
    // in the order of tags.
    size_t at = data + U32(b, data + 4 + 4 * size_t(i));
    EXPECT_EQ(StoredTag(b, at), Stored(tags[i])) << tags[i];
    // Needs the enumerators of MapTileLayout to run in the same order as tags.
    EXPECT_EQ(at, layout.offset[size_t(MapTileLayout::MCIN + i)]) << tags[i];
  }
  size_t mcin = data + U32(b, data + 4);
  EXPECT_EQ(U32(b, mcin + 4), 256u * 16);
  for (uint32_t i = 0; i < 256; ++i) {
    // MCIN's offsets, unlike MHDR's, count from the start of the file.
    size_t chunk = U32(b, mcin + 8 + 16 * i);
    ASSERT_EQ(StoredTag(b, chunk), "KNCM") << i;
    // The stored size leaves out the 8 bytes of tag and size; the layout's size includes them.
    EXPECT_EQ(U32(b, chunk + 4) + 8, layout.chunkSize[i]) << i;
    EXPECT_EQ(U32(b, chunk + 8 + 4), i % 16) << i;  // indexX
    EXPECT_EQ(U32(b, chunk + 8 + 8), i / 16) << i;  // indexY
  }
  // The last chunk must end the file, with nothing after it.
  EXPECT_EQ(layout.chunkOffset[255] + layout.chunkSize[255], b.size());

  size_t mtex = layout.offset[MapTileLayout::MTEX];
  // Two names of 13 characters, each with its zero: 2 x 14 = 28, and the second starts at 14.
  EXPECT_EQ(U32(b, mtex + 4), 28u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[mtex + 8 + 14])), "Tileset\\B.qep");
  size_t mmid = layout.offset[MapTileLayout::MMID];
  EXPECT_EQ(U32(b, mmid + 4), 8u);
  EXPECT_EQ(U32(b, mmid + 12), 13u);  // "World\d0.mdx" and its zero
  size_t mddf = layout.offset[MapTileLayout::MDDF];
  EXPECT_EQ(U32(b, mddf + 4), 2u * 36);
  // Skips the 8-byte chunk header and the first 36-byte record, then reads uniqueId at 4 and,
  // below, scale at 32.
  EXPECT_EQ(U32(b, mddf + 8 + 36 + 4), 77u);
  EXPECT_EQ(U16(b, mddf + 8 + 36 + 32), 2048u);
  size_t modf = layout.offset[MapTileLayout::MODF];
  EXPECT_EQ(U32(b, modf + 4), 64u);
  EXPECT_EQ(U32(b, modf + 8 + 4), 99u);
  EXPECT_EQ(U16(b, modf + 8 + 60), 5u);  // nameSet
}

TEST(MapWriter, ChunkHeaderPointsAtEverySubChunk) {
  MapTileLayout layout;
  Bytes b = MapWriteAdt(RichTile(), &layout);
  size_t mcnk = layout.chunkOffset[17];
  size_t head = mcnk + 8;
  // Liquid slot i sets bit 4 << i: slot 0 gives 0x4 and slot 2 gives 0x10.
  EXPECT_EQ(U32(b, head + 0x00), 0x1u | 0x4u | 0x10u);  // shadow, water, magma
  EXPECT_EQ(U32(b, head + 0x0C), 3u);
  EXPECT_EQ(U32(b, head + 0x10), 2u);
  EXPECT_EQ(U32(b, head + 0x34), 12u);
  EXPECT_EQ(U32(b, head + 0x38), 1u);
  EXPECT_EQ(U16(b, head + 0x3C), 0x21u);
  EXPECT_EQ(U32(b, head + 0x5C), 2u);
  EXPECT_EQ(F32(b, head + 0x68), 1.0f);
  EXPECT_EQ(F32(b, head + 0x70), 3.0f);

  // field is where the chunk header keeps the sub-chunk's offset. The rows follow the order in the
  // file, which differs from that of the header fields: MCSH (0x2C) comes before MCAL (0x24).
  struct Sub {
    size_t field;
    const char* tag;
    uint32_t size;
  } subs[] = {
      {0x14, "MCVT", 145 * 4}, {0x18, "MCNR", 145 * 3},  {0x1C, "MCLY", 3 * 16},  {0x20, "MCRF", 3 * 4},
      {0x2C, "MCSH", 512},     {0x24, "MCAL", 2 * 2048}, {0x60, "MCLQ", 2 * 804}, {0x58, "MCSE", 2 * 52},
  };
  size_t expected = head + MapFormat::kMcnkHeaderSize;
  for (const Sub& s : subs) {
    // These offsets count from the MCNK tag itself, 8 bytes before head.
    size_t at = mcnk + U32(b, head + s.field);
    EXPECT_EQ(at, expected) << s.tag;  // in file order, one after another
    EXPECT_EQ(StoredTag(b, at), Stored(s.tag)) << s.tag;
    EXPECT_EQ(U32(b, at + 4), s.size) << s.tag;
    expected = at + 8 + U32(b, at + 4);
  }
  EXPECT_EQ(expected, mcnk + layout.chunkSize[17]);

  size_t mcvt = mcnk + U32(b, head + 0x14) + 8;
  EXPECT_EQ(F32(b, mcvt + 144 * 4), 7.5f);
  size_t mcnr = mcnk + U32(b, head + 0x18) + 8;
  EXPECT_EQ(int8_t(b[mcnr + 1]), -2);
  // Layers: the alpha flag and offsets into MCAL for the layers with alpha maps.
  size_t mcly = mcnk + U32(b, head + 0x1C) + 8;
  // Layer 0 has no alpha map, so its flags stay 0; no effect was set for it either, which is
  // written as 0xFFFF.
  EXPECT_EQ(U32(b, mcly + 4), 0u);
  EXPECT_EQ(U32(b, mcly + 12), 0xFFFFu);
  EXPECT_EQ(U32(b, mcly + 16), 1u);
  EXPECT_EQ(U32(b, mcly + 16 + 4), 0x100u);
  EXPECT_EQ(U32(b, mcly + 16 + 8), 0u);
  // Layer 2's map starts one 2048-byte map after layer 1's, whose offset is 0.
  EXPECT_EQ(U32(b, mcly + 32 + 8), 2048u);
  size_t mcal = mcnk + U32(b, head + 0x24) + 8;
  // The last byte of the first map and the first byte of the second.
  EXPECT_EQ(b[mcal + 2047], 0xA3);
  EXPECT_EQ(b[mcal + 2048], 0x11);
  size_t mcrf = mcnk + U32(b, head + 0x20) + 8;
  // Doodad references come first, in the order given (1, 0); the map object's reference follows as
  // the third entry.
  EXPECT_EQ(U32(b, mcrf), 1u);
  EXPECT_EQ(U32(b, mcrf + 8), 0u);
  // Liquids: the magma record follows the water record 804 bytes later.
  size_t mclq = mcnk + U32(b, head + 0x60) + 8;
  EXPECT_EQ(F32(b, mclq + 804), -4.0f);
  // Within a record, 8 bytes of minimum and maximum height and 81 vertices of 8 bytes precede the
  // tiles; 63 is the last tile.
  EXPECT_EQ(b[mclq + 804 + 8 + 81 * 8 + 63], 6);
  size_t mcse = mcnk + U32(b, head + 0x58) + 8;
  EXPECT_EQ(b[mcse + 52], 0x5E);
}

TEST(MapWriter, ChunkWithoutOptionalDataKeepsEmptySubChunks) {
  MapTileLayout layout;
  Bytes b = MapWriteAdt(MapTileRec{}, &layout);
  // The record passed in lists no chunks, yet the tile must still hold chunk 200 with default
  // contents.
  size_t mcnk = layout.chunkOffset[200];
  EXPECT_EQ(U32(b, mcnk + 8), 0u);
  // Each header field must still lead to a sub-chunk, one whose size is 0.
  for (size_t field : {size_t(0x1C), size_t(0x20), size_t(0x2C), size_t(0x24), size_t(0x60), size_t(0x58)})
    EXPECT_EQ(U32(b, mcnk + U32(b, mcnk + 8 + field) + 4), 0u) << field;
}

TEST(MapWriter, WorldTableAndLowDetailLayouts) {
  MapWdtRec wdt;
  wdt.areaFlags.assign(4096, 0);
  // Indexed ay * 64 + ax, so this is ax 31, ay 32. Unequal coordinates reveal an exchange of the
  // two.
  wdt.areaFlags[32 * 64 + 31] = MapFormat::kAreaExists;
  Bytes w = MapWriteWdt(wdt);
  EXPECT_EQ(StoredTag(w, 0), "REVM");
  EXPECT_EQ(StoredTag(w, 12), "DHPM");
  EXPECT_EQ(U32(w, 16), 32u);
  EXPECT_EQ(StoredTag(w, 52), "NIAM");
  EXPECT_EQ(U32(w, 56), 32768u);
  // MVER (12), MPHD (8 + 32) and MAIN's tag and size (8) make 60; each area then takes 8 bytes.
  EXPECT_EQ(U32(w, 60 + 8 * (32 * 64 + 31)), 1u);
  EXPECT_EQ(w.size(), 60u + 32768);

  wdt.headerFlags = MapFormat::kWdtGlobalMapObj;
  wdt.globalMapObj = "World\\g.wmo";
  wdt.globalPlacement.uniqueId = 5;
  w = MapWriteWdt(wdt);
  size_t mwmo = 60 + 32768;
  EXPECT_EQ(StoredTag(w, mwmo), "OMWM");
  // "World\g.wmo" is 11 characters and a zero, so MODF starts 8 + 12 = 20 bytes after MWMO.
  EXPECT_EQ(U32(w, mwmo + 4), 12u);
  EXPECT_EQ(StoredTag(w, mwmo + 20), "FDOM");
  EXPECT_EQ(U32(w, mwmo + 24), 64u);
  EXPECT_EQ(U32(w, mwmo + 32), 5u);

  MapWdlRec wdl;
  wdl.areas.resize(2);
  wdl.areas[0].ax = 32;
  wdl.areas[0].ay = 31;
  wdl.areas[1].ax = 1;
  // The last of 17 x 17 + 16 x 16 = 545 heights, which take 1090 bytes.
  wdl.areas[1].heights[544] = -9;
  Bytes l = MapWriteWdl(wdl);
  EXPECT_EQ(U32(l, 8), 0x12u);
  EXPECT_EQ(StoredTag(l, 12), "FOAM");
  EXPECT_EQ(U32(l, 16), 16384u);
  // The table holds one 4-byte offset per area, counted from the start of the file.
  size_t first = U32(l, 20 + 4 * (31 * 64 + 32));
  size_t second = U32(l, 20 + 4 * 1);
  EXPECT_EQ(first, 20u + 16384);
  // Area data follows the order of the list, not of the table: table entry 1 points behind entry
  // 31 * 64 + 32 = 2016.
  EXPECT_EQ(second, first + 8 + 1090);
  EXPECT_EQ(StoredTag(l, second), "ERAM");
  EXPECT_EQ(int16_t(U16(l, second + 8 + 544 * 2)), -9);
  // An area that is not in the list keeps offset 0.
  EXPECT_EQ(U32(l, 20), 0u);
  EXPECT_EQ(l.size(), second + 8 + 1090);
}

TEST(MapWriter, MapObjectRootChunksInFixedOrder) {
  WmoRootRec root;
  root.ambient = 0x11223344;
  root.materials.resize(2);
  root.materials[0].texture1 = "T\\a.qep";
  // The same name in another material and another field, so the writer has to share one stored
  // string between them.
  root.materials[1].texture2 = "T\\a.qep";
  root.groups.resize(2);
  root.groups[0].name = "hall";
  root.groups[1].name = "cellar";
  root.groups[1].flags = MapObjFormat::kGroupExterior;
  root.doodads.resize(1);
  root.doodads[0].model = "m.mdx";
  Bytes b = MapWriteWmoRoot(root);
  // The string chunks begin with an empty name of one byte: MOTX is 1 + 8 = 9, and MOGN is 1 + 5 +
  // 7 = 13, which puts "cellar" at 6.
  const struct {
    const char* tag;
    uint32_t size;
  } order[] = {{"MVER", 4}, {"MOHD", 64}, {"MOTX", 9}, {"MOMT", 128}, {"MOGN", 13}, {"MOGI", 64},
               {"MOSB", 1}, {"MOPV", 0},  {"MOPT", 0}, {"MOPR", 0},   {"MOVV", 0},  {"MOVB", 0},
               {"MOLT", 0}, {"MODS", 0},  {"MODN", 7}, {"MODD", 40},  {"MFOG", 0}};
  size_t at = 0;
  for (const auto& c : order) {
    EXPECT_EQ(StoredTag(b, at), Stored(c.tag)) << c.tag;
    EXPECT_EQ(U32(b, at + 4), c.size) << c.tag;
    at += 8 + U32(b, at + 4);
  }
  EXPECT_EQ(at, b.size());  // no MCVP
  EXPECT_EQ(U32(b, 20 + 28), 0x11223344u);
  // Both materials name the one stored texture; an empty name is offset 0.
  size_t momt = 12 + 72 + 17 + 8;  // its data
  EXPECT_EQ(U32(b, momt + 12), 1u);
  EXPECT_EQ(U32(b, momt + 24), 0u);
  EXPECT_EQ(U32(b, momt + 64 + 24), 1u);
  EXPECT_EQ(MapWmoGroupNameOffset(root, 1), 6u);
  EXPECT_EQ(MapWmoGroupFileName("World\\Bar.wmo", 1), "World\\Bar_001.wmo");
}

TEST(MapWriter, MapObjectGroupLayoutAndOptionalChunks) {
  WmoGroupRec g;
  g.flags = MapObjFormat::kGroupExterior;
  g.extBatchCount = 1;
  g.faces = {{{0, 0}}};
  g.indices = {0, 1, 2};
  g.vertices.resize(3);
  g.normals.resize(3);
  g.texCoords.resize(3);
  g.batches.resize(1);
  g.batches[0].indexCount = 3;
  g.hasLiquid = true;
  g.liquid.xverts = g.liquid.yverts = 2;
  g.liquid.xtiles = g.liquid.ytiles = 1;
  g.liquid.heights.assign(4, 1.5f);
  g.liquid.tiles = {0x0F};
  g.liquid.sizeField = 0;  // unused by readers; the next chunk follows the tiles
  g.stripIndices = {0, 1, 2};
  g.stripBatches = {{0, 3}};
  Bytes b = MapWriteWmoGroup(g);
  EXPECT_EQ(StoredTag(b, 0), "REVM");
  EXPECT_EQ(U32(b, 8), 17u);
  EXPECT_EQ(StoredTag(b, 12), "PGOM");
  // MOGP encloses all the chunks after it, so its size runs from byte 20 to the end of the file.
  EXPECT_EQ(U32(b, 16), b.size() - 20);
  // Only the exterior flag was set above; the writer adds the other two because the group has a
  // liquid and strips.
  EXPECT_EQ(U32(b, 20 + 8), MapObjFormat::kGroupExterior | MapObjFormat::kGroupLiquid | MapObjFormat::kGroupStrips);
  EXPECT_EQ(U16(b, 20 + 44), 1u);
  const struct {
    const char* tag;
    uint32_t size;
  } order[] = {{"MOPY", 2},  {"MOVI", 6}, {"MOVT", 36}, {"MONR", 36}, {"MOTV", 24},
               {"MOBA", 24}, {"MLIQ", 0}, {"MORI", 6},  {"MORB", 8}};
  // MVER 12, MOGP's tag and size 8 and its 68-byte header come before the first nested chunk.
  size_t at = 88;
  for (const auto& c : order) {
    EXPECT_EQ(StoredTag(b, at), Stored(c.tag)) << c.tag;
    EXPECT_EQ(U32(b, at + 4), c.size) << c.tag;
    // MLIQ is stored with size 0 here, so its real length is worked out: a 30-byte header, four
    // vertices of 8 bytes and one tile, 63 in all.
    at += 8 + (c.size ? c.size : 30 + 4 * 8 + 1);
  }
  EXPECT_EQ(at, b.size());
}

}  // namespace
