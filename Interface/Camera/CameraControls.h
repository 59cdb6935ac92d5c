// The player's hands on the game camera: the camera's configuration variables
// (range-checked) and the script functions key bindings and interface scripts
// drive the world frame's camera with. The view motions, zoom and free look are
// CGCamera's own operations (Camera.h). Main thread only.
#pragma once

// Zoom-out stops here even where a view's distance variable allows more.
constexpr float CAMERA_ZOOM_OUT_LIMIT = 15.0f;
constexpr float CAMERA_MAX_DISTANCE = 27.777779f;
constexpr float CAMERA_MAX_PITCH = 1.553343f;
// Tilting down stops at -20 degrees behind the target, further in first person.
constexpr float CAMERA_MIN_FOLLOW_PITCH = -0.34906584f;

// The variables in their order (flags 0, category 5, no help): mouseInvertYaw,
// mouseInvertPitch, camerasmooth, cameraSmoothingRate, cameraLinearSpeed,
// cameraAngularSpeed, then cameraAngleA/cameraDistanceA … D. An angle outside
// -90..90 or a distance outside near clip + 0.8888889 .. 27.777779 is refused with
// "Value out of range (low - high)" on the console. The console keeps them: the
// unregistration has nothing to do.
void CameraRegisterCVars();
void CameraUnregisterCVars();

// The 20 script functions (CameraZoomIn … PrevView). They act on the world frame's
// camera (nothing without one); the zoom and move-view family also needs the input
// control (nothing without it).
void CameraRegisterScriptFunctions();
void CameraUnregisterScriptFunctions();
