// Where the three shapes place a new particle and how they launch it.
#include <cmath>

#include "Services/Effects/ParticleShapes.h"

namespace {

// Vectors no longer than this count as having no direction, which keeps the divisions by length in
// AwayFrom and the spline's CreateParticle finite.
const float kMinLength = 1.19209290e-7f;

// Not a number fails the first comparison and comes out as 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The unit direction from the z source to a point; +z when the point sits on it.
C3Vector AwayFrom(const C3Vector& position, float zSource) {
  C3Vector d = position - C3Vector(0.0f, 0.0f, zSource);
  float length = d.Mag();
  return length > kMinLength ? d * (1.0f / length) : C3Vector(0.0f, 0.0f, 1.0f);
}

// v rotated by angle about the unit axis k.
C3Vector RotateAbout(const C3Vector& v, const C3Vector& k, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  // Rodrigues' rotation formula. k must have length 1, or the result is scaled as well as turned.
  return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1.0f - c));
}

}  // namespace

CPlaneParticleEmitter::CPlaneParticleEmitter() { m_emitterType = TYPE_PLANE; }

CPlaneParticleEmitter::CPlaneParticleEmitter(const CPlaneParticleEmitter& s, bool withParticles)
    : CParticleEmitter2(s, withParticles),
      m_width(s.m_width),
      m_length(s.m_length),
      m_latitude(s.m_latitude),
      m_longitude(s.m_longitude) {}

CParticleEmitter2* CPlaneParticleEmitter::Clone(bool withParticles) const {
  return new CPlaneParticleEmitter(*this, withParticles);
}

void CPlaneParticleEmitter::CreateParticle(CParticle2& p, float dt, const C44Matrix& m) {
  // Particles born in one step get different ages within it. A burst passes dt 0, so its particles
  // start at age 0.
  p.age = RandomUniform() * dt;
  p.phase = 0;
  float x = RandomSymmetric() * m_width * 0.5f;
  float y = RandomSymmetric() * m_length * 0.5f;
  p.position = C3Vector(x, y, 0.0f);
  float speed = RandomSpeed();
  if (m_zSource == 0.0f) {
    // a tilts the direction away from +z and b turns it about z, both in radians: a = 0 gives (0,
    // 0, 1), a = pi / 2 with b = 0 gives (1, 0, 0). The vector has length 1, so speed alone sets
    // the magnitude.
    float a = RandomSymmetric() * m_latitude;
    float b = RandomSymmetric() * m_longitude;
    p.velocity = C3Vector(std::cos(b) * std::sin(a), std::sin(b) * std::sin(a), std::cos(a)) * speed;
  } else {
    // The sign of m_zSource picks the side: a particle at the origin leaves along -z for a source
    // at 2 and along +z for one at -2.
    p.velocity = AwayFrom(p.position, m_zSource) * speed;
  }
  // Comes last because it transforms the finished position and velocity, and may read age and
  // phase.
  FinishParticle(p, m);
}

CSphereParticleEmitter::CSphereParticleEmitter() { m_emitterType = TYPE_SPHERE; }

CSphereParticleEmitter::CSphereParticleEmitter(const CSphereParticleEmitter& s, bool withParticles)
    : CParticleEmitter2(s, withParticles),
      m_innerRadius(s.m_innerRadius),
      m_outerRadius(s.m_outerRadius),
      m_radiusRange(s.m_radiusRange),
      m_latitude(s.m_latitude),
      m_longitude(s.m_longitude) {}

CParticleEmitter2* CSphereParticleEmitter::Clone(bool withParticles) const {
  return new CSphereParticleEmitter(*this, withParticles);
}

// Both radius setters refresh m_radiusRange, so they can be called in either order. Inner 5 and
// outer 2 give a range of -3, and the radii still fall between 2 and 5.
void CSphereParticleEmitter::SetWidth(float v) {
  m_innerRadius = v;
  m_radiusRange = m_outerRadius - v;
}

void CSphereParticleEmitter::SetLength(float v) {
  m_outerRadius = v;
  m_radiusRange = v - m_innerRadius;
}

void CSphereParticleEmitter::CreateParticle(CParticle2& p, float dt, const C44Matrix& m) {
  p.age = RandomUniform() * dt;
  p.phase = 0;
  // Uniform in radius, not in volume, so a thick shell is denser towards its inner side.
  float r = m_innerRadius + RandomUniform() * m_radiusRange;
  // Here a is the elevation from the xy plane, not the tilt from +z as in the plane emitter: a = 0
  // lies in the plane, a = pi / 2 points along +z.
  float a = RandomSymmetric() * m_latitude;
  float b = RandomSymmetric() * m_longitude;
  C3Vector n(std::cos(a) * std::cos(b), std::cos(a) * std::sin(b), std::sin(a));
  p.position = n * r;
  C3Vector direction;
  // A z source takes precedence over EMIT_STRAIGHT_UP. Otherwise n serves as the direction, which
  // stays valid even at radius 0.
  if (m_zSource != 0.0f)
    direction = AwayFrom(p.position, m_zSource);
  else
    direction = (m_flags & EMIT_STRAIGHT_UP) ? C3Vector(0.0f, 0.0f, 1.0f) : n;
  p.velocity = direction * RandomSpeed();
  FinishParticle(p, m);
}

CSplineParticleEmitter::CSplineParticleEmitter() { m_emitterType = TYPE_SPLINE; }

CSplineParticleEmitter::CSplineParticleEmitter(const CSplineParticleEmitter& s, bool withParticles)
    : CParticleEmitter2(s, withParticles),
      m_baseEmissionRate(s.m_baseEmissionRate),
      m_paramStart(s.m_paramStart),
      m_paramEnd(s.m_paramEnd),
      m_spreadAngle(s.m_spreadAngle),
      m_offsetRadius(s.m_offsetRadius),
      m_snapToEnd(s.m_snapToEnd) {
  // The spline is rebuilt from the source's control points; without points the new spline keeps
  // its default state.
  if (s.m_spline.points.Count()) m_spline.SetPoints(s.m_spline.points.Ptr(), s.m_spline.points.Count());
}

CParticleEmitter2* CSplineParticleEmitter::Clone(bool withParticles) const {
  return new CSplineParticleEmitter(*this, withParticles);
}

void CSplineParticleEmitter::SetWidth(float v) { m_paramStart = Clamp01(v); }

void CSplineParticleEmitter::SetLength(float v) {
  v = Clamp01(v);
  // A track that repeats the same end must not set m_snapToEnd again, or particles would keep
  // starting at the end instead of spreading over the range.
  if (!(std::fabs(v - m_paramEnd) >= 2.3841858e-7f)) return;
  m_paramEnd = v;
  m_snapToEnd = 1;
  // The base setter is called directly because the override would store the scaled value as the
  // new base: with base 100 and end 0.5 this passes 50, while the override would go on to 25.
  CParticleEmitter2::SetEmissionRate(v * m_baseEmissionRate);
}

void CSplineParticleEmitter::SetEmissionRate(float v) {
  m_baseEmissionRate = v;
  CParticleEmitter2::SetEmissionRate(v * m_paramEnd);
}

void CSplineParticleEmitter::SetSplinePoints(const C3Vector* points, uint32_t count) {
  // Also keeps count - 1 below from wrapping around for a count of 0.
  if (count < 4) {
    m_spline.points.Clear();
    m_spline.cachedSegLength.Clear();
    m_spline.totalLength = 0.0f;
    return;
  }
  // Surplus points at the end are dropped: 9 points give 8 / 3 * 3 + 1 = 7, two segments sharing
  // their middle point.
  m_spline.SetPoints(points, (count - 1) / 3 * 3 + 1);
}

void CSplineParticleEmitter::CreateParticle(CParticle2& p, float dt, const C44Matrix& m) {
  p.age = RandomUniform() * dt;
  p.phase = 0;
  float t;
  // The snap serves a single particle; the next one made, even in the same step, takes a random
  // parameter again.
  if (m_snapToEnd) {
    t = m_paramEnd;
    m_snapToEnd = 0;
  } else {
    t = m_paramStart + RandomUniform() * (m_paramEnd - m_paramStart);
  }
  bool curve = m_spline.points.Count() >= 4;
  C3Vector position;
  if (curve) m_spline.Evaluate(t, position, NQuorrel::C3Spline::MODE_LENGTH);
  float speed = RandomSpeed();
  C3Vector up(0.0f, 0.0f, 1.0f);
  if (m_zSource != 0.0f) {
    p.velocity = AwayFrom(position, m_zSource) * speed;
  } else if (m_spreadAngle == 0.0f) {
    p.velocity = up * speed;
  } else {
    C3Vector tangent;
    // Uses the same t and mode as the position, so that the tangent belongs to that point of the
    // curve.
    if (curve) m_spline.EvaluateDerivative(t, tangent, NQuorrel::C3Spline::MODE_LENGTH);
    float length = tangent.Mag();
    // Without a tangent (no curve, or a flat spot) there is nothing to turn about.
    C3Vector d =
        length > kMinLength ? RotateAbout(up, tangent * (1.0f / length), RandomSymmetric() * m_spreadAngle) : up;
    // The offset runs along the launch direction, so the particle starts somewhat ahead on its own
    // path.
    if (m_offsetRadius != 0.0f) position += d * (m_offsetRadius * RandomUniform());
    p.velocity = d * speed;
  }
  p.position = position;
  FinishParticle(p, m);
}
