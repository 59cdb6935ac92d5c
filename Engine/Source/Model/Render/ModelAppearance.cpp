// Attaching children, replaceable textures, alpha and the environment callback: each
// queued while the model loads, and passed on to the attached children on request.
#include <cmath>

#include "Gx/GxuLight.h"
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

constexpr float MODEL_ALPHA_EPSILON = 9.536743e-7f;

void ReplayAttach(HMODEL model, const MODELOPARGS& a) {
  ModelAttach(model, a.handle.i, reinterpret_cast<HMODEL>(a.handle.handle), a.handle.f);
}

void ReplayReplaceableTexture(HMODEL model, const MODELOPARGS& a) {
  ModelSetReplaceableTexture(model, a.handle.i, reinterpret_cast<HTEXTURE>(a.handle.handle), a.handle.b);
}

void ReplayAlpha(HMODEL model, const MODELOPARGS& a) { ModelSetAlpha(model, a.ints.b[0], a.ints.i[0], a.ints.b[1]); }

void ReplayCallback(HMODEL model, const MODELOPARGS& a) {
  ModelSetCallback(model, reinterpret_cast<MODELENVCALLBACK>(a.pointers.function), a.pointers.user, a.pointers.b);
}

// The alpha of one geoset's colour entry; the geoset's material is made unique first.
void ApplyAlpha(const CGeosetShared& g, CGeosetColor& entry, HMATERIAL* materials, uint32_t numMaterials, float alpha,
                uint32_t blendMode) {
  if (std::fabs(entry.instanceAlpha - alpha) < MODEL_ALPHA_EPSILON) return;
  entry.instanceAlpha = alpha;
  entry.alpha = AnimColorByte(alpha * entry.geosetAlpha);
  // The build checked every material id; added geosets name their own.
  if (g.materialId >= numMaterials) return;
  HMATERIAL* slot = &materials[g.materialId];
  BRASK_VALIDATE(*slot, "uniqueMtl");
  ModelMakeMaterialUnique(slot);
  CMaterial* material = MaterialFromHandle(*slot);
  CMaterialShared* shared = material->Shared();
  BRASK_VALIDATE(shared, "sharedMtl");
  for (uint32_t i = 0; i < material->layers.Count(); ++i) {
    CTexLayer& layer = material->layers[i];
    if (entry.alpha == 255) {
      if (i < shared->layers.Count()) layer.blendMode = shared->layers[i].blendMode;
    } else if (layer.blendMode < 2) {
      layer.blendMode = blendMode;
    }
  }
}

}  // namespace

void ModelMakeMaterialUnique(HMATERIAL* slot) {
  BRASK_VALIDATE(*slot, "uniqueMtl");
  if (HandleGetObject(*slot)->m_refcount == 1) return;
  HMATERIAL clone = MaterialClone(*slot);
  HandleRelease(*slot);
  *slot = clone;
}

void ModelAttach(HMODEL model, int32_t attachId, HMODEL child, float scale) {
  BRASK_VALIDATE(model, "modelptr");
  BRASK_VALIDATE(std::fabs(scale) >= MODEL_TINY_RADIUS, "CMath::fnotequal_(scale,0.0f)");
  BRASK_VALIDATE(child, "((CModel *)((CHandleObject*)(child)))");
  BRASK_VALIDATE(model != child, "HandleObjectCompare(parent,child) != 0");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) {
    MODELOPARGS a{};
    a.handle = {attachId, reinterpret_cast<HOBJECT>(child), scale, 0};
    ModelQueueOperation(model, MODELOP_ATTACH, ReplayAttach, a);
    return;
  }
  if (!unique->IsComplex() || attachId < 0 || uint32_t(attachId) >= shared->attachmentIndex.Count()) return;
  uint32_t slot = shared->attachmentIndex[uint32_t(attachId)];
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  if (slot >= c->attachments.Count()) return;
  LINKUNIQUE* link = new LINKUNIQUE;
  link->child = HandleAddRef(child);
  link->scale = scale;
  c->attachments[slot].LinkNode(link, BTPL_LINK_BEFORE, nullptr);
  ModelSetCallback(child, unique->callback, unique->callbackUser, 1);
}

int32_t ModelSetReplaceableTexture(HMODEL model, int32_t replaceableId, HTEXTURE texture, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  BRASK_VALIDATE(replaceableId != 0, "replaceableId != 0");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    MODELOPARGS a{};
    a.handle = {replaceableId, reinterpret_cast<HOBJECT>(texture), 0.0f, uint8_t(recurse != 0)};
    ModelQueueOperation(model, MODELOP_SET_REPLACEABLE_TEXTURE, ReplayReplaceableTexture, a);
    return 1;
  }
  MODELARRAYS arrays = ModelUniqueArrays(unique);
  uint32_t matched = 0;
  for (uint32_t i = 0; i < arrays.numTextures; ++i) {
    CModelTexture& t = arrays.textures[i];
    if (t.replaceableId != uint32_t(replaceableId)) continue;
    if (texture) HandleAddRef(texture);
    if (t.texture) HandleRelease(t.texture);
    t.texture = texture;
    ++matched;
  }
  if (recurse)
    ModelForEachChild(unique, [&](HMODEL child) {
      if (ModelSetReplaceableTexture(child, replaceableId, texture, 1)) ++matched;
    });
  return matched != 0;
}

void ModelSetAlpha(HMODEL model, uint8_t alpha, int32_t blendMode, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  BRASK_VALIDATE(blendMode >= 2, "newBlendMode >= GxBlend_Alpha");
  CModelUnique* unique;
  CModelShared* shared;
  if (!ModelGetData(model, &unique, &shared)) {
    MODELOPARGS a{};
    a.ints.i[0] = blendMode;
    a.ints.b[0] = alpha;
    a.ints.b[1] = uint8_t(recurse != 0);
    ModelQueueOperation(model, MODELOP_SET_ALPHA, ReplayAlpha, a);
    return;
  }
  float value = float(alpha) * 0.003921569f;
  MODELARRAYS a = ModelUniqueArrays(unique);
  for (uint32_t i = 0; i < shared->numGeosets && i < a.numGeosetColors; ++i)
    ApplyAlpha(*shared->Geoset(i), a.geosetColors[i], a.materials, a.numMaterials, value, uint32_t(blendMode));
  if (!unique->IsComplex()) return;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  for (uint32_t j = 0; j < c->addedGeosets.Count(); ++j) {
    uint32_t entry = shared->numGeosets + j;
    if (entry < c->geosetColors.Count())
      ApplyAlpha(c->addedGeosets[j].header, c->geosetColors[entry], c->materials.Ptr(), c->materials.Count(), value,
                 uint32_t(blendMode));
  }
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetAlpha(child, alpha, blendMode, 1); });
}

void ModelSetCallback(HMODEL model, MODELENVCALLBACK callback, void* user, int32_t recurse) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) {
    MODELOPARGS a{};
    a.pointers = {0, reinterpret_cast<void (*)()>(callback), user, uint8_t(recurse != 0)};
    ModelQueueOperation(model, MODELOP_SET_CALLBACK, ReplayCallback, a);
    return;
  }
  unique->callback = callback;
  unique->callbackUser = user;
  if (recurse) ModelForEachChild(unique, [&](HMODEL child) { ModelSetCallback(child, callback, user, 1); });
}

int32_t ModelGetCallback(HMODEL model, MODELENVCALLBACK* callback, void** user) {
  BRASK_VALIDATE(model, "modelptr");
  CModelUnique* unique;
  if (!ModelGetUnique(model, &unique)) return 0;
  *callback = unique->callback;
  *user = unique->callbackUser;
  return 1;
}

void ModelDefaultEnvironmentCallback(void*, const C3Vector& position, const C3Vector& viewPos, uint32_t lightCount) {
  C3Vector p = position, v = viewPos;
  GxuLightSelect(p, v, lightCount);
}
