// Key-frame tracks as the animation runtime holds them: one block of keys of a run-time
// key size (linear or spline form), the per-sequence key ranges, the per-instance key
// cursor and sequence state. Evaluation over an instance lives in AnimTrackEval.h.
#pragma once

#include <cstdint>
#include <cstring>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Quaternion.h"
#include "SErr.h"
#include "SMem.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Quaternion;

enum { ANIMINTERP_NONE = 0, ANIMINTERP_LINEAR = 1, ANIMINTERP_HERMITE = 2, ANIMINTERP_BEZIER = 3 };

// The key cursor of one track for one instance.
struct KEYSTAT {
  uint32_t curKey = 0;
  uint32_t nextKey = 0;
  int32_t elapsed = 0;
};
static_assert(sizeof(KEYSTAT) == 12);

// The sequence an object (or status) is on, and its flags.
enum {
  SEQSTATE_VISIBLE = 0x01,
  SEQSTATE_LOOKAT = 0x02,
  SEQSTATE_LOOKAT_CHANGED = 0x04,
  SEQSTATE_REGISTERED = 0x08,
  SEQSTATE_CHANGED = 0x10,
  SEQSTATE_KEEP = 0x20,
  SEQSTATE_LOOKAT_AFTER = 0x40,
};
struct SEQSTATE {
  uint8_t seqIndex = 0;
  uint8_t flags = SEQSTATE_CHANGED;
};
static_assert(sizeof(SEQSTATE) == 2);

// A rotation key value: the 64-bit packed quaternion, low word first.
struct CAnimPackedQuat {
  uint32_t lo;
  uint32_t hi;
  uint64_t Bits() const { return uint64_t(hi) << 32 | lo; }
};
static_assert(sizeof(CAnimPackedQuat) == 8);

template <class V>
struct CLinearKeyFrame {
  int32_t time;
  V value;
};
template <class V>
struct CSplineKeyFrame {
  int32_t time;
  V value;
  V inTan;
  V outTan;
};
static_assert(sizeof(CLinearKeyFrame<float>) == 8 && sizeof(CSplineKeyFrame<float>) == 16);
static_assert(sizeof(CLinearKeyFrame<C3Vector>) == 16 && sizeof(CSplineKeyFrame<C3Vector>) == 40);
static_assert(sizeof(CLinearKeyFrame<CAnimPackedQuat>) == 12 && sizeof(CSplineKeyFrame<CAnimPackedQuat>) == 28);
static_assert(sizeof(CLinearKeyFrame<int32_t>) == 8 && sizeof(CSplineKeyFrame<int32_t>) == 16);

struct KEYRANGE {
  uint32_t firstKey = 0;
  uint32_t numKeys = 0;
};

// The interval of one sequence as the tracks see it.
struct ANIMSEQRANGE {
  uint32_t start;
  uint32_t end;
};

// A track of values V (float, C3Vector, int32_t or CAnimPackedQuat; event tracks use
// int32_t with bare 4-byte keys).
template <class V>
class CKeyFrameTrack {
public:
  CKeyFrameTrack() = default;
  CKeyFrameTrack(const CKeyFrameTrack&) = delete;
  CKeyFrameTrack& operator=(const CKeyFrameTrack&) = delete;
  ~CKeyFrameTrack() {
    if (m_keys) SMemFree(m_keys, "Interp", 0, 0);
    delete[] m_indices;
  }

  uint32_t TotalKeys() const { return m_totalKeys; }
  uint32_t KeyFrameSize() const { return m_keySize; }
  bool IsSpline() const { return m_keySize == sizeof(CSplineKeyFrame<V>); }

  void Init(uint32_t count, uint32_t keySize) {
    if (m_keys) SMemFree(m_keys, "Interp", 0, 0);
    m_keys = count ? static_cast<uint8_t*>(SMemAlloc(count * keySize, "Interp", 0, 0)) : nullptr;
    m_capacity = count;
    m_keySize = keySize;
  }
  // The new key's bytes; the caller writes value and tangents after the time.
  uint8_t* AddKey(int32_t time) {
    BRASK_ASSERT(m_totalKeys < m_capacity);
    uint8_t* key = m_keys + size_t(m_totalKeys++) * m_keySize;
    memcpy(key, &time, 4);
    return key;
  }

  int32_t Time(uint32_t i) const {
    int32_t t;
    memcpy(&t, m_keys + size_t(i) * m_keySize, 4);
    return t;
  }
  V Value(uint32_t i) const { return Field(i, 0); }
  V InTan(uint32_t i) const { return Field(i, 1); }
  V OutTan(uint32_t i) const { return Field(i, 2); }

  // The key ranges of every sequence; a global-sequence track keeps none.
  void BuildIndices(const ANIMSEQRANGE* seqs, uint32_t numSeqs) {
    if (m_globalSeqId != -1) return;
    delete[] m_indices;
    m_numIndices = numSeqs ? numSeqs : 1;
    m_indices = new KEYRANGE[m_numIndices];
    if (!numSeqs) {
      m_indices[0] = {0, m_totalKeys};
      return;
    }
    if (!m_totalKeys) return;
    uint32_t j = 0, prevEnd = 0;
    for (uint32_t i = 0; i < numSeqs; ++i) {
      int64_t start = seqs[i].start, end = seqs[i].end;
      if (start < prevEnd) j = 0;
      while (j < m_totalKeys && Time(j) < start && Time(j) <= end) ++j;
      m_indices[i].firstKey = j;
      uint32_t n = 0;
      while (j < m_totalKeys && Time(j) <= end) ++j, ++n;
      m_indices[i].numKeys = n;
      prevEnd = seqs[i].end;
    }
  }

  uint8_t* m_keys = nullptr;
  uint32_t m_totalKeys = 0;
  uint32_t m_keySize = 0;
  uint32_t m_capacity = 0;
  KEYRANGE* m_indices = nullptr;
  uint32_t m_numIndices = 0;
  int32_t m_globalSeqId = -1;
  int32_t m_interpType = ANIMINTERP_LINEAR;

private:
  V Field(uint32_t i, uint32_t which) const {
    V v;
    memcpy(&v, m_keys + size_t(i) * m_keySize + 4 + which * sizeof(V), sizeof(V));
    return v;
  }
};

typedef CKeyFrameTrack<float> CFloatTrack;
typedef CKeyFrameTrack<C3Vector> CVectorTrack;
typedef CKeyFrameTrack<CAnimPackedQuat> CRotationTrack;
typedef CKeyFrameTrack<int32_t> CIntTrack;

// The Hermite and Bezier weight rows (a, b, c, d of a t^3 + b t^2 + c t + d).
extern const float g_animHermite[4][4];
extern const float g_animBezier[4][4];

C4Quaternion AnimUnpack(const CAnimPackedQuat& q);
