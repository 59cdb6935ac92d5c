// Auto-move tracking: the active mover turns toward a unit or point at π radians a
// second, walks while facing it within 45 degrees and ends on arrival, when the
// target goes, gets too far, lies straight above or below, or the mover is stuck.
#include <cmath>

#include "MoveInfo.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitMovementInternal.h"
#include "UnitTracking.h"

using NQuorrel::C3Vector;

namespace {

struct TrackKind {
  bool rangeLimited;
  float startLimit;
  bool stuckCheck;
  float arrival;  // yards; 0 for kinds that never arrive by distance
};
const TrackKind kKinds[TRACKTYPE_NUMTRACKTYPES] = {
    {false, 0, false, 0},     {false, 0, false, 0},      {true, 30, false, 3}, {true, 80, true, 0},
    {true, 2000, true, 0.5f}, {true, 80, true, 5.5556f}, {true, 80, true, 0},  {true, 80, true, 0},
    {true, 80, true, 0},      {true, 80, true, 0},       {true, 80, true, 0},
};

constexpr float kTwoPi = 6.2831853f;
constexpr float kStuck = 0.013888889f;
constexpr float kFacingWithin = 0.707f;
constexpr float kOverhead = 0.95f;
constexpr float kNearZero = 1e-4f;
constexpr uint32_t kResumeDelayMs = 50;
constexpr uint32_t kEventFollowBegin = 339, kEventFollowEnd = 340;

struct Tracking {
  uint32_t kind = TRACKTYPE_NONE;
  uint64_t target = 0;
  bool savedRun = false;
  bool inTracking = false;
  uint32_t lastTurnTime = 0;
  C3Vector lastPosition;
  uint32_t resumeTime = 0;
} s_track;

void Signal(uint32_t event) {
  if (UnitClientHooks().signalEvent) UnitClientHooks().signalEvent(event);
}

bool Alive(const CGUnit_C& u) { return int32_t(u.m_obj[UNIT_FIELD_HEALTH]) > 0; }

// Commands the tracking gives itself do not end it.
template <class F>
void Inside(F step) {
  s_track.inTracking = true;
  step();
  s_track.inTracking = false;
}

float DistSq(const C3Vector& a, const C3Vector& b) {
  float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

uint32_t UnitGetAutoMoveKind() { return s_track.kind; }

void UnitTrackingReset() { s_track = Tracking(); }

bool CGUnit_C::IsAutoMoving() const { return IsActiveMover() && s_track.kind != TRACKTYPE_NONE; }

bool CGUnit_C::StartTracking(uint64_t target, uint32_t kind) {
  // Only rows 0-10 exist.
  if (kind >= TRACKTYPE_NUMTRACKTYPES || !target || target == m_guid) return false;
  if (!Alive(*this) || !IsControlledByActivePlayer()) return false;
  uint32_t now = MovementNow();
  bool facingOnly = s_track.kind <= 1;
  if (s_track.resumeTime && int32_t(now - s_track.resumeTime) < 0 && !facingOnly) return false;
  CGUnit_C* t = UnitFind(target);
  if (!t || (kind != 6 && !Alive(*t))) return false;
  if (kind == 2 && m_obj[UNIT_CHANNEL_SPELL]) return false;
  bool run = s_track.kind != TRACKTYPE_NONE ? s_track.savedRun : !(m_move.m_flags & MOVEFLAG_WALK_MODE);
  StopTracking(false, true);
  const TrackKind& k = kKinds[kind];
  if (k.rangeLimited && DistSq(GetPosition(), t->GetPosition()) > k.startLimit * k.startLimit) return false;
  s_track.kind = kind;
  s_track.target = target;
  s_track.savedRun = run;
  s_track.lastTurnTime = now;
  s_track.lastPosition = GetPosition();
  if (kind == 2) Signal(kEventFollowBegin);
  return true;
}

void CGUnit_C::StopTracking(bool face, bool noResumeDelay) {
  if (!IsAutoMoving()) return;
  uint32_t now = MovementNow();
  uint32_t kind = s_track.kind;
  CGUnit_C* t = UnitFind(s_track.target);
  if (kind == 2 && t) Signal(kEventFollowEnd);
  SetRunMode(now, s_track.savedRun);
  if (face && t) Inside([&] { SetWorldFacing(now, GetFacingAngle(GetPosition(), t->GetPosition())); });
  if (kKinds[kind].rangeLimited) Inside([&] { StopMove(now); });
  s_track.resumeTime = 0;
  if (!noResumeDelay && kKinds[kind].rangeLimited)
    s_track.resumeTime = (now + kResumeDelayMs) ? now + kResumeDelayMs : 1;
  s_track.target = 0;
  s_track.kind = TRACKTYPE_NONE;
}

void CGUnit_C::OnTrackingArrived() {
  if (s_track.kind == 4 || s_track.kind == 5) return StopTracking(true, false);
  Inside([&] { StopMove(MovementNow()); });
}

void CGUnit_C::UpdateTracking() {
  if (!IsAutoMoving()) return;
  uint32_t now = MovementNow();
  const TrackKind& k = kKinds[s_track.kind];
  CGUnit_C* t = UnitFind(s_track.target);
  if (!t || (t->m_obj[UNIT_FIELD_FLAGS] & 0x100000) || (s_track.kind != 6 && !Alive(*t)))
    return StopTracking(false, false);
  C3Vector here = GetPosition(), there = t->GetPosition();
  float d2 = DistSq(here, there);
  if (k.rangeLimited && d2 >= k.startLimit * k.startLimit) return StopTracking(false, false);
  // A target on the mover has no direction: nothing to turn to or walk toward.
  if (d2 < kNearZero * kNearZero) return;
  float d = GetFacingAngle(here, there) - GetFacing();
  d = std::fmod(d, kTwoPi);
  if (d < 0) d += kTwoPi;
  bool turned = false;
  if (std::fabs(d) >= 0.001f) {
    float most = std::fmod(float(now - s_track.lastTurnTime) * 0.001f * 3.1415927f, kTwoPi);
    bool left = d <= 3.1415927f;
    float want = left ? d : kTwoPi - d;
    float turn = std::fmin(most, want);
    Inside([&] { SetWorldFacing(now, GetFacing() + (left ? turn : -turn)); });
    turned = turn > 0.0f;
    d = left ? d - turn : d + turn;
  }
  s_track.lastTurnTime = now;
  if (k.rangeLimited && k.arrival > 0.0f && d2 <= k.arrival * k.arrival) return OnTrackingArrived();
  bool moving = m_move.m_flags & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD);
  if (k.rangeLimited) {
    if (std::cos(d) > kFacingWithin && !moving) Inside([&] { StartMove(now, true); });
    if (std::cos(d) <= kFacingWithin && moving) Inside([&] { StopMove(now); });
  }
  if (k.stuckCheck && moving && !turned && std::fabs(here.x - s_track.lastPosition.x) < kStuck &&
      std::fabs(here.y - s_track.lastPosition.y) < kStuck && std::fabs(here.z - s_track.lastPosition.z) < kStuck)
    return StopTracking(false, false);
  s_track.lastPosition = here;
  if (std::fabs(there.z - here.z) / std::sqrt(d2) > kOverhead) StopTracking(false, false);
}

bool UnitTrackingIssuesCommand() { return s_track.inTracking; }

void UnitStopTrackingOf(uint64_t guid, bool face, bool noResumeDelay) {
  if (CGUnit_C* u = UnitFind(guid)) u->StopTracking(face, noResumeDelay);
}
