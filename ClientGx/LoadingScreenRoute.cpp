/*
 * Turns one leg of a taxi path into a dotted crossing over the world map and draws it.
 * Initialization indexes the legs and computes the tile quads, which outlive every crossing.
 * Preparing then projects the two docks, runs a curve through them and the table's points between,
 * samples it into s_route and loads the textures. Drawing only whitens dots and submits vertices.
 * An empty s_route is the sign that no crossing is prepared, so a failed preparation must clear
 * it.
 */
#include "LoadingScreenRoute.h"

#include <algorithm>
#include <cstdio>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "DBClient.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "Quorrel/C3Spline.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Spline;
using NQuorrel::C3Spline_CatmullRom;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

#define DYNAMIC_ELEMENTS "Interface\\Glues\\LoadingScreens\\DynamicElements"
#define TILE_NAME "Interface\\WorldMap\\World\\World%d"
// Samples per unit of route length.
#define ROUTE_SAMPLES 66.66667f
// A route runs across one picture: a spline from the table longer than this many
// picture widths is damaged data, not a crossing.
#define ROUTE_MAX_LENGTH 64.0f

// Half sizes are in fractions of the picture; the texture corners follow the order WriteQuad uses.
struct QUAD {
  float halfWidth, halfHeight;
  C2Vector texCoords[4];
};
// Within the 2 x 2 atlas (v = 0 at the top): the departure ship top right, the
// arrival ship top left, the dot bottom left.
const QUAD s_departure = {
    0.02f, 0.0265f, {C2Vector(0.5f, 0.5f), C2Vector(1.0f, 0.5f), C2Vector(0.5f, 0.0f), C2Vector(1.0f, 0.0f)}};
const QUAD s_arrival = {
    0.02f, 0.0265f, {C2Vector(0.0f, 0.5f), C2Vector(0.5f, 0.5f), C2Vector(0.0f, 0.0f), C2Vector(0.5f, 0.0f)}};
const QUAD s_dot = {
    0.01f, 0.015f, {C2Vector(0.0f, 1.0f), C2Vector(0.5f, 1.0f), C2Vector(0.0f, 0.5f), C2Vector(0.5f, 0.5f)}};
const CImVector s_white(255, 255, 255, 255);
const uint16_t s_tileIndices[4] = {0, 1, 2, 3};

CLoadingScreenShipInfo<TaxiPathNodeRec> s_shipInfo;
LOADINGSCREENTILE s_tiles[12];
TSGrowableArray<DYNAMICELEMENTVERT> s_route;
HTEXTURE s_dynamicElements = nullptr;
HTEXTURE s_tileTextures[12] = {};

// Bottom-left, bottom-right, top-left, top-right around the point.
void WriteQuad(DYNAMICELEMENTVERT* v, const C3Vector& at, const QUAD& quad, bool white) {
  const float dx[4] = {-quad.halfWidth, quad.halfWidth, -quad.halfWidth, quad.halfWidth};
  const float dy[4] = {-quad.halfHeight, -quad.halfHeight, quad.halfHeight, quad.halfHeight};
  for (uint32_t i = 0; i < 4; ++i) {
    v[i].position = C3Vector(at.x + dx[i], at.y + dy[i], 0.0f);
    v[i].texCoord = quad.texCoords[i];
    // Dots are written without colour and keep the zero from Build until DrawPath whitens them.
    if (white) v[i].color = s_white;
  }
}

const LoadingScreenTaxiSplinesRec* FindSpline(uint32_t path, uint32_t leg) {
  for (int32_t i = 0; i < g_loadingScreenTaxiSplinesDB.GetNumRecords(); ++i) {
    const LoadingScreenTaxiSplinesRec* row = g_loadingScreenTaxiSplinesDB.GetRecordByIndex(i);
    if (uint32_t(row->m_pathID) == path && uint32_t(row->m_legIndex) == leg) return row;
  }
  return nullptr;
}

// False when the node id has no row or the node's map has no continent row.
bool Project(int32_t nodeId, C3Vector* out) {
  const TaxiPathNodeRec* node = g_taxiPathNodeDB.GetRecord(nodeId);
  if (!node) return false;
  *out = C3Vector(0.0f, 0.0f, 0.0f);
  return WorldMapWorldToContinentPicture(node->m_mapID, node->m_x, node->m_y, &out->x, &out->y);
}

bool Build(uint32_t path, uint32_t leg) {
  const LoadingScreenTaxiSplinesRec* spline = FindSpline(path, leg);
  uint32_t legs = s_shipInfo.NumLegs(path);
  int32_t first = 0, last = 0, nextFirst = 0, nextLast = 0;
  // The leg after the last one is the first: with 3 legs, leg 2 sails to the start of leg 0. The
  // test for zero legs has to come before the remainder is taken.
  if (!spline || legs == 0 || !s_shipInfo.GetLeg(path, leg, &first, &last) ||
      !s_shipInfo.GetLeg(path, (leg + 1) % legs, &nextFirst, &nextLast))
    return false;
  // From the dock where this leg ends to the dock where the next one starts.
  C3Vector a, b;
  if (!Project(last, &a) || !Project(nextFirst, &b)) return false;
  // Room for each dock twice and the row's eight points at most.
  C3Vector points[12];
  uint32_t count = 0;
  // A Catmull-Rom segment runs only between the middle two of its four points, so both docks are
  // entered twice to make the curve start and end on them.
  points[count++] = a;
  points[count++] = a;
  // The first point with neither coordinate above 0 ends the row's list.
  for (uint32_t i = 0; i < 8 && (spline->m_x[i] > 0.0f || spline->m_y[i] > 0.0f); ++i)
    points[count++] = C3Vector(spline->m_x[i], spline->m_y[i], 0.0f);
  points[count++] = b;
  points[count++] = b;
  C3Spline_CatmullRom curve;
  curve.SetPoints(points, count);
  float length = curve.totalLength;
  // The negated test also turns away NaN. The limit keeps the route at 4266 samples, or 17076
  // vertices, well within the 16-bit indices of DrawPath.
  if (!(length <= ROUTE_MAX_LENGTH)) return false;
  // At least one sample, so neither the step here nor dots - 1 in DrawPath divides by zero.
  uint32_t samples = std::max(uint32_t(length * ROUTE_SAMPLES), 1u);
  // Eight ship vertices plus four for each of samples + 1 dots: a length of 0.5 gives 33 samples,
  // 34 dots and 144 vertices.
  s_route.SetCount(4 * samples + 12);
  const DYNAMICELEMENTVERT zero = {C3Vector(0.0f, 0.0f, 0.0f), C2Vector(0.0f, 0.0f), CImVector(0, 0, 0, 0)};
  for (uint32_t i = 0; i < s_route.Count(); ++i) s_route[i] = zero;
  WriteQuad(&s_route[0], a, s_departure, true);
  WriteQuad(&s_route[4], b, s_arrival, true);
  float step = 1.0f / float(samples);
  float t = 0.0f;
  for (uint32_t dot = 0; dot <= samples; ++dot) {
    // The summed steps can round to slightly more than 1.
    t = std::min(std::max(t, 0.0f), 1.0f);
    C3Vector at;
    curve.Evaluate(t, at, C3Spline::MODE_LENGTH);
    WriteQuad(&s_route[8 + 4 * dot], at, s_dot, false);
    t += step;
  }
  return true;
}

// The handle is stored even when the load counts as failed, so the caller still has to release it.
bool LoadTexture(HTEXTURE* texture, const char* name) {
  CStatus status;  // the texture manager's messages are not shown
  *texture = TextureCreate(name, CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1), &status, 1);
  return status.GetMaxSeverity() < 2;
}

void Release(HTEXTURE* texture) {
  if (*texture) HandleRelease(*texture);
  *texture = nullptr;
}

bool LoadMap() {
  if (!s_dynamicElements && !LoadTexture(&s_dynamicElements, DYNAMIC_ELEMENTS)) return false;
  for (uint32_t i = 0; i < 12; ++i) {
    char name[64];
    snprintf(name, sizeof(name), TILE_NAME, int(i + 1));
    // Preparing again without a release in between would otherwise lose the old handle.
    Release(&s_tileTextures[i]);
    if (!LoadTexture(&s_tileTextures[i], name)) return false;
  }
  return true;
}

void BindTexture(HTEXTURE texture) {
  CStatus status;
  GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(texture, 1, &status)));
}

void Draw(const DYNAMICELEMENTVERT* v, uint32_t vertices, EGxPrim prim, uint32_t count, const uint16_t* indices) {
  const uint32_t stride = sizeof(DYNAMICELEMENTVERT);
  GxPrimLockVertexPtrs(vertices, &v->position, stride, nullptr, 0, &v->color, stride, nullptr, 0, &v->texCoord, stride,
                       nullptr, 0);
  GxPrimDrawElements(prim, count, indices);
  GxPrimUnlockVertexPtrs();
}

// The dots up to the loading progress (at least the one at the departure dock),
// then the ships over them.
void DrawPath() {
  uint32_t dots = (s_route.Count() - 8) / 4;
  float total = LoadingScreenGetTotal();
  uint32_t shown = 0;
  // Counts the dots whose place along the route is reached. With 34 dots, total 0 stops at dot 1
  // and shows one, 0.5 stops at dot 17 since 17/33 is larger, and 1.0 shows all 34.
  for (; shown < dots; ++shown) {
    for (uint32_t i = 0; i < 4; ++i) s_route[8 + 4 * shown + i].color = s_white;
    if (total < float(shown) / float(dots - 1)) break;
  }
  TSGrowableArray<uint16_t> indices;
  indices.SetCount(6 * shown + 12);
  uint16_t* out = indices.Ptr();
  for (uint32_t d = 0; d < shown; ++d) {
    uint16_t b = uint16_t(8 + 4 * d);
    // Two triangles per quad, sharing the edge from bottom right to top left.
    const uint16_t dot[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3), uint16_t(b + 2)};
    out = std::copy(dot, dot + 6, out);
  }
  const uint16_t ships[12] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
  std::copy(ships, ships + 12, out);
  BindTexture(s_dynamicElements);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  Draw(s_route.Ptr(), 4 * shown + 8, GxPrim_Triangles, indices.Count(), indices.Ptr());
}

}  // namespace

void LoadingScreenRouteInitialize() {
  // Path ids must lie below the count, hence the highest id plus one.
  s_shipInfo.Build(g_taxiPathNodeDB, uint32_t(g_taxiPathDB.GetMaxID() + 1));
  LoadingScreenRouteComputeTiles(s_tiles);
}

int32_t LoadingScreenRouteFindLeg(uint32_t path, int32_t mapId) {
  for (uint32_t leg = 0; leg < s_shipInfo.NumLegs(path); ++leg) {
    int32_t first = 0, last = 0;
    if (!s_shipInfo.GetLeg(path, leg, &first, &last)) return -1;
    const TaxiPathNodeRec* node = g_taxiPathNodeDB.GetRecord(first);
    if (node && node->m_mapID == mapId) return int32_t(leg);
  }
  return -1;
}

bool LoadingScreenRoutePrepare(uint32_t path, uint32_t leg) {
  // The route is built first, so a leg that can't be drawn costs no texture loads.
  if (Build(path, leg) && LoadMap()) return true;
  LoadingScreenRouteRelease();
  return false;
}

bool LoadingScreenRouteDraw() {
  if (s_route.Count() == 0) return false;
  for (uint32_t i = 0; i < 12; ++i) {
    BindTexture(s_tileTextures[i]);
    Draw(s_tiles[i].vertices, 4, GxPrim_TriangleStrip, 4, s_tileIndices);
  }
  DrawPath();
  return true;
}

// The leg index and the tile quads stay, so another crossing can be prepared afterwards.
void LoadingScreenRouteRelease() {
  Release(&s_dynamicElements);
  for (HTEXTURE& texture : s_tileTextures) Release(&texture);
  s_route.Clear();
}

const TSGrowableArray<DYNAMICELEMENTVERT>& LoadingScreenRouteVertices() { return s_route; }

void LoadingScreenRouteComputeTiles(LOADINGSCREENTILE tiles[12]) {
  const float invWidth = 1.0f / 1002.0f;
  const float invHeight = 1.0f / 668.0f;
  const CImVector white(255, 255, 255, 255);
  for (uint32_t r = 0; r < 3; ++r) {
    for (uint32_t c = 0; c < 4; ++c) {
      float left = float(256 * c) * invWidth;
      float right = float(std::min(256u * c + 256u, 1002u)) * invWidth;
      // Pixel rows count down from the top while y runs upwards: row 0 spans y from 1 - 256/668,
      // about 0.617, to 1. The clamp ends the last row at exactly 0.
      float bottom = 1.0f - float(std::min(256u * r + 256u, 668u)) * invHeight;
      float top = 1.0f - float(256 * r) * invHeight;
      // The last column and row hold only 234 and 156 pixels of picture.
      float uMax = c == 3 ? 234.0f / 256.0f : 1.0f;
      float vMax = r == 2 ? 156.0f / 256.0f : 1.0f;
      DYNAMICELEMENTVERT* v = tiles[r * 4 + c].vertices;
      v[0] = {C3Vector(left, bottom, 0.0f), C2Vector(0.0f, vMax), white};
      v[1] = {C3Vector(right, bottom, 0.0f), C2Vector(uMax, vMax), white};
      v[2] = {C3Vector(left, top, 0.0f), C2Vector(0.0f, 0.0f), white};
      v[3] = {C3Vector(right, top, 0.0f), C2Vector(uMax, 0.0f), white};
    }
  }
}

// The axes swap: world y moves the point left and world x moves it up, for a positive scale. With
// offsets 0 and scale 1, world (0, 0) lands at (0.5, 0.5) and (1000, 1000) at about (0.470,
// 0.545). The result isn't clamped to the picture.
bool WorldMapWorldToContinentPicture(int32_t mapId, float worldX, float worldY, float* pictureX, float* pictureY) {
  const WorldMapContinentRec* found = nullptr;
  for (int32_t i = g_worldMapContinentDB.GetNumRecords() - 1; i >= 0 && !found; --i) {
    const WorldMapContinentRec* row = g_worldMapContinentDB.GetRecordByIndex(i);
    if (row->m_mapID == mapId) found = row;
  }
  if (!found) return false;
  *pictureX = found->m_offsetX * 0.015968064f + 0.5f - worldY * found->m_scale * 0.00002994012f;
  *pictureY = 1.0f - (found->m_offsetY * 0.023952097f + 0.5f - worldX * found->m_scale * 0.000044910183f);
  return true;
}
