// Buffer compression with up to six chained methods, recorded in one leading mask
// byte, and one-shot zlib compression of buffers.
//
// Compressed data is outside data: decompressing a corrupt or truncated stream fails
// with 0 and never reads or writes out of bounds. Every function may run on several
// threads at once; the only shared state is one work buffer under a lock.
#pragma once

#include <cstdint>

// Method mask bits, in the order compression applies them.
#define SCOMP_ADPCM_MONO 0x40u    // ADPCM, one channel (lossy, 16-bit samples)
#define SCOMP_ADPCM_STEREO 0x80u  // ADPCM, two channels (lossy, 16-bit samples)
#define SCOMP_HUFFMAN 0x01u       // adaptive Huffman
#define SCOMP_ZLIB 0x02u          // zlib (deflate)
#define SCOMP_IMPLODE 0x08u       // implode: decompression only
#define SCOMP_BZIP2 0x10u         // bzip2, block size 9
#define SCOMP_ALL_METHODS \
  (SCOMP_ADPCM_MONO | SCOMP_ADPCM_STEREO | SCOMP_HUFFMAN | SCOMP_ZLIB | SCOMP_IMPLODE | SCOMP_BZIP2)
// A mask at or above this marks lossy data.
#define SCOMP_LOSSY_MASK 0x40u

// Compresses sourcesize bytes into dest (capacity *destsize, at least sourcesize) with
// the methods of mask, in the order above; a method that does not shrink the data is
// left out of the mask. hufftype (0-8) and level are passed to every method (level:
// ADPCM bits and zlib level). *destsize receives the result size: sourcesize means the
// data was stored unchanged with no mask byte; anything shorter starts with the mask
// of the methods kept. An implode request is ignored (there is no compressor).
// Returns 1, or 0 (dest untouched) when mask has a bit outside the six methods. Null
// pointers and a capacity below sourcesize are fatal assertions. Source and dest may
// overlap.
int32_t SCompCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, uint32_t mask,
                      int32_t hufftype, int32_t level);

// Decompresses into dest (capacity *destsize, at least sourcesize). A source of exactly
// the capacity is stored data and is copied; otherwise its first byte is the mask.
// Returns 1 with the size in *destsize; 0 when the mask has a bit outside the six
// methods or a method finds the data corrupt (then *destsize is 0 and dest holds
// nothing meaningful). contextname (an archive name, may be null) names the data in
// fatal reports, which are made only for failures of the libraries themselves (not
// for bad data). Null pointers, an empty source and a capacity below sourcesize are
// fatal assertions. Source and dest may overlap.
int32_t SCompDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize,
                        const char* contextname);

// The most bytes SCompDecompress can make of source by the methods its mask byte names
// (at least sourcesize, since a source of the capacity is stored data), at most 0xFFFFFFFF. Sizes
// claimed by outside data are checked against it before anything is allocated.
uint32_t SCompDecompressBound(const void* source, uint32_t sourcesize);
// The same bound for a source of sourcesize bytes whose first byte is mask (0 for an
// empty source), for callers that have read only that byte of it.
uint32_t SCompDecompressBoundForMask(uint32_t mask, uint32_t sourcesize);

// One-shot zlib stream compression at a zlib level (-1 default, 0-9). Returns the zlib
// status: 0 with the stream length in *destsize, or an error (-5 when dest is too
// small) with *destsize unchanged. zlib's memory comes from a stack area first.
int32_t SCompZlibCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t level);

// One-shot zlib stream decompression. Returns the zlib status: 0 with the produced
// length in *destsize, or an error (-3 corrupt data, -5 truncated input or dest too
// small) with *destsize unchanged.
int32_t SCompZlibDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize);

// Teardown: frees the shared work buffer. No compression may be running.
void SCompDestroy();
