// Tables of opaque handles guarded by a recursive lock.
//
// TSExportTableSyncReuse hands out 32-bit handle values in sequence (never 0)
// for entries of a reuse table keyed by the handle. Every operation runs inside
// the table's lock; NewLock and Lock return with the lock held, and the caller
// leaves it with Unlock when done with the entry (also when Lock found nothing).
// The lock is recursive, so a holder may look up or create further handles.
#pragma once

#include <cstdint>
#include <type_traits>

#include "BTPLHash.h"
#include "SLock.h"

// HANDLE is the callers' opaque handle type (a pointer or an integer type whose
// value is the entry's hash value); LOCKEDHANDLE is a pointer type for an entry
// held under the lock.
template <class T, class HANDLE, class LOCKEDHANDLE, class LOCK = CCritSect>
class TSExportTableSyncReuse : public TSHashTableReuse<T, HASHKEY_NONE> {
public:
  static_assert(std::is_pointer<LOCKEDHANDLE>::value, "LOCKEDHANDLE is a pointer type");

  // The sequence starts from the table's own address, so tables hand out
  // different handle ranges.
  TSExportTableSyncReuse() : m_sequence(static_cast<uint32_t>(~reinterpret_cast<uintptr_t>(this)) & 0x0FFFFFFFu) {}

  // Frees every entry, in the table and on the free list.
  void Clear() override {
    m_sync.Enter();
    TSHashTableReuse<T, HASHKEY_NONE>::Clear();
    m_sync.Leave();
  }

  // The next handle value: counts upward, never 0, and once the count has wrapped
  // skips values still in use.
  uint32_t NewHandle() {
    m_sync.Enter();
    uint32_t handle;
    for (;;) {
      handle = ++m_sequence;
      if (handle == 0) {
        m_wrapped = true;
        continue;
      }
      if (!m_wrapped || !this->Ptr(handle)) break;
    }
    m_sync.Leave();
    return handle;
  }

  // Creates an entry under a new handle and returns it with the lock held.
  T* NewLock(HANDLE* handle, LOCKEDHANDLE* lockedhandle) {
    m_sync.Enter();
    uint32_t value = NewHandle();
    T* entry = this->InternalNew(value, 0, 0);
    *handle = ToHandle(value);
    *lockedhandle = reinterpret_cast<LOCKEDHANDLE>(entry);
    return entry;
  }

  // The entry of handle (null when it names nothing), returned with the lock held
  // either way.
  T* Lock(HANDLE handle, LOCKEDHANDLE* lockedhandle) {
    m_sync.Enter();
    T* entry = Find(handle);
    *lockedhandle = reinterpret_cast<LOCKEDHANDLE>(entry);
    return entry;
  }

  // Leaves the lock taken by NewLock or Lock.
  void Unlock(LOCKEDHANDLE) { m_sync.Leave(); }

  // Moves handle's entry to the free list; false when the handle named nothing.
  bool Delete(HANDLE handle) {
    m_sync.Enter();
    T* entry = Find(handle);
    if (entry) this->DeleteEntry(entry);
    m_sync.Leave();
    return entry != nullptr;
  }

private:
  static HANDLE ToHandle(uint32_t value) {
    if constexpr (std::is_pointer<HANDLE>::value)
      return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    else
      return static_cast<HANDLE>(value);
  }

  // A handle from outside may be any value: 0 and values beyond 32 bits name nothing.
  T* Find(HANDLE handle) const {
    uint64_t value;
    if constexpr (std::is_pointer<HANDLE>::value)
      value = reinterpret_cast<uintptr_t>(handle);
    else
      value = static_cast<uint64_t>(handle);
    if (value == 0 || value > UINT32_MAX) return nullptr;
    return this->Ptr(static_cast<uint32_t>(value));
  }

protected:
  uint32_t m_sequence;  // the last handle value given out
  bool m_wrapped = false;
  LOCK m_sync;  // destroyed first
};
