// The minimap inside a map object: its orientation, the quads of the cell around the
// player and the wait for their textures.
#include <cmath>

#include "MapObj.h"
#include "MinimapInternal.h"
#include "SStr.h"

namespace {

// Lays out the minimap inside a map object in stages that can span several updates.
// MinimapSetMapObject stores the object's matrices and short name in g_minimap;
// MinimapLayoutIndoor depends on both for heights and texture names, so it has to come later. The
// layout fills the tile slots and raises MINIMAP_INDOOR_LOADING. MinimapCheckIndoorLoading then
// polls the textures and, once the wait is over, hands the cell's centre and the matrices to the
// draw state.
constexpr float kOrientationTurn = 90.0f;

// The quads of one layout: temporary, but too large for the stack.
MAPOBJMINIMAPQUAD s_quads[MINIMAP_MAX_TILES];

}  // namespace

void MinimapSetMapObject(CMapEntity* entity) {
  MinimapEntityMapObjMatrices(entity, &g_minimap.orientation, &g_minimap.local);
  NQuorrel::C44Matrix& m = g_minimap.orientation;
  // The first row's length stands for the scale of the whole matrix. With a scale of 2, lengthSq
  // is 4 and s is 2, so a row of length 2 is multiplied by 1 / (2 * 2) and ends at 0.5. A zero row
  // stays zero instead of being divided by its length.
  const float lengthSq = m.a0 * m.a0 + m.a1 * m.a1 + m.a2 * m.a2;
  if (std::fabs(lengthSq - 1.0f) >= 1.0f / 4194304.0f && lengthSq > 0.0f) {
    // A scaled map object: each axis gets the length 1 / s.
    const float s = std::sqrt(lengthSq);
    auto scaleTo = [s](float* row) {
      const float len = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
      const float f = len > 0.0f ? 1.0f / (len * s) : 0.0f;
      row[0] *= f;
      row[1] *= f;
      row[2] *= f;
    };
    scaleTo(&m.a0);
    scaleTo(&m.b0);
    scaleTo(&m.c0);
  }
  // The translation is dropped so that the orientation holds no position; the quarter turn about z
  // comes after it.
  m.d0 = m.d1 = m.d2 = 0.0f;
  m.Rotate(kOrientationTurn * 0.017453292f, {0.0f, 0.0f, 1.0f}, true);

  // Map-object names begin with "World\"; another name keeps its whole text.
  const char* name = nullptr;
  g_minimap.shortName[0] = '\0';
  if (!MinimapEntityMapObjFileName(entity, &name) || !name) return;
  // "World\A\B.x" becomes "A\B": the prefix goes whatever its case, then the text from the last
  // dot on. Without a file name shortName stays empty.
  const char* rest = SStrCmpI(name, "World\\", 6) == 0 ? name + 6 : name;
  SStrCopy(g_minimap.shortName, rest, sizeof(g_minimap.shortName));
  if (char* dot = SStrChrR(g_minimap.shortName, '.')) *dot = '\0';
}

void MinimapLayoutIndoor(CMapEntity* entity, const NQuorrel::C3Vector& position, MINIMAPTILE* tiles,
                         MINIMAPSTATE* state) {
  const float size = MINIMAP_INSIDE_SIZE_AT_ZOOM[g_minimap.insideZoom];
  state->cellSize = size;
  // Subtracting a half before rounding picks the cell that contains the player. At size 150, x =
  // 200 gives 0.83, rounds to 1 and yields the cell 150 to 300; x = -10 gives -0.57 and the cell
  // -150 to 0. Height is not snapped: the cell is centred on the player's z.
  const float cx = std::nearbyint(position.x / size - 0.5f);
  const float cy = std::nearbyint(position.y / size - 0.5f);
  NQuorrel::CAaBox& cell = g_minimap.cellBox;
  cell.min = {cx * size, cy * size, position.z - size * 0.5f};
  cell.max = {cell.min.x + size, cell.min.y + size, cell.min.z + size};

  // One more cell on each side: at size 150 the query spans 450 yards per axis.
  const NQuorrel::CAaBox query{{cell.min.x - size, cell.min.y - size, cell.min.z - size},
                               {cell.max.x + size, cell.max.y + size, cell.max.z + size}};
  uint32_t count = 0;
  if (!MinimapEntityQuads(entity, query, s_quads, MINIMAP_MAX_TILES, &count)) count = 0;
  if (count > MINIMAP_MAX_TILES) count = MINIMAP_MAX_TILES;
  const float localZ = (position * g_minimap.local).z;

  for (uint32_t i = 0; i < count; ++i) {
    const MAPOBJMINIMAPQUAD& q = s_quads[i];
    MINIMAPTILE& t = tiles[i];
    t.flags = MINIMAPTILE_INUSE;
    char name[260];
    MinimapGetQuadTextureName(q.groupIndex, q.column, q.row, name, sizeof(name));
    // The slot's old texture goes first, even when the quad turns out to have no new one.
    MinimapReleaseTexture(&t.texture);
    if (name[0]) {
      t.texture = MinimapTextureCreate(name);
      t.flags |= MINIMAPTILE_LOADING;
    } else {
      t.flags &= ~MINIMAPTILE_INUSE;
    }
    t.tileX = q.column;
    t.tileY = q.row;
    t.groupIndex = q.groupIndex;
    t.bounds[0] = q.box.min.x;
    t.bounds[1] = q.box.min.y;
    t.bounds[2] = q.box.min.z;
    t.bounds[3] = q.box.max.x;
    t.bounds[4] = q.box.max.y;
    t.bounds[5] = q.box.max.z;
    // Quads of the first quad's group count as the player's level. For another group, a box from z
    // 10 to 14 with the player at local z 5 gives 12 - 5 = 7.
    t.heightOffset = q.groupIndex == s_quads[0].groupIndex ? 0.0f : (q.box.min.z + q.box.max.z) * 0.5f - localZ;
  }
  // Slots past the count lose their in-use flag but keep their texture handle until a later layout
  // fills them.
  for (uint32_t i = count; i < MINIMAP_MAX_TILES; ++i) tiles[i].flags &= ~MINIMAPTILE_INUSE;
  g_minimap.flags &= ~MINIMAP_LAYOUT;
  g_minimap.flags |= MINIMAP_INDOOR_LOADING;
}

void MinimapCheckIndoorLoading(MINIMAPTILE* tiles, MINIMAPSTATE* state) {
  for (uint32_t i = 0; i < MINIMAP_MAX_TILES && (tiles[i].flags & MINIMAPTILE_INUSE); ++i) {
    if (!(tiles[i].flags & MINIMAPTILE_LOADING)) continue;
    // Slots already found ready have lost their loading flag, so the next call passes over them
    // and waits at this one. Until then the state keeps its earlier centre and matrices.
    if (!MinimapTextureReady(tiles[i].texture)) return;
    tiles[i].flags &= ~MINIMAPTILE_LOADING;
  }
  const NQuorrel::CAaBox& cell = g_minimap.cellBox;
  state->center = {(cell.min.x + cell.max.x) * 0.5f, (cell.min.y + cell.max.y) * 0.5f,
                   (cell.min.z + cell.max.z) * 0.5f};
  g_minimap.flags &= ~MINIMAP_INDOOR_LOADING;
  state->orientation = g_minimap.orientation;
  state->local = g_minimap.local;
  state->layoutReady = 1;
}
