// The second-kind emitter as an object: construction, copies, references and the
// setters of the animation and the set-up.
#include <cmath>
#include <cstdlib>

#include "SMem.h"
#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/ParticleSystem2.h"

float CParticleEmitter2::s_lodDistance = 0.0f;

namespace {

// Joins two calls because rand may give as few as 15 random bits.
uint32_t NewSeed() { return (uint32_t(std::rand()) << 16) | (uint32_t(std::rand()) & 0xFFFFu); }

// The largest power of two at or below n; 0 as 1.
uint32_t PowerOfTwoBelow(uint32_t n) {
  // Comparing with n / 2 keeps p from overflowing for a large n. For 6, p goes 1, 2, 4 and stops,
  // since 4 is above 3.
  uint32_t p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// Expects a power of two, as PowerOfTwoBelow returns: 8 gives 3 and 1 gives 0.
uint32_t Log2(uint32_t powerOfTwo) {
  uint32_t s = 0;
  while ((1u << s) < powerOfTwo) ++s;
  return s;
}

}  // namespace

void* CParticleEmitter2::operator new(size_t bytes) {
  return SMemAlloc(uint32_t(bytes), "CParticleEmitter2", __LINE__, SMEM_FLAG_ZERO);
}

void CParticleEmitter2::operator delete(void* block) { SMemFree(block, "CParticleEmitter2", __LINE__, 0); }

CParticleEmitter2::CParticleEmitter2() { m_random.SetSeed(NewSeed()); }

CParticleEmitter2::CParticleEmitter2(const CParticleEmitter2& s, bool withParticles) {
  // A fresh seed, so that the copy doesn't repeat the source's random sequence.
  m_random.SetSeed(NewSeed());
  m_texColumnShift = s.m_texColumnShift, m_ooColumns = s.m_ooColumns, m_ooRows = s.m_ooRows;
  m_priorityPlane = s.m_priorityPlane;
  m_emitterType = s.m_emitterType;
  // Must be set before the particles are copied below: PoolSize and the copy loop choose the pool
  // by it.
  m_particleKind = s.m_particleKind;
  m_model = s.m_model;
  if (m_model) HandleAddRef(m_model);
  m_vertsPerParticle = s.m_vertsPerParticle, m_indicesPerParticle = s.m_indicesPerParticle;
  m_emissionRate = s.m_emissionRate, m_lifeSpan = s.m_lifeSpan, m_tailLength = s.m_tailLength;
  m_particleKeys[0] = s.m_particleKeys[0], m_particleKeys[1] = s.m_particleKeys[1];
  m_speed = s.m_speed, m_gravity = s.m_gravity, m_variation = s.m_variation, m_zSource = s.m_zSource;
  m_spin = s.m_spin;
  m_blendMode = s.m_blendMode, m_renderFlags = s.m_renderFlags;
  m_rows = s.m_rows, m_columns = s.m_columns;
  m_texture = HandleAddRef(s.m_texture);
  m_replaceableId = s.m_replaceableId;
  // Just the set-up bits are carried over; any other state bit of the source stays behind.
  m_state = s.m_state & uint8_t(STATE_VISIBLE | STATE_ENABLED | STATE_HEAD | STATE_TAIL | STATE_SORTED);
  m_flags = s.m_flags, m_flags2 = s.m_flags2;
  m_twinkleFps = s.m_twinkleFps, m_twinkleOnOff = s.m_twinkleOnOff;
  m_twinkleScaleMin = s.m_twinkleScaleMin, m_twinkleScaleMax = s.m_twinkleScaleMax;
  m_twinkleScaleRange = s.m_twinkleScaleRange;
  m_iVelScale = s.m_iVelScale;
  for (uint32_t i = 0; i < 3; ++i) m_tumble[i] = s.m_tumble[i];
  m_drag = s.m_drag, m_wind = s.m_wind, m_windTime = s.m_windTime;
  m_followIntercept = s.m_followIntercept, m_followSlope = s.m_followSlope;
  // Children are copied without particles and, like the source's, stay out of the
  // manager's lists: the parent steps them.
  for (uint32_t i = 0; i < s.m_numChildren; ++i) m_children[m_numChildren++] = s.m_children[i]->Clone(false);
  if (withParticles && s.m_live.Count()) {
    ReserveParticles();
    EnsureCapacity(s.PoolSize());
    // The stacks as the source's, the slots beyond its pool free.
    m_live.Clear();
    // Growing the pool may have put slots on the free stack, so both stacks are emptied and
    // rebuilt. With a source pool of 4 and a pool of 6 here, slots 4 and 5 go in first and the
    // source's free slots on top, to be reused before them.
    m_free.Clear();
    for (uint32_t k = s.PoolSize(); k < PoolSize(); ++k) m_free.Push(k);
    for (uint32_t i = 0; i < s.m_free.Count(); ++i) m_free.Push(s.m_free[i]);
    for (uint32_t i = 0; i < s.m_live.Count(); ++i) {
      // Particles keep their slot numbers, so the live order matches the source's. Free slots are
      // not copied.
      uint32_t k = s.m_live[i];
      m_live.Push(k);
      if (m_particleKind == KIND_MODEL)
        m_modelParticles[k] = s.m_modelParticles[k];
      else
        m_particles[k] = s.m_particles[k];
    }
  }
}

// Gives back the references taken by the setters and the copy constructor, and the one to each
// child that AddChild took over.
CParticleEmitter2::~CParticleEmitter2() {
  if (m_texture) HandleRelease(m_texture);
  if (m_model) HandleRelease(m_model);
  for (uint32_t i = 0; i < m_numChildren; ++i) m_children[i]->Release();
}

void CParticleEmitter2::Release() {
  if (--m_refCount == 0) delete this;
}

void CParticleEmitter2::SetVisible(bool visible) {
  m_state = visible ? uint8_t(m_state | STATE_VISIBLE) : uint8_t(m_state & ~STATE_VISIBLE);
}

void CParticleEmitter2::SetEnabled(bool enabled) {
  m_state = enabled ? uint8_t(m_state | STATE_ENABLED) : uint8_t(m_state & ~STATE_ENABLED);
}

void CParticleEmitter2::SetSorted(bool sorted) {
  m_state = sorted ? uint8_t(m_state | STATE_SORTED) : uint8_t(m_state & ~STATE_SORTED);
}

// Values nearer to 0 than 0.001, and not-a-number, become exactly 0; -0.5 is kept.
void CParticleEmitter2::SetZSource(float v) { m_zSource = std::fabs(v) < 0.001f || std::isnan(v) ? 0.0f : v; }

void CParticleEmitter2::SetLifeSpan(float v) {
  // Not a number or negative lives as 0: such particles die in their first step.
  m_lifeSpan = v > 0.0f ? v : 0.0f;
  // The keys hold their times in seconds, so they must follow each change of life: a segment
  // starting at 0.5 of a life of 4 starts at 2.
  m_particleKeys[0].SetLifeSpan(m_lifeSpan);
  m_particleKeys[1].SetLifeSpan(m_lifeSpan);
}

// Negative and not-a-number rates become 0.
void CParticleEmitter2::SetEmissionRate(float v) { m_emissionRate = v > 0.0f ? v : 0.0f; }

void CParticleEmitter2::SetHeadTail(bool head, bool tail, float tailLength, bool tailGrows) {
  // Neither quad would leave nothing to draw: the head stays.
  if (!head && !tail) head = true;
  m_state = uint8_t((m_state & ~(STATE_HEAD | STATE_TAIL)) | (head ? STATE_HEAD : 0) | (tail ? STATE_TAIL : 0));
  m_tailLength = tailLength;
  m_flags2 = tailGrows ? uint8_t(m_flags2 | EMIT2_TAIL_GROWS) : uint8_t(m_flags2 & ~EMIT2_TAIL_GROWS);
  uint32_t quads = uint32_t(head) + uint32_t(tail);
  // Four corners and two triangles for each quad: head and tail together take 8 vertices and 12
  // indices.
  m_vertsPerParticle = 4 * quads;
  m_indicesPerParticle = 6 * quads;
}

void CParticleEmitter2::SetTextureCells(uint32_t rows, uint32_t columns) {
  // Counts are rounded down to powers of two, at least 1, so the divisions below never meet 0.
  // Five columns become 4, with a shift of 2 and a cell width of 0.25.
  m_rows = PowerOfTwoBelow(rows);
  m_columns = PowerOfTwoBelow(columns);
  m_texColumnShift = Log2(m_columns);
  m_ooColumns = 1.0f / float(m_columns);
  m_ooRows = 1.0f / float(m_rows);
}

void CParticleEmitter2::SetMaterial(const MATERIAL& material, HTEXTURE texture) {
  SetTexture(texture);
  m_blendMode = material.blendMode;
  m_renderFlags = material.renderFlags;
}

void CParticleEmitter2::SetTexture(HTEXTURE texture) {
  HTEXTURE old = m_texture;
  // The new texture is referenced before the old one is released, so setting the same texture
  // again can't free it in between.
  m_texture = HandleAddRef(texture);
  if (old) HandleRelease(old);
}

void CParticleEmitter2::SetUnshaded(bool unshaded) {
  // The flag has the opposite sense: it is set for lit particles, so unshaded clears it.
  m_renderFlags = unshaded ? uint8_t(m_renderFlags & ~RENDER_LIT) : uint8_t(m_renderFlags | RENDER_LIT);
}

void CParticleEmitter2::SetUnfogged(bool unfogged) {
  m_renderFlags = unfogged ? uint8_t(m_renderFlags & ~RENDER_FOGGED) : uint8_t(m_renderFlags | RENDER_FOGGED);
}

bool CParticleEmitter2::SetModel(HMODEL model) {
  // A model can't be replaced once set; false leaves the emitter unchanged.
  if (m_model) return false;
  // The stacks index the pool of one kind of particle: quads made so far go.
  KillAll();
  m_particles.Clear();
  m_live.Reset();
  m_free.Reset();
  m_model = model;
  if (m_model) HandleAddRef(m_model);
  m_particleKind = KIND_MODEL;
  return true;
}

void CParticleEmitter2::SetParticleKey(uint32_t index, const CParticleKey& key) {
  // The low bit alone picks the key, so 2 means key 0. The emitter's life then replaces the one
  // that came with the key.
  m_particleKeys[index & 1] = key;
  m_particleKeys[index & 1].SetLifeSpan(m_lifeSpan);
}

void CParticleEmitter2::SetFollowParams(float speed1, float scale1, float speed2, float scale2) {
  // Equal speeds would divide by zero, and the negated test also catches not-a-number; the line is
  // then flat at 0.
  if (!(std::fabs(speed2 - speed1) >= 2.3841858e-7f)) {
    m_followSlope = m_followIntercept = 0.0f;
    return;
  }
  // A line through both points: speeds 10 and 30 with scales 1 and 2 give slope 0.05 and intercept
  // 0.5, so speed 30 yields 2 again.
  m_followSlope = (scale2 - scale1) / (speed2 - speed1);
  m_followIntercept = scale1 - m_followSlope * speed1;
}

// On success the emitter takes over the caller's reference without adding one. On false, for a
// null child or a full array, the caller still holds it.
bool CParticleEmitter2::AddChild(CParticleEmitter2* child) {
  if (!child || m_numChildren == MAX_CHILD_EMITTERS) return false;
  m_children[m_numChildren++] = child;
  return true;
}

void CParticleEmitter2::SetTwinkle(float fps, float onOff, float scaleMin, float scaleMax) {
  m_twinkleFps = fps;
  m_twinkleOnOff = onOff;
  m_twinkleScaleMin = scaleMin;
  m_twinkleScaleMax = scaleMax;
  m_twinkleScaleRange = scaleMax - scaleMin;
}

void CParticleEmitter2::SetTumble(uint32_t axis, float minimum, float range) {
  if (axis < 3) m_tumble[axis] = {minimum, range};
}

uint32_t CParticleEmitter2::PoolSize() const {
  return m_particleKind == KIND_MODEL ? m_modelParticles.Count() : m_particles.Count();
}

// Here i is a place on the live stack, not a slot; it must be below the live count.
const CParticle2& CParticleEmitter2::LiveParticle(uint32_t i) const {
  uint32_t k = m_live[i];
  return m_particleKind == KIND_MODEL ? m_modelParticles[k] : m_particles[k];
}

// Searches the children too, so the manager keeps a detached parent while just a child still has
// particles.
bool CParticleEmitter2::HasLive() const {
  if (m_live.Count()) return true;
  for (uint32_t i = 0; i < m_numChildren; ++i)
    if (m_children[i]->HasLive()) return true;
  return false;
}

void CParticleEmitter2::GetDrawTransform(C44Matrix& m) const {
  m = m_worldMatrix;
  // Shifts the copy alone: a translation of 105 with an offset of 100 gives 5, and m_worldMatrix
  // stays as it was.
  m.d0 -= m_positionOffset.x, m.d1 -= m_positionOffset.y, m.d2 -= m_positionOffset.z;
}
