// The bolt table: ids index it, deleted ids keep their bolts for the next CreateBolt.
#include <new>

#include "SMem.h"
#include "Services/Effects/Lightning.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

NQuorrel::CRandom SeededWithZero() {
  NQuorrel::CRandom r;
  r.SetSeed(0u);
  return r;
}

}  // namespace

// Static, so the sequence carries on across managers instead of starting again with each one.
NQuorrel::CRandom CLightningManager::s_random = SeededWithZero();

CLightningManager::~CLightningManager() {
  // Deleted ids still own their bolts, so the free mark is not looked at. The bolts were built by
  // placement new in SMem memory, hence the explicit destructor call before the free.
  for (uint32_t i = 0; i < mLiveBolts.Count(); ++i) {
    CLightning* bolt = mLiveBolts[i].bolt;
    bolt->~CLightning();
    SMemFree(bolt, __FILE__, __LINE__, 0);
  }
}

void CLightningManager::CheckLive(uint32_t boltId) const {
  BRASK_ASSERT(BADBOLT != boltId && boltId < mLiveBolts.Count());
  BRASK_ASSERT(0 == (NOTUSEDFLAG & mLiveBolts[boltId].flags));
}

CLightning* CLightningManager::Bolt(uint32_t boltId) const {
  // BADBOLT fails the range test like any other id past the end.
  if (boltId >= mLiveBolts.Count() || (mLiveBolts[boltId].flags & NOTUSEDFLAG)) return nullptr;
  return mLiveBolts[boltId].bolt;
}

uint32_t CLightningManager::CreateBolt(const C3Vector& src, const C3Vector& dst, float segmentLength, float halfWidth,
                                       const CImVector& color, float jitter, float scrollPeriod, float extra,
                                       HTEXTURE texture, LIGHTNINGCALLBACK callback, void* callbackData) {
  uint32_t id;
  if (mFreeBolts.Count()) {
    // The id deleted last is reused first, together with its bolt and arrays.
    id = mFreeBolts[mFreeBolts.Count() - 1];
    mFreeBolts.SetCount(mFreeBolts.Count() - 1);
    mLiveBolts[id].flags &= ~NOTUSEDFLAG;
  } else {
    // The count before New is the index of the entry that New appends.
    id = mLiveBolts.Count();
    BOLTENTRY* entry = mLiveBolts.New();
    entry->bolt = new (SMemAlloc(sizeof(CLightning), __FILE__, __LINE__, 0)) CLightning;
    // A newly built bolt has just FLAG_REBUILD set, so it stays hidden until SetVisible.
    entry->flags = 0;
  }
  CLightning* bolt = mLiveBolts[id].bolt;
  bolt->mSrc = src, bolt->mDst = dst;
  bolt->mSegmentLength = segmentLength;
  bolt->mHalfWidth = halfWidth;
  bolt->mColor = color;
  bolt->mJitter = jitter;
  bolt->mScrollPeriod = scrollPeriod;
  bolt->mExtra = extra;
  // On a reused bolt this also releases the texture of its former use, which DeleteBolt leaves
  // held.
  bolt->SetTexture(texture);
  bolt->mCallback = callback, bolt->mCallbackData = callbackData;
  // Without a rebuild a reused bolt would go on flickering around its former line.
  bolt->mFlags |= CLightning::FLAG_REBUILD;
  return id;
}

void CLightningManager::SetEndpoints(uint32_t boltId, const C3Vector* src, const C3Vector* dst) {
  CheckLive(boltId);
  BRASK_ASSERT(src || dst);
  CLightning* bolt = mLiveBolts[boltId].bolt;
  if (src) bolt->mSrc = *src;
  if (dst) bolt->mDst = *dst;
  // Update never blends the end points, so new ends reach the line through a rebuild.
  bolt->mFlags |= CLightning::FLAG_REBUILD;
}

void CLightningManager::SetCallback(uint32_t boltId, LIGHTNINGCALLBACK callback, void* callbackData) {
  CheckLive(boltId);
  mLiveBolts[boltId].bolt->mCallback = callback;
  mLiveBolts[boltId].bolt->mCallbackData = callbackData;
}

void CLightningManager::SetVisible(uint32_t boltId, bool visible) {
  if (CLightning* bolt = Bolt(boltId)) bolt->SetVisible(visible);
}

void CLightningManager::DeleteBolt(uint32_t boltId) {
  // The check keeps an id from entering the free list twice, which would give two callers the same
  // bolt.
  CheckLive(boltId);
  mLiveBolts[boltId].flags |= NOTUSEDFLAG;
  *mFreeBolts.New() = boltId;
}

void CLightningManager::UpdateAll(float seconds) {
  // The fixed order, highest id first, decides which bolt takes which part of the shared jitter
  // sequence.
  for (uint32_t i = mLiveBolts.Count(); i-- > 0;)
    if (!(mLiveBolts[i].flags & NOTUSEDFLAG)) mLiveBolts[i].bolt->Update(seconds);
}

void CLightningManager::RenderAll(const C3Vector& origin) {
  // The count is read once, so a bolt appended by a draw callback waits for the next pass. Bolts
  // have their own allocations and do not move when the table grows.
  for (uint32_t i = mLiveBolts.Count(); i-- > 0;)
    if (!(mLiveBolts[i].flags & NOTUSEDFLAG)) mLiveBolts[i].bolt->Render(i, origin);
}
