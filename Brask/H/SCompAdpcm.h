// Lossy ADPCM codec for 16-bit little-endian PCM, one or two interleaved channels,
// with the archive's own byte format: a 2-byte header (0, bit count - 1), the first
// sample of each channel, then one code byte per sample plus control bytes that move
// the step index (0x80 repeat, 0x81 index + 8, 0x82 index - 8).
// Samples are read and written byte-wise, so buffers need no alignment. Pure; thread-safe.
#pragma once

#include <cstdint>

// Encodes samplebytes / 2 samples (an odd last byte is ignored) with bits 4, 5 or 6
// (fatal assertion otherwise, as for channels other than 1 or 2). Returns the bytes
// written, or a number above capacity when the encoding does not fit: then the
// output is incomplete and must be dropped. Never writes past capacity.
uint32_t SCompAdpcmEncode(void* out, uint32_t capacity, const void* samples, uint32_t samplebytes, uint32_t channels,
                          uint32_t bits);

// Decodes into at most capacity bytes of samples and returns the bytes written.
// Input shorter than the 2 header bytes yields 0; a header cut short yields the
// first samples it holds. Never reads past inbytes nor writes past capacity.
uint32_t SCompAdpcmDecode(void* out, uint32_t capacity, const void* in, uint32_t inbytes, uint32_t channels);
