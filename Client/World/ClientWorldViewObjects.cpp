// The world view's client objects: each one the world scene sees is drawn, and the
// models of objects that left stay a moment, fading out.
#include <cmath>

#include "BTPLArray.h"
#include "CGObject_C.h"
#include "ClientWorldView.h"
#include "Model/ModelHooks.h"
#include "Movement.h"
#include "ObjectMgrClient.h"
#include "WorldFrameHooks.h"

namespace {

constexpr uint32_t kFadeOutMs = 2000;

struct FADEOUT {
  uint64_t guid;
  HMODEL model;
  NQuorrel::C44Matrix matrix;
  float scale;
  uint32_t start;
  uint8_t alpha;
};

TSGrowableArray<FADEOUT> s_fadeOuts;

NQuorrel::C44Matrix CameraRelative(NQuorrel::C44Matrix matrix, const NQuorrel::C3Vector& eye) {
  matrix.d0 -= eye.x;
  matrix.d1 -= eye.y;
  matrix.d2 -= eye.z;
  return matrix;
}

void Release(HMODEL model) {
  if (model && ModelHooks().modelRelease) ModelHooks().modelRelease(model);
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

void CGWorldFrame::AddFadeOutObject(CGObject_C* object, uint8_t alpha) {
  if (!object || !object->m_model) return;
  uint64_t guid = object->GetGUID();
  for (uint32_t i = 0; i < s_fadeOuts.Count(); ++i)
    if (s_fadeOuts[i].guid == guid) return;
  FADEOUT fade;
  fade.guid = guid;
  fade.model = object->GetModel();
  object->GetWorldMatrix(&fade.matrix);
  fade.scale = object->GetRenderScale();
  fade.start = MovementNow();
  fade.alpha = alpha;
  *s_fadeOuts.New() = fade;
}

void CGWorldFrame::RenderFadeOutObjects() {
  const MODELHOOKS& models = ModelHooks();
  NQuorrel::C3Vector eye = WorldFrameCameraPosition();
  NQuorrel::C3Vector forward = WorldFrameCameraForward();
  uint32_t now = MovementNow();
  for (uint32_t i = 0; i < s_fadeOuts.Count();) {
    FADEOUT& fade = s_fadeOuts[i];
    int32_t elapsed = int32_t(now - fade.start);
    if (elapsed > int32_t(kFadeOutMs)) {
      Release(fade.model);
      s_fadeOuts[i] = s_fadeOuts[s_fadeOuts.Count() - 1];
      s_fadeOuts.SetCount(s_fadeOuts.Count() - 1);
      continue;
    }
    float a = (1.0f - float(elapsed > 0 ? elapsed : 0) * 0.0005f) * float(fade.alpha) / 255.0f;
    a = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
    if (models.modelSetAlpha) models.modelSetAlpha(fade.model, uint8_t(a * 255.0f));
    if (models.modelSetWorldTransform)
      models.modelSetWorldTransform(fade.model, CameraRelative(fade.matrix, eye), fade.scale, eye, forward, -1);
    if (models.modelAddToScene) models.modelAddToScene(fade.model, 0);
    ++i;
  }
}

void CGWorldFrame::ClearFadeOutObjects() {
  for (uint32_t i = 0; i < s_fadeOuts.Count(); ++i) Release(s_fadeOuts[i].model);
  s_fadeOuts.Clear();
}

uint32_t CGWorldFrame::FadeOutCount() { return s_fadeOuts.Count(); }
