// The method wrappers behind the compression dispatch (internal to BraskComp).
#pragma once

#include <cstdint>

// Compression: writes at most *destsize bytes and stores the output size in *destsize.
// A size of at least the input's means the method does not help and is dropped.
// May change *hufftype for the methods after it.
typedef void (*SCOMPCOMPRESSFUNC)(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize,
                                  int32_t* hufftype, int32_t level);
// Decompression: writes at most *destsize bytes and stores the output size. Returns
// false for corrupt data; failures of the libraries themselves are fatal reports
// naming contextname.
typedef bool (*SCOMPDECOMPRESSFUNC)(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize,
                                    const char* contextname);

struct SCOMPMETHOD {
  uint32_t m_bit;
  SCOMPCOMPRESSFUNC m_compress;
  SCOMPDECOMPRESSFUNC m_decompress;
  // The most bytes the method's decompression can make of n input bytes.
  uint64_t (*m_maxOutput)(uint64_t n);
};

// The six methods in compression order.
#define SCOMP_METHOD_COUNT 6
extern const SCOMPMETHOD g_compMethods[SCOMP_METHOD_COUNT];
