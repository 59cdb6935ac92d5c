// Sizing a new animation and finishing it once every object is read.
#include "Model/Anim/AnimBuild.h"

// An instance whose shared handle was never set releases nothing, so a half-built one can be
// deleted too.
CAnim::~CAnim() {
  if (shared) HandleRelease(shared);
}

// The shared record arrays are only reserved and still count 0 here, while the instance's status
// arrays get their final counts at once. AnimBuildStatusTable later stores pointers into those
// status arrays, so they must not be resized after it has run.
CAnim* AnimAllocate(const ANIMCOUNTS& c) {
  CAnimData* shared = new CAnimData;
  shared->helpers.Reserve(c.helpers);
  shared->lights.Reserve(c.lights);
  shared->modelObjs.Reserve(c.attachments);
  shared->bones.Reserve(c.bones);
  shared->emitters2.Reserve(c.emitters2);
  shared->ribbons.Reserve(c.ribbons);
  shared->events.Reserve(c.events);
  shared->geosetAnims.Reserve(c.geosetAnims);
  shared->cameras.Reserve(c.cameras);
  shared->layerAnims.Reserve(c.layers);
  uint32_t j = c.Objects();
  shared->obj.SetCount(j);
  shared->objectOrder.SetCount(j);
  // A null slot marks an object not yet read, which AnimBuildStatusTable rejects. The order starts
  // as the identity, so id i stands for object i until a name list is bound.
  for (uint32_t i = 0; i < j; ++i) shared->obj[i] = nullptr, shared->objectOrder[i] = i;

  CAnim* unique = new CAnim;
  unique->helperStatus.SetCount(c.helpers);
  unique->boneStatus.SetCount(c.bones);
  unique->geosetAnimStatus.SetCount(c.geosetAnims);
  unique->modelStatus.SetCount(c.attachments);
  unique->lightStatus.SetCount(c.lights);
  unique->emitterStatus.SetCount(c.emitters2);
  unique->ribbonStatus.SetCount(c.ribbons);
  unique->cameraStatus.SetCount(c.cameras);
  unique->eventStatus.SetCount(c.events);
  unique->layerStatus.SetCount(c.layers);
  unique->status.SetCount(j);
  unique->shared = HandleFromObject<HANIMDATA>(shared);
  return unique;
}

namespace {

template <class S>
CTransformStatus* At(TAnimArray<S>& arr, uint32_t i) {
  return i < arr.Count() ? &arr[i] : nullptr;
}

// An object without keys still counts as moving while one of its low six flag bits is set.
// AnimMarkInheritance may clear the lowest three, so it has to run before this test.
bool HasTransformKeys(const CAnimObj& o) { return o.AnimatedMask() != 0 || (o.flags & 0x3F); }

}  // namespace

// Links each object to its slot in the status array of its type, so that status[i] belongs to
// obj[i]. A missing object, an unlisted type or a splitIndex past its array gives false, with the
// entries before it already written.
bool AnimBuildStatusTable(CAnim* unique) {
  CAnimData* shared = unique->Shared();
  for (uint32_t i = 0; i < shared->obj.Count(); ++i) {
    CAnimObj* o = shared->obj[i];
    if (!o) return false;
    CTransformStatus* s = nullptr;
    switch (o->type) {
      case OBJ_TYPE_HELPER: s = At(unique->helperStatus, o->splitIndex); break;
      case OBJ_TYPE_LIGHT: s = At(unique->lightStatus, o->splitIndex); break;
      case OBJ_TYPE_MODEL: s = At(unique->modelStatus, o->splitIndex); break;
      case OBJ_TYPE_BONE: s = At(unique->boneStatus, o->splitIndex); break;
      case OBJ_TYPE_EMITTER2: s = At(unique->emitterStatus, o->splitIndex); break;
      case OBJ_TYPE_RIBBON: s = At(unique->ribbonStatus, o->splitIndex); break;
      case OBJ_TYPE_EVENT: s = At(unique->eventStatus, o->splitIndex); break;
      default: BRASK_ASSERT(0);
    }
    if (!s) return false;
    unique->status[i] = s;
  }
  return true;
}

// depth bounds the walk by the object count, so a damaged hierarchy cannot recurse
// without end.
void AnimMarkInheritance(CAnimObj* obj, uint32_t mask, uint32_t depth) {
  if (!depth) return;
  // The mask holds the channels animated above this object (1 translation, 2 scaling, 4 rotation),
  // and a low flag bit survives only for such a channel. A surviving bit takes the channel out of
  // the mask for the children, and own keys put it back. With translation keys on the root, a
  // child with flags 0x05 keeps 0x01, and a grandchild with 0x01 and no keyed parent ends at 0.
  obj->flags &= uint8_t(~(0x07 & ~mask));
  mask &= ~uint32_t(obj->flags & 0x07);
  if (obj->translation.TotalKeys()) mask |= 0x01;
  if (obj->scaling.TotalKeys()) mask |= 0x02;
  if (obj->rotation.TotalKeys()) mask |= 0x04;
  for (uint32_t i = 0; i < obj->children.Count(); ++i) AnimMarkInheritance(obj->children[i], mask, depth - 1);
}

// Needs the tracks, rootObjs and obj complete, since it derives the summary flags from them. It
// only adds flags and never clears one.
void AnimFinalize(CAnim* unique) {
  CAnimData* s = unique->Shared();
  for (uint32_t i = 0; i < s->rootObjs.Count(); ++i) AnimMarkInheritance(s->rootObjs[i], 0, s->obj.Count());
  // One light, attachment, emitter or ribbon is enough to keep the model from being marked static,
  // even without a key.
  bool animates = s->lights.Count() || s->modelObjs.Count() || s->emitters2.Count() || s->ribbons.Count();
  bool bones = false, geosetAlpha = false;
  for (uint32_t i = 0; i < s->geosetAnims.Count(); ++i) {
    if (s->geosetAnims[i].alpha.TotalKeys()) geosetAlpha = true;
    if (s->geosetAnims[i].alpha.TotalKeys() || s->geosetAnims[i].color.TotalKeys()) animates = true;
  }
  for (uint32_t i = 0; i < s->texAnims.Count(); ++i)
    if (s->texAnims[i].AnimatedMask()) animates = true;
  for (uint32_t i = 0; i < s->helpers.Count(); ++i)
    if (HasTransformKeys(s->helpers[i])) animates = true;
  for (uint32_t i = 0; i < s->bones.Count(); ++i)
    if (HasTransformKeys(s->bones[i])) animates = bones = true;
  for (uint32_t i = 0; i < s->cameras.Count(); ++i) {
    CAnimCamera& c = s->cameras[i];
    if (c.visibility.TotalKeys() || c.translation.TotalKeys() || c.roll.TotalKeys() || c.targetTranslation.TotalKeys())
      animates = true;
  }
  for (uint32_t i = 0; i < s->events.Count(); ++i)
    if (HasTransformKeys(s->events[i]) || s->events[i].times.TotalKeys()) animates = true;
  for (uint32_t i = 0; i < s->layerAnims.Count(); ++i)
    if (s->layerAnims[i].alpha.TotalKeys() || s->layerAnims[i].textureId.TotalKeys()) animates = true;
  if (!animates) s->flags |= ANIMDATA_STATIC;
  if (bones) s->flags |= ANIMDATA_BONES_ANIMATE;
  if (geosetAlpha) s->flags |= ANIMDATA_GEOSET_ALPHA;
  s->flags |= ANIMDATA_BUILT;
}

// Of the bits 0x0008 to 0x0040 the lowest one set decides, and 0x0008 stands for all three results
// together (0x38). For example 0x4012 gives 0x08 from 0x0010, 0x02 from the low bits and 0x40 from
// 0x4000, so 0x4A.
uint8_t AnimConvertObjectFlags(uint32_t f) {
  uint8_t r = (f & 0x0008) ? 0x38 : (f & 0x0010) ? 0x08 : (f & 0x0020) ? 0x10 : (f & 0x0040) ? 0x20 : 0;
  r |= uint8_t(f & 0x07);
  if (f & 0x4000) r |= 0x40;
  return r;
}
