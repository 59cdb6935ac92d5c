// One-shot zlib compression and decompression, serving zlib's memory from an area
// on the caller's stack so that ordinary calls do not touch the heap.
#include "SComp.h"

#include <zlib.h>

#include <cstddef>

#include "SMem.h"

namespace {

// Large enough for deflate at level 9 with the default window and for inflate.
const uint32_t DEFLATE_AREA_SIZE = 300000;
const uint32_t INFLATE_AREA_SIZE = 47000;
// Blocks are rounded to the platform's strictest alignment (zlib keeps pointers and
// 64-bit fields in them).
const uint32_t AREA_ALIGN = alignof(std::max_align_t);

struct ZSTACKAREA {
  uint8_t* m_base;
  uint32_t m_size;
  uint32_t m_used;
};

voidpf AreaAlloc(voidpf opaque, uInt items, uInt size) {
  ZSTACKAREA* area = static_cast<ZSTACKAREA*>(opaque);
  uint64_t bytes = (uint64_t(items) * size + AREA_ALIGN - 1) & ~uint64_t(AREA_ALIGN - 1);
  if (bytes < area->m_size - area->m_used) {
    void* block = area->m_base + area->m_used;
    area->m_used += static_cast<uint32_t>(bytes);
    return block;
  }
  if (bytes > 0xFFFFFFFFu) return Z_NULL;
  return SMemAlloc(static_cast<uint32_t>(bytes), __FILE__, __LINE__);
}

void AreaFree(voidpf opaque, voidpf block) {
  ZSTACKAREA* area = static_cast<ZSTACKAREA*>(opaque);
  uint8_t* p = static_cast<uint8_t*>(block);
  // Blocks inside the area go when the area does.
  if (p >= area->m_base && p < area->m_base + area->m_size) return;
  SMemFree(block, __FILE__, __LINE__);
}

void SetUp(z_stream* strm, ZSTACKAREA* area, void* dest, uint32_t destsize, const void* source, uint32_t sourcesize) {
  strm->zalloc = AreaAlloc;
  strm->zfree = AreaFree;
  strm->opaque = area;
  strm->next_in = static_cast<Bytef*>(const_cast<void*>(source));
  strm->avail_in = sourcesize;
  strm->next_out = static_cast<Bytef*>(dest);
  strm->avail_out = destsize;
}

}  // namespace

int32_t SCompZlibCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, int32_t level) {
  alignas(std::max_align_t) uint8_t memory[DEFLATE_AREA_SIZE];
  ZSTACKAREA area = {memory, DEFLATE_AREA_SIZE, 0};
  z_stream strm = {};
  SetUp(&strm, &area, dest, *destsize, source, sourcesize);
  int status = deflateInit(&strm, level);
  if (status != Z_OK) return status;
  status = deflate(&strm, Z_FINISH);
  if (status == Z_STREAM_END) {
    *destsize = static_cast<uint32_t>(strm.total_out);
    return deflateEnd(&strm);
  }
  deflateEnd(&strm);
  return status != Z_OK ? status : Z_BUF_ERROR;
}

int32_t SCompZlibDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize) {
  alignas(std::max_align_t) uint8_t memory[INFLATE_AREA_SIZE];
  ZSTACKAREA area = {memory, INFLATE_AREA_SIZE, 0};
  z_stream strm = {};
  SetUp(&strm, &area, dest, *destsize, source, sourcesize);
  int status = inflateInit(&strm);
  if (status != Z_OK) return status;
  status = inflate(&strm, Z_FINISH);
  if (status == Z_STREAM_END) {
    *destsize = static_cast<uint32_t>(strm.total_out);
    return inflateEnd(&strm);
  }
  inflateEnd(&strm);
  return status != Z_OK ? status : Z_BUF_ERROR;
}
