// The file cache: whole files kept in memory by name for the whole process.
//
// A file is read once through the file system (possibly by its read thread in the
// background); later requests for the same name are served from memory. Names are
// game names: case and '/' versus '\' do not matter. At most FILECACHE_MAX_FILES
// files are kept; making room drops the one used least recently. Names marked
// uncachable are always read afresh.
//
// Any thread may call; one recursive lock serialises the operations, and a caller
// that waits for a background read holds it meanwhile. A file that cannot be read
// is not cached and the call reports false. Null names and buffers are fatal
// assertions, and so is dropping an entry whose data a caller still holds.
#pragma once

#include <cstdint>

#define FILECACHE_MAX_FILES 128u

// fileBuffer receives a new block (freed by the caller with SMemFree) holding the
// file's bytes and one zero byte after them; bytes (may be null) the file's size
// without that byte. Both are cleared first. Uncachable names are loaded by the
// file system directly; other names through the cache (read and kept when absent).
bool FileCacheLoadFile(const char* fileName, void** fileBuffer, uint32_t* bytes);

// Starts reading the file into the cache when it is not there yet; true when it
// is now cached (its read may still be running). False for an uncachable name.
bool FileCachePrefetch(const char* fileName);

// True when the file is cached and its read has completed. Loads nothing.
bool FileCacheIsReady(const char* fileName);

// Adds the name to, or removes it from, the names never cached (adding a present
// name or removing an absent one does nothing). A file already cached under the
// name stays cached.
void FileCacheSetUncachable(const char* fileName);
void FileCacheClearUncachable(const char* fileName);

// Drops every cached file.
void FileCacheFlush();

// Writes the cached files, least recently used first, to the log
// "Logs\BaseFileCacheDump.txt" in the per-user directory: a rule, a title, one
// "size: name (references)" line each and a total line.
void FileCacheDump();

// Drops every cached file and every uncachable name (engine teardown). The cache
// can be used again afterwards.
void FileCacheDestroy();

// The reference-taking pair below FileCacheLoadFile. Open reads the file into the
// cache when needed, waits until its read has completed, takes one reference and
// hands out the cached bytes (*size, which may be null: their count without the
// terminating zero byte); false when the file cannot be read. The data stays valid
// until the matching Close, which needs the name cached and referenced (fatal
// otherwise). No other load may make room in the cache while a reference is held.
bool FileCacheOpenFile(const char* fileName, const void** data, uint32_t* size);
void FileCacheCloseFile(const char* fileName);
