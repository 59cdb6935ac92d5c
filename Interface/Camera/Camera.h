// The game camera the world frame draws through. It follows a target object (the
// active player as a rule) from behind, at the distance and pitch of one of five
// views, turned with the target's facing plus a yaw offset; it eases every change
// of distance, pitch and yaw offset along a cosine curve, pulls in front of world
// geometry that would cut its near plane, fades the target out when close, shakes
// on request, keeps its orientation relative to a transport the target rides, and
// can instead play a camera animated inside a model (cinematics).
//
// Units: yards, radians, milliseconds. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "Camera/CSimpleCamera.h"
#include "Model/Anim/AnimData.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CRect.h"

class CGObject_C;
class CVar;

constexpr uint32_t MAX_CAMERA_VIEWS = 5;
constexpr uint32_t NUM_CAMERA_MOTIONS = 6;

// One running shake of the camera.
struct CameraShake : TSLinkedNode<CameraShake> {
  enum : uint32_t { KIND_PLAIN = 0, KIND_DECAYING = 1 };
  enum : uint32_t { ALONG_FACING = 0, ACROSS_FACING = 1, VERTICAL = 2 };
  uint32_t kind = KIND_PLAIN;
  uint32_t direction = ALONG_FACING;
  float amplitude = 0.0f;
  float frequency = 0.0f;   // cycles per second
  float duration = 0.0f;    // seconds
  float timeOffset = 0.0f;  // seconds
  float decay = 0.0f;
  uint32_t start = 0;  // ms
};
typedef TSList<CameraShake> CameraShakeList;

// One value eased from a start value to a target; start 0 means at rest.
struct CameraEasing {
  uint32_t start = 0;
  float duration = 0.0f;  // seconds
  float target = 0.0f;
  float startValue = 0.0f;
};

struct CameraView {
  float distance = 0.0f;
  float pitch = 0.0f;
  float yawOffset = 0.0f;
};

// The camera's configuration variables, looked up by name when a camera is made (a
// variable not registered reads as its default).
struct CAMERAVARS {
  CVar* nearclip;
  CVar* farclip;
  CVar* mouseInvertYaw;
  CVar* mouseInvertPitch;
  CVar* camerasmooth;
  CVar* cameraSmoothingRate;
  CVar* cameraLinearSpeed;
  CVar* cameraAngularSpeed;
  CVar* cameraAngle[4];     // cameraAngleA-D, degrees
  CVar* cameraDistance[4];  // cameraDistanceA-D
};

class CGCamera : public CSimpleCamera {
public:
  enum : uint32_t {
    FLAG_VIEW_MASK = 0x7,
    FLAG_FREELOOK = 0x8,
    FLAG_PITCH_SETTLED = 0x10,
    FLAG_UNDERWATER_SENT = 0x20,
    FLAG_MEASURED = 0x40,
    FLAG_FIXED_FOV = 0x80,
    // The distance easing is the way back out from a wall's pull, not a view's change.
    FLAG_PULLED_IN = 0x100,
  };
  enum : uint32_t { MOTION_IN = 0, MOTION_OUT, MOTION_RIGHT, MOTION_LEFT, MOTION_UP, MOTION_DOWN };

  CGCamera();
  ~CGCamera() override;

  // Rows turned about z by the facing of the transport the camera rides.
  NQuorrel::C3Vector GetForward() const override;
  NQuorrel::C3Vector GetLeft() const override;
  NQuorrel::C3Vector GetUp() const override;

  // The followed object (null: none; shakes dropped).
  void SetTarget(CGObject_C* object);
  // The per-frame step, before each world update.
  void Update();
  // Aspect from the rectangle; the device's projection and its view from the origin
  // along forward (the world is drawn relative to the camera position).
  void SetupProjectionAndView(const NQuorrel::CRect& rect);
  // The transport the orientation is relative to (0: the world).
  void SetTransport(uint64_t transport);
  // A CameraShakes row felt from a world point.
  void AddShake(uint32_t shakeId, const NQuorrel::C3Vector& point);

  void SetView(uint32_t view);
  // view < 0: all five.
  void ResetView(int32_t view);
  void SaveView(uint32_t view);
  void NextView();
  void PrevView();
  // Whole degrees; 0 restores pi/2 and view 1, anything else first person locked.
  void SetFixedFieldOfView(uint32_t degrees);

  // The cinematic camera of a model file: 1 when bound and started.
  int32_t SetModelCamera(const char* file, const NQuorrel::C3Vector& position, float facing, ANIMDONECALLBACK callback,
                         void* value);
  // The same with a model already made; the camera keeps a reference of its own.
  int32_t SetModelCamera(HMODEL model, const NQuorrel::C3Vector& position, float facing, ANIMDONECALLBACK callback,
                         void* value);
  void StartModelCamera();
  void ReleaseModelCamera();

  // Easing targets (now in ms; delays in seconds).
  void SetDistanceTarget(float distance, uint32_t now);
  void SetPitchTarget(float pitch, float delay, uint32_t now);
  void SetYawTarget(float yawOffset, float delay, uint32_t now);

  // View motions, free look and mouse look (the camera controls).
  void StartMotion(uint32_t motion, uint32_t time, uint32_t duration);
  void StopMotion(uint32_t motion, uint32_t time);
  void ZoomIn(float yards, uint32_t time);
  void ZoomOut(float yards, uint32_t time);
  void UpdateMotions(uint32_t now);
  void EnterFreeLook();
  void LeaveFreeLook();
  void EndMouseLook(bool keep);
  void ToggleMouseMove();
  void MouseLook(float dx, float dy);
  void CommitFacing();

  uint32_t GetView() const { return m_flags & FLAG_VIEW_MASK; }
  bool IsFreeLook() const { return (m_flags & FLAG_FREELOOK) != 0; }
  uint64_t GetTarget() const { return m_target; }
  uint32_t GetFlags() const { return m_flags; }
  const NQuorrel::C3Vector& GetPosition() const { return m_position; }
  float GetNearClip() const { return m_nearClip; }
  float GetFarClip() const { return m_farClip; }

  // The pieces of the per-frame step.
  int32_t MeasureTarget(CGObject_C* object);
  void UpdateFirstPerson(CGObject_C* target);
  void UpdateFollow(CGObject_C* target, uint32_t now);
  void UpdateShakes(CGObject_C* target, uint32_t now);
  void UpdateModelCamera();
  int32_t BindModelCamera();
  float SmoothFacing(float facing, bool moved);
  float CollideDistance(const NQuorrel::C3Vector& p);
  float ClipDistanceToWorld(float x, const NQuorrel::C3Vector& p);
  // Pitch to +-1.553343, yaw into 0..2pi.
  void ClampAngles();
  void ClearShakes();
  // The facing of the transport the camera rides (0 without one).
  float TransportFacing() const;

  // The variables' values (defaults when a variable is not registered).
  static float VarFloat(CVar* var, float fallback);
  static void LookupVars();
  // The console command "cameraClip": an argument sets the collision switch, none
  // toggles it.
  static int32_t CameraClipCommand(const char* command, const char* arguments);

  static CAMERAVARS s_vars;
  static int32_t s_cameraClip;

  HMODEL m_model = nullptr;
  HCAMERA m_modelCamera = nullptr;
  NQuorrel::C44Matrix m_modelPlacement;
  uint64_t m_target = 0;
  float m_targetHeight = 0.0f;
  uint32_t m_flags = 0;
  uint64_t m_relativeTo = 0;
  CameraView m_views[MAX_CAMERA_VIEWS];
  float m_distance = 0.0f;
  float m_yaw = 0.0f;
  float m_pitch = 0.0f;
  float m_roll = 0.0f;
  float m_yawOffset = 0.0f;
  float m_freeLookStartYaw = 0.0f;
  uint32_t m_motionFlags = 0;
  uint32_t m_motionLast[NUM_CAMERA_MOTIONS] = {};
  uint32_t m_motionStop[NUM_CAMERA_MOTIONS] = {};
  uint32_t m_motionEnd[NUM_CAMERA_MOTIONS] = {};
  NQuorrel::C3Vector m_lastTargetPosition;
  float m_lastTargetFacing = 0.0f;
  CameraEasing m_distanceEase;
  CameraEasing m_pitchEase;
  CameraEasing m_yawEase;
  int32_t m_viewStep = 1;
  uint32_t m_liquidSent = 0;
  CameraShakeList m_shakes;
};

// The world frame's camera for the object code: the followed object, the transport
// it rides, the shakes of a CameraShakes id and of a SpellEffectCameraShakes row,
// and an aura's camera effect (SetFixedFieldOfView: 0 resets it). Each does nothing
// (or answers 0) while there is no camera.
uint64_t CameraActiveTarget();
// The camera's position; false while there is no camera.
bool CameraActivePosition(NQuorrel::C3Vector* position);
void CameraActiveSetTransport(uint64_t transport);
void CameraActiveAddShake(int32_t shakeId, const NQuorrel::C3Vector& point);
void CameraActivePlayEffectShakes(int32_t row, const NQuorrel::C3Vector& point);
void CameraActiveSetFixedFieldOfView(uint32_t degrees);
