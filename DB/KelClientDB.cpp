/*
 * Holds the parts of table loading that do not depend on the record type, for the KelClientDB
 * template to call. The header reader judges a file before its block is allocated, and the sort
 * and search serve the sparse id index. Messages about damaged files and those that stop the
 * program both pass through ClientDBLoadError, which keeps the first ones for ClientDBLoadFailure;
 * ClientDBLoadFatal goes to the fatal error report instead.
 */
#include "KelClientDB.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "ConsoleOutput.h"
#include "Os/OsFile.h"
#include "SLog.h"
#include "SStr.h"

namespace {

constexpr uint32_t kHeaderBytes = 20;

// The shifts build the value from its bytes in file order: 2C 01 00 00 gives 0x12C, or 300.
bool ReadWord(CClientDBFile* file, uint32_t* value) {
  uint8_t bytes[4];
  if (!file->Read(bytes, sizeof(bytes))) return false;
  *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  return true;
}

// The lines ClientDBLoadError reported, first ones first.
char s_failures[CLIENTDB_KEPT_FAILURES][256];
uint32_t s_failureCount = 0;

}  // namespace

CLIENTDBHEADERRESULT ClientDBReadHeader(CClientDBFile* file, const char* filename, uint32_t numColumns,
                                        uint32_t rowSize, uint32_t recordBytes, CLIENTDBHEADER* header) {
  char magic[4];
  if (!file->Read(magic, sizeof(magic))) {
    ClientDBLoadError("%s: the file ends inside its header", filename);
    return CLIENTDB_HEADER_BAD;
  }
  if (std::memcmp(magic, "KDBC", 4) != 0) return CLIENTDB_HEADER_EMPTY;
  if (!ReadWord(file, &header->numRecords)) {
    ClientDBLoadError("%s: the file ends inside its header", filename);
    return CLIENTDB_HEADER_BAD;
  }
  // Tested before the other words are read, so an 8-byte file with a zero count is an empty table,
  // not a damaged one, and its layout is not compared.
  if (header->numRecords == 0) return CLIENTDB_HEADER_EMPTY;
  if (!ReadWord(file, &header->numColumns) || !ReadWord(file, &header->rowSize) ||
      !ReadWord(file, &header->stringSize)) {
    ClientDBLoadError("%s: the file ends inside its header", filename);
    return CLIENTDB_HEADER_BAD;
  }
  // The expected layout is compiled into the client: a mismatch is a wrong client
  // for this data (or data for another client), not a damaged file.
  if (header->numColumns != numColumns || header->rowSize != rowSize) return CLIENTDB_HEADER_LAYOUT;
  if (header->numRecords > 0x7FFFFFFFu) {
    ClientDBLoadError("%s: record count %u is too large", filename, header->numRecords);
    return CLIENTDB_HEADER_BAD;
  }
  // Summed in 64 bits so that large counts cannot wrap. 3 rows of 16 bytes with 10 bytes of
  // strings need 20 + 48 + 10 = 78 bytes; a longer file passes too.
  uint64_t needed = kHeaderBytes + uint64_t(header->numRecords) * rowSize + header->stringSize;
  if (needed > file->Size()) {
    ClientDBLoadError("%s: %u rows of %u bytes and %u bytes of strings need %llu bytes, the file has %llu", filename,
                      header->numRecords, rowSize, header->stringSize, (unsigned long long)needed,
                      (unsigned long long)file->Size());
    return CLIENTDB_HEADER_BAD;
  }
  // Counts records at their size in memory, which may differ from the row size, plus the
  // terminator. LoadFile repeats this sum in 32 bits and relies on the limit.
  uint64_t blockBytes = uint64_t(header->numRecords) * recordBytes + header->stringSize + 1;
  if (blockBytes > 0xFFFFFFFFull) {
    ClientDBLoadError("%s: %llu bytes of records and strings are too many to load", filename,
                      (unsigned long long)blockBytes);
    return CLIENTDB_HEADER_BAD;
  }
  return CLIENTDB_HEADER_OK;
}

// Works in place: (id 5, row 0), (2, 1), (5, 2) becomes (2, 1), (5, 2) and 2 is returned. Entries
// past the returned count are leftovers.
uint32_t ClientDBSortSparseIndex(CLIENTDBSPARSEENTRY* entries, uint32_t count) {
  // Ordered by row within an id, so the last of each run is the later row.
  std::sort(entries, entries + count, [](const CLIENTDBSPARSEENTRY& a, const CLIENTDBSPARSEENTRY& b) {
    return a.id != b.id ? a.id < b.id : a.row < b.row;
  });
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i + 1 < count && entries[i + 1].id == entries[i].id) continue;
    entries[kept++] = entries[i];
  }
  return kept;
}

int32_t ClientDBFindSparse(const CLIENTDBSPARSEENTRY* entries, uint32_t count, int32_t id) {
  const CLIENTDBSPARSEENTRY* end = entries + count;
  // The search needs sorted ids and stops at the first one not below id. Looking for 3 among 2 and
  // 5 stops at 5, hence the equality test.
  const CLIENTDBSPARSEENTRY* found =
      std::lower_bound(entries, end, id, [](const CLIENTDBSPARSEENTRY& e, int32_t key) { return e.id < key; });
  return found != end && found->id == id ? int32_t(found->row) : -1;
}

void ClientDBLoadError(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  ConsoleWrite(line, ERROR_COLOR);
  std::fprintf(stderr, "%s\n", line);
  if (s_failureCount < CLIENTDB_KEPT_FAILURES) SStrCopy(s_failures[s_failureCount++], line, sizeof(s_failures[0]));
}

const char* ClientDBLoadFailure(const char* filename) {
  if (!filename || !*filename) return nullptr;
  uint32_t length = SStrLen(filename);
  for (uint32_t i = 0; i < s_failureCount; ++i) {
    const char* line = s_failures[i];
    // The character after the name must end it, or a name that begins a longer one would match
    // that file's line. The space covers layout messages, which have no colon there.
    if (SStrCmpI(line, filename, length) == 0 && (line[length] == ':' || line[length] == ' ')) return line;
  }
  return nullptr;
}

void ClientDBLayoutMessage(char* text, uint32_t chars, const char* filename, const CLIENTDBHEADER& found,
                           uint32_t numColumns, uint32_t rowSize) {
  // When both values differ, only the column count is reported.
  if (found.numColumns != numColumns)
    SStrPrintf(text, chars, "%s has wrong number of columns (found %i, expected %i)", filename,
               int32_t(found.numColumns), int32_t(numColumns));
  else
    SStrPrintf(text, chars, "%s has wrong row size (found %i, expected %i)", filename, int32_t(found.rowSize),
               int32_t(rowSize));
}

void ClientDBLoadStop(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // Passed as an argument, not as the format, so a percent sign in the finished text is not
  // interpreted again.
  ClientDBLoadError("%s", line);
  OsCreateDirectory("Logs", false);
  HSLOG log = 0;
  if (SLogCreate("Logs\\ClientDB.log", 0, &log)) {
    SLogWrite(log, "%s", line);
    SLogClose(log);
  }
  std::fflush(nullptr);
  std::exit(1);
}

void ClientDBLoadFatal(int32_t line, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  // The location is set first because the SErrFatal call carries only the text; line comes from
  // the caller.
  SErrSetFatalLocation(CLIENTDB_FATAL_LOCATION, line);
  SErrFatal("%s", text);
}
