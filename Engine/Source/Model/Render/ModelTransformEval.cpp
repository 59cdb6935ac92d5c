// Evaluating instances into the frame pool. The scratch arrays the runtime writes
// into are heap arrays kept from frame to frame (a file's layer and attachment
// counts must never size a stack array).
#include "Model/Render/ModelTransformEval.h"

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Render/ModelAnimWalk.h"
#include "SErr.h"

namespace {

// Turns an instance's animation state into matrices, colours and layer values for the current
// frame, working down the tree of attached models. Each instance reserves its pool runs, lets the
// animation runtime fill them and the scratch arrays, then copies the layer results into its
// materials. A complex instance next puts each child's world matrix on the matrix stack and
// evaluates it the same way. The layer scratch is shared by the whole tree, so an instance must
// finish with it before its children start; attachment matrices outlive that and are stacked by
// s_attachTop instead.
TSGrowableArray<uint8_t> s_layerAlphas;
TSGrowableArray<int32_t> s_layerTextures;
// Attachment matrices of the instances being evaluated, nested: each complex
// instance takes a run above its parent's and gives it back when done.
TSGrowableArray<C44Matrix> s_attachMatrices;
uint32_t s_attachTop = 0;

// Layers are numbered straight through, material by material: with materials of 2 and 3 layers the
// count is 5, and the second layer of the second material is entry 3. The save, texture and
// restore walks must keep this same order.
uint32_t LayerCount(const MODELARRAYS& arrays) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < arrays.numMaterials; ++i) n += MaterialFromHandle(arrays.materials[i])->layers.Count();
  return n;
}

// Seeds the scratch with the current alphas, so an entry the evaluation does not write goes back
// unchanged. It also grows the texture scratch, which EvaluateAnimated fills without a size check
// of its own.
void SaveLayerAlphas(const MODELARRAYS& arrays, uint32_t n) {
  if (s_layerAlphas.Count() < n) s_layerAlphas.SetCount(n);
  if (s_layerTextures.Count() < n) s_layerTextures.SetCount(n);
  uint32_t k = 0;
  for (uint32_t i = 0; i < arrays.numMaterials; ++i) {
    CMaterial* material = MaterialFromHandle(arrays.materials[i]);
    for (uint32_t j = 0; j < material->layers.Count(); ++j, ++k) s_layerAlphas[k] = material->layers[j].alpha;
  }
}

// Writes back whatever the scratch holds by now, which after AnimEvaluateInstance is the evaluated
// alphas rather than the saved ones.
void RestoreLayerAlphas(const MODELARRAYS& arrays) {
  uint32_t k = 0;
  for (uint32_t i = 0; i < arrays.numMaterials; ++i) {
    CMaterial* material = MaterialFromHandle(arrays.materials[i]);
    for (uint32_t j = 0; j < material->layers.Count(); ++j, ++k) material->layers[j].alpha = s_layerAlphas[k];
  }
}

// An animated texture id replaces a layer's texture only when it names another
// texture; ids the instance does not have are ignored.
void ApplyLayerTextures(const MODELARRAYS& arrays) {
  uint32_t k = 0;
  for (uint32_t i = 0; i < arrays.numMaterials; ++i) {
    CMaterial* material = MaterialFromHandle(arrays.materials[i]);
    for (uint32_t j = 0; j < material->layers.Count(); ++j, ++k) {
      int32_t id = s_layerTextures[k];
      int32_t& current = material->layers[j].stage[0].textureIndex;
      if (id < 0 || uint32_t(id) >= arrays.numTextures) continue;
      // Both indices are checked before either is used on the texture array; a layer with no valid
      // current texture keeps its index even when the animated id is valid.
      if (current < 0 || uint32_t(current) >= arrays.numTextures) continue;
      if (arrays.textures[id].texture != arrays.textures[current].texture) current = id;
    }
  }
}

// A model without bones still takes one matrix. Only the valid bit is changed, since the same word
// holds MODELUNIQUE_COMPLEX, which decides how the instance is cast.
bool ReserveBones(CModelUnique* unique, CModelShared* shared) {
  uint32_t count = shared->numBones ? shared->numBones : 1;
  bool ok = ModelReserveMatrices(count, &unique->boneMatrices);
  unique->m_flags = ok ? unique->m_flags | MODELUNIQUE_BONES_VALID : unique->m_flags & ~MODELUNIQUE_BONES_VALID;
  return ok;
}

bool ReserveTextures(CModelUnique* unique, CModelShared* shared) {
  // With no texture matrices the count is 0 and the reservation answers false, so the valid bit is
  // cleared. Callers therefore have to test numTexBones before reading false as an exhausted pool.
  bool ok = ModelReserveMatrices(shared->numTexBones, &unique->textureMatrices);
  unique->m_flags = ok ? unique->m_flags | MODELUNIQUE_TEXMTX_VALID : unique->m_flags & ~MODELUNIQUE_TEXMTX_VALID;
  return ok;
}

void FillBoneMatrices(CModelUnique* unique, CModelShared* shared) {
  if (!ReserveBones(unique, shared)) return;
  C44Matrix* bones = ModelGetPoolMatrices(unique->boneMatrices);
  uint32_t count = shared->numBones ? shared->numBones : 1;
  // Without animation nothing moves relative to the model, so each bone simply takes the world
  // matrix on the stack top.
  for (uint32_t i = 0; i < count; ++i) bones[i] = MatrixStackTop();
}

// The animated part shared by both layouts; false when the pool is exhausted.
bool EvaluateAnimated(CModelUnique* unique, CModelShared* shared, ANIMEVALDATA& data, const MODELARRAYS& arrays) {
  uint32_t n = LayerCount(arrays);
  SaveLayerAlphas(arrays, n);
  ReserveBones(unique, shared);
  C44Matrix* bones = ModelGetPoolMatrices(unique->boneMatrices);
  if (shared->numBones && !bones) return false;
  // -1 marks a layer without an animated texture, and ApplyLayerTextures skips it; without this
  // reset, ids of the previously evaluated instance would leak in.
  for (uint32_t k = 0; k < n; ++k) s_layerTextures[k] = -1;
  bool textures = ReserveTextures(unique, shared);
  if (shared->numTexBones && !textures) return false;
  data.boneMtx = shared->numBones ? bones : nullptr;
  data.numBones = shared->numBones;
  data.textureMtx = shared->numTexBones ? ModelGetPoolMatrices(unique->textureMatrices) : nullptr;
  data.numTexBones = shared->numTexBones;
  data.pivots = &shared->pivots;
  data.geosetColors = arrays.numGeosetColors ? arrays.geosetColors : nullptr;
  data.layerAlphas = n ? s_layerAlphas.Ptr() : nullptr;
  data.layerTextureIds = n ? s_layerTextures.Ptr() : nullptr;
  AnimEvaluateInstance(unique->m_anim, data);
  return true;
}

void EvaluateAttached(HMODEL child, float scale, const C44Matrix& attachMatrix, bool parentScaled,
                      const C3Vector& eyePosition, const C3Vector& eyeDirection, int32_t poseKey) {
  CModel* model = ModelFromHandle(child);
  CModelUnique* unique = model->Unique();
  if (!unique) return;
  MatrixStackPush();
  MatrixStackSet(attachMatrix);
  MatrixStackScaleUniform(scale);
  // Stored before the evaluation because RunEvents later places this child's events by it.
  MatrixStackGet(unique->worldMatrix);
  // Taken from the parent and handed on by EvaluateComplex, so the flag set at the root reaches
  // each evaluated level below.
  unique->m_flags = parentScaled ? unique->m_flags | MODELUNIQUE_SCALED : unique->m_flags & ~MODELUNIQUE_SCALED;
  ModelEvaluate(unique, model->Shared(), eyePosition, eyeDirection, poseKey);
  if (unique->boundsDisplay) ModelEvaluateDisplay(unique->boundsDisplay);
  if (unique->collisionDisplay) ModelEvaluateDisplay(unique->collisionDisplay);
  MatrixStackPop();
}

void EvaluateSimple(CModelUnique* unique, CModelShared* shared, const C3Vector& eyePosition,
                    const C3Vector& eyeDirection, int32_t poseKey) {
  if (!unique->m_anim) {
    FillBoneMatrices(unique, shared);
    return;
  }
  ANIMEVALDATA data;
  data.position = &eyePosition;
  data.cameraVector = &eyeDirection;
  data.overrideAnimId = poseKey;
  MODELARRAYS arrays = ModelUniqueArrays(unique);
  if (!EvaluateAnimated(unique, shared, data, arrays)) return;
  ApplyLayerTextures(arrays);
  RestoreLayerAlphas(arrays);
}

void EvaluateComplex(CModelComplex* unique, CModelShared* shared, const C3Vector& eyePosition,
                     const C3Vector& eyeDirection, int32_t poseKey) {
  uint32_t points = unique->attachments.Count();
  uint32_t base = s_attachTop;
  if (s_attachMatrices.Count() < base + points) s_attachMatrices.SetCount(base + points);
  // The run may still hold matrices of an instance evaluated earlier.
  for (uint32_t i = 0; i < points; ++i) s_attachMatrices[base + i] = C44Matrix();
  if (!unique->m_anim) {
    FillBoneMatrices(unique, shared);
  } else {
    ANIMEVALDATA data;
    data.lights = &unique->lights;
    data.emitters2 = &unique->emitters2;
    data.ribbons = &unique->ribbons;
    data.attachMtx = points ? &s_attachMatrices[base] : nullptr;
    data.numAttached = points;
    data.position = &eyePosition;
    data.cameraVector = &eyeDirection;
    data.overrideAnimId = poseKey;
    MODELARRAYS arrays = ModelUniqueArrays(unique);
    // s_attachTop has not been raised yet, so leaving here needs no undoing; the attached models
    // are skipped along with their parent.
    if (!EvaluateAnimated(unique, shared, data, arrays)) return;
    // Forgets the earlier visibility answers before the child loop below asks
    // ModelAttachmentVisible again.
    for (uint32_t i = 0; i < unique->attachmentVisible.Count(); ++i) unique->attachmentVisible[i] = 0;
    ApplyLayerTextures(arrays);
    C44Matrix* bones = ModelGetPoolMatrices(unique->boneMatrices);
    uint32_t shapes = unique->hitTestMatrices.Count();
    if (bones && shapes <= shared->numBones) {
      // The hit shapes are the last objects with matrices: with 10 bones and 3 shapes, bones 7 to
      // 9 are copied. The count test above keeps the unsigned subtraction from wrapping. Copies
      // are kept because the pool run stops resolving when the frame ends.
      for (uint32_t i = 0; i < shapes; ++i) unique->hitTestMatrices[i] = bones[shared->numBones - shapes + i];
    }
    // Must come before the child loop, as each animated child overwrites the layer scratch.
    RestoreLayerAlphas(arrays);
  }
  bool scaled = (unique->m_flags & MODELUNIQUE_SCALED) != 0;
  // Children start above this run: a parent with base 0 and 3 points gives its children base 3.
  // Each child restores the top when done, so siblings reuse the same space.
  s_attachTop = base + points;
  for (uint32_t i = 0; i < points; ++i) {
    if (!ModelAttachmentVisible(unique, i)) continue;
    LINKUNIQUELIST& list = unique->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) {
      // A copy: a child's own evaluation may grow the array.
      C44Matrix attach = s_attachMatrices[base + i];
      EvaluateAttached(node->child, node->scale, attach, scaled, eyePosition, eyeDirection, poseKey);
    }
  }
  s_attachTop = base;
}

}  // namespace

void ModelEvaluate(CModelUnique* unique, CModelShared* shared, const C3Vector& eyePosition,
                   const C3Vector& eyeDirection, int32_t poseKey) {
  BRASK_VALIDATE(unique, "unique");
  BRASK_VALIDATE(shared, "shared");
  if (unique->IsComplex()) {
    EvaluateComplex(static_cast<CModelComplex*>(unique), shared, eyePosition, eyeDirection, poseKey);
  } else {
    EvaluateSimple(unique, shared, eyePosition, eyeDirection, poseKey);
  }
}

// Does not set a world matrix of its own; it relies on the owner's still being on the stack top,
// so call it before the owner's pop. With zero eye vectors the result does not follow the viewer.
void ModelEvaluateDisplay(HMODEL display) {
  CModel* model = ModelFromHandle(display);
  CModelUnique* unique = model->Unique();
  if (!unique) return;
  const C3Vector zero(0, 0, 0);
  ModelEvaluate(unique, model->Shared(), zero, zero, -1);
}
