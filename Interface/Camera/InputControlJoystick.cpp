// The joystick: the Joystick variable opens and closes it; each world-frame
// update reads its buttons (steering, forward) and axes (look or turn, speed).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Camera/Camera.h"
#include "Camera/InputControl.h"
#include "Camera/InputControlInternal.h"
#include "ConsoleVar.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Os/OsInput.h"

namespace {

const float kPi = 3.14159265f;
const int32_t kDeadZone = 2047;
const int32_t kAxisMax = 32767;
// The most the turn rate moves in one update, not in one second: a full turn rate of pi is reached
// from rest in ten updates.
const float kTurnRateStep = 0.31415927f;
const float kSpeedPerUnit = 0.0009155553f;  // 30 yards a second at full throw
const float kSpeedStep = 0.5f;
const float kDefaultSpeed = 7.5f;
const uint32_t kCategoryControls = 5;

// -1 stands for no open device; opening, closing and Update all test for it.
int32_t s_joystick = -1;
uint32_t s_buttons = 0;
float s_look[2] = {0.0f, 0.0f};
float s_turnRate = 0.0f;
float s_speed = 0.0f;

// Only the first character counts: "1" and "10" open the device, while null, an empty text or "0"
// close it. An open device is kept as it is.
bool OnJoystickChanged(CVar*, const char*, const char* value, uintptr_t) {
  if (value && value[0] == '1') {
    if (s_joystick == -1) s_joystick = OsJoystickOpen();
  } else {
    InputControlCloseJoystick();
  }
  return true;
}

// The response row of an axis: the highest of 16 whose threshold |v| reaches.
uint32_t ResponseRow(int32_t v) {
  // The thresholds are 2047, 4095 and so on up to 30719, so 8190 gives row 3, 8191 gives row 4 and
  // a full 32767 gives row 15.
  uint32_t magnitude = uint32_t(std::abs(v));
  uint32_t row = 0;
  for (uint32_t k = 1; k < 16; ++k)
    if (magnitude >= 2048u * k - 1u) row = k;
  return row;
}

// An axis within the device's range.
int32_t Axis(int32_t axis) { return std::clamp(OsJoystickGetAxis(s_joystick, axis), -kAxisMax, kAxisMax); }

// Steps toward the target from either side and lands on it exactly, which lets callers compare the
// result with the target for equality.
float Approach(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

void InputControlRegisterJoystickVariable() {
  CVar_Register("Joystick", "enable joystick control", 0, "0", OnJoystickChanged, kCategoryControls, false, 0);
}

void InputControlCloseJoystick() {
  // The guard makes a second close harmless.
  if (s_joystick != -1) OsJoystickClose(s_joystick);
  s_joystick = -1;
}

void CGInputControl::Update(float elapsed) {
  if (s_joystick == -1 || !ClntObjMgrGetActivePlayer()) return;
  uint32_t now = InputControlNow();
  uint32_t buttons = OsJoystickGetButtons(s_joystick);
  if (buttons != s_buttons) {
    // The XOR picks out the buttons that changed, so a held button sets its control bit once and
    // not in every update.
    if ((buttons ^ s_buttons) & 0x1) UpdateControlBit(INPUTCONTROL_TURN_OR_ACTION, buttons & 0x1, now, false);
    if ((buttons ^ s_buttons) & 0x2) UpdateControlBit(INPUTCONTROL_FORWARD, buttons & 0x2, now, false);
    s_buttons = buttons;
  }
  CGUnit_C* mover = InputControlMover();
  if (buttons & 0x1) {
    for (int32_t axis = 0; axis < 2; ++axis) {
      int32_t v = Axis(axis);
      int32_t k = int32_t(ResponseRow(v));
      // Rows 0 to 3 give no look at all. Full throw is row 15: 12 * 128 / 3 = 512 across and 12 *
      // 16 = 192 up or down, each scaled by the elapsed time.
      float rate = float(std::max(0, k - 3)) * (axis == 0 ? 128.0f / 3.0f : 16.0f);
      float target = rate * elapsed * (v < 0 ? -1.0f : 1.0f);
      s_look[axis] = Approach(s_look[axis], target, 1.0f);
    }
    if (CGCamera* camera = InputControlCamera()) camera->MouseLook(s_look[0], -s_look[1]);
  } else {
    int32_t v = Axis(0);
    if (std::abs(v) > kDeadZone) {
      // The rate grows from the edge of the dead zone, not from the centre: 17407 gives 15360 /
      // 30720, half of pi.
      float target = float(std::abs(v) - kDeadZone) / float(kAxisMax - kDeadZone) * kPi;
      float rate = Approach(s_turnRate, target, kTurnRateStep);
      s_turnRate = rate;
      if (mover && rate != target) mover->SendSpeedCheat(now, MSG_MOVE_SET_TURN_RATE_CHEAT, target);
      UpdateControlBit(INPUTCONTROL_TURN_LEFT, v <= 0, now, false);
      UpdateControlBit(INPUTCONTROL_TURN_RIGHT, v > 0, now, false);
    } else if (s_turnRate != 0.0f) {
      // A rate other than 0 marks a turn begun here, so the default rate and the released turn
      // bits are sent once when the stick returns.
      s_turnRate = 0.0f;
      if (mover) mover->SendSpeedCheat(now, MSG_MOVE_SET_TURN_RATE_CHEAT, kPi);
      UpdateControlBit(INPUTCONTROL_TURN_LEFT, false, now, false);
      UpdateControlBit(INPUTCONTROL_TURN_RIGHT, false, now, false);
    }
  }
  // The axis is negative when pushed for speed; a positive reading counts as no throttle.
  int32_t throttle = -Axis(2);
  if (throttle > 0) {
    float target = float(throttle) * kSpeedPerUnit;
    float speed = Approach(s_speed, target, kSpeedStep);
    s_speed = speed;
    if (mover && speed != target) mover->SendSpeedCheat(now, MSG_MOVE_SET_ALL_SPEED_CHEAT, target);
  } else if (s_speed != 0.0f) {
    s_speed = 0.0f;
    if (mover) mover->SendSpeedCheat(now, MSG_MOVE_SET_ALL_SPEED_CHEAT, kDefaultSpeed);
  }
}
