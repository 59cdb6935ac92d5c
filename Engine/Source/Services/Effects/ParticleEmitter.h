// The particle emitter of the first kind: every particle a copy of one model, thrown
// from the top of the animation's matrix stack into a cone, falling under gravity and
// dying after a fixed life. Model files make only emitters of the second kind
// (ParticleSystem2.h), so nothing in the program creates one; the effect manager's
// lists of this kind stay empty.
//
// Intrusively reference-counted (one reference after construction). Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Services/Effects/ParticleSystem2.h"

// One particle and its own copy of the emitter's model, kept while its slot is reused.
struct CParticle {
  CParticle() = default;
  // A copy gets a model copy of its own.
  CParticle(const CParticle& source);
  CParticle(CParticle&& source) noexcept;
  CParticle& operator=(const CParticle&) = delete;
  ~CParticle();

  float m_timeToLive = 0.0f;  // seconds left; 0 when free
  float m_birthOffset = 0.0f;
  C3Vector m_position;
  C3Vector m_velocity;
  float m_scale = 0.0f;
  HMODEL m_model = nullptr;
};

class CParticleEmitter {
public:
  CParticleEmitter();
  CParticleEmitter(const CParticleEmitter& source);
  CParticleEmitter& operator=(const CParticleEmitter&) = delete;

  static void* operator new(size_t bytes);
  static void operator delete(void* block);

  void AddRef() { ++m_refCount; }
  void Release();

  void SetSpeed(float v) { m_speed = v; }
  float GetSpeed() const { return m_speed; }
  void SetGravity(float v) { m_gravity = v; }
  float GetGravity() const { return m_gravity; }
  void SetScale(float v) { m_scale = v; }
  float GetScale() const { return m_scale; }
  void SetLatitude(float v) { m_latitude = v; }
  float GetLatitude() const { return m_latitude; }
  void SetLongitude(float v) { m_longitude = v; }
  float GetLongitude() const { return m_longitude; }
  void SetEmissionRate(float v) { m_emissionRate = v; }
  float GetEmissionRate() const { return m_emissionRate; }
  void SetLifeSpan(float v) { m_lifeSpan = v; }
  float GetLifeSpan() const { return m_lifeSpan; }
  void SetVisible(int32_t visible) { m_visible = visible; }
  void SetEnabled(int32_t enabled) { m_enabled = enabled; }
  // Keeps a copy of model (null: none); the old copy is released.
  void SetModel(HMODEL model);
  uint32_t NumLive() const { return m_live.Count(); }

  // The manager's step: emits from the matrix stack's top, moves and animates the
  // particles; eye position and the point one unit before the eye.
  void Update(float elapsed, const C3Vector& eyePosition, const C3Vector& eyeDirection);
  void AddToScene();
  void RenderNow();

  int32_t m_refCount = 1;
  float m_emitAccum = 0.0f;
  int32_t m_visible = 1;
  int32_t m_enabled = 1;
  float m_emissionRate = 0.0f;
  float m_lifeSpan = 0.0f;
  float m_speed = 0.0f;
  float m_gravity = 0.0f;
  float m_scale = 1.0f;
  float m_latitude = 0.78539816f;
  float m_longitude = 0.78539816f;
  HMODEL m_hmodel = nullptr;
  TSGrowableArray<CParticle> m_particles;
  CParticleStack m_live;
  CParticleStack m_free;

private:
  ~CParticleEmitter();
  void ReserveParticles();
  void Spawn(CParticle& p, float elapsed, const C3Vector& eyePosition);
  void Move(CParticle& p, float t) const;
};
