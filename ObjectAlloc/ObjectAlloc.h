// Object heaps: fixed-size objects of one kind served from large blocks, named by
// small integer handles.
//
// A heap is created once with an object size, a number of objects per block and a
// name, and lives until ObjectHeapShutdown. Handles are block number × objects per
// block + index in the block; blocks never move or shrink, so a pointer from
// ObjectHeapGetPtr stays valid until its object is freed. Objects lie objSize apart
// from a block start aligned for any type, so an objSize that is a multiple of
// alignof(std::max_align_t) gives every object that alignment. A new object reads as
// 0xEE bytes, a freed one as 0xDD. The index freed last is handed out first.
//
// Threads: every heap lives in one process-wide registry under one recursive lock;
// any thread may create, allocate, free and resolve. The objects themselves are
// their users' to guard.
#pragma once

#include <cstdint>

// Longest heap name kept, terminator not counted.
#define OBJECT_HEAP_NAME_MAX 79u

// A new, empty heap; returns its id (ids count from 0 in creation order). Fatal
// when objSize or objsPerBlock is 0 or one block would not fit 32 bits. name may
// be null; longer names are cut to 79 characters.
uint32_t ObjectHeapCreate(uint32_t objSize, uint32_t objsPerBlock, const char* name);

// One object: 1 and its handle, or 0 with *handle 0 when none could be had. Fatal
// for a null handle pointer ("memHandle") or an unknown heap id.
int32_t ObjectHeapAlloc(uint32_t heapId, uint32_t* handle);

// Returns an allocated object. Fatal for an unknown heap, a handle beyond the
// heap's blocks or a block with nothing allocated.
void ObjectHeapFree(uint32_t heapId, uint32_t handle);

// The object's address. Fatal for an unknown heap or a handle beyond its blocks.
void* ObjectHeapGetPtr(uint32_t heapId, uint32_t handle);

// Writes the usage report to standard error, then frees every block and heap: all
// ids and handles become invalid and the next heap created gets id 0.
void ObjectHeapShutdown();

// The console command "HeapUsage": the usage report of every heap on the console
// (colour class 7). Returns 1.
int32_t HeapUsageCommand(const char* command, const char* arguments);
