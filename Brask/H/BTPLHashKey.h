// Key kinds of the hash tables (TSHashTable<T, K>).
//
// A key kind K is the key stored in every entry. It gives the table:
//   K::Arg                   the type a caller looks up with;
//   static K::Hash(arg)      the entry's 32-bit hash value;
//   Equals(arg)              whether an entry whose hash value matched holds this key;
//   Set(arg)                 stores the key in a new (or reused) entry.
#pragma once

#include <cstdint>

#include "SMem.h"
#include "SStr.h"

// No key: the owner gives the hash value (a handle, say); equal hash values are equal keys.
class HASHKEY_NONE {
public:
  using Arg = uint32_t;
  static uint32_t Hash(uint32_t hashval) { return hashval; }
  bool Equals(uint32_t) const { return true; }
  void Set(uint32_t) {}
};

// An integer that is its own hash value.
class HASHKEY_INT : public HASHKEY_NONE {};

// A 32-bit value kept in the entry, hashed as itself.
class HASHKEY_DWORD {
public:
  using Arg = uint32_t;
  static uint32_t Hash(uint32_t value) { return value; }
  bool Equals(uint32_t value) const { return m_value == value; }
  void Set(uint32_t value) { m_value = value; }
  uint32_t GetValue() const { return m_value; }

private:
  uint32_t m_value = 0;
};

namespace BTPLDetail {
// Folds a 64-bit value to a 32-bit hash.
inline uint32_t Fold64(uint64_t value) { return static_cast<uint32_t>(value) ^ static_cast<uint32_t>(value >> 32); }
}  // namespace BTPLDetail

// An address kept whole in the entry.
class HASHKEY_PTR {
public:
  using Arg = const void*;
  static uint32_t Hash(const void* ptr) { return BTPLDetail::Fold64(reinterpret_cast<uintptr_t>(ptr)); }
  bool Equals(const void* ptr) const { return m_ptr == ptr; }
  void Set(const void* ptr) { m_ptr = ptr; }
  const void* GetPtr() const { return m_ptr; }

private:
  const void* m_ptr = nullptr;
};

// A 64-bit integer.
class HASHKEY_LONGLONG {
public:
  using Arg = uint64_t;
  static uint32_t Hash(uint64_t value) { return BTPLDetail::Fold64(value); }
  bool Equals(uint64_t value) const { return m_value == value; }
  void Set(uint64_t value) { m_value = value; }
  uint64_t GetValue() const { return m_value; }

private:
  uint64_t m_value = 0;
};

// A 64-bit object id.
class CHashKeyGUID {
public:
  using Arg = uint64_t;
  static uint32_t Hash(uint64_t guid) { return BTPLDetail::Fold64(guid); }
  bool Equals(uint64_t guid) const { return m_guid == guid; }
  void Set(uint64_t guid) { m_guid = guid; }
  uint64_t GetGUID() const { return m_guid; }

private:
  uint64_t m_guid = 0;
};

// A private copy of a string, compared with case. The hash (SStrHashKey) folds
// case, so keys that differ only in case share a bucket but are different keys.
class HASHKEY_STR {
public:
  using Arg = const char*;
  HASHKEY_STR() = default;
  HASHKEY_STR(const HASHKEY_STR&) = delete;
  HASHKEY_STR& operator=(const HASHKEY_STR&) = delete;
  ~HASHKEY_STR() { Free(); }

  static uint32_t Hash(const char* string) { return SStrHashKey(string); }
  bool Equals(const char* string) const { return m_str && SStrCmp(m_str, string, SSTR_UNBOUNDED) == 0; }
  // Replaces the key; a reused entry's old copy is freed.
  void Set(const char* string) {
    char* copy = SStrDup(string, __FILE__, __LINE__);
    Free();
    m_str = copy;
  }
  const char* GetString() const { return m_str; }

protected:
  void Free() {
    if (m_str) SMemFree(m_str, __FILE__, __LINE__, 0);
    m_str = nullptr;
  }

  char* m_str = nullptr;
};

// A private copy of a string, compared without case.
class HASHKEY_STRI : public HASHKEY_STR {
public:
  bool Equals(const char* string) const { return m_str && SStrCmpI(m_str, string, SSTR_UNBOUNDED) == 0; }
};

// A string the owner keeps alive for the entry's lifetime (not copied, not freed),
// compared without case.
class HASHKEY_CONSTSTRI {
public:
  using Arg = const char*;
  static uint32_t Hash(const char* string) { return SStrHashKey(string); }
  bool Equals(const char* string) const { return m_str && SStrCmpI(m_str, string, SSTR_UNBOUNDED) == 0; }
  void Set(const char* string) { m_str = string; }
  const char* GetString() const { return m_str; }

private:
  const char* m_str = nullptr;
};
