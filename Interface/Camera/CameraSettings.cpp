// The camera's configuration variables and their range checks.
#include "Camera/CameraControls.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "SStr.h"

namespace {

// Stands in when the nearclip variable cannot be read. With the margin below it puts the smallest
// allowed distance at about 1.0.
const float kDefaultNearClip = 0.1111111f;
// The camera keeps this much room beyond the near plane.
const float kMinDistanceBeyondNear = 0.8888889f;
const uint32_t kCameraCategory = 5;

// The kind of check is registered as the variable's callback argument and comes back to CheckValue
// as its last parameter.
enum : uintptr_t { CHECK_NONE, CHECK_ANGLE, CHECK_DISTANCE };

struct CAMERACVAR {
  const char* name;
  const char* value;
  uintptr_t check;
};

const CAMERACVAR s_cvars[] = {
    {"mouseInvertYaw", "0", CHECK_NONE},       {"mouseInvertPitch", "0", CHECK_NONE},
    {"camerasmooth", "1", CHECK_NONE},         {"cameraSmoothingRate", "0.5", CHECK_NONE},
    {"cameraLinearSpeed", "8.33", CHECK_NONE}, {"cameraAngularSpeed", "180.0", CHECK_NONE},
    {"cameraAngleA", "0", CHECK_ANGLE},        {"cameraDistanceA", "5.55", CHECK_DISTANCE},
    {"cameraAngleB", "20", CHECK_ANGLE},       {"cameraDistanceB", "5.55", CHECK_DISTANCE},
    {"cameraAngleC", "30", CHECK_ANGLE},       {"cameraDistanceC", "13.88", CHECK_DISTANCE},
    {"cameraAngleD", "0", CHECK_ANGLE},        {"cameraDistanceD", "13.88", CHECK_DISTANCE},
};

// Both limits are allowed. A value that is not a number fails both comparisons and is refused with
// the same console message.
bool InRange(float value, float low, float high) {
  if (value >= low && value <= high) return true;
  ConsoleWriteFormatColor("Value out of range (%f - %f)\n", ERROR_COLOR, double(low), double(high));
  return false;
}

// Returns whether the new value may be set. Variables with CHECK_NONE are registered without this
// callback, so whatever is not CHECK_ANGLE here is a distance.
bool CheckValue(CVar*, const char*, const char* newValue, uintptr_t check) {
  // A script may try to set nothing: refused, never fatal.
  if (!newValue) return false;
  float value = SStrToFloat(newValue);
  if (check == CHECK_ANGLE) return InRange(value, -90.0f, 90.0f);
  // The near clip as it is now.
  CVar* nearclip = CVar_Lookup("nearclip");
  float nearClip = nearclip && nearclip->m_stringValue ? nearclip->m_floatValue : kDefaultNearClip;
  // The lower limit moves with the near clip: at 0.5 the smallest distance is about 1.39. It is
  // worked out only when a distance is set, so a later near clip change does not recheck stored
  // distances here.
  return InRange(value, nearClip + kMinDistanceBeyondNear, CAMERA_MAX_DISTANCE);
}

}  // namespace

void CameraRegisterCVars() {
  for (const CAMERACVAR& c : s_cvars)
    CVar_Register(c.name, nullptr, 0, c.value, c.check == CHECK_NONE ? nullptr : CheckValue, kCameraCategory, false,
                  c.check);
}

void CameraUnregisterCVars() {}
