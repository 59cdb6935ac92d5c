// The model handle: its records' lifetimes, the loaded queries and the waits.
#include "Model/Anim/Anim.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"

// Guards the small inline arrays, tears down model records and answers whether a model can be used
// yet. What a model's data pointer holds depends on its state: owned instance data once loaded, or
// a source model's handle while a copy waits. The destructor and the wait branch on that state, so
// the two must stay in step. The queries only look, while the wait first sees the pending read or
// the source through and then checks textures.
template <class T, uint32_t N>
T& TSInlineArray<T, N>::operator[](uint32_t i) {
  if (i >= count)
    SErrDisplayErrorFmt(BRASK_ERR_INDEX, typeid(T).name(), -2, 1, 1, "index (0x%08X), array size (0x%08X)", i, count);
  return slots[i];
}

template <class T, uint32_t N>
void TSInlineArray<T, N>::SetCount(uint32_t n) {
  if (n > N)
    SErrDisplayErrorFmt(BRASK_ERR_INDEX, typeid(T).name(), -2, 1, 1, "index (0x%08X), array size (0x%08X)", n, N);
  // Growing resets the newly exposed slots, so going from 1 to 3 clears slots 1 and 2. Shrinking
  // only lowers count: old values stay in their slots and no handle is released.
  for (uint32_t i = count; i < n; ++i) slots[i] = T();
  count = n;
}

template struct TSInlineArray<CGeosetColor, 5>;
template struct TSInlineArray<CCustomGeoset, 1>;
template struct TSInlineArray<HMATERIAL, 4>;
template struct TSInlineArray<CModelTexture, 4>;

CModelUnique::~CModelUnique() {
  if (m_anim) HandleRelease(m_anim);
  if (boundsDisplay) HandleRelease(boundsDisplay);
  if (collisionDisplay) HandleRelease(collisionDisplay);
}

CModelSimple::~CModelSimple() {
  for (uint32_t i = 0; i < materials.count; ++i)
    if (materials.slots[i]) HandleRelease(materials.slots[i]);
  // Walks every slot rather than stopping at count, so a texture left beyond a lowered count is
  // still released.
  for (CModelTexture& t : m_textures.slots)
    if (t.texture) HandleRelease(t.texture);
}

CModelComplex::~CModelComplex() {
  ModelDetachAllNodes(this);
  for (uint32_t i = 0; i < materials.Count(); ++i)
    if (materials[i]) HandleRelease(materials[i]);
  ModelDestroyCameras(m_cameras);
  ModelDestroyLights(lights);
  ModelDetachEmitters2(emitters2);
  ModelDetachRibbons(ribbons);
  for (uint32_t i = 0; i < m_textures.Count(); ++i)
    if (m_textures[i].texture) HandleRelease(m_textures[i].texture);
  for (uint32_t i = 0; i < addedGeosets.Count(); ++i) ModelAlignedFree(addedGeosets[i].block);
}

CModelShared::~CModelShared() {
  if (collision) HandleRelease(collision);
  ModelAlignedFree(geosets);
  if (indexBuf) GxBufDestroy(indexBuf);
  if (indexPool) GxPoolDestroy(indexPool);
}

CModel::CModel() : modList() {}

CModel::~CModel() {
  ModelDiscardOperations(this);
  // State decides how data is let go: loaded instance data is deleted, while a copy still waiting
  // gives back its reference to the source model.
  switch (state) {
    case CMODEL_LOADED: delete static_cast<CModelUnique*>(data); break;
    case CMODEL_ASYNC_WAIT: ModelDestroyPendingRead(this); break;
    case CMODEL_COPY_WAIT:
    case CMODEL_COPY_WAIT_STATE:
    case CMODEL_COPY_WAIT_FRESH: HandleRelease(static_cast<HMODEL>(data)); break;
    default: break;
  }
  ModelCreateNodeFree(createNode);
  if (shared) HandleRelease(shared);
}

MODELARRAYS ModelUniqueArrays(CModelUnique* unique) {
  MODELARRAYS a{};
  if (unique->IsComplex()) {
    CModelComplex* c = static_cast<CModelComplex*>(unique);
    a = {c->geosetColors.Ptr(), c->geosetColors.Count(), c->materials.Ptr(),
         c->materials.Count(),  c->m_textures.Ptr(),     c->m_textures.Count()};
  } else {
    CModelSimple* s = static_cast<CModelSimple*>(unique);
    a = {s->geosetColors.slots, s->geosetColors.count, s->materials.slots,
         s->materials.count,    s->m_textures.slots,   s->m_textures.count};
  }
  return a;
}

int32_t ModelGetData(HMODEL model, CModelUnique** unique, CModelShared** shared) {
  BRASK_VALIDATE(model, "model");
  CModel* m = ModelFromHandle(model);
  BRASK_VALIDATE(m->shared, "*shared");
  *shared = m->Shared();
  *unique = m->Unique();
  return *unique != nullptr;
}

int32_t ModelGetUnique(HMODEL model, CModelUnique** unique) {
  BRASK_VALIDATE(model, "model");
  *unique = ModelFromHandle(model)->Unique();
  return *unique != nullptr;
}

int32_t ModelGetShared(HMODEL model, CModelShared** shared) {
  BRASK_VALIDATE(model, "model");
  CModel* m = ModelFromHandle(model);
  BRASK_VALIDATE(m->shared, "*shared");
  *shared = m->Shared();
  return m->state == CMODEL_LOADED;
}

// Without includeAttached, or for a simple model, only the model's own instance data counts.
// Otherwise one unloaded descendant at any depth makes the answer 0. Textures are not looked at,
// unlike in ModelWaitForLoad.
int32_t ModelIsLoaded(HMODEL model, int32_t includeAttached) {
  BRASK_VALIDATE(model, "model");
  CModelUnique* unique = ModelFromHandle(model)->Unique();
  if (!unique) return 0;
  if (!includeAttached || !unique->IsComplex()) return 1;
  CModelComplex* c = static_cast<CModelComplex*>(unique);
  for (uint32_t i = 0; i < c->attachments.Count(); ++i) {
    LINKUNIQUELIST& list = c->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node))
      if (!ModelIsLoaded(node->child, 1)) return 0;
  }
  return 1;
}

namespace {

int32_t TexturesReady(const CModelTexture* textures, uint32_t count) {
  int32_t ready = 1;
  for (uint32_t i = 0; i < count; ++i)
    if (textures[i].texture && !TextureGetGxTex(textures[i].texture, 1, nullptr)) ready = 0;
  return ready;
}

}  // namespace

int32_t ModelWaitForLoad(HMODEL model, int32_t includeAttached) {
  BRASK_VALIDATE(model, "model");
  CModel* m = ModelFromHandle(model);
  // Keeps the record alive through the wait, during which the caller's own reference may be
  // dropped.
  HandleAddRef(model);
  BRASK_VALIDATE(m->state != CMODEL_UNINITIALIZED, "model->state != CMODEL_UNINITIALIZED");
  if (m->state == CMODEL_ASYNC_WAIT) {
    ModelWaitForRead(m);
  } else if (m->state != CMODEL_LOADED) {
    // A waiting copy keeps its source's handle in data, so the wait moves to the source,
    // attachments included.
    ModelWaitForLoad(static_cast<HMODEL>(m->data), 1);
  }
  // Must be read before the release. With one outside reference the count is 2 here; if that one
  // went away during the wait it is 1, the release below ends the model, and m may not be touched
  // again.
  bool last = m->m_refcount == 1;
  HandleRelease(model);
  if (last) return 0;
  CModelUnique* unique = m->Unique();
  if (!unique) return 0;
  MODELARRAYS a = ModelUniqueArrays(unique);
  int32_t ready = TexturesReady(a.textures, a.numTextures);
  if (includeAttached && unique->IsComplex()) {
    CModelComplex* c = static_cast<CModelComplex*>(unique);
    for (uint32_t i = 0; i < c->attachments.Count(); ++i) {
      LINKUNIQUELIST& list = c->attachments[i];
      // A child that is not ready clears the result without ending the loop, so the remaining
      // children are waited for too.
      for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node))
        if (!ModelWaitForLoad(node->child, 1)) ready = 0;
    }
  }
  return ready;
}
