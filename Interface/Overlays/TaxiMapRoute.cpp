// The taxi map's path index, route lines and the line model drawn over the map.
#include <cstring>

#include "BTPLArray.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Model/Render/ModelRender.h"
#include "Quorrel/C3Vector.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"
#include "TaxiMapInternal.h"

using NQuorrel::C3Vector;

namespace {

// Ids run from 1 to 63, so an index into the path table is the id less one.
constexpr int32_t kPathNodes = 63;

// Holds pointers to the path table's own records, not copies, so they are good only while that
// table stays loaded.
const TaxiPathRec* s_taxiPathIndex[kPathNodes][kPathNodes];
TAXIRECT s_taxiWorldRect = {};
TSGrowableArray<TAXILINE> s_taxiLines;
HTEXTURE s_taxiRouteTexture = nullptr;

bool PathNode(int32_t id) { return id >= 1 && id <= kPathNodes; }

const TaxiPathRec* Path(int32_t from, int32_t to) {
  return PathNode(from) && PathNode(to) ? s_taxiPathIndex[from - 1][to - 1] : nullptr;
}

// The node table's position columns are typed as integers but carry the bits of floats. Copying
// the bytes reinterprets them; a cast would convert the number instead.
float AsFloat(int32_t bits) {
  float f;
  memcpy(&f, &bits, 4);
  return f;
}

// u from the view's left edge (max y) to its right, v from its bottom edge (min x) up.
void WorldToRect(float x, float y, float* u, float* v) {
  // Both divisions need a view with some extent on each axis, so the world rectangle must be set
  // before a route model is made.
  const TAXIRECT& r = s_taxiWorldRect;
  *u = (r.maxY - y) / (r.maxY - r.minY);
  *v = (x - r.minX) / (r.maxX - r.minX);
}

}  // namespace

void TaxiMapBuildPathIndex() {
  memset(s_taxiPathIndex, 0, sizeof(s_taxiPathIndex));
  // Walks from the last record to the first so that an earlier one overwrites a later one: if
  // records 2 and 9 both join the same nodes in the same direction, record 2 stays.
  for (int32_t i = g_taxiPathDB.GetNumRecords() - 1; i >= 0; --i) {
    const TaxiPathRec* rec = g_taxiPathDB.GetRecordByIndex(i);
    BRASK_VALIDATE(rec, "rec");
    if (PathNode(rec->m_col1) && PathNode(rec->m_col2)) s_taxiPathIndex[rec->m_col1 - 1][rec->m_col2 - 1] = rec;
  }
}

void TaxiMapBuildLines(uint64_t mask, int32_t mapId) {
  s_taxiLines.SetCount(0);
  // A line needs two nodes, so with fewer the list is simply left empty.
  if (__builtin_popcountll(mask) < 2) return;
  // Nodes that are absent from the table or on another continent lose their bit here, so the path
  // loop below has only the mask to test.
  for (int32_t bit = 0; bit < 64; ++bit) {
    const TaxiNodesRec* node = g_taxiNodesDB.GetRecord(bit + 1);
    if (!node || node->m_col1 != mapId) mask &= ~(uint64_t(1) << bit);
  }
  // Indexed by the node id itself, unlike the path index, so row and column 0 stay empty.
  uint8_t joined[64][64];
  memset(joined, 0, sizeof(joined));
  for (int32_t i = g_taxiPathDB.GetNumRecords() - 1; i >= 0; --i) {
    const TaxiPathRec* rec = g_taxiPathDB.GetRecordByIndex(i);
    const int32_t from = rec->m_col1, to = rec->m_col2;
    if (!PathNode(from) || !PathNode(to)) continue;
    if (!(mask >> (from - 1) & 1) || !(mask >> (to - 1) & 1)) continue;
    // The lower id always picks the row, so paths 7 to 3 and 3 to 7 both mark [3][7] and yield a
    // single line.
    joined[from < to ? from : to][from < to ? to : from] = 1;
  }
  for (int32_t row = 0; row < 64; ++row)
    for (int32_t column = 0; column < 64; ++column) {
      if (!joined[row][column]) continue;
      const TaxiNodesRec* src = g_taxiNodesDB.GetRecord(row);
      const TaxiNodesRec* dst = g_taxiNodesDB.GetRecord(column);
      BRASK_VALIDATE(src && dst, "src && dst");
      *s_taxiLines.New() =
          TAXILINE{AsFloat(src->m_col2), AsFloat(src->m_col3), AsFloat(dst->m_col2), AsFloat(dst->m_col3)};
    }
}

void TaxiMapSetWorldRect(const TAXIRECT& rect) { s_taxiWorldRect = rect; }

void TaxiMapCreateRouteTexture() { s_taxiRouteTexture = TextureCreateSolid(NQuorrel::CImVector(0x40, 0x40, 0x40, 0)); }

void TaxiMapFreeRoutes() {
  s_taxiLines.Clear();
  if (s_taxiRouteTexture) HandleRelease(s_taxiRouteTexture);
  s_taxiRouteTexture = nullptr;
}

// The pointer leads into the list itself and must not be kept past the next setup or shutdown,
// which refill or free it. With no lines it is null and the count is 0.
const TAXILINE* TaxiMapGetLines(uint32_t* count) {
  *count = s_taxiLines.Count();
  return s_taxiLines.Count() ? &s_taxiLines[0] : nullptr;
}

// 0 stands both for a missing path and for a path whose cost is 0; TaxiMapPathExists tells them
// apart.
uint32_t TaxiMapGetPathCost(int32_t from, int32_t to) {
  const TaxiPathRec* rec = Path(from, to);
  return rec ? uint32_t(rec->m_col3) : 0;
}

int32_t TaxiMapPathExists(int32_t from, int32_t to) { return Path(from, to) ? 1 : 0; }

// Each line gets two vertices of its own, placed by the view rectangle of the last setup and
// scaled to the requested size. Nothing is clipped here: an end outside the view lands outside 0
// to width or 0 to height.
HMODEL TaxiMapCreateRouteModel(float width, float height) {
  const uint32_t n = s_taxiLines.Count();
  if (!n) return nullptr;
  TSGrowableArray<C3Vector> positions, normals;
  TSGrowableArray<float> texCoords;
  TSGrowableArray<uint16_t> indices;
  positions.SetCount(2 * n);
  normals.SetCount(2 * n);
  texCoords.SetCount(4 * n);
  indices.SetCount(2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    const TAXILINE& line = s_taxiLines[i];
    float u1, v1, u2, v2;
    WorldToRect(line.x1, line.y1, &u1, &v1);
    WorldToRect(line.x2, line.y2, &u2, &v2);
    positions[2 * i] = C3Vector(width * u1, height * v1, 0.0f);
    positions[2 * i + 1] = C3Vector(width * u2, height * v2, 0.0f);
    normals[2 * i] = normals[2 * i + 1] = C3Vector(0, 0, 1);
    // Two floats per vertex: the line's first end gets (0, 0) and its second (1, 1).
    texCoords[4 * i] = texCoords[4 * i + 1] = 0.0f;
    texCoords[4 * i + 2] = texCoords[4 * i + 3] = 1.0f;
    // Sixteen bits are enough: 63 ids give at most 2016 unordered pairs, even counting a node with
    // itself, hence 4032 vertices.
    indices[2 * i] = uint16_t(2 * i);
    indices[2 * i + 1] = uint16_t(2 * i + 1);
  }
  const uint32_t color = 0xFFFFFFFFu;
  return ModelCreateFromGeometry("TaxiRouteMap", 2 * n, &positions[0], &normals[0], &texCoords[0], GxPrim_Lines,
                                 &indices[0], 2 * n, s_taxiRouteTexture, 0, 0x21, &color, 0);
}
