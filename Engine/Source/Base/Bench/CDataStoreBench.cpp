// Building and parsing a 64 KB message in a CDataStore against the same work on a
// plain byte vector.
#include "Base/CDataStore.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
// 64 KB of mixed fields: per record one byte, one 16-bit, one 32-bit, one 64-bit
// value, a float and a 9-byte text with its zero (28 bytes).
constexpr uint32_t RECORDS = 65536 / 28;
const char TEXT[] = "itemname";

void BuildStore(CDataStore& store) {
  for (uint32_t i = 0; i < RECORDS; ++i) {
    store.Put8(uint8_t(i)).Put16(uint16_t(i)).Put32(i).Put64(uint64_t(i) << 20).PutFloat(float(i));
    store.PutString(TEXT);
  }
}

template <class T>
void Append(std::vector<uint8_t>& out, T value) {
  size_t at = out.size();
  out.resize(at + sizeof(T));
  memcpy(out.data() + at, &value, sizeof(T));
}

void BuildVector(std::vector<uint8_t>& out) {
  for (uint32_t i = 0; i < RECORDS; ++i) {
    Append(out, uint8_t(i));
    Append(out, uint16_t(i));
    Append(out, i);
    Append(out, uint64_t(i) << 20);
    Append(out, float(i));
    out.insert(out.end(), TEXT, TEXT + sizeof(TEXT));
  }
}

void BM_StoreBuild(benchmark::State& state) {
  for (auto _ : state) {
    CDataStore store;
    BuildStore(store);
    benchmark::DoNotOptimize(store.m_data);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * RECORDS * 28);
}

// A store reused across messages keeps its buffer (Reset), as the network layer does.
void BM_StoreBuildReused(benchmark::State& state) {
  CDataStore store;
  for (auto _ : state) {
    store.Reset();
    BuildStore(store);
    benchmark::DoNotOptimize(store.m_data);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * RECORDS * 28);
}

void BM_VectorBuild(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<uint8_t> out;
    BuildVector(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * RECORDS * 28);
}

void BM_StoreParse(benchmark::State& state) {
  CDataStore store;
  BuildStore(store);
  store.Finalize();
  for (auto _ : state) {
    store.m_read = 0;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < RECORDS; ++i) {
      uint8_t a = 0;
      uint16_t b = 0;
      uint32_t c = 0;
      uint64_t d = 0;
      float f = 0;
      char text[16] = "";
      store.Get8(a).Get16(b).Get32(c).Get64(d).GetFloat(f).GetString(text, sizeof(text));
      sum += a + b + c + d + uint64_t(f) + uint8_t(text[0]);
    }
    benchmark::DoNotOptimize(sum);
    if (!store.IsRead()) state.SkipWithError("not read exactly");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * RECORDS * 28);
}

// The same parse with the bounds checks a reader of outside data needs.
void BM_VectorParse(benchmark::State& state) {
  std::vector<uint8_t> in;
  BuildVector(in);
  for (auto _ : state) {
    size_t pos = 0;
    bool over = false;
    auto take = [&](void* dst, size_t n) {
      if (over || n > in.size() - pos) {
        over = true;
        return;
      }
      memcpy(dst, in.data() + pos, n);
      pos += n;
    };
    uint64_t sum = 0;
    for (uint32_t i = 0; i < RECORDS; ++i) {
      uint8_t a = 0;
      uint16_t b = 0;
      uint32_t c = 0;
      uint64_t d = 0;
      float f = 0;
      char text[16] = "";
      take(&a, 1);
      take(&b, 2);
      take(&c, 4);
      take(&d, 8);
      take(&f, 4);
      const void* zero = memchr(in.data() + pos, 0, in.size() - pos);
      size_t len = zero ? static_cast<const uint8_t*>(zero) - (in.data() + pos) + 1 : sizeof(text) + 1;
      if (len > sizeof(text))
        over = true;
      else
        take(text, len);
      sum += a + b + c + d + uint64_t(f) + uint8_t(text[0]);
    }
    benchmark::DoNotOptimize(sum);
    if (over || pos != in.size()) state.SkipWithError("not read exactly");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * RECORDS * 28);
}
}  // namespace

BENCHMARK(BM_StoreBuild);
BENCHMARK(BM_StoreBuildReused);
BENCHMARK(BM_VectorBuild);
BENCHMARK(BM_StoreParse);
BENCHMARK(BM_VectorParse);
