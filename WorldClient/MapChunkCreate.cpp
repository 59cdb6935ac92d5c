// Creating a terrain chunk from its MCNK block: checked first as a whole (a damaged
// chunk is left out, logged once and not asked for again while its area stays), then
// its vertices, normals and bounds, liquids, sound emitters, neighbour links,
// placements, layers, shadow and lights, and last its entry in the area.
#include "MapChunkCreate.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "ChunkLiquid.h"
#include "Gx/GxApi/GxApi.h"
#include "Map.h"
#include "MapArea.h"
#include "MapAreaLog.h"
#include "MapChunk.h"
#include "MapChunkFormat.h"
#include "MapChunkHooks.h"
#include "MapChunkTexCreate.h"
#include "MapLight.h"
#include "MapLiquid.h"
#include "MapLod.h"
#include "MapPlace.h"
#include "MapSoundEmitter.h"
#include "SErr.h"
#include "World.h"

namespace {

// CWorld::s_enables: terrain shadows are drawn.
const uint32_t kWorldEnableTerrainShadows = 0x40u;

// A copy of what MapChunkSetHooks was given. Its callbacks are null until then, so chunks created
// earlier get no sound emitters.
MAPCHUNKHOOKS s_hooks = {};

#define MAPPREPARE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapPrepare", __LINE__, text, 0, 1)
#define MAPCHUNK_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapChunk", __LINE__, text, 0, 1)

// fminf and fmaxf of a bound that is never NaN: a NaN value leaves it, as there. Inline,
// where the library calls were a fifth of creating a chunk.
float Lower(float bound, float value) { return value < bound ? value : bound; }
float Higher(float bound, float value) { return value > bound ? value : bound; }

// One bit per chunk, 32 to a word: index 37 is bit 5 of word 1. PrepareMapChunk sets the bit when
// a chunk is left out.
bool IsRefused(const CMapArea* area, int32_t index) { return (area->m_refusedChunks[index / 32] >> (index % 32)) & 1; }

// Follows the chunk's first parent link, whose m_ref PrepareMapChunk sets to the area before
// anything here needs it. Null for a chunk without a parent link.
CMapArea* ChunkArea(const CMapChunk* chunk) {
  CMapBaseObjLink* link = chunk->m_parentLinkList.Head();
  return link ? static_cast<CMapArea*>(link->m_ref) : nullptr;
}

// Takes only heights and normals from the tile; x and y follow from the vertex's place in the
// grid. Vertices are relative to m_chunkPosition, which must already be set because the bounds add
// it.
void BuildVertices(CMapChunk* chunk, const uint8_t* mcvt, const uint8_t* mcnr) {
  const float half = 17066.666f;
  const float edge = 33.333332f;
  // World coordinates fall as grid indices rise, and world x follows gy while y follows gx. The
  // two edges differ by about -33.33, so one of the 8 cells steps by about -4.17.
  float stepX = ((half - float(chunk->m_gy + 1) * edge) - (half - float(chunk->m_gy) * edge)) * 0.125f;
  float stepY = ((half - float(chunk->m_gx + 1) * edge) - (half - float(chunk->m_gx) * edge)) * 0.125f;
  NQuorrel::C3Vector low{FLT_MAX, FLT_MAX, FLT_MAX};
  NQuorrel::C3Vector high{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (int32_t v = 0; v < MAP_CHUNK_VERTEX_COUNT; ++v) {
    // 17 vertices a row: 9 corners, then the 8 centres of the cells below them.
    int32_t row = v / 17;
    int32_t column = v % 17;
    // Vertex 12 is in row 0, column 12; being past 8 it is a centre, and 12 - 9 makes it column 3.
    // The half step below then puts it at 0.5 stepX, 3.5 stepY.
    bool centre = column > MAP_CELLS_PER_CHUNK_SIDE;
    if (centre) column -= MAP_CELLS_PER_CHUNK_SIDE + 1;
    NQuorrel::C3Vector& vertex = chunk->m_vertices[v];
    vertex.x = stepX * float(row);
    vertex.y = stepY * float(column);
    if (centre) {
      vertex.x += stepX * 0.5f;
      vertex.y += stepY * 0.5f;
    }
    vertex.z = MapRead<float>(mcvt + 4 * v);
    low = {Lower(low.x, vertex.x), Lower(low.y, vertex.y), Lower(low.z, vertex.z)};
    high = {Higher(high.x, vertex.x), Higher(high.y, vertex.y), Higher(high.z, vertex.z)};
  }
  chunk->m_bounds.min = low + chunk->m_chunkPosition;
  chunk->m_bounds.max = high + chunk->m_chunkPosition;
  // The sphere is centred on the box and reaches its corner, so it encloses the whole box.
  chunk->m_sphereCenter = (chunk->m_bounds.min + chunk->m_bounds.max) * 0.5f;
  NQuorrel::C3Vector reach = chunk->m_bounds.max - chunk->m_sphereCenter;
  chunk->m_sphereRadius = sqrtf(reach.x * reach.x + reach.y * reach.y + reach.z * reach.z);
  // Copied before liquids and placements are made, so it covers the terrain vertices alone.
  chunk->m_terrainBounds = chunk->m_bounds;
  const float scale = 0.007874016f;
  for (int32_t i = 0; i < MAP_CHUNK_VERTEX_COUNT; ++i) {
    // Three signed bytes a normal, scaled by about 1/127: 127 becomes 1.0 and -127 becomes -1.0.
    // The result is not normalised again.
    const int8_t* n = reinterpret_cast<const int8_t*>(mcnr + 3 * i);
    chunk->m_normals[i] = {float(n[0]) * scale, float(n[1]) * scale, float(n[2]) * scale};
  }
}

// The tile stores records just for the kinds whose flag is set, packed in rising kind order. With
// kinds 0 and 2 flagged, kind 2 uses the second record, so the cursor must not move for an absent
// kind.
void CreateLiquids(CMapChunk* chunk, const SMChunkLayout& layout) {
  const uint8_t* record = layout.mclq;
  for (int32_t kind = 0; kind < MAP_CHUNK_LIQUID_KINDS; ++kind) {
    CChunkLiquid*& slot = chunk->m_liquids[kind];
    if (!(layout.header.flags & MAP_CHUNK_FLAG_LIQUID(kind))) {
      if (slot) CMap::FreeChunkLiquid(&slot);
      continue;
    }
    // A liquid already in the slot is reused and refilled rather than replaced.
    if (!slot) slot = CMap::AllocChunkLiquid();
    slot->m_minHeight = MapRead<float>(record);
    slot->m_maxHeight = MapRead<float>(record + 4);
    // A record is two heights, 8 bytes per vertex, the tile bytes, a 4-byte flow count and the
    // flows. These pointers lead into the area's tile bytes, so the liquid must not be used after
    // those are freed.
    slot->m_verts = record + 8;
    slot->m_tiles = record + 8 + 8 * CHUNK_LIQUID_VERTEX_COUNT;
    slot->m_flowCount = MapRead<uint32_t>(slot->m_tiles + CHUNK_LIQUID_TILE_COUNT);
    slot->m_flows = slot->m_tiles + CHUNK_LIQUID_TILE_COUNT + 4;
    slot->m_owner = chunk;
    ChunkLiquidBuildPositions(slot, chunk->m_gx, chunk->m_gy, chunk->m_chunkPosition.z);
    // The step is the full record size whatever m_flowCount says.
    record += MAP_LIQUID_RECORD_BYTES;
  }
}

void CreateSoundEmitters(CMapChunk* chunk, const SMChunkLayout& layout) {
  // Without a callback no emitters are allocated at all, even if the header counts some.
  if (!s_hooks.soundEmitterAdded) return;
  for (uint32_t i = 0; i < layout.header.nSndEmitters; ++i) {
    const uint8_t* source = layout.mcse + i * MAP_SOUND_EMITTER_BYTES;
    CMapSoundEmitter* emitter = CMap::AllocSoundEmitter();
    SMSoundEmitterRecord& record = emitter->m_record;
    memcpy(record.head, source, sizeof(record.head));
    // The values are not in source order: the seven 16-bit fields fill values 0 to 6, the single
    // bytes at 0x26 and 0x27 become 7 and 8, and 0x30 and 0x32 become 9 and 10. Code reading the
    // record depends on this order.
    const uint32_t u16At[] = {0x20, 0x22, 0x24, 0x28, 0x2A, 0x2C, 0x2E};
    uint32_t n = 0;
    for (uint32_t at : u16At) record.values[n++] = MapRead<uint16_t>(source + at);
    record.values[n++] = source[0x26];
    record.values[n++] = source[0x27];
    record.values[n++] = MapRead<uint16_t>(source + 0x30);
    record.values[n++] = MapRead<uint16_t>(source + 0x32);
    // Linked first, so the emitter already belongs to the chunk when the callback receives a
    // pointer to its record, which is the emitter's own and not a temporary.
    chunk->m_soundEmitterList.LinkNode(emitter, BTPL_LINK_BEFORE);
    s_hooks.soundEmitterAdded(&record);
  }
}

// Hands every reference that names a record of the tile and a name of its name chunk
// to the world's placement (MapPlace.h); answers how many did not.
uint32_t PlaceReferences(CMapChunk* chunk, const CMapArea* area, const SMChunkLayout& layout) {
  uint32_t skipped = 0;
  // One cursor serves both loops, since the doodad references come first and the map object
  // references follow directly. With 3 doodads the second loop starts at byte 12. The cursor
  // advances in the loop header, so a skipped reference cannot shift the ones after it.
  const uint8_t* refs = layout.mcrf;
  for (uint32_t i = 0; i < layout.header.nDoodadRefs; ++i, refs += 4) {
    uint32_t index = MapRead<uint32_t>(refs);
    // Compared with the tile's record count before the index is used to form an address.
    if (index >= area->m_doodadDefCount) {
      ++skipped;
      continue;
    }
    // Copied out by value from a byte address, because the array lies in the raw tile bytes and
    // its alignment is not established here.
    SMDoodadDef record = MapRead<SMDoodadDef>(reinterpret_cast<const uint8_t*>(area->m_doodadDefs) +
                                              size_t(index) * sizeof(SMDoodadDef));
    // nameId selects an entry of the offset table, which in turn leads into the name block; a null
    // answer counts the reference as skipped.
    const char* name = MapAreaNameAt(area->m_doodadNames, area->m_doodadNamesSize,
                                     reinterpret_cast<const uint8_t*>(area->m_doodadNameOffsets),
                                     area->m_doodadNameOffsetCount, record.nameId);
    if (!name) {
      ++skipped;
    } else {
      MapPlaceChunkDoodad(chunk, name, record);
    }
  }
  // Continues from where the doodad references ended, with the map object tables.
  for (uint32_t i = 0; i < layout.header.nMapObjRefs; ++i, refs += 4) {
    uint32_t index = MapRead<uint32_t>(refs);
    if (index >= area->m_mapObjDefCount) {
      ++skipped;
      continue;
    }
    SMMapObjDef record = MapRead<SMMapObjDef>(reinterpret_cast<const uint8_t*>(area->m_mapObjDefs) +
                                              size_t(index) * sizeof(SMMapObjDef));
    const char* name = MapAreaNameAt(area->m_mapObjNames, area->m_mapObjNamesSize,
                                     reinterpret_cast<const uint8_t*>(area->m_mapObjNameOffsets),
                                     area->m_mapObjNameOffsetCount, record.nameId);
    if (!name) {
      ++skipped;
    } else {
      MapPlaceChunkMapObj(chunk, name, record);
    }
  }
  return skipped;
}

// The comparisons include equality, so boxes that merely touch meet: one ending at x = 10 and one
// starting at x = 10 overlap on that axis. All three axes must overlap.
bool BoxesMeet(const NQuorrel::CAaBox& a, const NQuorrel::CAaBox& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

// Only point lights have a reach; directional ones (the models' and the map's own)
// keep an empty box at the origin.
void LinkLights(CMapChunk* chunk) {
  // Uses the chunk's bounds, so BuildVertices must have run.
  for (CMapBaseObj* light = CMap::s_lightList.Head(); light; light = CMap::s_lightList.Next(light)) {
    if (!static_cast<const CMapLight*>(light)->m_light.m_isPoint) continue;
    if (!BoxesMeet(light->m_bounds, chunk->m_bounds)) continue;
    // The link is allocated for the light, its m_ref names the chunk, and the chunk's list holds
    // it: the same pattern that ties a chunk to its area in PrepareMapChunk.
    CMapBaseObjLink* link = CMap::AllocBaseObjLink(light);
    link->m_ref = chunk;
    chunk->m_lightLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  }
}

// Fills the chunk from its MCNK block in the area's tile bytes and enters it into its
// area. False, with one line in World.log and nothing created, when the block is
// damaged (anything outside the tile or against its counts).
bool CreateFromBlock(CMapChunk* chunk, const uint8_t* block) {
  MAPCHUNK_CHECK(block, "data");
  MAPCHUNK_CHECK(CMap::s_bActive, "CMap::bActive");
  CMapArea* area = ChunkArea(chunk);
  // The area is found through the parent link, and the block must start inside that area's tile
  // bytes; either failing is fatal, unlike damaged data.
  MAPCHUNK_CHECK(area && block >= area->m_rawAreaData && block < area->m_rawAreaData + area->m_rawAreaSize, "area");
  SMChunkLayout layout;
  const char* failure = nullptr;
  // The one step that can refuse the chunk, made before any of its data is filled in. That is why
  // PrepareMapChunk has just the link and the chunk to undo after a false answer.
  if (!MapChunkLocate(area->m_rawAreaData, area->m_rawAreaSize, uint32_t(block - area->m_rawAreaData),
                      uint32_t(chunk->m_cx), uint32_t(chunk->m_cy), area->m_texIdCount, &layout, &failure)) {
    MapAreaLog(area, "chunk (%d, %d) left out: %s", chunk->m_cx, chunk->m_cy, failure);
    return false;
  }
  const SMChunk& header = layout.header;
  const uint8_t* headerAt = block + sizeof(SIffChunk);
  // These pointers lead into the area's tile bytes and own nothing, so the bytes must outlive the
  // chunk.
  chunk->m_block = block;
  chunk->m_header = reinterpret_cast<const SMChunk*>(headerAt);
  chunk->m_cellLayerMap = reinterpret_cast<const uint16_t*>(headerAt + offsetof(SMChunk, predTex));
  chunk->m_detailDoodadMask = headerAt + offsetof(SMChunk, noEffectDoodad);
  chunk->m_mcvt = reinterpret_cast<const float*>(layout.mcvt);
  chunk->m_mcnr = reinterpret_cast<const int8_t*>(layout.mcnr);
  chunk->m_mcly = reinterpret_cast<const SMLayer*>(layout.mcly);
  chunk->m_mcrf = reinterpret_cast<const uint32_t*>(layout.mcrf);
  chunk->m_mcsh = layout.mcsh;
  chunk->m_mcal = layout.mcal;
  chunk->m_mclq = layout.mclq;
  chunk->m_mcse = layout.mcse;
  chunk->m_mcalSize = layout.mcalSize;
  // A chunk without a shadow map has a null pointer and size 0.
  chunk->m_mcshSize = layout.mcsh ? MAP_SHADOW_MAP_BYTES : 0;
  chunk->m_mclqSize = MapChunkLiquidCount(header.flags) * MAP_LIQUID_RECORD_BYTES;
  chunk->m_mcseSize = header.nSndEmitters * MAP_SOUND_EMITTER_BYTES;
  chunk->m_areaId = header.areaId;
  // Must precede BuildVertices, the corner points and CreateLiquids, which all use the position.
  chunk->m_chunkPosition = {header.position[0], header.position[1], header.position[2]};
  BuildVertices(chunk, layout.mcvt, layout.mcnr);
  for (uint32_t i = 0; i < 4; ++i)
    chunk->m_cornerPoints[i] = chunk->m_chunkPosition + chunk->m_vertices[g_chunkLodCornerVertices[i]];
  CreateLiquids(chunk, layout);
  CreateSoundEmitters(chunk, layout);
  LinkChunkNeighbours(chunk);
  // Cleared before placements, layers and the shadow, so flags set during those steps are kept;
  // the later flags are added with or.
  chunk->m_flags = 0;
  // The seed depends on the grid position alone, so a reloaded chunk starts the same random
  // sequence. For gx 5 and gy 3 it is 0x00030005.
  chunk->m_random.SetSeed((uint32_t(chunk->m_gy) << 16) | uint32_t(chunk->m_gx));
  // A bad reference costs just that placement: the chunk is still created, and one line gives the
  // total instead of one per reference.
  if (uint32_t skipped = PlaceReferences(chunk, area, layout)) {
    MapAreaLog(area, "chunk (%d, %d): %u of its %u placements left out: no such record or name", chunk->m_cx,
               chunk->m_cy, skipped, header.nDoodadRefs + header.nMapObjRefs);
  }
  for (uint32_t i = 0; i < header.nLayers; ++i) {
    SMLayer entry = MapRead<SMLayer>(layout.mcly + i * sizeof(SMLayer));
    // Without the alpha flag the layer's offsAlpha is ignored and null is passed.
    const uint8_t* alpha = (entry.props & CHUNK_LAYER_FLAG_ALPHA) ? layout.mcal + entry.offsAlpha : nullptr;
    MapChunkCreateLayer(chunk, area, entry.textureId, entry.props, entry.effectId, alpha);
  }
  // The switch is read once, at creation.
  if (layout.mcsh && (CWorld::s_enables & kWorldEnableTerrainShadows)) MapChunkCreateShadow(chunk, layout.mcsh);
  if (CMap::EnableTerrainShader() || CMap::EnableSpecularTerrain()) MapChunkCreateShaderTexture(chunk);
  chunk->m_flags |= MAPOBJ_FLAG_RELIGHT;
  LinkLights(chunk);
  // Entered near the end, so a lookup through the area's table does not find a half-built chunk,
  // although neighbours have pointed to it since LinkChunkNeighbours.
  area->m_chunkTable[chunk->m_index] = chunk;
  chunk->m_flags |= MAPOBJ_FLAG_COMPLETE;
  return true;
}

}  // namespace

// Copies the structure, so the caller need not keep it; null removes the callbacks. Chunks that
// already exist are not revisited.
void MapChunkSetHooks(const MAPCHUNKHOOKS* hooks) { s_hooks = hooks ? *hooks : MAPCHUNKHOOKS{}; }

// The reference is to the live copy, so it shows later changes.
const MAPCHUNKHOOKS& MapChunkGetHooks() { return s_hooks; }

// True when the chunk was created and entered in its area. Asking for a chunk already in the table
// is fatal.
bool PrepareMapChunk(CMapArea* area, int32_t cx, int32_t cy) {
  MAPPREPARE_CHECK(area, "area");
  MAPPREPARE_CHECK(cx >= 0 && cx < MAP_CHUNKS_PER_AREA_SIDE && cy >= 0 && cy < MAP_CHUNKS_PER_AREA_SIDE, "chunk index");
  int32_t index = cy * MAP_CHUNKS_PER_AREA_SIDE + cx;
  MAPPREPARE_CHECK(area->m_chunkTable[index] == nullptr, "area->chunkTable[index] == __null");
  // A refused chunk fails quietly, having been logged the first time. An area without a chunk
  // table also gives false but sets no bit, so the chunk can be asked for again once its tile is
  // parsed.
  if (IsRefused(area, index) || !area->m_chunkInfo) return false;
  CMapChunk* chunk = CMap::AllocChunk();
  // Made before CreateFromBlock, which finds the area through this link.
  CMapBaseObjLink* link = CMap::AllocBaseObjLink(chunk);
  link->m_ref = area;
  area->m_chunkLinkList.LinkNode(link, BTPL_LINK_BEFORE);
  chunk->m_index = index;
  chunk->m_cx = cx;
  chunk->m_cy = cy;
  // Positions over the whole map: with 16 chunks an area side and 8 cells a chunk side, cx 5 in
  // area column 2 gives gx 37 and cellX 296.
  chunk->m_gx = cx + MAP_CHUNKS_PER_AREA_SIDE * area->m_ax;
  chunk->m_gy = cy + MAP_CHUNKS_PER_AREA_SIDE * area->m_ay;
  chunk->m_cellX = chunk->m_gx * MAP_CELLS_PER_CHUNK_SIDE;
  chunk->m_cellY = chunk->m_gy * MAP_CELLS_PER_CHUNK_SIDE;
  chunk->m_flags = 0;
  uint32_t offset =
      MapRead<uint32_t>(reinterpret_cast<const uint8_t*>(area->m_chunkInfo) + size_t(index) * sizeof(SMChunkInfo));
  // The block is checked by CreateFromBlock; an offset past the tile points at no block.
  const uint8_t* block = offset < area->m_rawAreaSize ? area->m_rawAreaData + offset : nullptr;
  if (block && CreateFromBlock(chunk, block)) return true;
  if (!block) MapAreaLog(area, "chunk (%d, %d) left out: its MCIN offset is outside the tile", cx, cy);
  // Remembered in the area, so later requests stop at IsRefused instead of checking and logging
  // the same block again.
  area->m_refusedChunks[index / 32] |= 1u << (index % 32);
  // The link goes first, because FreeChunk checks that nothing references the chunk any more.
  CMap::FreeBaseObjLink(link);
  CMap::FreeChunk(chunk);
  return false;
}

// Joins the chunk with up to four neighbours already loaded, writing both sides of each pair. A
// neighbour that loads later makes the connection itself, so load order does not matter.
void LinkChunkNeighbours(CMapChunk* chunk) {
  MAPPREPARE_CHECK(chunk, "chunk");
  CMapArea* area = ChunkArea(chunk);
  MAPPREPARE_CHECK(area, "area");
  const int32_t last = MAP_CHUNKS_PER_AREA_SIDE - 1;
  // For each direction: the step in the area, and the area and chunk across the edge.
  const int32_t dx[4] = {0, 1, 0, -1};
  const int32_t dy[4] = {-1, 0, 1, 0};
  for (int32_t i = 0; i < 4; ++i) {
    chunk->m_neighbours[i] = nullptr;
    int32_t cx = chunk->m_cx + dx[i];
    int32_t cy = chunk->m_cy + dy[i];
    const CMapArea* owner = area;
    // A step changes one coordinate, so at most one leaves the area, and the same step applied to
    // the area indices gives the area across that edge.
    if (cx < 0 || cx > last || cy < 0 || cy > last) {
      int32_t ax = area->m_ax + dx[i];
      int32_t ay = area->m_ay + dy[i];
      if (ax < 0 || ax >= MAP_AREAS_PER_SIDE || ay < 0 || ay >= MAP_AREAS_PER_SIDE) continue;
      owner = CMap::s_areaTable[ay * MAP_AREAS_PER_SIDE + ax];
      // An area whose tile is not parsed has no table entry; the neighbour stays null for now.
      if (!owner) continue;
      // Wraps to the far side: -1 becomes 15 and 16 becomes 0, while the coordinate that stayed
      // inside, say 5, is unchanged.
      cx = (cx + MAP_CHUNKS_PER_AREA_SIDE) % MAP_CHUNKS_PER_AREA_SIDE;
      cy = (cy + MAP_CHUNKS_PER_AREA_SIDE) % MAP_CHUNKS_PER_AREA_SIDE;
    }
    CMapChunk* neighbour = owner->m_chunkTable[cy * MAP_CHUNKS_PER_AREA_SIDE + cx];
    if (!neighbour) continue;
    chunk->m_neighbours[i] = neighbour;
    // Opposite directions are two apart: a neighbour found in direction 1 (cx + 1) stores this
    // chunk in its direction 3 (cx - 1).
    neighbour->m_neighbours[(i + 2) & 3] = chunk;
  }
}

void MapChunkCreateLayer(CMapChunk* chunk, CMapArea* area, uint32_t textureId, uint32_t flags, uint32_t effectId,
                         const uint8_t* alpha) {
  GX_ASSERTT(chunk, "chunk");
  GX_ASSERTT(area, "area");
  // nLayers is the count before this layer is added, hence the strict comparison.
  GX_ASSERTT(chunk->m_nLayers < MAP_CHUNK_MAX_LAYERS, "nLayers <= 4");
  // The limit is the number of textures LoadTextures kept, which can be fewer than the tile names.
  if (textureId >= area->m_texIdCount)
    SErrDisplayErrorFmt(BRASK_ERR_INDEX, __FILE__, __LINE__, 0, 1, "index (0x%08X), array size (0x%08X)", textureId,
                        area->m_texIdCount);
  MapChunkAddLayer(chunk, CMap::AllocChunkLayer(), area->m_texIdTable[textureId], flags, effectId, alpha);
}
