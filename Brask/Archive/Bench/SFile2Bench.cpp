// Reading VEK archives: 64 MiB of 4 KiB - 1 MiB files stored plain and zlib-compressed
// in 4 KiB sectors, against reading the same bytes from loose files and against zlib
// alone on the same sectors; 10,000 name look-ups over 1, 10 and 100 open archives
// against one std::unordered_map of the same names, and their name hashes against
// three plain byte hashes of the same folded names. The fixture is written with the
// archive writer into a temporary folder at start-up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchCompare.h"
#include "BenchTemp.h"
#include "Os/OsFile.h"
#include "SComp.h"
#include "SFile2.h"
#include "SFile2Format.h"
#include "VekWriter.h"

namespace {

const uint64_t kTotalBytes = 64ull << 20;
const uint32_t kSector = 4096;
const uint32_t kMaxArchives = 100;
const uint32_t kNamesPerArchive = 1000;
const uint32_t kLookups = 10000;

struct Fixture {
  std::string dir;
  std::vector<VekWriterFile> files;
  uint64_t bytes = 0;
  std::vector<std::vector<uint8_t>> zlibSectors;  // every file's sectors, zlib streams
  std::vector<uint32_t> zlibSizes;                // their plain sizes
  std::vector<HSARCHIVE> nameArchives;            // the look-ups' archives, all open
  uint32_t nameArchivesOpen = 0;                  // how many of them are open now
};

std::string TileName(uint32_t archive, uint32_t n, bool hit) {
  return "World\\Maps\\Zone" + std::to_string(archive) + (hit ? "\\Tile" : "\\Missing") + std::to_string(n) + ".wmo";
}

uint32_t Next(uint32_t* x) {
  *x = *x * 1103515245u + 12345u;
  return *x >> 8;
}

// Text of common words: zlib packs it to about a third.
std::vector<uint8_t> Text(uint32_t size, uint32_t* x) {
  static const char* const kWords[] = {"the ",     "orc ",   "sword ", "of ",    "quest ", "gold ",
                                       "mana ",    "and ",   "realm ", "spell ", "to ",    "guild ",
                                       "fire\r\n", "dwarf ", "a ",     "hammer "};
  std::vector<uint8_t> data;
  data.reserve(size + 8);
  while (data.size() < size) {
    const char* w = kWords[Next(x) % 16];
    data.insert(data.end(), w, w + strlen(w));
    if (Next(x) % 7 == 0) data.push_back(uint8_t('0' + Next(x) % 10));
  }
  data.resize(size);
  return data;
}

bool WriteArchive(const std::string& path, const std::vector<VekWriterFile>& files) {
  std::string error;
  if (VekWriteArchiveFile(path.c_str(), VekWriterOptions(), files, &error)) return true;
  fprintf(stderr, "SFile2Bench: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

Fixture& Get() {
  static Fixture* s_fixture = [] {
    Fixture* f = new Fixture();
    f->dir = BenchTempFolder("SFile2Bench");
    static std::string program = f->dir + "/game";
    fclose(fopen(program.c_str(), "w"));
    chmod(program.c_str(), 0755);
    setenv("HOME", f->dir.c_str(), 1);
    static char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    OsFileInitialize(argv, false, false);

    uint32_t x = 7;
    mkdir((f->dir + "/loose").c_str(), 0755);
    while (f->bytes < kTotalBytes) {
      // Log-uniform sizes from 4 KiB to 1 MiB.
      uint32_t size = uint32_t(4096.0 * std::pow(256.0, (Next(&x) % 10000) / 10000.0));
      if (f->bytes + size > kTotalBytes) size = uint32_t(kTotalBytes - f->bytes);
      VekWriterFile file;
      file.name = "Data\\" + std::to_string(f->files.size()) + ".bin";
      file.data = Text(size, &x);
      f->bytes += size;
      std::string loose = f->dir + "/loose/" + std::to_string(f->files.size()) + ".bin";
      FILE* out = fopen(loose.c_str(), "wb");
      fwrite(file.data.data(), 1, size, out);
      fclose(out);
      for (uint32_t at = 0; at < size; at += kSector) {
        uint32_t len = std::min(kSector, size - at);
        uLongf packed = compressBound(len);
        std::vector<uint8_t> sector(packed);
        compress2(sector.data(), &packed, file.data.data() + at, len, Z_DEFAULT_COMPRESSION);
        sector.resize(packed);
        f->zlibSectors.push_back(std::move(sector));
        f->zlibSizes.push_back(len);
      }
      f->files.push_back(std::move(file));
    }
    bool ok = WriteArchive(f->dir + "/stored.VEK", f->files);
    for (VekWriterFile& file : f->files) {
      file.flags |= VEK_FLAG_COMPRESS;
      file.compMask = SCOMP_ZLIB;
    }
    ok = ok && WriteArchive(f->dir + "/zlib.VEK", f->files);

    // A hundred archives of 1,000 names each for the look-ups.
    for (uint32_t a = 0; a < kMaxArchives && ok; ++a) {
      std::vector<VekWriterFile> names(kNamesPerArchive);
      for (uint32_t n = 0; n < kNamesPerArchive; ++n) {
        names[n].name = TileName(a, n, true);
        names[n].data.assign(16, uint8_t(n));
      }
      ok = WriteArchive(f->dir + "/names" + std::to_string(a) + ".VEK", names);
    }
    if (!ok) {
      fprintf(stderr, "SFile2Bench: cannot build the fixture\n");
      exit(1);
    }
    return f;
  }();
  return *s_fixture;
}

void ReadArchive(benchmark::State& state, const char* leaf) {
  Fixture& f = Get();
  HSARCHIVE archive = nullptr;
  if (!SFileOpenArchive((f.dir + "/" + leaf).c_str(), -1, 0, &archive)) {
    state.SkipWithError("open failed");
    return;
  }
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    for (const VekWriterFile& file : f.files) {
      HSFILE h = nullptr;
      uint32_t got = 0;
      if (SFileArcOpenFileEx(archive, file.name.c_str(), 0, &h) != 1 ||
          !SFileArcReadFile(h, buffer.data(), uint32_t(file.data.size()), &got, nullptr)) {
        state.SkipWithError("read failed");
        break;
      }
      SFileArcCloseFile(h);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  SFileCloseArchive(archive);
  state.SetBytesProcessed(int64_t(state.iterations() * f.bytes));
}

void BM_ArchiveStored(benchmark::State& state) { ReadArchive(state, "stored.VEK"); }
void BM_ArchiveZlib(benchmark::State& state) { ReadArchive(state, "zlib.VEK"); }

void BM_LooseFiles(benchmark::State& state) {
  Fixture& f = Get();
  std::vector<uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    for (size_t i = 0; i < f.files.size(); ++i) {
      int fd = open((f.dir + "/loose/" + std::to_string(i) + ".bin").c_str(), O_RDONLY);
      ssize_t got = fd >= 0 ? read(fd, buffer.data(), f.files[i].data.size()) : -1;
      if (fd >= 0) close(fd);
      if (got != ssize_t(f.files[i].data.size())) {
        state.SkipWithError("read failed");
        break;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * f.bytes));
}

// zlib's inflate on the same 4 KiB sectors, from memory.
void BM_ZlibAlone(benchmark::State& state) {
  Fixture& f = Get();
  std::vector<uint8_t> buffer(kSector);
  for (auto _ : state) {
    for (size_t i = 0; i < f.zlibSectors.size(); ++i) {
      uLongf size = kSector;
      if (uncompress(buffer.data(), &size, f.zlibSectors[i].data(), f.zlibSectors[i].size()) != Z_OK ||
          size != f.zlibSizes[i]) {
        state.SkipWithError("inflate failed");
        break;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * f.bytes));
}

// Exactly count of the name archives open, the first ones.
bool OpenNameArchives(uint32_t count) {
  Fixture& f = Get();
  while (f.nameArchivesOpen > count) SFileCloseArchive(f.nameArchives[--f.nameArchivesOpen]);
  f.nameArchives.resize(kMaxArchives);
  for (; f.nameArchivesOpen < count; ++f.nameArchivesOpen) {
    uint32_t a = f.nameArchivesOpen;
    std::string path = f.dir + "/names" + std::to_string(a) + ".VEK";
    if (!SFileOpenArchive(path.c_str(), int32_t(a), 0, &f.nameArchives[a])) return false;
  }
  return true;
}

// 10,000 names of the first count archives, three in four of them there.
std::vector<std::string> Lookups(uint32_t count, uint32_t* hits) {
  std::vector<std::string> names;
  uint32_t x = 11;
  *hits = 0;
  for (uint32_t i = 0; i < kLookups; ++i) {
    uint32_t a = Next(&x) % count, n = Next(&x) % kNamesPerArchive;
    bool hit = Next(&x) % 4 != 0;
    *hits += hit;
    names.push_back(TileName(a, n, hit));
  }
  return names;
}

// 10,000 look-ups over range(0) open archives, by priority.
void BM_NameLookups(benchmark::State& state) {
  const uint32_t count = uint32_t(state.range(0));
  if (!OpenNameArchives(count)) {
    state.SkipWithError("open failed");
    return;
  }
  uint32_t hits = 0;
  const std::vector<std::string> lookups = Lookups(count, &hits);
  for (auto _ : state) {
    uint32_t found = 0;
    for (const std::string& name : lookups) found += SFileArcLocateFile(nullptr, name.c_str(), 0, nullptr) != 0;
    if (found != hits) {
      state.SkipWithError("wrong look-up result");
      break;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kLookups));
}

// The same look-ups in one std::unordered_map of every name of those archives.
void BM_NameLookupsMap(benchmark::State& state) {
  const uint32_t count = uint32_t(state.range(0));
  std::unordered_map<std::string, uint32_t> map;
  for (uint32_t a = 0; a < count; ++a)
    for (uint32_t n = 0; n < kNamesPerArchive; ++n) map.emplace(TileName(a, n, true), a);
  uint32_t hits = 0;
  const std::vector<std::string> lookups = Lookups(count, &hits);
  for (auto _ : state) {
    uint32_t found = 0;
    for (const std::string& name : lookups) found += map.count(name) != 0;
    if (found != hits) {
      state.SkipWithError("wrong look-up result");
      break;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kLookups));
}

// The three name hashes of the same look-ups' names: the part of a look-up that the
// format fixes.
void BM_NameHashes(benchmark::State& state) {
  uint32_t hits = 0;
  const std::vector<std::string> names = Lookups(10, &hits);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (const std::string& name : names) {
      uint32_t index, check1, check2;
      VekHashNameForLookup(name.c_str(), &index, &check1, &check2);
      sum += index ^ check1 ^ check2;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kLookups));
}

// The same work in its plainest form: each name's bytes folded as the format folds
// them (upper case, '/' as '\') and fed one at a time to three independent FNV-1a
// chains.
void BM_NameHashesPlainThree(benchmark::State& state) {
  uint8_t fold[256];
  for (uint32_t c = 0; c < 256; ++c) fold[c] = uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c == '/' ? '\\' : c);
  uint32_t hits = 0;
  const std::vector<std::string> names = Lookups(10, &hits);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (const std::string& name : names) {
      uint32_t a = 0x811C9DC5u, b = 0x050C5D1Fu, c = 0x3C6EF372u;
      for (const char* p = name.c_str(); *p; ++p) {
        const uint32_t folded = fold[uint8_t(*p)];
        a = (a ^ folded) * 0x01000193u;
        b = (b ^ folded) * 0x01000193u;
        c = (c ^ folded) * 0x01000193u;
      }
      sum += a ^ b ^ c;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kLookups));
}

BENCHMARK(BM_ArchiveStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LooseFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameLookups)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameLookupsMap)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_NameLookups, BM_NameLookupsMap);
BENCHMARK(BM_NameHashes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameHashesPlainThree)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_NameHashes, BM_NameHashesPlainThree);

}  // namespace
