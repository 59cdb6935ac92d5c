#include "SComp.h"

#include <cstring>

#include "SCompMethods.h"
#include "SErr.h"
#include "SLock.h"
#include "SMem.h"
#include "SThreadId.h"

namespace {

// The process-wide work buffer for the intermediate results of method chains. A
// thread that finds it held works with a private buffer instead.
CCritSect s_workLock;
uint8_t* s_workBuffer;
uint32_t s_workSize;
uint32_t s_workHolder;  // thread id, 0 when free

struct WORKBUFFER {
  uint8_t* m_data;
  bool m_private;
};

WORKBUFFER AcquireWorkBuffer(uint32_t size) {
  WORKBUFFER work;
  s_workLock.Enter();
  if (s_workBuffer && s_workHolder) {
    work = {static_cast<uint8_t*>(SMemAlloc(size, __FILE__, __LINE__)), true};
  } else {
    if (!s_workBuffer || s_workSize < size) {
      // The contents do not matter, so a fresh block beats a copying reallocation.
      if (s_workBuffer) SMemFree(s_workBuffer, __FILE__, __LINE__);
      s_workBuffer = static_cast<uint8_t*>(SMemAlloc(size, __FILE__, __LINE__));
      s_workSize = size;
    }
    s_workHolder = SGetCurrentThreadId();
    work = {s_workBuffer, false};
  }
  s_workLock.Leave();
  return work;
}

void ReleaseWorkBuffer(WORKBUFFER* work) {
  if (!work->m_data) return;
  if (work->m_private) {
    SMemFree(work->m_data, __FILE__, __LINE__);
  } else {
    s_workLock.Enter();
    s_workHolder = 0;
    s_workLock.Leave();
  }
  work->m_data = nullptr;
}

bool Overlaps(const void* a, uint32_t asize, const void* b, uint32_t bsize) {
  const uint8_t* pa = static_cast<const uint8_t*>(a);
  const uint8_t* pb = static_cast<const uint8_t*>(b);
  return pa < pb + bsize && pb < pa + asize;
}

uint32_t CountMethods(uint32_t mask) {
  uint32_t n = 0;
  for (const SCOMPMETHOD& method : g_compMethods)
    if (mask & method.m_bit) ++n;
  return n;
}

}  // namespace

int32_t SCompCompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize, uint32_t mask,
                      int32_t hufftype, int32_t level) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(destsize, "destsize");
  BRASK_VALIDATE(*destsize >= sourcesize, "*destsize >= sourcesize");
  BRASK_VALIDATE(source, "source");
  if (mask & ~SCOMP_ALL_METHODS) return 0;

  uint8_t* out = static_cast<uint8_t*>(dest);
  const uint8_t* current = static_cast<const uint8_t*>(source);
  uint32_t length = sourcesize;
  uint32_t n = CountMethods(mask);
  // Data of 0 or 1 byte cannot shrink by the mask byte and more; leaving the methods
  // out also keeps their limit (length - 1) from wrapping.
  if (length < 2) mask = n = 0;

  WORKBUFFER work = {nullptr, false};
  if (n > 1 || (n == 1 && Overlaps(dest, *destsize, source, sourcesize))) work = AcquireWorkBuffer(sourcesize);

  uint32_t left = n;
  for (const SCOMPMETHOD& method : g_compMethods) {
    if (!(mask & method.m_bit)) continue;
    // Alternate so that the last method writes at dest + 1.
    uint8_t* target = (left & 1) ? out + 1 : work.m_data;
    uint32_t limit = length - 1;
    if (Overlaps(target, limit, current, length)) target = target == work.m_data ? out + 1 : work.m_data;
    --left;
    BRASK_ASSERT(target);
    uint32_t outsize = limit;
    method.m_compress(target, &outsize, current, length, &hufftype, level);
    if (outsize + 1 < length) {
      current = target;
      length = outsize;
    } else {
      mask &= ~method.m_bit;
    }
  }

  if (current != out) {
    if (current == out + 1 && mask) {
      out[0] = static_cast<uint8_t>(mask);
      ++length;
    } else if (mask) {
      memmove(out + 1, current, length);
      out[0] = static_cast<uint8_t>(mask);
      ++length;
    } else {
      // No method kept: the data is stored as it is, without a mask byte (also when
      // the source itself lies at dest + 1).
      memmove(out, current, length);
    }
  }
  *destsize = length;
  ReleaseWorkBuffer(&work);
  return 1;
}

int32_t SCompDecompress(void* dest, uint32_t* destsize, const void* source, uint32_t sourcesize,
                        const char* contextname) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(destsize, "destsize");
  BRASK_VALIDATE(*destsize >= sourcesize, "destbuffersize >= sourcesize");
  BRASK_VALIDATE(source, "source");
  BRASK_VALIDATE(sourcesize >= 1, "sourcesize >= sizeof(BYTE)");

  uint8_t* out = static_cast<uint8_t*>(dest);
  uint32_t capacity = *destsize;
  if (sourcesize == capacity) {
    if (source != dest) memmove(dest, source, sourcesize);
    return 1;
  }

  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint32_t mask = src[0];
  if (mask & ~SCOMP_ALL_METHODS) {
    *destsize = 0;
    return 0;
  }
  uint32_t n = CountMethods(mask);
  WORKBUFFER work = {nullptr, false};
  if (n >= 2 || (n == 1 && Overlaps(dest, capacity, source, sourcesize))) work = AcquireWorkBuffer(capacity);

  const uint8_t* current = src + 1;
  uint32_t length = sourcesize - 1;
  uint32_t left = n;
  bool ok = true;
  for (int32_t i = SCOMP_METHOD_COUNT - 1; i >= 0 && ok; --i) {
    const SCOMPMETHOD& method = g_compMethods[i];
    if (!(mask & method.m_bit)) continue;
    // Alternate so that the last method writes to dest.
    uint8_t* target = (left & 1) ? out : work.m_data;
    if (Overlaps(target, capacity, current, length)) target = target == work.m_data ? out : work.m_data;
    --left;
    BRASK_ASSERT(target);
    uint32_t outsize = capacity;
    ok = method.m_decompress(target, &outsize, current, length, contextname);
    current = target;
    length = outsize;
  }

  if (ok) {
    if (current != out) memmove(out, current, length);
    *destsize = length;
  } else {
    *destsize = 0;
  }
  ReleaseWorkBuffer(&work);
  return ok ? 1 : 0;
}

uint32_t SCompDecompressBound(const void* source, uint32_t sourcesize) {
  BRASK_VALIDATE(source, "source");
  return SCompDecompressBoundForMask(sourcesize ? static_cast<const uint8_t*>(source)[0] : 0u, sourcesize);
}

uint32_t SCompDecompressBoundForMask(uint32_t mask, uint32_t sourcesize) {
  if (!sourcesize) return 0;
  // A source of the capacity is stored data, whatever its first byte.
  if (mask & ~SCOMP_ALL_METHODS) return sourcesize;
  const uint64_t kMax = 0xFFFFFFFFu;
  uint64_t bound = sourcesize - 1;
  for (int32_t i = SCOMP_METHOD_COUNT - 1; i >= 0 && bound < kMax; --i)
    if (mask & g_compMethods[i].m_bit) bound = g_compMethods[i].m_maxOutput(bound);
  if (bound < sourcesize) bound = sourcesize;
  return uint32_t(bound < kMax ? bound : kMax);
}

void SCompDestroy() {
  s_workLock.Enter();
  BRASK_ASSERT(!s_workHolder);
  if (s_workBuffer) SMemFree(s_workBuffer, __FILE__, __LINE__);
  s_workBuffer = nullptr;
  s_workSize = 0;
  s_workLock.Leave();
}
