// Lightning bolts of the spell visuals: a jagged line from a source to a destination
// whose inner points flicker every update, drawn as a camera-facing band with a
// texture scrolling along it. One CLightningManager hands out bolt ids; a deleted id
// keeps its bolt object, which the next CreateBolt reuses with its arrays.
//
// All bolts draw their jitter from one generator seeded with 0, so every run shows the
// same sequence. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"
#include "Quorrel/CRandom.h"

// May move the end points; called at every draw.
typedef void (*LIGHTNINGCALLBACK)(void* user, uint32_t boltId, NQuorrel::C3Vector* src, NQuorrel::C3Vector* dst);

// A bolt's line never has more segments than one vertex lock takes.
constexpr uint32_t LIGHTNING_MAX_SEGMENTS = 16383;

class CLightning {
public:
  enum : uint32_t { FLAG_REBUILD = 0x1, FLAG_VISIBLE = 0x2 };

  CLightning() = default;
  CLightning(const CLightning&) = delete;
  CLightning& operator=(const CLightning&) = delete;
  ~CLightning();

  void SetTexture(HTEXTURE texture);
  void SetVisible(bool visible);
  void Update(float seconds);
  void Render(uint32_t boltId, const NQuorrel::C3Vector& origin);
  // The jagged line between the end points into out.
  void BuildPoints(TSFixedArray<NQuorrel::C3Vector>& out) const;

  NQuorrel::C3Vector mSrc;
  NQuorrel::C3Vector mDst;
  float mSegmentLength = 0.0f;
  float mHalfWidth = 0.0f;
  NQuorrel::CImVector mColor;
  float mJitter = 0.0f;
  float mScrollPeriod = 0.0f;
  // Kept with the bolt; nothing reads it.
  float mExtra = 0.0f;
  TSFixedArray<NQuorrel::C3Vector> mPoints;
  TSFixedArray<NQuorrel::C3Vector> mVertices;
  TSFixedArray<NQuorrel::C2Vector> mTexCoords;
  TSFixedArray<uint16_t> mIndices;
  float mScrollTime = 0.0f;
  HTEXTURE mTexture = nullptr;
  LIGHTNINGCALLBACK mCallback = nullptr;
  void* mCallbackData = nullptr;
  uint32_t mFlags = FLAG_REBUILD;

private:
  TSFixedArray<NQuorrel::C3Vector> mScratch;
};

class CLightningManager {
public:
  static constexpr uint32_t BADBOLT = 0xFFFFFFFFu;
  static constexpr uint32_t NOTUSEDFLAG = 0x80000000u;

  CLightningManager() = default;
  CLightningManager(const CLightningManager&) = delete;
  CLightningManager& operator=(const CLightningManager&) = delete;
  ~CLightningManager();

  uint32_t CreateBolt(const NQuorrel::C3Vector& src, const NQuorrel::C3Vector& dst, float segmentLength,
                      float halfWidth, const NQuorrel::CImVector& color, float jitter, float scrollPeriod, float extra,
                      HTEXTURE texture, LIGHTNINGCALLBACK callback, void* callbackData);
  // At least one end point; the id must be live (fatal otherwise).
  void SetEndpoints(uint32_t boltId, const NQuorrel::C3Vector* src, const NQuorrel::C3Vector* dst);
  void SetCallback(uint32_t boltId, LIGHTNINGCALLBACK callback, void* callbackData);
  // Bad and free ids are ignored.
  void SetVisible(uint32_t boltId, bool visible);
  void DeleteBolt(uint32_t boltId);
  void UpdateAll(float seconds);
  void RenderAll(const NQuorrel::C3Vector& origin);

  // The live bolt of an id, else null.
  CLightning* Bolt(uint32_t boltId) const;

  // The jitter of every bolt.
  static NQuorrel::CRandom s_random;

private:
  // The free mark sits beside the pointer, which is wider than the 32-bit entry.
  struct BOLTENTRY {
    CLightning* bolt;
    uint32_t flags;
  };
  void CheckLive(uint32_t boltId) const;

  TSGrowableArray<BOLTENTRY> mLiveBolts;
  TSGrowableArray<uint32_t> mFreeBolts;
};
