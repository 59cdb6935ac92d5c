// The standard CRC-32 (reflected polynomial 0xEDB88320, as zlib's), computed in
// phases so a caller can start a checksum, feed it in pieces and finish it.
#pragma once

#include <cstdint>

#define SCRC32_START 0x1u   // begin from 0xFFFFFFFF instead of the running value
#define SCRC32_FEED 0x2u    // update the value with the data
#define SCRC32_FINISH 0x4u  // complement the value
#define SCRC32_ALL (SCRC32_START | SCRC32_FEED | SCRC32_FINISH)

// Applies the flags in the order start, feed, finish. Without SCRC32_START the value
// is read through running (0 when running is null). The new value is stored through
// running when it is non-null, and returned. Pure; thread-safe.
uint32_t SCrc32(const void* data, uint32_t length, uint32_t* running, uint32_t flags);
