/*
 * Converts rotations between quaternions, axis and angle, and matrices, and interpolates between
 * key rotations. Slerp blends two keys and Squad nests three Slerps, steered by inner control
 * points. The control point methods take the Log of the turn from one key to the next, mix these
 * logs linearly, and apply Exp of the mix to the middle key. Exp ignores w, so whatever the mixing
 * leaves there does no harm.
 */
#include "Quorrel/C4Quaternion.h"

#include "Quorrel/C33Matrix.h"
#include "Quorrel/CMath.h"

#include <cmath>

namespace NQuorrel {

namespace {

// Below this sine Exp and Log keep the vector part unscaled and Slerp returns its first key, which
// avoids dividing by a vanishing number.
const float kSmallSine = 4.7683716e-7f;  // 2^-21

C4Quaternion VectorPart(const C4Quaternion& q, float w) { return {q.x, q.y, q.z, w}; }

// Difference used for a missing neighbour: its vector part is zero, so Exp of it is the identity.
const C4Quaternion kZeroLog(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

bool C4Quaternion::IsUnit() const { return std::fabs(x * x + y * y + z * z + w * w - 1.0f) < CMath::s_equalTolerance; }

C4Quaternion C4Quaternion::UnitInverse() const {
  BRASK_ASSERT(IsUnit());
  return {-x, -y, -z, w};
}

// n is the squared length, so the result also undoes the scale: (0, 0, 0, 2) has n = 4 and gives w
// = 0.5. UnitInverse skips the division and therefore insists on a unit quaternion.
C4Quaternion C4Quaternion::Inverse() const {
  float n = x * x + y * y + z * z + w * w;
  BRASK_ASSERT(std::fabs(n) >= CMath::s_equalTolerance &&
               "C4Quaternion::Inverse(): cannot invert an invalid (zero-norm) quaternion.");
  return {-x / n, -y / n, -z / n, w / n};
}

C4Quaternion C4Quaternion::FromAxisAngle(float angle, const C3Vector& axis) {
  float mag = CMath::sqrt(axis.SquaredMag());
  BRASK_ASSERT(CMath::fequal_(mag, 1.0f));
  // A quaternion holds half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
  float s = std::sin(angle * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

void C4Quaternion::ToAxisAngle(float& angle, C3Vector& axis) const {
  float v2 = x * x + y * y + z * z;
  if (v2 > 0.0f) {
    // A w slightly beyond +-1 (a quaternion that is not quite unit) counts as +-1.
    float sinHalf = std::sqrt(std::fmax(0.0f, 1.0f - w * w));
    // sinHalf is never negative, so the angle falls between 0 and 2 pi and the axis keeps the
    // direction of the vector part.
    angle = 2.0f * std::atan2(sinHalf, w);
    float inv = 1.0f / std::sqrt(v2);
    axis = C3Vector(x * inv, y * inv, z * inv);
  } else {
    // Without a vector part there is no direction to normalise, so a fixed unit axis is returned.
    angle = 0.0f;
    axis = C3Vector(1.0f, 0.0f, 0.0f);
  }
}

C4Quaternion C4Quaternion::FromMatrix(const C33Matrix& m) {
  C4Quaternion q;
  float trace = m.a0 + m.b1 + m.c2;
  // For a rotation the trace is 4*w*w - 1, so a positive trace means |w| is above 0.5 and r is a
  // sound divisor.
  if (trace > 0.0f) {
    float r = CMath::sqrt(trace + 1.0f);
    float f = 0.5f / r;
    q.w = r * 0.5f;
    q.x = (m.b2 - m.c1) * f;
    q.y = (m.c0 - m.a2) * f;
    q.z = (m.a1 - m.b0) * f;
    return q;
  }
  // Otherwise solve for the component with the largest diagonal entry, which keeps r away from
  // zero. A half turn about x has diagonal (1, -1, -1): i = 0, r = 2, so x = 1 and w = 0.
  uint32_t i = 0;
  if (m.b1 > m.a0) i = 1;
  if (m.c2 > m.Get(i, i)) i = 2;
  // j and k follow i cyclically, which keeps the sign of w right for each choice of i.
  uint32_t j = (i + 1) % 3, k = (j + 1) % 3;
  float r = CMath::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
  float f = 0.5f / r;
  q[i] = r * 0.5f;
  q.w = (m.Get(j, k) - m.Get(k, j)) * f;
  q[j] = (m.Get(i, j) + m.Get(j, i)) * f;
  q[k] = (m.Get(i, k) + m.Get(k, i)) * f;
  return q;
}

C4Quaternion C4Quaternion::FromTransposedMatrix(const C33Matrix& mt) {
  return FromMatrix(C33Matrix(mt.a0, mt.b0, mt.c0, mt.a1, mt.b1, mt.c1, mt.a2, mt.b2, mt.c2));
}

// The vector part is the axis times half the rotation angle. A zero vector skips the division by
// theta and gives the identity.
C4Quaternion C4Quaternion::Exp(const C4Quaternion& q) {
  float theta = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  float s = std::sin(theta);
  C4Quaternion r = VectorPart(q, std::cos(theta));
  if (std::fabs(s) >= kSmallSine) {
    float k = s / theta;
    r.x *= k, r.y *= k, r.z *= k;
  }
  return r;
}

C4Quaternion C4Quaternion::Log(const C4Quaternion& q) {
  C4Quaternion r = VectorPart(q, 0.0f);
  // At |w| of 1 or more the root below would be zero or of a negative number, so the vector part
  // is returned unscaled.
  if (std::fabs(q.w) < 1.0f) {
    float theta = std::atan2(std::sqrt(1.0f - q.w * q.w), q.w);
    float s = std::sin(theta);
    if (std::fabs(s) >= kSmallSine) {
      float k = theta / s;
      r.x *= k, r.y *= k, r.z *= k;
    }
  }
  return r;
}

C4Quaternion C4Quaternion::Slerp(float t, const C4Quaternion& q0, const C4Quaternion& q1) {
  float d = Dot(q0, q1);
  float sign = 1.0f;
  // q and -q are the same rotation; flipping the sign of q1 takes the shorter arc.
  if (d < 0.0f) {
    d = -d;
    sign = -1.0f;
  }
  // Unchecked root: 1 - d^2 is never negative after fabs, and key frames from model files may
  // hold NaNs, which must pass through rather than stop the program.
  float s = std::sqrt(std::fabs(1.0f - d * d));
  // A NaN fails this test and so carries on into the result.
  if (s < kSmallSine) return q0;
  float theta = std::atan2(s, d);
  float k0 = std::sin((1.0f - t) * theta) / s;
  float k1 = sign * std::sin(t * theta) / s;
  return q0 * k0 + q1 * k1;
}

C4Quaternion C4Quaternion::Squad(float t, const C4Quaternion& p, const C4Quaternion& a, const C4Quaternion& b,
                                 const C4Quaternion& q) {
  // The outer weight is 0 at t = 0 and t = 1, so the curve meets the rotations p and q there; it
  // peaks at 0.5 halfway, where a and b pull hardest.
  return Slerp(2.0f * t * (1.0f - t), Slerp(t, p, q), Slerp(t, a, b));
}

void C4Quaternion::SquadControlPoints(const C4Quaternion& q1, const C4Quaternion& q2, C4Quaternion& s1,
                                      C4Quaternion& s2) const {
  const C4Quaternion& q0 = *this;
  BRASK_ASSERT(q0.IsUnit());
  BRASK_ASSERT(q1.IsUnit());
  BRASK_ASSERT(q2.IsUnit());
  C4Quaternion l01 = Log(q0.UnitInverse() * q1);
  C4Quaternion l12 = Log(q1.UnitInverse() * q2);
  // The exponents are opposite, so equal turns on both sides cancel and leave s1 = s2 = q1. s1
  // must not be the same object as q1, which is read again for s2.
  s1 = q1 * Exp((l01 - l12) * 0.25f);
  s2 = q1 * Exp((l12 - l01) * 0.25f);
}

void C4Quaternion::SquadControlPoint(const C4Quaternion& q1, const C4Quaternion& q2, C4Quaternion& s1,
                                     C4Quaternion& s2) const {
  const C4Quaternion& q0 = *this;
  BRASK_ASSERT(q0.IsUnit());
  BRASK_ASSERT(q1.IsUnit());
  BRASK_ASSERT(q2.IsUnit());
  C4Quaternion l01 = Log(q0.UnitInverse() * q1);
  C4Quaternion l12 = Log(q1.UnitInverse() * q2);
  // One control point, written to both outputs.
  s1 = q1 * Exp((l01 - l12) * 0.25f);
  s2 = s1;
}

void C4Quaternion::TCBControlPoints(const C4Quaternion& q1, const C4Quaternion& q2, float t0, float t1, float t2,
                                    float tension, float continuity, float bias, C4Quaternion& incoming,
                                    C4Quaternion& outgoing) const {
  C4Quaternion m_in = kZeroLog, m_out = kZeroLog;
  // A previous time later than t1, or a next time earlier than t1, marks a missing neighbour. The
  // side that exists then serves for both; with neither, both outputs equal q1.
  if (!(t0 > t1)) {
    // Uses the sign of the neighbour nearer to q1, so the log measures the shorter turn.
    C4Quaternion v = Dot(q1, *this) < 0.0f ? -*this : *this;
    m_in = Log(v.UnitInverse() * q1);
  }
  if (!(t1 > t2)) {
    C4Quaternion u = Dot(q1, q2) < 0.0f ? -q2 : q2;
    m_out = Log(q1.UnitInverse() * u);
  }
  if (t0 > t1) m_in = m_out;
  if (t1 > t2) m_out = m_in;

  const float T = tension, C = continuity, B = bias;
  // The spacing factor is only needed when t0 < t2; key instants come from model files and may
  // coincide, so the division is not done otherwise (it would divide by zero).
  bool spaced = t0 < t2;
  float f = spaced ? 1.0f / ((t2 - t0) * 0.5f) : 0.0f;
  // Corrects for uneven key spacing: times 0, 1, 4 give f = 0.5, g = 1.5 and g2 = 0.5, while even
  // spacing gives 1 for both. As |C| nears 1 the correction fades to 1.
  float g = f * (t2 - t1);
  g = !spaced ? 1.0f : g + std::fabs(C) * (1.0f - g);
  // With T, C and B all 0 and even spacing, h = h2 = 0.5 and e = e2 = -0.5, so both outputs become
  // q1 * Exp((m_in - m_out) * 0.25), the form SquadControlPoint uses.
  float h = (1.0f + C) * (1.0f - T) * (1.0f + B) * g * 0.5f;
  float p = (1.0f - T) * (1.0f - C);
  float e = p * (1.0f - B) * g * 0.5f - 1.0f;
  C4Quaternion a = m_in * h + m_out * e;

  float g2 = f * (t1 - t0);
  g2 = !spaced ? 1.0f : g2 + std::fabs(C) * (1.0f - g2);
  float h2 = 1.0f - p * (1.0f + B) * g2 * 0.5f;
  float e2 = (1.0f + C) * (T - 1.0f) * (1.0f - B) * g2 * 0.5f;
  C4Quaternion d = m_in * h2 + m_out * e2;

  // q1 is read again for outgoing, so incoming must not refer to the same object.
  incoming = q1 * Exp(a * 0.5f);
  outgoing = q1 * Exp(d * 0.5f);
}

}  // namespace NQuorrel
