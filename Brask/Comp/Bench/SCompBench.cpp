// The dispatch's zlib path against calling zlib directly on the same buffers: 1 MiB
// round trips, and single 4 KiB sectors (the archive's unit) through bzip2 and zlib.
#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <zlib.h>

#include <vector>

#include "BenchCompare.h"
#include "SComp.h"

namespace {

// Times each dispatch call beside a direct library call that does the same work on the same bytes.
// The input comes from a fixed-seed generator, so both sides of a pair and repeated runs see
// identical data. Buffers and packed sectors are prepared before the timed loops, which reuse
// them. The registrations at the end give both sides of a pair the same arguments and time unit.
std::vector<uint8_t> Payload() {
  std::vector<uint8_t> data(1 << 20);
  uint32_t x = 12345;
  for (size_t i = 0; i < data.size(); ++i) {
    x = x * 1103515245u + 12345u;
    // The low bits of this generator repeat with short periods, so the letter comes from bit 16
    // upwards. The first step gives x = 3554416254, x >> 16 = 54236, and 54236 % 24 = 20, which is
    // 'u'.
    data[i] = static_cast<uint8_t>((x >> 16) % 24 + 'a');  // compressible, not trivial
  }
  return data;
}

void BM_DispatchZlibRoundTrip(benchmark::State& state) {
  std::vector<uint8_t> src = Payload();
  std::vector<uint8_t> packed(src.size() + 1024);
  std::vector<uint8_t> out(src.size());
  for (auto _ : state) {
    // The size is capacity on entry and packed length on return, so it is set afresh each time. A
    // leftover packed length would break the dispatch's rule that *destsize is at least the source
    // size.
    uint32_t packedSize = static_cast<uint32_t>(packed.size());
    // With one method and separate buffers the dispatch never takes its shared work buffer, so no
    // lock is timed here.
    SCompCompress(packed.data(), &packedSize, src.data(), static_cast<uint32_t>(src.size()), SCOMP_ZLIB, 0, 6);
    uint32_t outSize = static_cast<uint32_t>(out.size());
    SCompDecompress(out.data(), &outSize, packed.data(), packedSize, "bench");
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the source once per iteration, although each iteration both packs and unpacks it.
  state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_DirectZlibRoundTrip(benchmark::State& state) {
  std::vector<uint8_t> src = Payload();
  // compressBound covers zlib's worst case, so compress2 cannot run out of room.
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

// One 4 KiB sector through the dispatch against the library called directly on the
// same bytes: bzip2 and zlib, decompression (the archive's reads) and compression.
std::vector<uint8_t> Sector() {
  std::vector<uint8_t> data = Payload();
  data.resize(4096);
  return data;
}

// The dispatch's stream: the method byte, then the method's own stream.
std::vector<uint8_t> DispatchPacked(const std::vector<uint8_t>& src, uint8_t method) {
  std::vector<uint8_t> packed(src.size() + 1024);
  uint32_t size = uint32_t(packed.size());
  SCompCompress(packed.data(), &size, src.data(), uint32_t(src.size()), method, 0, 0);
  // The length must be exact, because readers pass packed.size() as the input size and the
  // dispatch takes input as long as the output capacity for stored data.
  packed.resize(size);
  return packed;
}

void BM_DispatchSectorDecompress(benchmark::State& state) {
  const uint8_t method = uint8_t(state.range(0));
  std::vector<uint8_t> src = Sector();
  std::vector<uint8_t> packed = DispatchPacked(src, method);
  std::vector<uint8_t> out(src.size());
  for (auto _ : state) {
    uint32_t size = uint32_t(out.size());
    // The comparison with src is inside the timed loop, so its cost is part of the result.
    if (!SCompDecompress(out.data(), &size, packed.data(), uint32_t(packed.size()), "bench") || out != src) {
      state.SkipWithError("decompression failed");
      // SkipWithError does not leave a range-based loop by itself.
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_DirectSectorDecompress(benchmark::State& state) {
  const uint8_t method = uint8_t(state.range(0));
  std::vector<uint8_t> src = Sector();
  std::vector<uint8_t> packed = DispatchPacked(src, method);
  std::vector<uint8_t> out(src.size());
  for (auto _ : state) {
    bool ok;
    if (method == SCOMP_ZLIB) {
      uLongf size = out.size();
      // Skips the method byte, which zlib would otherwise read as its own header. This relies on
      // the sector having shrunk, since stored data carries no such byte.
      ok = uncompress(out.data(), &size, packed.data() + 1, packed.size() - 1) == Z_OK;
    } else {
      unsigned size = unsigned(out.size());
      ok = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &size,
                                      reinterpret_cast<char*>(packed.data() + 1), unsigned(packed.size() - 1), 0,
                                      0) == BZ_OK;
    }
    // The same check as the dispatch's loop, so that both loops do the same work around
    // the decompressor.
    if (!ok || out != src) {
      state.SkipWithError("decompression failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_DispatchSectorCompress(benchmark::State& state) {
  std::vector<uint8_t> src = Sector();
  // The source size is the smallest capacity SCompCompress accepts.
  std::vector<uint8_t> packed(src.size());
  for (auto _ : state) {
    uint32_t size = uint32_t(packed.size());
    SCompCompress(packed.data(), &size, src.data(), uint32_t(src.size()), SCOMP_BZIP2, 0, 0);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}

void BM_DirectSectorCompress(benchmark::State& state) {
  std::vector<uint8_t> src = Sector();
  std::vector<uint8_t> packed(src.size());
  for (auto _ : state) {
    // Mirrors the dispatch, which writes at dest + 1 with a limit of length - 1, here 4095 bytes.
    unsigned size = unsigned(packed.size() - 1);
    BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(packed.data() + 1), &size, reinterpret_cast<char*>(src.data()),
                             unsigned(src.size()), 9, 0, 0);
    benchmark::DoNotOptimize(packed.data());
  }
  state.SetBytesProcessed(state.iterations() * src.size());
}

}  // namespace

BENCHMARK(BM_DispatchZlibRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectZlibRoundTrip)->Unit(benchmark::kMillisecond);
// range(0): the method, bzip2 (0x10) or zlib (0x02).
BENCHMARK(BM_DispatchSectorDecompress)->Arg(SCOMP_BZIP2)->Arg(SCOMP_ZLIB)->Unit(benchmark::kMicrosecond);
// Each Arg makes a separate run, and the list must match the dispatch's for the pair to line up.
BENCHMARK(BM_DirectSectorDecompress)->Arg(SCOMP_BZIP2)->Arg(SCOMP_ZLIB)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_DispatchZlibRoundTrip, BM_DirectZlibRoundTrip);
BENCH_COMPARE(BM_DispatchSectorDecompress, BM_DirectSectorDecompress);
// Takes no Arg, because the method is fixed to bzip2 in the loop.
BENCHMARK(BM_DispatchSectorCompress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSectorCompress)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_DispatchSectorCompress, BM_DirectSectorCompress);
