// The small queries and switches of an instance, forwarded to the owner of each
// piece: the animation, the light interface, the emitters.
#include "Gx/GxuLight.h"
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

// Runs once the model is loaded, so the call takes the direct path instead of queuing again. Byte
// 0 is where ModelSetMotionBlending put the switch.
void ReplayMotionBlending(HMODEL model, const MODELOPARGS& a) { ModelSetMotionBlending(model, a.ints.b[0]); }

// Null both while the model loads and when it has no animation, so callers give one fallback
// answer for the two cases.
HANIM LoadedAnim(HMODEL model) {
  CModelUnique* unique;
  return ModelGetUnique(model, &unique) ? unique->m_anim : nullptr;
}

}  // namespace

uint32_t ModelGetNumCameras(HMODEL model) {
  CModelComplex* c = ModelLoadedComplex(model);
  return c ? c->m_cameras.Count() : 0;
}

int32_t ModelIsCameraVisible(HMODEL model, uint32_t index) {
  CModelComplex* c = ModelLoadedComplex(model);
  if (!c || !c->m_anim) return 0;
  // With an order table, index is a place in that table: for the order {2, 0}, index 0 means
  // camera 2 and index 2 is refused. The bound on m_cameras comes after the lookup, so it covers a
  // table entry as well as a plain index.
  if (c->cameraOrder.Count()) {
    if (index >= c->cameraOrder.Count()) return 0;
    index = c->cameraOrder[index];
  }
  // A script may name any number.
  if (index >= c->m_cameras.Count()) return 0;
  return AnimCameraIsVisible(c->m_anim, index) != 0;
}

void ModelEnableLights(HMODEL model, int32_t on) {
  CModelComplex* c = ModelLoadedComplex(model);
  if (!c) return;
  // A light slot may be empty, so each is checked.
  for (uint32_t i = 0; i < c->lights.Count(); ++i)
    if (c->lights[i]) GxuLightSetEnabled(c->lights[i], on ? 1 : 0);
}

void ModelEnumObjects(HMODEL model, MODELENUMCALLBACK callback, void* user) {
  if (HANIM anim = LoadedAnim(model)) AnimEnumObjects(anim, callback, user);
}

int32_t ModelGetSequenceTime(HMODEL model, uint32_t sequence) {
  HANIM anim = LoadedAnim(model);
  return anim ? AnimGetAnimationTime(anim, sequence) : 0;
}

uint32_t ModelGetCurrentSequence(HMODEL model) {
  HANIM anim = LoadedAnim(model);
  // Two fallbacks differ: 0 when there is no animation or it has no sequences, 255 when there are
  // sequences but the current one can't be told.
  if (!anim || !AnimGetNumSequences(anim)) return 0;
  uint8_t sequence = 255;
  if (!AnimGetCurrentSequence(anim, &sequence)) return 255;
  return sequence;
}

void ModelSetMotionBlending(HMODEL model, uint8_t on) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    // The record is zeroed first, so the bytes and ints this operation does not use have known
    // values when copied into the queue.
    MODELOPARGS a{};
    a.ints.b[0] = on;
    ModelQueueOperation(model, MODELOP_SET_MOTION_BLENDING, ReplayMotionBlending, a);
    return;
  }
  // A loaded model without animation ignores the call; nothing is kept for later.
  if (unique->m_anim) AnimEnableObjectSequences(unique->m_anim, on);
}

int32_t ModelGetMotionBlending(HMODEL model) {
  HANIM anim = LoadedAnim(model);
  return anim ? AnimHasObjectSequences(anim) : 0;
}

int32_t ModelHasObjectId(HMODEL model, uint32_t objectId) {
  HANIM anim = LoadedAnim(model);
  return anim ? AnimHasObjectId(anim, objectId) : 0;
}

uint32_t ModelGetNumBoneMatrices(HMODEL model) {
  CModelUnique* unique;
  CModelShared* shared;
  // The count comes from the shared data, so instances of one model agree on it.
  return ModelGetData(model, &unique, &shared) ? shared->numBones : 0;
}

int32_t ModelSetParticlesEnabled(HMODEL model, uint8_t on, uint8_t directChildren) {
  CModelComplex* c = ModelLoadedComplex(model);
  if (!c) return 0;
  ModelEmittersSetEnabled(c, on != 0);
  // Goes one level down, not through the whole tree. A child that yields no complex instance is
  // skipped, not queued, and the result stays 1.
  if (directChildren)
    ModelForEachChild(c, [&](HMODEL child) {
      if (CModelComplex* cc = ModelLoadedComplex(child)) ModelEmittersSetEnabled(cc, on != 0);
    });
  return 1;
}

void ModelSetRibbonsEmitting(HMODEL model, uint8_t on) {
  if (CModelComplex* c = ModelLoadedComplex(model)) ModelRibbonsSetEmitting(c, on != 0);
}

int32_t ModelIsShowingBounds(HMODEL model) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  // One display serves both kinds of bounds and the flag says which is on, so this and
  // ModelIsShowingOtherBounds are never both true for the same state.
  return unique->boundsDisplay && (unique->m_flags & MODELUNIQUE_BOUNDS_SHOWN);
}

int32_t ModelIsShowingOtherBounds(HMODEL model) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  return unique->boundsDisplay && !(unique->m_flags & MODELUNIQUE_BOUNDS_SHOWN);
}

int32_t ModelIsShowingHitTest(HMODEL model) {
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  return (unique->m_flags & MODELUNIQUE_HITTEST_SHOWN) != 0;
}
