// Inner parts of the movement module shared by its files.
#pragma once

#include "Movement.h"

struct MoveActiveLink {
  static TSLink<CMovement>* Link(CMovement* node, int32_t) { return &node->m_activeLink; }
};

struct CMovementGlobals {
  TSList<CMovement, MoveActiveLink> active;
  uint32_t activeCount = 0;
  bool initialized = false;
  bool ignoreObstacles = false;
  TSList<CPlayerMoveEvent> freeEvents;
  uint32_t lastUpdateTime = 0;
  uint32_t currentTime = 0;
};

// The globals (fatal "globals" when there are none).
CMovementGlobals& MovementGlobals();
const MOVEMENTHOSTHOOKS& MovementHooks();
// One "connection.log" line for refused server data about a mover.
void MovementLogRefused(const CMovement& m, const char* what);
void MovementFreeEvent(CPlayerMoveEvent* e);
void MovementCalcDirection(CMovement& m);
void MovementStopNow(CMovement& m);
