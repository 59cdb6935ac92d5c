// The world's per-object calls into the world frame: drawing a client object
// (which records its model as a picking candidate), and the objects' collision
// handed to the world's segment queries.
#include "WorldFramePickRender.h"

#include "CGObject_C.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "WorldFrameHooks.h"
#include "WorldFramePick.h"
#include "WorldQuery.h"

namespace {

NQuorrel::C44Matrix CameraRelative(NQuorrel::C44Matrix matrix, const NQuorrel::C3Vector& eye) {
  matrix.d0 -= eye.x;
  matrix.d1 -= eye.y;
  matrix.d2 -= eye.z;
  return matrix;
}

}  // namespace

int32_t ObjectRenderCallback(CGWorldFrame* frame, uint32_t pass, uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->IsDisabled() || !object->IsReadyToRender() || !object->m_model) return 1;
  object->CheckModelLoaded();
  object->CheckModelFullyLoaded();
  if (!ObjectModelAnimate(object->m_model)) return 1;
  object->OnAnimate();
  if (!object->UpdateModelPosition(pass)) return 1;
  object->UpdateFrame();
  // The frame's steps may have given the object another model or none.
  if (!object->m_model) return 1;
  NQuorrel::C44Matrix matrix;
  object->GetWorldMatrix(&matrix);
  object->SetModelWorldTransform(CameraRelative(matrix, WorldFrameCameraPosition()));
  // The events its animation crossed (footsteps, swings, releases) happen where the
  // object stands in the world.
  ObjectModelUpdateEvents(object->m_model, matrix);
  object->OnTransformApplied();
  // Without a world frame (the objects drawn on their own) nothing is picked.
  if (frame) CWorldPick(frame).AddCandidate(object->m_model, guid, object->GetRenderScale());
  ObjectModelAddToScene(object->m_model, 0);
  object->OnRendered();
  return 1;
}

void WorldFrameObjectVisible(uint32_t state, const uint32_t ownerValues[3]) {
  if (state != 1) return;
  ObjectRenderCallback(CGWorldFrame::GetCurrent(), state, uint64_t(ownerValues[0]) | uint64_t(ownerValues[1]) << 32);
}

bool WorldViewEntityQuery(uint32_t v0, uint32_t v1, uint32_t, CEntityQueryRecord* record, uint32_t flags) {
  return ObjectCollisionCallback(uint64_t(v0) | uint64_t(v1) << 32, flags, record) != 0;
}
