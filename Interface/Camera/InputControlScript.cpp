// The input control's script functions: the movement keys and the two camera
// mouse buttons as the key bindings call them, each with an optional event time.
#include <cstring>

#include "Camera/InputControl.h"
#include "Camera/InputControlInternal.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "ObjectClasses.h"
#include "SErr.h"

namespace {

// The optional first argument: an event time in ms, never later than now.
uint32_t EventTime(lua_State* L) {
  // The signed difference holds across the clock's wrap: with now at 0xFFFFFFFB, a time of 5 is 10
  // ms ahead and becomes now.
  uint32_t now = InputControlNow();
  if (!FrameScriptApi_IsNumber(L, 1)) return now;
  uint32_t time = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  return int32_t(time - now) > 0 ? now : time;
}

// GetActive is asked only while the input control exists. The callers use the result without a
// null check of their own, so the validation has to stay ahead of them.
CGInputControl* Control() {
  CGInputControl* control = InputControlExists() ? CGInputControl::GetActive() : nullptr;
  BRASK_VALIDATE(control, "control");
  return control;
}

// The shared body of the plain start and stop functions. The 0 returned tells Lua that no results
// were pushed.
int Toggle(lua_State* L, uint32_t bit, bool on) {
  Control()->UpdateControlBit(bit, on, EventTime(L), false);
  return 0;
}

// The mover as Jump and ToggleRun accept it: alive, the player's, not handed to
// the server; null otherwise.
CGUnit_C* ReadyMover() {
  // A mover that is rooted or otherwise immobilized is refused too, so neither a jump nor a run
  // toggle reaches it.
  CGUnit_C* mover = InputControlMover();
  return mover && InputControlMoverMayAct(*mover) && !InputControlImmobilized(*mover) ? mover : nullptr;
}

int Script_Jump(lua_State* L) {
  uint32_t time = EventTime(L);
  if (CGUnit_C* mover = ReadyMover()) {
    // EventTime has already ruled out the future; this also lifts a time from before the last
    // movement update up to that update. A sitting mover is stood up first, then jumps.
    time = InputControlMoveTime(time);
    if (mover->GetStandState() != 0) mover->SetStandState(0);
    mover->Jump(time);
  }
  return 0;
}

int Script_ToggleRun(lua_State* L) {
  uint32_t time = EventTime(L);
  if (CGUnit_C* mover = ReadyMover()) mover->ToggleRun(InputControlMoveTime(time));
  return 0;
}

// Flips the bit as it stands now. SyncMover clears auto-run when the mover cannot walk, so the
// next call after that turns it on again.
int Script_ToggleAutoRun(lua_State* L) {
  CGInputControl* control = Control();
  bool on = !(control->m_controlBits & INPUTCONTROL_AUTORUN);
  control->UpdateControlBit(INPUTCONTROL_AUTORUN, on, EventTime(L), false);
  return 0;
}

// The bit and direction are template arguments because a table entry holds just a name and a
// function taking the Lua state; each pair becomes a function of its own.
template <uint32_t Bit, bool On>
int Script_Bit(lua_State* L) {
  return Toggle(L, Bit, On);
}

// A mouse button's press: its click kind when it is the first button held.
int Press(lua_State* L, uint32_t bit, uint32_t clickKind) {
  CGInputControl* control = Control();
  uint32_t time = EventTime(L);
  // This has to be tested before the new bit is set, or the button would count itself as already
  // held. With the camera button down, pressing the turn button leaves the camera's click kind in
  // place.
  if (!(control->m_controlBits & INPUTCONTROL_MOUSE_BITS)) control->m_clickKind = clickKind;
  control->UpdateControlBit(bit, true, time, false);
  return 0;
}

int Script_TurnOrActionStart(lua_State* L) { return Press(L, INPUTCONTROL_TURN_OR_ACTION, INPUTCLICK_TURN_OR_ACTION); }

int Script_CameraOrSelectOrMoveStart(lua_State* L) {
  return Press(L, INPUTCONTROL_CAMERA_OR_SELECT, INPUTCLICK_CAMERA_OR_SELECT);
}

// keep: a number, or a text read as an XML boolean.
int Script_CameraOrSelectOrMoveStop(lua_State* L) {
  // Without a usable second argument keep stays false. A number is tried first, so 0 means false
  // and 2 means true without going through the XML reading.
  CGInputControl* control = Control();
  uint32_t time = EventTime(L);
  bool keep = false;
  if (FrameScriptApi_IsNumber(L, 2)) {
    keep = FrameScriptApi_ToNumber(L, 2) != 0.0;
  } else if (FrameScriptApi_IsString(L, 2)) {
    keep = FrameXML_StringToBool(FrameScriptApi_ToString(L, 2));
  }
  control->UpdateControlBit(INPUTCONTROL_CAMERA_OR_SELECT, false, time, keep);
  return 0;
}

// Registering and unregistering walk this one table, so a function added here is also removed. The
// camera button needs a stop function of its own for the keep argument; the turn button's stop
// does without.
const FrameScript_Method s_functions[] = {
    {"Jump", Script_Jump},
    {"ToggleRun", Script_ToggleRun},
    {"ToggleAutoRun", Script_ToggleAutoRun},
    {"MoveForwardStart", Script_Bit<INPUTCONTROL_FORWARD, true>},
    {"MoveForwardStop", Script_Bit<INPUTCONTROL_FORWARD, false>},
    {"MoveBackwardStart", Script_Bit<INPUTCONTROL_BACKWARD, true>},
    {"MoveBackwardStop", Script_Bit<INPUTCONTROL_BACKWARD, false>},
    {"TurnLeftStart", Script_Bit<INPUTCONTROL_TURN_LEFT, true>},
    {"TurnLeftStop", Script_Bit<INPUTCONTROL_TURN_LEFT, false>},
    {"TurnRightStart", Script_Bit<INPUTCONTROL_TURN_RIGHT, true>},
    {"TurnRightStop", Script_Bit<INPUTCONTROL_TURN_RIGHT, false>},
    {"StrafeLeftStart", Script_Bit<INPUTCONTROL_STRAFE_LEFT, true>},
    {"StrafeLeftStop", Script_Bit<INPUTCONTROL_STRAFE_LEFT, false>},
    {"StrafeRightStart", Script_Bit<INPUTCONTROL_STRAFE_RIGHT, true>},
    {"StrafeRightStop", Script_Bit<INPUTCONTROL_STRAFE_RIGHT, false>},
    {"PitchUpStart", Script_Bit<INPUTCONTROL_PITCH_UP, true>},
    {"PitchUpStop", Script_Bit<INPUTCONTROL_PITCH_UP, false>},
    {"PitchDownStart", Script_Bit<INPUTCONTROL_PITCH_DOWN, true>},
    {"PitchDownStop", Script_Bit<INPUTCONTROL_PITCH_DOWN, false>},
    {"TurnOrActionStart", Script_TurnOrActionStart},
    {"TurnOrActionStop", Script_Bit<INPUTCONTROL_TURN_OR_ACTION, false>},
    {"CameraOrSelectOrMoveStart", Script_CameraOrSelectOrMoveStart},
    {"CameraOrSelectOrMoveStop", Script_CameraOrSelectOrMoveStop},
};

}  // namespace

void InputControlRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void InputControlUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
