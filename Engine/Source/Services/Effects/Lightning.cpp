// A bolt's line, flicker and band.
#include "Services/Effects/Lightning.h"

#include <cmath>

#include "Base/Handle.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/Texture/Texture.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

// In [-1, 1] and never 0.
float Jitter() {
  float t;
  NQuorrel::CRandom::FillUniformSigned(&t, 1, CLightningManager::s_random);
  return t;
}

}  // namespace

CLightning::~CLightning() { SetTexture(nullptr); }

void CLightning::SetTexture(HTEXTURE texture) {
  // The new reference is taken before the old one is dropped, so setting the same handle again
  // cannot free the texture in between.
  if (texture) HandleAddRef(texture);
  if (mTexture) HandleRelease(mTexture);
  mTexture = texture;
}

void CLightning::SetVisible(bool visible) {
  if (visible)
    mFlags |= FLAG_VISIBLE;
  else
    mFlags &= ~FLAG_VISIBLE;
}

void CLightning::BuildPoints(TSFixedArray<C3Vector>& out) const {
  C3Vector d = mDst - mSrc;
  float length = d.Mag();
  // A segment length of 0 or less (or none) means one segment the bolt's length; the
  // segment count stays within one vertex lock.
  float segment = mSegmentLength > 0.0f ? mSegmentLength : length;
  // With a length of 10 and segments of 3 this is 5.33, so 5 segments and 6 points. A bolt of no
  // length can give 0/0, and the negated test below sends that NaN to 2 segments.
  float wanted = length / segment + 2.0f;
  uint32_t s = !(wanted >= 2.0f)                         ? 2
               : wanted >= float(LIGHTNING_MAX_SEGMENTS) ? LIGHTNING_MAX_SEGMENTS
                                                         : uint32_t(wanted);
  out.SetCount(s + 1);
  out[0] = mSrc;
  out[s] = mDst;
  // Each axis of an inner point strays by up to length * mJitter; the two ends stay exact.
  float jitter = length * mJitter, step = 1.0f / float(s);
  for (uint32_t i = 1; i < s; ++i) {
    float r1 = Jitter(), r2 = Jitter(), r3 = Jitter();
    out[i] = mSrc + d * (float(i) * step) + C3Vector(r1, r2, r3) * jitter;
  }
}

void CLightning::Update(float seconds) {
  // A hidden bolt keeps its pending rebuild, its line and its scroll time as they are.
  if (!(mFlags & FLAG_VISIBLE)) return;
  mScrollTime = mScrollPeriod != 0.0f ? std::fmod(mScrollTime + seconds, mScrollPeriod) : 0.0f;
  if (mFlags & FLAG_REBUILD) {
    BuildPoints(mPoints);
    uint32_t n = mPoints.Count(), count = 2 * n;
    // The strip's layout depends on the point count alone, so it is redone just when that changes.
    // Render writes the positions.
    if (mTexCoords.Count() != count) {
      mVertices.SetCount(count);
      mTexCoords.SetCount(count);
      mIndices.SetCount(count);
      float step = 1.0f / float(n - 1);
      for (uint32_t k = 0; k < n; ++k) {
        uint32_t i = 2 * k;
        mTexCoords[i] = C2Vector(float(k) * step, 0.0f);
        mTexCoords[i + 1] = C2Vector(float(k) * step, 1.0f);
        mIndices[i] = uint16_t(i), mIndices[i + 1] = uint16_t(i + 1);
      }
      // Render pinches each end to a point, so both vertices there take the middle of the texture.
      mTexCoords[0] = mTexCoords[1] = C2Vector(0.0f, 0.5f);
      mTexCoords[count - 2] = mTexCoords[count - 1] = C2Vector(1.0f, 0.5f);
    }
    mFlags &= ~FLAG_REBUILD;
  }
  BuildPoints(mScratch);
  uint32_t n = mPoints.Count() < mScratch.Count() ? mPoints.Count() : mScratch.Count();
  // A quarter of a fresh line is mixed in: an inner offset of 4 meeting a fresh 0 becomes 3. The
  // ends are skipped, so they move by a rebuild alone.
  for (uint32_t k = 1; k + 1 < n; ++k) mPoints[k] = mScratch[k] * 0.25f + mPoints[k] * 0.75f;
}

void CLightning::Render(uint32_t boltId, const C3Vector& origin) {
  if (!(mFlags & FLAG_VISIBLE)) return;
  if (mCallback) {
    C3Vector src = mSrc, dst = mDst;
    mCallback(mCallbackData, boltId, &src, &dst);
    mSrc = src, mDst = dst;
    // The points follow the moved ends at the next Update; this draw still uses the present line.
    mFlags |= FLAG_REBUILD;
  }
  C44Matrix view;
  GxXformView(&view);
  // The vertices are brought into view space below, so view and world are identity for the draw.
  GxXformSetView(C44Matrix());
  GxXformPushSet(GxXform_World, C44Matrix());
  GxXformPush(GxXform_Tex0);
  uint32_t n = mPoints.Count();
  // False until a visible Update has built the points and sized the arrays.
  bool built = n >= 2 && mVertices.Count() == 2 * n;
  if (built) {
    C44Matrix m;
    m.Translate(-origin);
    m = m * view;
    C3Vector* out = mVertices.Ptr();
    out[0] = out[1] = C3Vector();
    C3Vector p = mPoints[0] * m;
    for (uint32_t k = 0; k + 1 < n; ++k) {
      C3Vector next = mPoints[k + 1] * m;
      C3Vector d = next - p;
      C3Vector q(-d.y, d.x, 0.0f);
      float flat = std::sqrt(d.x * d.x + d.y * d.y);
      // A segment seen nearly end on has no usable direction in the view plane; its tiny offset
      // stays unscaled rather than being divided by almost 0.
      if (flat > 0.001f) q *= 1.0f / flat;
      q *= mHalfWidth;
      // An inner joint averages the offsets of its two segments. Where a segment along x meets one
      // along y at (1, 0), with half-width h, the first vertex lands at (1 - h/2, h/2).
      out[2 * k] += (p + q) * 0.5f;
      out[2 * k + 1] += (p - q) * 0.5f;
      out[2 * k + 2] = (next + q) * 0.5f;
      out[2 * k + 3] = (next - q) * 0.5f;
      if (k == 0) out[0] = out[1] = p;
      p = next;
    }
    out[2 * n - 2] = out[2 * n - 1] = p;
  }
  // The elapsed part of the period: 0.5 of 2 seconds shifts the texture by a quarter.
  float scroll = mScrollPeriod != 0.0f ? mScrollTime / mScrollPeriod : mScrollTime;
  GxXformTranslate(GxXform_Tex0, C3Vector(-scroll, 0.0f, 0.0f));
  GxRsPush();
  GxRsSet(GxRs_MatDiffuse, CImVector(0, 0, 0, mColor.a));
  GxRsSet(GxRs_MatEmissive, mColor);
  GxRsSet(GxRs_Culling, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_Fog, int32_t(0));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Add));
  GxRsSet(GxRs_Texture0, static_cast<void*>(mTexture ? TextureGetGxTex(mTexture, 1, nullptr) : nullptr));
  GxRsSet(GxRs_TexTransform0, int32_t(1));
  if (built) {
    static const C3Vector normal(0.0f, 0.0f, 1.0f);
    GxPrimLockVertexPtrs(2 * n, mVertices.Ptr(), sizeof(C3Vector), &normal, 0, nullptr, 0, nullptr, 0, mTexCoords.Ptr(),
                         sizeof(C2Vector), nullptr, 0);
    GxPrimDrawElements(GxPrim_TriangleStrip, 2 * n, mIndices.Ptr());
    GxPrimUnlockVertexPtrs();
  }
  GxRsPop();
  GxXformSetView(view);
  GxXformPop(GxXform_World);
  GxXformPop(GxXform_Tex0);
}
