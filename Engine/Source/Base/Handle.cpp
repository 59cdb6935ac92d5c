/*
 * Keeps the reference count inside the object and converts between pointer and handle by casts
 * alone, so there is no handle table to maintain.
 */
#include "Base/Handle.h"

#include "SErr.h"
#include "SMem.h"

void* CHandleObject::operator new(size_t bytes) {
  return SMemAlloc(static_cast<uint32_t>(bytes), "13CHandleObject", -2, 0);
}

void CHandleObject::operator delete(void* ptr) {
  if (ptr) SMemFree(ptr, "13CHandleObject", -2, 0);
}

HOBJECT HandleFromObject(CHandleObject* object) {
  if (!object) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "ptr", 0, 1);
  ++object->m_refcount;
  return reinterpret_cast<HOBJECT>(object);
}

HOBJECT HandleAddRef(HOBJECT handle) {
  if (handle) ++HandleGetObject(handle)->m_refcount;
  return handle;
}

void HandleRelease(HOBJECT handle) {
  // A null handle is the caller's fault; stop cleanly rather than crash on it.
  if (!handle) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "handle", 0, 1);
  CHandleObject* object = HandleGetObject(handle);
  // Tested before the decrement: a count of 0 would become -1, miss the comparison with zero and
  // never delete the object. With two owners, the first release leaves 1 and the second deletes.
  if (object->m_refcount <= 0) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "m_refcount > 0", 0, 1);
  if (--object->m_refcount == 0) delete object;
}

CHandleObject* HandleGetObject(HOBJECT handle) { return reinterpret_cast<CHandleObject*>(handle); }
