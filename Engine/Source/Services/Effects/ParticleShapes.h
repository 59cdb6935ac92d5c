// The shapes of the second-kind particle emitter: where a new particle starts and in
// which direction. A plane throws from a rectangle, a sphere from a shell, a spline
// from points along a chain of cubic Bezier segments. The manager creates them
// (one reference for its list, one for the caller).
#pragma once

#include "Quorrel/C3Spline.h"
#include "Services/Effects/ParticleSystem2.h"

class CPlaneParticleEmitter : public CParticleEmitter2 {
public:
  CPlaneParticleEmitter();
  void SetWidth(float v) override { m_width = v; }
  void SetLength(float v) override { m_length = v; }
  void SetLatitude(float v) override { m_latitude = v; }
  void SetLongitude(float v) override { m_longitude = v; }
  CParticleEmitter2* Clone(bool withParticles) const override;

  float m_width = 0.0f, m_length = 0.0f, m_latitude = 0.0f, m_longitude = 0.0f;

protected:
  CPlaneParticleEmitter(const CPlaneParticleEmitter& source, bool withParticles);
  void CreateParticle(CParticle2& p, float dt, const C44Matrix& m) override;
};

class CSphereParticleEmitter : public CParticleEmitter2 {
public:
  CSphereParticleEmitter();
  // Width is the inner radius, length the outer.
  void SetWidth(float v) override;
  void SetLength(float v) override;
  void SetLatitude(float v) override { m_latitude = v; }
  void SetLongitude(float v) override { m_longitude = v; }
  CParticleEmitter2* Clone(bool withParticles) const override;

  float m_innerRadius = 0.0f, m_outerRadius = 0.0f, m_radiusRange = 0.0f, m_latitude = 0.0f, m_longitude = 0.0f;

protected:
  CSphereParticleEmitter(const CSphereParticleEmitter& source, bool withParticles);
  void CreateParticle(CParticle2& p, float dt, const C44Matrix& m) override;
};

class CSplineParticleEmitter : public CParticleEmitter2 {
public:
  CSplineParticleEmitter();
  // Width and length are the parameter range along the spline (0 .. 1); a new end
  // scales the emission rate and starts the next particle exactly there.
  void SetWidth(float v) override;
  void SetLength(float v) override;
  // Latitude is the spread angle about the tangent, longitude the offset radius.
  void SetLatitude(float v) override { m_spreadAngle = v; }
  void SetLongitude(float v) override { m_offsetRadius = v; }
  void SetEmissionRate(float v) override;
  // Keeps 3k + 1 of the points (k segments); under 4 points particles start at the
  // emitter's origin.
  void SetSplinePoints(const C3Vector* points, uint32_t count);
  CParticleEmitter2* Clone(bool withParticles) const override;

  float m_baseEmissionRate = 0.0f, m_paramStart = 0.0f, m_paramEnd = 0.0f, m_spreadAngle = 0.0f, m_offsetRadius = 0.0f;
  uint32_t m_snapToEnd = 0;
  NQuorrel::C3Spline_Bezier3 m_spline;

protected:
  CSplineParticleEmitter(const CSplineParticleEmitter& source, bool withParticles);
  void CreateParticle(CParticle2& p, float dt, const C44Matrix& m) override;
};
