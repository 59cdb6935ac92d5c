// The dispatch's zlib path against calling zlib directly on the same buffers.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "SComp.h"

namespace {

std::vector<uint8_t> Payload() {
  std::vector<uint8_t> data(1 << 20);
  uint32_t x = 12345;
  for (size_t i = 0; i < data.size(); ++i) {
    x = x * 1103515245u + 12345u;
    data[i] = static_cast<uint8_t>((x >> 16) % 24 + 'a');  // compressible, not trivial
  }
  return data;
}

void BM_DispatchZlibRoundTrip(benchmark::State& state) {
  std::vector<uint8_t> src = Payload();
  std::vector<uint8_t> packed(src.size() + 1024);
  std::vector<uint8_t> out(src.size());
  for (auto _ : state) {
    uint32_t packedSize = static_cast<uint32_t>(packed.size());
    SCompCompress(packed.data(), &packedSize, src.data(), static_cast<uint32_t>(src.size()), SCOMP_ZLIB, 0, 6);
    uint32_t outSize = static_cast<uint32_t>(out.size());
    SCompDecompress(out.data(), &outSize, packed.data(), packedSize, "bench");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_DirectZlibRoundTrip(benchmark::State& state) {
  std::vector<uint8_t> src = Payload();
  std::vector<uint8_t> packed(compressBound(src.size()));
  std::vector<uint8_t> out(src.size());
  for (auto _ : state) {
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, src.data(), src.size(), 6);
    uLongf outSize = out.size();
    uncompress(out.data(), &outSize, packed.data(), packedSize);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}

}  // namespace

BENCHMARK(BM_DispatchZlibRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectZlibRoundTrip)->Unit(benchmark::kMillisecond);
