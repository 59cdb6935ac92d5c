// A ribbon's samples and edges: the animated setters, the position samples and the
// update that ages, retires and spawns edges along the curve between two samples.
#include <cmath>

#include "Services/Effects/RibbonEmitter.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

namespace {

// x * 255 to the nearest byte, saturated; NaN is 0.
uint8_t ColorByte(float x) {
  float v = x * 255.0f + 0.5f;
  if (!(v >= 0.0f)) return 0;
  return v >= 255.0f ? 255 : uint8_t(v);
}

// Heights from tracks: never negative, NaN as 0.
float Height(float h) { return h > 0.0f ? h : 0.0f; }

}  // namespace

void CRibbonEmitter::SetEmitting(bool on) {
  if (on)
    m_flags |= FLAG_EMITTING;
  else
    m_flags &= uint8_t(~(FLAG_EMITTING | FLAG_HAS_SAMPLE));
}

void CRibbonEmitter::SetAbove(float height) { m_above = Height(height); }
void CRibbonEmitter::SetBelow(float height) { m_below = Height(height); }
void CRibbonEmitter::SetGravity(float gravity) { m_gravity = gravity; }

void CRibbonEmitter::SetColor(float r, float g, float b) {
  m_color.r = ColorByte(r), m_color.g = ColorByte(g), m_color.b = ColorByte(b);
}

void CRibbonEmitter::SetAlpha(float alpha) { m_color.a = ColorByte(alpha); }

void CRibbonEmitter::SetTextureSlot(uint32_t slot) {
  slot = uint32_t(uint64_t(slot) % (uint64_t(m_rows) * m_cols));
  if (slot == m_textureSlot) return;
  m_textureSlot = slot;
  UpdateTextureCell();
}

void CRibbonEmitter::SetTransform(const C44Matrix& matrix, const C3Vector& origin) {
  if (!(m_flags & FLAG_EMITTING)) return;
  m_origin = origin;
  C3Vector p(matrix.d0 + origin.x, matrix.d1 + origin.y, matrix.d2 + origin.z);
  C3Vector up(matrix.b0, matrix.b1, matrix.b2), forward(matrix.c0, matrix.c1, matrix.c2);
  if (m_flags & FLAG_HAS_SAMPLE) {
    m_prevPos = m_curPos, m_prevForward = m_curForward, m_prevUp = m_curUp;
  } else {
    // A new trail: nothing bridges the gap to where emitting last stopped.
    m_prevPos = p, m_prevForward = forward, m_prevUp = up;
    m_flags |= FLAG_HAS_SAMPLE;
    m_edgeFraction = 0.0f;
  }
  m_curPos = p, m_curForward = forward, m_curUp = up;
}

void CRibbonEmitter::PrepareEdgeCurve() {
  float d = (m_prevPos - m_curPos).Mag();
  m_prevBelow = m_prevPos - m_prevUp * m_below;
  m_curBelow = m_curPos - m_curUp * m_below;
  m_prevAbove = m_prevPos + m_prevUp * m_above;
  m_curAbove = m_curPos + m_curUp * m_above;
  m_prevTangent = m_prevForward * d;
  m_curTangent = m_curForward * d;
}

void CRibbonEmitter::Advance(uint32_t& position, uint32_t amount) const {
  position += amount;
  if (position >= m_edges.Count()) position -= m_edges.Count();
}

void CRibbonEmitter::EmitEdge(float age, float t, uint32_t advance) {
  float s = 1.0f - t;
  CRibbonVertex* v = m_vertices.Ptr() + 2 * m_writePos;
  v[0].pos = (m_prevBelow + m_prevTangent * t) * s + (m_curBelow - m_curTangent * s) * t;
  v[1].pos = (m_prevAbove + m_prevTangent * t) * s + (m_curAbove - m_curTangent * s) * t;
  m_edges.Ptr()[m_writePos] = age;
  Advance(m_writePos, advance);
  // Rounding may let one edge more live than the ring was sized for: the oldest gives way.
  if (advance && m_writePos == m_readPos) Advance(m_readPos, 1);
}

void CRibbonEmitter::Update(float seconds, int32_t noSpawn) {
  // A ribbon its record could not make stays empty in its registry until released.
  if (!(m_flags & FLAG_INITIALIZED)) return;
  float c = seconds > 0.0f ? std::fmin(seconds, m_lifeSpan) : 0.0f;
  while (!IsEmpty() && c + m_edges[m_readPos] > m_lifeSpan) Advance(m_readPos, 1);
  if (!noSpawn && (m_flags & FLAG_HAS_SAMPLE) && (m_flags & FLAG_EMITTING)) {
    float total = c * m_edgesPerSec + m_edgeFraction;
    if (total >= 1.0f) {
      float w = 1.0f / (total - m_edgeFraction);
      uint32_t n = uint32_t(std::floor(total));
      PrepareEdgeCurve();
      for (uint32_t m = 1; m <= n; ++m) {
        float v = (float(m) - m_edgeFraction) * w;
        EmitEdge(-v * c, v, 1);
      }
    }
    m_edgeFraction = total - std::floor(total);
    EmitEdge(0.0f, 1.0f, 0);
    CRibbonVertex* head = &m_vertices[2 * m_writePos];
    head[0].u = head[1].u = m_cell.minx;
    head[0].v = m_cell.miny, head[1].v = m_cell.maxy;
  }
  // The ring's own positions are always in range: no index checks in the walk.
  float uScale = m_cellWidth * m_ooLifeSpan;
  float* ages = m_edges.Ptr();
  CRibbonVertex* vertices = m_vertices.Ptr();
  for (uint32_t i = m_readPos; i != m_writePos; Advance(i, 1)) {
    float a = ages[i];
    float rise = m_gravity * (c * c + 2.0f * a * c);
    CRibbonVertex* v = vertices + 2 * i;
    v[0].pos.z += rise, v[1].pos.z += rise;
    a += c;
    ages[i] = a;
    v[0].u = v[1].u = m_cell.minx + a * uScale;
    v[0].v = m_cell.miny, v[1].v = m_cell.maxy;
  }
  m_flags |= FLAG_UPDATED;
}
