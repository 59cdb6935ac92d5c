#include "lmemPool.h"

#include "lmemPoolRecords.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <vector>

namespace {

// The element size of the class whose chunk holds block; 0 for a heap block.
uint32_t ClassOf(const LuaPoolState& state, const void* block) {
  const char* p = static_cast<const char*>(block);
  for (uint32_t i = 0; i < LUAPOOL_NUM_CLASSES; ++i) {
    const MemPool* pool = state.m_poolSet[i];
    for (uint32_t c = 0; c < pool->m_chunks.Count(); ++c) {
      const MemChunk* chunk = pool->m_chunks[c];
      if (chunk->m_base <= p && p < chunk->m_base + chunk->m_bytes) return chunk->m_elemSize;
    }
  }
  return 0;
}

class LuaPoolTest : public testing::Test {
protected:
  void TearDown() override { LuaPoolRelease(&m_state); }
  LuaPoolState m_state;
};

TEST_F(LuaPoolTest, SizesPickTheFirstClassThatFits) {
  struct {
    uint32_t size;
    uint32_t elemSize;
  } const cases[] = {{1, 16}, {16, 16}, {17, 32}, {33, 64}, {65, 80}, {81, 160}, {160, 160}, {161, 0}};
  for (const auto& c : cases) {
    void* block = LuaPoolRealloc(&m_state, nullptr, c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ClassOf(m_state, block), c.elemSize) << c.size;
    LuaPoolRealloc(&m_state, block, 0);
  }
  const uint32_t chunkBytes[] = {131072, 131072, 131072, 131040, 131040};
  for (uint32_t i = 0; i < LUAPOOL_NUM_CLASSES; ++i) EXPECT_EQ(m_state.m_poolSet[i]->m_chunkBytes, chunkBytes[i]);
}

TEST_F(LuaPoolTest, GrowingMovesToALargerClassOnly) {
  char* block = static_cast<char*>(LuaPoolRealloc(&m_state, nullptr, 20));
  for (int i = 0; i < 32; ++i) block[i] = char(i);
  EXPECT_EQ(LuaPoolRealloc(&m_state, block, 30), block);
  EXPECT_EQ(LuaPoolRealloc(&m_state, block, 5), block);  // never into a smaller class
  char* moved = static_cast<char*>(LuaPoolRealloc(&m_state, block, 40));
  EXPECT_NE(moved, block);
  EXPECT_EQ(ClassOf(m_state, moved), 64u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(moved[i], char(i));
  // The old element went back to its chunk: it is the next one of its class.
  EXPECT_EQ(LuaPoolRealloc(&m_state, nullptr, 32), block);

  char* big = static_cast<char*>(LuaPoolRealloc(&m_state, moved, 200));
  EXPECT_EQ(ClassOf(m_state, big), 0u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(big[i], char(i));
  big = static_cast<char*>(LuaPoolRealloc(&m_state, big, 1000));
  big = static_cast<char*>(LuaPoolRealloc(&m_state, big, 100));
  EXPECT_EQ(ClassOf(m_state, big), 0u);  // a heap block stays one
  for (int i = 0; i < 32; ++i) EXPECT_EQ(big[i], char(i));
  EXPECT_EQ(LuaPoolRealloc(&m_state, big, 0), nullptr);
  EXPECT_EQ(LuaPoolRealloc(&m_state, nullptr, 0), nullptr);
}

TEST_F(LuaPoolTest, ChunksAreAddedWhenAClassRunsOut) {
  std::vector<void*> blocks;
  for (int i = 0; i < 8192; ++i) blocks.push_back(LuaPoolRealloc(&m_state, nullptr, 16));
  EXPECT_EQ(m_state.m_poolSet[0]->m_chunks.Count(), 1u);
  // Address order within the chunk.
  EXPECT_EQ(static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]), 16);
  void* extra = LuaPoolRealloc(&m_state, nullptr, 16);
  EXPECT_EQ(m_state.m_poolSet[0]->m_chunks.Count(), 2u);
  EXPECT_EQ(m_state.m_poolSet[0]->m_chunks[0]->m_freeCount, 0u);
  // A block freed in the first chunk is found there again before the second chunk.
  LuaPoolRealloc(&m_state, blocks[100], 0);
  LuaPoolRealloc(&m_state, blocks[7], 0);
  EXPECT_EQ(LuaPoolRealloc(&m_state, nullptr, 10), blocks[7]);
  EXPECT_EQ(LuaPoolRealloc(&m_state, nullptr, 10), blocks[100]);
  EXPECT_NE(extra, nullptr);
}

TEST_F(LuaPoolTest, ThresholdTakesFreeRoomIntoAccount) {
  // No pool set, so no class has room: the floor of a quarter applies.
  m_state.m_bytesInUse = 1000000;
  m_state.m_threshold = 2000000;
  EXPECT_EQ(LuaPoolThreshold(&m_state), 1250000u);

  // Every class with a fresh chunk: the smallest free room (class 3 or 4: 131,040)
  // is below the old room of 1,000,000 and above the floor of 100,000.
  LuaPoolState state;
  for (uint32_t size : {16u, 32u, 64u, 80u, 160u}) LuaPoolRealloc(&state, LuaPoolRealloc(&state, nullptr, size), 0);
  state.m_bytesInUse = 400000;
  state.m_threshold = 1400000;
  EXPECT_EQ(LuaPoolThreshold(&state), 400000u + 131040u);
  // An old room smaller than the free room is kept.
  state.m_threshold = 500000;
  EXPECT_EQ(LuaPoolThreshold(&state), 500000u);
  // Near the top of the 32-bit range the threshold saturates instead of wrapping.
  state.m_bytesInUse = 0xF0000000u;
  state.m_threshold = 0xFFFFFFFFu;
  EXPECT_EQ(LuaPoolThreshold(&state), 0xFFFFFFFFu);
  LuaPoolSetThreshold(&state);
  EXPECT_EQ(state.m_threshold, 0xFFFFFFFFu);
  LuaPoolRelease(&state);
  EXPECT_EQ(state.m_poolSet, nullptr);
}

TEST_F(LuaPoolTest, NoStateGoesToTheHeap) {
  void* block = LuaPoolRealloc(nullptr, nullptr, 24);
  ASSERT_NE(block, nullptr);
  block = LuaPoolRealloc(nullptr, block, 4000);
  EXPECT_EQ(LuaPoolRealloc(nullptr, block, 0), nullptr);
  EXPECT_EQ(LuaPoolRealloc(nullptr, nullptr, 0), nullptr);
}

TEST_F(LuaPoolTest, RunsARealInterpreter) {
  lua_State* L = lua_newstate(LuaPoolAlloc, &m_state);
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  const char* script =
      "local t = {} for i = 1, 20000 do t[i] = { i, tostring(i) } end "
      "local s = {} for i = 1, 2000 do s[#s + 1] = string.rep('x', i % 300) end "
      "result = #t + #s";
  ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
  lua_getglobal(L, "result");
  EXPECT_EQ(lua_tointeger(L, -1), 22000);
  lua_pop(L, 1);

  // The pool's count agrees with the interpreter's own.
  auto interpreterBytes = [L] { return uint32_t(lua_gc(L, LUA_GCCOUNT, 0)) * 1024u + lua_gc(L, LUA_GCCOUNTB, 0); };
  EXPECT_EQ(m_state.m_bytesInUse, interpreterBytes());
  EXPECT_GT(m_state.m_poolSet[0]->m_chunks.Count() + m_state.m_poolSet[1]->m_chunks.Count(), 1u);

  // After a full collection the interpreter layer sets the next threshold.
  ASSERT_EQ(luaL_dostring(L, "t = nil"), 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(m_state.m_bytesInUse, interpreterBytes());
  LuaPoolSetThreshold(&m_state);
  EXPECT_GE(m_state.m_threshold, m_state.m_bytesInUse + m_state.m_bytesInUse / 4);

  lua_close(L);
  EXPECT_EQ(m_state.m_bytesInUse, 0u);
  LuaPoolRelease(&m_state);
  EXPECT_EQ(m_state.m_poolSet, nullptr);
}

TEST_F(LuaPoolTest, OversizedRequestFailsWithoutCounting) {
  if (sizeof(size_t) <= 4) GTEST_SKIP();
  m_state.m_bytesInUse = 100;
  EXPECT_EQ(LuaPoolAlloc(&m_state, nullptr, 0, size_t(UINT32_MAX) + 17), nullptr);
  EXPECT_EQ(m_state.m_bytesInUse, 100u);
}

}  // namespace
