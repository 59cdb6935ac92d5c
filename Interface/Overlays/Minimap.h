// The minimap's world side: which tile textures the minimap frame draws, where the
// player stands within them, how far the view reaches, the zoom levels, and the name
// table that maps logical tile names to texture files; with the points of interest
// and party members the frame draws over the tiles (MinimapPOI.cpp). Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "ScriptEventIds.h"

class CMapEntity;
struct MAPOBJMINIMAPQUAD;

constexpr uint32_t NUM_ZOOMS = 6;
constexpr uint32_t MINIMAP_MAX_TILES = 1024;
constexpr uint32_t MINIMAP_OUTDOOR_TILES = 4;

// Tile slot flags.
constexpr uint32_t MINIMAPTILE_INUSE = 0x2;
constexpr uint32_t MINIMAPTILE_LOADING = 0x4;

// A tile slot of the minimap frame: an outdoor area or an indoor quad.
struct MINIMAPTILE {
  float bounds[6];  // indoor quad: min x, y, z, max x, y, z
  float heightOffset;
  HTEXTURE texture;
  uint32_t flags;
  int32_t tileX;  // the area's x outdoors, the quad's x indoors
  int32_t tileY;
  int32_t groupIndex;
};

// What the frame draws the tiles with.
struct MINIMAPSTATE {
  uint8_t indoors;
  uint8_t layoutReady;  // a new indoor layout has all its textures (this update only)
  float cellSize;
  NQuorrel::C3Vector center;
  NQuorrel::C44Matrix orientation;
  NQuorrel::C44Matrix local;
};

// What the module asks of the world and the texture manager: their own answers
// (MinimapWorld.cpp). A test of chosen answers links a double in their place
// (TestSupport/Minimap).
int32_t MinimapEntityInMapObject(CMapEntity* entity);
bool MinimapEntityMapObjIds(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex);
bool MinimapEntityMapObjMatrices(CMapEntity* entity, NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse);
bool MinimapEntityMapObjFileName(CMapEntity* entity, const char** name);
bool MinimapEntityQuads(CMapEntity* entity, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                        uint32_t* count);
// A tile texture made the way every minimap tile is made.
HTEXTURE MinimapTextureCreate(const char* name);
void MinimapTextureRelease(HTEXTURE texture);
bool MinimapTextureReady(HTEXTURE texture);

// Entering the world on a continent (map id): the points of interest, the zoom levels
// from the settings, the name table. Returns 1.
int32_t MinimapEnterWorld(int32_t continent);
void MinimapLeaveWorld();
// One draw of the minimap frame. centre receives the position within the outdoor
// window (0 to 1 on both axes), radius the view radius as a fraction of the window.
// The caller redraws when the result is true or it forces.
bool MinimapUpdate(CMapEntity* entity, int32_t continent, const NQuorrel::C3Vector& position,
                   NQuorrel::C2Vector* centre, float* radius, MINIMAPTILE* tiles, MINIMAPSTATE* state, int32_t force);

// The zoom level of the current kind (indoors or outdoors): 0 widest to 5 closest.
void MinimapSetZoom(uint32_t level);
uint32_t MinimapGetZoom();
uint32_t MinimapGetZoomLevels();
// The view radius in yards of the current kind and level.
float MinimapGetVisRadius();

// The 533.3333-yard map areas and world positions.
void MinimapWorldToArea(int32_t area[2], const NQuorrel::C3Vector& position);
void MinimapAreaToWorld(NQuorrel::C3Vector* position, const int32_t area[2]);

// The name table (Textures\Minimap\md5translate.txt); a missing file leaves it as it is.
void MinimapLoadTranslations();
// The name table from text in memory (the file's whole contents, zero-terminated).
void MinimapParseTranslations(const char* text);
// The texture file of a logical name, or null.
const char* MinimapTranslate(const char* logicalName);
// The texture file of an area of the current continent, or the empty string (with
// the system message that says why).
void MinimapGetAreaTextureName(const int32_t area[2], char* buffer, uint32_t size);
