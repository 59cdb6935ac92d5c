// The shared animation data of a model (CAnimData, HANIMDATA) and the playback state of
// one model instance (CAnim, HANIM): objects with their tracks, sequences, statuses.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Base/Handle.h"
#include "Model/Anim/AnimTrack.h"

DECLARE_ENGINE_HANDLE(HANIMDATA);

// A counted array sized once; every index is checked (the program's own indexes).
template <class T>
class TAnimArray {
public:
  TAnimArray() = default;
  // The array owns m_data and deletes it, so a member-wise copy would free the same block twice.
  TAnimArray(const TAnimArray&) = delete;
  TAnimArray& operator=(const TAnimArray&) = delete;
  ~TAnimArray() { delete[] m_data; }
  // Discards the old elements, even when the count is unchanged, and value-initialises the new
  // ones: numbers and pointers start at zero. Pointers to earlier elements dangle afterwards.
  void SetCount(uint32_t n) {
    delete[] m_data;
    m_data = n ? new T[n]() : nullptr;
    m_count = n;
  }
  uint32_t Count() const { return m_count; }
  T& operator[](uint32_t index) {
    BRASK_ASSERT(index < m_count);
    return m_data[index];
  }
  const T& operator[](uint32_t index) const {
    BRASK_ASSERT(index < m_count);
    return m_data[index];
  }
  T* Ptr() { return m_data; }

private:
  T* m_data = nullptr;
  uint32_t m_count = 0;
};

// Records handed out one by one from a capacity fixed at allocation.
template <class T>
class TAnimPool {
public:
  // Ends the life of the records handed out so far. Until the next call the block does not move,
  // which lets object lists and child links hold plain pointers to records.
  void Reserve(uint32_t n) { m_records.SetCount(n), m_used = 0; }
  uint32_t Count() const { return m_used; }
  uint32_t Capacity() const { return m_records.Count(); }
  // Returns null once the capacity is used up. The pool does not grow, since that would move
  // records already pointed to.
  T* Next() { return m_used < m_records.Count() ? &m_records[m_used++] : nullptr; }
  T& operator[](uint32_t index) {
    BRASK_ASSERT(index < m_used);
    return m_records[index];
  }

private:
  TAnimArray<T> m_records;
  uint32_t m_used = 0;
};

// The type decides which derived object and status Walk casts to, so it must match the pool the
// object came from. OBJ_TYPE_MODEL goes with CAnimAttachment and CModelStatus.
enum {
  OBJ_TYPE_HELPER = 0,
  OBJ_TYPE_LIGHT = 1,
  OBJ_TYPE_MODEL = 2,
  OBJ_TYPE_BONE = 3,
  OBJ_TYPE_EMITTER2 = 4,
  OBJ_TYPE_RIBBON = 5,
  OBJ_TYPE_EVENT = 6,
};

struct CAnimTransform {
  CVectorTrack translation;
  CRotationTrack rotation;
  CVectorTrack scaling;
  // Bit 0 translation, bit 1 scaling, bit 2 rotation.
  uint32_t AnimatedMask() const {
    // Keys on translation and rotation but not on scaling give 1 | 4 = 5.
    return (translation.TotalKeys() ? 1u : 0u) | (scaling.TotalKeys() ? 2u : 0u) | (rotation.TotalKeys() ? 4u : 0u);
  }
};

struct CAnimObj : CAnimTransform {
  // The evaluation pass uses this as the index into the status table, the pivots and the blend
  // records.
  uint32_t objectId = 0;
  // The slot in the caller's array for this type of object: bone matrices, attachment matrices,
  // lights, emitters or ribbons.
  uint32_t splitIndex = 0;
  char name[80] = {};
  // Links only: the records belong to the pools of CAnimData.
  TSGrowableArray<CAnimObj*> children;
  uint8_t type = 0;
  // As ObjectTransform reads them: 0x01, 0x02 and 0x04 take translation, scale and axes from the
  // root instead of the parent, 0x38 selects a billboard, and 0x40 puts the object on the ground.
  uint8_t flags = 0;
  // 255 means none, so a geoset animation with that index could not be referred to.
  uint8_t geosetAnim = 255;  // bones and attachments: the governing geoset animation
};

struct CAnimLight : CAnimObj {
  CFloatTrack visibility, attenStart, attenEnd;
  CVectorTrack color;
  CFloatTrack intensity;
  CVectorTrack ambColor;
  CFloatTrack ambIntensity;
};
struct CAnimAttachment : CAnimObj {
  CFloatTrack visibility;
};
// The emitter's tracks in the record's order: KP2S, KP2E, KP2G, KP2R, KP2L, KPLN, KP2N,
// KP2W, KP2Z, KLIF.
enum {
  EMIT_SPEED,
  EMIT_RATE,
  EMIT_GRAVITY,
  EMIT_VARIATION,
  EMIT_LATITUDE,
  EMIT_LONGITUDE,
  EMIT_LENGTH,
  EMIT_WIDTH,
  EMIT_ZSOURCE,
  EMIT_LIFESPAN,
  // The number of tracks. It sizes the track array here and the key states in CEmitterStatus, so
  // one index serves both.
  EMIT_TRACKS
};
struct CAnimEmitter2 : CAnimObj {
  CFloatTrack visibility;
  CFloatTrack tracks[EMIT_TRACKS];
  // Nonzero keeps the emitter from being set visible by its track; it throws a burst when its
  // emission rate rises from zero.
  uint32_t squirt = 0;
};
struct CAnimRibbon : CAnimObj {
  CFloatTrack visibility, above, below;
  CVectorTrack color;
  CFloatTrack alpha;
  CIntTrack textureSlot;
};
struct CAnimEvent : CAnimObj {
  CIntTrack times;  // bare times
};

struct CAnimCamera {
  CFloatTrack visibility;
  char name[80] = {};
  C3Vector position;
  CVectorTrack translation;
  CFloatTrack roll;
  C3Vector target;
  CVectorTrack targetTranslation;
};
struct CAnimGeosetAnim {
  CFloatTrack alpha;
  CVectorTrack color;
  uint32_t geosetId = 0;
};
struct CAnimLayer {
  CFloatTrack alpha;
  CIntTrack textureId;
  uint32_t layerIndex = 0;
};

enum { ANIMSEQ_NONLOOPING = 0x01, ANIMSEQ_PHASE = 0x02 };
struct CAnimSequence {
  char name[80] = {};
  uint32_t start = 0;
  uint32_t end = 0;
  float moveSpeed = 0.0f;
  uint32_t flags = 0;
  uint32_t frequency = 0;
  uint32_t replayMin = 0;
  uint32_t replayMax = 0;
  C3Vector minExtent;
  C3Vector maxExtent;
  float boundsRadius = 0.0f;
  // The length of the cross-fade into this sequence, in the units of SEQSTATUS::step. Zero
  // switches at once.
  uint32_t blendTime = 150;
};

struct CSeqOrderEntry {
  TSGrowableArray<uint8_t> variants;
  // 255 means the model has no sequence for this animation id.
  uint8_t seqIndex = 255;
};
struct CSeqOrdering {
  TSGrowableArray<CSeqOrderEntry> order;
  TSGrowableArray<uint8_t> animIds;
  const char* const* names = nullptr;
};

enum {
  ANIMDATA_BUILT = 0x01,
  ANIMDATA_BONES_ANIMATE = 0x02,
  ANIMDATA_STATIC = 0x04,
  ANIMDATA_GEOSET_ALPHA = 0x08,
};

// The pools own the objects, while obj, rootObjs and the child lists point into them. Reserving a
// pool again after the links are made would leave them dangling.
class CAnimData : public CHandleObject {
public:
  TSGrowableArray<CSeqOrdering> seqOrder;
  TAnimArray<uint32_t> objectOrder;
  TAnimArray<CAnimSequence> seq;
  TAnimArray<ANIMSEQRANGE> seqRanges;  // the intervals as the tracks read them
  TAnimArray<uint32_t> globalSeqs;
  TAnimArray<CAnimObj*> obj;
  TAnimPool<CAnimGeosetAnim> geosetAnims;
  TAnimArray<CAnimTransform> texAnims;
  TAnimPool<CAnimObj> helpers;
  TAnimPool<CAnimObj> bones;
  TAnimPool<CAnimLight> lights;
  TAnimPool<CAnimAttachment> modelObjs;
  TAnimPool<CAnimEmitter2> emitters2;
  TAnimPool<CAnimRibbon> ribbons;
  TAnimPool<CAnimCamera> cameras;
  TAnimPool<CAnimEvent> events;
  TAnimPool<CAnimLayer> layerAnims;
  TSGrowableArray<uint32_t> geosetAnimIndex;
  TSGrowableArray<CAnimObj*> rootObjs;
  uint8_t flags = 0;
};

// Playback of one sequence in one instance.
struct SEQSTATUS {
  int32_t time = 0;
  // The four fields share 32 bits, and each count wraps beyond 32767.
  uint32_t useCount : 15;
  uint32_t repeatCount : 15;
  uint32_t ended : 1;
  uint32_t advanceAlways : 1;
  int32_t (*doneCallback)(uint32_t animId, void* param) = nullptr;
  void* doneParam = nullptr;
  float speed = 1.0f;
  // Signed. Cross-fades count down by its magnitude, so they also finish while a sequence runs
  // backwards.
  int32_t step = 0;
  SEQSTATUS() : useCount(0), repeatCount(0), ended(0), advanceAlways(0) {}
};

// The cur values are what the last pass applied; the prev values are a snapshot of them from the
// moment the sequence or look-at changed. The fade runs from prev to the track's value as
// blendRemaining falls to zero.
struct OBJECTBLEND {
  int32_t blendRemaining = 0;
  C3Vector curTranslation;
  C4Quaternion curRotation;
  C3Vector curScaling{1.0f, 1.0f, 1.0f};
  C3Vector prevTranslation;
  C4Quaternion prevRotation;
  C3Vector prevScaling{1.0f, 1.0f, 1.0f};
};

struct CTransformStatus {
  KEYSTAT translation, rotation, scaling;
  SEQSTATE state;
  // A slot in CAnim::lookAtTarget. A slot beyond the end of that list means no look-at.
  uint8_t lookAt = 0;
};
struct CLightStatus : CTransformStatus {
  KEYSTAT visibility, attenStart, attenEnd, color, intensity, ambColor, ambIntensity;
};
struct CModelStatus : CTransformStatus {
  KEYSTAT visibility;
  float visibilityValue = 1.0f;
};
struct CEmitterStatus : CTransformStatus {
  KEYSTAT visibility;
  KEYSTAT tracks[EMIT_TRACKS];
  // A thousandth of the scale of key times: a key crossed 40 units ago counts as 0.04 here.
  float time = 0.0f;
};
struct CRibbonStatus : CTransformStatus {
  KEYSTAT visibility, above, below, color, alpha, textureSlot;
  float time = 0.0f;
};
struct CEventStatus : CTransformStatus {
  KEYSTAT times;
  C3Vector position;
};
struct CCameraStatus {
  float visibilityValue = 1.0f;
  KEYSTAT visibility, translation, roll, targetTranslation;
  SEQSTATE state;
};
struct CGeosetAnimStatus {
  KEYSTAT alpha, color;
  // Starts visible so that Walk does not skip the governed bones before an alpha has been
  // evaluated.
  SEQSTATE state{0, SEQSTATE_CHANGED | SEQSTATE_VISIBLE};
};
struct CLayerStatus {
  KEYSTAT alpha, textureId;
  SEQSTATE state;
};

enum {
  ANIM_CONSUMED = 0x01,
  // Set instead of ANIM_CONSUMED when bones under a hidden geoset kept their changed flag.
  // GeosetAnims clears it when a geoset's visibility flips, so that the flags are consumed again.
  ANIM_CONSUMED_HIDDEN = 0x02,
  ANIM_EVENTS_CONSUMED = 0x04,
  ANIM_PAUSED = 0x08,
  ANIM_BLENDING = 0x10,
  ANIM_SKIP_ADVANCE = 0x20,
  ANIM_HAS_SEQUENCE = 0x40,
};

typedef int32_t (*ANIMDONECALLBACK)(uint32_t animId, void* param);
// An event key crossed: the event's name, its position, the caller's value and the
// time since the key.
typedef void (*ANIMEVENTCALLBACK)(const char* name, const C3Vector& position, void* param, int32_t sinceKey);

class CAnim : public CHandleObject {
public:
  ~CAnim() override;
  CAnimData* Shared() const { return reinterpret_cast<CAnimData*>(HandleGetObject(shared)); }

  TAnimArray<SEQSTATUS> seqStatus;
  // Entries point into the per-type status arrays of this same instance. Resizing one of those
  // arrays means the table has to be built again.
  TAnimArray<CTransformStatus*> status;
  TAnimArray<CTransformStatus> helperStatus;
  TAnimArray<CTransformStatus> boneStatus;
  TAnimArray<CGeosetAnimStatus> geosetAnimStatus;
  TAnimArray<CModelStatus> modelStatus;
  TAnimArray<uint32_t> globalSeqTimes;
  TAnimArray<OBJECTBLEND> objectSeqStatus;
  TAnimArray<CLightStatus> lightStatus;
  TAnimArray<CTransformStatus> texAnimStatus;
  TAnimArray<CEmitterStatus> emitterStatus;
  TAnimArray<CRibbonStatus> ribbonStatus;
  TAnimArray<CCameraStatus> cameraStatus;
  TAnimArray<CEventStatus> eventStatus;
  TAnimArray<CLayerStatus> layerStatus;
  TSGrowableArray<C3Vector> lookAtTarget;
  ANIMDONECALLBACK seqDoneCallback = nullptr;
  void* seqDoneParam = nullptr;
  ANIMEVENTCALLBACK eventCallback = nullptr;
  void* eventParam = nullptr;
  // A counted reference, shared with the copies made by AnimCreateInstance.
  HANIMDATA shared = nullptr;
  uint32_t lastUpdateTime = 0;
  uint8_t flags = 0;
  uint8_t seqIndex = 0;
  uint8_t seqMapIndex = 0;
};

inline CAnim* AnimFromHandle(HANIM h) { return reinterpret_cast<CAnim*>(HandleGetObject(h)); }

// The object index of an object id, 0xFFFFFFFF when the model has no such object. Ids
// come from the caller's name tables (and so from scripts): an id beyond the table is
// an absent object, not a fault of the program.
inline uint32_t AnimMapObject(const CAnimData* shared, uint32_t objectId) {
  // Two steps can fail: the id may lie beyond the table, or its entry may name no object. Both end
  // as 0xFFFFFFFF, because that value also fails the range check below.
  uint32_t i = objectId < shared->objectOrder.Count() ? shared->objectOrder[objectId] : 0xFFFFFFFF;
  return i < shared->obj.Count() ? i : 0xFFFFFFFF;
}
