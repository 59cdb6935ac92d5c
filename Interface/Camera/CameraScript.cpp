// The camera's script functions: key bindings and interface scripts drive the
// world frame's camera through them. None returns a value; none ends the program
// for what a script passes.
#include "Camera/Camera.h"
#include "Camera/CameraControls.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControl.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "Movement.h"

namespace {

// The camera the functions act on; the zoom and move-view family also needs the
// input control, without which they do nothing.
CGCamera* Camera() { return CameraWorldFrame().activeCamera ? CameraWorldFrame().activeCamera() : nullptr; }

CGCamera* ControlledCamera() { return InputControlExists() ? Camera() : nullptr; }

// The optional event time: a number is taken (as whole milliseconds), anything
// else means now.
uint32_t EventTime(lua_State* L, int index) {
  return FrameScriptApi_IsNumber(L, index) ? FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, index))
                                           : MovementNow();
}

// A view argument 1-5 as the camera's view 0-4; -1 for anything else.
int32_t ViewArgument(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) return -1;
  double view = FrameScriptApi_ToNumber(L, 1);
  return view >= 1.0 && view < double(MAX_CAMERA_VIEWS) + 1.0 ? int32_t(view) - 1 : -1;
}

float Yards(lua_State* L) { return FrameScriptApi_IsNumber(L, 2) ? float(FrameScriptApi_ToNumber(L, 2)) : 1.0f; }

int Script_CameraZoomIn(lua_State* L) {
  if (CGCamera* camera = ControlledCamera()) camera->ZoomIn(Yards(L), EventTime(L, 1));
  return 0;
}

int Script_CameraZoomOut(lua_State* L) {
  if (CGCamera* camera = ControlledCamera()) camera->ZoomOut(Yards(L), EventTime(L, 1));
  return 0;
}

template <uint32_t Motion>
int Script_MoveViewStart(lua_State* L) {
  if (CGCamera* camera = ControlledCamera()) camera->StartMotion(Motion, EventTime(L, 1), 0);
  return 0;
}

template <uint32_t Motion>
int Script_MoveViewStop(lua_State* L) {
  if (CGCamera* camera = ControlledCamera()) camera->StopMotion(Motion, EventTime(L, 1));
  return 0;
}

int Script_ToggleMouseMove(lua_State*) {
  if (CGCamera* camera = Camera()) camera->ToggleMouseMove();
  return 0;
}

int Script_SetView(lua_State* L) {
  int32_t view = ViewArgument(L);
  if (CGCamera* camera = Camera(); camera && view >= 0) camera->SetView(uint32_t(view));
  return 0;
}

// The first-person view cannot be stored: SaveView(1) does nothing.
int Script_SaveView(lua_State* L) {
  int32_t view = ViewArgument(L);
  if (CGCamera* camera = Camera(); camera && view > 0) camera->SaveView(uint32_t(view));
  return 0;
}

int Script_ResetView(lua_State* L) {
  int32_t view = ViewArgument(L);
  if (CGCamera* camera = Camera(); camera && view >= 0) camera->ResetView(view);
  return 0;
}

int Script_NextView(lua_State*) {
  if (CGCamera* camera = Camera()) camera->NextView();
  return 0;
}

int Script_PrevView(lua_State*) {
  if (CGCamera* camera = Camera()) camera->PrevView();
  return 0;
}

const FrameScript_Method s_functions[] = {
    {"CameraZoomIn", Script_CameraZoomIn},
    {"CameraZoomOut", Script_CameraZoomOut},
    {"MoveViewInStart", Script_MoveViewStart<CGCamera::MOTION_IN>},
    {"MoveViewInStop", Script_MoveViewStop<CGCamera::MOTION_IN>},
    {"MoveViewOutStart", Script_MoveViewStart<CGCamera::MOTION_OUT>},
    {"MoveViewOutStop", Script_MoveViewStop<CGCamera::MOTION_OUT>},
    {"MoveViewLeftStart", Script_MoveViewStart<CGCamera::MOTION_LEFT>},
    {"MoveViewLeftStop", Script_MoveViewStop<CGCamera::MOTION_LEFT>},
    {"MoveViewRightStart", Script_MoveViewStart<CGCamera::MOTION_RIGHT>},
    {"MoveViewRightStop", Script_MoveViewStop<CGCamera::MOTION_RIGHT>},
    {"MoveViewUpStart", Script_MoveViewStart<CGCamera::MOTION_UP>},
    {"MoveViewUpStop", Script_MoveViewStop<CGCamera::MOTION_UP>},
    {"MoveViewDownStart", Script_MoveViewStart<CGCamera::MOTION_DOWN>},
    {"MoveViewDownStop", Script_MoveViewStop<CGCamera::MOTION_DOWN>},
    {"ToggleMouseMove", Script_ToggleMouseMove},
    {"SetView", Script_SetView},
    {"SaveView", Script_SaveView},
    {"ResetView", Script_ResetView},
    {"NextView", Script_NextView},
    {"PrevView", Script_PrevView},
};

}  // namespace

void CameraRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void CameraUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
