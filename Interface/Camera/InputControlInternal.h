// What the input control's files share: the clock, the active mover and its
// checks, the camera and the world frame's click.
#pragma once

#include <cstdint>

class CGCamera;
class CGUnit_C;

// The clock movement is stamped with.
uint32_t InputControlNow();
// A requested time as the mover takes it: never later than now, never before the
// movement layer's last update.
uint32_t InputControlMoveTime(uint32_t time);

// The active mover's unit (null for none).
CGUnit_C* InputControlMover();
// Alive and controlled by the active player (who has not handed it to the server).
bool InputControlMoverMayAct(const CGUnit_C& mover);
bool InputControlImmobilized(const CGUnit_C& mover);
bool InputControlStunned(const CGUnit_C& mover);
// The mover's facing changed here only, no movement event.
void InputControlSetFacingLocal(CGUnit_C& mover, float facing);

// The world frame's camera (null while there is none).
CGCamera* InputControlCamera();
// A click in the world: button 1 selects, 4 acts.
void InputControlHandleClick(uint32_t button, uint32_t now);

// The Joystick variable, and closing a joystick it opened.
void InputControlRegisterJoystickVariable();
void InputControlCloseJoystick();
