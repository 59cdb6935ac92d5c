#include "SCompMethods.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstring>

#include "SComp.h"
#include "SCompAdpcm.h"
#include "SCompExplode.h"
#include "SCompHuffman.h"
#include "SErr.h"
#include "SMem.h"

namespace {

const int BZIP2_BLOCK_SIZE = 9;
const int BZIP2_WORK_FACTOR = 0;

// ---- ADPCM

// The level picks the bit count and the Huffman type that suits its output.
void AdpcmParameters(int32_t level, uint32_t* bits, int32_t* hufftype) {
  if (level == 1 || level == 2) {
    *bits = 4;
    *hufftype = 6;
  } else if (level == 3) {
    *bits = 6;
    *hufftype = 8;
  } else {
    *bits = 5;
    *hufftype = 7;
  }
}

void AdpcmCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                   int32_t level, uint32_t channels) {
  uint32_t bits;
  AdpcmParameters(level, &bits, hufftype);
  // A result above the limit drops the method.
  *destsize = SCompAdpcmEncode(dest, *destsize, source, sourcesize, channels, bits);
}

void AdpcmMonoCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                       int32_t level) {
  AdpcmCompress(dest, destsize, source, sourcesize, hufftype, level, 1);
}

void AdpcmStereoCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                         int32_t level) {
  AdpcmCompress(dest, destsize, source, sourcesize, hufftype, level, 2);
}

bool AdpcmMonoDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, const char*) {
  *destsize = SCompAdpcmDecode(dest, *destsize, source, sourcesize, 1);
  return *destsize != 0;
}

bool AdpcmStereoDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, const char*) {
  *destsize = SCompAdpcmDecode(dest, *destsize, source, sourcesize, 2);
  return *destsize != 0;
}

// ---- Huffman

void HuffmanCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                     int32_t) {
  // An encoding that does not fit reports exactly the limit, which drops the method.
  BRASK_ASSERTF(*hufftype >= 0 && *hufftype <= 8, "hufftype (%d) out of range", *hufftype);
  *destsize = SCompHuffmanEncode(dest, *destsize, source, sourcesize, static_cast<uint32_t>(*hufftype));
}

bool HuffmanDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, const char*) {
  *destsize = SCompHuffmanDecode(dest, *destsize, source, sourcesize);
  return *destsize != 0;
}

// ---- zlib

void ZlibCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                  int32_t level) {
  int32_t zlevel = level == 1 ? 9 : (level == 2 ? 1 : Z_DEFAULT_COMPRESSION);
  // On failure the size stays at the limit, which drops the method.
  SCompZlibCompress(dest, destsize, source, sourcesize, zlevel);
  *hufftype = 0;
}

bool ZlibDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, const char* contextname) {
  int32_t status = SCompZlibDecompress(dest, destsize, source, sourcesize);
  if (status == Z_OK) return true;
  // Bad or truncated data, or more output than the capacity: the data's fault.
  if (status == Z_DATA_ERROR || status == Z_BUF_ERROR || status == Z_NEED_DICT) return false;
  SErrDisplayError(BRASK_ERR_FILE, contextname, -4, nullptr, 0, 1);
}

// ---- implode

void ImplodeCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                     int32_t) {
  // No compressor exists. Reporting an empty output would keep the method and lose
  // the data, so the size stays at the limit and the method is dropped.
  *hufftype = 0;
}

bool ImplodeDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, const char*) {
  // A stream that ends early, breaks off or overflows the capacity is corrupt.
  return SCompExplodeBuffer(dest, destsize, source, sourcesize) == 0;
}

// ---- bzip2

// bzip2's working tables (3.6 MB to decompress, 7.6 MB to compress at block size 9)
// stay with the thread for its next call: allocating and filling them afresh cost
// more than decompressing a 4 KiB sector. They still come from SMemAlloc, once per
// thread and size, and go back when the thread ends.
struct BZWORKCACHE {
  struct SLOT {
    void* block;
    uint32_t size;
    bool busy;
  };
  SLOT slot[8] = {};

  ~BZWORKCACHE() {
    for (SLOT& s : slot)
      if (s.block) SMemFree(s.block, __FILE__, __LINE__);
  }
};

thread_local BZWORKCACHE t_bzWork;

void* BzAlloc(void*, int items, int size) {
  uint32_t bytes = static_cast<uint32_t>(items) * static_cast<uint32_t>(size);
  for (BZWORKCACHE::SLOT& s : t_bzWork.slot) {
    if (s.block && !s.busy && s.size == bytes) {
      s.busy = true;
      return s.block;
    }
  }
  void* block = SMemAlloc(bytes, __FILE__, __LINE__);
  for (BZWORKCACHE::SLOT& s : t_bzWork.slot) {
    if (!s.block) {
      s = {block, bytes, true};
      break;
    }
  }
  return block;
}

void BzFree(void*, void* block) {
  if (!block) return;
  for (BZWORKCACHE::SLOT& s : t_bzWork.slot) {
    if (s.block == block) {
      s.busy = false;
      return;
    }
  }
  SMemFree(block, __FILE__, __LINE__);
}

void BzSetUp(bz_stream* strm, void* dest, uint32_t destsize, const void* source, uint32_t sourcesize) {
  strm->bzalloc = BzAlloc;
  strm->bzfree = BzFree;
  strm->opaque = nullptr;
  strm->next_in = static_cast<char*>(const_cast<void*>(source));
  strm->avail_in = sourcesize;
  strm->next_out = static_cast<char*>(dest);
  strm->avail_out = destsize;
}

void Bzip2Compress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t* hufftype,
                   int32_t) {
  *hufftype = 0;
  bz_stream strm = {};
  BzSetUp(&strm, dest, *destsize, source, sourcesize);
  int status = BZ2_bzCompressInit(&strm, BZIP2_BLOCK_SIZE, 0, BZIP2_WORK_FACTOR);
  if (status == BZ_OK) {
    do status = BZ2_bzCompress(&strm, BZ_FINISH);
    while (status == BZ_FINISH_OK && strm.avail_out);
    if (status == BZ_FINISH_OK) status = BZ_OUTBUFF_FULL;
    BZ2_bzCompressEnd(&strm);
  }
  if (status == BZ_STREAM_END) {
    *destsize = strm.total_out_lo32;
  } else if (status == BZ_OUTBUFF_FULL) {
    *destsize = sourcesize;
  } else {
    SErrDisplayErrorFmt(BRASK_ERR_FILE, "<unknown>", -4, 0, 1, "bzip2Compress:%d", status);
  }
}

bool Bzip2Decompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, const char* contextname) {
  bz_stream strm = {};
  BzSetUp(&strm, dest, *destsize, source, sourcesize);
  int status = BZ2_bzDecompressInit(&strm, 0, 0);
  if (status == BZ_OK) {
    do status = BZ2_bzDecompress(&strm);
    while (status == BZ_OK && strm.avail_in && strm.avail_out);
    // Still going with no input left or no room: truncated, or more than the capacity.
    if (status == BZ_OK) status = strm.avail_out ? BZ_UNEXPECTED_EOF : BZ_OUTBUFF_FULL;
    BZ2_bzDecompressEnd(&strm);
  }
  if (status == BZ_STREAM_END) {
    *destsize = strm.total_out_lo32;
    return true;
  }
  if (status == BZ_DATA_ERROR || status == BZ_DATA_ERROR_MAGIC || status == BZ_UNEXPECTED_EOF ||
      status == BZ_OUTBUFF_FULL)
    return false;
  SErrDisplayErrorFmt(BRASK_ERR_FILE, contextname, -4, 0, 1, "bzip2Decompress:%d", status);
}

// ---- the most each decoder can make of its input

// A 16-bit sample per code byte at most (the header's first samples included).
uint64_t AdpcmMaxOutput(uint64_t n) { return 2 * n; }
// Every symbol costs at least one bit.
uint64_t HuffmanMaxOutput(uint64_t n) { return 8 * n; }
// A 258-byte match costs at least two bits.
uint64_t ZlibMaxOutput(uint64_t n) { return 1032 * n + 258; }
uint64_t ImplodeMaxOutput(uint64_t n) { return SCompExplodeBound(n); }
// A block holds at most 900,000 run-length symbols, each group of five of which
// gives at most 259 bytes, and no block is coded in fewer than 20 bytes.
uint64_t Bzip2MaxOutput(uint64_t n) { return (n / 20 + 1) * (900000 / 5 * 259); }

}  // namespace

const SCOMPMETHOD g_compMethods[SCOMP_METHOD_COUNT] = {
    {SCOMP_ADPCM_MONO, AdpcmMonoCompress, AdpcmMonoDecompress, AdpcmMaxOutput},
    {SCOMP_ADPCM_STEREO, AdpcmStereoCompress, AdpcmStereoDecompress, AdpcmMaxOutput},
    {SCOMP_HUFFMAN, HuffmanCompress, HuffmanDecompress, HuffmanMaxOutput},
    {SCOMP_ZLIB, ZlibCompress, ZlibDecompress, ZlibMaxOutput},
    {SCOMP_IMPLODE, ImplodeCompress, ImplodeDecompress, ImplodeMaxOutput},
    {SCOMP_BZIP2, Bzip2Compress, Bzip2Decompress, Bzip2MaxOutput},
};
