// Memory reports: the base library's memory use, one row per allocating source
// location, written to a log file as a dump of the current figures or as the
// changes since a marked point (SMemQuery kind 4 marks, kind 2 enumerates).
//
// The system heap behind SMem keeps no statistics, so on this build a report holds
// its headers, zero totals and no rows. Reports are built on the calling thread;
// only the begin/end nesting counter is shared (interlocked).
#pragma once

#include <cstddef>
#include <cstdint>

#include "BTPLArray.h"
#include "SLog.h"

// One source location's figures, as the base library's enumeration hands them over.
struct SMemReportByCallerInfo {
  uint32_t subheaps;
  uint32_t allocs;
  uint32_t frees;
  uint32_t reallocs;
  uint32_t blocks;
  uint32_t allocated;
  uint32_t committed;
  uint32_t unused;
  // The figures at the marked point.
  uint32_t prevBlocks;
  uint32_t prevAllocated;
  uint32_t prevCommitted;
  uint32_t prevAllocs;
  uint32_t prevFrees;
  uint32_t prevReallocs;
  int32_t line;
  char name[260];  // the source file
};
static_assert(sizeof(SMemReportByCallerInfo) == 320, "report record layout");
static_assert(offsetof(SMemReportByCallerInfo, line) == 56, "report record layout");

// The enumeration callback of SMemQuery kind 2: one call per record, with the
// context given to the query. The record is only borrowed for the call.
typedef void (*SMEMREPORTCALLBACK)(const SMemReportByCallerInfo* info, void* context);

class MemReport {
public:
  // Empties the records and clears the changes flag and both summary records.
  void Init();
  // Sets the changes flag, enumerates the base library's records into the report
  // (CollectRecord decides which are kept) and sums them up (Summarize).
  void Collect(bool changes);
  // Orders the records: subheaps, then committed and allocated bytes (their changes
  // in changes mode), then name ignoring case; all ascending.
  void Sort();
  // Writes Print's lines into a new log file of that name without time prefixes.
  // Nothing happens when the log cannot be created.
  void WriteLog(const char* fileName);
  // Writes the report into log.
  void Print(HSLOG log) const;
  // Frees the records.
  void Free();

  // The collection callback (context: the report): keeps a copy of every record
  // except, in changes mode, one whose six current figures equal the previous ones,
  // and the records of the report's own allocations.
  static void CollectRecord(const SMemReportByCallerInfo* info, void* context);
  // Sets the total to the sum of the first 14 words of every record and the
  // average to the total divided by the number of records (zero without records).
  void Summarize();

  bool m_changes = false;
  SMemReportByCallerInfo m_total = {};
  SMemReportByCallerInfo m_average = {};
  TSGrowableArray<SMemReportByCallerInfo> m_records;
};

// Formats "<name>_<host>_<date-time>_mem.log" into buffer (size characters) and
// returns it: name is path's file name without its last '.' and what follows
// (name and its '_' are left out when path is null), host the computer name or
// "unknown", the date and time as OsGetDateTimeString gives them.
char* MemLogMakeFileName(char* buffer, uint32_t size, const char* path);

// Writes a dump (changes false) or a changes report to the log file logName. A
// null logName is fatal.
void MemLogWrite(const char* logName, bool changes);

// A begin/end pair around code whose memory changes are wanted; pairs must not
// nest (fatal). Begin stores argument into *state (state must not be null) and
// marks the current figures; end writes a changes report into the file named by
// MemLogMakeFileName from path (which may be null).
void MemLogBegin(uint32_t* state, uint32_t argument);
void MemLogEnd(uint32_t state, const char* path);
