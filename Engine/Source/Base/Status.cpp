#include "Base/Status.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <new>

#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {
constexpr uint32_t MAX_TEXT = 256;  // formatted message and terminator
constexpr const char* ENTRY_TAG = "N7CStatus11STATUSENTRYE";
}  // namespace

CStatus::CStatus() : m_list(static_cast<int32_t>(offsetof(STATUSENTRY, link))) {}

CStatus::~CStatus() { Clear(); }

CNullStatus::~CNullStatus() {}

void CStatus::Refresh() {}

void CStatus::Insert(int32_t severity, const char* text, bool beforeEqual) {
  void* memory = SMemAlloc(sizeof(STATUSENTRY), ENTRY_TAG, -2, SMEM_FLAG_ZERO);
  STATUSENTRY* entry = new (memory) STATUSENTRY;
  entry->text = SStrDup(text, __FILE__, __LINE__);
  entry->severity = severity;
  // The first run whose severity is not above the new one.
  uint32_t count = m_runs.Count();
  uint32_t low = 0;
  uint32_t high = count;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    if (m_runs[middle].severity > severity)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < count && m_runs[low].severity == severity) {
    SEVERITYRUN& run = m_runs[low];
    if (beforeEqual) {
      m_list.LinkNode(entry, BTPL_LINK_BEFORE, run.first);
      run.first = entry;
    } else {
      m_list.LinkNode(entry, BTPL_LINK_AFTER, run.last);
      run.last = entry;
    }
    return;
  }
  // A severity not held yet goes in front of the first less severe message, or last.
  m_list.LinkNode(entry, BTPL_LINK_BEFORE, low < count ? m_runs[low].first : nullptr);
  m_runs.SetCount(count + 1);
  for (uint32_t i = count; i > low; --i) m_runs[i] = m_runs[i - 1];
  m_runs[low] = SEVERITYRUN{severity, entry, entry};
}

namespace {
// Formats into text (cut to 255 characters); false when the result is empty. A
// stack buffer rather than one shared buffer: formatting then needs no care about
// threads, at the cost of 256 bytes of stack.
bool FormatText(char (&text)[MAX_TEXT], const char* format, va_list args) {
  if (!format) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "format", 0, 1);
  return vsnprintf(text, sizeof(text), format, args) > 0;
}
}  // namespace

void CStatus::Add(int32_t severity, const char* format, ...) {
  char text[MAX_TEXT];
  va_list args;
  va_start(args, format);
  bool any = FormatText(text, format, args);
  va_end(args);
  if (any) Insert(severity, text, false);
}

void CStatus::AddFirst(int32_t severity, const char* format, ...) {
  char text[MAX_TEXT];
  va_list args;
  va_start(args, format);
  bool any = FormatText(text, format, args);
  va_end(args);
  if (any) Insert(severity, text, true);
}

void CStatus::AddAll(const CStatus& other) {
  if (&other == this) {
    // Adding to the list being walked would meet the new entries again and never end.
    CStatus copy;
    copy.AddAll(other);
    AddAll(copy);
    return;
  }
  for (const STATUSENTRY* entry = other.Head(); entry; entry = other.Next(entry))
    Add(entry->severity, "%s", entry->text);
}

bool CStatus::IsOk() const { return m_list.IsEmpty(); }

int32_t CStatus::GetMaxSeverity() const {
  const STATUSENTRY* first = Head();
  return first ? first->severity : 0;
}

uint32_t CStatus::GetTextLength(int32_t minSeverity) const {
  uint32_t total = 0;
  for (const STATUSENTRY* entry = Head(); entry; entry = Next(entry))
    if (entry->severity >= minSeverity) total += SStrLen(entry->text);
  return total;
}

char* CStatus::GetText(char* buffer, uint32_t size, int32_t minSeverity) const {
  if (!buffer) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "buffer", 0, 1);
  if (size == 0) return buffer;
  buffer[0] = '\0';
  uint32_t written = 0;
  for (const STATUSENTRY* entry = Head(); entry; entry = Next(entry)) {
    if (entry->severity < minSeverity) continue;
    uint32_t length = SStrLen(entry->text);
    if (length >= size - written) break;
    SStrCopy(buffer + written, entry->text, size - written);
    written += length;
  }
  return buffer;
}

char* CStatus::GetTextAlloc(int32_t minSeverity) const {
  uint32_t size = GetTextLength(minSeverity) + 1;
  char* text = static_cast<char*>(SMemAlloc(size, "Status", __LINE__, 0));
  return GetText(text, size, minSeverity);
}

void CStatus::Clear() {
  while (STATUSENTRY* entry = m_list.Head()) {
    m_list.UnlinkNode(entry);
    SMemFree(entry->text, __FILE__, __LINE__, 0);
    entry->~STATUSENTRY();
    SMemFree(entry, ENTRY_TAG, -2, 0);
  }
  m_runs.SetCount(0);
}

CStatus& StatusGetGlobal() {
  static CStatus s_status;
  return s_status;
}
