// DBCacheFile: the file side of the record caches, shared by every cache kind.
//
// A cache file lives in the folder "KDB" (per-user root for writing; reading looks
// there first, then in the installation). Layout, little-endian:
//   header  u32 tag, u32 build (DBCACHE_BUILD), u32 record size, u32 version
//   records key (u32, or u64 for a GUID-keyed cache), u32 length, length data bytes
//   end     a key of 0 and a length of 0
// The tag is a four-character code with its first character in the most significant
// byte, so the file begins with the characters in reverse order.
//
// A file is written to "<name>.tmp" beside it and renamed over the old one only when
// every byte was written, so a crash or a full disk leaves the previous file intact.
// Cache files are outside data: nothing read from them reaches an assertion.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Os/OsFile.h"

#define DBCACHE_FOLDER "KDB"
#define DBCACHE_BUILD 3810u
#define DBCACHE_HEADER_SIZE 16u
#define DBCACHE_PATH_CHARS 260u

// The u32 form of a four-character code ('K','M','O','B' -> 0x4B4D4F42).
constexpr uint32_t DBCacheTag(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint8_t(d);
}

// Creates the folder (an existing one is fine) and opens the cache file for
// reading; null when there is no such file.
HOSFILE DBCacheFileOpenRead(const char* fileName);
// Reads exactly bytes into buffer; false when fewer were there.
bool DBCacheFileRead(HOSFILE file, void* buffer, uint32_t bytes);
// Reads past bytes; false when fewer were there.
bool DBCacheFileSkip(HOSFILE file, uint32_t bytes);

// One cache file being written. Begin, any number of Write, then Commit; a writer
// destroyed without a successful Commit removes its temporary file.
class CDBCacheFileWriter {
public:
  CDBCacheFileWriter() = default;
  CDBCacheFileWriter(const CDBCacheFileWriter&) = delete;
  CDBCacheFileWriter& operator=(const CDBCacheFileWriter&) = delete;
  ~CDBCacheFileWriter();

  // Creates the folder and the file beside the cache file that replaces it whole at
  // Commit; false when it cannot be created.
  bool Begin(const char* fileName);
  // Appends bytes; after a short write every later call does nothing and Commit fails.
  void Write(const void* data, uint32_t bytes);
  // Closes the file and renames it over the cache file; false (the old file kept)
  // when any write fell short or the rename failed.
  bool Commit();

private:
  void Abandon();

  HOSFILE m_file = HOSFILE_INVALID;
  bool m_ok = false;
  char m_path[DBCACHE_PATH_CHARS] = {};
};

// Reports on the console that something from outside was dropped: what, the
// record's key, and the cache's file name.
void DBCacheLogDropped(const char* fileName, const char* what, uint64_t key);
