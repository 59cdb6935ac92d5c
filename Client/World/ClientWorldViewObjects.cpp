// The world's client objects: each one the world scene sees is drawn.
#include <cmath>

#include "CGObject_C.h"
#include "ClientWorldView.h"
#include "Model/ModelHooks.h"
#include "ObjectMgrClient.h"
#include "WorldFrameHooks.h"

namespace {

NQuorrel::C44Matrix CameraRelative(NQuorrel::C44Matrix matrix, const NQuorrel::C3Vector& eye) {
  matrix.d0 -= eye.x;
  matrix.d1 -= eye.y;
  matrix.d2 -= eye.z;
  return matrix;
}

}  // namespace

void ObjectRenderCallback(uint32_t pass, uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->IsDisabled() || !object->IsReadyToRender() || !object->m_model) return;
  const MODELHOOKS& models = ModelHooks();
  object->CheckModelLoaded();
  object->CheckModelFullyLoaded();
  if (!models.modelAnimate || !models.modelAnimate(object->m_model)) return;
  object->OnAnimate();
  if (!object->UpdateModelPosition(pass)) return;
  object->UpdateFrame();
  // The frame's steps may have given the object another model or none.
  if (!object->m_model) return;
  NQuorrel::C44Matrix matrix;
  object->GetWorldMatrix(&matrix);
  object->SetModelWorldTransform(CameraRelative(matrix, WorldFrameCameraPosition()));
  object->OnTransformApplied();
  if (models.modelAddToScene) models.modelAddToScene(object->m_model, 0);
  object->OnRendered();
}
