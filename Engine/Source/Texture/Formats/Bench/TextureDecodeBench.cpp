// Texture decoding against memcpy of the same output bytes: palettised levels expanded
// to 32 bits and dithered to 4-4-4-4, DXT1 blocks to 5-6-5, and 32-bit Targa files read
// plain and run-length encoded; plus a whole 512 x 512 chain dithered.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchTemp.h"
#include "Os/OsFile.h"
#include "SFile.h"
#include "SMem.h"
#include "TestQepWriter.h"
#include "TestTgaWriter.h"
#include "Texture/Blit.h"
#include "Texture/Formats/CQEPFile.h"
#include "Texture/Formats/CTgaFile.h"
#include "Texture/Mip.h"

namespace {

// Builds a square palettised file in memory with an 8-bit alpha plane. Channel values wrap at 256,
// so entry 100 gets green 300 - 256 = 44.
Bytes PaletteFile(uint32_t side, bool mips) {
  QepSpec s;
  s.compression = 1;
  s.alphaBits = 8;
  s.pixelFormat = 8;
  s.hasMips = mips;
  s.width = s.height = side;
  for (int i = 0; i < 256; ++i) {
    s.palette[i][0] = uint8_t(i);
    s.palette[i][1] = uint8_t(i * 3);
    s.palette[i][2] = uint8_t(255 - i);
  }
  // The number of levels written has to agree with hasMips, since OpenMemory checks every level
  // that the header claims.
  uint32_t levels = mips ? MipLevelCount(side, side) : 1;
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(
        QepSide(side, l), QepSide(side, l), 8, l,
        [](uint32_t x, uint32_t y, uint32_t) { return (x * 7 + y * 3) & 255; },
        [](size_t j, uint32_t) { return uint32_t(j * 5); }));
  return QepBytes(s);
}

// Baseline for the decoders: the argument is a byte count, registered below as 256 x 256 pixels at
// 4 and at 2 bytes each.
void Memcpy(benchmark::State& state) {
  std::vector<uint8_t> src(size_t(state.range(0))), dst(src.size());
  for (auto _ : state) {
    memcpy(dst.data(), src.data(), src.size());
    // These two calls make the compiler treat the copied bytes as used; otherwise it could drop
    // the memcpy.
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// Times Lock2 alone. The file is opened and the buffer sized by GetLockSize before the loop, and
// file must stay alive because the object keeps a pointer into it.
void Palette(benchmark::State& state, EPixelFormat format) {
  Bytes file = PaletteFile(256, false);
  CQEPFile qep;
  qep.OpenMemory(file.data(), file.size());
  uint32_t size = 0, stride = 0;
  qep.GetLockSize(format, 0, &size, &stride);
  std::vector<uint8_t> dest(size);
  for (auto _ : state) {
    qep.Lock2(format, 0, dest.data(), &stride);
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
}

void Dxt1ToRgb565(benchmark::State& state) {
  // DXT1 takes 8 bytes for 16 pixels, so half a byte per pixel: 32768 bytes here.
  std::vector<uint8_t> blocks(256 * 256 / 2);
  // The pattern reaches both DXT1 block modes: block 0 has endpoints 0x1F00 < 0x5D3E (three
  // colours), block 10 has 0xCFB0 > 0x0DEE (four colours).
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = uint8_t(i * 31);
  std::vector<uint8_t> dest(256 * 256 * 2);
  for (auto _ : state) {
    Blit(NQuorrel::C2iVector(256, 256), BlitAlpha_Copy, blocks.data(), int32_t(BlitRowSize(BlitFormat_Dxt1, 256)),
         BlitFormat_Dxt1, dest.data(), 512, BlitFormat_Rgb565);
    benchmark::DoNotOptimize(dest.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dest.size()));
}

void DitheredChain(benchmark::State& state) {
  Bytes file = PaletteFile(512, true);
  CQEPFile qep;
  uint64_t bytes = MipBitsSize(PIXEL_ARGB4444, 512, 512);
  void** block = static_cast<void**>(SMemAlloc(uint32_t(bytes), __FILE__, __LINE__, 0));
  for (auto _ : state) {
    // Opened again in each pass because CopyMips2 closes the file image when it finishes.
    qep.OpenMemory(file.data(), file.size());
    // A non-null pointer makes CopyMips2 lay the levels out over this block, so no allocation is
    // timed.
    void** image = block;
    qep.CopyMips2(PIXEL_ARGB4444, &image, bytes, 0, false);
    benchmark::DoNotOptimize(block);
  }
  SMemFree(block, __FILE__, __LINE__, 0);
}

// Targa files in a private folder read through the file system.
std::string TargaFolder() {
  // The folder and files are made on the first call; later calls return the stored path.
  static std::string s_root;
  if (s_root.empty()) {
    s_root = BenchTempFolder("TextureDecodeBench") + "/";
    setenv("HOME", s_root.c_str(), 1);
    static char arg0[] = "/opt/kel/TextureDecodeBench";
    static char* argv[] = {arg0, nullptr};
    OsFileInitialize(argv, false, false);
    SFileSetBaseDir(s_root.c_str());
    TgaSpec plain;
    plain.width = plain.height = 256;
    plain.depth = 32;
    // The low four bits of a Targa descriptor count the alpha bits, here 8.
    plain.descriptor = 8 | TGA_DESC_TOPFIRST;
    plain.data = TgaPattern(256, 256, 4);
    TgaSpec rle = plain;
    rle.imageType = 10;
    // A packet byte with the top bit set is a run, and its low seven bits hold the length less
    // one: 0x87 repeats the next pixel 8 times. The 8192 packets of 5 bytes take 40960 bytes and
    // expand to 262144.
    rle.data.clear();
    // Runs of 8 equal pixels: the packing of flat areas.
    for (uint32_t i = 0; i < 256 * 256 / 8; ++i) rle.data.insert(rle.data.end(), {0x87, uint8_t(i), 2, 3, 0xFF});
    for (auto [name, spec] : {std::pair<const char*, TgaSpec*>{"plain.tga", &plain}, {"rle.tga", &rle}}) {
      Bytes bytes = TgaBytes(*spec);
      FILE* f = fopen((s_root + name).c_str(), "wb");
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    SFileInvalidateFileMap();
  }
  return s_root;
}

// Opening and reading the file are part of the timed work; creating the files is not.
void Targa(benchmark::State& state, const char* name) {
  TargaFolder();
  for (auto _ : state) {
    CTgaFile tga;
    tga.Open(name);
    tga.ReadImage(TGA_READ_ADD_ALPHA | TGA_READ_EXPAND_MAP);
    benchmark::DoNotOptimize(tga.GetImage());
  }
  // Counts decoded bytes, not file bytes, so the plain and run-length rates compare directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * 256 * 256 * 4);
}

}  // namespace

BENCHMARK(Memcpy)->Arg(256 * 256 * 4)->Arg(256 * 256 * 2);
BENCHMARK_CAPTURE(Palette, ToArgb8888, PIXEL_ARGB8888);
BENCHMARK_CAPTURE(Palette, DitheredToArgb4444, PIXEL_ARGB4444);
BENCHMARK(Dxt1ToRgb565);
BENCHMARK(DitheredChain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Targa, Plain32, "plain.tga");
BENCHMARK_CAPTURE(Targa, Rle32, "rle.tga");
