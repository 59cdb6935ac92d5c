// Inner parts of the movement module shared by its files.
#pragma once

#include <cstdio>

#include "Movement.h"

struct MoveActiveLink {
  static TSLink<CMovement>* Link(CMovement* node, int32_t) { return &node->m_activeLink; }
};

struct CMovementGlobals {
  char logPath[260] = {};
  FILE* moveLog = nullptr;
  FILE* fallLog = nullptr;
  TSList<CMovement, MoveActiveLink> active;
  uint32_t activeCount = 0;
  bool initialized = false;
  bool ignoreObstacles = false;
  TSList<CPlayerMoveEvent> freeEvents;
  uint32_t lastUpdateTime = 0;
  uint32_t currentTime = 0;
};

// A failed assumption about a mover ends in the mover's report.
#define MOVEMENT_CHECK(m, expr, text)    \
  do {                                   \
    if (!(expr)) MovementFatal(m, text); \
  } while (0)

// The globals (fatal "globals" when there are none).
CMovementGlobals& MovementGlobals();
CMovementGlobals* MovementGlobalsOrNull();
// Whether the movement log is open: the idle pass asks before each line, so a closed
// log costs no formatting of the line's arguments.
inline bool MovementLogOpen() {
  const CMovementGlobals* g = MovementGlobalsOrNull();
  return g && g->moveLog;
}
// Sets the time being simulated; it never runs behind the last pass.
void MovementSetCurrentTime(uint32_t time);
// One "connection.log" line for refused server data about a mover.
void MovementLogRefused(const CMovement& m, const char* what);
void MovementFreeEvent(CPlayerMoveEvent* e);
void MovementFreeEvents(CMovement& m);
void MovementCalcDirection(CMovement& m);
void MovementStopNow(CMovement& m);
void MovementStopStrafeNow(CMovement& m);
// A received status's transport: only the passenger links change, no coordinates.
void MovementRelinkTransport(CMovement& m, uint64_t transport);
// Applies the events due at time; whether the mover stays active.
bool MovementProcessEvents(CMovement& m, uint32_t time);
// Displacement since the anchors after timeMoved ms; false when only facing or
// pitch changed. The no-world placement of a plotted move.
bool MovementPlot(CMovement& m, uint32_t timeMoved, NQuorrel::C3Vector& out);
void MovementApplyMove(CMovement& m, uint32_t elapsed, const NQuorrel::C3Vector& d);
// Spline movers: the path's displacement (false when the mover was put back on
// the path), putting a mover that strayed back on it, the reactions after a step,
// and a new path's points taken into the transport's frame.
bool MovementFollowSpline(CMovement& m, uint32_t time, NQuorrel::C3Vector& out);
void MovementKeepOnPath(CMovement& m, const NQuorrel::C3Vector& point);
void MovementPostMove(CMovement& m, uint32_t oldFlags, bool hadJump, uint32_t time);
void MovementSplineToTransport(CMovement& m);
// A copy of the mover's path in its wire form (points allocated into block).
void MovementSplineToBlock(const CMovementSpline& sp, CMovementSplineBlock& block);
// Radians to degrees for log lines.
inline double MovementDegrees(float radians) { return double(radians) * 57.29578; }
inline unsigned long long MovementGuidLL(const CMovement& m) { return static_cast<unsigned long long>(m.Guid()); }
