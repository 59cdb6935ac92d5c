// One built animation per animation file, kept by the file's path; further requests get
// the cached instance or a copy over the same shared data.
#include <strings.h>
#include <cstring>

#include "Model/Anim/Anim.h"
#include "Model/Anim/AnimBuild.h"
#include "Model/File/MdlFile.h"
#include "SStr.h"

namespace {

// The entry owns key, a copy made by AnimCacheAdd, and one counted reference on anim.
// AnimCacheFlush gives both back.
struct ANIMHASH {
  char* key;
  HANIM anim;  // null: the file's animation is static
};

TSGrowableArray<ANIMHASH>& Cache() {
  static TSGrowableArray<ANIMHASH> s_cache;
  return s_cache;
}

// A linear search that ignores letter case but compares everything else exactly, so the same file
// spelled with other slashes is another entry. The pointer refers into the array and must not be
// kept across AnimCacheAdd, which may grow it.
ANIMHASH* Find(const char* path) {
  TSGrowableArray<ANIMHASH>& c = Cache();
  for (uint32_t i = 0; i < c.Count(); ++i)
    if (!strcasecmp(c[i].key, path)) return &c[i];
  return nullptr;
}

template <class T>
void CopyArray(TAnimArray<T>& to, const TAnimArray<T>& from) {
  // TAnimArray forbids copy assignment, so the elements are copied one by one into a fresh block.
  // SetCount drops whatever the target held before.
  to.SetCount(from.Count());
  for (uint32_t i = 0; i < from.Count(); ++i) to[i] = from[i];
}

template <class S>
void ResetStates(TAnimArray<S>& arr) {
  // The whole flag set is replaced, so look-at, keep and visible bits go as well. The sequence
  // index beside it stays.
  for (uint32_t i = 0; i < arr.Count(); ++i) arr[i].state.flags = SEQSTATE_CHANGED;
}

}  // namespace

int32_t AnimGetRefCount(HANIM h) {
  BRASK_ASSERT(h);
  return AnimFromHandle(h)->m_refcount;
}

// Callbacks are dropped in both modes. With callbacksOnly nonzero the playback stays where it was;
// with zero the sequences, changed flags and cross-fades also start afresh.
void AnimResetInstance(HANIM h, int32_t callbacksOnly) {
  BRASK_ASSERT(h);
  CAnim* unique = AnimFromHandle(h);
  unique->seqDoneCallback = nullptr, unique->seqDoneParam = nullptr;
  unique->eventCallback = nullptr, unique->eventParam = nullptr;
  for (uint32_t i = 0; i < unique->seqStatus.Count(); ++i) {
    SEQSTATUS& s = unique->seqStatus[i];
    s.doneCallback = nullptr, s.doneParam = nullptr;
    if (!callbacksOnly) s = SEQSTATUS();
  }
  if (callbacksOnly) return;
  unique->lastUpdateTime = AnimGetClock();
  // The table points into the per-type arrays, so this one loop reaches the status of each object.
  // The four arrays below do not belong to objects and need their own reset.
  for (uint32_t i = 0; i < unique->status.Count(); ++i) unique->status[i]->state.flags = SEQSTATE_CHANGED;
  ResetStates(unique->texAnimStatus);
  ResetStates(unique->cameraStatus);
  ResetStates(unique->geosetAnimStatus);
  ResetStates(unique->layerStatus);
  for (uint32_t i = 0; i < unique->objectSeqStatus.Count(); ++i) unique->objectSeqStatus[i].blendRemaining = 0;
  // No status holds a look-at any more: the targets would only pile up.
  unique->lookAtTarget.Clear();
}

// Gives the new instance its own playback state and a further reference on the same shared data.
// Bit 0 of options keeps the old instance's playback position; without it the copy starts from the
// beginning.
HANIM AnimCreateInstance(CAnim* old, uint32_t options) {
  BRASK_ASSERT(old);
  CAnim* u = new CAnim;
  CopyArray(u->seqStatus, old->seqStatus);
  CopyArray(u->helperStatus, old->helperStatus);
  CopyArray(u->boneStatus, old->boneStatus);
  CopyArray(u->geosetAnimStatus, old->geosetAnimStatus);
  CopyArray(u->modelStatus, old->modelStatus);
  CopyArray(u->globalSeqTimes, old->globalSeqTimes);
  CopyArray(u->objectSeqStatus, old->objectSeqStatus);
  CopyArray(u->lightStatus, old->lightStatus);
  CopyArray(u->texAnimStatus, old->texAnimStatus);
  CopyArray(u->emitterStatus, old->emitterStatus);
  CopyArray(u->ribbonStatus, old->ribbonStatus);
  CopyArray(u->cameraStatus, old->cameraStatus);
  CopyArray(u->eventStatus, old->eventStatus);
  CopyArray(u->layerStatus, old->layerStatus);
  u->lookAtTarget = old->lookAtTarget;
  u->seqDoneCallback = old->seqDoneCallback, u->seqDoneParam = old->seqDoneParam;
  u->eventCallback = old->eventCallback, u->eventParam = old->eventParam;
  u->lastUpdateTime = old->lastUpdateTime;
  u->flags = old->flags, u->seqIndex = old->seqIndex, u->seqMapIndex = old->seqMapIndex;
  u->shared = HandleAddRef(old->shared);
  // Copying the pointers would tie the new instance to the old one's arrays. The table is
  // therefore only sized here and then built over the arrays copied above, which must already have
  // their final size.
  u->status.SetCount(old->status.Count());
  AnimBuildStatusTable(u);
  HANIM h = HandleFromObject<HANIM>(u);
  AnimResetInstance(h, options & 0x01);
  return h;
}

// A null result has two meanings, told apart by found: false means the file was not seen yet, true
// means it is known to be static.
HANIM AnimCacheFind(const char* path, bool* found) {
  BRASK_ASSERT(path);
  ANIMHASH* e = Find(path);
  *found = e != nullptr;
  // A static file is remembered with no instance: null again, without a second load.
  if (!e || !e->anim) return nullptr;
  // A count of 1 is the cache's own reference, so nobody else plays this instance and it can be
  // handed out. At 2 or more it is in use, and the caller gets a copy with separate playback.
  if (AnimGetRefCount(e->anim) < 2) return HandleAddRef(e->anim);
  return AnimCreateInstance(AnimFromHandle(e->anim), 0);
}

// Does not look for an existing entry: the caller must have tried AnimCacheFind first. A null anim
// is stored as the mark of a static file.
void AnimCacheAdd(const char* path, HANIM anim) {
  BRASK_ASSERT(path);
  ANIMHASH* e = Cache().New();
  size_t n = strlen(path) + 1;
  e->key = static_cast<char*>(SMemAlloc(uint32_t(n), "ANIMHASH", 0, 0));
  memcpy(e->key, path, n);
  e->anim = anim ? HandleAddRef(anim) : nullptr;
}

// Only the cache's references are released, so an instance still held elsewhere outlives the
// flush.
void AnimCacheFlush() {
  TSGrowableArray<ANIMHASH>& c = Cache();
  for (uint32_t i = 0; i < c.Count(); ++i) {
    if (c[i].anim) HandleRelease(c[i].anim);
    SMemFree(c[i].key, "ANIMHASH", 0, 0);
  }
  c.SetCount(0);
}

HANIM AnimCreateFromFile(const char* path, uint32_t options, CStatus* status) {
  BRASK_ASSERT(path);
  bool found = false;
  HANIM cached = AnimCacheFind(path, &found);
  if (found) return cached;
  MDLDATA* tree = new MDLDATA;
  HANIM h = nullptr;
  if (MDLFileLoad(path, tree, status)) h = AnimCreateFromModel(tree, options, status);
  delete tree;
  // A failed load is not remembered, so the next request reads the file again. A static result is
  // remembered below, as null.
  if (!h) return nullptr;
  if (AnimGetSharedFlags(h) & ANIMDATA_STATIC) {
    HandleRelease(h);
    h = nullptr;
  }
  AnimCacheAdd(path, h);
  return h;
}
