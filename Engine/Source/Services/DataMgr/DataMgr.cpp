/*
 * Reads and writes the numbered fields of a CDataMgr after checking id, registration and type, so
 * the casts to TManaged<float> or TManaged<C3Vector> rest on the type id given to Manage.
 * Attaching a callback marks the field pending; the next read or DataMgrUpdate runs it and clears
 * the mark. A direct write drops the callback instead. New values go through the virtual SetData,
 * which lets CAngle normalize them and refresh its cosine and sine.
 */
#include "Services/DataMgr/DataMgr.h"

#include <cmath>

#include "SErr.h"

using NQuorrel::C3Vector;

namespace {

// Different as the comparison reports it: a pair with a NaN counts as equal.
bool Differ(float a, float b) { return a < b || a > b; }
bool Differ(const C3Vector& a, const C3Vector& b) { return Differ(a.x, b.x) || Differ(a.y, b.y) || Differ(a.z, b.z); }

CBaseManaged* Field(CDataMgr* mgr, uint32_t fieldId, uint8_t typeId) {
  BRASK_ASSERT(mgr);  // "mgrPtr"
  BRASK_ASSERT(fieldId < mgr->m_managedArray.Count());
  CBaseManaged* field = mgr->m_managedArray[fieldId];
  BRASK_ASSERT(field);  // "mgrPtr->m_managedArray[fieldId]"
  BRASK_ASSERT(typeId == field->m_dataTypeId);
  return field;
}

// Runs a pending callback before a read.
void Refresh(CBaseManaged* field) {
  if (!(field->m_flags & MANAGED_PENDING)) return;
  if (field->m_flags & CBaseManaged::READONLY) {
    field->NotifyCallback(0);
  } else {
    field->UpdateFromCallback(0);
  }
}

CBaseManaged* Writable(CDataMgr* mgr, uint32_t fieldId, uint8_t typeId) {
  CBaseManaged* field = Field(mgr, fieldId, typeId);
  BRASK_ASSERT(!(field->m_flags & CBaseManaged::READONLY));
  // A direct write detaches the callback; the field keeps its place in the list.
  field->m_priority = 0.0f;
  // MANAGED_PENDING may stay set here; the next read then finds no callback and only clears the
  // mark, so the written value survives.
  field->m_callback = nullptr;
  field->m_userValue = 0;
  return field;
}

void AttachCallback(CDataMgr* mgr, CBaseManaged* field, CBaseManaged::Callback callback, uint32_t userValue,
                    float priority) {
  field->m_callback = callback;
  field->m_flags |= MANAGED_PENDING;
  field->m_userValue = userValue;
  field->m_priority = priority;
  // The priority may have changed, so the field is taken out and placed again. A null callback
  // leaves it out of the list unless MANAGED_UPDATE is set.
  field->m_link.Unlink();
  if ((field->m_flags & MANAGED_UPDATE) || callback) mgr->LinkUpdate(field);
}

}  // namespace

template <class T>
void TManaged<T>::UpdateFromCallback(uint32_t arg) {
  if (m_callback) {
    // The callback starts from the current value, so one that writes nothing leaves the field
    // unchanged and unmarked.
    T value = m_data;
    reinterpret_cast<TypedCallback>(m_callback)(arg, m_userValue, &value);
    SetData(&value);
  }
  m_flags &= uint8_t(~MANAGED_PENDING);
}

template <class T>
void TManaged<T>::NotifyCallback(uint32_t arg) {
  if (m_callback) {
    T data = m_data;
    T saved = m_data;
    reinterpret_cast<TypedCallback>(m_callback)(arg, m_userValue, &data);
    BRASK_ASSERT(!Differ(data, saved));  // "data == saved"
  }
  m_flags &= uint8_t(~MANAGED_PENDING);
}

template <class T>
void TManaged<T>::SetData(const T* value) {
  if (!Differ(*value, m_data)) return;
  m_data = *value;
  m_flags |= MANAGED_CHANGED;
}

// The member bodies are in this file, so a field of another value type needs its own instantiation
// here.
template class TManaged<float>;
template class TManaged<C3Vector>;

float CAngle::Normalize(float angle) {
  // Angles come from files and animation tracks too: a non-finite one is no turn, and
  // one too large for the turn count is brought below a turn first.
  if (!std::isfinite(angle)) return 0.0f;
  // In extended precision: the product of the two constants is just below 1.
  long double a = angle;
  // Below 1e9 the turn count stays under about 1.6e8, so the conversion to int32_t cannot
  // overflow.
  if (std::fabs(a) >= 1.0e9L) a = std::fmod(a, static_cast<long double>(6.2831855f));
  // The conversion drops the fraction toward zero, so a negative angle needs one turn more: 7
  // gives k = 1 and 0.7168145, while -7 gives k = -1 and -7 + 2 * 6.2831855, about 5.566. Exactly
  // 6.2831855 gives k = 0 and comes back unchanged.
  long double k = static_cast<long double>(int32_t(a * static_cast<long double>(0.15915494f)));
  long double turn = 6.2831855f;
  return float(a >= 0 ? a - k * turn : a - (k * turn - turn));
}

CAngle::CAngle(float angle) : TManaged<float>(Normalize(angle)) {
  m_cos = std::cos(m_data);
  m_sin = std::sin(m_data);
}

// The comparison uses the normalized angle, so writing 7 again over the 0.7168145 it left marks no
// change.
void CAngle::SetData(const float* value) {
  float angle = Normalize(*value);
  if (Differ(angle, m_data)) {
    m_data = angle;
    m_flags |= MANAGED_CHANGED;
  }
  m_cos = std::cos(m_data);
  m_sin = std::sin(m_data);
}

CDataMgr::CDataMgr(uint32_t fieldCount) {
  m_managedArray.SetCount(fieldCount);
  for (uint32_t i = 0; i < fieldCount; ++i) m_managedArray[i] = nullptr;
}

CDataMgr::~CDataMgr() { m_updateList.UnlinkAll(); }

// The manager keeps the pointer without owning the object. The old flags are replaced as a whole,
// and dataTypeId must match the object's class because the accessors cast by it.
void CDataMgr::Manage(CBaseManaged* manage, uint32_t fieldId, uint8_t flags, uint8_t dataTypeId) {
  BRASK_ASSERT(manage);
  BRASK_ASSERT(fieldId < m_managedArray.Count());
  BRASK_ASSERT(dataTypeId < CBaseManaged::DATATYPEIDS);
  manage->m_flags = flags;
  manage->m_dataTypeId = dataTypeId;
  m_managedArray[fieldId] = manage;
  if (flags & MANAGED_UPDATE) LinkUpdate(manage);
}

void CDataMgr::LinkUpdate(CBaseManaged* field) {
  CBaseManaged* at = m_updateList.Head();
  while (at && !(at->m_priority <= field->m_priority)) at = m_updateList.Next(at);
  m_updateList.LinkNode(field, BTPL_LINK_BEFORE, at);
}

float DataMgrGetFloat(CDataMgr* mgr, uint32_t fieldId) {
  CBaseManaged* field = Field(mgr, fieldId, DATATYPE_FLOAT);
  Refresh(field);
  return static_cast<TManaged<float>*>(field)->m_data;
}

void DataMgrSetFloat(CDataMgr* mgr, uint32_t fieldId, float value) {
  static_cast<TManaged<float>*>(Writable(mgr, fieldId, DATATYPE_FLOAT))->SetData(&value);
}

void DataMgrGetVector(CDataMgr* mgr, uint32_t fieldId, C3Vector* result) {
  BRASK_ASSERT(result);
  CBaseManaged* field = Field(mgr, fieldId, DATATYPE_VECTOR);
  Refresh(field);
  *result = static_cast<TManaged<C3Vector>*>(field)->m_data;
}

// The read comes first, so a pending callback still supplies the kept components before Writable
// detaches it. With mask 5, x and z stay and only y is taken from value.
void DataMgrSetVectorMasked(CDataMgr* mgr, uint32_t fieldId, const C3Vector* value, uint32_t mask) {
  BRASK_ASSERT(value);
  C3Vector current;
  DataMgrGetVector(mgr, fieldId, &current);
  C3Vector next(mask & 1 ? current.x : value->x, mask & 2 ? current.y : value->y, mask & 4 ? current.z : value->z);
  static_cast<TManaged<C3Vector>*>(Writable(mgr, fieldId, DATATYPE_VECTOR))->SetData(&next);
}

void DataMgrSetCallback(CDataMgr* mgr, uint32_t fieldId, TManaged<float>::TypedCallback callback, uint32_t userValue,
                        float priority) {
  AttachCallback(mgr, Field(mgr, fieldId, DATATYPE_FLOAT), reinterpret_cast<CBaseManaged::Callback>(callback),
                 userValue, priority);
}

void DataMgrSetCallback(CDataMgr* mgr, uint32_t fieldId, TManaged<C3Vector>::TypedCallback callback, uint32_t userValue,
                        float priority) {
  AttachCallback(mgr, Field(mgr, fieldId, DATATYPE_VECTOR), reinterpret_cast<CBaseManaged::Callback>(callback),
                 userValue, priority);
}

void DataMgrGetCallbackInfo(CDataMgr* mgr, uint32_t fieldId, DATAMGRCALLBACKINFO* info) {
  BRASK_ASSERT(mgr);
  BRASK_ASSERT(fieldId < mgr->m_managedArray.Count());
  CBaseManaged* field = mgr->m_managedArray[fieldId];
  BRASK_ASSERT(field);
  BRASK_ASSERT(info);
  info->callback = field->m_callback;
  info->userValue = field->m_userValue;
  info->priority = field->m_priority;
}

void DataMgrUpdate(CDataMgr* mgr, uint32_t arg) {
  BRASK_ASSERT(mgr);
  // Linked fields run whether pending or not. The next link is read after the callback returns, so
  // a callback that relinks its own field changes where the walk goes on.
  for (CBaseManaged* field = mgr->m_updateList.Head(); field; field = mgr->m_updateList.Next(field)) {
    if (field->m_flags & CBaseManaged::READONLY) {
      field->NotifyCallback(arg);
    } else {
      field->UpdateFromCallback(arg);
    }
  }
}
