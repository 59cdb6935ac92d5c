// Storing a 64 MiB download piece by piece against plain writes of the same pieces
// followed by one MD5 pass over the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "FileDownload/FileDownload.h"
#include "Os/OsFile.h"
#include "SRP/Digest/Md5.h"
#include "TestFiles.h"

namespace {

constexpr uint32_t kSize = 64u << 20;

const std::vector<uint8_t>& Data() {
  static const std::vector<uint8_t> s_data = sfiletest::Pattern(kSize, 3);
  return s_data;
}

const std::vector<uint8_t>& Digest() {
  static std::vector<uint8_t> s_digest = [] {
    std::vector<uint8_t> digest(16);
    MD5_CONTEXT context;
    Md5Init(&context);
    Md5Update(&context, Data().data(), kSize);
    Md5Final(digest.data(), &context);
    return digest;
  }();
  return s_digest;
}

void BM_DownloadWrite(benchmark::State& state) {
  (void)sfiletest::Root();
  uint32_t piece = uint32_t(state.range(0));
  for (auto _ : state) {
    OsDeleteFile("Downloads\\bench.bin.partial");
    FileDownload download;
    uint64_t offset = 0;
    download.Begin("bench.bin", Digest().data(), kSize, &offset);
    for (uint32_t at = 0; at < kSize; at += piece) download.Write(Data().data() + at, piece);
    if (download.GetStatus() != FILE_DOWNLOAD_COMPLETE) state.SkipWithError("download did not complete");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

void BM_PlainWriteThenMd5(benchmark::State& state) {
  std::string path = sfiletest::Root() + "plain.bin";
  uint32_t piece = uint32_t(state.range(0));
  std::vector<uint8_t> buffer(32768);
  for (auto _ : state) {
    FILE* file = fopen(path.c_str(), "w+b");
    for (uint32_t at = 0; at < kSize; at += piece) fwrite(Data().data() + at, 1, piece, file);
    fflush(file);
    fseek(file, 0, SEEK_SET);
    MD5_CONTEXT context;
    Md5Init(&context);
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), file)) > 0) Md5Update(&context, buffer.data(), uint32_t(n));
    uint8_t digest[16];
    Md5Final(digest, &context);
    fclose(file);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

BENCHMARK(BM_DownloadWrite)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteThenMd5)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCH_COMPARE(BM_DownloadWrite, BM_PlainWriteThenMd5);

}  // namespace
