// A ribbon's life: construction, copies, the one-time sizing and its texture layers.
#include "Services/Effects/RibbonEmitter.h"

#include <cmath>
#include <new>

#include "Base/Handle.h"
#include "SMem.h"

using NQuorrel::CImVector;
using NQuorrel::CRect;

// Edges live in a ring between m_readPos and m_writePos, with two vertices per edge. Initialize
// fixes the array sizes and cell grid that the update, the setters and the draw index into, and
// Update does nothing until it has succeeded. CopyTextures and ReleaseTextures take and drop one
// handle reference per non-null layer, so copying and destroying a ribbon keep the counts
// balanced. FLAG_UPDATED links the animation's Update to the registry's IdleUpdate.
CRibbonEmitter::CRibbonEmitter() = default;

// The reference count is not copied but starts at 1. Clearing FLAG_UPDATED lets the registry age
// the copy at its next step even if the source was already updated this frame.
CRibbonEmitter::CRibbonEmitter(const CRibbonEmitter& s)
    : m_edges(s.m_edges),
      m_writePos(s.m_writePos),
      m_readPos(s.m_readPos),
      m_edgeFraction(s.m_edgeFraction),
      m_prevPos(s.m_prevPos),
      m_vertices(s.m_vertices),
      m_indices(s.m_indices),
      m_ooLifeSpan(s.m_ooLifeSpan),
      m_cellWidth(s.m_cellWidth),
      m_cellHeight(s.m_cellHeight),
      m_cell(s.m_cell),
      m_prevUp(s.m_prevUp),
      m_curUp(s.m_curUp),
      m_prevForward(s.m_prevForward),
      m_curForward(s.m_curForward),
      m_prevTangent(s.m_prevTangent),
      m_curTangent(s.m_curTangent),
      m_prevBelow(s.m_prevBelow),
      m_curBelow(s.m_curBelow),
      m_prevAbove(s.m_prevAbove),
      m_curAbove(s.m_curAbove),
      m_edgesPerSec(s.m_edgesPerSec),
      m_lifeSpan(s.m_lifeSpan),
      m_materials(s.m_materials),
      m_replaces(s.m_replaces),
      m_color(s.m_color),
      m_texRect(s.m_texRect),
      m_rows(s.m_rows),
      m_cols(s.m_cols),
      m_flags(uint8_t(s.m_flags & ~FLAG_UPDATED)),
      m_curPos(s.m_curPos),
      m_textureSlot(s.m_textureSlot),
      m_above(s.m_above),
      m_below(s.m_below),
      m_gravity(s.m_gravity) {
  CopyTextures(s.m_textures);
}

CRibbonEmitter::~CRibbonEmitter() { ReleaseTextures(); }

CRibbonEmitter* CRibbonEmitter::AddRef() {
  ++m_refCount;
  return this;
}

int32_t CRibbonEmitter::Release() {
  // Kept in a local because the member is gone once the emitter has been freed. The memory must
  // come from SMemAlloc, as SMemFree takes it back.
  int32_t left = --m_refCount;
  if (left == 0) {
    this->~CRibbonEmitter();
    SMemFree(this, __FILE__, __LINE__, 0);
  }
  return left;
}

int32_t CRibbonEmitter::Initialize(float edgesPerSec, float edgeLifeSpanInSec, CImVector color,
                                   const TSGrowableArray<HTEXTURE>& textures,
                                   const TSGrowableArray<CRibbonMat>& materials,
                                   const TSGrowableArray<uint32_t>& replaces, const CRect& texRect, uint32_t rows,
                                   uint32_t cols) {
  BRASK_ASSERT(!(m_flags & FLAG_INITIALIZED));
  BRASK_ASSERT(materials.Count() == textures.Count());
  BRASK_ASSERT(textures.Count() == replaces.Count());
  // The negated comparison also refuses NaN, which fails every ordering test.
  if (!(edgesPerSec >= 1.0f)) return 0;
  // The most edges the ring may hold besides the head and the one being replaced.
  const float most = float(RIBBON_MAX_EDGES - 2);
  float life = edgeLifeSpanInSec >= 0.25f ? std::fmin(edgeLifeSpanInSec, most) : 0.25f;
  float rate = std::fmin(std::ceil(edgesPerSec), std::floor(most / life));
  float product = std::ceil(rate * life);
  // The two extra slots are the head and the edge being replaced: rate 10 and life 1 give a
  // product of 10 and a ring of 12.
  uint32_t n = product < most ? uint32_t(product) + 2 : RIBBON_MAX_EDGES;
  m_edges.SetCount(n);
  m_flags &= uint8_t(~FLAG_HAS_SAMPLE);
  m_edgeFraction = 0.0f;
  m_writePos = m_readPos = 0;
  m_vertices.SetCount(2 * n);
  // A strip starts at 2 * m_readPos, at most 2n - 2, and takes at most 2n indices, so it ends
  // within 4n.
  m_indices.SetCount(4 * n);
  // The run 0 ... 2N - 1 twice: a strip over a wrapped ring is one contiguous range.
  for (uint32_t k = 0; k < 4 * n; ++k) m_indices[k] = uint16_t(k % (2 * n));
  m_rows = rows ? rows : 1;
  m_cols = cols ? cols : 1;
  m_ooLifeSpan = 1.0f / life;
  m_cellWidth = (texRect.maxx - texRect.minx) / float(m_cols);
  m_cellHeight = (texRect.maxy - texRect.miny) / float(m_rows);
  m_edgesPerSec = rate;
  m_lifeSpan = life;
  m_color = color;
  m_materials = materials;
  CopyTextures(textures);
  m_replaces = replaces;
  m_texRect = texRect;
  m_flags |= FLAG_EMITTING;
  m_textureSlot = 0;
  // Reads the slot, grid, cell size and rectangle, so it must follow all of them.
  UpdateTextureCell();
  m_above = m_below = 10.0f;
  m_gravity = 0.0f;
  m_flags |= FLAG_INITIALIZED;
  return 1;
}

// Slots run row by row: with 4 columns, slot 6 is column 2 of row 1. The slot must be below rows x
// columns, which SetTextureSlot ensures.
void CRibbonEmitter::UpdateTextureCell() {
  uint32_t column = m_textureSlot % m_cols, row = m_textureSlot / m_cols;
  m_cell.minx = float(column) * m_cellWidth + m_texRect.minx;
  m_cell.miny = float(row) * m_cellHeight + m_texRect.miny;
  m_cell.maxx = m_cell.minx + m_cellWidth;
  m_cell.maxy = m_cell.miny + m_cellHeight;
}

// Each matching layer takes its own reference, so the caller keeps its own. A null texture leaves
// the layer untextured but still counts as changed.
uint32_t CRibbonEmitter::ReplaceTexture(uint32_t replaceId, HTEXTURE texture) {
  uint32_t changed = 0;
  for (uint32_t i = 0; i < m_replaces.Count(); ++i) {
    if (m_replaces[i] != replaceId) continue;
    if (m_textures[i]) HandleRelease(m_textures[i]);
    m_textures[i] = texture ? HandleAddRef(texture) : nullptr;
    ++changed;
  }
  return changed;
}

// Turning this off sets lit on every layer, including those whose material came in unlit.
void CRibbonEmitter::SetUnlit(int32_t on) {
  for (uint32_t i = 0; i < m_materials.Count(); ++i) m_materials[i].lit = on ? 0 : 1;
}

void CRibbonEmitter::SetUnfogged(int32_t on) {
  for (uint32_t i = 0; i < m_materials.Count(); ++i) m_materials[i].fogged = on ? 0 : 1;
}

void CRibbonEmitter::IdleUpdate(float seconds, const void*, int32_t noSpawn) {
  if (!(m_flags & FLAG_UPDATED)) Update(seconds, noSpawn);
  // Cleared after Update, which sets it itself; however often the animation updated, only one step
  // is skipped.
  m_flags &= uint8_t(~FLAG_UPDATED);
}

uint32_t CRibbonEmitter::LiveEdges() const {
  uint32_t n = m_edges.Count();
  // Adding n first keeps the unsigned difference from wrapping: n 12, write 2, read 9 gives 5.
  return n ? (m_writePos + n - m_readPos) % n : 0;
}

void CRibbonEmitter::CopyTextures(const TSGrowableArray<HTEXTURE>& source) {
  // Drops the old references before the array is resized; source must not be m_textures itself,
  // whose entries this nulls.
  ReleaseTextures();
  m_textures.SetCount(source.Count());
  for (uint32_t i = 0; i < source.Count(); ++i) m_textures[i] = source[i] ? HandleAddRef(source[i]) : nullptr;
}

void CRibbonEmitter::ReleaseTextures() {
  for (uint32_t i = 0; i < m_textures.Count(); ++i) {
    if (m_textures[i]) HandleRelease(m_textures[i]);
    m_textures[i] = nullptr;
  }
}
