// Loading all 128 client tables from an archive at realistic sizes (Spell 10,000
// rows, the item tables 20,000 rows, the rest 300) and at ten times as many rows,
// against reading the same files' bytes raw. Counters: the bytes the loaded tables
// hold (heap in use after the load, all tables alive) and the process's peak resident
// size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "DBClient.h"
#include "SFile.h"
#include "SFile2Format.h"
#include "TestClientDB.h"
#include "TestFiles.h"

namespace {

int32_t RowsOf(const std::string& name) {
  if (name == SpellRec::GetFilename()) return 10000;
  if (name.compare(0, 18, "DBFilesClient\\Item") == 0) return 20000;
  return 300;
}

template <class T>
dbtest::Bytes Table(int32_t scale) {
  dbtest::KdbcWriter w(T::kColumnKinds);
  for (int32_t id = 1, n = RowsOf(T::GetFilename()) * scale; id <= n; ++id) w.GenericRow(id);
  return w.Build();
}

struct AllTables {
#define MEMBER(record, global) KelClientDB<record> global;
  CLIENTDB_LOADED_TABLES(MEMBER)
#undef MEMBER
};

std::vector<std::string> s_names;
uint64_t s_fileBytes = 0;
int32_t s_scale = 0;
SArchive* s_archive = nullptr;

// One archive of all tables with their rows times scale, the one open; it is written
// again when a benchmark asks for another scale.
void Install(int32_t scale) {
  if (scale == s_scale) return;
  if (s_archive) SArchiveClose(s_archive);
  s_archive = nullptr;
  s_names.clear();
  s_fileBytes = 0;
  s_scale = scale;
  std::string inst = sfiletest::Root() + "inst" + std::to_string(scale) + "/";
  {
    std::vector<VekWriterFile> files;
#define ADD(record, global)                                                                            \
  files.push_back(sfiletest::VekFile(record::GetFilename(), Table<record>(scale), VEK_FLAG_COMPRESS)); \
  s_names.push_back(record::GetFilename());                                                            \
  s_fileBytes += files.back().data.size();
    CLIENTDB_LOADED_TABLES(ADD)
#undef ADD
    sfiletest::WriteVek(inst + "Data/dbc.VEK", files);
  }
  SFileSetBaseDir(inst.c_str());
  SFileSetDataDir("Data\\");
  if (!SArchiveOpen((inst + "Data/dbc.VEK").c_str(), 100, 0, &s_archive)) std::abort();
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void Report(benchmark::State& state, size_t held) {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["heldMiB"] = double(held) / (1 << 20);
  state.counters["fileMiB"] = double(s_fileBytes) / (1 << 20);
  state.counters["peakRssMiB"] = double(usage.ru_maxrss) / 1024;
}

void BM_LoadAllTables(benchmark::State& state) {
  Install(int32_t(state.range(0)));
  size_t held = 0;
  for (auto _ : state) {
    size_t before = HeapInUse();
    auto tables = std::make_unique<AllTables>();
#define LOAD(record, global) \
  if (!tables->global.Load()) state.SkipWithError("load failed");
    CLIENTDB_LOADED_TABLES(LOAD)
#undef LOAD
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(tables->g_spellDB.GetRecord(5000));
  }
  Report(state, held);
  state.SetBytesProcessed(int64_t(state.iterations() * s_fileBytes));
}

void BM_ReadAllTablesRaw(benchmark::State& state) {
  Install(int32_t(state.range(0)));
  size_t held = 0;
  for (auto _ : state) {
    size_t before = HeapInUse();
    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    for (const std::string& name : s_names) {
      SFileObject* file = nullptr;
      if (!SFileOpenFile(name.c_str(), &file)) state.SkipWithError("open failed");
      uint32_t size = SFileGetFileSize(file, nullptr), got = 0;
      buffers.emplace_back(new uint8_t[size]);
      if (!SFileReadFile(file, buffers.back().get(), size, &got, nullptr) || got != size)
        state.SkipWithError("read failed");
      SFileCloseFile(file);
    }
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(buffers.back().get());
  }
  Report(state, held);
  state.SetBytesProcessed(int64_t(state.iterations() * s_fileBytes));
}
// range(0): the row multiplier. Both scales of one archive run together, so each
// archive is written once.
BENCHMARK(BM_LoadAllTables)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllTablesRaw)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllTables)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllTablesRaw)->Arg(10)->Unit(benchmark::kMillisecond);
BENCH_COMPARE(BM_LoadAllTables, BM_ReadAllTablesRaw);

}  // namespace
