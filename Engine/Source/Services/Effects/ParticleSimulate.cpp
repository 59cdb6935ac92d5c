// The second-kind emitter's simulation: updates split into steps of at most 0.1 s,
// emission scaled by distance and density, ageing and moving the particles, and
// driving the child emitters from every live particle.
#include <cmath>

#include "Quorrel/C33Matrix.h"
#include "Services/Effects/IParticleMisc.h"
#include "Services/Effects/ParticleActivity.h"
#include "Services/Effects/ParticleSystem2.h"
#include "Services/Particle/ParticleDensity.h"

using NQuorrel::C33Matrix;
using NQuorrel::C4Quaternion;

namespace {

const float kTimeEpsilon = 2.3841858e-7f;
const float kStep = 0.1f;
// Bounds the work of one Simulate call: 255 whole steps cover 25.5 s, and whole steps beyond that
// are dropped.
const uint32_t kMaxSteps = 255;

C3Vector Translation(const C44Matrix& m) { return C3Vector(m.d0, m.d1, m.d2); }

void SetTranslation(C44Matrix& m, const C3Vector& t) { m.d0 = t.x, m.d1 = t.y, m.d2 = t.z; }

void FlushTiny(C3Vector& v) {
  if (std::fabs(v.x) < 1e-8f) v.x = 0.0f;
  if (std::fabs(v.y) < 1e-8f) v.y = 0.0f;
  if (std::fabs(v.z) < 1e-8f) v.z = 0.0f;
}

// The rotation of a transform's upper 3 x 3 part, its scale taken out.
C4Quaternion RotationOf(const C44Matrix& m) {
  C33Matrix r(m.a0, m.a1, m.a2, m.b0, m.b1, m.b2, m.c0, m.c1, m.c2);
  // The scale is read from the first row alone and divided out of all three, which presumes a
  // uniform scale.
  float sq = m.a0 * m.a0 + m.a1 * m.a1 + m.a2 * m.a2;
  if (!std::isfinite(sq) || !(sq > 1.19209290e-7f)) return C4Quaternion();
  if (std::fabs(sq - 1.0f) >= kTimeEpsilon) {
    float k = 1.0f / std::sqrt(sq);
    r = C33Matrix(r.a0 * k, r.a1 * k, r.a2 * k, r.b0 * k, r.b1 * k, r.b2 * k, r.c0 * k, r.c1 * k, r.c2 * k);
  }
  // A sheared or degenerate block is no rotation: the root FromMatrix takes must
  // still exist.
  float diag[3] = {r.a0, r.b1, r.c2}, trace = r.a0 + r.b1 + r.c2;
  if (!std::isfinite(trace + r.a1 + r.a2 + r.b0 + r.b2 + r.c0 + r.c1)) return C4Quaternion();
  // Picks the largest diagonal entry, which matters when the trace is not positive: half a turn
  // about z has the diagonal -1, -1, 1, and entry 2 puts 1 + 1 + 1 + 1 = 4 under the root.
  uint32_t i = diag[1] > diag[0] ? (diag[2] > diag[1] ? 2 : 1) : (diag[2] > diag[0] ? 2 : 0);
  if (!(trace > 0.0f) && !(diag[i] - diag[(i + 1) % 3] - diag[(i + 2) % 3] + 1.0f > 0.0f)) return C4Quaternion();
  return C4Quaternion::FromMatrix(r);
}

}  // namespace

// The pool in use depends on the kind, and the two element sizes differ. The reference must not be
// kept across EnsureCapacity, which may move the storage.
CParticle2& CParticleEmitter2::Particle(uint32_t index) {
  return m_particleKind == KIND_MODEL ? static_cast<CParticle2&>(m_modelParticles.Ptr()[index])
                                      : m_particles.Ptr()[index];
}

float CParticleEmitter2::RandomUniform() {
  float x;
  NQuorrel::CRandom::FillUniform(&x, 1, m_random);
  return x;
}

float CParticleEmitter2::RandomSymmetric() {
  float x;
  NQuorrel::CRandom::FillUniformSigned(&x, 1, m_random);
  return x;
}

// Speed 10 with variation 0.1 gives 9 to 11.
float CParticleEmitter2::RandomSpeed() { return m_speed * (1.0f + m_variation * RandomSymmetric()); }

void CParticleEmitter2::SetTransform(const C44Matrix& m, const C3Vector& offset) {
  m_positionOffset = offset;
  m_worldMatrix = m;
  m_worldMatrix.d0 += offset.x, m_worldMatrix.d1 += offset.y, m_worldMatrix.d2 += offset.z;
  m_frameScale = std::sqrt(m.a0 * m.a0 + m.a1 * m.a1 + m.a2 * m.a2);
}

void CParticleEmitter2::Update(float dt, const C44Matrix& m, const C3Vector& offset) {
  // m is relative to the eye, so the length of its translation is the distance from the eye.
  s_lodDistance = Translation(m).Mag();
  // Must be read before SetTransform overwrites m_worldMatrix; the movement and the extruded path
  // start from it.
  m_prevPosition = Translation(m_worldMatrix);
  SetTransform(m, offset);
  for (uint32_t i = 0; i < m_numChildren; ++i) m_children[i]->SetTransform(m, offset);
  // Leaves before the division by dt below. The flag makes UpdateDeferred simulate without
  // emitting.
  if (std::fabs(dt) < kTimeEpsilon) {
    m_state |= STATE_ZERO_TIME;
    return;
  }
  CParticleActivity activity;
  C3Vector moved = Translation(m_worldMatrix) - m_prevPosition;
  if (m_flags2 & EMIT2_FOLLOW) {
    // The share of the emitter's movement that its particles follow is linear in its speed,
    // limited to 0 .. 1.
    float f = (moved.Mag() / dt) * m_followSlope + m_followIntercept;
    f = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    m_followDelta = moved * f;
  }
  if (m_flags & EMIT_INHERIT_VELOCITY) {
    m_iVelTimer += dt;
    // Sampled only after more than 1/30 s has gathered: at 0.02 s per frame, on every second
    // frame. With no live particles the inherited velocity is zero.
    if (m_iVelTimer > 0.033333335f) {
      float elapsed = m_iVelTimer;
      m_iVelTimer = 0.0f;
      m_iVel = m_live.Count() ? moved * (m_iVelScale / (elapsed * 29.999998f)) : C3Vector();
    }
  }
  Simulate(dt, false);
  m_state |= STATE_UPDATED;
}

void CParticleEmitter2::UpdateDeferred(float dt, const C3Vector& offset, bool force) {
  m_positionOffset = offset;
  for (uint32_t i = 0; i < m_numChildren; ++i) m_children[i]->m_positionOffset = offset;
  CParticleActivity activity;
  // The second argument suppresses emission here, though the emitter need not be a child. Both
  // state bits are then cleared, ready for the next frame.
  if (!(m_state & STATE_UPDATED)) Simulate(dt, force || (m_state & STATE_ZERO_TIME));
  m_state &= uint8_t(~(STATE_UPDATED | STATE_ZERO_TIME));
}

void CParticleEmitter2::Simulate(float dt, bool child) {
  if (!(dt > 0.0f)) dt = 0.0f;
  if (dt <= kStep) {
    m_followStep = m_followDelta;
    Step(dt, child);
    return;
  }
  float whole = std::floor(dt * 10.0f);
  // Rounding can leave this at or just below zero; Step returns at once for such a value.
  float remainder = dt - whole * kStep;
  uint32_t n = ParticleCountOf(whole, kMaxSteps);
  // Whole steps are also limited by the life span: with a life of 0.25 s, a dt of 5 s runs 2 of
  // them, not 50.
  uint32_t byLife = ParticleCountOf(std::floor(m_lifeSpan * 10.0f), kMaxSteps);
  if (byLife < n) n = byLife;
  // Shares the movement equally among the n whole steps and the remainder: a dt of 0.35 s makes 4
  // steps of a quarter each.
  m_followStep = m_followDelta * (1.0f / float(n + 1));
  for (uint32_t i = 0; i < n; ++i) Step(kStep, child);
  Step(remainder, child);
}

void CParticleEmitter2::Step(float dt, bool child) {
  if (!(dt > 0.0f)) return;
  // The pool may grow only here, before the loop below takes references into it.
  if (((m_state & STATE_VISIBLE) && (m_state & STATE_ENABLED)) || (m_state & STATE_BURST)) ReserveParticles();
  if (!child) Emit(dt, m_worldMatrix);
  for (uint32_t i = 0; i < m_live.Count();) {
    CParticle2& p = Particle(m_live[i]);
    p.age += dt;
    if (m_lifeSpan <= p.age) {
      // Kill puts another live entry into slot i, so i stays put and that entry is handled next.
      Kill(i);
      continue;
    }
    p.phase = p.age > m_particleKeys[0].m_endTime ? 1 : 0;
    C3Vector old = p.position;
    bool lives =
        m_particleKind == KIND_MODEL ? MoveModelParticle(static_cast<CParticle2_Model&>(p), dt) : MoveParticle(p, dt);
    if (!lives) {
      Kill(i);
      continue;
    }
    if (m_numChildren) DriveChildren(p, old, dt);
    ++i;
  }
  // Runs after the loop has emitted into the children, so their new particles move in this same
  // step. Passing true stops them from emitting on their own.
  for (uint32_t i = 0; i < m_numChildren; ++i) m_children[i]->Simulate(dt, true);
}

void CParticleEmitter2::Kill(uint32_t liveSlot) {
  uint32_t index = m_live[liveSlot];
  // The hook runs before the index returns to the free stack, while the particle is still intact.
  ParticleDied(Particle(index));
  m_free.Push(index);
  m_live.Remove(liveSlot);
}

// Works from the back, so that removing an entry moves no other.
void CParticleEmitter2::KillAll() {
  while (m_live.Count()) Kill(m_live.Count() - 1);
}

void CParticleEmitter2::ParticleDied(CParticle2&) {}

void CParticleEmitter2::DriveChildren(CParticle2& p, const C3Vector& oldPosition, float dt) {
  C3Vector saved = Translation(m_worldMatrix);
  // The parent's own matrix is moved to the particle for the children's Emit calls and must be put
  // back, since the parent's next emission starts from it.
  SetTranslation(m_worldMatrix, p.position);
  for (uint32_t i = 0; i < m_numChildren; ++i) {
    CParticleEmitter2* c = m_children[i];
    if (c->m_flags & EMIT_INHERIT_VELOCITY) c->m_iVel = p.velocity;
    if (c->m_flags & EMIT_EXTRUDE) c->m_prevPosition = oldPosition;
    // All live parent particles feed the same m_emitAccum of the child, so its total output grows
    // with their number.
    c->Emit(dt, m_worldMatrix);
  }
  SetTranslation(m_worldMatrix, saved);
}

void CParticleEmitter2::Emit(float dt, C44Matrix& m) {
  // Full rate up to distance 10, then falling linearly to a quarter: 25 gives 0.5, and 32.5 or
  // more gives 0.25.
  float f = 1.0f - (s_lodDistance - 10.0f) * 0.033333335f;
  f = f < 1.0f ? (f > 0.25f ? f : 0.25f) : 1.0f;
  float rate = f * ParticleGetDensity() * m_emissionRate;
  // Comes before the visibility test, so a hidden or disabled emitter still bursts. Here the rate
  // serves as a count, cut to the free particles.
  if (m_state & STATE_BURST) {
    for (uint32_t k = ParticleCountOf(rate, m_free.Count()); k; --k) CreateOne(0.0f, m);
    m_state &= uint8_t(~STATE_BURST);
  }
  if (!(m_state & STATE_VISIBLE) || !(m_state & STATE_ENABLED)) return;
  // The fraction carries over: rate 25 with a dt of 0.1 s adds 2.5, so 2 particles are made and
  // 0.5 waits for the next step.
  m_emitAccum += dt * rate;
  uint32_t k = ParticleCountOf(m_emitAccum, m_free.Count());
  uint32_t made = 0;
  if (m_flags & EMIT_EXTRUDE) {
    C3Vector to = Translation(m), path = to - m_prevPosition;
    for (; made < k; ++made) {
      // Places each particle at a random point between the previous and the current position,
      // which closes gaps behind a fast emitter. m belongs to the caller, hence the reset after
      // the loop.
      SetTranslation(m, m_prevPosition + path * RandomUniform());
      if (!CreateOne(dt, m)) break;
    }
    SetTranslation(m, to);
  } else {
    for (; made < k && CreateOne(dt, m); ++made) {
    }
  }
  m_emitAccum -= float(made);
  // Time spent with a full pool does not gather into a burst for later.
  float room = float(m_free.Count());
  // The negated comparison also catches not a number, which would otherwise stay in the
  // accumulator.
  if (!(m_emitAccum <= room)) m_emitAccum = room;
}

bool CParticleEmitter2::CreateOne(float dt, const C44Matrix& m) {
  if (!m_free.Count()) return false;
  // The index moves from one stack to the other, so each pool index is in exactly one of them.
  uint32_t index = m_free.Pop();
  m_live.Push(index);
  CParticle2& p = Particle(index);
  p.justBorn = 1;
  if (m_particleKind == KIND_MODEL)
    CreateModelParticle(static_cast<CParticle2_Model&>(p), dt, m);
  else
    CreateParticle(p, dt, m);
  return true;
}

void CParticleEmitter2::CreateModelParticle(CParticle2_Model& p, float dt, const C44Matrix& m) {
  CreateParticle(p, dt, m);
  p.orientation = RotationOf(m);
  float w[3];
  // A minimum of 1 with a range of 2 gives 1 to 3; EMIT_RANDOM_SIGN then flips each axis
  // independently.
  for (uint32_t i = 0; i < 3; ++i) w[i] = m_tumble[i].minimum + RandomUniform() * m_tumble[i].range;
  if (m_flags & EMIT_RANDOM_SIGN)
    for (float& c : w)
      if (CRandomNextUInt32(m_random) & 1) c = -c;
  p.angularVelocity = C3Vector(w[0], w[1], w[2]);
}

void CParticleEmitter2::FinishParticle(CParticle2& p, const C44Matrix& m) {
  if (!(m_flags & EMIT_MODEL_SPACE)) {
    const C3Vector& v = p.velocity;
    // Only the upper 3 x 3 part applies to a velocity, without translation. v refers to p.velocity
    // itself, which is safe to read because the new vector is complete before it is assigned.
    p.velocity = C3Vector(v.x * m.a0 + v.y * m.b0 + v.z * m.c0, v.x * m.a1 + v.y * m.b1 + v.z * m.c1,
                          v.x * m.a2 + v.y * m.b2 + v.z * m.c2);
    p.position = p.position * m;
    float ground;
    if ((m_flags2 & EMIT2_PROJECT) && ParticleGroundHeight(p.position, &ground))
      p.position.z = ground + m_particleKeys[p.phase].Scale(p.age);
  }
  // Added after the transform because m_iVel already holds a velocity in world axes.
  if (m_flags & EMIT_INHERIT_VELOCITY) p.velocity += m_iVel * (1.0f + m_variation * RandomSymmetric());
}

bool CParticleEmitter2::MoveParticle(CParticle2& p, float dt) {
  if (p.age < m_windTime) {
    p.velocity += m_wind * dt;
    FlushTiny(p.velocity);
  }
  if (m_flags2 & EMIT2_FOLLOW) {
    // A newborn was placed at the emitter's current position, so it skips the follow movement
    // once.
    if (!p.justBorn)
      p.position += m_followStep;
    else
      p.justBorn = 0;
  }
  // Keeps the velocity from before gravity and drag, for both the move and the outward test below.
  C3Vector v = p.velocity;
  p.position += v * dt;
  // With the half-square term the fall does not depend on the step size: from rest under gravity
  // 10, two steps of 0.1 s fall 0.05 + 0.15 = 0.2, the same as one of 0.2 s.
  p.position.z -= m_gravity * dt * dt * 0.5f;
  p.velocity.z -= m_gravity * dt;
  if (m_drag != 0.0f) {
    float loss = m_drag * dt;
    // The loss is capped at 1, so strong drag stops a particle instead of reversing it.
    p.velocity *= 1.0f - (loss < 1.0f ? loss : 1.0f);
  }
  FlushTiny(p.velocity);
  // A positive dot product means the move led away from the origin of the particle's coordinates,
  // and the false result makes Step kill it.
  if (m_flags & EMIT_KILL_OUTWARD) return !(Dot(v * dt, p.position) > 0.0f);
  return true;
}

bool CParticleEmitter2::MoveModelParticle(CParticle2_Model& p, float dt) {
  float rate = p.angularVelocity.Mag();
  if (rate > 0.0001f) {
    // Dividing by rate normalises the axis within the same factor; the threshold above keeps the
    // divisor away from zero.
    float half = dt * rate * 0.5f, s = std::sin(half) / rate;
    C4Quaternion r(p.angularVelocity.x * s, p.angularVelocity.y * s, p.angularVelocity.z * s, std::cos(half));
    p.orientation = p.orientation * r;
  }
  return MoveParticle(p, dt);
}

void CParticleEmitter2::ReserveParticles() {
  // Expected live count plus 15 percent: a life of 2 s at 45 per second gives 103.
  float perEmitter = m_lifeSpan * m_emissionRate * 1.15f;
  uint32_t n = ParticleCountOf(perEmitter, MAX_PARTICLES);
  EnsureCapacity(n);
  for (uint32_t i = 0; i < m_numChildren; ++i) {
    CParticleEmitter2* c = m_children[i];
    float perChild = float(ParticleCountOf(c->m_lifeSpan * c->m_emissionRate * 1.15f, MAX_CHILD_PARTICLES));
    // Sized for a full parent pool: 10 parent particles with 5 child particles each ask for 50.
    c->EnsureCapacity(ParticleCountOf(float(n) * perChild, MAX_CHILD_PARTICLES));
  }
}

void CParticleEmitter2::EnsureCapacity(uint32_t n) {
  uint32_t had = PoolSize();
  if (had >= n) return;
  uint32_t room = 1;
  while (room < n) room *= 2;
  if (m_particleKind == KIND_MODEL) {
    // Reserve takes the room beyond the current count, hence the subtraction.
    m_modelParticles.Reserve(room - m_modelParticles.Count(), false);
    m_modelParticles.SetCount(n);
  } else {
    m_particles.Reserve(room - m_particles.Count(), false);
    m_particles.SetCount(n);
  }
  m_live.Reserve(room);
  m_free.Reserve(room);
  m_live.SetSize(n);
  m_free.SetSize(n);
  // Only the new indices are pushed; the older ones are already live or free, and a second entry
  // would hand out one particle twice.
  for (uint32_t k = had; k < n; ++k) m_free.Push(k);
}
