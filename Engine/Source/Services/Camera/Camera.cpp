/*
 * Keeps a camera's values in managed fields and turns them into device matrices. World projection
 * looks along target minus position and takes its up vector from the stored yaw and roll, while
 * the two compute functions work from yaw, pitch and distance. Nothing here keeps those two
 * descriptions in step: the caller computes a position or target and stores it itself. The screen
 * projection needs no camera, and the point-to-segment function works from whatever matrices the
 * device holds at the time.
 */
#include "Services/Camera/Camera.h"

#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "SErr.h"
#include "Services/DataMgr/DataMgr.h"

using namespace NQuorrel;

namespace {

class CCamera : public CDataMgr {
public:
  CCamera()
      : CDataMgr(NUM_CAMERA_FIELDS),
        m_position(C3Vector(100.0f, 0.0f, 0.0f)),
        m_target(C3Vector(0.0f, 0.0f, 0.0f)),
        m_distance(100.0f),
        m_farClip(5000.0f),
        m_nearClip(8.0f),
        m_pitch(0.0f),
        m_fov(1.5707964f),
        m_roll(0.0f),
        m_yaw(0.0f) {
    // Ties each member to its field id, through which the DataMgr functions reach it.
    Manage(&m_position, CAMERA_FIELD_POSITION, 0, DATATYPE_VECTOR);
    Manage(&m_target, CAMERA_FIELD_TARGET, 0, DATATYPE_VECTOR);
    Manage(&m_distance, CAMERA_FIELD_DISTANCE, 0, DATATYPE_FLOAT);
    Manage(&m_farClip, CAMERA_FIELD_FARCLIP, 0, DATATYPE_FLOAT);
    Manage(&m_nearClip, CAMERA_FIELD_NEARCLIP, 0, DATATYPE_FLOAT);
    Manage(&m_pitch, CAMERA_FIELD_PITCH, 0, DATATYPE_FLOAT);
    Manage(&m_fov, CAMERA_FIELD_FOV, 0, DATATYPE_FLOAT);
    Manage(&m_roll, CAMERA_FIELD_ROLL, 0, DATATYPE_FLOAT);
    Manage(&m_yaw, CAMERA_FIELD_YAW, 0, DATATYPE_FLOAT);
  }

  TManaged<C3Vector> m_position;
  TManaged<C3Vector> m_target;
  TManaged<float> m_distance;
  TManaged<float> m_farClip;
  TManaged<float> m_nearClip;
  // Angles carry their sine and cosine beside the value, and the functions below read those
  // directly.
  CAngle m_pitch;
  CAngle m_fov;
  CAngle m_roll;
  CAngle m_yaw;
};

// The handle must belong to a camera; the cast does not check the object's type.
CCamera* Checked(HCAMERA camera) {
  BRASK_ASSERT(camera);  // "cameraPtr"
  return static_cast<CCamera*>(HandleGetObject(reinterpret_cast<HOBJECT>(camera)));
}

// The unit direction of yaw and pitch.
C3Vector Direction(const CCamera* c) {
  // Yaw 0 and pitch 0 give (1, 0, 0); a pitch of pi/2 gives (0, 0, 1) for any yaw.
  return C3Vector(c->m_yaw.m_cos * c->m_pitch.m_cos, c->m_yaw.m_sin * c->m_pitch.m_cos, c->m_pitch.m_sin);
}

C3Vector Lerp(const C3Vector& a, const C3Vector& b, float t) {
  return C3Vector(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

}  // namespace

HCAMERA CameraCreate() { return HandleFromObject<HCAMERA>(new CCamera); }

CDataMgr* CameraGetDataMgr(HCAMERA camera) { return Checked(camera); }

HCAMERA CameraDuplicate(HCAMERA source) {
  BRASK_ASSERT(source);  // "srcPtr"
  CCamera* src = Checked(source);
  CCamera* dst = new CCamera;
  auto copyVector = [](TManaged<C3Vector>& to, const TManaged<C3Vector>& from) {
    to.m_callback = nullptr;
    to.m_userValue = 0;
    to.m_priority = 0.0f;
    to.SetData(&from.m_data);
  };
  auto copyFloat = [](TManaged<float>& to, const TManaged<float>& from) {
    // Also used for the angles. The value goes through SetData because a plain write to m_data
    // would leave an angle's sine and cosine at their old values.
    to.m_callback = nullptr;
    to.m_userValue = 0;
    to.m_priority = 0.0f;
    to.SetData(&from.m_data);
  };
  copyVector(dst->m_position, src->m_position);
  copyVector(dst->m_target, src->m_target);
  copyFloat(dst->m_distance, src->m_distance);
  copyFloat(dst->m_nearClip, src->m_nearClip);
  copyFloat(dst->m_farClip, src->m_farClip);
  copyFloat(dst->m_pitch, src->m_pitch);
  copyFloat(dst->m_fov, src->m_fov);
  copyFloat(dst->m_roll, src->m_roll);
  copyFloat(dst->m_yaw, src->m_yaw);
  return HandleFromObject<HCAMERA>(dst);
}

void CameraSetupWorldProjection(HCAMERA camera, const CRect& r) {
  CCamera* c = Checked(camera);
  // Width over height, so the rectangle must have a height other than 0; 800 by 600 gives 1.333.
  float aspect = (r.maxx - r.minx) / (r.maxy - r.miny);
  C44Matrix projection;
  GxuXformCreateProjection(c->m_fov.m_data, aspect, c->m_nearClip.m_data, c->m_farClip.m_data, &projection);
  GxXformSetProjection(projection);
  const C3Vector& p = c->m_position.m_data;
  const C3Vector& t = c->m_target.m_data;
  // Only the difference counts, so moving position and target together leaves the view unchanged.
  // They must differ, or there is no direction to look along.
  C3Vector d(t.x - p.x, t.y - p.y, t.z - p.z);
  // Perpendicular to the heading of the stored yaw: roll 0 gives (0, 0, 1), and yaw 0 with roll
  // pi/2 gives (0, -1, 0). Pitch plays no part.
  C3Vector up(c->m_yaw.m_sin * c->m_roll.m_sin, -c->m_yaw.m_cos * c->m_roll.m_sin, c->m_roll.m_cos);
  C44Matrix view;
  GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), d, up, &view);
  GxXformSetView(view);
}

void CameraSetupScreenProjection(const CRect& r, const C2Vector& offset) {
  float cx = (r.minx + r.maxx) * 0.5f;
  float cy = (r.miny + r.maxy) * 0.5f;
  C44Matrix projection;
  GxuXformCreateOrtho(r.minx - cx, r.maxx - cx, r.miny - cy, r.maxy - cy, -500.0f, 500.0f, &projection);
  projection.Scale(C3Vector(1.0f, 1.0f, -1.0f));
  GxXformSetProjection(projection);
  C44Matrix view;
  // Moves the rectangle's centre to the origin to match the projection. For x from 0 to 800 the
  // centre is 400, so x = 0 lands on -400, the left edge.
  view.Translate(C3Vector(offset.x - cx, offset.y - cy, 0.0f));
  GxXformSetView(view);
}

void CameraScreenPointToSegment(float x, float y, C3Vector* a, C3Vector* b) {
  BRASK_ASSERT(a);
  BRASK_ASSERT(b);
  BRASK_ASSERT(x >= 0 && x <= 1.0f);
  BRASK_ASSERT(y >= 0 && y <= 1.0f);
  C44Matrix view, projection;
  GxXformView(&view);
  GxXformProjection(&projection);
  C3Vector c[8];
  // Corners 0 to 3 are the near face and 4 to 7 the far one. On the near face (0, 0) gives corner
  // 0, (0, 1) corner 1, (1, 1) corner 2 and (1, 0) corner 3; other points are blended by y first,
  // then by x.
  GxuXformFrustumCorners(view, projection, c);
  *a = Lerp(Lerp(c[0], c[1], y), Lerp(c[3], c[2], y), x);
  *b = Lerp(Lerp(c[4], c[5], y), Lerp(c[7], c[6], y), x);
}

// Steps back from the target by the distance and leaves the camera's own position field alone. A
// new camera gives (-100, 0, 0), although its stored position is (100, 0, 0).
void CameraComputePosition(HCAMERA camera, C3Vector* position) {
  CCamera* c = Checked(camera);
  BRASK_ASSERT(position);
  C3Vector e = Direction(c);
  float d = c->m_distance.m_data;
  const C3Vector& t = c->m_target.m_data;
  *position = C3Vector(t.x - d * e.x, t.y - d * e.y, t.z - d * e.z);
}

// The same step forwards from the stored position; the result is not stored in the target field.
void CameraComputeTarget(HCAMERA camera, C3Vector* target) {
  CCamera* c = Checked(camera);
  BRASK_ASSERT(target);
  C3Vector e = Direction(c);
  float d = c->m_distance.m_data;
  const C3Vector& p = c->m_position.m_data;
  *target = C3Vector(p.x + d * e.x, p.y + d * e.y, p.z + d * e.z);
}

void CameraUpdate(HCAMERA camera, uint32_t arg) { DataMgrUpdate(Checked(camera), arg); }
