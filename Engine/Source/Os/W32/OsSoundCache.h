// The sound-file cache: the five file hooks through which the sound library reads
// every sound file, over the archive-aware file system.
//
// Up to 256 files are known by name; up to 16 readers share one file; recently
// read data stays in 4 KB blocks of a fixed 1..16 MB budget. A file above
// 0x40000 bytes uses one block of its own that is reloaded piece by piece.
// Handles: object index × 256 + instance + 1 (low byte 1..16); 0 = failure.
//
// Threads: the hooks are called from the sound library's stream thread and from
// the main thread. One lock covers each whole hook, file reads included: readers
// of one file share its file object, and a block's bytes are copied out while the
// block cannot be reassigned.
#pragma once

#include <cstdint>

enum { SOUND_CACHE_BLOCK_SIZE = 4096, SOUND_CACHE_MAX_OBJECTS = 256, MAX_FILE_INSTANCES = 16 };
#define SOUND_CACHE_LARGE_FILE 0x40000u

// megabytes is clamped to 1..16. Returns 0. Allocates everything the cache uses.
int32_t OsISoundCacheInitialize(int32_t megabytes);
// Frees the blocks and forgets every file. Files still open are closed.
void OsISoundCacheShutdown();

// The hooks. A handle that was never given out is fatal; a missing or unreadable
// file fails its open (0) or reads fewer bytes.
uint32_t OsISoundCacheOpen(const char* name);
void OsISoundCacheClose(uint32_t handle);
int32_t OsISoundCacheRead(void* buffer, int32_t bytes, uint32_t handle);
int32_t OsISoundCacheSeek(uint32_t handle, int32_t offset, int32_t mode);
int32_t OsISoundCacheTell(uint32_t handle);

// For tests and the statistics: the number of blocks and how many block loads
// read the file system since set-up.
uint32_t OsISoundCacheBlockCount();
uint32_t OsISoundCacheFileReads();
