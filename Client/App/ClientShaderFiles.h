// The graphics device's shader files, read through the file system: the archives
// (patches first) and, where the start-up allows it, the disk.
//
// Main thread only, like the device.
#pragma once

#include <cstdint>

#include "BTPLArray.h"

// Largest shader file read: a file claiming more is refused with a log line.
#define CLIENT_SHADER_FILE_LIMIT (4u * 1024u * 1024u)

// The whole file by name into bytes; 0 (bytes unspecified) when it cannot be opened
// or read whole, or is larger than the limit. The device's shader file reader.
int32_t ClientReadShaderFile(const char* fileName, TSGrowableArray<uint8_t>& bytes);
