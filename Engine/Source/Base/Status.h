// CStatus: a collector of messages with severities, most severe first.
//
// Loaders report problems into a status instead of stopping; the caller asks
// afterwards whether anything was reported, for the highest severity, or for the
// text of every message at or above a severity. Severities are small signed
// numbers chosen by callers (0 information, 1 warning, 2 error, 3 failure);
// messages of equal severity keep the order of Add. Texts are formatted printf-style
// and kept up to 255 characters; an empty text is dropped.
//
// Threads: one thread at a time per status (in practice the main thread).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"

class CStatus {
public:
  struct STATUSENTRY {
    char* text;
    int32_t severity;
    TSLink<STATUSENTRY> link;
  };

  CStatus();
  CStatus(const CStatus&) = delete;
  CStatus& operator=(const CStatus&) = delete;
  // Frees every entry and its text.
  virtual ~CStatus();

  // Nothing in CStatus or any derived status.
  virtual void Refresh();
  // Adds a message after the entries of the same severity. format must not be null.
  virtual void Add(int32_t severity, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Adds a message before the entries of the same severity. format must not be null.
  virtual void AddFirst(int32_t severity, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Copies every message of other, in its order, through this status's Add (texts are
  // never used as formats). other may be this status: its messages are then doubled.
  virtual void AddAll(const CStatus& other);

  // True when the status holds no message.
  bool IsOk() const;
  // Severity of the most severe message; 0 when there is none.
  int32_t GetMaxSeverity() const;
  // Sum of the text lengths of the messages of at least minSeverity.
  uint32_t GetTextLength(int32_t minSeverity) const;
  // The texts of the messages of at least minSeverity, one after another, as many
  // whole messages as fit in size bytes with the terminator; stops at the first that
  // does not fit. Returns buffer. A null buffer is fatal ("buffer"); size 0 writes
  // nothing.
  char* GetText(char* buffer, uint32_t size, int32_t minSeverity) const;
  // The same text in a new block that the caller frees with SMemFree.
  char* GetTextAlloc(int32_t minSeverity) const;
  // Frees every message.
  void Clear();

  // First (most severe) entry and the one after entry, or null; for readers that
  // walk the messages.
  const STATUSENTRY* Head() const { return m_list.Head(); }
  const STATUSENTRY* Next(const STATUSENTRY* entry) const { return m_list.Next(const_cast<STATUSENTRY*>(entry)); }

protected:
  // Links a new entry at its place; the only way entries enter m_list, so that
  // m_runs stays true.
  void Insert(int32_t severity, const char* text, bool beforeEqual);

  TSList<STATUSENTRY, TSGetExplicitLink<STATUSENTRY>> m_list;

private:
  // The first and the last entry of one severity.
  struct SEVERITYRUN {
    int32_t severity;
    STATUSENTRY* first;
    STATUSENTRY* last;
  };
  // One run per severity held, most severe first: a message finds its place among
  // the few severities instead of walking every message (a loader may report
  // thousands).
  TSGrowableArray<SEVERITYRUN> m_runs;
};

// A status whose messages nobody reads; it collects them like any other.
class CNullStatus : public CStatus {
public:
  ~CNullStatus() override;
};

// The process-wide status (the texture code reports into it). Made on first use,
// destroyed at exit.
CStatus& StatusGetGlobal();
