// Managed data: an engine object whose properties are numbered fields of typed values,
// read and written through free functions that compare the caller's type with the
// field's. A field may carry a callback that supplies its value (pulled on the next
// read) or, for a read-only field, is told it; fields with callbacks run in descending
// priority on DataMgrUpdate.
//
// Every misuse (a null manager, a field id past the array, an unregistered field, a type
// mismatch, a write to a read-only field) is a fatal assertion. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Base/Handle.h"
#include "Quorrel/C3Vector.h"

#define MANAGED_UPDATE 0x1u   // stays in the update list without a callback
#define MANAGED_PENDING 0x4u  // a callback was attached and has not run since
#define MANAGED_CHANGED 0x8u  // a different value was stored (never cleared here)

// Data type ids of the fields of this system.
enum : uint8_t { DATATYPE_VECTOR = 3, DATATYPE_FLOAT = 6 };

class CBaseManaged {
public:
  enum : uint8_t { READONLY = 0x2, DATATYPEIDS = 7 };
  typedef void (*Callback)();  // the field type's callback, stored untyped

  virtual ~CBaseManaged() = default;
  virtual void UpdateFromCallback(uint32_t arg) { m_flags &= uint8_t(~MANAGED_PENDING); }
  virtual void NotifyCallback(uint32_t arg) { m_flags &= uint8_t(~MANAGED_PENDING); }

  TSLink<CBaseManaged> m_link;  // in the owner's update list
  uint8_t m_dataTypeId = 0;
  uint8_t m_flags = 0;
  Callback m_callback = nullptr;
  uint32_t m_userValue = 0;
  float m_priority = 0.0f;
};

template <class T>
class TManaged : public CBaseManaged {
public:
  // (argument, user value, the value to fill or to read)
  typedef void (*TypedCallback)(uint32_t arg, uint32_t userValue, T* value);
  explicit TManaged(const T& value) : m_data(value) {}
  void UpdateFromCallback(uint32_t arg) override;
  void NotifyCallback(uint32_t arg) override;
  // Stores a value different from the stored one and marks the field changed.
  virtual void SetData(const T* value);

  T m_data;
};

// An angle in radians kept in [0, 2 pi) with its cosine and sine.
class CAngle : public TManaged<float> {
public:
  explicit CAngle(float angle);
  void SetData(const float* value) override;
  static float Normalize(float angle);

  float m_cos = 1.0f;
  float m_sin = 0.0f;
};

class CDataMgr : public CHandleObject {
public:
  explicit CDataMgr(uint32_t fieldCount);
  ~CDataMgr() override;
  void Manage(CBaseManaged* manage, uint32_t fieldId, uint8_t flags, uint8_t dataTypeId);
  // Before the first field of lower or equal priority: descending, newest first.
  void LinkUpdate(CBaseManaged* field);

  TSFixedArray<CBaseManaged*> m_managedArray;
  struct UpdateLink {
    static TSLink<CBaseManaged>* Link(CBaseManaged* node, int32_t) { return &node->m_link; }
  };
  TSList<CBaseManaged, UpdateLink> m_updateList;
};

struct DATAMGRCALLBACKINFO {
  CBaseManaged::Callback callback;
  uint32_t userValue;
  float priority;
};

float DataMgrGetFloat(CDataMgr* mgr, uint32_t fieldId);
void DataMgrSetFloat(CDataMgr* mgr, uint32_t fieldId, float value);
void DataMgrGetVector(CDataMgr* mgr, uint32_t fieldId, NQuorrel::C3Vector* result);
// Components whose mask bit (x 1, y 2, z 4) is set keep their current value.
void DataMgrSetVectorMasked(CDataMgr* mgr, uint32_t fieldId, const NQuorrel::C3Vector* value, uint32_t mask);
void DataMgrSetCallback(CDataMgr* mgr, uint32_t fieldId, TManaged<float>::TypedCallback callback, uint32_t userValue,
                        float priority);
void DataMgrSetCallback(CDataMgr* mgr, uint32_t fieldId, TManaged<NQuorrel::C3Vector>::TypedCallback callback,
                        uint32_t userValue, float priority);
void DataMgrGetCallbackInfo(CDataMgr* mgr, uint32_t fieldId, DATAMGRCALLBACKINFO* info);
// Runs every field of the update list with arg.
void DataMgrUpdate(CDataMgr* mgr, uint32_t arg);
