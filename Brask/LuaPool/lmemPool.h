// The script interpreter's memory pool.
//
// Blocks of up to 160 bytes come from five size classes (16, 32, 64, 80 and 160
// bytes) carved out of 128 KB chunks with free lists; larger blocks go to the base
// library's heap. Chunks only grow while a state lives and are all released with
// it. A state and its pools belong to one thread; nothing here locks.
//
// The interpreter (Lua 5.1) is connected through its allocator: create the state
// with lua_newstate(LuaPoolAlloc, &poolState), which keeps poolState's byte count;
// after each collection the interpreter layer asks LuaPoolThreshold for the next
// collection threshold and applies it (collector pause or explicit steps); after
// lua_close it calls LuaPoolRelease.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemPool;

#define LUAPOOL_NUM_CLASSES 5u
#define LUAPOOL_CHUNK_BYTES 131072u
#define LUAPOOL_MAX_BLOCK 160u

// What the pool keeps per interpreter state. Zero-initialise before the first use.
struct LuaPoolState {
  MemPool** m_poolSet = nullptr;  // the five classes, created by the first allocation
  uint32_t m_bytesInUse = 0;      // kept by LuaPoolAlloc
  uint32_t m_threshold = 0;       // the next collection threshold (LuaPoolSetThreshold)
};

// The reallocation entry. A null block allocates, size 0 releases (and returns
// null), anything else resizes. With a null state the request goes straight to the
// heap. Never returns null for a nonzero size: running out of memory is fatal.
void* LuaPoolRealloc(LuaPoolState* state, void* block, uint32_t size);

// The interpreter's allocator (lua_Alloc): adds nsize - osize to the state's byte
// count, then LuaPoolRealloc. A request beyond 32 bits answers null (the
// interpreter raises its memory error) and counts nothing.
void* LuaPoolAlloc(void* state, void* block, size_t osize, size_t nsize);

// The next collection threshold: the bytes in use plus the room left, where the room
// is the old threshold's room limited by the free bytes of every size class, but
// at least a quarter of the bytes in use. Saturates at 0xFFFFFFFF.
uint32_t LuaPoolThreshold(const LuaPoolState* state);
// m_threshold = LuaPoolThreshold(state).
void LuaPoolSetThreshold(LuaPoolState* state);

// Frees the pool set with all chunks and clears m_poolSet; nothing when there is none.
void LuaPoolRelease(LuaPoolState* state);
