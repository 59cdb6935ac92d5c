// The interpreter on the pool against the same interpreter on a plain realloc allocator,
// running the same script: a fresh state per run (chunks are carved anew), and one state
// kept across runs with a full collection after each (chunks are reused).
#include "lmemPool.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdlib>

namespace {

// Many small tables and strings, as the user interface's scripts make them.
const char SCRIPT[] =
    "local t = {} "
    "for i = 1, 5000 do t[i] = { x = i, y = i * 2, name = 'frame' .. i } end "
    "local s = 0 "
    "for _, v in ipairs(t) do s = s + v.x + #v.name end "
    "local parts = {} "
    "for i = 1, 1000 do parts[#parts + 1] = string.format('%d:%s', i, tostring(i * 3)) end "
    "result = s + #table.concat(parts, ',')";

void* PlainAlloc(void*, void* block, size_t, size_t nsize) {
  if (nsize == 0) {
    free(block);
    return nullptr;
  }
  return realloc(block, nsize);
}

void Run(benchmark::State& state, lua_State* L) {
  if (luaL_dostring(L, SCRIPT) != 0) state.SkipWithError(lua_tostring(L, -1));
}

void BM_FreshStatePool(benchmark::State& state) {
  for (auto _ : state) {
    LuaPoolState pool;
    lua_State* L = lua_newstate(LuaPoolAlloc, &pool);
    luaL_openlibs(L);
    Run(state, L);
    lua_close(L);
    LuaPoolRelease(&pool);
  }
}

void BM_FreshStateRealloc(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* L = lua_newstate(PlainAlloc, nullptr);
    luaL_openlibs(L);
    Run(state, L);
    lua_close(L);
  }
}

void BM_KeptStatePool(benchmark::State& state) {
  LuaPoolState pool;
  lua_State* L = lua_newstate(LuaPoolAlloc, &pool);
  luaL_openlibs(L);
  for (auto _ : state) {
    Run(state, L);
    lua_gc(L, LUA_GCCOLLECT, 0);
    LuaPoolSetThreshold(&pool);
  }
  lua_close(L);
  LuaPoolRelease(&pool);
}

void BM_KeptStateRealloc(benchmark::State& state) {
  lua_State* L = lua_newstate(PlainAlloc, nullptr);
  luaL_openlibs(L);
  for (auto _ : state) {
    Run(state, L);
    lua_gc(L, LUA_GCCOLLECT, 0);
  }
  lua_close(L);
}

}  // namespace

BENCHMARK(BM_FreshStatePool);
BENCHMARK(BM_FreshStateRealloc);
BENCHMARK(BM_KeptStatePool);
BENCHMARK(BM_KeptStateRealloc);
