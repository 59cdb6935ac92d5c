// Tagged memory over the C library's heap.
//
// Every allocation of the program goes through SMemAlloc / SMemReAlloc / SMemFree
// with a tag: the caller's source file and line, or a type name and a
// conventional line (-1 for the allocation operators, -2 for containers and
// handle objects). New blocks are filled with 0xCD unless SMEM_FLAG_ZERO is
// given; freed blocks are overwritten with 0xDD before they go back to the C
// library. The tags are not stored; they show in the out-of-memory report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#define SMEM_FLAG_ZERO 0x8u     // zero-fill the new block
#define SMEM_FLAG_NOMOVE 0x10u  // SMemReAlloc must not move an existing block

// Never returns null: running out of memory is a fatal report at the caller's tag.
void* SMemAlloc(uint32_t bytes, const char* file, int32_t line, uint32_t flags = 0);
// Null ptr allocates. With SMEM_FLAG_NOMOVE an existing block is never resized
// (the system heap cannot do it in place): null is returned and the block kept.
void* SMemReAlloc(void* ptr, uint32_t bytes, const char* file, int32_t line, uint32_t flags = 0);
// Frees a block; a null pointer is a fatal assertion. Returns 1.
int32_t SMemFree(void* ptr, const char* file, int32_t line, uint32_t flags = 0);
// The memory report's query entry: 1 version, 2 enumerate, 3 format a count, 4 nothing.
uint32_t SMemQuery(uint32_t request, ...);

// Entry points that have nothing to do on the system heap.
void SMemNotifyShutdown();
int32_t SMemCheckHeap();
int32_t SMemEnumerateHeaps(void* handle, void** nextHandle, void* info);

// Private heaps do not exist in this build: each of these stops with a fatal report.
uint32_t SMemHeapSize(void* heap, uint32_t flags, void* ptr);
void* SMemHeapReAlloc(void* heap, uint32_t flags, void* ptr, uint32_t bytes);
int32_t SMemHeapFree(void* heap, uint32_t flags, void* ptr);
int32_t SMemHeapDestroy(void* heap);
void* SMemHeapCreate(uint32_t options, uint32_t initialSize, uint32_t maximumSize);
void* SMemHeapAlloc(void* heap, uint32_t flags, uint32_t bytes);
void* SMemGetHeapByPtr(void* ptr);
void* SMemGetHeapByCaller(const char* file, int32_t line);
int32_t SMemHeapGetDetails(void* heap, void* details);
int32_t SMemFindNextBlock(void* heap, void* ptr, void** next, uint32_t* size);

#define SMEM_ALLOC(bytes) SMemAlloc((bytes), __FILE__, __LINE__, 0)
#define SMEM_ALLOC_ZERO(bytes) SMemAlloc((bytes), __FILE__, __LINE__, SMEM_FLAG_ZERO)
#define SMEM_REALLOC(ptr, bytes) SMemReAlloc((ptr), (bytes), __FILE__, __LINE__, 0)
#define SMEM_FREE(ptr) SMemFree((ptr), __FILE__, __LINE__, 0)

// The global allocation operators are routed through SMemAlloc with the tags
// "new"/"new[]" and line -1, and SMemFree with "delete"/"delete[]" and -1, so
// plain `new` and `delete` are base-library allocations too.
