// The first-kind emitter: model particles in a cone under gravity.
#include "Services/Effects/ParticleEmitter.h"

#include <cmath>

#include "SMem.h"
#include "Services/Effects/EffectsModelCalls.h"
#include "Services/Effects/ParticleActivity.h"
#include "Services/Particle/ParticleDensity.h"

namespace {

// One generator for every emitter of this kind.
NQuorrel::CRandom s_random;

float Uniform() {
  float x;
  NQuorrel::CRandom::FillUniform(&x, 1, s_random);
  return x;
}

// The caller owns the result. It is null for a null model or when no modelCopy call is set.
HMODEL CopyOf(HMODEL model) {
  const EFFECTSMODELCALLS& calls = EffectsModelCalls();
  return model && calls.modelCopy ? calls.modelCopy(model, 0) : nullptr;
}

void ReleaseModel(HMODEL model) {
  if (model) HandleRelease(model);
}

}  // namespace

CParticle::CParticle(const CParticle& s)
    : m_timeToLive(s.m_timeToLive),
      m_birthOffset(s.m_birthOffset),
      m_position(s.m_position),
      m_velocity(s.m_velocity),
      m_scale(s.m_scale),
      m_model(CopyOf(s.m_model)) {}

// Takes the model over without copying it. The source's handle is cleared so that its destructor
// doesn't release a model this particle now holds.
CParticle::CParticle(CParticle&& s) noexcept
    : m_timeToLive(s.m_timeToLive),
      m_birthOffset(s.m_birthOffset),
      m_position(s.m_position),
      m_velocity(s.m_velocity),
      m_scale(s.m_scale),
      m_model(s.m_model) {
  s.m_model = nullptr;
}

CParticle::~CParticle() { ReleaseModel(m_model); }

void* CParticleEmitter::operator new(size_t bytes) {
  return SMemAlloc(uint32_t(bytes), "CParticleEmitter", __LINE__, SMEM_FLAG_ZERO);
}

void CParticleEmitter::operator delete(void* block) { SMemFree(block, "CParticleEmitter", __LINE__, 0); }

CParticleEmitter::CParticleEmitter() = default;

// The copy starts with one reference and its own copy of the model. Slots keep their numbers, so
// the copied live and free stacks fit the copied pool.
CParticleEmitter::CParticleEmitter(const CParticleEmitter& s)
    : m_emitAccum(s.m_emitAccum),
      m_visible(s.m_visible),
      m_enabled(s.m_enabled),
      m_emissionRate(s.m_emissionRate),
      m_lifeSpan(s.m_lifeSpan),
      m_speed(s.m_speed),
      m_gravity(s.m_gravity),
      m_scale(s.m_scale),
      m_latitude(s.m_latitude),
      m_longitude(s.m_longitude),
      m_hmodel(CopyOf(s.m_hmodel)),
      m_particles(s.m_particles),
      m_live(s.m_live),
      m_free(s.m_free) {}

CParticleEmitter::~CParticleEmitter() { ReleaseModel(m_hmodel); }

// The destructor is private, so an emitter must be made with new and ended through here.
void CParticleEmitter::Release() {
  if (--m_refCount == 0) delete this;
}

void CParticleEmitter::SetModel(HMODEL model) {
  ReleaseModel(m_hmodel);
  m_hmodel = CopyOf(model);
}

void CParticleEmitter::ReserveParticles() {
  // Room for one life's worth of particles plus 15 percent: a life of 2 s at 10 per second asks
  // for about 23 slots. The pool only grows; a lower rate or life leaves it as it is.
  uint32_t n = ParticleCountOf(m_lifeSpan * m_emissionRate * 1.15f, CParticleEmitter2::MAX_PARTICLES);
  uint32_t had = m_particles.Count();
  if (had >= n) return;
  m_particles.SetCount(n);
  m_live.SetSize(n);
  m_free.SetSize(n);
  for (uint32_t k = had; k < n; ++k) m_free.Push(k);
}

void CParticleEmitter::Move(CParticle& p, float t) const {
  p.m_position.x += p.m_velocity.x * t;
  p.m_position.y += p.m_velocity.y * t;
  // Uses the speed from before this step, so the fall doesn't depend on step length: with speed 10
  // and gravity 10, one step of 1 s rises 5, as do two of 0.5 s (3.75, then 1.25).
  p.m_position.z += p.m_velocity.z * t - m_gravity * t * t * 0.5f;
  p.m_velocity.z -= m_gravity * t;
}

void CParticleEmitter::Spawn(CParticle& p, float elapsed, const C3Vector& eyePosition) {
  float c = Uniform() * elapsed;
  // An offset as long as the life would leave no time to live, so it becomes 0.
  if (c >= m_lifeSpan) c = 0.0f;
  p.m_birthOffset = c;
  p.m_timeToLive = m_lifeSpan - c;
  C44Matrix top;
  if (EffectsModelCalls().matrixStackTop) EffectsModelCalls().matrixStackTop(&top);
  p.m_position = C3Vector() * top;
  float lat = Uniform() * 2.0f * m_latitude - m_latitude;
  float lon = Uniform() * 2.0f * m_longitude - m_longitude;
  C3Vector local(m_speed * std::sin(lat) * std::cos(lon), m_speed * std::sin(lat) * std::sin(lon),
                 m_speed * std::cos(lat));
  // Subtracting the transformed origin removes the matrix's translation and leaves its rotation
  // and scale. This must come before Move and the eye offset change m_position.
  p.m_velocity = local * top - p.m_position;
  Move(p, c);
  p.m_scale = m_scale;
  // Without a model of its own a particle is moved but never drawn.
  if (!p.m_model) p.m_model = CopyOf(m_hmodel);
  if (p.m_model && EffectsModelCalls().modelSetSequence) EffectsModelCalls().modelSetSequence(p.m_model, 0, 0);
  p.m_position += eyePosition;
}

void CParticleEmitter::Update(float elapsed, const C3Vector& eyePosition, const C3Vector& eyeDirection) {
  CParticleActivity activity;
  if (!(elapsed > 0.0f)) elapsed = 0.0f;
  ReserveParticles();
  if (m_visible && m_enabled) {
    m_emitAccum += ParticleGetDensity() * elapsed * m_emissionRate;
    uint32_t spawned = 0;
    float k = m_emitAccum;
    while (float(spawned) + 1.0f <= k && m_free.Count()) {
      uint32_t index = m_free.Pop();
      // Being on the live stack already, the new particle is also stepped by the loop below in
      // this same call.
      m_live.Push(index);
      Spawn(m_particles[index], elapsed, eyePosition);
      ++spawned;
    }
    // The fraction waits for the next step: 2.6 due makes two particles and keeps 0.6.
    m_emitAccum -= float(spawned);
    float room = float(m_free.Count());
    // With no free slot left the backlog is dropped, so it can't burst out later: 5 due with 2
    // free makes 2 and leaves 0, not 3.
    if (!(m_emitAccum <= room)) m_emitAccum = room;
  }
  const EFFECTSMODELCALLS& calls = EffectsModelCalls();
  for (uint32_t i = 0; i < m_live.Count();) {
    CParticle& p = m_particles[m_live[i]];
    p.m_timeToLive -= elapsed;
    if (!(p.m_timeToLive > 0.0f)) {
      p.m_timeToLive = 0.0f;
      m_free.Push(m_live[i]);
      // Remove puts the last live index at i, so i must not advance. The push comes first because
      // it still reads m_live[i].
      m_live.Remove(i);
      continue;
    }
    Move(p, elapsed);
    if (p.m_model && calls.modelAnimate && calls.modelAnimate(p.m_model) && calls.modelSetPosition)
      calls.modelSetPosition(p.m_model, p.m_position, 0.0f, C3Vector(0.0f, 0.0f, 1.0f), p.m_scale, eyePosition,
                             eyeDirection, -1);
    ++i;
  }
}

void CParticleEmitter::AddToScene() {
  CParticleActivity activity;
  const EFFECTSMODELCALLS& calls = EffectsModelCalls();
  if (!calls.modelAddToScene) return;
  for (uint32_t i = 0; i < m_live.Count(); ++i) {
    const CParticle& p = m_particles[m_live[i]];
    if (p.m_timeToLive > 0.0f && p.m_model) calls.modelAddToScene(p.m_model, 0);
  }
}

void CParticleEmitter::RenderNow() {
  CParticleActivity activity;
  const EFFECTSMODELCALLS& calls = EffectsModelCalls();
  if (!calls.modelRenderNow) return;
  for (uint32_t i = 0; i < m_live.Count(); ++i) {
    const CParticle& p = m_particles[m_live[i]];
    if (p.m_timeToLive > 0.0f && p.m_model) calls.modelRenderNow(p.m_model, nullptr, 0);
  }
}
