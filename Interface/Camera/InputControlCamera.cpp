// The input control's way to the world frame: its camera and its clicks.
#include "Camera/Camera.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControlInternal.h"

CGCamera* InputControlCamera() {
  const CAMERAWORLDFRAMEHOOKS& frame = CameraWorldFrame();
  return frame.activeCamera ? frame.activeCamera() : nullptr;
}

void InputControlHandleClick(uint32_t button, uint32_t now) {
  const CAMERAWORLDFRAMEHOOKS& frame = CameraWorldFrame();
  if (frame.handleClick) frame.handleClick(button, now);
}
