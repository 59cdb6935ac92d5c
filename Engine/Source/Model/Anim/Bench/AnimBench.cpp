// One frame of 100 instances of a 50-bone model (Hermite translations, linear
// rotations, one looping sequence): AnimAdvanceTime and AnimEvaluateInstance for each,
// against a plain loop of the same per-bone arithmetic on plain arrays.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCompare.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"
#include "Model/File/MdlTrack.h"

namespace {

constexpr int kBones = 50;
constexpr int kInstances = 100;

std::vector<uint8_t> Model() {
  MdlxTestWriter w;
  AnimTestHeader(w, kBones, {{0, 2000, 0, 1.0f, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(kBones);
  for (int i = 0; i < kBones; ++i) {
    AnimTestBone(w, "Bone", uint32_t(i), i ? (i - 1) / 2 : -1, 0, [&] {
      w.FloatTrack("KGTR", 2, -1, {0, 2000}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, 3);
      w.QuatTrack("KGRT", 1, -1, {0, 2000}, {0, 0, 0, 1, 0, 0, 0.38268343f, 0.92387953f});
    });
  }
  w.EndSection();
  return w.Bytes();
}

void BM_AnimFrame(benchmark::State& state) {
  std::vector<uint8_t> image = Model();
  // The instances of one model share its animation data, as the cache hands them out.
  std::vector<HANIM> anims;
  HANIM first = AnimCreateFromModelData(image.data() + 4, uint32_t(image.size() - 4), 0);
  for (int i = 0; i < kInstances; ++i) {
    HANIM a = i ? AnimCreateInstance(AnimFromHandle(first), 0) : first;
    AnimUseDefaultOrdering(a);
    AnimSetAnimationBase(a, 0, 0);
    anims.push_back(a);
  }
  TSFixedArray<C3Vector> pivots;
  pivots.SetCount(kBones);
  for (int i = 0; i < kBones; ++i) pivots[uint32_t(i)] = C3Vector(float(i), 0, 0);
  std::vector<C44Matrix> bones(kBones);
  ANIMEVALDATA data;
  data.boneMtx = bones.data();
  data.numBones = kBones;
  data.pivots = &pivots;
  for (auto _ : state) {
    for (HANIM a : anims) {
      AnimAdvanceTime(a, 16);
      AnimEvaluateInstance(a, data);
    }
    benchmark::DoNotOptimize(bones.data());
  }
  for (HANIM a : anims) HandleRelease(a);
}
BENCHMARK(BM_AnimFrame)->Unit(benchmark::kMillisecond);

// The same arithmetic per bone on plain arrays: unpack two packed keys, slerp, the
// rotation into a matrix, the pivot and the parent products.
void BM_PlainLoop(benchmark::State& state) {
  uint64_t keys[2] = {MdlxTestWriter::PackQuat(0, 0, 0, 1), MdlxTestWriter::PackQuat(0, 0, 0.38268343f, 0.92387953f)};
  std::vector<C44Matrix> world(kBones), out(size_t(kInstances) * kBones);
  std::vector<int> parent(kBones);
  for (int i = 0; i < kBones; ++i) parent[size_t(i)] = i ? (i - 1) / 2 : -1;
  float t = 0.0f;
  for (auto _ : state) {
    t = t > 0.99f ? 0.0f : t + 0.008f;
    for (int n = 0; n < kInstances; ++n) {
      for (int i = 0; i < kBones; ++i) {
        C4Quaternion a = MDLQuaternionUnpack(keys[0]), b = MDLQuaternionUnpack(keys[1]);
        C4Quaternion q = C4Quaternion::Slerp(t, a, b);
        C44Matrix m;
        m.Translate(C3Vector(float(i), t, 0));
        m.Rotate(q);
        m.Translate(C3Vector(-float(i), 0, 0));
        world[size_t(i)] = parent[size_t(i)] < 0 ? m : m * world[size_t(parent[size_t(i)])];
        out[size_t(n) * kBones + size_t(i)] = world[size_t(i)];
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

BENCH_COMPARE(BM_AnimFrame, BM_PlainLoop);

}  // namespace
