// RCString: a handle to a text stored once for the whole process.
//
// Every distinct text lives in one shared record (CStringRep) of a single table
// (CStringManager); every RCString holding that text points at the same record and
// is one reference to it. Two RCStrings hold equal texts exactly when they point at
// the same record; texts compare case-sensitively ("Frame" and "frame" are two
// records). A text is at most MAX_RCSTRING_LENGTH - 1 characters; a longer one is
// fatal. An RCString without text points at a static null record.
//
// Threads: main thread only; no lock.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "BTPLHashKey.h"
#include "Base/RefCount.h"

#define MAX_RCSTRING_LENGTH 1024

// One shared text. The key holds the heap copy of the text (null in the null record).
class CStringRep : public TRefCnt, public TSHashObject<CStringRep, HASHKEY_STR> {
public:
  // The text, or null for the null record.
  const char* GetText() const { return m_key.GetString(); }
  // Drops one reference; the last one removes the record from the table and frees
  // it. Nothing for the null record, which is never counted or freed.
  virtual void Release();

  // The record of every RCString without text.
  static CStringRep* Null();
};

// The single table of shared texts. Created on first use; EngineDestroy-time
// teardown calls Destroy.
class CStringManager : public TSHashTable<CStringRep, HASHKEY_STR> {
public:
  // Records still held by some RCString when the table goes are left to their
  // holders: each is freed with its last reference, so no RCString ever points at
  // freed memory (static RCStrings outlive the teardown).
  ~CStringManager() override = default;

  // The record of text, made when it does not exist yet (count unchanged). Null text
  // gives the null record.
  CStringRep* FindOrAdd(const char* text);
  // The record of text, or the null record when there is none or text is null.
  CStringRep* Find(const char* text);

  // The process-wide table, created on first call.
  static CStringManager* Get();
  // Deletes the process-wide table (engine teardown); a later use makes a new one.
  static void Destroy();
};

class RCString : public TRefCnt {
public:
  explicit RCString(const char* text = nullptr);
  RCString(const RCString& other);
  RCString& operator=(const RCString& other);
  // Releases the record.
  ~RCString() override;

  // Holds text (null for none). A text of MAX_RCSTRING_LENGTH characters or more is fatal.
  void Copy(const char* text);
  // Shares other's record; self-assignment keeps the record and its count.
  void Assign(const RCString& other);
  // The text; null when none. The empty text is a real record, not null.
  const char* GetString() const { return m_ptr->GetText(); }

  bool operator==(const RCString& other) const { return m_ptr == other.m_ptr; }
  bool operator!=(const RCString& other) const { return m_ptr != other.m_ptr; }
  // True when both are null or the texts are equal with case.
  bool operator==(const char* text) const;
  bool operator!=(const char* text) const { return !(*this == text); }

  // Appends text: without own text this is Copy(text); a null text changes nothing.
  // A combined text of MAX_RCSTRING_LENGTH characters or more is fatal.
  void Append(const char* text);
  void Append(const RCString& other) { Append(other.GetString()); }

  // Characters [start, min(end, length)); a string without text when the text is
  // null or empty, or start lies outside it; the empty text when end <= start.
  RCString Substring(int16_t start, int16_t end) const;

  // Copies the text (the empty text when none) into buffer of size characters, at
  // most 65,535 taken; size 0 writes nothing.
  void CopyTo(char* buffer, uint32_t size) const;

  CStringRep* m_ptr = nullptr;
};

// The concatenation of both texts (a null text counts as none), as Append does.
RCString operator+(const RCString& first, const char* second);
RCString operator+(const RCString& first, const RCString& second);
