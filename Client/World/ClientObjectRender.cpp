/*
 * Draws each client object that the world reports visible, by finding it from its GUID, updating
 * its model and adding that to the model scene, with an early return wherever the object cannot be
 * drawn yet.
 */
#include "ClientObjectRender.h"

#include "CGObject_C.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ObjectMgrClient.h"
#include "WorldFrameHooks.h"
#include "WorldMapObjCalls.h"

void ObjectRenderCallback(uint32_t state, const uint32_t ownerValues[3]) {
  if (state != 1) return;
  uint64_t guid = uint64_t(ownerValues[0]) | uint64_t(ownerValues[1]) << 32;
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->IsDisabled() || !object->m_model) return;
  object->CheckModelLoaded();
  object->CheckModelFullyLoaded();
  HMODEL model = object->m_model;
  if (!ModelAnimate(model)) return;
  if (!object->UpdateModelPosition(state)) return;
  object->UpdateFrame();
  NQuorrel::C44Matrix matrix;
  object->GetWorldMatrix(&matrix);
  NQuorrel::C3Vector eye = WorldFrameCameraPosition();
  // Only the translation row becomes camera-relative; rotation and scale stay. An object at x 105
  // seen from x 100 is placed at 5, and the eye is passed along separately.
  matrix.d0 -= eye.x;
  matrix.d1 -= eye.y;
  matrix.d2 -= eye.z;
  ModelSetWorldTransform(model, matrix, object->GetRenderScale(), eye, WorldFrameCameraForward(), -1);
  ModelAddToScene(model, 0);
}

void ClientObjectRenderInstall() {
  WORLDMAPOBJHOOKS hooks = {};
  hooks.objectVisible = ObjectRenderCallback;
  WorldMapObjSetHooks(&hooks);
}

void ClientObjectRenderRemove() { WorldMapObjSetHooks(nullptr); }
