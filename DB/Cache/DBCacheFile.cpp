/*
 * Reads cache files in exact lengths for loading, and writes a replacement file for saving. The
 * writer carries its state in m_file and m_ok from Begin through the Write calls to Commit. One
 * failed write turns the later ones into no-ops and makes Commit abandon the replacement and
 * return false.
 */
#include "DBCacheFile.h"

#include "ConsoleOutput.h"
#include "SStr.h"

namespace {

// Others may read the file while it is open (no effect on this platform).
const uint32_t FILE_SHARE_READ = 0x1u;

void FormPath(char* buffer, const char* fileName, const char* suffix) {
  SStrPrintf(buffer, DBCACHE_PATH_CHARS, "%s/%s%s", DBCACHE_FOLDER, fileName, suffix);
}

}  // namespace

HOSFILE DBCacheFileOpenRead(const char* fileName) {
  OsCreateDirectory(DBCACHE_FOLDER, false);
  char path[DBCACHE_PATH_CHARS];
  FormPath(path, fileName, "");
  return OsCreateFile(path, OS_GENERIC_READ, FILE_SHARE_READ, OS_OPEN_EXISTING, OS_FILE_ATTRIBUTE_NORMAL);
}

// On false the buffer may already be partly filled and the file position moved.
bool DBCacheFileRead(HOSFILE file, void* buffer, uint32_t bytes) {
  uint8_t* at = static_cast<uint8_t*>(buffer);
  while (bytes) {
    uint32_t got = 0;
    // A read may return less than asked before the end; only 0 ends the file.
    if (!OsReadFile(file, at, bytes, &got) || got == 0 || got > bytes) return false;
    at += got;
    bytes -= got;
  }
  return true;
}

// Reads and discards up to 1024 bytes at a time: 2500 bytes go as 1024, 1024 and 452.
bool DBCacheFileSkip(HOSFILE file, uint32_t bytes) {
  uint8_t scratch[1024];
  while (bytes) {
    uint32_t piece = bytes < sizeof(scratch) ? bytes : uint32_t(sizeof(scratch));
    if (!DBCacheFileRead(file, scratch, piece)) return false;
    bytes -= piece;
  }
  return true;
}

CDBCacheFileWriter::~CDBCacheFileWriter() { Abandon(); }

bool CDBCacheFileWriter::Begin(const char* fileName) {
  // Must come before m_path is overwritten, since abandoning an earlier replacement needs its old
  // path.
  Abandon();
  OsCreateDirectory(DBCACHE_FOLDER, false);
  FormPath(m_path, fileName, "");
  m_file = OsReplaceFileOpen(m_path);
  m_ok = m_file != HOSFILE_INVALID;
  return m_ok;
}

void CDBCacheFileWriter::Write(const void* data, uint32_t bytes) {
  const uint8_t* at = static_cast<const uint8_t*>(data);
  while (m_ok && bytes) {
    uint32_t put = 0;
    // A write of 0 bytes counts as failure, otherwise the loop would never end.
    if (!OsWriteFile(m_file, at, bytes, &put) || put == 0 || put > bytes) {
      m_ok = false;
      break;
    }
    at += put;
    bytes -= put;
  }
}

bool CDBCacheFileWriter::Commit() {
  if (m_file == HOSFILE_INVALID) return false;
  if (!m_ok) {
    Abandon();
    return false;
  }
  HOSFILE file = m_file;
  // Cleared before the commit, so the destructor's Abandon leaves the handle alone even when the
  // commit fails.
  m_file = HOSFILE_INVALID;
  m_ok = false;
  return OsReplaceFileCommit(file, m_path);
}

void CDBCacheFileWriter::Abandon() {
  if (m_file == HOSFILE_INVALID) return;
  OsReplaceFileAbandon(m_file, m_path);
  m_file = HOSFILE_INVALID;
  m_ok = false;
}

void DBCacheLogDropped(const char* fileName, const char* what, uint64_t key) {
  ConsoleWriteFormatColor("%s: dropped %s for record %llu", WARNING_COLOR, fileName, what,
                          static_cast<unsigned long long>(key));
}
