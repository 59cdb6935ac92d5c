// The speeds the movement tests give their movers (yards and radians a second).
#pragma once

#include "MovementTypes.h"

inline void SetTestSpeeds(CMovementInit& init, float turnRate = 3.1415927f) {
  init.walkSpeed = 2.5f;
  init.runSpeed = 7.0f;
  init.runBackSpeed = 4.5f;
  init.swimSpeed = 4.72f;
  init.swimBackSpeed = 2.5f;
  init.turnRate = turnRate;
}
