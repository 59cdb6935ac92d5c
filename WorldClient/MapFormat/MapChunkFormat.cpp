/*
 * Validates one MCNK block and fills a layout whose pointers refer to the tile's own bytes, while
 * the header is a copy. MapChunkLocate checks the block, then derives from the header's counts how
 * many bytes each sub-chunk must hold and passes these to LocateSubChunk. Only after that does it
 * compare the indices and read the layers, since the layer loop relies on MCLY and MCAL having
 * been located.
 */
#include "MapChunkFormat.h"

#include <cstring>

namespace {

// The data of the sub-chunk whose tag lies at block + offset, holding at least need
// bytes, all inside the tile. Sums are 64-bit so that no file word wraps.
bool LocateSubChunk(const uint8_t* tile, uint32_t tileSize, uint64_t blockAt, uint32_t offset, uint32_t token,
                    uint64_t need, const uint8_t** data, uint32_t* size) {
  uint64_t at = blockAt + offset;
  if (at + sizeof(SIffChunk) > tileSize) return false;
  SIffChunk header = MapRead<SIffChunk>(tile + at);
  uint64_t begin = at + sizeof(SIffChunk);
  if (header.token != token || header.size < need || begin + header.size > tileSize) return false;
  *data = tile + begin;
  *size = header.size;
  return true;
}

}  // namespace

uint32_t MapChunkLiquidCount(uint32_t flags) {
  uint32_t count = 0;
  // Each kind has its own bit from 0x4 upwards: flags 0x14 hold kinds 0 and 2, so the count is 2.
  for (uint32_t kind = 0; kind < MAP_CHUNK_LIQUID_KINDS; ++kind) count += (flags & MAP_CHUNK_FLAG_LIQUID(kind)) ? 1 : 0;
  return count;
}

bool MapChunkLocate(const uint8_t* tile, uint32_t tileSize, uint32_t offset, uint32_t cx, uint32_t cy,
                    uint32_t textureCount, SMChunkLayout* layout, const char** failure) {
  memset(layout, 0, sizeof(*layout));
  uint64_t blockAt = offset;
  // The bounds test comes first, so the tag is read only when the whole header lies in the tile.
  if (!tile || blockAt + sizeof(SIffChunk) + sizeof(SMChunk) > tileSize ||
      MapRead<uint32_t>(tile + blockAt) != MAP_TAG('M', 'C', 'N', 'K')) {
    *failure = "no MCNK at its MCIN offset";
    return false;
  }
  layout->block = tile + blockAt;
  // h refers to the copy inside layout, so the header stays available to the caller afterwards.
  const SMChunk& h = layout->header = MapRead<SMChunk>(layout->block + sizeof(SIffChunk));
  if (h.nLayers > MAP_CHUNK_MAX_LAYERS) {
    *failure = "more than four layers";
    return false;
  }
  // Widened before adding: 0x40000002 references times 4 would wrap to 8 in 32 bits and pass as a
  // tiny need.
  uint64_t refs = uint64_t(h.nDoodadRefs) + h.nMapObjRefs;
  bool shadow = (h.flags & MAP_CHUNK_FLAG_SHADOW) != 0;
  // Each row pairs an offset with the bytes its counts demand. A count of zero still requires the
  // tag to be present, because LocateSubChunk runs for each row.
  struct {
    uint32_t offset;
    uint32_t token;
    uint64_t need;
    const uint8_t** data;
    const char* failure;
  } subChunks[] = {
      {h.ofsHeight, MAP_TAG('M', 'C', 'V', 'T'), MAP_CHUNK_VERTEX_COUNT * 4, &layout->mcvt, "MCVT missing or short"},
      {h.ofsNormal, MAP_TAG('M', 'C', 'N', 'R'), MAP_CHUNK_VERTEX_COUNT * 3, &layout->mcnr, "MCNR missing or short"},
      {h.ofsLayer, MAP_TAG('M', 'C', 'L', 'Y'), uint64_t(h.nLayers) * sizeof(SMLayer), &layout->mcly,
       "MCLY missing or short"},
      {h.ofsRefs, MAP_TAG('M', 'C', 'R', 'F'), refs * 4, &layout->mcrf, "MCRF missing or short"},
      {h.ofsShadow, MAP_TAG('M', 'C', 'S', 'H'), uint64_t(shadow ? MAP_SHADOW_MAP_BYTES : 0), &layout->mcsh,
       "MCSH missing or short"},
      {h.ofsAlpha, MAP_TAG('M', 'C', 'A', 'L'), 0, &layout->mcal, "MCAL missing or outside the tile"},
      {h.ofsLiquid, MAP_TAG('M', 'C', 'L', 'Q'), uint64_t(MapChunkLiquidCount(h.flags)) * MAP_LIQUID_RECORD_BYTES,
       &layout->mclq, "MCLQ missing or short"},
      {h.ofsSndEmitters, MAP_TAG('M', 'C', 'S', 'E'), uint64_t(h.nSndEmitters) * MAP_SOUND_EMITTER_BYTES, &layout->mcse,
       "MCSE missing or short"},
  };
  for (auto& sub : subChunks) {
    uint32_t size;
    if (!LocateSubChunk(tile, tileSize, blockAt, sub.offset, sub.token, sub.need, sub.data, &size)) {
      *failure = sub.failure;
      return false;
    }
    // MCAL has no required size in the table, so its real size is kept for the alpha check of each
    // layer below.
    if (sub.data == &layout->mcal) layout->mcalSize = size;
  }
  // The sub-chunk was located even without the flag; null tells callers that there is no shadow
  // map to read.
  if (!shadow) layout->mcsh = nullptr;
  if (h.indexX != cx || h.indexY != cy) {
    *failure = "indexX or indexY differs from the chunk's place";
    return false;
  }
  for (uint32_t i = 0; i < h.nLayers; ++i) {
    // In range because MCLY was checked to hold nLayers entries.
    SMLayer layer = MapRead<SMLayer>(layout->mcly + i * sizeof(SMLayer));
    if (layer.textureId >= textureCount) {
      *failure = "a layer's texture id is past the tile's textures";
      return false;
    }
    // The offset counts only when the flag is set. In an MCAL of 2048 bytes only offset 0 fits;
    // offset 1 would need 2049.
    if ((layer.props & CHUNK_LAYER_FLAG_ALPHA) && uint64_t(layer.offsAlpha) + MAP_ALPHA_MAP_BYTES > layout->mcalSize) {
      *failure = "a layer's alpha map is outside MCAL";
      return false;
    }
  }
  return true;
}
