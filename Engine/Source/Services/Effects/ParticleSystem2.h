// The particle emitter of the second kind: one object per emitter of a model
// instance. The animation drives it through its setters (each called when its track
// changed) and Update; the effect manager steps the emitters the animation did not
// update and keeps those whose model is gone until their last particle dies. The
// concrete shapes (plane, sphere, spline) are in ParticleShapes.h.
//
// Particles live in a pool that only grows (in powers of two of storage) and are
// handed out through two index stacks, so emitting never allocates per particle.
// Every value may come from a model file or an animated track: setters and the
// simulation clamp what would otherwise divide by zero, size without bound or reach
// an assertion.
//
// Intrusively reference-counted (one reference after construction). Main thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Quaternion.h"
#include "Quorrel/CImVector.h"
#include "Quorrel/CRandom.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;

// A quad particle.
struct CParticle2 {
  C3Vector position;
  uint8_t phase = 0;     // key segment in use: 0 birth to middle, 1 middle to death
  uint8_t justBorn = 0;  // 1 until the first move of a following emitter's particle
  C3Vector velocity;
  float age = 0.0f;  // seconds
};

// A particle drawn as a small model.
struct CParticle2_Model : CParticle2 {
  NQuorrel::C4Quaternion orientation;  // identity when the pool grows
  C3Vector angularVelocity;            // radians per second
};

// Indices of particles: the live ones in processing and drawing order, or the free
// ones. The stack's count always equals the pool size; m_stackPointer entries are used.
class CParticleStack {
public:
  uint32_t Count() const { return m_stackPointer; }
  uint32_t operator[](uint32_t i) const { return m_stack[i]; }
  // Room for n entries; the used part is kept.
  void SetSize(uint32_t n);
  void Reserve(uint32_t n) {
    if (n > m_stack.Count()) m_stack.Reserve(n - m_stack.Count(), false);
  }
  void Push(uint32_t index);
  uint32_t Pop();
  // The last live entry takes slot i; order is not kept.
  void Remove(uint32_t i);
  void Clear() { m_stackPointer = 0; }
  // No entries and no room: the pool it indexes is gone.
  void Reset() {
    m_stack.Clear();
    m_stackPointer = 0;
  }

  TSGrowableArray<uint32_t> m_stack;
  uint32_t m_stackPointer = 0;
};

// One linear segment of a particle's key frames over its life.
class CParticleKey {
public:
  CParticleKey();

  // Segment bounds as fractions of the life span: 0 <= start < end <= 1 once
  // clamped; an empty or reversed range becomes the whole life.
  void SetTimes(float normStart, float normEnd);
  // Rebuilds the times for a life span; a life at or near 0 leaves a segment that
  // no particle reaches (such emitters emit nothing).
  void SetLifeSpan(float lifeSpan);
  void SetColors(NQuorrel::CImVector start, NQuorrel::CImVector end);
  // Cells a .. b, both ends included, in either direction; values are cut to 0 .. 255.
  void SetHeadCells(int32_t first, int32_t last);
  void SetTailCells(int32_t first, int32_t last);
  void SetScales(float start, float end);
  // Times the cell sequence runs through the segment; below 1 (or not a number) as 1.
  void SetRepeat(float repeat);

  struct VALUES {
    NQuorrel::CImVector color;
    uint32_t headCell, tailCell;
    float scale;
  };
  // The values at an age inside (or beyond) the segment; bytes and cells are cut to
  // 0 .. 255.
  VALUES Interpolate(float age) const {
    float t = Parameter(age);
    VALUES v;
    v.color.a = uint8_t(ToByte(float(m_startColor.a) + t * float(m_colorDelta[0])));
    v.color.r = uint8_t(ToByte(float(m_startColor.r) + t * float(m_colorDelta[1])));
    v.color.g = uint8_t(ToByte(float(m_startColor.g) + t * float(m_colorDelta[2])));
    v.color.b = uint8_t(ToByte(float(m_startColor.b) + t * float(m_colorDelta[3])));
    v.scale = m_scale + t * m_scaleDelta;
    float tc = t;
    if (m_repeat != 1.0f) {
      float r = m_repeat * t;
      tc = r - std::floor(r);
    }
    v.headCell = ToByte(float(m_headCell) + tc * float(m_headCellDelta));
    v.tailCell = ToByte(float(m_tailCell) + tc * float(m_tailCellDelta));
    return v;
  }
  float Scale(float age) const;

  NQuorrel::CImVector m_startColor;
  int32_t m_colorDelta[4];  // end minus start of bytes 3 (alpha), 2, 1, 0
  int32_t m_headCell, m_headCellDelta;
  int32_t m_tailCell, m_tailCellDelta;
  float m_scale, m_scaleDelta;
  float m_startTime;
  float m_ooSegLength;
  float m_endTime;
  NQuorrel::CImVector m_endColor;
  int32_t m_headFirst, m_headLast, m_tailFirst, m_tailLast;
  float m_endScale;
  float m_repeat;
  float m_normStartTime, m_normEndTime;
  float m_lifeSpan;

private:
  float Parameter(float age) const { return (age - m_startTime) * m_ooSegLength * 0.99f + 0.005f; }
  // Whole part, limited to 0 .. 255 (not a number as 0).
  static uint32_t ToByte(float v) {
    v = v > 0.0f ? v : 0.0f;
    return uint32_t(v < 255.0f ? v : 255.0f);
  }
};

// A count from a product of file values: whole part, 0 .. limit (not a number as 0).
inline uint32_t ParticleCountOf(float v, uint32_t limit) {
  return v > 0.0f ? (v < float(limit) ? uint32_t(v) : limit) : 0u;
}

class CParticleEmitter2 {
public:
  enum { MAX_CHILD_EMITTERS = 4, MAX_PARTICLES = 16384, MAX_CHILD_PARTICLES = 4096, MAX_DRAW_VERTICES = 16384 };
  // m_state
  enum : uint8_t {
    STATE_VISIBLE = 0x01,
    STATE_ENABLED = 0x02,
    STATE_HEAD = 0x04,
    STATE_TAIL = 0x08,
    STATE_SORTED = 0x10,
    STATE_BURST = 0x20,
    STATE_UPDATED = 0x40,
    STATE_ZERO_TIME = 0x80
  };
  // m_flags
  enum : uint8_t {
    EMIT_MODEL_SPACE = 0x01,
    EMIT_INHERIT_SCALE = 0x02,
    EMIT_INHERIT_VELOCITY = 0x04,
    EMIT_KILL_OUTWARD = 0x08,
    EMIT_EXTRUDE = 0x10,
    EMIT_XY_QUADS = 0x20,
    EMIT_STRAIGHT_UP = 0x40,
    EMIT_RANDOM_SIGN = 0x80
  };
  // m_flags2
  enum : uint8_t { EMIT2_TAIL_GROWS = 0x01, EMIT2_PROJECT = 0x02, EMIT2_FOLLOW = 0x04 };
  // m_renderFlags
  enum : uint8_t { RENDER_LIT = 0x01, RENDER_FOGGED = 0x02, RENDER_DEPTH_WRITE = 0x04 };
  enum { TYPE_PLANE = 1, TYPE_SPHERE = 2, TYPE_SPLINE = 3 };
  enum { KIND_QUAD = 0, KIND_MODEL = 1 };

  struct MATERIAL {
    EGxBlend blendMode;
    uint8_t renderFlags;
  };

  static void* operator new(size_t bytes);
  static void operator delete(void* block);

  void AddRef() { ++m_refCount; }
  void Release();

  // ---- animated values (also the set-up's)
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  void SetSpeed(float v) { m_speed = v; }
  void SetGravity(float v) { m_gravity = v; }
  void SetVariation(float v) { m_variation = v; }
  // A magnitude below 0.001 is stored as 0 (off).
  void SetZSource(float v);
  // Rebuilds both keys' times.
  void SetLifeSpan(float v);
  virtual void SetEmissionRate(float v);
  float GetEmissionRate() const { return m_emissionRate; }
  // The next emission throws trunc(rate) particles at once.
  void Burst() { m_state |= STATE_BURST; }
  virtual void SetWidth(float v) = 0;
  virtual void SetLength(float v) = 0;
  virtual void SetLatitude(float v) = 0;
  virtual void SetLongitude(float v) = 0;

  // ---- set-up and model operations
  void SetHeadTail(bool head, bool tail, float tailLength, bool tailGrows);
  // Powers of two: any other count takes the largest power of two below it, 0 as 1.
  void SetTextureCells(uint32_t rows, uint32_t columns);
  // The texture gets a reference; the old one is released.
  void SetMaterial(const MATERIAL& material, HTEXTURE texture);
  void SetTexture(HTEXTURE texture);
  void SetUnshaded(bool unshaded);
  void SetUnfogged(bool unfogged);
  void SetReplaceableId(uint32_t id) { m_replaceableId = id; }
  uint32_t GetReplaceableId() const { return m_replaceableId; }
  void SetPriorityPlane(int32_t plane) { m_priorityPlane = plane; }
  void SetSorted(bool sorted);
  bool IsSorted() const { return m_state & STATE_SORTED; }
  // Takes a reference; false, and nothing changed, when a model is already set.
  bool SetModel(HMODEL model);
  void SetParticleKey(uint32_t index, const CParticleKey& key);
  void SetFollowParams(float speed1, float scale1, float speed2, float scale2);
  // False, and nothing changed, when MAX_CHILD_EMITTERS are present. Takes over the
  // caller's reference. Children stay out of the manager's lists: the parent steps
  // and draws them, and releases them with itself.
  bool AddChild(CParticleEmitter2* child);
  void SetFlags(uint8_t flags) { m_flags = flags; }
  void SetFlags2(uint8_t flags2) { m_flags2 = flags2; }
  void SetTwinkle(float fps, float onOff, float scaleMin, float scaleMax);
  void SetInheritVelocityScale(float scale) { m_iVelScale = scale; }
  // Rate of model particles about axis i: minimum and range, radians per second.
  void SetTumble(uint32_t axis, float minimum, float range);
  void SetDrag(float drag) { m_drag = drag; }
  void SetSpin(float spin) { m_spin = spin; }
  void SetWind(const C3Vector& wind, float windTime) { m_wind = wind, m_windTime = windTime; }

  bool IsVisible() const { return m_state & STATE_VISIBLE; }
  bool IsEnabled() const { return m_state & STATE_ENABLED; }
  bool HasHead() const { return m_state & STATE_HEAD; }
  bool HasTail() const { return m_state & STATE_TAIL; }
  float GetLifeSpan() const { return m_lifeSpan; }
  float GetSpeed() const { return m_speed; }
  float GetGravity() const { return m_gravity; }
  float GetVariation() const { return m_variation; }
  uint32_t GetRows() const { return m_rows; }
  uint32_t GetColumns() const { return m_columns; }
  float GetTailLength() const { return m_tailLength; }
  const CParticleKey& GetParticleKey(uint32_t index) const { return m_particleKeys[index & 1]; }
  uint32_t NumChildren() const { return m_numChildren; }
  CParticleEmitter2* GetChild(uint32_t i) const { return m_children[i]; }
  uint32_t NumLive() const { return m_live.Count(); }
  // Whether this emitter or a child (at any depth) has a live particle.
  bool HasLive() const;
  // Pool size of the emitter's particle kind.
  uint32_t PoolSize() const;
  const CParticle2& LiveParticle(uint32_t i) const;

  // ---- per frame
  void SetTransform(const C44Matrix& m, const C3Vector& offset);
  // The animation's entry: m relative to the eye, offset the eye position.
  void Update(float dt, const C44Matrix& m, const C3Vector& offset);
  // The manager's entry: steps an emitter the animation did not update this frame;
  // with force (its model is gone) it only ages and moves its particles.
  void UpdateDeferred(float dt, const C3Vector& offset, bool force);
  void KillAll();
  // Draws the particles and then the children; nothing without a live particle.
  void Render();
  // Writes the quads of the first DrawCount() live particles (the deepest with sorted
  // drawing) as seen through view, the device's view of the draw, into vertices:
  // QuadVertexSize(lit) bytes each, position, the normal when lit, colour, texture
  // coordinate. Returns the vertices written (twinkling particles may be left out).
  uint32_t FillQuads(const C44Matrix& view, void* vertices, bool lit);
  uint32_t DrawCount() const;
  static uint32_t QuadVertexSize(bool lit);
  // Bounding sphere of the particles and the children's, in the emitter's own
  // coordinates.
  void GetBounds(C3Vector& centre, float& radius);
  // The translation of m_worldMatrix (world coordinates).
  C3Vector GetWorldPosition() const { return C3Vector(m_worldMatrix.d0, m_worldMatrix.d1, m_worldMatrix.d2); }
  // m_worldMatrix without the eye offset.
  void GetDrawTransform(C44Matrix& m) const;
  virtual CParticleEmitter2* Clone(bool withParticles) const = 0;

  // The level-of-detail distance of the latest Update, shared by all emitters.
  static float s_lodDistance;

protected:
  CParticleEmitter2();
  // Settings, keys, material, cells and children (cloned through the manager); with
  // particles, also the live particles.
  CParticleEmitter2(const CParticleEmitter2& source, bool withParticles);
  virtual ~CParticleEmitter2();
  CParticleEmitter2& operator=(const CParticleEmitter2&) = delete;

  virtual void ReserveParticles();
  // Places and launches a new particle (age and phase included).
  virtual void CreateParticle(CParticle2& p, float dt, const C44Matrix& m) = 0;
  virtual void CreateModelParticle(CParticle2_Model& p, float dt, const C44Matrix& m);
  virtual void ParticleDied(CParticle2& p);

  // A uniform value in [0, 1) and a symmetric one in [-1, 1].
  float RandomUniform();
  float RandomSymmetric();
  // m_speed x (1 + m_variation x s).
  float RandomSpeed();
  // World-space placement, ground projection and inherited velocity: the common end
  // of every shape's CreateParticle.
  void FinishParticle(CParticle2& p, const C44Matrix& m);

public:
  int32_t m_refCount = 1;
  float m_emitAccum = 0.0f;
  uint32_t m_texColumnShift = 0;
  float m_ooColumns = 1.0f;
  float m_ooRows = 1.0f;
  int32_t m_priorityPlane = 0;
  uint32_t m_drawnParticles = 0;
  uint32_t m_drawnIndices = 0;
  uint32_t m_emitterType = 0;
  uint32_t m_particleKind = KIND_QUAD;
  NQuorrel::CRandom m_random;
  TSGrowableArray<CParticle2> m_particles;
  TSGrowableArray<CParticle2_Model> m_modelParticles;
  CParticleStack m_live;
  CParticleStack m_free;
  uint32_t m_numChildren = 0;
  CParticleEmitter2* m_children[MAX_CHILD_EMITTERS] = {};
  HMODEL m_model = nullptr;
  uint32_t m_vertsPerParticle = 4;
  uint32_t m_indicesPerParticle = 6;
  float m_emissionRate = 0.0f;
  float m_lifeSpan = 0.0f;
  float m_tailLength = 1.0f;
  CParticleKey m_particleKeys[2];
  float m_speed = 0.0f;
  float m_gravity = 0.0f;
  float m_variation = 0.1f;
  float m_zSource = 0.0f;
  float m_spin = 0.0f;
  EGxBlend m_blendMode = GxBlend_Opaque;
  uint8_t m_renderFlags = RENDER_LIT | RENDER_FOGGED | RENDER_DEPTH_WRITE;
  uint32_t m_rows = 1, m_columns = 1;
  HTEXTURE m_texture = nullptr;
  uint32_t m_replaceableId = 0;
  uint8_t m_state = STATE_ENABLED | STATE_HEAD;
  uint8_t m_flags = 0;
  uint8_t m_flags2 = 0;
  float m_twinkleFps = 10.0f;
  float m_twinkleOnOff = 1.0f;
  float m_twinkleScaleMin = 1.0f, m_twinkleScaleMax = 1.0f;
  float m_twinkleScaleRange = 0.0f;
  float m_iVelScale = 1.0f;
  struct {
    float minimum, range;
  } m_tumble[3] = {};
  float m_drag = 0.0f;
  C3Vector m_wind;
  float m_windTime = 0.0f;
  float m_followIntercept = 0.0f, m_followSlope = 0.0f;
  C44Matrix m_worldMatrix;
  C3Vector m_positionOffset;
  C3Vector m_prevPosition;
  float m_iVelTimer = 0.0f;
  C3Vector m_iVel;
  float m_frameScale = 1.0f;
  C3Vector m_followDelta;
  C3Vector m_followStep;
  C3Vector m_quadAxis;

private:
  void Simulate(float dt, bool child);
  void Step(float dt, bool child);
  void Emit(float dt, C44Matrix& m);
  bool CreateOne(float dt, const C44Matrix& m);
  bool MoveParticle(CParticle2& p, float dt);
  bool MoveModelParticle(CParticle2_Model& p, float dt);
  void DriveChildren(CParticle2& p, const C3Vector& oldPosition, float dt);
  void EnsureCapacity(uint32_t n);
  void Kill(uint32_t liveSlot);
  void DrawQuads();
  void DrawModels();
  CParticle2& Particle(uint32_t index);
};
