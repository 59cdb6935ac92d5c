/*
 * Holds the world map's state: the continents with their zones, picture boxes and area grids, and
 * the current selection with its landmarks and overlays. WorldMapInitialize builds the continents
 * from the client tables and .zmp files, so the tables must be loaded first. Selections go through
 * WorldMapSelect, which stores the indices, rebuilds both lists from them and then signals the
 * update event. While in the world, a change of the player's explored areas repeats the current
 * selection. Points are converted both ways through the edges of the selected area.
 */
#include "WorldMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ClientServices/SupportInfo.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUIZone.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "SFile.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "WorldMapInternal.h"

namespace {

const uint32_t kExploredZonesWord = 609;  // PLAYER_EXPLORED_ZONES_1, 32 words
// 32 words of 4 bytes, room for 1024 area bits.
const uint32_t kExploredZonesBytes = 128;
const uint32_t kLandmarkRoom = 16;
const uint32_t kFlagZoneMap = 0x04, kFlagContinentMap = 0x08, kFlagWorldMap = 0x10;
// Landmark positions closer to zero than this on both axes count as no position.
const float kTiny = 1.0f / 4194304.0f;  // 2^-22
// 64 tiles of 533.3333 yards, centred on the origin: coordinates run from about -17066.7 to
// 17066.7.
const float kWorldSize = 34133.333f;
const float kTile = 533.3333f;

// The player whose explored field is being watched, 0 when no handler is registered.
uint64_t s_watchedPlayer = 0;

uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

// An empty text counts as no name; there is no fallback to another language.
const char* Localised(const char* const* names) {
  const char* text = names[Locale()];
  return text && *text ? text : nullptr;
}

// Strict weak order of zones by area name, byte-wise; zones without a name last.
bool ZoneBefore(uint32_t a, uint32_t b) {
  const WorldMapAreaRec* ra = g_worldMapAreaDB.GetRecord(int32_t(a));
  const WorldMapAreaRec* rb = g_worldMapAreaDB.GetRecord(int32_t(b));
  const char* na = ra ? WorldMapAreaName(ra->m_col2) : nullptr;
  const char* nb = rb ? WorldMapAreaName(rb->m_col2) : nullptr;
  // Two nameless zones compare false both ways, which std::sort requires.
  if (!na || !nb) return na && !nb;
  return std::strcmp(na, nb) < 0;
}

// Counts first, then fills, so both loops must keep the same condition or the second would run
// past the array. The list holds WorldMapArea ids, not area ids.
void BuildZones(WorldMapContinentInfo& c) {
  uint32_t count = 0;
  for (int32_t i = 0; i < g_worldMapAreaDB.GetNumRecords(); ++i) {
    const WorldMapAreaRec* rec = g_worldMapAreaDB.GetRecordByIndex(i);
    if (rec->m_col2 != 0 && uint32_t(rec->m_col1) == c.mapId) ++count;
  }
  c.zones.SetCount(count);
  uint32_t n = 0;
  for (int32_t i = 0; i < g_worldMapAreaDB.GetNumRecords(); ++i) {
    const WorldMapAreaRec* rec = g_worldMapAreaDB.GetRecordByIndex(i);
    if (rec->m_col2 != 0 && uint32_t(rec->m_col1) == c.mapId) c.zones[n++] = uint32_t(rec->m_ID);
  }
  // The sorted order fixes the zone indices that WorldMapSelect takes.
  if (count) std::sort(c.zones.Ptr(), c.zones.Ptr() + count, ZoneBefore);
}

void BuildBox(WorldMapContinentInfo& c) {
  c.top = c.left = c.bottom = c.right = 0.0f;
  // Takes the map's first record, while WorldMapWorldToMap takes the last. Without a record the
  // box stays all zero.
  const WorldMapContinentRec* rec = WorldMapFindContinentRec(c.mapId, false);
  if (!rec) return;
  const float s = rec->m_scale, ox = rec->m_offsetX, oy = rec->m_offsetY;
  // Tile 32 with no offset falls on the middle, 0.5. For tiles 20..40 at scale 1, left is 19.3125
  // / 62.625 = 0.3084 and right is 40.3125 / 62.625 = 0.6437; the + 1 takes in the whole last
  // tile.
  c.left = (s * float(rec->m_col2) + 31.3125f - 32.0f * s + ox) / 62.625f;
  c.right = (s * float(rec->m_col3 + 1) + 31.3125f - 32.0f * s + ox) / 62.625f;
  c.top = (s * float(rec->m_col4) + 20.875f - 32.0f * s + oy) / 41.75f;
  c.bottom = (s * float(rec->m_col5 + 1) + 20.875f - 32.0f * s + oy) / 41.75f;
}

// The WorldMapArea id of the continent's entry for an area id, sub-areas counting as
// their zone; 0 for none.
uint32_t ZoneOfArea(const WorldMapContinentInfo& c, uint32_t area) {
  const AreaTableRec* rec = g_areaTableDB.GetRecord(int32_t(area));
  if (!rec) return 0;
  // Climbs one level only: the town (11) becomes the vale (10), whose entry on this map is then
  // searched.
  if (rec->m_col2 != 0) area = uint32_t(rec->m_col2);
  for (int32_t i = 0; i < g_worldMapAreaDB.GetNumRecords(); ++i) {
    const WorldMapAreaRec* w = g_worldMapAreaDB.GetRecordByIndex(i);
    if (uint32_t(w->m_col1) == c.mapId && uint32_t(w->m_col2) == area) return uint32_t(w->m_ID);
  }
  return 0;
}

// Reads the continent's .zmp; anything but a whole grid leaves it all zero.
void LoadGrid(WorldMapContinentInfo& c, const char* name) {
  char path[260];
  SStrPrintf(path, sizeof(path), "Interface\\WorldMap\\%s.zmp", name ? name : "");
  SFileObject* file = nullptr;
  // A file that does not open gives an empty grid without a console line; only a wrong size is
  // reported.
  if (!SFileOpenFile(path, &file) || !file) {
    WorldMapReadGrid(c, nullptr, 0);
    return;
  }
  uint8_t* bytes = static_cast<uint8_t*>(SMEM_ALLOC(WORLDMAP_ZMP_BYTES));
  uint32_t read = 0, total = 0;
  // A read may deliver less than asked, so it repeats until the buffer is full, a read fails or
  // nothing more comes.
  while (total < WORLDMAP_ZMP_BYTES && SFileReadFile(file, bytes + total, WORLDMAP_ZMP_BYTES - total, &read, nullptr) &&
         read)
    total += read;
  SFileCloseFile(file);
  if (!WorldMapReadGrid(c, bytes, total))
    ConsoleWriteFormat("%s: %u of %u bytes: no area grid", path, total, WORLDMAP_ZMP_BYTES);
  // The grid keeps looked-up zone ids and no pointer into the buffer, so it can go now.
  SMEM_FREE(bytes);
}

}  // namespace

bool WorldMapReadGrid(WorldMapContinentInfo& c, const uint8_t* bytes, uint32_t size) {
  // Sized and zeroed before the check, so after a refusal each lookup still finds a cell and reads
  // 0, meaning no zone.
  c.grid.SetCount(WORLDMAP_GRID * WORLDMAP_GRID);
  std::memset(c.grid.Ptr(), 0, WORLDMAP_ZMP_BYTES);
  if (!bytes || size != WORLDMAP_ZMP_BYTES) return false;
  uint32_t lastArea = 0, lastZone = 0;
  for (uint32_t i = 0; i < WORLDMAP_GRID * WORLDMAP_GRID; ++i) {
    const uint8_t* p = bytes + i * 4;
    // Put together byte by byte, so neither alignment nor the host's byte order matters.
    uint32_t area = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // Neighbouring cells mostly hold one area: its zone is looked up once.
    if (area != lastArea || i == 0) {
      lastArea = area;
      lastZone = area ? ZoneOfArea(c, area) : 0;
    }
    // Stores the WorldMapArea id of the zone, not the file's area id.
    c.grid[i] = lastZone;
  }
  return true;
}

namespace {

// Continents keep the table's order, and that position is the index WorldMapSelect takes.
void BuildContinents() {
  WORLDMAPSTATE& s = WorldMapState();
  uint32_t count = 0;
  for (int32_t i = 0; i < g_worldMapAreaDB.GetNumRecords(); ++i)
    if (g_worldMapAreaDB.GetRecordByIndex(i)->m_col2 == 0) ++count;
  s.continents.SetCount(count);
  uint32_t n = 0;
  for (int32_t i = 0; i < g_worldMapAreaDB.GetNumRecords(); ++i) {
    const WorldMapAreaRec* rec = g_worldMapAreaDB.GetRecordByIndex(i);
    if (rec->m_col2 != 0) continue;
    WorldMapContinentInfo& c = s.continents[n++];
    // Must be set before the three builders below, which all match records by it.
    c.mapId = uint32_t(rec->m_col1);
    c.areaId = uint32_t(rec->m_ID);
    BuildZones(c);
    BuildBox(c);
    LoadGrid(c, rec->m_col3);
  }
}

bool InView(float v) { return v >= 0.0f && v <= 1.0f; }

bool LandmarkPosition(const AreaPOIRec& rec, float* x, float* y) {
  const WORLDMAPSTATE& s = WorldMapState();
  const uint32_t flags = uint32_t(rec.m_flags);
  // All needed bits must be present. The world view asks for 0x18, so 0x1C passes while 0x10 alone
  // does not.
  uint32_t need = kFlagZoneMap;
  if (s.continent < 0)
    need = kFlagWorldMap | kFlagContinentMap;
  else if (s.zone < 0)
    need = kFlagContinentMap;
  *x = *y = 0.0f;
  if ((flags & need) != need) return false;
  return WorldMapWorldToMap(rec.m_x, rec.m_y, uint32_t(rec.m_continentID), x, y);
}

void BuildLandmarks() {
  WORLDMAPSTATE& s = WorldMapState();
  s.landmarks.SetCount(0);
  const bool player = ClntObjMgrGetActivePlayerObject() != nullptr;
  for (int32_t i = 0; i < g_areaPOIDB.GetNumRecords(); ++i) {
    const AreaPOIRec* rec = g_areaPOIDB.GetRecordByIndex(i);
    float x = 0.0f, y = 0.0f;
    // The result is not needed: a missing flag, another map or a point outside the view all leave
    // 0, 0, which the next line skips.
    LandmarkPosition(*rec, &x, &y);
    if (std::fabs(x) < kTiny && std::fabs(y) < kTiny) continue;
    // A landmark tied to an area waits until that area is explored, and stays hidden while there
    // is no player.
    if (rec->m_col9 >= 1 && !(player && WorldMapAreaExplored(rec->m_col9))) continue;
    *s.landmarks.New() = WorldMapLandmarkInfo{uint32_t(rec->m_ID), x, y, 0};
  }
}

void BuildOverlays() {
  WORLDMAPSTATE& s = WorldMapState();
  s.overlays.SetCount(0);
  if (!ClntObjMgrGetActivePlayerObject() || s.continent < 0 || s.zone < 0) return;
  // A WorldMapArea id, which is what the overlay's first column refers to, while its second lists
  // area ids.
  const int32_t area = int32_t(s.continents[uint32_t(s.continent)].zones[uint32_t(s.zone)]);
  for (int32_t i = 0; i < g_worldMapOverlayDB.GetNumRecords(); ++i) {
    const WorldMapOverlayRec* rec = g_worldMapOverlayDB.GetRecordByIndex(i);
    if (rec->m_col1 != area) continue;
    for (int32_t id : rec->m_col2) {
      // One explored area of the list is enough; stopping there keeps the overlay from being added
      // twice.
      if (id != 0 && WorldMapAreaExplored(id)) {
        *s.overlays.New() = uint32_t(rec->m_ID);
        break;
      }
    }
  }
}

int32_t ExploredChanged(uint64_t, uint32_t, uint32_t, const void*, void*) {
  const WORLDMAPSTATE& s = WorldMapState();
  // Selecting the same place again rebuilds both lists with the new bits and signals the update.
  WorldMapSelect(s.continent, s.zone);
  return 1;
}

}  // namespace

WORLDMAPSTATE& WorldMapState() {
  static WORLDMAPSTATE s_state;
  return s_state;
}

// Reinterprets the bits instead of converting the number: 4000.0 is stored as the integer
// 1165623296.
float WorldMapColumnFloat(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

WORLDMAPEDGES WorldMapAreaEdges(const WorldMapAreaRec& rec) {
  return {WorldMapColumnFloat(rec.m_col4), WorldMapColumnFloat(rec.m_col5), WorldMapColumnFloat(rec.m_col6),
          WorldMapColumnFloat(rec.m_col7)};
}

const WorldMapAreaRec* WorldMapSelectedArea() {
  const WORLDMAPSTATE& s = WorldMapState();
  if (s.continent < 0) return nullptr;
  const WorldMapContinentInfo& c = s.continents[uint32_t(s.continent)];
  // Without a zone the continent's own entry supplies the edges.
  const uint32_t id = s.zone < 0 ? c.areaId : c.zones[uint32_t(s.zone)];
  return g_worldMapAreaDB.GetRecord(int32_t(id));
}

const WorldMapContinentRec* WorldMapFindContinentRec(uint32_t mapId, bool last) {
  const WorldMapContinentRec* found = nullptr;
  for (int32_t i = 0; i < g_worldMapContinentDB.GetNumRecords(); ++i) {
    const WorldMapContinentRec* rec = g_worldMapContinentDB.GetRecordByIndex(i);
    if (uint32_t(rec->m_mapID) != mapId) continue;
    found = rec;
    if (!last) break;
  }
  return found;
}

const char* WorldMapAreaName(int32_t areaId) {
  const AreaTableRec* rec = g_areaTableDB.GetRecord(areaId);
  return rec ? Localised(rec->m_col11) : nullptr;
}

const char* WorldMapMapName(int32_t mapId) {
  const MapRec* rec = g_mapDB.GetRecord(mapId);
  return rec ? Localised(rec->m_col3) : nullptr;
}

bool WorldMapAreaExplored(int32_t areaId) {
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  const AreaTableRec* rec = g_areaTableDB.GetRecord(areaId);
  // Without a player nothing is explored, not even areas that need no exploring.
  if (!player || !rec || !player->m_playerData) return false;
  if (rec->m_col10 < 0) return true;
  const uint32_t bit = uint32_t(rec->m_col3);
  // Bits from 1024 up count as explored, which also keeps the read below within the 32 words.
  if (bit / 8 >= kExploredZonesBytes) return true;
  const uint32_t word = player->m_playerData[kExploredZonesWord + bit / 32];
  // Byte b / 8 of the little-endian block, bit b % 8 of that byte.
  return (word >> (bit % 32)) & 1;
}

// Indices start at 0, and -1 means none. A bad zone falls back to the whole continent, a bad
// continent to the world view.
void WorldMapSelect(int32_t continent, int32_t zone) {
  WORLDMAPSTATE& s = WorldMapState();
  if (continent >= 0 && uint32_t(continent) < s.continents.Count()) {
    s.continent = continent;
    const uint32_t zones = s.continents[uint32_t(continent)].zones.Count();
    s.zone = zone >= 0 && uint32_t(zone) < zones ? zone : -1;
  } else {
    s.continent = s.zone = -1;
  }
  // Both builders read the selection, so it is stored first; the event comes last so that its
  // handlers find the new lists.
  BuildLandmarks();
  BuildOverlays();
  FrameScript_SignalEvent(EVENT_WORLD_MAP_UPDATE);
}

bool WorldMapWorldToMap(float worldX, float worldY, uint32_t mapId, float* mapX, float* mapY) {
  *mapX = *mapY = 0.0f;
  const WorldMapContinentRec* rec = WorldMapFindContinentRec(mapId, true);
  // False means the map has no continent record or is not the selected one. True with 0, 0 means
  // the point is outside the view or the selected area has no record.
  if (!rec) return false;
  const WORLDMAPSTATE& s = WorldMapState();
  // World y grows to the left and world x upwards, hence the minus signs. One tile north of the
  // origin lands at 0.5 - 1 / 41.75 = 0.4760.
  if (s.continent < 0) {
    *mapX = 0.5f + rec->m_offsetX / 62.625f - worldY * rec->m_scale / (62.625f * kTile);
    *mapY = 0.5f + rec->m_offsetY / 41.75f - worldX * rec->m_scale / (41.75f * kTile);
    return true;
  }
  if (s.continents[uint32_t(s.continent)].mapId != mapId) return false;
  const WorldMapAreaRec* area = WorldMapSelectedArea();
  if (!area) return true;
  const WORLDMAPEDGES e = WorldMapAreaEdges(*area);
  // Equal edges give 0 here instead of a division by zero.
  auto part = [](float num, float den) { return num == 0.0f || den == 0.0f ? 0.0f : num / den; };
  const float x = 1.0f - part(worldY - e.right, e.left - e.right);
  // On edges 6000..-6000, world x -1000 gives 1 - 5000 / 12000 = 0.5833.
  const float y = 1.0f - part(worldX - e.bottom, e.top - e.bottom);
  // A point outside on one axis leaves both at 0.
  if (InView(x) && InView(y)) {
    *mapX = x;
    *mapY = y;
  }
  return true;
}

void WorldMapSetToCurrentZone() {
  if (!ClntObjMgrGetActivePlayerObject()) {
    WorldMapSelect(-1, -1);
    return;
  }
  const uint32_t mapId = PlayerGetCurrentMapId();
  const int32_t area = GameUIGetZoneId();
  const WORLDMAPSTATE& s = WorldMapState();
  for (uint32_t c = 0; c < s.continents.Count(); ++c) {
    const WorldMapContinentInfo& info = s.continents[c];
    if (info.mapId != mapId) continue;
    // Stays -1 when the player's zone has no entry here, which selects the whole continent.
    int32_t zone = -1;
    for (uint32_t z = 0; z < info.zones.Count() && zone < 0; ++z) {
      const WorldMapAreaRec* rec = g_worldMapAreaDB.GetRecord(int32_t(info.zones[z]));
      if (rec && rec->m_col2 == area) zone = int32_t(z);
    }
    WorldMapSelect(int32_t(c), zone);
    return;
  }
  // No continent carries the player's map: show the world view.
  WorldMapSelect(-1, -1);
}

// Reverses WorldMapWorldToMap for the selected area and returns the WorldMapArea id in that grid
// cell, 0 for none.
uint32_t WorldMapZoneAtPoint(float x, float y) {
  const WORLDMAPSTATE& s = WorldMapState();
  const WorldMapAreaRec* rec = WorldMapSelectedArea();
  if (!rec) return 0;
  const WORLDMAPEDGES e = WorldMapAreaEdges(*rec);
  // An area without extent has no points to look up.
  if (e.left - e.right == 0.0f || e.top - e.bottom == 0.0f) return 0;
  x = std::min(std::max(x, 0.0f), 1.0f);
  y = std::min(std::max(y, 0.0f), 1.0f);
  const float worldY = e.left - x * (e.left - e.right);
  // On Northreach a y of 0.58333 gives 6000 - 7000 = about -1000, which falls in row 67.
  const float worldX = e.top - y * (e.top - e.bottom);
  const float u = 0.5f - worldY / kWorldSize, v = 0.5f - worldX / kWorldSize;
  if (!InView(u) || !InView(v)) return 0;
  // At exactly 1 the product is 128, one past the last column, so it is held at 127; the row
  // likewise.
  const uint32_t column = std::min(uint32_t(u * float(WORLDMAP_GRID)), WORLDMAP_GRID - 1);
  const uint32_t row = std::min(uint32_t(v * float(WORLDMAP_GRID)), WORLDMAP_GRID - 1);
  const TSFixedArray<uint32_t>& grid = s.continents[uint32_t(s.continent)].grid;
  return grid.Count() ? grid[row * WORLDMAP_GRID + column] : 0;
}

void WorldMapInitialize() {
  WORLDMAPSTATE& s = WorldMapState();
  // Nothing is selected and no event is signalled, so both lists stay empty until the first
  // WorldMapSelect.
  s.continent = s.zone = -1;
  BuildContinents();
  s.landmarks.SetCount(0);
  s.landmarks.Reserve(kLandmarkRoom, false);
  s.overlays.SetCount(0);
  s.overlays.Reserve(kLandmarkRoom, false);
}

void WorldMapShutdown() {
  WORLDMAPSTATE& s = WorldMapState();
  s.continents.Clear();
  s.landmarks.Clear();
  s.overlays.Clear();
  // Old indices would point into the cleared continents.
  s.continent = s.zone = -1;
}

void WorldMapEnterWorld() {
  // Entering twice must not leave two handlers, so an earlier one is removed first.
  WorldMapLeaveWorld();
  const uint64_t player = ClntObjMgrGetActivePlayer();
  if (!player || !ClntObjMgrGetActivePlayerObject()) return;
  // Offset and length are in bytes: word 609 starts at 2436.
  ClntObjMgrAddObjectFieldHandler(player, LEVEL_PLAYER, kExploredZonesWord * 4, kExploredZonesBytes, ExploredChanged,
                                  nullptr, 0);
  s_watchedPlayer = player;
}

void WorldMapLeaveWorld() {
  if (!s_watchedPlayer) return;
  // Uses the stored id, not the current active player, so it matches the registration. A second
  // call returns early.
  ClntObjMgrRemoveObjectFieldHandler(s_watchedPlayer, LEVEL_PLAYER, kExploredZonesWord * 4, ExploredChanged, nullptr);
  s_watchedPlayer = 0;
}
