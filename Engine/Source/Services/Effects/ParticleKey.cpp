// Particle key segments and the particle index stacks.
#include <cmath>

#include "SErr.h"
#include "Services/Effects/ParticleSystem2.h"

using NQuorrel::CImVector;

namespace {

// Times closer than this are one instant.
const float kTimeEpsilon = 2.3841858e-7f;
// The narrowest segment a file's times are widened to, as a share of the life.
const float kMinSegment = 1.0e-4f;

float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

int32_t ClampCell(int32_t cell) { return cell < 0 ? 0 : (cell > 255 ? 255 : cell); }

}  // namespace

void CParticleStack::SetSize(uint32_t n) {
  if (n > m_stack.Count()) m_stack.SetCount(n);
}

void CParticleStack::Push(uint32_t index) {
  BRASK_ASSERT(m_stackPointer < m_stack.Count());
  m_stack.Ptr()[m_stackPointer++] = index;
}

uint32_t CParticleStack::Pop() {
  BRASK_ASSERT(m_stackPointer != 0);
  return m_stack.Ptr()[--m_stackPointer];
}

void CParticleStack::Remove(uint32_t i) {
  BRASK_ASSERT(i < m_stackPointer);
  uint32_t* s = m_stack.Ptr();
  s[i] = s[--m_stackPointer];
}

CParticleKey::CParticleKey()
    : m_startColor(0xFF, 0xFF, 0xFF, 0xFF),
      m_colorDelta{0, 0, 0, 0},
      m_headCell(0),
      m_headCellDelta(1),
      m_tailCell(0),
      m_tailCellDelta(1),
      m_scale(1.0f),
      m_scaleDelta(0.0f),
      m_startTime(0.0f),
      m_ooSegLength(1.0f),
      m_endTime(1.0f),
      m_endColor(0xFF, 0xFF, 0xFF, 0xFF),
      m_headFirst(0),
      m_headLast(0),
      m_tailFirst(0),
      m_tailLast(0),
      m_endScale(1.0f),
      m_repeat(1.0f),
      m_normStartTime(0.0f),
      m_normEndTime(1.0f),
      m_lifeSpan(1.0f) {}

void CParticleKey::SetTimes(float normStart, float normEnd) {
  float start = Clamp01(normStart), end = Clamp01(normEnd);
  // A file's middle time of 0 or 1 leaves one segment empty: it is widened to a
  // sliver at that end of the life, which the other segment then follows.
  if (!(end - start >= kMinSegment)) {
    if (start > 1.0f - kMinSegment) start = 1.0f - kMinSegment;
    end = start + kMinSegment;
  }
  m_normStartTime = start;
  m_normEndTime = end;
  SetLifeSpan(m_lifeSpan);
}

void CParticleKey::SetLifeSpan(float lifeSpan) {
  m_lifeSpan = lifeSpan;
  if (!(lifeSpan > 2.0f * 1.19209290e-7f) || !std::isfinite(lifeSpan)) {
    // No particle of such a life is ever drawn: the segment stays at its start.
    m_startTime = m_endTime = 0.0f;
    m_ooSegLength = 0.0f;
    return;
  }
  m_startTime = m_normStartTime * lifeSpan;
  m_endTime = m_normEndTime * lifeSpan;
  float length = m_endTime - m_startTime;
  m_ooSegLength = length > kTimeEpsilon ? 1.0f / length : 0.0f;
  if (!std::isfinite(m_ooSegLength)) m_ooSegLength = 0.0f;
}

void CParticleKey::SetColors(CImVector start, CImVector end) {
  m_startColor = start;
  m_endColor = end;
  m_colorDelta[0] = int32_t(end.a) - int32_t(start.a);
  m_colorDelta[1] = int32_t(end.r) - int32_t(start.r);
  m_colorDelta[2] = int32_t(end.g) - int32_t(start.g);
  m_colorDelta[3] = int32_t(end.b) - int32_t(start.b);
}

namespace {

void SetCells(int32_t first, int32_t last, int32_t& cell, int32_t& delta) {
  int32_t a = ClampCell(first), b = ClampCell(last);
  if (b < a) {
    cell = a + 1;
    delta = (b - a) - 1;
  } else {
    cell = a;
    delta = (b - a) + 1;
  }
}

}  // namespace

void CParticleKey::SetHeadCells(int32_t first, int32_t last) {
  m_headFirst = ClampCell(first), m_headLast = ClampCell(last);
  SetCells(first, last, m_headCell, m_headCellDelta);
}

void CParticleKey::SetTailCells(int32_t first, int32_t last) {
  m_tailFirst = ClampCell(first), m_tailLast = ClampCell(last);
  SetCells(first, last, m_tailCell, m_tailCellDelta);
}

void CParticleKey::SetScales(float start, float end) {
  m_scale = start;
  m_endScale = end;
  m_scaleDelta = end - start;
}

void CParticleKey::SetRepeat(float repeat) { m_repeat = repeat >= 1.0f ? repeat : 1.0f; }

float CParticleKey::Scale(float age) const { return m_scale + Parameter(age) * m_scaleDelta; }
