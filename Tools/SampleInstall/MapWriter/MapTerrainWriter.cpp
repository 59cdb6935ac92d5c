/*
 * Serialises plain map records into the bytes of three file kinds through a growing MapBytes
 * buffer, which each writer hands back with Take. Chunks are opened with BeginChunk, filled, and
 * closed with EndChunk, whose argument is the position of the chunk's 8-byte header. Offsets that
 * point forward are first written as zeros and patched with SetU32 once the target's place is
 * known, so the order of writing is the file layout. The tile writer is the deepest path: it lays
 * out the name and placement chunks, then calls PutChunk 256 times and records where each result
 * landed.
 */
#include "MapTerrainWriter.h"

#include <cstdio>

#include "MapBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The closing zero pads the three 16-bit fields to a fourth, which brings the entry to 8 + 48 + 8
// = 64 bytes. A reader finds entry n by that stride.
void PutObjPlacement(MapBytes& out, const MapObjPlacementRec& p) {
  out.U32(p.nameId);
  out.U32(p.uniqueId);
  for (float v : p.position) out.F32(v);
  for (float v : p.rotation) out.F32(v);
  for (float v : p.extentMin) out.F32(v);
  for (float v : p.extentMax) out.F32(v);
  out.U16(p.flags);
  out.U16(p.doodadSet);
  out.U16(p.nameSet);
  out.U16(0);
}

void PutDoodadPlacement(MapBytes& out, const MapDoodadPlacementRec& p) {
  out.U32(p.nameId);
  out.U32(p.uniqueId);
  for (float v : p.position) out.F32(v);
  for (float v : p.rotation) out.F32(v);
  out.U16(p.scale);
  out.U16(p.flags);
}

// The names one after another and the offset of each from the first; answers where
// the offsets' chunk begins.
size_t PutNamesWithOffsets(MapBytes& out, const char* namesTag, const char* offsetsTag,
                           const std::vector<std::string>& names) {
  // The offsets go to a side buffer because their chunk follows the names. Each step adds one byte
  // for the terminator: names of 4 and 6 characters get offsets 0 and 5, and a third would start
  // at 12.
  MapBytes offsets;
  uint32_t at = 0;
  for (const std::string& name : names) {
    offsets.U32(at);
    at += uint32_t(name.size() + 1);
  }
  size_t header = out.BeginChunk(namesTag);
  out.Texts(names);
  out.EndChunk(header);
  // Taken before the offsets' chunk is appended, so it is the position of that chunk's header.
  size_t offsetsAt = out.Size();
  out.Chunk(offsetsTag, offsets.Data());
  return offsetsAt;
}

void PutLiquid(MapBytes& out, const MapLiquidRec& liquid) {
  out.F32(liquid.minHeight);
  out.F32(liquid.maxHeight);
  // Depth word and height alternate for each vertex, 8 bytes a pair. The record adds up to 8 + 81
  // * 8 + 64 + 4 + 80 = 804 bytes.
  for (size_t i = 0; i < liquid.heights.size(); ++i) {
    out.U32(liquid.lead[i]);
    out.F32(liquid.heights[i]);
  }
  out.Raw(liquid.tiles.data(), liquid.tiles.size());
  out.U32(liquid.flowCount);
  out.Raw(liquid.flows.data(), liquid.flows.size());
}

// Header fields of an MCNK block, as offsets from the start of the header.
enum McnkField : size_t {
  // These values must agree with the order in which PutChunk writes the header; moving a field
  // there means changing its offset here, or the patches land on other fields.
  kFlags = 0x00,
  kNumLayers = 0x0C,
  kOfsMcvt = 0x14,
  kOfsMcnr = 0x18,
  kOfsMcly = 0x1C,
  kOfsMcrf = 0x20,
  kOfsMcal = 0x24,
  kSizeMcal = 0x28,
  kOfsMcsh = 0x2C,
  kSizeMcsh = 0x30,
  kOfsMcse = 0x58,
  kOfsMclq = 0x60,
  kSizeMclq = 0x64,
};

// Writes one MCNK: a 128-byte header, then the sub-chunks. The index gives the column and row, so
// 35 becomes column 3, row 2.
void PutChunk(MapBytes& out, const MapChunkRec& chunk, uint32_t index) {
  size_t start = out.BeginChunk("MCNK");
  size_t head = out.Size();
  uint32_t flags = chunk.flags;
  if (!chunk.shadow.empty()) flags |= MapFormat::kChunkHasShadow;
  // Kinds 0 to 3 set bits 0x4, 0x8, 0x10 and 0x20, so the flags always tell which liquid records
  // follow in MCLQ.
  for (uint32_t kind = 0; kind < 4; ++kind)
    if (chunk.hasLiquid[kind]) flags |= 4u << kind;
  out.U32(flags);
  out.U32(index % 16);
  out.U32(index / 16);
  out.U32(uint32_t(chunk.layers.size()));
  out.U32(uint32_t(chunk.doodadRefs.size()));
  out.Zeros(0x34 - 0x14);  // the sub-chunk offsets, filled below
  out.U32(chunk.areaId);
  out.U32(uint32_t(chunk.mapObjRefs.size()));
  out.U16(chunk.holes);
  out.U16(0);
  for (uint16_t row : chunk.layerMap) out.U16(row);
  out.Raw(chunk.detailMask.data(), chunk.detailMask.size());
  out.U32(0);  // ofsMCSE
  out.U32(uint32_t(chunk.soundEmitters.size()));
  out.Zeros(8);  // ofsMCLQ and its size
  for (float v : chunk.position) out.F32(v);
  // Pads whatever the fields left over; they end at 0x74, so 12 zero bytes follow. The first
  // sub-chunk therefore starts 8 + 128 = 136 bytes into the MCNK.
  out.Zeros(MapFormat::kMcnkHeaderSize - (out.Size() - head));

  // Sub-chunk offsets count from the MCNK's own header, 8 bytes before head, while the fields
  // being patched are addressed from head. The two bases must not be mixed.
  auto here = [&]() { return uint32_t(out.Size() - start); };
  auto field = [&](size_t at, uint32_t value) { out.SetU32(head + at, value); };

  field(kOfsMcvt, here());
  size_t sub = out.BeginChunk("MCVT");
  for (float h : chunk.heights) out.F32(h);
  out.EndChunk(sub);

  field(kOfsMcnr, here());
  sub = out.BeginChunk("MCNR");
  for (const auto& n : chunk.normals)
    for (int8_t c : n) out.U8(uint8_t(c));
  out.EndChunk(sub);

  // Alpha maps follow one another in MCAL in layer order.
  field(kOfsMcly, here());
  sub = out.BeginChunk("MCLY");
  uint32_t alphaOffset = 0;
  for (const MapLayerRec& layer : chunk.layers) {
    out.U32(layer.textureId);
    out.U32(layer.flags | (layer.alpha.empty() ? 0u : MapFormat::kLayerHasAlpha));
    // With a bare base layer and two layers of 2,048 alpha bytes, the offsets are 0, 0 and 2,048.
    // The running sum ends as the size of MCAL's data, so this loop has to run before that size is
    // stored.
    out.U32(layer.alpha.empty() ? 0u : alphaOffset);
    out.U32(layer.effectId);
    alphaOffset += uint32_t(layer.alpha.size());
  }
  out.EndChunk(sub);

  field(kOfsMcrf, here());
  sub = out.BeginChunk("MCRF");
  // Both lists share one chunk with no divider: the doodad count in the header tells where the
  // map-object references begin.
  for (uint32_t ref : chunk.doodadRefs) out.U32(ref);
  for (uint32_t ref : chunk.mapObjRefs) out.U32(ref);
  out.EndChunk(sub);

  // An empty shadow still gets a chunk header and an offset; the size of 0 and the flag left unset
  // by the record mark it as absent.
  field(kOfsMcsh, here());
  field(kSizeMcsh, uint32_t(chunk.shadow.size()));
  sub = out.BeginChunk("MCSH");
  out.Raw(chunk.shadow.data(), chunk.shadow.size());
  out.EndChunk(sub);

  field(kOfsMcal, here());
  field(kSizeMcal, alphaOffset);
  sub = out.BeginChunk("MCAL");
  for (const MapLayerRec& layer : chunk.layers) out.Raw(layer.alpha.data(), layer.alpha.size());
  out.EndChunk(sub);

  // The present kinds' records, packed in kind order.
  field(kOfsMclq, here());
  sub = out.BeginChunk("MCLQ");
  for (uint32_t kind = 0; kind < 4; ++kind)
    if (chunk.hasLiquid[kind]) PutLiquid(out, chunk.liquids[kind]);
  out.EndChunk(sub);
  // Leaves out the 8 header bytes: 804 for one liquid kind, 0 for none.
  field(kSizeMclq, uint32_t(out.Size() - sub - 8));

  field(kOfsMcse, here());
  sub = out.BeginChunk("MCSE");
  for (const auto& emitter : chunk.soundEmitters) out.Raw(emitter.data(), emitter.size());
  out.EndChunk(sub);

  // Closed last, so that the MCNK's size spans the sub-chunks.
  out.EndChunk(start);
}

}  // namespace

Bytes MapWriteWdt(const MapWdtRec& wdt) {
  MapBytes out;
  size_t header = out.BeginChunk("MVER");
  out.U32(wdt.version);
  out.EndChunk(header);
  header = out.BeginChunk("MPHD");
  out.U32(wdt.headerFlags);
  out.Zeros(28);
  out.EndChunk(header);
  header = out.BeginChunk("MAIN");
  // Writes 4,096 entries of 8 bytes whatever the length of areaFlags: a short list is filled up
  // with zeros and a longer one is cut off.
  for (size_t i = 0; i < size_t(MapFormat::kAreasPerSide * MapFormat::kAreasPerSide); ++i) {
    out.U32(i < wdt.areaFlags.size() ? wdt.areaFlags[i] : 0u);
    out.U32(0);
  }
  out.EndChunk(header);
  if (wdt.headerFlags & MapFormat::kWdtGlobalMapObj) {
    header = out.BeginChunk("MWMO");
    out.Texts({wdt.globalMapObj});
    out.EndChunk(header);
    header = out.BeginChunk("MODF");
    PutObjPlacement(out, wdt.globalPlacement);
    out.EndChunk(header);
  }
  return out.Take();
}

Bytes MapWriteWdl(const MapWdlRec& wdl) {
  MapBytes out;
  size_t header = out.BeginChunk("MVER");
  out.U32(wdl.version);
  out.EndChunk(header);
  size_t maof = out.BeginChunk("MAOF");
  out.Zeros(4 * MapFormat::kAreasPerSide * MapFormat::kAreasPerSide);
  out.EndChunk(maof);
  for (const MapWdlArea& area : wdl.areas) {
    // Row-major slot: ax 1, ay 2 gives 2 * 64 + 1 = 129. Both must lie in 0 to 63 to stay inside
    // the table. Areas not listed keep the offset 0, and for a repeated area the later MARE wins
    // the slot.
    size_t index = size_t(area.ay * MapFormat::kAreasPerSide + area.ax);
    out.SetU32(maof + 8 + 4 * index, uint32_t(out.Size()));
    header = out.BeginChunk("MARE");
    for (int16_t h : area.heights) out.I16(h);
    out.EndChunk(header);
  }
  return out.Take();
}

Bytes MapWriteAdt(const MapTileRec& tile, MapTileLayout* layout) {
  MapTileLayout local;
  // Lets the code below record positions unconditionally; without a caller's layout they go to the
  // local one and are dropped.
  MapTileLayout& at = layout ? *layout : local;
  MapBytes out;
  at.offset[MapTileLayout::MVER] = uint32_t(out.Size());
  size_t header = out.BeginChunk("MVER");
  out.U32(tile.version);
  out.EndChunk(header);

  // MHDR's offsets count from its data and are filled as the chunks are written.
  at.offset[MapTileLayout::MHDR] = uint32_t(out.Size());
  size_t mhdr = out.BeginChunk("MHDR");
  out.Zeros(64);
  out.EndChunk(mhdr);
  size_t mhdrData = mhdr + 8;
  // Records a part twice: from the start of the file in the layout, and from MHDR's data in the
  // file. MCIN at byte 84 with MHDR's data at 20 is stored as 64, in the second word. The first
  // word stays zero, and the slots follow the order of the Part enum, which must not be
  // rearranged.
  auto mark = [&](MapTileLayout::Part part, size_t where) {
    at.offset[part] = uint32_t(where);
    out.SetU32(mhdrData + 4 * size_t(part - MapTileLayout::MCIN + 1), uint32_t(where - mhdrData));
  };

  mark(MapTileLayout::MCIN, out.Size());
  size_t mcin = out.BeginChunk("MCIN");
  out.Zeros(256 * 16);
  out.EndChunk(mcin);

  mark(MapTileLayout::MTEX, out.Size());
  header = out.BeginChunk("MTEX");
  out.Texts(tile.textures);
  out.EndChunk(header);

  mark(MapTileLayout::MMDX, out.Size());
  size_t names = PutNamesWithOffsets(out, "MMDX", "MMID", tile.doodadNames);
  mark(MapTileLayout::MMID, names);
  mark(MapTileLayout::MWMO, out.Size());
  names = PutNamesWithOffsets(out, "MWMO", "MWID", tile.mapObjNames);
  mark(MapTileLayout::MWID, names);

  mark(MapTileLayout::MDDF, out.Size());
  header = out.BeginChunk("MDDF");
  for (const MapDoodadPlacementRec& p : tile.doodads) PutDoodadPlacement(out, p);
  out.EndChunk(header);

  mark(MapTileLayout::MODF, out.Size());
  header = out.BeginChunk("MODF");
  for (const MapObjPlacementRec& p : tile.mapObjs) PutObjPlacement(out, p);
  out.EndChunk(header);

  MapChunkRec empty;
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t offset = uint32_t(out.Size());
    PutChunk(out, i < tile.chunks.size() ? tile.chunks[i] : empty, i);
    at.chunkOffset[i] = offset;
    at.chunkSize[i] = uint32_t(out.Size()) - offset;
    // MCIN entries are 16 bytes, and the last two words stay zero. Unlike MHDR's, these offsets
    // count from the start of the file, and the sizes include the MCNK header.
    out.SetU32(mcin + 8 + 16 * i, offset);
    out.SetU32(mcin + 8 + 16 * i + 4, at.chunkSize[i]);
  }
  return out.Take();
}

// The axes swap: world X falls with the row (ay, cy) and world Y with the column (ax, cx). Area
// 32, chunk 0 is 512 chunk edges along, which lands on 0, the middle of the map. The long double
// arithmetic leaves the rounding to the final conversion.
void MapChunkCorner(int ax, int ay, int cx, int cy, float* x, float* y) {
  int gx = ax * MapFormat::kChunksPerSide + cx;
  int gy = ay * MapFormat::kChunksPerSide + cy;
  *x = float((long double)MapFormat::kHalfMapSize - (long double)MapFormat::kChunkEdge * gy);
  *y = float((long double)MapFormat::kHalfMapSize - (long double)MapFormat::kChunkEdge * gx);
}

std::string MapTileName(const std::string& dir, const std::string& name, int ax, int ay) {
  // Two 32-bit integers of 11 characters each, the fixed text and the terminator need 29 bytes, so
  // 32 hold the longest suffix.
  char suffix[32];
  snprintf(suffix, sizeof suffix, "_%d_%d.adt", ax, ay);
  return dir + "\\" + name + suffix;
}
