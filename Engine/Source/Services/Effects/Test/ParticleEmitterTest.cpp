// Second-kind particle emitters: steps, emission, ageing and moving, children, the
// pools and their limits, key segments, the three shapes and copies.
#include <cmath>
#include <vector>

#include "Services/Effects/IParticleMisc.h"
#include "Services/Effects/ParticleShapes.h"
#include "Services/Particle/ParticleDensity.h"
#include "gtest/gtest.h"

using NQuorrel::CImVector;

namespace {

// A plane whose particles start at rest at the emitter, recording each creation's step.
class CProbeEmitter : public CPlaneParticleEmitter {
public:
  // A fixed seed makes each run draw the same random numbers.
  CProbeEmitter() { m_random.SetSeed(7); }
  // One entry per particle, not per step: ten particles made in one step leave the same time ten
  // times.
  std::vector<float> m_steps;
  uint32_t m_died = 0;

protected:
  // The zero vector times the matrix is the matrix's translation, so each particle starts exactly
  // at the emitter. Without random places or speeds, whatever moves it later comes from the
  // setting under test.
  void CreateParticle(CParticle2& p, float dt, const C44Matrix& m) override {
    m_steps.push_back(dt);
    p.age = 0.0f;
    p.phase = 0;
    p.position = C3Vector() * m;
    p.velocity = C3Vector();
  }
  void ParticleDied(CParticle2&) override { ++m_died; }
};

// Owns the one reference that new gives and releases it at the end of the scope, also when a
// failed ASSERT leaves the test early. An emitter held here must not be released by hand.
template <class T>
struct Held {
  T* e = new T;
  ~Held() { e->Release(); }
  T* operator->() { return e; }
};

// A pure translation; d0 to d2 hold the position.
C44Matrix At(float x, float y = 0.0f, float z = 0.0f) {
  C44Matrix m;
  m.d0 = x, m.d1 = y, m.d2 = z;
  return m;
}

// For continuous emission; tests that want a known number of particles at a known moment use Burst
// instead.
void Emitting(CParticleEmitter2& e, float rate, float life) {
  e.SetVisible(true);
  e.SetEmissionRate(rate);
  e.SetLifeSpan(life);
}

}  // namespace

TEST(ParticleEmitter2, UpdatesSplitIntoStepsOfATenthAtMostAndNoLongerThanALife) {
  struct Case {
    float dt, life;
    // The steps expected from one update: 0.35 s is three of 0.1 and a rest of 0.05. A single
    // update makes at most 255 steps, so of 100 s just 25.5 are simulated.
    std::vector<float> steps;
  } cases[] = {
      {0.35f, 10.0f, {0.1f, 0.1f, 0.1f, 0.05f}},
      {0.08f, 10.0f, {0.08f}},
      {1.0f, 0.15f, {0.1f}},  // the remaining 0.9 s is dropped
      {100.0f, 1000.0f, std::vector<float>(255, 0.1f)},
  };
  for (const Case& c : cases) {
    Held<CProbeEmitter> e;
    Emitting(*e.e, 100.0f, c.life);
    e->Update(c.dt, C44Matrix(), C3Vector());
    // At 100 a second each step creates its share of particles with that step's time.
    std::vector<float> runs, seen;
    float total = 0.0f;
    for (float step : c.steps) {
      if (runs.empty() || runs.back() != step) runs.push_back(step);
      total += step;
    }
    for (float step : e->m_steps)
      if (seen.empty() || std::fabs(seen.back() - step) > 1e-5f) seen.push_back(step);
    ASSERT_EQ(seen.size(), runs.size()) << c.dt;
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(seen[i], runs[i], 1e-5f) << c.dt;
    // 0.35 s at 100 a second is 35 particles, give or take the fraction carried between steps. A
    // missing or extra step of 0.1 s would be off by 10.
    EXPECT_NEAR(float(e->m_steps.size()), total * 100.0f, 1.5f) << c.dt;
    // The first particle has lived through every step.
    float oldest = 0.0f;
    // A particle made in the first step is aged by that step too, so the oldest age equals the
    // time simulated.
    for (uint32_t i = 0; i < e->NumLive(); ++i) oldest = std::fmax(oldest, e->LiveParticle(i).age);
    EXPECT_NEAR(oldest, total, 1e-3f) << c.dt;
  }
}

TEST(ParticleEmitter2, FollowMovesParticlesByAShareOfTheEmitterPerStep) {
  Held<CProbeEmitter> e;
  e->SetFlags2(CParticleEmitter2::EMIT2_FOLLOW);
  e->SetFollowParams(0.0f, 1.0f, 10.0f, 1.0f);  // follow fully at any speed
  e->SetLifeSpan(10.0f);
  // Gives the emitter a previous position to measure the later move from, before any particle
  // exists.
  e->Update(0.1f, At(0), C3Vector());
  e->Burst();
  e->SetEmissionRate(1.0f);
  e->Update(0.1f, At(0), C3Vector());
  ASSERT_EQ(e->NumLive(), 1u);
  // Moved by 4 over 0.35 s: four steps, a quarter each; the first move of a new
  // particle is not followed, but this one was born a frame before.
  e->Update(0.35f, At(4), C3Vector());
  // Four steps with a share of 4 / 4 = 1 each. Applying the whole move in every step would put the
  // particle at 16.
  EXPECT_NEAR(e->LiveParticle(0).position.x, 4.0f, 1e-5f);
  EXPECT_NEAR(e->m_followStep.x, 1.0f, 1e-6f);
}

TEST(ParticleEmitter2, ZeroTimeUpdatesWaitForTheRegistryWhichOnlyAges) {
  Held<CProbeEmitter> e;
  Emitting(*e.e, 100.0f, 1.0f);
  e->Update(0.1f, C44Matrix(), C3Vector());
  uint32_t live = e->NumLive();
  ASSERT_GT(live, 0u);
  float age = e->LiveParticle(0).age;
  e->UpdateDeferred(0.1f, C3Vector(), false);  // updated this frame: nothing more
  EXPECT_EQ(e->LiveParticle(0).age, age);
  // An update with no time leaves a mark instead of doing a step, and the deferred update that
  // follows does the ageing for it.
  e->Update(0.0f, C44Matrix(), C3Vector());
  EXPECT_TRUE(e->m_state & CParticleEmitter2::STATE_ZERO_TIME);
  e->UpdateDeferred(0.2f, C3Vector(), false);
  // At 100 a second 0.2 s would have made 20 particles. None die either, as the oldest stays well
  // under the life of 1 s.
  EXPECT_EQ(e->NumLive(), live);  // no emission, only ageing
  EXPECT_NEAR(e->LiveParticle(0).age, age + 0.2f, 1e-6f);
  // Both marks are cleared, so the next frame starts from a clean state.
  EXPECT_FALSE(e->m_state & (CParticleEmitter2::STATE_ZERO_TIME | CParticleEmitter2::STATE_UPDATED));
}

TEST(ParticleEmitter2, EmissionScalesWithDistanceAndDensity) {
  struct Case {
    // The odd 0.05 s keeps the step count from losing one to rounding: 1.05 x 10 truncates to 10
    // updates, 1 s in all. At 20 units away 3.15 s gives 31 updates, and 3.1 x 6.67 = 20.7 makes
    // 20 particles.
    float distance, density, seconds;
    uint32_t made;
  } cases[] = {
      {0.0f, 1.0f, 1.05f, 10},  {40.0f, 1.0f, 4.05f, 10},  // a quarter beyond 32.5: 2.5 a second
      {20.0f, 1.0f, 3.15f, 20},                            // 6.67 a second
      {0.0f, 0.5f, 2.05f, 10},  {0.0f, 0.0f, 2.05f, 0},
  };
  for (const Case& c : cases) {
    ParticleSetDensity(c.density);
    Held<CProbeEmitter> e;
    // The life of 100 s outlasts the longest case, so the live count is the number made.
    Emitting(*e.e, 10.0f, 100.0f);
    for (uint32_t i = 0; i < uint32_t(c.seconds * 10.0f); ++i) e->Update(0.1f, At(c.distance), C3Vector());
    EXPECT_EQ(e->NumLive(), c.made) << c.distance << " " << c.density;
  }
  // The density is a global setting, so it goes back to full for the tests that follow.
  ParticleSetDensity(1.0f);
}

TEST(ParticleEmitter2, ABurstThrowsTheWholeRateAtOnceAndOnlyWhatIsFree) {
  Held<CProbeEmitter> e;
  e->SetLifeSpan(1.0f);
  e->SetEmissionRate(8.0f);  // the pool holds trunc(1 x 8 x 1.15) = 9
  e->Burst();
  e->Update(0.01f, C44Matrix(), C3Vector());
  EXPECT_EQ(e->NumLive(), 8u);
  // Burst particles are created with a step time of 0, unlike emitted ones, which get the time of
  // their step.
  EXPECT_EQ(e->m_steps[0], 0.0f);
  // The update uses the burst up, so each burst has to be asked for anew.
  EXPECT_FALSE(e->m_state & CParticleEmitter2::STATE_BURST);
  e->Burst();
  e->Update(0.01f, C44Matrix(), C3Vector());
  // 8 of the 9 slots are taken, so the second burst of 8 makes one particle and the other seven
  // are lost.
  EXPECT_EQ(e->NumLive(), 9u);
}

TEST(ParticleEmitter2, AFullPoolGathersNoBurstForLater) {
  Held<CProbeEmitter> e;
  Emitting(*e.e, 10000.0f, 10.0f);  // the pool's limit, full after 1.6 s
  // Six seconds in all, far more than the pool needs to fill.
  for (uint32_t i = 0; i < 60; ++i) e->Update(0.1f, C44Matrix(), C3Vector());
  ASSERT_EQ(e->NumLive(), uint32_t(CParticleEmitter2::MAX_PARTICLES));
  // Four seconds with the pool full; once it empties, a hundredth of a second makes
  // the hundredth's share, not everything held back.
  e->KillAll();
  e->Update(0.01f, C44Matrix(), C3Vector());
  // 10000 x 0.01 = 100, and one more for a fraction carried over from before.
  EXPECT_LE(e->NumLive(), 101u);
}

TEST(ParticleEmitter2, PoolsAreSizedFromRateAndLifeAndCapped) {
  struct Case {
    float rate, life;
    // Rate x life x 1.15, truncated: 10 x 2 x 1.15 = 23. Infinity ends at the cap, while NaN and
    // negative values give no pool, so no conversion of a value outside the integer's range takes
    // place.
    uint32_t pool;
  } cases[] = {
      {10.0f, 2.0f, 23},
      {1e9f, 100.0f, CParticleEmitter2::MAX_PARTICLES},
      {INFINITY, 1.0f, CParticleEmitter2::MAX_PARTICLES},
      {NAN, 1.0f, 0},
      {10.0f, NAN, 0},
      {-5.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    Held<CProbeEmitter> e;
    Emitting(*e.e, c.rate, c.life);
    e->Update(0.1f, C44Matrix(), C3Vector());
    EXPECT_EQ(e->PoolSize(), c.pool) << c.rate << " " << c.life;
    EXPECT_LE(e->NumLive(), c.pool);
  }
}

TEST(ParticleEmitter2, ParticlesDieAtTheirLifeAndSwitchKeysPastTheMiddle) {
  Held<CProbeEmitter> e;
  CParticleKey k0, k1;
  // Times are shares of the life: the first key covers 0 to 0.3, the second the rest, and the two
  // meet without a gap.
  k0.SetTimes(0.0f, 0.3f);
  k1.SetTimes(0.3f, 1.0f);
  e->SetParticleKey(0, k0);
  e->SetParticleKey(1, k1);
  e->SetLifeSpan(1.0f);
  e->SetEmissionRate(1.0f);
  // With rate 1 and life 1 the pool has a single slot, so the live list can only hold this one
  // particle.
  e->Burst();
  e->Update(0.05f, C44Matrix(), C3Vector());
  ASSERT_EQ(e->NumLive(), 1u);
  EXPECT_EQ(e->LiveParticle(0).phase, 0);
  e->Update(0.3f, C44Matrix(), C3Vector());  // age 0.35, past 0.3 in this update
  EXPECT_EQ(e->LiveParticle(0).phase, 1);
  // The age reaches 0.35 + 0.7 = 1.05, past the life of 1, and the death is reported once.
  e->Update(0.7f, C44Matrix(), C3Vector());
  EXPECT_EQ(e->NumLive(), 0u);
  EXPECT_EQ(e->m_died, 1u);
}

TEST(ParticleEmitter2, ALifeOfNothingEmitsNothing) {
  // A tiny positive life counts as none as well: 1000 x 1e-9 x 1.15 truncates to an empty pool.
  for (float life : {0.0f, 1e-9f, -1.0f, NAN}) {
    Held<CProbeEmitter> e;
    Emitting(*e.e, 1000.0f, life);
    e->Update(0.1f, C44Matrix(), C3Vector());
    EXPECT_EQ(e->NumLive(), 0u) << life;
  }
}

TEST(ParticleEmitter2, MovingAddsVelocityGravityDragAndWind) {
  Held<CProbeEmitter> e;
  e->SetLifeSpan(10.0f);
  e->SetEmissionRate(1.0f);
  e->SetGravity(10.0f);
  e->Burst();
  e->Update(0.1f, C44Matrix(), C3Vector());
  // One step of 0.1 s from rest: z falls by g t^2 / 2, velocity by g t.
  ASSERT_EQ(e->NumLive(), 1u);
  // 10 x 0.1 x 0.1 / 2 = 0.05 downwards, and a velocity of 10 x 0.1 = 1. The new particle is moved
  // in the same update that creates it.
  EXPECT_NEAR(e->LiveParticle(0).position.z, -0.05f, 1e-6f);
  EXPECT_NEAR(e->LiveParticle(0).velocity.z, -1.0f, 1e-6f);
  e->SetGravity(0.0f);
  e->SetDrag(5.0f);
  e->Update(0.1f, C44Matrix(), C3Vector());
  // Drag takes the share drag x time off the velocity: 5 x 0.1 = 0.5 of -1 leaves -0.5.
  EXPECT_NEAR(e->LiveParticle(0).velocity.z, -0.5f, 1e-6f);
  // 100 x 0.1 = 10 would take off ten times the velocity and turn it round to 4.5, so the share is
  // limited to 1 and the particle stops.
  e->SetDrag(100.0f);  // never reverses
  e->Update(0.1f, C44Matrix(), C3Vector());
  EXPECT_EQ(e->LiveParticle(0).velocity.z, 0.0f);
  e->SetDrag(0.0f);
  e->SetWind(C3Vector(10.0f, 0.0f, 0.0f), 100.0f);
  e->Update(0.1f, C44Matrix(), C3Vector());
  // Wind acts as an acceleration: 10 x 0.1 s = 1.
  EXPECT_NEAR(e->LiveParticle(0).velocity.x, 1.0f, 1e-6f);
}

TEST(ParticleEmitter2, ChildrenEmitFromEveryLiveParticleAndAFifthIsRefused) {
  Held<CProbeEmitter> parent;
  CProbeEmitter* child = new CProbeEmitter;
  Emitting(*child, 10.0f, 1.0f);
  ASSERT_TRUE(parent->AddChild(child));
  // The parent takes over the reference of a child it accepts, so these need no release of their
  // own.
  for (uint32_t i = 0; i < 3; ++i) ASSERT_TRUE(parent->AddChild(new CProbeEmitter));
  CProbeEmitter* fifth = new CProbeEmitter;
  EXPECT_FALSE(parent->AddChild(fifth));
  // A refused child still belongs to the caller, who has to release it.
  fifth->Release();
  parent->SetLifeSpan(10.0f);
  parent->SetEmissionRate(2.0f);
  parent->Burst();
  parent->Update(0.05f, At(3), C3Vector());
  ASSERT_EQ(parent->NumLive(), 2u);
  // The child's pool: the parent's 23 particles x its own 11, capped.
  EXPECT_EQ(child->PoolSize(), 23u * 11u);
  for (uint32_t i = 0; i < 10; ++i) parent->Update(0.1f, At(3), C3Vector());
  // Two sources at 10 a second for a second (less the first step's part).
  EXPECT_GE(child->NumLive(), 18u);
  EXPECT_LE(child->NumLive(), 20u);
  // The child emits from the parent's particle, which rests at x = 3, and not from the origin of
  // its own.
  EXPECT_EQ(child->LiveParticle(0).position.x, 3.0f);
  EXPECT_TRUE(parent->HasLive());
}

TEST(ParticleEmitter2, CellsAndRowsAreClampedPowersOfTwoAndTheHeadIsThereFromTheStart) {
  struct Case {
    // r, c and shift are the values kept for rows and columns. Counts are rounded down to a power
    // of two, 3 to 2 and 6 to 4, and 0 becomes 1. The shift is the power of the columns, 8 = 2^3,
    // which lets a cell number be split into row and column without a division.
    uint32_t rows, columns, r, c, shift;
  } cases[] = {{4, 8, 4, 8, 3}, {0, 0, 1, 1, 0}, {3, 6, 2, 4, 2}, {0xFFFFFFFF, 1, 0x80000000u, 1, 0}};
  for (const Case& c : cases) {
    Held<CProbeEmitter> e;
    e->SetTextureCells(c.rows, c.columns);
    EXPECT_EQ(e->GetRows(), c.r);
    EXPECT_EQ(e->GetColumns(), c.c);
    EXPECT_EQ(e->m_texColumnShift, c.shift);
    EXPECT_FLOAT_EQ(e->m_ooColumns, 1.0f / float(c.c));
  }
  Held<CProbeEmitter> e;
  // Four corners and two triangles for each quad; head and tail together double both numbers.
  EXPECT_EQ(e->m_vertsPerParticle, 4u);
  EXPECT_EQ(e->m_indicesPerParticle, 6u);
  e->SetHeadTail(true, true, 1.5f, false);
  EXPECT_EQ(e->m_vertsPerParticle, 8u);
  EXPECT_EQ(e->m_indicesPerParticle, 12u);
  e->SetHeadTail(false, false, 1.0f, false);  // nothing to draw keeps the head
  EXPECT_EQ(e->m_vertsPerParticle, 4u);
  EXPECT_TRUE(e->HasHead());
}

TEST(ParticleKey, CellsRunBothWaysAndValuesStayInBytes) {
  struct Case {
    int32_t first, last;
    float repeat;
    // The position in the segment times the number of cells, truncated: at 0.6 with four cells 2.4
    // gives cell 2. With a repeat of 2 the position is doubled and wrapped first: 0.6 becomes 1.2,
    // then 0.2, which is cell 0 of two. A range from 3 to 0 is walked backwards.
    std::vector<uint32_t> cells;  // at ages 0.1, 0.3, 0.6, 0.95 of a life of 1
  } cases[] = {
      {0, 3, 1.0f, {0, 1, 2, 3}},
      {3, 0, 1.0f, {3, 2, 1, 0}},
      {0, 1, 2.0f, {0, 1, 0, 1}},
      {0, 1, 0.0f, {0, 0, 1, 1}},  // repeat below 1 is 1
      {300, 900, 1.0f, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    CParticleKey k;
    k.SetHeadCells(c.first, c.last);
    k.SetRepeat(c.repeat);
    // Interpolate takes an age in seconds, so the key has to know the life before it can tell how
    // far along the segment that is.
    k.SetLifeSpan(1.0f);
    std::vector<uint32_t> got;
    for (float age : {0.1f, 0.3f, 0.6f, 0.95f}) got.push_back(k.Interpolate(age).headCell);
    EXPECT_EQ(got, c.cells) << c.first << " " << c.last;
  }
  CParticleKey k;
  k.SetColors(CImVector(0, 0, 255, 255), CImVector(255, 0, 0, 0));
  k.SetScales(1.0f, 3.0f);
  k.SetLifeSpan(2.0f);
  // Age 1 of a life of 2 is the middle: 127.5 truncates to 127 in each byte, and the scale lies
  // halfway between 1 and 3.
  CParticleKey::VALUES v = k.Interpolate(1.0f);
  EXPECT_EQ(v.color.b, 127);
  EXPECT_EQ(v.color.r, 127);
  EXPECT_EQ(v.color.a, 127);
  EXPECT_NEAR(v.scale, 2.0f, 1e-5f);
  // Far past the segment the bytes stay bytes.
  v = k.Interpolate(1e6f);
  EXPECT_EQ(v.color.b, 255);
  EXPECT_EQ(v.color.r, 0);
}

TEST(ParticleKey, EmptyOrReversedTimesAndTinyLivesAreMended) {
  struct Case {
    float start, end, life;
    bool reachable;  // a particle at half the segment gets a finite parameter
  } cases[] = {{0.0f, 0.0f, 1.0f, true}, {1.0f, 1.0f, 1.0f, true},  {0.7f, 0.2f, 1.0f, true},
               {NAN, 2.0f, 1.0f, true},  {0.0f, 0.5f, 0.0f, false}, {0.0f, 0.5f, 1e-30f, false}};
  for (const Case& c : cases) {
    CParticleKey k;
    k.SetTimes(c.start, c.end);
    k.SetLifeSpan(c.life);
    // Whatever times go in, the key keeps 0 <= start < end <= 1, so the segment always has a
    // length to divide by.
    EXPECT_GE(k.m_normStartTime, 0.0f);
    EXPECT_LE(k.m_normEndTime, 1.0f);
    EXPECT_LT(k.m_normStartTime, k.m_normEndTime);
    EXPECT_TRUE(std::isfinite(k.m_ooSegLength));
    // A life too short to divide by gives a reciprocal of 0 instead of infinity, which keeps the
    // interpolation at the start of the segment.
    EXPECT_EQ(k.m_ooSegLength > 0.0f, c.reachable);
    CParticleKey::VALUES v = k.Interpolate(0.5f * c.life);
    EXPECT_LE(v.headCell, 255u);
  }
}

namespace {

// An emitter with a burst waiting: the first update throws 100 particles at a speed of exactly 1
// into a pool of 10 x 100 x 1.15 = 1150. Settings made between this call and that update still
// apply to them. The caller owns the reference.
template <class T>
T* Shape() {
  T* e = new T;
  e->m_random.SetSeed(11);
  e->SetLifeSpan(10.0f);
  e->SetEmissionRate(100.0f);
  e->SetSpeed(1.0f);
  e->SetVariation(0.0f);
  e->Burst();
  return e;
}

// One step of 1 ms carries out the burst and moves the particles by 0.001 at speed 1, so they are
// still practically where they were born.
void Emit(CParticleEmitter2* e, const C44Matrix& m = C44Matrix()) { e->Update(1e-3f, m, C3Vector()); }

}  // namespace

TEST(ParticleShapes, APlaneThrowsFromItsRectangleAlongItsCone) {
  CPlaneParticleEmitter* e = Shape<CPlaneParticleEmitter>();
  // Width and length are full sizes centred on the emitter, so x stays within 1 and y within 2.
  e->SetWidth(2.0f);
  e->SetLength(4.0f);
  Emit(e);
  ASSERT_EQ(e->NumLive(), 100u);
  float maxX = 0.0f, maxY = 0.0f;
  for (uint32_t i = 0; i < e->NumLive(); ++i) {
    const CParticle2& p = e->LiveParticle(i);
    EXPECT_LE(std::fabs(p.position.x), 1.0f);
    EXPECT_LE(std::fabs(p.position.y), 2.0f);
    EXPECT_NEAR(p.position.z, 1e-3f, 1e-6f);  // moved once by its step
    EXPECT_NEAR(p.velocity.z, 1.0f, 1e-6f);   // latitude 0: straight along +z
    maxX = std::fmax(maxX, std::fabs(p.position.x)), maxY = std::fmax(maxY, std::fabs(p.position.y));
  }
  // The limits above would also hold if all particles sat in the middle; these show that the
  // rectangle is filled nearly to its edges.
  EXPECT_GT(maxX, 0.8f);
  EXPECT_GT(maxY, 1.6f);
  e->Release();
  // A z source above a plane throws its particles straight down from it.
  e = Shape<CPlaneParticleEmitter>();
  // The direction is taken from the source point to the particle's place, here from z = 2 down to
  // the plane at 0, and replaces the cone.
  e->SetZSource(2.0f);
  Emit(e);
  EXPECT_NEAR(e->LiveParticle(0).velocity.z, -1.0f, 1e-6f);
  e->Release();
}

TEST(ParticleShapes, ASphereThrowsFromItsShell) {
  CSphereParticleEmitter* e = Shape<CSphereParticleEmitter>();
  // Width and length are the inner and outer radius here, so equal values leave a shell of radius
  // 1. With no latitude or longitude the one place on it is on the x axis.
  e->SetWidth(1.0f);
  e->SetLength(1.0f);
  Emit(e);
  const CParticle2& p = e->LiveParticle(0);
  EXPECT_NEAR(p.velocity.x, 1.0f, 1e-6f);
  EXPECT_NEAR(p.position.x, 1.0f + 1e-3f, 1e-5f);
  EXPECT_NEAR(p.position.y, 0.0f, 1e-6f);
  e->Release();
  e = Shape<CSphereParticleEmitter>();
  e->SetWidth(1.0f);
  e->SetLength(1.0f);
  e->SetLatitude(1.5f);
  e->SetLongitude(3.0f);
  e->SetFlags(CParticleEmitter2::EMIT_STRAIGHT_UP);
  Emit(e);
  for (uint32_t i = 0; i < e->NumLive(); ++i) {
    // Takes the first step's move back off to get the place of birth. The flag changes the
    // direction alone, so the births still lie on the shell.
    C3Vector at = e->LiveParticle(i).position - e->LiveParticle(i).velocity * 1e-3f;
    EXPECT_NEAR(at.Mag(), 1.0f, 1e-4f);
    EXPECT_NEAR(e->LiveParticle(i).velocity.z, 1.0f, 1e-6f);
  }
  e->Release();
  // A particle born on the z source itself goes up, not through a division by 0.
  CSplineParticleEmitter* s = Shape<CSplineParticleEmitter>();
  // Four equal points make a curve that never leaves the z source, so the direction from source to
  // particle has no length.
  C3Vector source[4] = {{0, 0, 0.5f}, {0, 0, 0.5f}, {0, 0, 0.5f}, {0, 0, 0.5f}};
  s->SetSplinePoints(source, 4);
  s->SetLength(1.0f);
  s->SetZSource(0.5f);
  s->Burst();
  Emit(s);
  EXPECT_EQ(s->LiveParticle(0).velocity, C3Vector(0.0f, 0.0f, 1.0f));
  s->Release();
}

TEST(ParticleShapes, ASplineEmitsAlongItsRangeAndSnapsToANewEnd) {
  CSplineParticleEmitter* e = Shape<CSplineParticleEmitter>();
  C3Vector line[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  e->SetSplinePoints(line, 4);
  e->SetEmissionRate(10.0f);
  e->SetLength(0.5f);
  EXPECT_FLOAT_EQ(e->GetEmissionRate(), 5.0f);
  // The rate is scaled from the 10 that was set, not from the last result: 10 x 0.7 = 7, where
  // scaling the 5 again would give 3.5.
  e->SetLength(0.7f);
  EXPECT_FLOAT_EQ(e->GetEmissionRate(), 7.0f);
  e->Burst();
  Emit(e);
  ASSERT_EQ(e->NumLive(), 7u);
  // The first particle after the change starts at the end; spread 0 throws straight up.
  bool atEnd = false;
  for (uint32_t i = 0; i < e->NumLive(); ++i) {
    const CParticle2& p = e->LiveParticle(i);
    // The range ends at 0.7 of a line of length 3, x = 2.1.
    EXPECT_LE(p.position.x, 2.1f + 1e-4f);
    EXPECT_EQ(p.velocity, C3Vector(0.0f, 0.0f, 1.0f));
    atEnd |= std::fabs(p.position.x - 2.1f) < 1e-4f;
  }
  EXPECT_TRUE(atEnd);
  e->Release();
}

TEST(ParticleShapes, SplinePointsKeepWholeSegmentsAndTooFewEmitFromTheOrigin) {
  C3Vector points[8] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}};
  struct Case {
    // Segments share their end points, so whole ones need 4, 7, 10 points and so on. Points that
    // do not complete a segment are dropped, 6 to 4 and 8 to 7, and fewer than 4 leave no curve at
    // all.
    uint32_t count, kept;
  } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {8, 7}};
  for (const Case& c : cases) {
    CSplineParticleEmitter* e = Shape<CSplineParticleEmitter>();
    e->SetSplinePoints(points, c.count);
    EXPECT_EQ(e->m_spline.points.Count(), c.kept) << c.count;
    e->SetLength(1.0f);
    e->SetLatitude(0.5f);  // a spread needs the tangent
    e->Burst();
    Emit(e, At(5.0f));
    ASSERT_GT(e->NumLive(), 0u);
    if (!c.kept) {
      // No curve means the emitter's own position; the tolerance covers the 0.001 that the
      // particle has moved since its birth.
      EXPECT_NEAR(e->LiveParticle(0).position.x, 5.0f, 1e-3f);
    }
    e->Release();
  }
}

TEST(ParticleShapes, WorldParticlesTakeTheTransformAndTheGround) {
  CPlaneParticleEmitter* e = Shape<CPlaneParticleEmitter>();
  C44Matrix m = C44Matrix::Rotation(float(M_PI / 2), C3Vector(1, 0, 0), true);
  m.d0 = 5.0f;
  // The transform is relative to the eye, so the eye's 100 and the transform's 5 add up to 105.
  e->Update(1e-3f, m, C3Vector(100.0f, 0.0f, 0.0f));
  // +z turned about x is -y; the eye offset makes the position absolute.
  EXPECT_NEAR(e->LiveParticle(0).velocity.y, -1.0f, 1e-5f);
  EXPECT_NEAR(e->LiveParticle(0).position.x, 105.0f, 1e-3f);
  e->Release();
  // Static because the callback is a lambda without captures, which could not reach an ordinary
  // local variable.
  static float s_asked = 0.0f;
  ParticleSetGroundCallback(
      [](const C3Vector& start, const C3Vector& end, float* height) -> int32_t {
        s_asked = end.z - start.z;
        *height = -7.0f;
        return 1;
      },
      20.0f);
  e = Shape<CPlaneParticleEmitter>();
  e->SetFlags2(CParticleEmitter2::EMIT2_PROJECT);
  // Without speed the particle stays at the height where the projection put it.
  e->SetSpeed(0.0f);
  Emit(e);
  // The callback is global, so it is taken out before the checks and cannot reach a later test.
  ParticleSetGroundCallback(nullptr, 0.0f);
  // The line asked about runs from 20 on one side of the particle to 20 on the other, and z goes
  // up from start to end.
  EXPECT_EQ(s_asked, 40.0f);
  EXPECT_NEAR(e->LiveParticle(0).position.z, -7.0f + 1.0f, 1e-3f);  // the ground plus the scale
  e->Release();
}

TEST(ParticleEmitter2, ClonesCopyTheSettingsAndWithParticlesTheLiveOnes) {
  CPlaneParticleEmitter* e = Shape<CPlaneParticleEmitter>();
  e->SetWidth(3.0f);
  e->SetTextureCells(2, 4);
  e->SetHeadTail(false, true, 2.0f, true);
  CProbeEmitter* child = new CProbeEmitter;
  e->AddChild(child);
  // Particles must exist before the copies are made, or the copies with and without them would
  // look alike.
  Emit(e);
  CParticleEmitter2* bare = e->Clone(false);
  CParticleEmitter2* full = e->Clone(true);
  EXPECT_EQ(bare->NumLive(), 0u);
  EXPECT_EQ(static_cast<CPlaneParticleEmitter*>(bare)->m_width, 3.0f);
  EXPECT_EQ(bare->GetColumns(), 4u);
  // The copy also keeps the numbers that follow from the settings: a tail without a head is one
  // quad of four vertices.
  EXPECT_EQ(bare->m_vertsPerParticle, 4u);
  EXPECT_TRUE(bare->HasTail());
  ASSERT_EQ(bare->NumChildren(), 1u);
  // Each copy gets a child of its own. A shared one would be stepped by two parents.
  EXPECT_NE(bare->GetChild(0), child);
  ASSERT_EQ(full->NumLive(), e->NumLive());
  EXPECT_EQ(full->LiveParticle(3).position, e->LiveParticle(3).position);
  // The copy's pool works on its own.
  full->Update(0.1f, C44Matrix(), C3Vector());
  bare->Release();
  full->Release();
  e->Release();
}

TEST(ParticleEmitter2, AModelSetAfterQuadsStartsAPoolOfModelParticles) {
  CPlaneParticleEmitter* e = Shape<CPlaneParticleEmitter>();
  Emit(e);
  ASSERT_GT(e->NumLive(), 0u);
  // Plain reference-counted objects are enough to act as models here, because the test looks only
  // at their counts.
  HMODEL model = HandleFromObject<HMODEL>(new CHandleObject);
  HMODEL other = HandleFromObject<HMODEL>(new CHandleObject);
  EXPECT_TRUE(e->SetModel(model));
  // One reference from the creation above and one held by the emitter.
  EXPECT_EQ(HandleGetObject(model)->m_refcount, 2);
  EXPECT_EQ(e->NumLive(), 0u);
  // The quad particles and their pool are dropped at once, and the next update builds a pool for
  // the other kind.
  EXPECT_EQ(e->PoolSize(), 0u);
  e->Burst();
  Emit(e);
  EXPECT_EQ(e->PoolSize(), 1150u);
  // Each slot is on exactly one of the two lists, so nothing was left over from the old pool or
  // entered twice.
  EXPECT_EQ(e->m_live.Count() + e->m_free.Count(), e->PoolSize());
  EXPECT_FALSE(e->SetModel(other));
  // A refused model is left as it was, with no reference taken.
  EXPECT_EQ(HandleGetObject(other)->m_refcount, 1);
  e->Release();
  EXPECT_EQ(HandleGetObject(model)->m_refcount, 1);  // the emitter's reference went with it
  HandleRelease(model);
  HandleRelease(other);
}
