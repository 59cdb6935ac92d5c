// The minimap's zoom levels, its outdoor window of four area tiles and the update the
// minimap frame runs on each draw.
#include <cfloat>
#include <cmath>

#include "ConsoleVar.h"
#include "FrameScriptEvents.h"
#include "MinimapInternal.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"

// The FLT_MAX position and continent -1 match no real place, so the first update counts as a move
// and as a change of continent.
MINIMAPMODULE g_minimap = {
    {FLT_MAX, FLT_MAX, FLT_MAX}, -1, {-1, -1}, {-1, -1}, -1, 0xFFFFFFFFu, -1, 0, 0, {}, {}, {}, {}, 3, 3,
};

namespace {

constexpr uint32_t kChunksPerSizeAtZoom[NUM_ZOOMS] = {14, 12, 10, 8, 6, 4};
constexpr float kChunkSize = 33.333332f;
constexpr float kWindowSize = 1066.6666f;  // two area edges
constexpr float kHalfArea = 266.66666f;
constexpr float kCloseEnough = 1.0f / 72.0f;
constexpr int32_t kLastArea = 63;
// Tile slot k shows the upper-left area plus these offsets.
constexpr int32_t kTileOffsets[MINIMAP_OUTDOOR_TILES][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

uint32_t ClampZoom(int32_t level) { return level < 0 ? 0u : level > 5 ? 5u : uint32_t(level); }

// The setting's level, kept within the table (a hand-edited configuration may hold any
// number).
void ZoomFromSetting(const char* name, uint32_t* level) {
  // Without such a variable the level stays as it was.
  if (const CVar* var = CVar_Lookup(name)) *level = ClampZoom(var->m_intValue);
}

// Fills the four slots for a new window, moving textures that are already loaded instead of
// loading them again. When the window goes from {10, 20} to {11, 20}, slot 0 takes slot 1's
// texture, slot 3 takes slot 2's, and only slots 1 and 2 are loaded.
void LoadAreaTextures(const int32_t upperLeft[2], bool continentChanged, MINIMAPTILE* tiles) {
  int32_t areas[MINIMAP_OUTDOOR_TILES][2];
  for (uint32_t k = 0; k < MINIMAP_OUTDOOR_TILES; ++k) {
    areas[k][0] = upperLeft[0] + kTileOffsets[k][0];
    areas[k][1] = upperLeft[1] + kTileOffsets[k][1];
    tiles[k].flags &= ~MINIMAPTILE_INUSE;
  }
  // Area numbers repeat on every continent, so after a change equal numbers name different ground
  // and no texture may be kept.
  if (!continentChanged) {
    for (uint32_t k = 0; k < MINIMAP_OUTDOOR_TILES; ++k) {
      for (uint32_t j = 0; j < MINIMAP_OUTDOOR_TILES; ++j) {
        if (tiles[j].tileX != areas[k][0] || tiles[j].tileY != areas[k][1]) continue;
        if (j != k) {
          MinimapReleaseTexture(&tiles[k].texture);
          tiles[k].texture = tiles[j].texture;
          tiles[k].tileX = areas[k][0];
          tiles[k].tileY = areas[k][1];
          // The handle now belongs to slot k. Left here as well, it would be released when slot j
          // loads its own area.
          tiles[j].texture = nullptr;
        }
        tiles[k].flags |= MINIMAPTILE_INUSE;
        break;
      }
    }
  }
  for (uint32_t k = 0; k < MINIMAP_OUTDOOR_TILES; ++k) {
    if (tiles[k].flags & MINIMAPTILE_INUSE) continue;
    char name[260];
    MinimapGetAreaTextureName(areas[k], name, sizeof(name));
    // An area without a texture name keeps its slot out of use, though the slot may still hold an
    // older texture; MINIMAPTILE_INUSE tells which slots count.
    if (!name[0]) {
      SysMsgPrintf(2, 4, "MINIMAPCHUNKNOTFOUND|%d|%d", areas[k][0], areas[k][1]);
      continue;
    }
    MinimapReleaseTexture(&tiles[k].texture);
    tiles[k].texture = MinimapTextureCreate(name);
    tiles[k].tileX = areas[k][0];
    tiles[k].tileY = areas[k][1];
    tiles[k].flags |= MINIMAPTILE_INUSE;
  }
}

// Per axis a window of two areas, kept on the map.
void WindowAxis(int32_t* upper, int32_t* lower) {
  // The two ends lie one area edge apart and normally fall in neighbouring areas, but rounding can
  // put both in one. Then the lower end moves on by one, or, at the last area, the upper end moves
  // back: 63 and 63 become 62 and 63.
  if (*upper != *lower) return;
  if (*upper + 1 > kLastArea)
    *upper -= 1;
  else
    *lower = *upper + 1;
}

bool UpdateOutdoor(int32_t continent, const NQuorrel::C3Vector& position, NQuorrel::C2Vector* centre, float* radius,
                   MINIMAPTILE* tiles) {
  BRASK_VALIDATE(centre, "centerPoint");
  BRASK_VALIDATE(radius, "radius");
  // Has to be compared before the new continent is stored below.
  const bool continentChanged = continent != g_minimap.continent;
  g_minimap.lastPosition = position;
  g_minimap.continent = continent;
  MinimapUpdatePOIs();

  int32_t upperLeft[2];
  int32_t lowerRight[2];
  // Area numbers grow as world coordinates fall, so adding half an area gives the upper left. At
  // the world's origin the two ends are areas 31 and 32 on both axes.
  MinimapWorldToArea(upperLeft, {position.x + kHalfArea, position.y + kHalfArea, position.z});
  MinimapWorldToArea(lowerRight, {position.x - kHalfArea, position.y - kHalfArea, position.z});
  WindowAxis(&upperLeft[0], &lowerRight[0]);
  WindowAxis(&upperLeft[1], &lowerRight[1]);
  // A position off the map (a server's word) has no window: nothing is drawn for it.
  for (int32_t a : {upperLeft[0], upperLeft[1], lowerRight[0], lowerRight[1]})
    if (a < 0 || a > kLastArea) return false;

  NQuorrel::C3Vector corner;
  MinimapAreaToWorld(&corner, upperLeft);
  if (!(position.x - kCloseEnough < corner.x && position.x + kCloseEnough > corner.x - kWindowSize &&
        position.y - kCloseEnough < corner.y && position.y + kCloseEnough > corner.y - kWindowSize))
    return false;

  if ((g_minimap.flags & MINIMAP_LAYOUT) || upperLeft[0] != g_minimap.upperLeft[0] ||
      upperLeft[1] != g_minimap.upperLeft[1] || lowerRight[0] != g_minimap.lowerRight[0] ||
      lowerRight[1] != g_minimap.lowerRight[1] || continentChanged) {
    LoadAreaTextures(upperLeft, continentChanged, tiles);
    g_minimap.upperLeft[0] = upperLeft[0];
    g_minimap.upperLeft[1] = upperLeft[1];
    g_minimap.lowerRight[0] = lowerRight[0];
    g_minimap.lowerRight[1] = lowerRight[1];
  }
  g_minimap.flags &= ~MINIMAP_LAYOUT;

  // The axes swap: the map's x comes from world y and its y from world x, both as shares of the
  // window. At the world's origin the corner is at 533.33, which gives 0.5 and 0.5; at zoom level
  // 0 the radius is 233.33 / 1066.67, about 0.219.
  centre->x = (corner.y - position.y) / kWindowSize;
  centre->y = (corner.x - position.x) / kWindowSize;
  *radius = float(kChunksPerSizeAtZoom[g_minimap.zoom] >> 1) * kChunkSize / kWindowSize;
  return true;
}

}  // namespace

void MinimapReleaseTexture(HTEXTURE* texture) {
  if (*texture) MinimapTextureRelease(*texture);
  *texture = nullptr;
}

// The factor is one over the area edge of 533.33, and 17066.67 is 32 edges, which puts the world's
// origin where areas 31 and 32 meet. Rounding down, not towards zero, makes a place just off the
// map -1, which the window check refuses, instead of 0.
void MinimapWorldToArea(int32_t area[2], const NQuorrel::C3Vector& position) {
  const long double x = (17066.666L - (long double)position.y) * 0.0018750001L;
  const long double y = (17066.666L - (long double)position.x) * 0.0018750001L;
  area[0] = int32_t(std::floor(x));
  area[1] = int32_t(std::floor(y));
}

// Gives the area's corner with the largest world x and y: {31, 31} becomes about (533.33, 533.33).
// The first area number belongs to world y, the second to world x.
void MinimapAreaToWorld(NQuorrel::C3Vector* position, const int32_t area[2]) {
  position->x = 17066.666f - 533.3333f * float(area[1]);
  position->y = 17066.666f - 533.3333f * float(area[0]);
  position->z = 0.0f;
}

int32_t MinimapEnterWorld(int32_t continent) {
  MinimapBuildPOIs(continent);
  ZoomFromSetting("minimapZoom", &g_minimap.zoom);
  ZoomFromSetting("minimapInsideZoom", &g_minimap.insideZoom);
  // Signalled after both levels are read, so a listener asking for the zoom gets the stored
  // setting.
  FrameScript_SignalEvent(EVENT_MINIMAP_UPDATE_ZOOM);
  MinimapLoadTranslations();
  return 1;
}

// The position and continent set here match nothing, so the first outdoor update in the next world
// reloads every tile. The zoom levels stay; entering a world reads them from the settings.
void MinimapLeaveWorld() {
  g_minimap.lastPosition = {FLT_MAX, FLT_MAX, FLT_MAX};
  g_minimap.continent = -1;
  g_minimap.upperLeft[0] = g_minimap.upperLeft[1] = -1;
  g_minimap.lowerRight[0] = g_minimap.lowerRight[1] = -1;
  g_minimap.mapObjId = 0;
  g_minimap.mapObjHash = 0;
  g_minimap.mapObjGroup = -1;
  g_minimap.flags = 0;
  MinimapClearTranslations();
}

void MinimapSetZoom(uint32_t level) {
  if (level > 5) level = 5;
  uint32_t* current = g_minimap.indoors ? &g_minimap.insideZoom : &g_minimap.zoom;
  if (*current == level) return;
  *current = level;
  // An update at an unmoved position may do nothing; the flag makes the next one count as changed,
  // so the new zoom shows while the player stands still.
  g_minimap.flags |= MINIMAP_LAYOUT;
  if (CVar* var = CVar_LookupRegistered(g_minimap.indoors ? "minimapInsideZoom" : "minimapZoom")) {
    char text[16];
    SStrPrintf(text, sizeof(text), "%d", int32_t(level));
    CVar_Set(var, text, true, false, false);
  }
}

uint32_t MinimapGetZoom() { return g_minimap.indoors ? g_minimap.insideZoom : g_minimap.zoom; }

uint32_t MinimapGetZoomLevels() { return NUM_ZOOMS; }

// In world units, where the outdoor update gives the same radius as a share of the window: level 5
// outdoors is 4 * 0.5 * 33.33 = 66.67.
float MinimapGetVisRadius() {
  if (g_minimap.indoors) return MINIMAP_INSIDE_SIZE_AT_ZOOM[g_minimap.insideZoom];
  return float(kChunksPerSizeAtZoom[g_minimap.zoom]) * 0.5f * kChunkSize;
}

// Returns whether the map was brought up to date; outdoors that is false for a position without a
// window. The centre and radius are written by the outdoor path alone, while indoor results go to
// the tiles and the state.
bool MinimapUpdate(CMapEntity* entity, int32_t continent, const NQuorrel::C3Vector& position,
                   NQuorrel::C2Vector* centre, float* radius, MINIMAPTILE* tiles, MINIMAPSTATE* state, int32_t force) {
  // The continent is stored by the outdoor update, which reloads every tile when it
  // changed.
  bool changed = (g_minimap.flags & (MINIMAP_LAYOUT | MINIMAP_INDOOR_LOADING)) != 0;
  bool layout = (g_minimap.flags & MINIMAP_LAYOUT) != 0;
  state->layoutReady = 0;
  if (MinimapExpireGossipPOI()) changed = true;

  // Height is not compared, so going straight up or down is no move by itself.
  const bool moved = position.x != g_minimap.lastPosition.x || position.y != g_minimap.lastPosition.y ||
                     continent != g_minimap.continent;
  if (moved) {
    changed = true;
    if (!MinimapEntityInMapObject(entity)) {
      state->indoors = 0;
      // With the ids forgotten outdoors, walking back into the same building counts as a new map
      // object and is laid out again.
      g_minimap.mapObjId = -1;
      g_minimap.mapObjHash = 0xFFFFFFFFu;
      g_minimap.mapObjGroup = -1;
    } else {
      state->indoors = 1;
      int32_t id = -1;
      uint32_t hash = 0xFFFFFFFFu;
      int32_t group = -1;
      MinimapEntityMapObjIds(entity, &id, &hash, &group);
      if (id != g_minimap.mapObjId || hash != g_minimap.mapObjHash) {
        MinimapSetMapObject(entity);
        g_minimap.mapObjId = id;
        g_minimap.mapObjHash = hash;
        layout = true;
      }
      if (group != g_minimap.mapObjGroup) {
        g_minimap.mapObjGroup = group;
        layout = true;
      }
      // An indoor layout serves as long as the position is strictly inside its cell; on the edge
      // or beyond it a new one is made.
      const NQuorrel::CAaBox& cell = g_minimap.cellBox;
      if (!(position.x > cell.min.x && position.x < cell.max.x && position.y > cell.min.y && position.y < cell.max.y))
        layout = true;
    }
    if (state->indoors != g_minimap.indoors) {
      g_minimap.flags |= MINIMAP_LAYOUT;
      // Stored before the event, because MinimapGetZoom picks the indoor or outdoor level by this
      // field.
      g_minimap.indoors = state->indoors;
      FrameScript_SignalEvent(EVENT_MINIMAP_UPDATE_ZOOM);
    }
  }

  if (changed) {
    if (!state->indoors) {
      changed = UpdateOutdoor(continent, position, centre, radius, tiles);
    } else {
      g_minimap.lastPosition = position;
      g_minimap.continent = continent;
      if (layout) MinimapLayoutIndoor(entity, position, tiles, state);
      if (g_minimap.flags & MINIMAP_INDOOR_LOADING) MinimapCheckIndoorLoading(tiles, state);
      MinimapHideNearGossipPOI(position);
      MinimapUpdatePOIs();
    }
  } else if (force) {
    UpdateOutdoor(continent, position, centre, radius, tiles);
  }
  return changed;
}
