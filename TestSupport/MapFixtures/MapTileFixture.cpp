/*
 * Fills in a terrain tile record and passes it to the writer, which returns the bytes of the tile.
 * All 256 chunks get plain terrain first, then chunk 0 alone is given the optional parts.
 */
#include "MapTileFixture.h"

MapTileRec MapTileFixtureRecord(int ax, int ay) {
  MapTileRec tile;
  tile.textures = {"Tileset\\Sample\\Grass.tga", "Tileset\\Sample\\Rock.tga"};
  tile.doodadNames = {"World\\Bush.mdx", "World\\Rock.mdx"};
  tile.mapObjNames = {"World\\Hut.wmo"};
  tile.doodads.resize(2);
  // The first placement uses the second name, so placement and name indices differ.
  tile.doodads[0].nameId = 1;
  tile.doodads[0].uniqueId = 7;
  tile.doodads[1].uniqueId = 8;
  tile.mapObjs.resize(1);
  tile.mapObjs[0].uniqueId = 9;
  tile.chunks.resize(256);
  for (int i = 0; i < 256; ++i) {
    MapChunkRec& chunk = tile.chunks[size_t(i)];
    // Chunks run row by row: i = 35 is column 3 of row 2.
    MapChunkCorner(ax, ay, i % 16, i / 16, &chunk.position[0], &chunk.position[1]);
    chunk.position[2] = float(i);
    chunk.areaId = 12;
    for (int v = 0; v < MapFormat::kChunkVertices; ++v) {
      // Heights climb from 0 to 8 in half steps and start again every 17 vertices.
      chunk.heights[size_t(v)] = float(v % 17) * 0.5f;
      chunk.normals[size_t(v)] = {0, 0, 127};
    }
    chunk.layers.resize(1);
  }
  MapChunkRec& first = tile.chunks[0];
  first.layers.resize(2);
  first.layers[1].textureId = 1;
  first.layers[1].alpha.assign(MapFormat::kAlphaMapSize, 0xA3);
  first.shadow.assign(MapFormat::kShadowMapSize, 0x0F);
  first.hasLiquid[0] = true;
  first.hasLiquid[2] = true;
  first.liquids[0].minHeight = 1;
  first.liquids[2].minHeight = 3;
  first.soundEmitters.resize(2);
  first.soundEmitters[1][0] = 5;
  first.doodadRefs = {0, 1};
  first.mapObjRefs = {0};
  return tile;
}

std::vector<uint8_t> MapTileFixture(int ax, int ay, MapTileLayout* layout) {
  return MapWriteAdt(MapTileFixtureRecord(ax, ay), layout);
}
