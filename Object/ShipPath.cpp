/*
 * Turns the ordered rows of one path into timed legs, then answers from the time alone where the
 * ship is. A build runs Begin, AddRow for each row and Finish, in that order; the Builder holds
 * just the leg being read, and BuildLeg empties it into the last entry of m_leg. BuildLeg times a
 * leg from zero, and Finish shifts the legs onto one shared cycle. Evaluate repeats the same ramp
 * arithmetic in reverse, from time to distance, so a change to the timing must be made in both.
 */
#include "ShipPath.h"

#include <cmath>

#include "Quorrel/C44Matrix.h"

using NQuorrel::C3Vector;

namespace {

// 2^31 ms: longer stretches or cycles are refused rather than wrapped.
const double MAX_MS = 2147483647.0;

// The failure value lies above MAX_MS, so it can't be mistaken for a time. NaN, as from the root
// of a negative length, ends here too.
uint32_t Ms(double seconds) {
  double ms = std::round(seconds * 1000.0);  // halves away from zero
  return std::isfinite(ms) && ms >= 0.0 && ms <= MAX_MS ? uint32_t(ms) : 0xFFFFFFFFu;
}

bool Positive(float f) { return std::isfinite(f) && f > 0.0f; }

}  // namespace

// The spline is taken over field by field; a field added to it must be added here too.
ShipPathBase::Leg::Leg(Leg&& other) noexcept
    : mapId(other.mapId),
      startTime(other.startTime),
      m_splineTime(other.m_splineTime),
      endTime(other.endTime),
      segments(std::move(other.segments)) {
  spline.curved = other.spline.curved;
  spline.totalLength = other.spline.totalLength;
  spline.points = std::move(other.spline.points);
  spline.cachedSegLength = std::move(other.spline.cachedSegLength);
}

// Getting to or from full speed takes v*v/2a units. With v = 30 and a = 1 that is 450: a stretch
// of 200 takes sqrt(400) = 20 s, one of 600 takes 30 + 150/30 = 35 s.
uint32_t ShipPathBase::OneRampMs(float d) const {
  double v = m_shipSpeed, a = acceleration;
  double ramp = v * v / (2.0 * a);
  return Ms(d <= ramp ? std::sqrt(2.0 * d / a) : v / a + (d - ramp) / v);
}

// Below v*v/a units the ship brakes before reaching full speed. With v = 30 and a = 1, 400 units
// take 40 s and 1200 take 60 + 300/30 = 70 s.
uint32_t ShipPathBase::TwoRampMs(float d) const {
  double v = m_shipSpeed, a = acceleration;
  return Ms(v * v / (2.0 * a) >= d / 2.0 ? 2.0 * std::sqrt(d / a) : 2.0 * v / a + (d - v * v / a) / v);
}

uint32_t ShipPathBase::NoRampMs(float d) const { return Ms(double(d) / double(m_shipSpeed)); }

void ShipPathBase::Clear() {
  m_leg.Clear();
  totalTime = 0;
  m_open = false;
}

// Clear drops the legs, so a Leg reference must not be used after this call.
bool ShipPathBase::Fail(const char* why) {
  Clear();
  m_failure = why;
  return false;
}

bool ShipPathBase::Begin() {
  Clear();
  m_failure = nullptr;
  if (!Positive(m_shipSpeed)) return Fail("speed not positive");
  // The stops need it; a path without stops never reads it, but a table that gives
  // none is refused alike.
  if (!Positive(acceleration)) return Fail("acceleration not positive");
  return true;
}

bool ShipPathBase::AddRow(Builder& b, uint32_t mapId, uint32_t flags, int32_t delaySeconds, const C3Vector& position) {
  if (!m_open || mapId != m_leg[m_leg.Count() - 1].mapId || (flags & SHIPPATH_NODE_NEW_LEG)) {
    // The finished leg must be built before the counts are reset, as BuildLeg reads them.
    if (m_open && !BuildLeg(b, m_leg[m_leg.Count() - 1])) return false;
    m_leg.New()->mapId = mapId;
    m_open = true;
    b.numPoints = 0;
    b.numPauses = 0;
  }
  // A stop on a leg's first node is ignored. The pause records numPoints before the node is
  // appended, which is the node's own index.
  if ((flags & SHIPPATH_NODE_STOP) && b.numPoints) {
    if (b.numPauses == SHIPPATH_MAX_POINTS) return Fail("more than 1,024 stops in a leg");
    // 2147483 s is the largest whole delay whose milliseconds stay below 2^31.
    if (delaySeconds < 0 || delaySeconds > 2147483) return Fail("stop delay out of range");
    b.pauses[b.numPauses++] = {b.numPoints, uint32_t(delaySeconds) * 1000u};
  }
  if (b.numPoints == SHIPPATH_MAX_POINTS) return Fail("more than 1,024 nodes in a leg");
  b.points[b.numPoints++] = position;
  return true;
}

bool ShipPathBase::BuildLeg(Builder& b, Leg& leg) {
  // The curve's first and last nodes only steer its ends: it needs four.
  if (b.numPoints < 4) return Fail("a leg of fewer than 4 nodes");
  leg.spline.SetPoints(b.points, b.numPoints);
  uint64_t travel = 0, pauseSum = 0;
  float previous = 0.0f;
  uint32_t k = 0;
  leg.segments.Reserve(b.numPauses + 1);
  // Pauses are in rising node order, so ending the loop at the last node, which only steers, skips
  // no other stop.
  for (uint32_t i = 0; i < b.numPauses && b.pauses[i].pointIndex < b.numPoints - 1; ++i) {
    float length = leg.spline.LengthToPoint(b.pauses[i].pointIndex);
    // The ship enters a leg at cruising speed, so the first stretch has only the braking ramp.
    uint32_t t = k == 0 ? OneRampMs(length - previous) : TwoRampMs(length - previous);
    if (t == 0xFFFFFFFFu) return Fail("a stretch of no finite time");
    travel += t;
    *leg.segments.New() = {uint32_t(pauseSum + travel), length, b.pauses[i].delay};
    // Added after the segment is stored, because endTime is the arrival. Arriving at 20000,
    // waiting 5000 and travelling 40000 gives the next stop 65000.
    pauseSum += b.pauses[i].delay;
    previous = length;
    ++k;
    if (pauseSum + travel > MAX_MS) return Fail("a cycle beyond 2^31 ms");
  }
  float length = leg.spline.totalLength;
  uint32_t t = k == 0 ? NoRampMs(length - previous) : OneRampMs(length - previous);
  if (t == 0xFFFFFFFFu) return Fail("a stretch of no finite time");
  travel += t;
  if (pauseSum + travel > MAX_MS) return Fail("a cycle beyond 2^31 ms");
  *leg.segments.New() = {uint32_t(pauseSum + travel), length, 0};
  if (travel == 0) return Fail("a leg of zero travel time");
  leg.m_splineTime = uint32_t(travel);
  leg.endTime = uint32_t(pauseSum);  // the stop delays until Finish places the leg
  return true;
}

bool ShipPathBase::Finish(Builder& b) {
  if (!m_open) return Fail("no rows for the path");
  if (!BuildLeg(b, m_leg[m_leg.Count() - 1])) return false;
  m_open = false;
  uint64_t total = 0;
  for (uint32_t i = 0; i < m_leg.Count(); ++i) {
    Leg& leg = m_leg[i];
    uint64_t start = total;
    // endTime still holds the summed delays here and becomes the leg's end below. Legs of 30000 +
    // 5000 and 20000 + 0 ms cover 0..35000 and 35000..55000, each end exclusive.
    total += uint64_t(leg.m_splineTime) + leg.endTime;
    if (total > MAX_MS) return Fail("a cycle beyond 2^31 ms");
    leg.startTime = uint32_t(start);
    for (uint32_t s = 0; s < leg.segments.Count(); ++s) leg.segments[s].endTime += leg.startTime;
    leg.endTime = uint32_t(total);
  }
  totalTime = uint32_t(total);
  return true;
}

void ShipPathBase::Evaluate(uint32_t time, uint32_t* mapId, uint32_t* motion, C3Vector* position, float* facing,
                            uint32_t* legIndex) const {
  *motion = SHIPMOTION_STANDING;
  uint32_t m = totalTime ? time % totalTime : 0;
  uint32_t index = 0;
  while (index < m_leg.Count() && !(m < m_leg[index].endTime)) ++index;
  *legIndex = index;
  if (index == m_leg.Count()) {
    *position = C3Vector(0.0f, 0.0f, 0.0f);
    *facing = -3.1415927f;
    return;
  }
  const Leg& leg = m_leg[index];
  uint32_t last = leg.segments.Count() - 1;
  uint32_t s = leg.startTime;
  float previous = 0.0f, length = 0.0f;
  for (uint32_t j = 0;; ++j) {
    const Segment& seg = leg.segments[j];
    if (j == last || m < seg.endTime) {
      float v = m_shipSpeed, a = acceleration;
      float tau = float(m - s) / 1000.0f, T = float(seg.endTime - s) / 1000.0f;
      float distance;
      if (last == 0) {
        distance = v * tau;
        *motion = SHIPMOTION_CRUISING;
      } else if (j == 0) {
        // Cruises for c, then brakes for t1. With v = 30, a = 1 and T = 35, c is 5; at tau = 15
        // the distance is 150 + 250 = 400.
        float t1 = std::fmin(v / a, T), c = T - t1;
        if (tau <= c) {
          distance = v * tau;
          *motion = SHIPMOTION_CRUISING;
        } else {
          distance = v * c + (tau - c) * (2.0f * a * t1 - a * (tau - c)) / 2.0f;
          *motion = SHIPMOTION_STOPPING;
        }
      } else if (j < last) {
        // On a short stretch r is T / 2 and e equals r, so the cruising branch, which assumes a
        // full ramp, is not reached.
        float ta = v / a, r = std::fmin(ta, T / 2.0f), e = T - r;
        if (tau <= r) {
          distance = a * tau * tau / 2.0f;
          *motion = SHIPMOTION_STARTING;
        } else if (tau <= e) {
          distance = v * ta / 2.0f + v * (tau - ta);
          *motion = SHIPMOTION_CRUISING;
        } else {
          distance = a * r * r / 2.0f + v * (T - 2.0f * r) + (tau - e) * (2.0f * a * r - a * (tau - e)) / 2.0f;
          *motion = SHIPMOTION_STOPPING;
        }
      } else {
        // No braking ramp: the ship leaves at cruising speed, as the next leg expects.
        float ta = v / a, r = std::fmin(ta, T);
        if (tau <= r) {
          distance = a * tau * tau / 2.0f;
          *motion = SHIPMOTION_STARTING;
        } else {
          distance = v * ta / 2.0f + v * (tau - ta);
          *motion = SHIPMOTION_CRUISING;
        }
      }
      length = previous + distance;
      break;
    }
    // m is at least seg.endTime here, so the unsigned difference can't wrap. Motion keeps its
    // initial standing value.
    if (m - seg.endTime < seg.pause) {
      length = seg.length;
      break;
    }
    s = seg.endTime + seg.pause;
    previous = seg.length;
  }
  float total = leg.spline.totalLength;
  float u = total > 0.0f ? length / total : 0.0f;
  u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
  NQuorrel::C44Matrix frame;
  // EvaluateFrame is not const; a built spline is read only.
  const_cast<NQuorrel::C3Spline_CatmullRom&>(leg.spline).EvaluateFrame(u, frame, NQuorrel::C3Spline::MODE_LENGTH);
  *position = C3Vector(frame.d0, frame.d1, frame.d2);
  *mapId = leg.mapId;
  float fx = -frame.a0, fy = -frame.a1, len = std::sqrt(fx * fx + fy * fy);
  // A direction with no horizontal part would divide by zero; scaling doesn't matter to atan2.
  if (len >= 2.3841858e-7f) {
    fx /= len;
    fy /= len;
  }
  *facing = std::atan2(fy, fx);
}
