// libFuzzer harness of the camera's and the input control's script functions: an
// input is a list of calls, each byte choosing one of the 43 functions and the
// kinds of its two arguments (nil, a number of any value including NaN and the
// infinities, a short string), on a bare camera between frames of a moving
// clock. Whatever a script passes must never end the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Camera/Camera.h"
#include "Camera/CameraControls.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControl.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FuzzOsFiles.h"
#include "Movement.h"

namespace {

const char* const kFunctions[] = {
    // The camera's.
    "CameraZoomIn", "CameraZoomOut", "MoveViewInStart", "MoveViewInStop", "MoveViewOutStart", "MoveViewOutStop",
    "MoveViewLeftStart", "MoveViewLeftStop", "MoveViewRightStart", "MoveViewRightStop", "MoveViewUpStart",
    "MoveViewUpStop", "MoveViewDownStart", "MoveViewDownStop", "ToggleMouseMove", "SetView", "SaveView", "ResetView",
    "NextView", "PrevView",
    // The input control's.
    "Jump", "ToggleRun", "ToggleAutoRun", "MoveForwardStart", "MoveForwardStop", "MoveBackwardStart",
    "MoveBackwardStop", "TurnLeftStart", "TurnLeftStop", "TurnRightStart", "TurnRightStop", "StrafeLeftStart",
    "StrafeLeftStop", "StrafeRightStart", "StrafeRightStop", "PitchUpStart", "PitchUpStop", "PitchDownStart",
    "PitchDownStop", "TurnOrActionStart", "TurnOrActionStop", "CameraOrSelectOrMoveStart", "CameraOrSelectOrMoveStop"};
const size_t kNumFunctions = sizeof(kFunctions) / sizeof(kFunctions[0]);

uint32_t s_now = 1000;
CGCamera* s_camera = nullptr;

CGCamera* ActiveCamera() { return s_camera; }

// Reads n bytes (fewer at the end) as a little-endian word.
uint64_t Take(const uint8_t*& data, const uint8_t* end, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n && data < end; ++i) v |= uint64_t(*data++) << (8 * i);
  return v;
}

void AppendArgument(std::string& call, uint32_t kind, const uint8_t*& data, const uint8_t* end) {
  switch (kind) {
    case 0: call += "nil"; break;
    case 1: {
      uint64_t bits = Take(data, end, 8);
      double v;
      memcpy(&v, &bits, sizeof(v));
      char text[64];
      if (std::isnan(v))
        snprintf(text, sizeof(text), "(0/0)");
      else if (std::isinf(v))
        snprintf(text, sizeof(text), v > 0 ? "(1/0)" : "(-1/0)");
      else
        snprintf(text, sizeof(text), "%.17g", v);
      call += text;
      break;
    }
    case 2: call += std::to_string(int32_t(Take(data, end, 2)) - 32768); break;
    default: {
      call += '"';
      for (uint64_t n = Take(data, end, 1) % 6; n && data < end; --n) call += char('0' + (*data++ % 75));
      call += '"';
      break;
    }
  }
}

void Teardown() {
  CameraUnregisterScriptFunctions();
  InputControlUnregisterScriptFunctions();
  FrameScript_Destroy();
  InputControlShutdown();
  CameraSetWorldFrameHooks(nullptr);
  MovementSetClock(nullptr);
  CVar_Destroy();
  ConsoleCommandDestroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartOsFiles("WorldViewScriptFuzz");
  ConsoleCommandInitialize();
  CameraRegisterCVars();
  MovementSetClock([] { return s_now; });
  CAMERAWORLDFRAMEHOOKS hooks = {};
  hooks.activeCamera = ActiveCamera;
  CameraSetWorldFrameHooks(&hooks);
  InputControlInitialize();
  FrameScript_Initialize();
  CameraRegisterScriptFunctions();
  InputControlRegisterScriptFunctions();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  CGCamera camera;
  s_camera = &camera;
  for (int calls = 0; data < end && calls < 64; ++calls) {
    uint8_t pick = *data++;
    uint8_t kinds = data < end ? *data++ : 0;
    std::string call = kFunctions[pick % kNumFunctions];
    call += '(';
    AppendArgument(call, kinds & 3, data, end);
    call += ", ";
    AppendArgument(call, (kinds >> 2) & 3, data, end);
    call += ')';
    FrameScript_ExecuteText(call.c_str(), "fuzz");
    // A frame passes.
    s_now += kinds >> 4;
    if (camera.m_motionFlags) camera.UpdateMotions(s_now);
    camera.Update();
  }
  // Every held bit let go, as when the player leaves the world.
  CGInputControl::GetActive()->Reset();
  s_camera = nullptr;
  return 0;
}
