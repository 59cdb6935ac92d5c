// The cinematic camera: a camera animated inside a model file, placed in the world
// and followed instead of the target.
#include <cmath>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "Camera/Camera.h"
#include "Camera/CameraInternal.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelTransform.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"
#include "Services/SysMsg/SysMsg.h"

using NQuorrel::C3Vector;

// Loads the model by name and hands it to the overload below. When it cannot be created, any
// earlier model camera is released too, so a failed call never leaves the old one running.
int32_t CGCamera::SetModelCamera(const char* file, const C3Vector& position, float facing, ANIMDONECALLBACK callback,
                                 void* value) {
  CStatus status;
  HMODEL model = ModelCreate(file, nullptr, &status);
  SysMsgAddStatus(status, SYSMSG_CAT_MODELS);
  if (!model) {
    ReleaseModelCamera();
    return 0;
  }
  int32_t started = SetModelCamera(model, position, facing, callback, value);
  // The overload takes a reference of its own, so the one from ModelCreate is given back whether
  // or not the camera started.
  HandleRelease(model);
  return started;
}

int32_t CGCamera::SetModelCamera(HMODEL model, const C3Vector& position, float facing, ANIMDONECALLBACK callback,
                                 void* value) {
  // The model's own reference first: releasing the old one may drop the same model.
  HandleAddRef(model);
  ReleaseModelCamera();
  m_model = model;
  ModelSetSequenceCallback(m_model, 0, callback, value);
  float c = std::cos(facing), s = std::sin(facing);
  // A turn by facing about z, with the position in the last row: at facing pi/2 the model's x axis
  // (1, 0, 0) becomes (0, 1, 0).
  m_modelPlacement = NQuorrel::C44Matrix(c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, position.x,
                                         position.y, position.z, 1.0f);
  ModelWaitForLoad(m_model, 1);
  // On failure BindModelCamera has already released the model, so nothing is left to undo here.
  if (!BindModelCamera()) return 0;
  StartModelCamera();
  return 1;
}

int32_t CGCamera::BindModelCamera() {
  m_flags |= FLAG_MEASURED;
  m_modelCamera = ModelGetCamera(m_model, 0);
  if (!m_modelCamera) {
    ReleaseModelCamera();
    return 0;
  }
  return 1;
}

void CGCamera::StartModelCamera() {
  if (m_model) ModelSetAnimation(m_model, 0, 8);
}

void CGCamera::UpdateModelCamera() {
  if (!m_model) return;
  // A model still without its camera is bound once loaded. If it holds none, BindModelCamera
  // releases it and later updates stop at the test above.
  if (!m_modelCamera && (!ModelIsLoaded(m_model, 1) || !BindModelCamera())) return;
  if (!ModelAnimate(m_model)) return;
  ModelUpdateCameras(m_model, m_modelPlacement);
  CDataMgr* fields = CameraGetDataMgr(m_modelCamera);
  C3Vector position, target;
  DataMgrGetVector(fields, CAMERA_FIELD_POSITION, &position);
  DataMgrGetVector(fields, CAMERA_FIELD_TARGET, &target);
  float roll = DataMgrGetFloat(fields, CAMERA_FIELD_ROLL);
  m_position = position;
  // A camera at its own target has no direction: it keeps the last one.
  C3Vector direction = target - position;
  float length = direction.Mag();
  // Written as a negated comparison so that a length that is not a number is refused too. The
  // position set above stays in force.
  if (!(length >= 2.3841858e-7f)) return;
  // The roll tilts the up vector in the y-z plane: 0 gives (0, 0, 1), pi/2 gives (0, 1, 0).
  SetDirectionAndUp(direction * (1.0f / length), C3Vector(0.0f, std::sin(roll), std::cos(roll)));
}

// Works from any state, half-bound included. Both handles are nulled, so a second call releases
// nothing twice.
void CGCamera::ReleaseModelCamera() {
  if (m_modelCamera) HandleRelease(m_modelCamera);
  if (m_model) HandleRelease(m_model);
  m_modelCamera = nullptr;
  m_model = nullptr;
  m_flags &= ~FLAG_MEASURED;
}
