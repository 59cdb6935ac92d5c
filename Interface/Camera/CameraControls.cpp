// The camera's view motions (zoom, turning and tilting the view over time) and free
// look with the mouse, which can also steer the character.
#include "Camera/CameraControls.h"

#include <cmath>

#include "Base/ScreenUnits.h"
#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "Camera/Camera.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "Camera/InputControl.h"
#include "Evt/EvtApi.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitNamePlates.h"

namespace {

const float kTwoPi = 6.2831855f;
const float kPi = 3.1415927f;
const float kDegrees = 0.017453292f;
// One smoothing period swings the camera back by pi radians.
const float kInversePi = 0.31830987f;
// Mouse look: radians per normalised unit of motion.
const float kYawPerUnit = 0.0019634955f;
const float kPitchPerUnit = 0.002617994f;

// Two bits per motion in the flag word: active, and stop requested.
uint32_t ActiveBit(uint32_t motion) { return 1u << (2 * motion); }
uint32_t StopBit(uint32_t motion) { return 2u << (2 * motion); }
bool Active(uint32_t flags, uint32_t motion) { return (flags & ActiveBit(motion)) != 0; }

float WrapTwoPi(float angle) {
  angle = std::fmod(angle, kTwoPi);
  return angle < 0.0f ? angle + kTwoPi : angle;
}

// Whole milliseconds of a motion over yards at the given speed, within the clock's range.
uint32_t MotionMs(float yards, float speed) {
  double ms = double(yards) * 1000.0 / double(speed);
  if (!(ms > 0.0)) return 0;
  return ms >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(ms);
}

CGObject_C* Target(uint64_t guid) { return guid ? ClntObjMgrFindObject(guid) : nullptr; }

}  // namespace

void CGCamera::StartMotion(uint32_t motion, uint32_t time, uint32_t duration) {
  BRASK_ASSERT(motion < NUM_CAMERA_MOTIONS);
  // First person has no view motions.
  if (GetView() == 0) return;
  m_motionFlags |= ActiveBit(motion);
  m_motionLast[motion] = time;
  m_motionEnd[motion] = duration ? time + duration : 0;
}

void CGCamera::StopMotion(uint32_t motion, uint32_t time) {
  BRASK_ASSERT(motion < NUM_CAMERA_MOTIONS);
  if (!Active(m_motionFlags, motion)) return;
  m_motionStop[motion] = time;
  m_motionFlags |= StopBit(motion);
}

void CGCamera::ZoomIn(float yards, uint32_t time) {
  uint32_t duration = MotionMs(yards, VarFloat(s_vars.cameraLinearSpeed, 8.33f));
  if (Active(m_motionFlags, MOTION_OUT)) StopMotion(MOTION_OUT, time);
  if (Active(m_motionFlags, MOTION_IN) && m_motionEnd[MOTION_IN])
    m_motionEnd[MOTION_IN] += duration;
  else
    StartMotion(MOTION_IN, time, duration);
}

void CGCamera::ZoomOut(float yards, uint32_t time) {
  uint32_t duration = MotionMs(yards, VarFloat(s_vars.cameraLinearSpeed, 8.33f));
  if (Active(m_motionFlags, MOTION_IN)) StopMotion(MOTION_IN, time);
  if (Active(m_motionFlags, MOTION_OUT) && m_motionEnd[MOTION_OUT])
    m_motionEnd[MOTION_OUT] += duration;
  else
    StartMotion(MOTION_OUT, time, duration);
}

void CGCamera::UpdateMotions(uint32_t now) {
  const float linear = VarFloat(s_vars.cameraLinearSpeed, 8.33f) * 0.001f;
  const float angular = VarFloat(s_vars.cameraAngularSpeed, 180.0f) * kDegrees;
  for (uint32_t m = 0; m < NUM_CAMERA_MOTIONS; ++m) {
    if (!Active(m_motionFlags, m)) continue;
    if (m_motionEnd[m] && int32_t(now - m_motionEnd[m]) >= 0) StopMotion(m, now);
    int32_t dt;
    if (m_motionFlags & StopBit(m)) {
      dt = int32_t(m_motionStop[m] - m_motionLast[m]);
      if (dt < 0) dt = 0;
      m_motionFlags &= ~(ActiveBit(m) | StopBit(m));
    } else {
      dt = int32_t(now - m_motionLast[m]);
      if (dt < 0) continue;
      m_motionLast[m] = now;
    }
    // A running easing of the same value wins: this step's time is dropped. A wall's
    // pull restarts its easing every frame the camera stays against it (the ground
    // behind a camera turned low): a zoom then moves the target that easing goes to.
    const CameraEasing& fought = m <= MOTION_OUT ? m_distanceEase : m <= MOTION_LEFT ? m_yawEase : m_pitchEase;
    const bool pulledIn = m <= MOTION_OUT && (m_flags & FLAG_PULLED_IN);
    if (fought.start && !pulledIn) continue;
    const float ms = float(dt);
    switch (m) {
      case MOTION_IN:
        m_distanceEase.target = std::fmax(m_distanceEase.target - ms * linear, GetNearClip());
        m_distance = m_distanceEase.target;
        // Zoomed in past the wall, the camera comes in at once.
        if (pulledIn) m_distanceEase.startValue = std::fmin(m_distanceEase.startValue, m_distanceEase.target);
        break;
      case MOTION_OUT:
        m_distanceEase.target = std::fmin(m_distanceEase.target + ms * linear, CAMERA_ZOOM_OUT_LIMIT);
        m_distance = m_distanceEase.target;
        break;
      case MOTION_RIGHT:
        m_yawEase.target += ms * angular * 0.001f;
        if (m_yawEase.target > kTwoPi) m_yawEase.target -= kTwoPi;
        m_yawOffset = m_yawEase.target;
        break;
      case MOTION_LEFT:
        m_yawEase.target -= ms * angular * 0.001f;
        if (m_yawEase.target < 0.0f) m_yawEase.target += kTwoPi;
        m_yawOffset = m_yawEase.target;
        break;
      case MOTION_UP:
        m_pitchEase.target = std::fmin(m_pitchEase.target + ms * angular * 0.00025f, CAMERA_MAX_PITCH);
        m_pitch = m_pitchEase.target;
        break;
      default:
        m_pitchEase.target = std::fmax(m_pitchEase.target - ms * angular * 0.00025f,
                                       GetView() == 0 ? -CAMERA_MAX_PITCH : CAMERA_MIN_FOLLOW_PITCH);
        m_pitch = m_pitchEase.target;
        break;
    }
  }
}

void CGCamera::EnterFreeLook() {
  if (IsFreeLook()) return;
  m_flags |= FLAG_FREELOOK;
  UnitSetNamePlatesMouseDisabled(true);
  if (CSimpleTop::s_instance) CSimpleTop::s_instance->m_showCursorModel = 0;
  EventSetMouseMode(1, 0);
  if (CameraWorldFrame().onFreeLookStart) CameraWorldFrame().onFreeLookStart();
  SysMsgAdd("Camera FREELOOK", SYSMSG_INFO, SYSMSG_CAT_UI);
  m_pitchEase.startValue = m_pitch;
  if (GetView() == 0)
    if (CGObject_C* target = Target(m_target)) m_yaw = target->GetFacing();
  m_freeLookStartYaw = m_yaw;
}

void CGCamera::LeaveFreeLook() {
  if (!IsFreeLook()) return;
  m_flags &= ~FLAG_FREELOOK;
  UnitSetNamePlatesMouseDisabled(false);
  if (CSimpleTop::s_instance) CSimpleTop::s_instance->m_showCursorModel = 1;
  EventSetMouseMode(0, 0);
  if (CameraWorldFrame().onFreeLookEnd) CameraWorldFrame().onFreeLookEnd();
  SysMsgAdd("Camera NORMAL", SYSMSG_INFO, SYSMSG_CAT_UI);
}

void CGCamera::EndMouseLook(bool keep) {
  LeaveFreeLook();
  m_distance = m_distanceEase.target;
  if (GetView() == 0) {
    if (CameraWorldFrame().setCameraAlpha) CameraWorldFrame().setCameraAlpha(0);
    return;
  }
  if (keep) {
    // The camera stays where the mouse turned it.
    m_yawEase.target = m_yaw - m_freeLookStartYaw + m_yawEase.target;
    m_yawOffset = m_yawEase.target;
  } else {
    // Swing back behind the target: pi radians take one smoothing period.
    float b = m_views[GetView()].yawOffset;
    float c = m_yawOffset;
    if (CGObject_C* target = Target(m_target)) c = WrapTwoPi(m_yaw - target->GetFacing());
    m_yawOffset = c;
    // The view's offset a full turn nearer, so the swing takes the short way.
    if (std::fabs(b - c) > kPi) b += b < c ? kTwoPi : -kTwoPi;
    m_yawEase.target = b;
    m_yawEase.startValue = c;
    m_yawEase.duration = std::fabs(c - b) * kInversePi * VarFloat(s_vars.cameraSmoothingRate, 0.5f);
    // Nothing to swing: at rest already (a zero duration would give no value).
    m_yawEase.start = m_yawEase.duration > 0.0f ? MovementNow() : 0;
    if (!m_yawEase.start) m_yawOffset = b;
  }
  m_pitchEase.target = m_pitch;
}

void CGCamera::ToggleMouseMove() {
  if (IsFreeLook())
    EndMouseLook(false);
  else
    EnterFreeLook();
}

void CGCamera::MouseLook(float dx, float dy) {
  float x = 0.0f, y = 0.0f;
  ScreenDiagonalToNorm(dx, dy, &x, &y);
  float yawStep = x * kYawPerUnit;
  float pitchStep = y * kPitchPerUnit;
  m_pitch += VarFloat(s_vars.mouseInvertPitch, 0.0f) != 0.0f ? -pitchStep : pitchStep;
  if (GetView() != 0 && VarFloat(s_vars.mouseInvertYaw, 0.0f) != 0.0f) yawStep = -yawStep;
  m_yaw -= yawStep;
  ClampAngles();
  float facing = m_yaw - m_yawOffset;
  if (facing < 0.0f) facing += kTwoPi;
  if (InputControlExists()) CGInputControl::GetActive()->SetFacingAndPitch(MovementNow(), facing, m_pitch, false);
}

void CGCamera::CommitFacing() {
  float facing = m_yaw - m_yawOffset;
  if (facing < 0.0f) facing += kTwoPi;
  if (InputControlExists()) CGInputControl::GetActive()->SetFacingAndPitch(MovementNow(), facing, m_pitch, true);
}
