/*
 * Gathers memory records per caller from SMem, sums and sorts them, and writes them to a log as a
 * text table. MemLogWrite shows the order the steps need: Init, Collect, Sort, WriteLog, Free. The
 * mode given to Collect stays in the report and later selects the sort keys and the row format.
 * MemLogBegin and MemLogEnd bracket a stretch of work, and the end call writes the report of
 * changes.
 */
#include "Base/MemLog.h"

#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "Os/OsFile.h"
#include "Os/OsSystem.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "SInterlocked.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// Words treats this many consecutive 32-bit fields, starting at subheaps, as one array. Adding,
// removing or moving a field in that range of the record means adjusting this count.
constexpr uint32_t kSummedWords = 14;  // subheaps through prevReallocs
constexpr uint32_t kGrowRecords = 256;
const char kDashes[] = "----------------------------------------------------";

volatile int32_t s_nested;

uint32_t* Words(SMemReportByCallerInfo* record) { return &record->subheaps; }

// Changes are current minus previous, read as signed: figures may shrink.
int32_t Change(uint32_t current, uint32_t previous) { return static_cast<int32_t>(current - previous); }

template <class T>
int Order(T a, T b) {
  // Explicit comparisons: a subtraction could overflow and flip the order.
  return a < b ? -1 : (a > b ? 1 : 0);
}

bool s_sortChanges;  // qsort has no context argument; Sort runs on one thread at a time

// The subheap count comes first in both modes because Print starts a new group whenever it
// changes. In change mode the next keys are signed differences: committed going from 100 to 40
// gives -60 and sorts before a growth of 10, while an unsigned key would put it last.
int CompareRecords(const void* left, const void* right) {
  const auto* a = static_cast<const SMemReportByCallerInfo*>(left);
  const auto* b = static_cast<const SMemReportByCallerInfo*>(right);
  int order = Order(a->subheaps, b->subheaps);
  if (order) return order;
  if (s_sortChanges) {
    order = Order(Change(a->committed, a->prevCommitted), Change(b->committed, b->prevCommitted));
    if (order) return order;
    order = Order(Change(a->allocated, a->prevAllocated), Change(b->allocated, b->prevAllocated));
  } else {
    order = Order(a->committed, b->committed);
    if (order) return order;
    order = Order(a->allocated, b->allocated);
  }
  if (order) return order;
  return SStrCmpI(a->name, b->name);
}

void Label(char* buffer, uint32_t size, const SMemReportByCallerInfo& record, const char* label) {
  if (label) {
    SStrCopy(buffer, label, size);
  } else {
    SStrPrintf(buffer, size, "%s(%d)", record.name, record.line);
  }
}

void DumpRow(HSLOG log, const SMemReportByCallerInfo& record, const char* label) {
  // Three 32-bit numbers with signs, two separators and the terminator take at most 40 characters,
  // so 64 is enough here and in ChangeRow.
  char counts[64];
  SStrPrintf(counts, sizeof(counts), "%u / %u / %u", record.allocs, record.frees, record.reallocs);
  char text[300];
  Label(text, sizeof(text), record, label);
  SLogWrite(log, "%24s %7u %12u %12u  %s", counts, record.blocks, record.allocated, record.committed, text);
}

void ChangeRow(HSLOG log, const SMemReportByCallerInfo& record, const char* label) {
  char counts[64];
  SStrPrintf(counts, sizeof(counts), "%d / %d / %d", Change(record.allocs, record.prevAllocs),
             Change(record.frees, record.prevFrees), Change(record.reallocs, record.prevReallocs));
  char text[300];
  Label(text, sizeof(text), record, label);
  SLogWrite(log, "%24s %7d %12d %12d  %s", counts, Change(record.blocks, record.prevBlocks),
            Change(record.allocated, record.prevAllocated), Change(record.committed, record.prevCommitted), text);
}

void SectionHeader(HSLOG log, const char* name, const char* column) {
  SLogWrite(log, "%s", "");
  SLogWrite(log, "%s", kDashes);
  SLogWrite(log, "%s", name);
  SLogWrite(log, "%s", kDashes);
  // The column widths here must match the %24s, %7, %12 and %12 fields of DumpRow and ChangeRow.
  SLogWrite(log, "   allocs/frees/reallocs  blocks    allocated    committed  %s", column);
  SLogWrite(log, "%s", " ----------------------- ------- ------------ ------------  --------------");
}

}  // namespace

void MemReport::Init() {
  m_changes = false;
  m_total = {};
  m_average = {};
  m_records.SetCount(0);
}

// Called by SMemQuery for a record, with the report as context. In change mode it skips records
// whose figures equal the previous ones. Allocation and free counts are compared too, so a caller
// that allocated and freed five equal blocks is still listed although its block and byte figures
// are unchanged. Records named after the record type itself are left out in both modes.
void MemReport::CollectRecord(const SMemReportByCallerInfo* info, void* context) {
  BRASK_ASSERT(info && context);
  auto* report = static_cast<MemReport*>(context);
  if (report->m_changes && info->blocks == info->prevBlocks && info->allocated == info->prevAllocated &&
      info->committed == info->prevCommitted && info->allocs == info->prevAllocs && info->frees == info->prevFrees &&
      info->reallocs == info->prevReallocs) {
    return;
  }
  // The record's name may fill its whole array: compare and copy it bounded.
  if (!SStrCmpI(info->name, typeid(SMemReportByCallerInfo).name(), sizeof(info->name))) return;
  // More room is requested only when the array is full, not for every record.
  if (report->m_records.Count() == report->m_records.Capacity()) report->m_records.Reserve(kGrowRecords, false);
  SMemReportByCallerInfo* kept = report->m_records.New();
  *kept = *info;
  // CompareRecords and Label read the name without a bound, so the copy must be terminated.
  kept->name[sizeof(kept->name) - 1] = '\0';
}

void MemReport::Summarize() {
  m_total = {};
  m_average = {};
  uint32_t count = m_records.Count();
  uint32_t* total = Words(&m_total);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t* words = Words(&m_records[i]);
    for (uint32_t w = 0; w < kSummedWords; ++w) total[w] += words[w];
  }
  // With no records the total and the average stay zero, and the division below is not reached.
  if (!count) return;
  uint32_t* average = Words(&m_average);
  // Integer division drops the remainder: 7 blocks over 2 records average 3.
  for (uint32_t w = 0; w < kSummedWords; ++w) average[w] = total[w] / count;
}

void MemReport::Collect(bool changes) {
  // Must be set before the query, since CollectRecord reads it to decide which records to keep.
  m_changes = changes;
  SMEMREPORTCALLBACK callback = CollectRecord;
  SMemQuery(2, 0, callback, static_cast<void*>(this));
  Summarize();
}

void MemReport::Sort() {
  if (m_records.Count() < 2) return;
  s_sortChanges = m_changes;
  qsort(m_records.Ptr(), m_records.Count(), sizeof(SMemReportByCallerInfo), CompareRecords);
}

void MemReport::Print(HSLOG log) const {
  auto row = m_changes ? ChangeRow : DumpRow;
  SLogWrite(log, "%s", kDashes);
  SLogWrite(log, "%s", m_changes ? "SMem memory changes" : "SMem memory dump");
  SLogWrite(log, "%s", kDashes);
  SLogWrite(log, "%s", "");
  // The heap figure is the number of records kept, so in change mode it counts only callers whose
  // figures changed.
  SLogWrite(log, "%d heaps, %d subheaps", static_cast<int32_t>(m_records.Count()),
            static_cast<int32_t>(m_total.subheaps));

  SectionHeader(log, "Summary", "summary type");
  // These two rows show current figures in both modes; change mode adds a third row with the net
  // difference of the totals.
  DumpRow(log, m_average, "average");
  DumpRow(log, m_total, "total");
  if (m_changes) ChangeRow(log, m_total, "changed");

  SectionHeader(log, "Heaps", "location");
  uint32_t subheaps = 0;
  for (uint32_t i = 0; i < m_records.Count(); ++i) {
    const SMemReportByCallerInfo& record = m_records[i];
    // Relies on Sort having put equal counts together: counts 1, 1, 3 give one heading before the
    // first record and one before the third. Records with a count of 0 come first and get no
    // heading.
    if (record.subheaps != subheaps) {
      subheaps = record.subheaps;
      SLogWrite(log, "Heaps containing %u subheap(s)", subheaps);
    }
    row(log, record, nullptr);
  }
}

void MemReport::WriteLog(const char* fileName) {
  HSLOG log = 0;
  // If the log cannot be created the report is dropped silently; the caller gets no result to
  // test.
  if (!SLogCreate(fileName, 0, &log)) return;
  SLogSetTimestamps(log, 0);
  Print(log);
  SLogClose(log);
}

void MemReport::Free() { m_records.Clear(); }

// Builds the name from the path's file name without its extension, the computer name and the date.
// For a file "game.exe" on host "PC1" it starts with "game_PC1_"; with a null path the first part
// and its separator are both empty, so it starts with "PC1_".
char* MemLogMakeFileName(char* buffer, uint32_t size, const char* path) {
  char name[260] = "";
  const char* separator = "";
  if (path) {
    OsPathGetFileName(path, name, sizeof(name));
    // Cuts at the last dot only, so "a.b.exe" becomes "a.b".
    if (char* dot = SStrChrR(name, '.')) *dot = '\0';
    separator = "_";
  }
  char host[128];
  uint32_t hostSize = sizeof(host);
  if (!OsGetComputerName(host, hostSize)) SStrCopy(host, "unknown", sizeof(host));
  char date[32];
  OsGetDateTimeString(date, sizeof(date));
  SStrPrintf(buffer, size, "%s%s%s_%s_mem.log", name, separator, host, date);
  return buffer;
}

void MemLogWrite(const char* logName, bool changes) {
  BRASK_ASSERT(logName);
  MemReport report;
  report.Init();
  report.Collect(changes);
  report.Sort();
  report.WriteLog(logName);
  report.Free();
}

void MemLogBegin(uint32_t* state, uint32_t argument) {
  int32_t nested = SInterlockedIncrement(&s_nested);
  // Only one bracket may be open in the whole process: a second begin before the matching end
  // raises the counter to 2 and fails here.
  BRASK_ASSERT(nested == 1);
  BRASK_ASSERT(state);
  *state = argument;
  SMemQuery(4, argument);
}

void MemLogEnd(uint32_t state, const char* path) {
  int32_t nested = SInterlockedDecrement(&s_nested);
  BRASK_ASSERT(nested == 0);
  char fileName[512];
  MemLogWrite(MemLogMakeFileName(fileName, sizeof(fileName), path), true);
}
