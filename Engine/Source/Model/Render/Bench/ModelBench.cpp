// One frame of 200 instances of a 30-bone, 2,000-vertex skinned model on the
// recording device: ModelAnimate, ModelSetPosition and ModelAddToScene for each,
// then ModelSceneFlush; against a plain loop of the same bone matrices and
// four-influence skinning on plain arrays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "BenchTemp.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelRenderFixture.h"
#include "Quorrel/C4Quaternion.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"
#include "TestHome.h"

namespace {

// The bones form a single chain, and InfluenceBone takes its indices modulo this count, so each
// index it packs fits in a byte.
constexpr int kBones = 30;
constexpr int kVertices = 2000;
constexpr int kInstances = 200;

// Vertex i weights bones i, i + 1, i + 2, i + 3 (mod 30) by 64, 64, 64, 63.
uint8_t InfluenceBone(int vertex, int j) { return uint8_t((vertex / 8 + j) % kBones); }

// Builds the model both benchmarks share, so they skin the same vertices with the same weights.
// The vertices form a flat grid of 50 columns by 40 rows, 0.1 apart: vertex 123 lies at x 2.3, y
// 0.2.
TESTMODEL BenchModel() {
  TESTMODEL m;
  m.textures = {""};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x1, 0, 1.0f, {}}}}};
  TESTGEOSET g;
  g.flags = 0x20;
  for (int i = 0; i < kVertices; ++i) {
    TESTVERTEX v{float(i % 50) * 0.1f, float(i / 50) * 0.1f, 0, 0, 0};
    v.bones = 0;
    // Packs four bone indices into one word, influence 0 in the low byte. Vertex 232 starts at
    // bone 29, so its next influences wrap to bones 0, 1 and 2.
    for (int j = 0; j < 4; ++j) v.bones |= uint32_t(InfluenceBone(i, j)) << (8 * j);
    // Read from the low byte up this is 64, 64, 64, 63, which adds up to 255, so the weights sum
    // to one after the division by 255.
    v.weights = 0x3F404040;
    g.vertices.push_back(v);
  }
  // Each triangle uses three fresh vertices. The last one starts at 1995, giving 666 triangles;
  // vertices 1998 and 1999 stay in the buffer without being indexed.
  for (int i = 0; i + 2 < kVertices; i += 3)
    g.indices.insert(g.indices.end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
  m.geosets = {g};
  for (int i = 0; i < kBones; ++i) {
    TESTBONE b;
    b.pivot[0] = float(i) * 0.1f;
    // Each bone hangs from the one before it and bone 0 is the root, so a parent's index is lower
    // than its child's.
    b.parent = i ? i - 1 : -1;
    b.turns = true;
    m.bones.push_back(b);
  }
  return m;
}

struct BENCHSCENE {
  std::vector<HMODEL> models;
  CGxDeviceRecording* device = nullptr;
};

// Builds the scene on the first call and returns the same one afterwards, so setup and loading
// happen once per process. The scene is kept until the process ends.
BENCHSCENE* Scene() {
  static BENCHSCENE* s_scene = nullptr;
  if (s_scene) return s_scene;
  s_scene = new BENCHSCENE;
  TestStartPrivateHomeUntilExit("ModelBench");
  std::string base = BenchTempFolder("ModelBench") + "/";
  SFileSetBaseDir(base.c_str());
  std::vector<uint8_t> image = RenderTestModelImage(BenchModel());
  FILE* f = fopen((base + "bench.mdx").c_str(), "wb");
  if (!f) abort();
  fwrite(image.data(), 1, image.size(), f);
  fclose(f);
  SFileInvalidateFileMap();
  // The factory must be in place before GxDevCreate, because the cast below relies on getting a
  // recording device.
  GxDevSetFactory(GxDeviceRecordingCreate);
  s_scene->device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  s_scene->device->m_caps.m_numTmus = 2;
  AsyncFileReadInitialize();
  TextureInitialize();
  ModelInitialize();
  for (int i = 0; i < kInstances; ++i) s_scene->models.push_back(ModelCreate("bench.mdx", nullptr, nullptr));
  for (HMODEL m : s_scene->models) {
    // Loading finishes only as the reads are polled, so this thread pumps them itself and sleeps a
    // millisecond between tries.
    while (!ModelIsLoaded(m, 0)) {
      AsyncFileReadPoll();
      usleep(1000);
    }
    ModelSetAnimation(m, 0, 0);
  }
  return s_scene;
}

void BM_ModelFrame(benchmark::State& state) {
  BENCHSCENE* scene = Scene();
  const C3Vector eye(0, 0, 0), forward(0, 1, 0), up(0, 0, 1);
  uint32_t frame = 1;
  auto draw = [&] {
    // Every draw gets a new frame number, starting at 2, so successive passes count as different
    // frames.
    scene->device->m_perfCountersLast[GxPerfCounter_FrameNumber] = ++frame;
    ModelSceneBegin(eye, forward);
    for (size_t i = 0; i < scene->models.size(); ++i) {
      HMODEL m = scene->models[i];
      ModelAnimate(m);
      // Lays the instances out 20 to a row, rows starting at y 10: instance 47 stands at x 7, y
      // 12.
      ModelSetPosition(m, C3Vector(float(i % 20), 10.0f + float(i / 20), 0), 0.5f, up, 1.0f, eye, forward, -1);
      ModelAddToScene(m, 0);
    }
    ModelSceneFlush(nullptr);
  };
  // An untimed first frame, whose recorded draws are then counted to prove that every instance
  // reached the device.
  draw();
  if (scene->device->Count(CGxDeviceRecording::Rec_Draw) != kInstances) state.SkipWithError("not every instance drew");
  for (auto _ : state) {
    draw();
    // Dropping the recorded events each time keeps the record from growing with the number of
    // iterations.
    scene->device->ClearEvents();
  }
}
BENCHMARK(BM_ModelFrame)->Unit(benchmark::kMillisecond);

// The same work on plain arrays: per instance the bones' matrices (a turn about z
// at each pivot under the parent's), then each vertex blended from its four bones.
void BM_PlainLoop(benchmark::State& state) {
  TESTMODEL model = BenchModel();
  const std::vector<TESTVERTEX>& src = model.geosets[0].vertices;
  std::vector<C44Matrix> bones(kBones);
  // Six floats per vertex: the skinned position, then the skinned normal.
  std::vector<float> out(size_t(kVertices) * 6);
  float t = 0.0f;
  for (auto _ : state) {
    t = t > 0.99f ? 0.0f : t + 0.016f;
    for (int n = 0; n < kInstances; ++n) {
      // A quaternion holds half the angle, so t times pi/4 here turns each bone by t times 90
      // degrees relative to its parent.
      C4Quaternion q(0, 0, std::sin(t * 0.785398f), std::cos(t * 0.785398f));
      for (int i = 0; i < kBones; ++i) {
        C44Matrix m;
        C3Vector pivot(float(i) * 0.1f, 0, 0);
        m.Translate(pivot);
        m.Rotate(q);
        m.Translate(C3Vector(-pivot.x, 0, 0));
        // Bones are filled in index order, so the parent's matrix is ready when its child needs
        // it.
        bones[size_t(i)] = i ? m * bones[size_t(i - 1)] : m;
      }
      for (int v = 0; v < kVertices; ++v) {
        const TESTVERTEX& s = src[size_t(v)];
        // The weighted sum of four matrices, three columns of each row; the fourth column is not
        // needed for the position or normal.
        float b[12] = {};
        for (int j = 0; j < 4; ++j) {
          const C44Matrix& m = bones[InfluenceBone(v, j)];
          float w = float((s.weights >> (8 * j)) & 0xFF) / 255.0f;
          b[0] += w * m.a0, b[1] += w * m.a1, b[2] += w * m.a2;
          b[3] += w * m.b0, b[4] += w * m.b1, b[5] += w * m.b2;
          b[6] += w * m.c0, b[7] += w * m.c1, b[8] += w * m.c2;
          b[9] += w * m.d0, b[10] += w * m.d1, b[11] += w * m.d2;
        }
        float* o = &out[size_t(v) * 6];
        o[0] = s.x * b[0] + s.y * b[3] + s.z * b[6] + b[9];
        o[1] = s.x * b[1] + s.y * b[4] + s.z * b[7] + b[10];
        o[2] = s.x * b[2] + s.y * b[5] + s.z * b[8] + b[11];
        // The blended third row is what the normal (0, 0, 1) becomes, so no multiplication is
        // needed.
        o[3] = b[6], o[4] = b[7], o[5] = b[8];
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

BENCH_COMPARE(BM_ModelFrame, BM_PlainLoop);

}  // namespace
