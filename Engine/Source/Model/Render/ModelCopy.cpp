// Copies of models: a second instance over the same shared model, made at once from
// a loaded source or completed when the source loads; and the create options that
// a completed load or copy applies.
#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimData.h"
#include "Model/Render/ModelInternal.h"
#include "SErr.h"

namespace {

// Makes a second instance over a model's shared data. A copy of a loaded source is filled at once;
// otherwise the copy keeps a reference to the source in its data field and waits, and an operation
// queued on the source completes it later and then replays what was queued on the copy. Whether
// animation state is kept travels as a flag raised on the source instance during the copy. Create
// options wait in nodes that are recycled through this free list.
CModelCreateNode* s_freeNodes = nullptr;

HANIM CopyAnim(HANIM source, bool keepState) {
  if (!source) return nullptr;
  return AnimCreateInstance(static_cast<CAnim*>(HandleGetObject(source)), keepState ? 1 : 0);
}

void CopyHead(CModelUnique* to, const CModelUnique* from) {
  to->callback = from->callback;
  to->callbackUser = from->callbackUser;
  // The copy-state flag is a message for this one copy, and the valid bits would claim bone and
  // texture matrices that nothing here copies, so all three are cleared.
  to->m_flags = from->m_flags & ~uint32_t(MODELUNIQUE_COPY_STATE | MODELUNIQUE_BONES_VALID | MODELUNIQUE_TEXMTX_VALID);
  // Read from the source, since the line above has just cleared the flag in the copy.
  to->m_anim = CopyAnim(from->m_anim, (from->m_flags & MODELUNIQUE_COPY_STATE) != 0);
  to->boundsDisplay = ModelCopy(from->boundsDisplay, 0);
  to->collisionDisplay = ModelCopy(from->collisionDisplay, 0);
}

CAddedGeoset CopyAdded(const CAddedGeoset& from) {
  CAddedGeoset to = from;
  const CGeosetShared& g = from.header;
  // The 16-bit indices end the block, so their end is its size: an offset of 400 with 30 indices
  // gives 460 bytes.
  uint32_t bytes = g.indicesOffset + 2 * g.numPrimitiveIndices;
  to.block = static_cast<uint8_t*>(ModelAlignedAlloc(bytes, __FILE__, __LINE__));
  memcpy(to.block, from.block, bytes);
  return to;
}

CModelUnique* CopyComplex(CModelComplex* from, uint32_t depth) {
  CModelComplex* to = new CModelComplex;
  CopyHead(to, from);
  to->geosetColors = from->geosetColors;
  to->addedGeosets.SetCount(from->addedGeosets.Count());
  for (uint32_t i = 0; i < from->addedGeosets.Count(); ++i) to->addedGeosets[i] = CopyAdded(from->addedGeosets[i]);
  to->materials = from->materials;
  // The assignment copied only handle values. Both instances now name the same materials, so each
  // slot needs a reference of its own.
  for (uint32_t i = 0; i < to->materials.Count(); ++i) HandleAddRef(to->materials[i]);
  to->m_textures = from->m_textures;
  for (uint32_t i = 0; i < to->m_textures.Count(); ++i) HandleAddRef(to->m_textures[i].texture);
  // Sized even when the depth limit stops the loop below: a copy at the limit has the same
  // attachment points, all empty.
  to->attachments.SetCount(from->attachments.Count());
  to->attachmentVisible.SetCount(from->attachmentVisible.Count());
  // Attachments that lead back to their own model would copy without end.
  for (uint32_t i = 0; i < from->attachments.Count() && depth < MODEL_MAX_COPY_DEPTH; ++i) {
    LINKUNIQUELIST& list = from->attachments[i];
    for (LINKUNIQUE* node = list.Head(); node; node = list.Next(node)) {
      LINKUNIQUE* copy = new LINKUNIQUE;
      // Flags of 0 give the child a fresh animation even when the parent keeps its state.
      copy->child = ModelCopyAtDepth(node->child, 0, depth + 1);
      to->attachments[i].LinkNode(copy, BTPL_LINK_BEFORE, nullptr);
    }
  }
  ModelCopyEmitters(to, from);
  ModelCopyCameras(to->m_cameras, from->m_cameras);
  ModelCopyLights(to->lights, from->lights);
  to->cameraOrder = from->cameraOrder;
  to->hitTestMatrices = from->hitTestMatrices;
  return to;
}

CModelUnique* CopySimple(CModelSimple* from) {
  CModelSimple* to = new CModelSimple;
  CopyHead(to, from);
  to->geosetColors = from->geosetColors;
  to->materials = from->materials;
  for (uint32_t i = 0; i < to->materials.count; ++i) HandleAddRef(to->materials.slots[i]);
  to->m_textures = from->m_textures;
  for (CModelTexture& t : to->m_textures.slots) HandleAddRef(t.texture);
  return to;
}

}  // namespace

CModelCreateNode* ModelCreateNodeNew(const MODELCREATEOPTIONS& options) {
  CModelCreateNode* node = s_freeNodes;
  if (node)
    s_freeNodes = node->next;
  else
    node = new CModelCreateNode;
  node->options = options;
  node->next = nullptr;
  return node;
}

// A node may be given back only once; pushed twice in a row it would become its own successor and
// the list would never end.
void ModelCreateNodeFree(CModelCreateNode* node) {
  if (!node) return;
  node->next = s_freeNodes;
  s_freeNodes = node;
}

void ModelCreateNodeFreePool() {
  while (CModelCreateNode* node = s_freeNodes) {
    s_freeNodes = node->next;
    delete node;
  }
}

void ModelApplyCreateOptions(CModelUnique* unique, const MODELCREATEOPTIONS* options) {
  BRASK_VALIDATE(unique->m_anim, "modelptr->m_anim");
  if (!options) {
    AnimUseDefaultOrdering(unique->m_anim);
    return;
  }
  // Only a complex instance has a camera order to fill, so the type is tested before the cast.
  if (unique->IsComplex() && (options->flags & MODEL_OPT_CAMERA_NAMES))
    AnimGetCameraOrder(unique->m_anim, options->cameraNames, options->numCameraNames,
                       static_cast<CModelComplex*>(unique)->cameraOrder);
  if (options->flags & MODEL_OPT_SEQUENCE_NAMES)
    AnimSetSequenceNames(unique->m_anim, options->sequenceNames, options->numSequenceNames);
  else
    AnimUseDefaultOrdering(unique->m_anim);
  if (options->flags & MODEL_OPT_BONE_NAMES)
    AnimSetObjectNames(unique->m_anim, options->boneNames, options->numBoneNames);
}

CModelUnique* ModelUniqueCopy(CModelUnique* source, uint32_t depth) {
  return source->IsComplex() ? CopyComplex(static_cast<CModelComplex*>(source), depth)
                             : CopySimple(static_cast<CModelSimple*>(source));
}

void ModelCopyFromSource(HMODEL copy, HMODEL source) {
  CModel* c = ModelFromHandle(copy);
  CModel* s = ModelFromHandle(source);
  BRASK_VALIDATE(s->state == CMODEL_LOADED, "source.state == CMODEL_LOADED");
  BRASK_VALIDATE(s->data, "source.data");
  CModelUnique* from = s->Unique();
  // The whole flag word is saved and put back, so a source that already had the bit keeps it.
  uint32_t oldFlags = from->m_flags;
  if (c->state == CMODEL_COPY_WAIT_STATE) from->m_flags |= MODELUNIQUE_COPY_STATE;
  // The stored depth carries the count across the wait: an attachment copied while loading at
  // depth 2 still gives its own children depth 3.
  CModelUnique* unique = ModelUniqueCopy(from, c->depth);
  from->m_flags = oldFlags;
  BRASK_VALIDATE(unique, "data");
  // A copy already marked loaded has no wait to release and no node to free.
  if (c->state == CMODEL_LOADED) {
    c->data = unique;
    return;
  }
  if (unique->m_anim && c->state == CMODEL_COPY_WAIT)
    ModelApplyCreateOptions(unique, c->createNode ? &c->createNode->options : nullptr);
  // The wait's reference to the source goes with the wait.
  HMODEL waited = static_cast<HMODEL>(c->data);
  c->data = unique;
  c->state = CMODEL_LOADED;
  ModelCreateNodeFree(c->createNode);
  c->createNode = nullptr;
  HandleRelease(waited);
  // Runs last, once the state is loaded and the instance is in place, because the queued
  // operations work on that instance.
  ModelReplayOperations(copy);
}

namespace {

void ReplayCopy(HMODEL model, const MODELOPARGS& args) {
  // The queue belongs to the source, so model is the source here and the argument is the waiting
  // copy.
  ModelCopyFromSource(reinterpret_cast<HMODEL>(args.handle.handle), model);
}

}  // namespace

HMODEL ModelCopy(HMODEL source, uint32_t copyFlags) { return ModelCopyAtDepth(source, copyFlags, 0); }

HMODEL ModelCopyAtDepth(HMODEL source, uint32_t copyFlags, uint32_t depth) {
  if (!source) return nullptr;
  CModel* s = ModelFromHandle(source);
  BRASK_VALIDATE(s->shared, "source.shared");
  CModel* c = new CModel;
  c->depth = depth;
  c->shared = HandleAddRef(s->shared);
  BRASK_VALIDATE(c->shared, "shared");
  if (s->state == CMODEL_LOADED) {
    CModelUnique* from = s->Unique();
    uint32_t oldFlags = from->m_flags;
    if (copyFlags & 1) from->m_flags |= MODELUNIQUE_COPY_STATE;
    c->state = CMODEL_LOADED;
    c->data = ModelUniqueCopy(from, depth);
    from->m_flags = oldFlags;
  } else {
    // While the copy waits, data is a counted handle to the source and not an instance; the state
    // tells which, and must be checked before data is read.
    c->data = HandleAddRef(source);
    c->state = (copyFlags & 1) ? CMODEL_COPY_WAIT_STATE : CMODEL_COPY_WAIT_FRESH;
  }
  HMODEL copy = HandleFromObject<HMODEL>(c);
  if (c->state != CMODEL_LOADED) {
    MODELOPARGS args{};
    args.handle.handle = reinterpret_cast<HOBJECT>(copy);
    ModelQueueOperation(source, MODELOP_COPY, ReplayCopy, args);
  }
  return copy;
}
