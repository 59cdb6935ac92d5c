// The world map's script functions. Indices are 1-based in scripts; a table whose
// sizes divide by zero answers as a missing record does (nil and zeros).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "ClientServices/SupportInfo.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUICorpse.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "PlayerDispatch.h"
#include "PlayerPanelHooks.h"
#include "PlayerParty.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"
#include "WorldMap.h"
#include "WorldMapInternal.h"

namespace {

// The picture's size in pixels; its 3:2 shape is what turns pixel edges and cell counts into map
// fractions and heights below.
const float kPictureWidth = 1002.0f, kPictureHeight = 668.0f;
const float kTiny = 1.0f / 4194304.0f;  // 2^-22
const uint32_t kZoneLandmarkIcon = 15;

// Reads a script argument as a whole number; callers subtract 1 from it where scripts pass a
// 1-based index.
int32_t Int(lua_State* L, int index) { return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index)); }

int PushPosition(lua_State* L, float x, float y) {
  FrameScriptApi_PushNumber(L, x);
  FrameScriptApi_PushNumber(L, y);
  return 2;
}

// h with its part below 256 raised to the next power of two (0 stays 0).
uint32_t PadHeight(uint32_t h) {
  // Only the part below 256 is padded: 668 is 512 + 156, 156 rises to 256, and the result is 768;
  // 300 is 256 + 44 and gives 320.
  const uint32_t low = h % 256;
  // Starting from 0 skips the loop for an exact multiple of 256, so 512 stays 512. Otherwise the
  // loop ends at 256 at the latest, because low is at most 255.
  uint32_t raised = low ? 1 : 0;
  while (raised && raised < low) raised <<= 1;
  return h - low + raised;
}

// Null in the world view. Callers that dereference the result without a test have already ruled
// out a negative continent, and must keep doing so.
const WorldMapContinentInfo* Selected() {
  const WORLDMAPSTATE& s = WorldMapState();
  return s.continent < 0 ? nullptr : &s.continents[uint32_t(s.continent)];
}

// Edges count as inside, so the first two tests matter: a box of zero or negative size would
// otherwise still be able to hold a point, such as (0, 0) for a box of zeros.
bool BoxHas(const WorldMapContinentInfo& c, float x, float y) {
  return c.right > c.left && c.bottom > c.top && x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

// Where boxes overlap or touch, the continent with the lower index wins.
int32_t ContinentAt(float x, float y) {
  const WORLDMAPSTATE& s = WorldMapState();
  for (uint32_t i = 0; i < s.continents.Count(); ++i)
    if (BoxHas(s.continents[i], x, y)) return int32_t(i);
  return -1;
}

// The zones are sorted by name and not by id, so the search has to be linear. The id 0 that stands
// for no zone finds nothing and gives -1.
int32_t ZoneIndex(const WorldMapContinentInfo& c, uint32_t areaId) {
  for (uint32_t i = 0; i < c.zones.Count(); ++i)
    if (c.zones[i] == areaId) return int32_t(i);
  return -1;
}

// Returns one value per continent. A name that is missing is still pushed, as nil, so that a
// value's position stays the index SetMapZoom takes.
int Script_GetMapContinents(lua_State* L) {
  const WORLDMAPSTATE& s = WorldMapState();
  for (uint32_t i = 0; i < s.continents.Count(); ++i) {
    // When the script stack can't grow, the names pushed so far are returned; the count must match
    // what is really on the stack.
    if (!FrameScriptApi_CheckStack(L, 1)) return int(i);
    FrameScriptApi_PushStringOrNil(L, WorldMapMapName(int32_t(s.continents[i].mapId)));
  }
  return int(s.continents.Count());
}

int Script_GetMapZones(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetMapZones(continentIndex)");
  const WORLDMAPSTATE& s = WorldMapState();
  const int32_t index = Int(L, 1) - 1;
  // An index outside the list returns no values at all, not nil.
  if (index < 0 || uint32_t(index) >= s.continents.Count()) return 0;
  const WorldMapContinentInfo& c = s.continents[uint32_t(index)];
  for (uint32_t i = 0; i < c.zones.Count(); ++i) {
    if (!FrameScriptApi_CheckStack(L, 1)) return int(i);
    const WorldMapAreaRec* rec = g_worldMapAreaDB.GetRecord(int32_t(c.zones[i]));
    // A missing record or name holds its place as nil, since the script uses the position as the
    // zone index.
    FrameScriptApi_PushStringOrNil(L, rec ? WorldMapAreaName(rec->m_col2) : nullptr);
  }
  return int(c.zones.Count());
}

int Script_SetMapZoom(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: SetMapZoom(continentIndex [,zoneIndex])");
  // Without a second number the zone is -1, which selects the continent view. The same shift makes
  // SetMapZoom(0) ask for continent -1, the world view, and SetMapZoom(2, 3) for continent 1 and
  // zone 2.
  const int32_t zone = FrameScriptApi_IsNumber(L, 2) ? Int(L, 2) - 1 : -1;
  WorldMapSelect(Int(L, 1) - 1, zone);
  return 0;
}

int Script_SetMapToCurrentZone(lua_State*) {
  WorldMapSetToCurrentZone();
  return 0;
}

// Returns the picture's file name, the height that keeps the map's proportions at a width of 1002,
// and that height padded. The world view has no record and gives nil, 0, 0.
int Script_GetMapInfo(lua_State* L) {
  const WorldMapAreaRec* rec = WorldMapSelectedArea();
  uint32_t h = 0;
  if (rec && WorldMapState().zone < 0) {
    const WorldMapContinentRec* c = WorldMapFindContinentRec(uint32_t(rec->m_col1), false);
    // Both ends of a range belong to it, hence the + 1. Columns 10 to 29 and rows 5 to 34 are 20
    // by 30, so the height is 1002 * 30 / 20 = 1503, padded to 1536. The 64-bit type keeps the
    // subtraction and the product from overflowing.
    const int64_t w = c ? int64_t(c->m_col3) - c->m_col2 + 1 : 0, tall = c ? int64_t(c->m_col5) - c->m_col4 + 1 : 0;
    if (w > 0 && tall > 0) h = uint32_t(std::min<int64_t>(1002 * tall / w, INT32_MAX));
  } else if (rec) {
    const WORLDMAPEDGES e = WorldMapAreaEdges(*rec);
    const float w = e.left - e.right, tall = e.top - e.bottom;
    // A zone is measured by its world edges instead: 3000 wide and 2000 tall gives 1002 * 2000 /
    // 3000 = 668. Both sizes are tested before the division.
    const float value = w != 0.0f && tall != 0.0f ? std::trunc(kPictureWidth * tall / w) : 0.0f;
    // The range is tested before the cast, because converting a negative or too large float to an
    // unsigned integer is undefined.
    h = value > 0.0f && value < 2.0e9f ? uint32_t(value) : 0;
  }
  FrameScriptApi_PushStringOrNil(L, rec ? rec->m_col3 : nullptr);
  FrameScriptApi_PushNumber(L, h);
  FrameScriptApi_PushNumber(L, PadHeight(h));
  return 3;
}

int Script_GetCurrentMapContinent(lua_State* L) {
  // Adding 1 turns the -1 of the world view into 0, which scripts can hand straight back to
  // SetMapZoom.
  FrameScriptApi_PushNumber(L, WorldMapState().continent + 1);
  return 1;
}

int Script_GetCurrentMapZone(lua_State* L) {
  FrameScriptApi_PushNumber(L, WorldMapState().zone + 1);
  return 1;
}

// A click goes one level down: from the world view to a continent, and from a continent to the
// zone under the point. A click that hits nothing leaves the selection alone and fires no event.
int Script_ProcessMapClick(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: ProcessMapClick(x, y)");
  const float x = float(FrameScriptApi_ToNumber(L, 1)), y = float(FrameScriptApi_ToNumber(L, 2));
  const WORLDMAPSTATE& s = WorldMapState();
  if (s.continent < 0) {
    const int32_t continent = ContinentAt(x, y);
    if (continent >= 0) WorldMapSelect(continent, -1);
    return 0;
  }
  const int32_t zone = ZoneIndex(*Selected(), WorldMapZoneAtPoint(x, y));
  // The state is a live reference that WorldMapSelect changes, but the continent is passed by
  // value, so the call works on the old number.
  if (zone >= 0) WorldMapSelect(s.continent, zone);
  return 0;
}

// Every path of UpdateMapHighlight ends here, so the script gets eight values each time; null
// values are pushed as six zeros.
int PushHighlight(lua_State* L, const char* name, const char* file, const float values[6]) {
  FrameScriptApi_PushStringOrNil(L, name);
  FrameScriptApi_PushStringOrNil(L, file);
  for (int i = 0; i < 6; ++i) FrameScriptApi_PushNumber(L, values ? values[i] : 0.0f);
  return 8;
}

// The overlay of the selected zone under the point, as its area's name; false for none.
bool OverlayHighlight(float x, float y, const char** name) {
  const WORLDMAPSTATE& s = WorldMapState();
  for (uint32_t i = 0; i < s.overlays.Count(); ++i) {
    const WorldMapOverlayRec* rec = g_worldMapOverlayDB.GetRecord(int32_t(s.overlays[i]));
    // Columns 14 and 16 are the left and right edge, 13 and 15 the top and bottom, in picture
    // pixels. An overlay without width or height is skipped, since the inclusive test below could
    // still match a point on its line.
    if (!rec || rec->m_col16 == rec->m_col14 || rec->m_col15 == rec->m_col13) continue;
    // Pixels become fractions of the picture: a left edge of 501 is 0.5, and a bottom edge of 334
    // is 0.5.
    const float left = float(rec->m_col14) / kPictureWidth, right = float(rec->m_col16) / kPictureWidth;
    const float top = float(rec->m_col13) / kPictureHeight, bottom = float(rec->m_col15) / kPictureHeight;
    if (x < left || x > right || y < top || y > bottom) continue;
    // An overlay whose area record is missing doesn't end the search; a later one under the same
    // point may still answer.
    if (!g_areaTableDB.GetRecord(rec->m_col2[0])) continue;
    *name = WorldMapAreaName(rec->m_col2[0]);
    return true;
  }
  return false;
}

// The picture of a continent entry on the world picture or of a zone on its
// continent's: texture x, y, width, height, left, top; false where a size is 0.
bool HighlightPicture(const WorldMapAreaRec& rec, float out[6]) {
  const WORLDMAPEDGES e = WorldMapAreaEdges(rec);
  // Column 2 is the area id, and 0 marks the entry of a whole continent, which is measured in
  // cells and not by its edges.
  if (rec.m_col2 == 0) {
    const WorldMapContinentRec* c = WorldMapFindContinentRec(uint32_t(rec.m_col1), false);
    if (!c) return false;
    const float w = float(c->m_col3 - c->m_col2 + 1), h = float(c->m_col5 - c->m_col4 + 1);
    if (w == 0.0f || h == 0.0f) return false;
    const float s = c->m_scale;
    // The longer side fills the texture and the shorter takes its share: 20 by 30 cells gives
    // 0.667 and 1, 30 by 20 gives 1 and 0.667.
    out[0] = w <= h ? w / h : 1.0f;
    out[1] = w <= h ? 1.0f : h / w;
    out[2] = s * w / 62.625f;
    out[3] = s * h / 41.75f;
    // 62.625 and 41.75 have the proportions of 1002 by 668, and 31.3125 and 20.875 are their
    // halves. Cell 32 therefore lands on the centre: with column 2 at 32 and no offset the scale
    // cancels out and the result is 31.3125 / 62.625 = 0.5.
    out[4] = (s * float(c->m_col2) + 31.3125f - 32.0f * s + c->m_offsetX) / 62.625f;
    out[5] = (s * float(c->m_col4) + 20.875f - 32.0f * s + c->m_offsetY) / 41.75f;
    return true;
  }
  const float w = e.left - e.right, h = e.top - e.bottom;
  if (w == 0.0f) return false;
  // The zone's height when its width is 128: 3000 by 2000 gives 85.33, cut to 85. The range test
  // on the next line precedes the cast, and a result outside it becomes 0.
  const float tall = std::trunc(128.0f * h / w);
  const uint32_t H = tall > 0.0f && tall < 1.0e6f ? uint32_t(tall) : 0;
  const uint32_t low = H % 256, raised = PadHeight(low);
  // P is the padded height that H is compared with. For H = 85 it is 128, so the texture height is
  // 85 / 128 = 0.664; an exact multiple of 256 is kept as it is.
  const uint32_t P = low == 0 ? H : H <= 256 ? raised : H - low + 256 + raised;
  const WorldMapAreaRec* continent = nullptr;
  // Finds the first continent entry on the same map, whose edges are the frame the zone is placed
  // in.
  for (int32_t i = 0; i < g_worldMapAreaDB.GetNumRecords() && !continent; ++i) {
    const WorldMapAreaRec* r = g_worldMapAreaDB.GetRecordByIndex(i);
    if (r->m_col2 == 0 && r->m_col1 == rec.m_col1) continent = r;
  }
  // P is 0 when H is 0, and would divide by zero below.
  if (!continent || P == 0) return false;
  const WORLDMAPEDGES c = WorldMapAreaEdges(*continent);
  if (c.left - c.right == 0.0f || c.top - c.bottom == 0.0f) return false;
  out[0] = 1.0f;
  out[1] = float(H) / float(P);
  out[2] = w / (c.left - c.right);
  out[3] = h / (c.top - c.bottom);
  // World y falls from left to right, so distances are taken from the continent's left edge. With
  // a continent from 10000 to -10000 and a zone from 4000 to 1000, the width is 3000 / 20000 =
  // 0.15 and the left 6000 / 20000 = 0.3.
  out[4] = (c.left - e.left) / (c.left - c.right);
  out[5] = (c.top - e.top) / (c.top - c.bottom);
  return true;
}

int Script_UpdateMapHighlight(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2))
    FrameScriptApi_Error(L, "Usage: UpdateMapHighlight(x, y)");
  const float x = float(FrameScriptApi_ToNumber(L, 1)), y = float(FrameScriptApi_ToNumber(L, 2));
  const WORLDMAPSTATE& s = WorldMapState();
  const char* name = nullptr;
  // In the zone view overlays come first, because they name a smaller place than the zone lookup
  // further down.
  if (s.zone >= 0 && OverlayHighlight(x, y, &name)) return PushHighlight(L, name, nullptr, nullptr);
  uint32_t area = 0;
  if (s.continent < 0) {
    const int32_t continent = ContinentAt(x, y);
    if (continent >= 0) area = s.continents[uint32_t(continent)].areaId;
  } else {
    area = WorldMapZoneAtPoint(x, y);
    // The zone already on show isn't offered as a highlight of itself.
    if (s.zone >= 0 && area == Selected()->zones[uint32_t(s.zone)]) area = 0;
  }
  const WorldMapAreaRec* rec = area ? g_worldMapAreaDB.GetRecord(int32_t(area)) : nullptr;
  if (!rec) return PushHighlight(L, nullptr, nullptr, nullptr);
  // The zone view gets a name only; the texture and its placement belong to the world and
  // continent views.
  if (s.zone >= 0) return PushHighlight(L, WorldMapAreaName(rec->m_col2), nullptr, nullptr);
  const WORLDMAPEDGES e = WorldMapAreaEdges(*rec);
  // An entry whose four edges are all practically zero has no place on the map. The test covers
  // continent entries too, although their picture isn't computed from these edges.
  if (std::fabs(e.left) < kTiny && std::fabs(e.right) < kTiny && std::fabs(e.top) < kTiny &&
      std::fabs(e.bottom) < kTiny)
    return PushHighlight(L, nullptr, nullptr, nullptr);
  float values[6] = {};
  if (!HighlightPicture(*rec, values)) return PushHighlight(L, nullptr, nullptr, nullptr);
  name = rec->m_col2 == 0 ? WorldMapMapName(rec->m_col1) : WorldMapAreaName(rec->m_col2);
  return PushHighlight(L, name, rec->m_col3, values);
}

int PushWorld(lua_State* L, float worldX, float worldY, uint32_t mapId) {
  float x = 0.0f, y = 0.0f;
  // The result can be ignored: a place that isn't on the shown map has already been set to (0, 0),
  // which is what scripts receive.
  WorldMapWorldToMap(worldX, worldY, mapId, &x, &y);
  return PushPosition(L, x, y);
}

int Script_GetPlayerMapPosition(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: GetPlayerMapPosition(\"player\")");
  const uint64_t guid = GetGUIDFromName(FrameScriptApi_ToString(L, 1));
  float at[3] = {};
  // A unit with an object here has its exact place, on the map the player is on. Otherwise a party
  // member's last statistics are used, with the member's own map id, and anyone else is at (0, 0).
  if (GameUIObjectPosition(guid, at)) return PushWorld(L, at[0], at[1], PlayerGetCurrentMapId());
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (const PARTYMEMBERSTATS* member = guid && panels.partyGetMemberData ? panels.partyGetMemberData(guid) : nullptr)
    return PushWorld(L, member->position[0], member->position[1], member->mapId);
  return PushPosition(L, 0.0f, 0.0f);
}

int Script_GetBoundMapPosition(lua_State* L) {
  PLAYERBINDPOINT bind = {};
  if (!PlayerGetBindPoint(&bind)) return PushPosition(L, 0.0f, 0.0f);
  return PushWorld(L, bind.position[0], bind.position[1], PlayerGetCurrentMapId());
}

int Script_GetCorpseMapPosition(lua_State* L) {
  // Map 0 is accepted as a real map, so the value for no corpse has to be negative.
  int32_t map = -1;
  float at[3] = {};
  CorpseGetPosition(&map, at);
  if (map < 0) return PushPosition(L, 0.0f, 0.0f);
  return PushWorld(L, at[0], at[1], uint32_t(map));
}

int Script_GetNumMapLandmarks(lua_State* L) {
  FrameScriptApi_PushNumber(L, WorldMapState().landmarks.Count());
  return 1;
}

int Script_GetMapLandmarkInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetMapLandmarkInfo(index)");
  const WORLDMAPSTATE& s = WorldMapState();
  const int32_t index = Int(L, 1) - 1;
  const WorldMapLandmarkInfo* mark =
      index >= 0 && uint32_t(index) < s.landmarks.Count() ? &s.landmarks[uint32_t(index)] : nullptr;
  const AreaPOIRec* rec = mark ? g_areaPOIDB.GetRecord(int32_t(mark->poiId)) : nullptr;
  // A bad index and a missing record look the same to the script, and the four values keep the
  // usual count.
  if (!rec) {
    FrameScriptApi_PushNil(L);
    for (int i = 0; i < 3; ++i) FrameScriptApi_PushNumber(L, 0);
    return 4;
  }
  // A locale outside the name table falls back to its first column.
  const char* name = rec->m_name[g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0];
  FrameScriptApi_PushStringOrNil(L, name);
  // In the zone view all landmarks share one icon; elsewhere the record chooses its own.
  FrameScriptApi_PushNumber(L, s.zone >= 0 ? kZoneLandmarkIcon : uint32_t(rec->m_icon));
  return 2 + PushPosition(L, mark->x, mark->y);
}

int Script_GetWorldLocMapPosition(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1) || !FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "Usage: GetWorldLocMapPosition(continent, x, y)");
  // The first argument is used as a map id as it stands, without the 1-based shift of the index
  // functions.
  return PushWorld(L, float(FrameScriptApi_ToNumber(L, 2)), float(FrameScriptApi_ToNumber(L, 3)), uint32_t(Int(L, 1)));
}

int Script_GetNumMapOverlays(lua_State* L) {
  FrameScriptApi_PushNumber(L, WorldMapState().overlays.Count());
  return 1;
}

int Script_GetMapOverlayInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetMapOverlayInfo(index)");
  const WORLDMAPSTATE& s = WorldMapState();
  const int32_t index = Int(L, 1) - 1;
  const WorldMapOverlayRec* rec = index >= 0 && uint32_t(index) < s.overlays.Count()
                                      ? g_worldMapOverlayDB.GetRecord(int32_t(s.overlays[uint32_t(index)]))
                                      : nullptr;
  if (!rec) {
    FrameScriptApi_PushNil(L);
    for (int i = 0; i < 6; ++i) FrameScriptApi_PushNumber(L, 0);
    return 7;
  }
  char path[260];
  const char* texture = rec->m_col8 ? rec->m_col8 : "";
  // The folder is named by the overlay's map area, or is World when that record is missing. The
  // bounded print keeps long names within the buffer.
  if (const WorldMapAreaRec* area = g_worldMapAreaDB.GetRecord(rec->m_col1))
    SStrPrintf(path, sizeof(path), "Interface\\WorldMap\\%s\\%s", area->m_col3 ? area->m_col3 : "", texture);
  else
    SStrPrintf(path, sizeof(path), "Interface\\WorldMap\\World\\%s", texture);
  FrameScriptApi_PushString(L, path);
  // The script receives these by position after the path, so their order is part of the function's
  // contract.
  for (int32_t value : {rec->m_col9, rec->m_col10, rec->m_col11, rec->m_col12, rec->m_col6, rec->m_col7})
    FrameScriptApi_PushNumber(L, value);
  return 7;
}

int Script_SetupWorldMapScale(lua_State*) {
  const float compensation = ScreenGetAspectCompensation();
  // From 1 upwards the frame's scale is left as it is, not reset to 1.
  if (compensation >= 1.0f) return 0;
  if (CSimpleFrame* frame = SimpleFrameRegistry_FindFrame("WorldMapFrame", 0))
    frame->SetFrameScale(compensation, false);
  return 0;
}

// Registering and unregistering both walk this table, so a function added here is also removed at
// shutdown; the count below has to change with it.
const FrameScript_Method kFunctions[] = {
    {"GetMapContinents", Script_GetMapContinents},
    {"GetMapZones", Script_GetMapZones},
    {"SetMapZoom", Script_SetMapZoom},
    {"SetMapToCurrentZone", Script_SetMapToCurrentZone},
    {"GetMapInfo", Script_GetMapInfo},
    {"GetCurrentMapContinent", Script_GetCurrentMapContinent},
    {"GetCurrentMapZone", Script_GetCurrentMapZone},
    {"ProcessMapClick", Script_ProcessMapClick},
    {"UpdateMapHighlight", Script_UpdateMapHighlight},
    {"GetPlayerMapPosition", Script_GetPlayerMapPosition},
    {"GetBoundMapPosition", Script_GetBoundMapPosition},
    {"GetCorpseMapPosition", Script_GetCorpseMapPosition},
    {"GetNumMapLandmarks", Script_GetNumMapLandmarks},
    {"GetMapLandmarkInfo", Script_GetMapLandmarkInfo},
    {"GetWorldLocMapPosition", Script_GetWorldLocMapPosition},
    {"GetNumMapOverlays", Script_GetNumMapOverlays},
    {"GetMapOverlayInfo", Script_GetMapOverlayInfo},
    {"SetupWorldMapScale", Script_SetupWorldMapScale},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 18, "the world map answers 18 script functions");

}  // namespace

void WorldMapRegisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_RegisterFunction(row.name, row.method);
}

void WorldMapUnregisterScriptFunctions() {
  for (const FrameScript_Method& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
