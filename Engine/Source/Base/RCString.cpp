#include "Base/RCString.h"

#include <algorithm>
#include <new>
#include <typeinfo>

#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {
CStringManager* s_manager;

void Fail(const char* file, int32_t line, const char* text) {
  SErrDisplayError(BRASK_ERR_ASSERT, file, line, text, 0, 1);
}

void CheckLength(uint32_t length) {
  if (length >= MAX_RCSTRING_LENGTH) Fail(__FILE__, __LINE__, "SStrLen(source)<(unsigned)MAX_RCSTRING_LENGTH");
}
}  // namespace

// --- CStringRep

CStringRep* CStringRep::Null() {
  // Made on first use and never destroyed, so RCStrings of any static lifetime can
  // rely on it.
  alignas(CStringRep) static unsigned char s_storage[sizeof(CStringRep)];
  static CStringRep* s_null = new (s_storage) CStringRep;
  return s_null;
}

void CStringRep::Release() {
  if (this == Null()) return;
  if (--m_refcnt > 0) return;
  // The destructor frees the text copy and takes the record out of its bucket and of
  // the list of all entries; a record orphaned by the table's teardown is in neither.
  m_linktoslot.Unlink();
  m_linktofull.Unlink();
  this->~CStringRep();
  SMemFree(this, typeid(CStringRep).name(), -2, 0);
}

// --- CStringManager

CStringRep* CStringManager::FindOrAdd(const char* text) {
  if (!text) return CStringRep::Null();
  if (CStringRep* rep = Ptr(text)) return rep;
  CStringRep* rep = New(text);
  if (!rep) Fail(__FILE__, __LINE__, "pRep");
  return rep;
}

CStringRep* CStringManager::Find(const char* text) {
  CStringRep* rep = text ? Ptr(text) : nullptr;
  return rep ? rep : CStringRep::Null();
}

CStringManager* CStringManager::Get() {
  if (!s_manager) s_manager = new (SMemAlloc(sizeof(CStringManager), "RCString", __LINE__, 0)) CStringManager;
  return s_manager;
}

void CStringManager::Destroy() {
  if (!s_manager) return;
  // The table's destructor unlinks the records without freeing them; their holders
  // free them with their last Release.
  s_manager->~CStringManager();
  SMemFree(s_manager, "RCString", __LINE__, 0);
  s_manager = nullptr;
}

// --- RCString

RCString::RCString(const char* text) { Copy(text); }

RCString::RCString(const RCString& other) : TRefCnt() { Assign(other); }

RCString& RCString::operator=(const RCString& other) {
  Assign(other);
  return *this;
}

RCString::~RCString() {
  if (!m_ptr) Fail(__FILE__, __LINE__, "m_ptr");
  m_ptr->Release();
}

void RCString::Copy(const char* text) {
  CStringRep* rep = CStringRep::Null();
  if (text) {
    CheckLength(SStrLen(text));
    CStringManager* manager = CStringManager::Get();
    if (!manager) Fail(__FILE__, __LINE__, "pManager");
    rep = manager->FindOrAdd(text);
    ++rep->m_refcnt;
  }
  // Taken before the old record is let go, so copying a string's own text is safe.
  if (m_ptr) m_ptr->Release();
  m_ptr = rep;
}

void RCString::Assign(const RCString& other) {
  CStringRep* rep = other.m_ptr ? other.m_ptr : CStringRep::Null();
  // The null record is never counted: its count would only ever rise.
  if (rep != CStringRep::Null()) ++rep->m_refcnt;
  if (m_ptr) m_ptr->Release();
  m_ptr = rep;
}

bool RCString::operator==(const char* text) const {
  const char* own = GetString();
  if (!own || !text) return own == text;
  return SStrCmp(own, text, SSTR_UNBOUNDED) == 0;
}

void RCString::Append(const char* text) {
  if (!text) return;
  const char* own = GetString();
  if (!own) {
    Copy(text);
    return;
  }
  uint32_t ownLength = SStrLen(own);
  uint32_t textLength = SStrLen(text);
  CheckLength(ownLength + textLength);
  char joined[MAX_RCSTRING_LENGTH];
  SStrCopy(joined, own, sizeof(joined));
  SStrCopy(joined + ownLength, text, sizeof(joined) - ownLength);
  Copy(joined);
}

RCString RCString::Substring(int16_t start, int16_t end) const {
  const char* text = GetString();
  if (!text) return RCString();
  uint32_t length = SStrLen(text);
  if (length >= 0xFFFFu) Fail(__FILE__, __LINE__, "len<(unsigned short)-1");
  if (length == 0 || start < 0 || uint32_t(start) > length) return RCString();
  uint32_t stop = end < start ? uint32_t(start) : std::min<uint32_t>(uint32_t(end), length);
  // The piece is copied out: cutting the shared text in place would let the lookup
  // of the piece see (and match) the changed record.
  char piece[MAX_RCSTRING_LENGTH];
  SStrCopy(piece, text + start, stop - uint32_t(start) + 1);
  return RCString(piece);
}

void RCString::CopyTo(char* buffer, uint32_t size) const {
  const char* text = GetString();
  SStrCopy(buffer, text ? text : "", size > 0xFFFFu ? 0xFFFFu : size);
}

RCString operator+(const RCString& first, const char* second) {
  RCString result(first);
  result.Append(second);
  return result;
}

RCString operator+(const RCString& first, const RCString& second) { return first + second.GetString(); }
