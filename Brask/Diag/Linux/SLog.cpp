/*
 * Writes text logs through numbered handles. A handle's number picks its bucket, and the bucket's
 * lock is held for the whole operation, so two writers to one log never mix their text. A line is
 * built in the record's buffer from a time prefix, the caller's text and CR LF, and the file is
 * opened on first need unless creation already opened it. Ordinary lines and dumps go to the file
 * before the call returns, while a temporary line waits in the buffer. The directory and prefix
 * locks are taken inside a bucket lock, so code holding either of them must not enter a bucket.
 */
#include "SLog.h"

#include <time.h>

#include <atomic>
#include <cstring>

#include "Os/OsFile.h"
#include "SErr.h"
#include "SErrCrash.h"
#include "SLock.h"
#include "SMem.h"
#include "SStr.h"

namespace {

constexpr uint32_t kBufferBytes = 65536;
// Text of a line ends here at the latest, leaving room for CR LF and the terminator.
constexpr uint32_t kTextEnd = kBufferBytes - 3;
constexpr uint32_t kNameChars = 256;
constexpr int32_t kMaxIndent = 128;
// Must stay a power of two, because a bucket is picked with handle & (kBuckets - 1): handle 6 goes
// to bucket 2.
constexpr uint32_t kBuckets = 4;
constexpr uint32_t kShareReadWrite = 0x3;
constexpr uint32_t kPrefixChars = 64;

// The buffer lies inside the record, so a log costs a little over 64 KB from its creation, even if
// nothing is ever written to it.
struct LOGREC {
  uint32_t handle;
  LOGREC* next;
  // Empty when the log has no file, by SLOG_FLAG_NOFILE or because opening failed; EnsureOpen then
  // turns writes away.
  char filename[kNameChars];
  HOSFILE file;
  // Bytes of buffer in use, a waiting temporary line included.
  uint32_t pending;
  // Where the next temporary line starts; what lies between here and pending can still be
  // overwritten.
  uint32_t committed;
  int32_t indent;
  int32_t timestamps;
  char buffer[kBufferBytes];
};

// Lazily created locks: logs may be used by other modules' static constructors.
struct BUCKET {
  CLazyCritSect lock;
  LOGREC* head;
};
BUCKET s_buckets[kBuckets];

std::atomic<uint32_t> s_lastHandle;
// Read only by SLogClose and SLogIsInitialized; creating and writing logs does not depend on it.
std::atomic<int32_t> s_initialized;

CLazyCritSect s_directoryLock;
char s_directory[kNameChars];

// Shared by every log (so by every bucket): its own lock.
CLazyCritSect s_prefixLock;
// Cache of the last time text, reused while the clock still gives the same millisecond.
bool s_prefixValid;
uint64_t s_prefixReading;
char s_prefixText[kPrefixChars];
uint32_t s_prefixLength;
std::atomic<SLOGCLOCKPROC> s_clockProc;

// Milliseconds since 1970 from the time of day.
uint64_t ReadClock() {
  // A replacement clock runs with the log's bucket lock and s_prefixLock held.
  if (SLOGCLOCKPROC proc = s_clockProc.load()) return proc();
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
}

// Handles carry the record's number; 0 is no log.
uint32_t LogId(HSLOG log) { return uint32_t(reinterpret_cast<uintptr_t>(log)); }

// Looks a handle up and holds its bucket's lock for the caller's whole operation.
class CLogLookup {
public:
  // The lock stays held even when no record matches, so the destructor can release it without a
  // test. Handle 0 matches nothing.
  explicit CLogLookup(HSLOG handle) : m_bucket(&s_buckets[LogId(handle) & (kBuckets - 1)]) {
    uint32_t log = LogId(handle);
    m_bucket->lock.Enter();
    m_record = m_bucket->head;
    while (m_record && (!log || m_record->handle != log)) m_record = m_record->next;
  }
  ~CLogLookup() { m_bucket->lock.Leave(); }
  CLogLookup(const CLogLookup&) = delete;
  CLogLookup& operator=(const CLogLookup&) = delete;

  LOGREC* Record() const { return m_record; }

private:
  BUCKET* m_bucket;
  LOGREC* m_record;
};

// The default directory is applied when the file is opened, which may be long after SLogCreate.
// With "logs\" set, "run.txt" becomes "logs\run.txt", while "c:run.txt" or a name holding a
// backslash is used as given.
HOSFILE OpenLogFile(const char* filename) {
  char path[kNameChars];
  s_directoryLock.Enter();
  bool prefixed = s_directory[0] && filename[0] && !SStrChr(filename, '\\') && filename[1] != ':';
  SStrPrintf(path, sizeof(path), "%s%s", prefixed ? s_directory : "", filename);
  s_directoryLock.Leave();
  return OsCreateFile(path, OS_GENERIC_WRITE, kShareReadWrite, OS_CREATE_ALWAYS, OS_FILE_ATTRIBUTE_NORMAL);
}

// A failed open clears the name, so later writes return at once instead of trying the file again.
bool EnsureOpen(LOGREC* record) {
  if (record->file != HOSFILE_INVALID) return true;
  if (!record->filename[0]) return false;
  record->file = OpenLogFile(record->filename);
  if (record->file != HOSFILE_INVALID) return true;
  record->filename[0] = '\0';
  return false;
}

bool Flush(LOGREC* record) {
  if (!record->pending) return true;
  // Text gets into the buffer only after EnsureOpen succeeded, so pending text implies an open
  // file.
  BRASK_VALIDATE(record->file != HOSFILE_INVALID, "logptr->file != HOSFILE_INVALID");
  uint32_t written = 0;
  bool result = OsWriteFile(record->file, record->buffer, record->pending, &written);
  // The OS file buffers too: a flushed log must be readable now and survive a crash.
  OsFlushFile(record->file);
  // The buffer is emptied whatever the write returned; the result only tells the caller how it
  // went.
  record->pending = 0;
  record->committed = 0;
  record->buffer[0] = '\0';
  return result;
}

// Writes count copies of ch (or the bytes of text) at position, cut at kTextEnd.
uint32_t Put(LOGREC* record, uint32_t position, const char* text, uint32_t count, char ch) {
  // Besides ending a full line, this keeps the subtraction below from wrapping.
  if (position >= kTextEnd) return position;
  if (count > kTextEnd - position) count = kTextEnd - position;
  if (text) {
    memcpy(record->buffer + position, text, count);
  } else {
    memset(record->buffer + position, ch, count);
  }
  return position + count;
}

// The time prefix (as blanks for a dump row) and the indentation. Every field comes
// from one reading of the time of day, so the seconds move as the milliseconds wrap.
uint32_t PutPrefix(LOGREC* record, uint32_t position, bool blank) {
  if (!record->timestamps) return position;
  char text[kPrefixChars];
  s_prefixLock.Enter();
  uint64_t reading = ReadClock();
  if (!s_prefixValid || reading != s_prefixReading) {
    // A reading of 1500 gives second 1 and milliseconds 500.
    time_t seconds = time_t(reading / 1000u);
    struct tm now = {};
    localtime_r(&seconds, &now);
    s_prefixLength = SStrPrintf(s_prefixText, sizeof(s_prefixText), "%u/%u %02u:%02u:%02u.%03u  ",
                                static_cast<unsigned>(now.tm_mon + 1), static_cast<unsigned>(now.tm_mday),
                                static_cast<unsigned>(now.tm_hour), static_cast<unsigned>(now.tm_min),
                                static_cast<unsigned>(now.tm_sec), static_cast<unsigned>(reading % 1000u));
    s_prefixReading = reading;
    s_prefixValid = true;
  }
  uint32_t length = s_prefixLength;
  // Copied out under the lock, since a writer to another log may replace the cached text as soon
  // as it is released.
  memcpy(text, s_prefixText, length);
  s_prefixLock.Leave();

  // A dump row gets as many blanks as the time text has characters, so rows line up under stamped
  // lines.
  position = blank ? Put(record, position, nullptr, length, ' ') : Put(record, position, text, length, 0);
  // The indent is stored as given and limited here: -5 gives no blanks, 200 gives 128.
  if (record->indent > 0) {
    uint32_t blanks = static_cast<uint32_t>(record->indent < kMaxIndent ? record->indent : kMaxIndent);
    position = Put(record, position, nullptr, blanks, ' ');
  }
  return position;
}

// Needs position to be at most kTextEnd. At that limit, 65533, CR, LF and the terminator take the
// last three bytes of the buffer.
uint32_t EndLine(LOGREC* record, uint32_t position) {
  record->buffer[position++] = '\r';
  record->buffer[position++] = '\n';
  record->buffer[position] = '\0';
  return position;
}

void WriteLine(HSLOG log, bool temporary, const char* format, va_list args) {
  CLogLookup lookup(log);
  LOGREC* record = lookup.Record();
  if (!record || !EnsureOpen(record)) return;
  // A temporary line starts at committed and so replaces a waiting temporary line; an ordinary one
  // starts at pending and so keeps it, and both are then flushed.
  uint32_t position = PutPrefix(record, temporary ? record->committed : record->pending, false);
  // The extra one is for the terminator, which EndLine overwrites with CR.
  if (position < kTextEnd) position += SStrVPrintf(record->buffer + position, kTextEnd - position + 1, format, args);
  record->pending = EndLine(record, position);
  if (temporary) return;
  record->committed = record->pending;
  // A line is in the file as soon as it is written: a crash loses none, and another
  // reader sees it without the log being closed.
  Flush(record);
}

// One dump row into row (at least 96 characters): offset, hex part, character part.
uint32_t FormatDumpRow(char* row, uint32_t rowchars, const uint8_t* data, uint32_t bytes, uint32_t offset) {
  // Bytes past the end are printed as blanks, so the character part of a short last row stays in
  // its column. The bytes 41 00 7f give the characters "A", blank and ".".
  uint32_t length = SStrPrintf(row, rowchars, "%04x: ", offset);
  for (uint32_t i = 0; i < 8; ++i) {
    if (offset + i < bytes) {
      length += SStrPrintf(row + length, rowchars - length, "%02x ", data[offset + i]);
    } else {
      length += SStrPrintf(row + length, rowchars - length, "   ");
    }
    if (i % 4 == 3) length += SStrPrintf(row + length, rowchars - length, "  ");
  }
  for (uint32_t i = 0; i < 8; ++i) {
    char ch = ' ';
    if (offset + i < bytes) {
      uint8_t byte = data[offset + i];
      if (byte < 32 || byte >= 127) {
        ch = byte ? '.' : ' ';
      } else {
        ch = static_cast<char>(byte);
      }
    }
    row[length++] = ch;
    if (i == 3) row[length++] = ' ';
  }
  row[length] = '\0';
  return length;
}

// The caller must have unlinked the record first, as it is freed here. A waiting temporary line is
// written out before the file closes.
void CloseRecord(LOGREC* record) {
  if (record->file != HOSFILE_INVALID) {
    Flush(record);
    OsCloseFile(record->file);
  }
  SMemFree(record, __FILE__, __LINE__);
}

// Takes record out of its bucket; the caller holds the bucket's lock.
void Unlink(BUCKET* bucket, LOGREC* record) {
  // Walking the links instead of the records lets the head be replaced like any other link.
  for (LOGREC** link = &bucket->head; *link; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      return;
    }
  }
}

}  // namespace

int32_t SLogCreate(const char* filename, uint32_t flags, HSLOG* log) {
  BRASK_VALIDATE(filename, "filename");
  BRASK_VALIDATE(*filename, "*filename");
  BRASK_VALIDATE(log, "log");
  *log = nullptr;

  char name[kNameChars] = "";
  if (!(flags & SLOG_FLAG_NOFILE)) SStrCopy(name, filename, sizeof(name));
  HOSFILE file = HOSFILE_INVALID;
  // Opening before the record is allocated means a failure has nothing to undo; *log is already
  // null by then.
  if (name[0] && (flags & SLOG_FLAG_OPENNOW)) {
    file = OpenLogFile(name);
    if (file == HOSFILE_INVALID) return 0;
  }

  LOGREC* record = static_cast<LOGREC*>(SMemAlloc(sizeof(LOGREC), __FILE__, __LINE__));
  // The first handle is 1, which keeps 0 free to mean no log.
  record->handle = s_lastHandle.fetch_add(1) + 1;
  record->next = nullptr;
  SStrCopy(record->filename, name, sizeof(record->filename));
  record->file = file;
  record->pending = 0;
  record->committed = 0;
  record->indent = 0;
  record->timestamps = 1;
  record->buffer[0] = '\0';

  // The record is filled in before it is linked, so another thread can't find it half made.
  BUCKET* bucket = &s_buckets[record->handle & (kBuckets - 1)];
  bucket->lock.Enter();
  LOGREC** tail = &bucket->head;
  while (*tail) tail = &(*tail)->next;
  *tail = record;
  bucket->lock.Leave();

  *log = reinterpret_cast<HSLOG>(uintptr_t(record->handle));
  return 1;
}

// Does nothing before SLogInitialize, after SLogDestroy, or for a handle that is 0 or already
// closed.
void SLogClose(HSLOG log) {
  if (!s_initialized.load()) return;
  uint32_t id = LogId(log);
  BUCKET* bucket = &s_buckets[id & (kBuckets - 1)];
  bucket->lock.Enter();
  LOGREC* record = bucket->head;
  while (record && (!id || record->handle != id)) record = record->next;
  if (record) {
    Unlink(bucket, record);
    CloseRecord(record);
  }
  bucket->lock.Leave();
}

void SLogWrite(HSLOG log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(log, false, format, args);
  va_end(args);
}

void SLogVWrite(HSLOG log, const char* format, va_list args) { WriteLine(log, false, format, args); }

// Suits progress text: the line stays in the buffer until another temporary line replaces it or a
// flush writes it.
void SLogWriteTemporary(HSLOG log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(log, true, format, args);
  va_end(args);
}

// The lock is held across the rows, so no other line can land inside a dump.
void SLogDump(HSLOG log, const void* data, uint32_t bytes) {
  CLogLookup lookup(log);
  LOGREC* record = lookup.Record();
  if (!record || !EnsureOpen(record)) return;
  const uint8_t* bytesIn = static_cast<const uint8_t*>(data);
  for (uint32_t offset = 0; offset < bytes; offset += 8) {
    char row[128];
    uint32_t rowLength = FormatDumpRow(row, sizeof(row), bytesIn, bytes, offset);
    // A long dump would overrun the buffer before its end: write out what is there.
    if (record->pending + kPrefixChars + kMaxIndent + rowLength > kTextEnd) Flush(record);
    // After a flush pending is 0, so the row starts at the front of the buffer.
    uint32_t position = PutPrefix(record, record->pending, true);
    position = Put(record, position, row, rowLength, 0);
    record->pending = EndLine(record, position);
  }
  record->committed = record->pending;
  Flush(record);
}

void SLogFlush(HSLOG log) {
  CLogLookup lookup(log);
  LOGREC* record = lookup.Record();
  // Without an open file there can be nothing pending, so the log is passed over.
  if (record && record->file != HOSFILE_INVALID) Flush(record);
}

// Locks one bucket at a time; a line added to a bucket already passed is not waited for.
void SLogFlushAll() {
  for (BUCKET& bucket : s_buckets) {
    bucket.lock.Enter();
    for (LOGREC* record = bucket.head; record; record = record->next) {
      if (record->file != HOSFILE_INVALID) Flush(record);
    }
    bucket.lock.Leave();
  }
}

// Returns the previous indent so the caller can restore it; an unknown handle gives 0, just like
// an unindented log.
int32_t SLogSetIndent(HSLOG log, int32_t indent) {
  CLogLookup lookup(log);
  LOGREC* record = lookup.Record();
  if (!record) return 0;
  int32_t previous = record->indent;
  record->indent = indent;
  return previous;
}

int32_t SLogAddIndent(HSLOG log, int32_t delta) {
  CLogLookup lookup(log);
  LOGREC* record = lookup.Record();
  if (!record) return 0;
  int32_t previous = record->indent;
  // The sum is not limited here, so adding 200 and later -200 ends at the starting indent.
  record->indent = previous + delta;
  return previous;
}

void SLogSetTimestamps(HSLOG log, int32_t enable) {
  CLogLookup lookup(log);
  if (LOGREC* record = lookup.Record()) record->timestamps = enable;
}

void SLogSetDefaultDirectory(const char* directory) {
  BRASK_VALIDATE(directory, "directory");
  s_directoryLock.Enter();
  uint32_t length = SStrCopy(s_directory, directory, sizeof(s_directory));
  // An empty directory stays empty, which turns prefixing off. Otherwise "logs" becomes "logs\",
  // if there is room for one more character.
  if (length && s_directory[length - 1] != '\\' && length < sizeof(s_directory) - 1) {
    SStrAppend(s_directory, "\\", sizeof(s_directory));
  }
  s_directoryLock.Leave();
}

void SLogGetDefaultDirectory(char* buffer, uint32_t bufferchars) {
  BRASK_VALIDATE(buffer, "buffer");
  s_directoryLock.Enter();
  SStrCopy(buffer, s_directory, bufferchars);
  s_directoryLock.Leave();
}

void SLogInitialize() { s_initialized.store(1); }

int32_t SLogIsInitialized() { return s_initialized.load(); }

// Logs still in the buckets were never closed by their owners, so each is reported as a leak after
// its text has been saved.
void SLogDestroy() {
  SLogFlushAll();
  for (BUCKET& bucket : s_buckets) {
    bucket.lock.Enter();
    while (LOGREC* record = bucket.head) {
      // The head moves on first, because CloseRecord frees the record.
      bucket.head = record->next;
      CloseRecord(record);
      SErrReportHandleLeak("HSLOG");
    }
    bucket.lock.Leave();
  }
  // Cleared last; from here on a late SLogClose returns without searching.
  s_initialized.store(0);
}

void SLogSetClockProc(SLOGCLOCKPROC proc) { s_clockProc.store(proc); }
