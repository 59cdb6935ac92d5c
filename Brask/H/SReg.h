// The per-user registry: named settings kept in "$HOME/.quillmar/registry.txt",
// one "path=value" line each, the path being the key name with '\' turned into
// ':' followed by ':' and the value name. Paths compare case-insensitively.
//
// There is no cache: every call reads the file, works on its entries and, when
// it changed something, writes the file anew (to a temporary file renamed over
// the old one, so a failed save never truncates what was there).
//
// Null or empty names and null buffers are fatal assertions. flags have no
// effect; callers pass 0. Not thread-safe: callers are the main thread and the
// error reporting.
#pragma once

#include <cstdint>

// 1 and the value (cut to buffersize - 1 characters), or 0 when absent.
int32_t SRegLoadString(const char* keyname, const char* valuename, uint32_t flags, char* buffer, uint32_t buffersize);
// 1 and the value parsed as a signed decimal (no digits give 0), or 0 when absent.
int32_t SRegLoadValue(const char* keyname, const char* valuename, uint32_t flags, int32_t* value);
// 1 when present: min(decoded, buffersize) bytes copied, the full decoded count
// stored in bytes (may be null); 0 when absent.
int32_t SRegLoadData(const char* keyname, const char* valuename, uint32_t flags, void* buffer, uint32_t buffersize,
                     uint32_t* bytes);

// Each returns 1 when the value was stored and 0 when it could not be: the file
// could not be written, or a name holds '=' or a line break, or a string value
// holds a line break (any of which would corrupt the file's lines).
int32_t SRegSaveString(const char* keyname, const char* valuename, uint32_t flags, const char* string);
int32_t SRegSaveValue(const char* keyname, const char* valuename, uint32_t flags, int32_t value);
int32_t SRegSaveData(const char* keyname, const char* valuename, uint32_t flags, const void* data, uint32_t bytes);

// Removes the value and every entry below it ("path:..."); 1, or 0 when the
// file could not be written.
int32_t SRegDeleteValue(const char* keyname, const char* valuename);
// Removes every value and subkey of the key; 1, or 0 when the file could not be written.
int32_t SRegDeleteKey(const char* keyname);

// Base-library teardown; nothing to do.
void SRegDestroy();
