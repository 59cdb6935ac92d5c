// Received statuses (applied at their mapped local time or queued), the mover's
// initialisation from a full movement block, and its full status for sending.
#include <cmath>

#include "MoveInfo.h"
#include "Movement.h"
#include "MovementInternal.h"

using NQuorrel::C3Vector;

namespace {

// Turns received statuses into mover state and reads that state back out in the same forms.
// ApplyStatus does the placing: MovementAdvanceOrQueue calls it unforced and queues a status that
// must wait, while the force, reset and initialise paths call it forced, which skips the wait. Its
// timing rests on m_localTimeBase and m_remoteTimeBase, a pair kept on the mover that stands for
// one moment on two clocks. MovementInitialize and MovementResetTimeBase set that pair before they
// apply anything.
const float EPSILON_SPEED = 2.3841858e-7f;

// NaN fails the comparison and infinity fails isfinite, so both are refused along with zero. The
// test is on magnitude, so a negative value passes.
bool Usable(float v) { return std::fabs(v) >= EPSILON_SPEED && std::isfinite(v); }

float FallStart(const CMovement& m) { return Movement::GetFallStartHeight(m, uint32_t(m.m_timeFallen)); }

// Maps the status onto the local clock; 1 when it was applied, 0 when it is not due
// yet (*delay then says how far ahead: the caller queues it at eventTime - delay).
int32_t ApplyStatus(CMovement& m, uint32_t eventTime, const CMovementStatus& status, int32_t* delayOut, bool forced) {
  CMovementGlobals& g = MovementGlobals();
  // Time passed on the sender's clock since the last status. The signed difference survives a wrap
  // of the 32-bit clock, and a status older than the base counts as no time passed.
  int32_t d = int32_t(status.time - m.m_remoteTimeBase);
  if (d < 0) d = 0;
  // With nothing in motion or queued there is no timing to preserve, so both bases jump to this
  // status and it is due at once.
  if (!m.IsMoving() && m.m_moveQueue.IsEmpty()) {
    if (int32_t(eventTime - m.m_localTimeBase) >= 0) m.m_localTimeBase = eventTime;
    m.m_remoteTimeBase += uint32_t(d);
    d = 0;
  }
  if (int32_t(eventTime - g.lastUpdateTime) < 0) {
    MovementLog("eventTime=%d, lastUpdate=%d\n", int32_t(eventTime), int32_t(g.lastUpdateTime));
    eventTime = g.lastUpdateTime;
  }
  // Local time passed minus remote time passed. With bases 1000 and 5000, a status stamped 5200
  // that arrives at 1150 gives 150 - 200 = -50: it is early, and the local base becomes 1200, when
  // it falls due. Arriving at 1300 it gives 100: it is late, and is applied with 100 ms of
  // movement to catch up.
  int32_t delay = int32_t(eventTime - m.m_localTimeBase) - d;
  if (delay < -1000) delay = -1000;
  if (delay > 500) delay = 500;
  if (int32_t(eventTime - uint32_t(delay) - m.m_localTimeBase) >= 0) m.m_localTimeBase = eventTime - uint32_t(delay);
  m.m_remoteTimeBase += uint32_t(d);
  if (forced) delay = 0;
  *delayOut = delay;
  // Not due yet, or behind events still queued: it waits its turn in the queue.
  if (!forced && (int32_t(g.lastUpdateTime - m.m_localTimeBase) < 0 || delay < 0 || !m.m_moveQueue.IsEmpty())) return 0;
  // An unforced status gets here only with an empty queue, so only a forced one can find events to
  // flush before the state is overwritten.
  if (forced) MovementFlushEvents(m);
  MovementLogBoth("0x%016llX: time (0x%08X) updating from (%g,%g,%g) (%g) to (%g,%g,%g) (%g)\n", MovementGuidLL(m),
                  eventTime, double(m.m_position.x), double(m.m_position.y), double(m.m_position.z), double(m.m_facing),
                  double(status.position.x), double(status.position.y), double(status.position.z),
                  double(status.facing));
  // The two masks are exact complements, so each bit has one source. The spline, falling, rooted,
  // transport and time base bits of a status are ignored here and the mover's own are kept.
  m.m_flags = (m.m_flags & MOVEFLAG_KEEP_CLIENT) | (status.flags & MOVEFLAG_MASK_SERVER_SEND);
  m.m_position = m.m_anchorPosition = status.position;
  m.m_facing = m.m_anchorFacing = status.facing;
  m.m_pitch = m.m_anchorPitch = status.pitch;
  // The merge above takes this bit from the status, so it is set afterwards.
  m.m_flags |= MOVEFLAG_SPEED_DIRTY;
  m.m_stepUpElevation = status.stepUpElevation;
  // Delay cannot be negative here: early statuses have returned and forced ones have it zeroed. A
  // mover without a direction flag has no distance to catch up.
  m.m_timeMoved = (m.m_flags & MOVEFLAG_MASK_HORIZONTAL) ? uint32_t(delay) : 0;
  uint64_t transport = 0;
  C3Vector origin;
  float facing;
  const MOVEMENTHOOKS& hooks = MovementHooks();
  if (status.transport && hooks.transportFrame && hooks.transportFrame(status.transport, &origin, &facing)) {
    transport = status.transport;
    m.m_position = m.m_anchorPosition = status.transportPosition;
    m.m_facing = m.m_anchorFacing = status.transportFacing;
    m.m_fallStartElevation = FallStart(m);
    // Shifts the height into the transport's frame. World z 105, transport z 5 and a step-up
    // height of 106 give 106 - 100 = 6.
    m.m_stepUpElevation -= status.position.z - status.transportPosition.z;
  }
  // Position and facing are already in the new frame, so the mover is only relinked;
  // MovementSetTransport would convert them a second time.
  MovementRelinkTransport(m, transport);
  MovementCalcDirection(m);
  if (m.IsFalling()) m.m_fallStartElevation = FallStart(m);
  // Plots the lateness from the new anchor. Elapsed is passed as 0 so that MovementApplyMove adds
  // nothing to the fall time.
  if (m.m_timeMoved > 0) {
    C3Vector d3;
    if (MovementPlot(m, m.m_timeMoved, d3)) MovementApplyMove(m, 0, d3);
  }
  return 1;
}

// "Send move" / "Receive move": what the mover does, from where, facing where.
void LogMoveLine(const CMovement& m, const char* verb) {
  CMovementGlobals* g = MovementGlobalsOrNull();
  if (!g || !g->moveLog) return;
  uint32_t f = m.m_flags;
  uint32_t straight = f & (MOVEFLAG_FORWARD | MOVEFLAG_BACKWARD);
  const char* how = straight == MOVEFLAG_FORWARD    ? "moving forward from "
                    : straight == MOVEFLAG_BACKWARD ? "moving backward from "
                    : straight == 0                 ? "standing at "
                                                    : "";
  uint32_t turn = f & MOVEFLAG_MASK_TURNING;
  const char* turning = turn == MOVEFLAG_TURN_LEFT    ? "turning left from "
                        : turn == MOVEFLAG_TURN_RIGHT ? "turning right from "
                        : turn == 0                   ? "facing "
                                                      : "";
  // Logs the anchors, where the present movement began, not the current position.
  MovementLog("0x%016llX: %s move %s(%g,%g), %s(%g)\n", MovementGuidLL(m), verb, how, double(m.m_anchorPosition.x),
              double(m.m_anchorPosition.y), turning, double(m.m_anchorFacing));
}

}  // namespace

int32_t MovementAdvanceOrQueue(CMovement& m, uint32_t eventTime, const CMovementStatus& status, uint32_t type,
                               int32_t* delayOut, float value) {
  int32_t delay = 0;
  int32_t applied = ApplyStatus(m, eventTime, status, &delay, false);
  if (delayOut) *delayOut = delay;
  if (applied) {
    MovementActivate(m);
    return 1;
  }
  // Repeats the adjustment ApplyStatus made to its own copy of eventTime, since delay was measured
  // from the adjusted value.
  if (int32_t(eventTime - MovementGlobals().lastUpdateTime) < 0) eventTime = MovementGlobals().lastUpdateTime;
  MovementAddEvent(m, eventTime - uint32_t(delay), type, value, &status);
  return 0;
}

void MovementForceStatus(CMovement& m, uint32_t eventTime, const CMovementStatus& status) {
  int32_t delay;
  ApplyStatus(m, eventTime, status, &delay, true);
  MovementActivate(m);
}

void MovementResetTimeBase(CMovement& m, uint32_t eventTime, const CMovementStatus& status) {
  // A path still running is given up: the server placed the mover anew.
  MovementDropSpline(m);
  // Later resets keep the bases and let ApplyStatus move them on.
  if (!(m.m_flags & MOVEFLAG_TIME_BASE_SET)) {
    m.m_localTimeBase = eventTime;
    m.m_remoteTimeBase = status.time;
    m.m_flags |= MOVEFLAG_TIME_BASE_SET;
  }
  int32_t delay;
  ApplyStatus(m, eventTime, status, &delay, true);
  const C3Vector& p = m.m_position;
  if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z)) MovementActivate(m);
}

int32_t MovementSetSpeeds(CMovement& m, float run, float runBack, float walk, float swim, float swimBack,
                          float turnRate) {
  // Speeds come from the server: one zero refuses them all and keeps the old ones.
  if (!Usable(run) || !Usable(runBack) || !Usable(walk) || !Usable(swim) || !Usable(swimBack) || !Usable(turnRate)) {
    MovementLogRefused(m, "zero speed or turn rate");
    return 0;
  }
  m.m_runSpeed = run;
  m.m_runBackSpeed = runBack;
  m.m_walkSpeed = walk;
  m.m_swimSpeed = swim;
  m.m_swimBackSpeed = swimBack;
  m.m_turnRate = turnRate;
  return 1;
}

bool MovementAcceptsInit(const CMovement& m, const CMovementInit& init) {
  // The spline fields are looked at only when the flag announces a path. Nothing on the mover
  // changes here, so a refused block leaves it as it was.
  if ((init.status.flags & MOVEFLAG_SPLINE) && (init.spline.count < 4 || init.spline.time == 0)) {
    MovementLogRefused(m, init.spline.count < 4 ? "spline of fewer than 4 points" : "spline of no duration");
    return false;
  }
  if (!Usable(init.runSpeed) || !Usable(init.runBackSpeed) || !Usable(init.walkSpeed) || !Usable(init.swimSpeed) ||
      !Usable(init.swimBackSpeed) || !Usable(init.turnRate)) {
    MovementLogRefused(m, "zero speed or turn rate");
    return false;
  }
  return true;
}

int32_t MovementInitialize(CMovement& m, const CMovementInit& init, uint32_t now) {
  bool spline = init.status.flags & MOVEFLAG_SPLINE;
  if (!MovementAcceptsInit(m, init)) return 0;
  MovementSetSpeeds(m, init.runSpeed, init.runBackSpeed, init.walkSpeed, init.swimSpeed, init.swimBackSpeed,
                    init.turnRate);
  m.m_timeMoved = 0;
  MovementFallLog("0x%016llX: resetting move time\n", MovementGuidLL(m));
  // Also clears MOVEFLAG_TIME_BASE_SET, which ApplyStatus can keep but not set.
  m.m_flags = 0;
  MovementFreeEvents(m);
  MovementDropSpline(m);
  m.m_localTimeBase = now;
  m.m_remoteTimeBase = init.status.time;
  int32_t delay;
  ApplyStatus(m, now, init.status, &delay, true);
  if (spline) {
    MovementSetSpline(m, init.spline.startTime, init.spline.points, init.spline.count, init.spline.time,
                      init.spline.flags);
    // These fields are not among the arguments of MovementSetSpline, so they are filled in once
    // the path exists.
    CMovementSpline& sp = *m.m_spline;
    sp.finalPoint = init.spline.finalPoint;
    sp.finalTarget = init.spline.finalTarget;
    sp.finalFacing = init.spline.finalFacing;
  }
  // A mover that stands gets its fall, and so finds the ground it stands on.
  if (!m.IsMoving() && MovementStartFall(m)) MovementAddToActiveList(m);
  MovementActivate(m);
  const MOVEMENTHOOKS& hooks = MovementHooks();
  if (hooks.cameraFollow) hooks.cameraFollow(m.Guid(), m.m_transportGUID);
  if ((m.m_flags & MOVEFLAG_FALLING_FAR) && hooks.moverEvent) hooks.moverEvent(m.Guid(), now);
  MovementFallLog("0x%016llX: ___INIT EVENT: time(0x%X) pos(%g,%g,%g)\n", MovementGuidLL(m), now,
                  double(m.m_position.x), double(m.m_position.y), double(m.m_position.z));
  LogMoveLine(m, "Receive");
  return 1;
}

void MovementGetInit(CMovement& m, uint32_t time, CMovementInit& init) {
  init.status = MovementGetStatus(m, time);
  init.walkSpeed = m.m_walkSpeed;
  init.runSpeed = m.m_runSpeed;
  init.runBackSpeed = m.m_runBackSpeed;
  init.swimSpeed = m.m_swimSpeed;
  init.swimBackSpeed = m.m_swimBackSpeed;
  init.turnRate = m.m_turnRate;
  // The init owns its points, so those of an earlier use are released before a new path is stored.
  // The create fields are left untouched.
  MovementSplineFree(init.spline);
  if (m.IsSplineMover()) {
    init.status.flags |= MOVEFLAG_SPLINE;
    MovementSplineToBlock(*m.m_spline, init.spline);
  }
  LogMoveLine(m, "Send");
}
