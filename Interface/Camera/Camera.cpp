/*
 * Holds the camera's settings and state and places it once per Update. View changes and resets
 * only write targets into the distance, pitch and yaw easings; the follow step later reads them
 * through EaseValue, so a new target moves nothing by itself. Update picks one source per call
 * (model camera, first person or follow), then applies shakes and reports liquid changes to the
 * sound. Angles are kept relative to the transport's facing, so SetTransport must come before a
 * facing is stored. SetupProjectionAndView hands the result to the device.
 */
#include "Camera/Camera.h"

#include <cmath>

#include "CGObject_C.h"
#include "Camera/CameraInternal.h"
#include "Camera/CameraWorld.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SErr.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Sound/SoundInterface.h"

using NQuorrel::C3Vector;
using namespace camera;

CAMERAVARS CGCamera::s_vars = {};
// Shared by all cameras. At 0 CollideDistance returns the wanted distance without querying the
// world.
int32_t CGCamera::s_cameraClip = 1;

namespace {

const char* const kViewNames[MAX_CAMERA_VIEWS] = {"FIRST_PERSON", "THIRD_PERSON_A", "THIRD_PERSON_B", "THIRD_PERSON_C",
                                                  "THIRD_PERSON_D"};
// Degrees for views 1 to 4, so view v reads slot v - 1; first person has no slot here or in the
// distances.
const float kDefaultAngles[4] = {0.0f, 20.0f, 30.0f, 0.0f};
const float kDefaultDistances[4] = {5.55f, 5.55f, 13.88f, 13.88f};
constexpr float kDefaultNearClip = 0.1111111f;
constexpr float kDefaultFarClip = 277.77777f;
constexpr float kFieldOfView = 1.5707964f;
constexpr uint32_t kObjectEyeHeight = 21;

// Seconds an easing takes when it starts from rest; the setters below scale it when one is already
// running.
float SmoothingRate() { return CGCamera::VarFloat(CGCamera::s_vars.cameraSmoothingRate, 0.5f); }

}  // namespace

// ---- shared pieces ----

namespace camera {

float WrapTwoPi(float angle) {
  // An infinite or NaN angle becomes 0 here, so it can't spread into the stored yaw.
  if (!std::isfinite(angle)) return 0.0f;
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0.0f) angle += kTwoPi;
  // Adding a full turn to a tiny negative angle can round to exactly 2pi; this keeps the result
  // below it.
  return angle >= kTwoPi ? 0.0f : angle;
}

float WrapPi(float angle) {
  angle = WrapTwoPi(angle);
  // Gives the signed turn: 3.5 becomes about -2.78, the shorter way round.
  return angle > kPi ? angle - kTwoPi : angle;
}

float EaseValue(const CameraEasing& easing, float current, uint32_t now) {
  if (easing.start == 0) return easing.target;
  // The signed difference keeps working when the millisecond clock wraps. It is negative while a
  // delayed easing waits for its start, and the current value then holds.
  int32_t elapsed = int32_t(now - easing.start);
  if (elapsed < 0) return current;
  float f = easing.duration > 0.0f ? float(elapsed) * 0.001f / easing.duration : 1.0f;
  if (f >= 1.0f) return easing.target;
  // Halfway through, the cosine is 0 and the value is the midpoint: from 5.55 to 13.88 over 0.5 s,
  // 250 ms gives 9.715. Both ends have zero speed.
  return easing.startValue + (easing.target - easing.startValue) * (1.0f - std::cos(kPi * f)) * 0.5f;
}

// The camera's lookups come between messages as well as inside them (transports
// boarded while a movement block applies): the plain table lookup.
CGObject_C* FindObject(uint64_t guid) { return ClntObjMgrFindObject(guid); }

bool ModelReady(const CGObject_C* object) { return object->m_model && ObjectModelIsLoaded(object->m_model, 1); }

void SetCameraAlpha(uint8_t alpha) {
  if (CameraWorldFrame().setCameraAlpha) CameraWorldFrame().setCameraAlpha(alpha);
}

}  // namespace camera

// ---- variables and the collision switch ----

float CGCamera::VarFloat(CVar* var, float fallback) { return var ? var->m_floatValue : fallback; }

void CGCamera::LookupVars() {
  static const char* const kAngles[4] = {"cameraAngleA", "cameraAngleB", "cameraAngleC", "cameraAngleD"};
  static const char* const kDistances[4] = {"cameraDistanceA", "cameraDistanceB", "cameraDistanceC", "cameraDistanceD"};
  // A variable not registered yet stays null, and VarFloat answers with the fallback until this
  // lookup runs again.
  s_vars.nearclip = CVar_Lookup("nearclip");
  s_vars.farclip = CVar_Lookup("farclip");
  s_vars.mouseInvertYaw = CVar_Lookup("mouseInvertYaw");
  s_vars.mouseInvertPitch = CVar_Lookup("mouseInvertPitch");
  s_vars.camerasmooth = CVar_Lookup("camerasmooth");
  s_vars.cameraSmoothingRate = CVar_Lookup("cameraSmoothingRate");
  s_vars.cameraLinearSpeed = CVar_Lookup("cameraLinearSpeed");
  s_vars.cameraAngularSpeed = CVar_Lookup("cameraAngularSpeed");
  for (uint32_t i = 0; i < 4; ++i) {
    s_vars.cameraAngle[i] = CVar_Lookup(kAngles[i]);
    s_vars.cameraDistance[i] = CVar_Lookup(kDistances[i]);
  }
}

int32_t CGCamera::CameraClipCommand(const char*, const char* arguments) {
  if (arguments && *arguments)
    s_cameraClip = SStrToInt(arguments) != 0 ? 1 : 0;
  else
    s_cameraClip = !s_cameraClip;
  return 1;
}

// ---- life ----

CGCamera::CGCamera() : CSimpleCamera(kDefaultNearClip, kDefaultFarClip, kFieldOfView) {
  // Must come first: the clip planes, the distance and ResetView below all read s_vars.
  LookupVars();
  m_nearClip = VarFloat(s_vars.nearclip, kDefaultNearClip);
  m_farClip = VarFloat(s_vars.farclip, kDefaultFarClip);
  m_distance = VarFloat(s_vars.cameraDistance[0], kDefaultDistances[0]);
  m_distanceEase.target = m_distance;
  // View 1 is current from the start, so ResetView(-1) also applies that view's values to the
  // easings.
  m_flags = 1 | FLAG_PITCH_SETTLED;
  ResetView(-1);
  ConsoleCommandRegister("cameraClip", CameraClipCommand, 0, nullptr);
  SetTarget(nullptr);
}

CGCamera::~CGCamera() {
  // Drops the running shakes through the null branch of SetTarget.
  SetTarget(nullptr);
  ReleaseModelCamera();
  ConsoleCommandUnregister("cameraClip");
}

// ---- easing ----

void CGCamera::SetDistanceTarget(float d, uint32_t now) {
  CameraEasing& e = m_distanceEase;
  // Also keeps the division below from a zero divisor.
  if (std::fabs(d - e.target) < kEpsilon) return;
  // Scaled by the way left over the change of target, read before the target is overwritten. At
  // rest the ratio is 1. Halfway from 5 to 13, at 9, a return to 5 gives 4 / 8, half the smoothing
  // time.
  e.duration = std::fabs((d - m_distance) / (d - e.target)) * SmoothingRate();
  // This is now a wanted change, so UpdateMotions lets it win over a zoom instead of treating it
  // as the way back from a wall.
  m_flags &= ~FLAG_PULLED_IN;
  e.start = now;
  e.startValue = m_distance;
  e.target = d;
}

void CGCamera::SetPitchTarget(float p, float delay, uint32_t now) {
  CameraEasing& e = m_pitchEase;
  if (std::fabs(p - e.target) < kEpsilon) return;
  m_flags &= ~FLAG_PITCH_SETTLED;
  e.duration = std::fabs((p - m_pitch) / (p - e.target)) * SmoothingRate();
  // A delay puts the start in the future: 1.5 means now + 1500, and EaseValue holds the current
  // pitch until then.
  e.start = now + uint32_t(int32_t(delay * 1000.0f));
  e.startValue = m_pitch;
  e.target = p;
}

void CGCamera::SetYawTarget(float y, float delay, uint32_t now) {
  CameraEasing& e = m_yawEase;
  float c = m_yawOffset;
  // The short way round: the target moves a full turn toward the current offset.
  if (std::fabs(y - c) > kPi) y += y > c ? -kTwoPi : kTwoPi;
  // Tested after the turn is adjusted. With c = 6.0 and y = 0.2, y becomes about 6.48, a step of
  // 0.48 forward instead of 5.8 back.
  if (y == e.target) return;
  e.duration = std::fabs((y - c) / (y - e.target)) * SmoothingRate();
  e.start = now + uint32_t(int32_t(delay * 1000.0f));
  e.startValue = c;
  e.target = y;
}

// ---- views ----

void CGCamera::SetView(uint32_t view) {
  BRASK_VALIDATE(view < MAX_CAMERA_VIEWS, "newView < MAX_CAMERA_VIEWS");
  // Choosing the current view again ends its easings: with start 0, EaseValue answers the target
  // on the next step. ResetView relies on this to skip the glide.
  if (view == GetView()) {
    m_distanceEase.start = 0;
    m_yawEase.start = 0;
    if (!(m_flags & FLAG_PITCH_SETTLED)) m_pitchEase.start = 0;
    return;
  }
  // A fixed field of view locks the view; SetFixedFieldOfView has to clear the flag before it can
  // leave first person.
  if (m_flags & FLAG_FIXED_FOV) return;
  SysMsgPrintf(SYSMSG_INFO, SYSMSG_CAT_UI, "Camera view %s", kViewNames[view]);
  m_flags = (m_flags & ~FLAG_VIEW_MASK) | view;
  uint32_t now = CameraWorldNow();
  const CameraView& v = m_views[view];
  SetDistanceTarget(v.distance, now);
  SetPitchTarget(v.pitch, 0.0f, now);
  SetYawTarget(v.yawOffset, 0.0f, now);
}

void CGCamera::ResetView(int32_t view) {
  if (view < 0) {
    for (uint32_t v = 0; v < MAX_CAMERA_VIEWS; ++v) ResetView(int32_t(v));
    return;
  }
  BRASK_VALIDATE(uint32_t(view) < MAX_CAMERA_VIEWS, "view < MAX_CAMERA_VIEWS");
  CameraView& v = m_views[view];
  // First person keeps these zeros; the other views then take distance and pitch from their
  // variables, while the yaw offset stays 0.
  v = CameraView();
  if (view > 0) {
    v.distance = VarFloat(s_vars.cameraDistance[view - 1], kDefaultDistances[view - 1]);
    v.pitch = VarFloat(s_vars.cameraAngle[view - 1], kDefaultAngles[view - 1]) * kDegrees;
  }
  if (uint32_t(view) != GetView()) return;
  // The current view takes its new values at once.
  uint32_t now = CameraWorldNow();
  SetDistanceTarget(v.distance, now);
  SetPitchTarget(v.pitch, 0.0f, now);
  SetYawTarget(v.yawOffset, 0.0f, now);
  SetView(uint32_t(view));
}

void CGCamera::SaveView(uint32_t view) {
  // First person keeps its fixed values: there is nothing to store.
  if (view == 0 || view >= MAX_CAMERA_VIEWS) return;
  // Stores the targets, not the current values, so saving during an easing or while a wall holds
  // the camera close keeps the view that was asked for.
  m_views[view].distance = m_distanceEase.target;
  m_views[view].pitch = m_pitchEase.target;
  m_views[view].yawOffset = m_yawEase.target;
}

void CGCamera::NextView() {
  if (GetView() < MAX_CAMERA_VIEWS - 1) SetView(GetView() + 1);
}

void CGCamera::PrevView() {
  if (GetView() > 0) SetView(GetView() - 1);
}

void CGCamera::SetFixedFieldOfView(uint32_t degrees) {
  if (degrees == 0) {
    m_fov = kFieldOfView;
    // Cleared before SetView, which would otherwise refuse the change.
    m_flags &= ~FLAG_FIXED_FOV;
    SetView(1);
    return;
  }
  // Runs before the flag is set, for the same reason.
  SetView(0);
  m_pitch = 0.0f;
  // The projection takes an angle below half a turn.
  m_fov = float(degrees < 179 ? degrees : 179) * kDegrees;
  m_flags |= FLAG_FIXED_FOV;
}

void CGCamera::ClampAngles() {
  if (m_pitch > kPitchLimit) m_pitch = kPitchLimit;
  if (m_pitch < -kPitchLimit) m_pitch = -kPitchLimit;
  m_yaw = WrapTwoPi(m_yaw);
}

// ---- the target ----

void CGCamera::SetTarget(CGObject_C* object) {
  if (!object) {
    m_target = 0;
    m_relativeTo = 0;
    ClearShakes();
    return;
  }
  m_target = object->GetGUID();
  // The facing seen last is kept as the follow step reads it: relative to the
  // transport.
  if (object->IsA(TYPEMASK_UNIT)) SetTransport(static_cast<CGUnit_C*>(object)->m_move.m_transportGUID);
  // Needs the transport set just above, since TransportFacing depends on it.
  m_lastTargetFacing = WrapTwoPi(object->GetFacing() - TransportFacing());
  if (ModelReady(object)) {
    MeasureTarget(object);
    Update();
  } else {
    // The old height belongs to another object; the clear flag makes the per-frame steps measure
    // again until the model has loaded.
    m_flags &= ~FLAG_MEASURED;
  }
}

int32_t CGCamera::MeasureTarget(CGObject_C* object) {
  if (!ModelReady(object)) return 0;
  m_flags |= FLAG_MEASURED;
  if (object->IsA(TYPEMASK_UNIT)) {
    // Slightly below the model's top, and lowered to just above the eyes if that is less: a height
    // of 2.0 at scale 1 gives 1.98, but eyes at 1.7 give about 1.84.
    float height = 0.99f * object->m_modelHeight * object->GetScale();
    C3Vector eye;
    if (ObjectModelHasObjectId(object->m_model, kObjectEyeHeight) &&
        ObjectModelGetEventObjectPosition(object->m_model, kObjectEyeHeight, true, &eye) && eye.z + 0.1388889f < height)
      height = eye.z + 0.1388889f;
    m_targetHeight = height;
    return 1;
  }
  C3Vector centre;
  float bounds = 0.0f;
  if (object->IsA(TYPEMASK_DYNAMICOBJECT) && ObjectModelGetCurrentBounds(object->m_model, &centre, &bounds) &&
      bounds > 0.01f)
    m_targetHeight = 0.99f * bounds;
  else
    m_targetHeight = 2.0f;
  return 1;
}

// ---- the frame ----

void CGCamera::Update() {
  m_nearClip = VarFloat(s_vars.nearclip, kDefaultNearClip);
  m_farClip = VarFloat(s_vars.farclip, kDefaultFarClip);
  uint32_t now = CameraWorldNow();
  CGObject_C* target = nullptr;
  // A model camera overrides the views; the target is then looked up only for the shakes and may
  // be missing.
  if (m_modelCamera || m_model) {
    UpdateModelCamera();
    target = FindObject(m_target);
  } else {
    target = FindObject(m_target);
    if (!target) return;
    if (m_flags & FLAG_FIXED_FOV) {
      SetCameraAlpha(0);
      UpdateFirstPerson(target);
    } else if (GetView() != 0) {
      UpdateFollow(target, now);
    } else if (m_distance > kFirstPersonDistance) {
      // First person entered from further out glides in with the follow step. Once near enough,
      // the distance drops to 0, so later calls go straight to the first-person step.
      UpdateFollow(target, now);
      if (m_distance <= kFirstPersonDistance) {
        SetCameraAlpha(0);
        m_distance = 0.0f;
        UpdateFirstPerson(target);
      }
    } else {
      UpdateFirstPerson(target);
    }
  }
  if (target) UpdateShakes(target, now);
  uint32_t liquid = CameraWorldLiquidAtPoint(m_position);
  // The sound is told on the first pass and then only when the liquid changes.
  if (!(m_flags & FLAG_UNDERWATER_SENT) || liquid != m_liquidSent) {
    SoundInterfaceSetUnderwater(liquid != CAMERA_NO_LIQUID);
    m_liquidSent = liquid;
    m_flags |= FLAG_UNDERWATER_SENT;
  }
}

void CGCamera::UpdateFirstPerson(CGObject_C* target) {
  BRASK_VALIDATE(target, "target");
  // With no model loaded yet the camera stays where it was and tries again on the next call.
  if (!(m_flags & FLAG_MEASURED) && !MeasureTarget(target)) return;
  m_position = target->GetPosition() + C3Vector(0.0f, 0.0f, m_targetHeight);
  if (IsFreeLook())
    SetFacing(m_yaw, m_pitch, m_roll);
  else
    SetFacing(WrapTwoPi(target->GetFacing() - TransportFacing()), m_pitch, 0.0f);
  // Stops what a view change started, as this step doesn't use the easings.
  m_distanceEase.start = 0;
  m_pitchEase.start = 0;
  m_yawEase.start = 0;
}

float CGCamera::SmoothFacing(float facing, bool moved) {
  if (moved && (!s_vars.camerasmooth || s_vars.camerasmooth->m_intValue)) {
    // Turns by a fixed step per call, not per unit of time: at most 0.26 radians, then 0.09 when
    // close. A difference of 0.2 takes two steps of 0.09, then snaps over the last 0.02. A target
    // that hasn't moved snaps at once.
    float diff = WrapPi(facing - m_lastTargetFacing);
    const float kFast = 0.2617994f, kSlow = 0.09f;
    if (diff > kFast)
      m_lastTargetFacing += kFast;
    else if (diff < -kFast)
      m_lastTargetFacing -= kFast;
    else if (diff > kSlow)
      m_lastTargetFacing += kSlow;
    else if (diff < -kSlow)
      m_lastTargetFacing -= kSlow;
    else
      m_lastTargetFacing = facing;
    m_lastTargetFacing = WrapTwoPi(m_lastTargetFacing);
  } else {
    m_lastTargetFacing = facing;
  }
  return m_lastTargetFacing;
}

void CGCamera::SetupProjectionAndView(const NQuorrel::CRect& rect) {
  // An empty frame keeps the last aspect: the projection needs a positive one.
  float height = rect.maxy - rect.miny;
  float aspect = height != 0.0f ? (rect.maxx - rect.minx) / height : 0.0f;
  if (aspect > 0.0f && std::isfinite(aspect)) m_aspect = aspect;
  NQuorrel::C44Matrix projection, view;
  GxuXformCreateProjection(m_fov, m_aspect, m_nearClip, m_farClip, &projection);
  GxXformSetProjection(projection);
  GxuXformCreateLookAt(C3Vector(), GetForward(), GetUp(), &view);
  GxXformSetView(view);
}
