// Decompression of the implode format of the PKWARE Data Compression Library:
// a 2-byte header (literal mode 0 or 1, dictionary code 4-6), then literals and
// matches under three fixed Huffman codes, closed by an end code.
#pragma once

#include <cstdint>

// Hands out the next block of input at *buffer and returns its size; 0 means no more.
typedef uint32_t (*SCOMPEXPLODEIN)(void* inhow, const uint8_t** buffer);
// Takes a block of output (at most 4,096 bytes); returns 0 to go on, non-zero to stop.
typedef int32_t (*SCOMPEXPLODEOUT)(void* outhow, const uint8_t* data, uint32_t bytes);

// Decodes a whole stream in one call. Returns 0 on success, 1 when outfun stopped the
// decoding, 2 when the input ran out, -1 for a bad literal-mode byte, -2 for a bad
// dictionary code, -3 for a distance before the start of the output. Output decoded
// before an error (other than 1) is still handed to outfun. Thread-safe; the fixed
// code tables are built once on first use.
int32_t SCompExplode(SCOMPEXPLODEIN infun, void* inhow, SCOMPEXPLODEOUT outfun, void* outhow);

// Buffer-to-buffer form: decompresses sourcesize imploded bytes into dest, writing at
// most *destsize bytes; *destsize receives the bytes written. Returns SCompExplode's
// result: 0 for a complete stream, nonzero for one that ends early, breaks off, or
// holds more than *destsize bytes (output beyond that is never written).
int32_t SCompExplodeBuffer(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize);

// The most bytes an implode stream of sourcesize bytes can decode to (a match of at
// most 518 bytes costs at least one bit). Sizes claimed by outside data are checked
// against it before anything is allocated.
uint64_t SCompExplodeBound(uint64_t sourcesize);
