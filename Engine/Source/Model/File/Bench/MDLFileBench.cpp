// The binary model reader against two references on the same ≈1 MB image (16,000
// geoset vertices, 100 bones with 60-key tracks): a memcpy of its bytes and a
// CMsgBufferReader walk of every 32-bit word; and the text reader on the same model
// against the binary load.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "MdlxTestWriter.h"
#include "Model/File/MdlFile.h"

namespace {

// The counts written here must agree with the loops that follow them, because the reader takes its
// sizes from them.
std::vector<uint8_t> BigModel() {
  MdlxTestWriter w;
  w.BeginSection("VERS");
  w.U32(1500);
  w.EndSection();
  // The index total, 3 * 16,000 = 48,000, is also written as a 16-bit value further down, so there
  // can be at most 21,845 triangles.
  const uint32_t vertices = 16000, triangles = 16000;
  w.BeginSection("GEOS");
  w.U32(1);
  w.U32(0);
  w.Vec(0, 0, 0);
  w.F32(10);
  w.U32(0);
  w.U32(0);
  w.U32(0);
  w.Tag("PVTX");
  w.U32(vertices);
  w.Tag("PTYP");
  w.U32(1);
  w.Tag("PVTX");
  w.U32(3 * triangles);
  w.U32(0);
  w.U32(0);
  // Each vertex takes 48 bytes, 768,000 in all, which is the bulk of the image. The v % 100 keeps
  // its value below the number of bones written later.
  for (uint32_t v = 0; v < vertices; ++v) {
    w.Vec(float(v), float(v % 7), float(v % 13));
    w.U32(0xFF);
    w.U32(v % 100);
    w.Vec(0, 0, 1);
    w.F32(0.5f);
    w.F32(0.5f);
    w.F32(0);
    w.F32(0);
  }
  w.U32(3);
  w.U32(0);
  w.U16(uint16_t(3 * triangles));
  w.U16(0);
  w.U16(uint16_t(vertices - 1));
  w.U16(0);
  // The 48,000 indices wrap round the 16,000 vertices, so each vertex is named three times and
  // none is out of range.
  for (uint32_t i = 0; i < 3 * triangles; ++i) w.U16(uint16_t(i % vertices));
  w.EndSection();
  std::vector<int32_t> times;
  std::vector<float> vectors, quats;
  for (int k = 0; k < 60; ++k) {
    // The keys are 33 apart, from 0 to 1947, and the same times serve all three tracks of every
    // bone.
    times.push_back(k * 33);
    for (int c = 0; c < 3; ++c) vectors.push_back(float(k + c));
    for (float q : {0.0f, 0.0f, 0.5f, 0.5f}) quats.push_back(q);
  }
  w.BeginSection("BONE");
  w.U32(100);
  for (uint32_t b = 0; b < 100; ++b) {
    w.BeginRecord();
    w.Name("Bone", 80);
    w.U32(b);
    // Each bone names the one before it and the first names -1, which makes one chain of 100
    // bones.
    w.I32(int32_t(b) - 1);
    w.U32(0x80);
    w.FloatTrack("KGTR", 1, -1, times, vectors, 3);
    w.QuatTrack("KGRT", 1, -1, times, quats);
    w.FloatTrack("KGSC", 1, -1, times, vectors, 3);
    w.EndRecord();
    // These two words come after the record has been closed, so its length does not cover them.
    w.I32(0);
    w.I32(-1);
  }
  w.EndSection();
  return w.Bytes();
}

const std::vector<uint8_t>& Image() {
  // Built on the first call and then kept, so the benchmarks share one image and construct it
  // outside their timed loops.
  static const std::vector<uint8_t> s_image = BigModel();
  return s_image;
}

// The model as text (its geoset given the vertex groups a text block needs).
const std::string& Text() {
  static const std::string s_text = [] {
    const std::vector<uint8_t>& image = Image();
    MDLDATA model;
    CStatus status;
    CMsgBufferReader reader(image.data(), uint32_t(image.size()));
    MDLFileReadBinary(reader, uint32_t(image.size()), &model, &status);
    model.geosets[0].vertexGroups.SetCount(model.geosets[0].vertices.Count());
    TSGrowableArray<char> text;
    MDLFileWriteText(&model, text, &status);
    // The string takes its length from the array's count and does not depend on a terminating
    // zero.
    return std::string(text.Ptr(), text.Count());
  }();
  return s_text;
}

void BM_ReadText(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    // A fresh tree for each pass keeps one load from adding to the last; its construction and
    // destruction are therefore part of the time.
    MDLDATA model;
    CStatus status;
    if (!MDLFileReadText(text.c_str(), &model, &status)) state.SkipWithError("text load failed");
    benchmark::DoNotOptimize(model.geosets.Ptr());
  }
  // Counts bytes of text, not of the image. To set text against binary, compare the time per pass,
  // because the two rates have different units of work.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ReadBinary(benchmark::State& state) {
  const std::vector<uint8_t>& image = Image();
  for (auto _ : state) {
    MDLDATA model;
    CStatus status;
    CMsgBufferReader reader(image.data(), uint32_t(image.size()));
    if (!MDLFileReadBinary(reader, uint32_t(image.size()), &model, &status)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(model.geosets.Ptr());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_Memcpy(benchmark::State& state) {
  const std::vector<uint8_t>& image = Image();
  // Allocated once before the loop, so that only the copying is timed.
  std::vector<uint8_t> copy(image.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), image.data(), image.size());
    benchmark::DoNotOptimize(copy.data());
    // Makes the compiler treat the copied bytes as seen, so that it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void BM_ReaderWalk(benchmark::State& state) {
  const std::vector<uint8_t>& image = Image();
  for (auto _ : state) {
    // Rounded down to a multiple of four, so the loop ends on a whole word and Get32 does not meet
    // a partial one.
    CMsgBufferReader reader(image.data(), uint32_t(image.size() & ~size_t(3)));
    uint32_t sum = 0, word = 0;
    while (reader.Bytes()) {
      reader.Get32(word);
      sum += word;
    }
    // The sum exists to give the reads a use; without it the walk could be optimised away.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_ReaderWalk);
BENCHMARK(BM_ReadBinary);
BENCHMARK(BM_ReadText);
