#include "SMem.h"

#include <malloc.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "SErr.h"
#include "SStr.h"

void* SMemAlloc(uint32_t bytes, const char* file, int32_t line, uint32_t flags) {
  void* block = (flags & SMEM_FLAG_ZERO) ? calloc(1, bytes) : malloc(bytes);
  if (!block) {
    SErrSetFatalLocation(file, line);
    SErrFatal("Out of memory! Trying to allocate %u bytes.", bytes);
  }
  if (!(flags & SMEM_FLAG_ZERO)) memset(block, 0xCD, bytes);
  return block;
}

void* SMemReAlloc(void* ptr, uint32_t bytes, const char* file, int32_t line, uint32_t flags) {
  if (!ptr) return SMemAlloc(bytes, file, line, flags);
  size_t oldSize = malloc_usable_size(ptr);
  if (flags & SMEM_FLAG_NOMOVE) return nullptr;
  void* block = SMemAlloc(bytes, file, line, flags);
  memcpy(block, ptr, oldSize < bytes ? oldSize : bytes);
  SMemFree(ptr, file, line, 0);
  return block;
}

int32_t SMemFree(void* ptr, const char*, int32_t, uint32_t) {
  if (!ptr) SErrDisplayError(BRASK_ERR_ASSERT, "SMemMalloc", __LINE__, "ptr", 0, 1);
#if !defined(__SANITIZE_THREAD__)
  // ThreadSanitizer's allocator counts the slack past the requested size as
  // outside the block, so the freed-fill is left out in that build.
  memset(ptr, 0xDD, malloc_usable_size(ptr));
#endif
  free(ptr);
  return 1;
}

uint32_t SMemQuery(uint32_t request, ...) {
  va_list args;
  va_start(args, request);
  uint32_t result = 0;
  switch (request) {
    case 1:
      *va_arg(args, uint32_t*) = 2;
      result = 1;
      break;
    case 3: {
      uint32_t low = va_arg(args, uint32_t);
      uint32_t high = va_arg(args, uint32_t);
      char* dest = va_arg(args, char*);
      uint32_t destChars = va_arg(args, uint32_t);
      SStrFormatCount((static_cast<uint64_t>(high) << 32) | low, dest, destChars);
      result = 1;
      break;
    }
    default:
      // 2: nothing to enumerate on the system heap; 4 and others: nothing.
      break;
  }
  va_end(args);
  return result;
}

void SMemNotifyShutdown() {}

int32_t SMemCheckHeap() { return 1; }

int32_t SMemEnumerateHeaps(void*, void**, void*) { return 0; }

#define SMEM_UNIMPLEMENTED(name)                \
  SErrSetFatalLocation("SMemMalloc", __LINE__); \
  SErrFatal("%s is unimplemented in USE_SYSTEM_HEAP", name)

uint32_t SMemHeapSize(void*, uint32_t, void*) { SMEM_UNIMPLEMENTED("SMemHeapSize"); }
void* SMemHeapReAlloc(void*, uint32_t, void*, uint32_t) { SMEM_UNIMPLEMENTED("SMemHeapReAlloc"); }
int32_t SMemHeapFree(void*, uint32_t, void*) { SMEM_UNIMPLEMENTED("SMemHeapFree"); }
int32_t SMemHeapDestroy(void*) { SMEM_UNIMPLEMENTED("SMemHeapDestroy"); }
void* SMemHeapCreate(uint32_t, uint32_t, uint32_t) { SMEM_UNIMPLEMENTED("SMemHeapCreate"); }
void* SMemHeapAlloc(void*, uint32_t, uint32_t) { SMEM_UNIMPLEMENTED("SMemHeapAlloc"); }
void* SMemGetHeapByPtr(void*) { SMEM_UNIMPLEMENTED("SMemGetHeapByPtr"); }
void* SMemGetHeapByCaller(const char*, int32_t) { SMEM_UNIMPLEMENTED("SMemGetHeapByCaller"); }
int32_t SMemHeapGetDetails(void*, void*) { SMEM_UNIMPLEMENTED("SMemHeapGetDetails"); }
int32_t SMemFindNextBlock(void*, void*, void**, uint32_t*) { SMEM_UNIMPLEMENTED("SMemFindNextBlock"); }

// The allocation operators. Sizes above 32 bits cannot be tagged allocations:
// that is a broken assumption of the caller, not a recoverable case.
namespace {
void* OperatorNew(size_t bytes, const char* tag) {
  if (bytes > UINT32_MAX) SErrDisplayError(BRASK_ERR_ASSERT, tag, -1, "bytes <= UINT32_MAX", 0, 1);
  return SMemAlloc(static_cast<uint32_t>(bytes), tag, -1, 0);
}
}  // namespace

void* operator new(size_t bytes) { return OperatorNew(bytes, "new"); }
void* operator new[](size_t bytes) { return OperatorNew(bytes, "new[]"); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return OperatorNew(bytes, "new"); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return OperatorNew(bytes, "new[]"); }
void operator delete(void* ptr) noexcept {
  if (ptr) SMemFree(ptr, "delete", -1, 0);
}
void operator delete[](void* ptr) noexcept {
  if (ptr) SMemFree(ptr, "delete[]", -1, 0);
}
void operator delete(void* ptr, size_t) noexcept {
  if (ptr) SMemFree(ptr, "delete", -1, 0);
}
void operator delete[](void* ptr, size_t) noexcept {
  if (ptr) SMemFree(ptr, "delete[]", -1, 0);
}
