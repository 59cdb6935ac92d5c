// Footprints: textured splats laid on the ground facets under a unit's steps, kept
// six seconds and faded over the last three. A fixed pool of 576 entries: 64 rings for
// the active player, 512 for every other unit; the oldest of a ring is overwritten.
// Drawing groups live footprints by texture, in batches below 65,536 vertices that
// fit the device's stream buffers.
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

constexpr uint32_t MAP_FOOTPRINT_OWN = 64;
constexpr uint32_t MAP_FOOTPRINT_COUNT = 576;
constexpr uint32_t MAP_FOOTPRINT_LIFE_MS = 6000;

struct CGxVertexPT0T1 {
  NQuorrel::C3Vector p;
  NQuorrel::C2Vector tc0;
  NQuorrel::C2Vector tc1;
};
static_assert(sizeof(CGxVertexPT0T1) == 28);

struct CMapFootprint {
  NQuorrel::C3Vector position;
  uint32_t alpha = 0;
  uint32_t textureIndex = 0;
  uint32_t creationTime = 0;
  TSGrowableArray<CGxVertexPT0T1> vertices;  // empty: the entry is free
};

struct CMapFootprintTexture {
  HTEXTURE texture = nullptr;  // null when the table has no row for the index
  TSGrowableArray<int32_t> drawList;
  uint32_t vertexCount = 0;
};

void MapFootprintInitialize();
void MapFootprintClear();
void MapFootprintShutdown();
void MapFootprintAdd(uint32_t textureIndex, const NQuorrel::C2Vector& size, const NQuorrel::C3Vector& position,
                     float facing, int32_t mirror, int32_t terrainTypeId, int32_t ownPlayer);
void MapFootprintRender();
NQuorrel::CAaBox MapFootprintBounds(const NQuorrel::C2Vector& size, const NQuorrel::C3Vector& position);
NQuorrel::C44Matrix MapFootprintTexMatrix(int32_t mirror, float facing, const NQuorrel::C2Vector& size);

// The pool entry, for tests and the display.
const CMapFootprint& MapFootprintEntry(uint32_t index);
// The millisecond clock of the ages (null: OsGetTickCount), for tests.
void MapFootprintSetClock(uint32_t (*clock)());
