/*
 * Writes small model images in memory with MdlxTestWriter, turns them into animation handles and
 * checks the shared data that comes out, or that a damaged image is refused with an error in its
 * status. Build is the entry for the image tests, and BuildAndPlay adds one round of ordering,
 * base sequence, time and evaluation, so that damage which survives the build still meets the
 * evaluator. The last two tests work on the matrix stack alone. That stack is shared by the whole
 * process, so a test has to leave it one matrix deep for the tests after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Model/Anim/AnimBuild.h"
#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"

namespace {

// The builder is given the image without its first four bytes, and the size shrinks by the same
// four. The image must hold at least four bytes, or the unsigned size wraps to a huge value.
HANIM Build(const std::vector<uint8_t>& bytes, uint32_t options, CStatus* status) {
  return AnimCreateFromModelData(bytes.data() + 4, uint32_t(bytes.size() - 4), options, status);
}

// Builds, and when the result animates, plays and evaluates it once.
bool BuildAndPlay(const std::vector<uint8_t>& bytes, uint32_t options) {
  // The result tells only whether the image was accepted. A refusal must also leave an error in
  // the status, so a null handle with an Ok status fails the calling test even where that test
  // ignores the result.
  CStatus status;
  HANIM anim = Build(bytes, options, &status);
  if (!anim) {
    EXPECT_FALSE(status.IsOk());
    return false;
  }
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  AnimAdvanceTime(anim, 250);
  // A model marked static is released without being evaluated.
  if (!(AnimGetSharedFlags(anim) & ANIMDATA_STATIC)) {
    C44Matrix bones[64], tex[8], attach[8];
    CGeosetColor colors[8];
    uint8_t alphas[64] = {};
    int32_t ids[64] = {};
    ANIMEVALDATA data;
    // The three counts equal the lengths of the arrays they go with; change them together.
    data.boneMtx = bones, data.numBones = 64, data.textureMtx = tex, data.numTexBones = 8;
    data.attachMtx = attach, data.numAttached = 8, data.geosetColors = colors;
    data.layerAlphas = alphas, data.layerTextureIds = ids;
    AnimEvaluateInstance(anim, data);
    // Evaluation has to pop what it pushes, so one matrix is left whatever the image held.
    EXPECT_EQ(MatrixStackCount(), 1u);
  }
  HandleRelease(anim);
  return true;
}

}  // namespace

TEST(AnimBuild, ObjectFlags) {
  // The file's bits are remapped, not cut down to a byte: 0x0040 comes out as 0x20, 0x4001 as
  // 0x41, and 0x0010 with 0x0020 as 0x08 alone.
  struct {
    uint32_t file;
    uint8_t flags;
  } cases[] = {{0x0008 | 0x0010 | 0x0002, 0x3A}, {0x0010 | 0x0020, 0x08}, {0x0040, 0x20}, {0x4000 | 0x0001, 0x41}};
  for (auto& c : cases) EXPECT_EQ(AnimConvertObjectFlags(c.file), c.flags) << c.file;
}

TEST(AnimBuild, SequenceFieldsAndStaticModel) {
  MdlxTestWriter w;
  AnimTestHeader(w, 1, {{0, 100, 0, 0.5f, 0, 0, 0}});
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "Still", 0, -1, 0, nullptr);
  w.EndSection();
  CStatus status;
  HANIM anim = Build(w.Bytes(), 0, &status);
  ASSERT_NE(anim, nullptr);
  CAnimData* shared = AnimFromHandle(anim)->Shared();
  // The frequency is kept as an integer fraction of 2^31: 0.5 becomes 2^30, which is 0x40000000.
  EXPECT_EQ(shared->seq[0].frequency, 0x40000000u);
  EXPECT_EQ(shared->seq[0].blendTime, 150u);  // 0 in an image means the default
  EXPECT_EQ(shared->flags, 0x05);             // nothing animates
  HandleRelease(anim);
}

TEST(AnimBuild, GlobalTracksStartAtZeroAndLinearCap) {
  MdlxTestWriter w;
  AnimTestHeader(w, 1, {{0, 1000, 0, 1, 0, 0, 150}});
  w.BeginSection("GLBS");
  w.U32(800);
  w.EndSection();
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "B", 0, -1, 0, [&] {
    // The third argument ties the track to global sequence 0, the 800 ms entry in GLBS. With kind
    // 2 a key carries a value and two tangents, nine floats in all, so the second key's value
    // begins at the tenth number.
    w.FloatTrack("KGTR", 2, 0, {300, 700}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3);
  });
  w.EndSection();
  HANIM plain = Build(w.Bytes(), 0, nullptr);
  HANIM capped = Build(w.Bytes(), ANIMBUILD_LINEAR_ONLY, nullptr);
  ASSERT_TRUE(plain && capped);
  const CVectorTrack& t = AnimFromHandle(plain)->Shared()->bones[0].translation;
  // Key times are moved back by the first key's time: 300 and 700 become 0 and 400.
  EXPECT_EQ(t.Time(0), 0);
  EXPECT_EQ(t.Time(1), 400);
  // Three vectors of 12 bytes and 4 more make 40. Under the linear option the tangents are
  // dropped, which leaves 12 + 4 = 16, and the kind reads 1 where the image said 2.
  EXPECT_EQ(t.KeyFrameSize(), 40u);
  const CVectorTrack& c = AnimFromHandle(capped)->Shared()->bones[0].translation;
  EXPECT_EQ(c.KeyFrameSize(), 16u);
  EXPECT_EQ(c.m_interpType, 1);
  EXPECT_EQ(c.Value(1).x, 1.0f);
  HandleRelease(plain);
  HandleRelease(capped);
}

TEST(AnimBuild, HitTestShapesAndLightsRemoved) {
  // Bone 0, hit-test shape 1, bone... ids: bone 0, light 1, helper 2 (child of bone 0).
  MdlxTestWriter w;
  AnimTestHeader(w, 3, {{0, 100, 0, 1, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "B", 0, -1, 0, [&] { w.FloatTrack("KGTR", 0, -1, {0}, {0, 1, 0}, 3); });
  w.EndSection();
  w.BeginSection("HTST");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("Shape", 1, 0, 0x1000);
  w.U8(0);
  w.EndRecord();
  w.EndSection();
  w.BeginSection("HELP");
  w.U32(1);
  w.GenObject("H", 2, 1, 0);
  w.EndSection();
  std::vector<uint8_t> child = w.Bytes();
  // The helper is the shape's child: removing the shape refuses the model.
  CStatus status;
  // Without ANIMBUILD_HITTEST the shape with id 1 is left out, and the helper that names 1 as its
  // parent has nothing to hang from. With the option the same bytes build.
  EXPECT_EQ(Build(child, 0, &status), nullptr);
  EXPECT_FALSE(status.IsOk());
  HANIM kept = Build(child, ANIMBUILD_HITTEST, nullptr);
  ASSERT_NE(kept, nullptr);
  CAnimData* shared = AnimFromHandle(kept)->Shared();
  // Only one BONE record was written, yet bones holds two entries.
  EXPECT_EQ(shared->bones.Count(), 2u);
  EXPECT_EQ(shared->bones[1].geosetAnim, 255);
  EXPECT_EQ(shared->obj[2]->type, OBJ_TYPE_HELPER);
  HandleRelease(kept);
}

TEST(AnimBuild, DamagedImagesGiveNull) {
  std::vector<uint8_t> good = AnimTestTwoBones();
  // The unpatched image must play first; otherwise the refusals below would prove nothing about
  // the patches.
  ASSERT_TRUE(BuildAndPlay(good, 0));
  // Overwrites four bytes at an offset counted from the first letter of the tag's first
  // occurrence, in a copy, so the cases don't add up. If the tag is not found the copy stays good
  // and its case fails, because the image then plays. In a section, offset 4 is the length and 8
  // the first word of the content; in a track, 4 is the key count, 8 the kind and 12 the global
  // sequence.
  auto patched = [&](const char* tag, size_t offset, uint32_t value) {
    std::vector<uint8_t> b = good;
    for (size_t i = 0; i + 4 <= b.size(); ++i)
      if (!memcmp(&b[i], tag, 4)) {
        memcpy(&b[i + offset], &value, 4);
        break;
      }
    return b;
  };
  struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no keys", patched("KGRT", 4, 0)},
      {"kind 4", patched("KGRT", 8, 4)},
      {"keys beyond the record", patched("KGRT", 4, 0x40000000)},
      {"global sequence absent", patched("KGRT", 12, 3)},
      {"sequence count 0", patched("SEQS", 8, 0)},
      {"300 sequences", patched("SEQS", 8, 300)},
      {"object count 1", patched("MODL", 8 + 369, 1)},
      {"object count huge", patched("MODL", 8 + 369, 0xFFFFFFFF)},
      {"bone count huge", patched("BONE", 8, 0x7FFFFFFF)},
      {"header size beyond", patched("BONE", 12, 0xFFFF)},
  };
  for (auto& c : cases) EXPECT_FALSE(BuildAndPlay(c.bytes, 0)) << c.what;
  std::vector<uint8_t> shortModel = good;
  // MODL cut to 300 bytes: its length word says so.
  for (size_t i = 0; i + 4 <= shortModel.size(); ++i)
    if (!memcmp(&shortModel[i], "MODL", 4)) {
      // The object count sits 369 bytes into the section's content, so a length of 300 ends the
      // section before it.
      uint32_t len = 300;
      memcpy(&shortModel[i + 4], &len, 4);
      break;
    }
  EXPECT_FALSE(BuildAndPlay(shortModel, 0));
}

TEST(AnimBuild, MutationCorpusNeverStops) {
  std::vector<std::vector<uint8_t>> seeds = {AnimTestTwoBones(), AnimTestTwoBones(3), MdlxAllSectionsFixture()};
  // The full model holds a first-kind emitter, an object kind the animation does not
  // read: its id is left without an object and the model is refused with a message.
  EXPECT_FALSE(BuildAndPlay(seeds[2], 0));
  for (const auto& seed : seeds) {
    // Cuts begin at 4 because Build steps over the first four bytes; the shortest image therefore
    // reaches the builder with size 0.
    for (size_t cut = 4; cut < seed.size(); cut += 7)
      BuildAndPlay(std::vector<uint8_t>(seed.begin(), seed.begin() + cut), 0);
    for (size_t i = 4; i < seed.size(); ++i)
      for (uint8_t x : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)}) {
        std::vector<uint8_t> b = seed;
        b[i] ^= x;
        // The result is ignored, since a flipped byte may still leave a playable model. What
        // counts is that the call returns and that the checks inside BuildAndPlay hold. Odd
        // offsets run with one set of options and even offsets with the other.
        BuildAndPlay(b, i % 2 ? ANIMBUILD_HITTEST | ANIMBUILD_BLENDING : ANIMBUILD_NO_LIGHTS);
      }
  }
}

TEST(AnimMatrixStack, Cases) {
  MatrixStackLoadIdentity();
  C44Matrix m(2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1);
  MatrixStackSet(m);
  MatrixStackPush();
  MatrixStackPop();
  C44Matrix out;
  MatrixStackGet(out);
  EXPECT_EQ(memcmp(&out, &m, sizeof m), 0);  // push and pop leave the top bit for bit
  // The step is taken along the matrix's own axes: row a has length 2, so moving 1 in x takes d0
  // from 5 to 5 + 1 * 2 = 7.
  MatrixStackTranslate(C3Vector(1, 0, 0));
  EXPECT_EQ(MatrixStackTop().d0, 7.0f);
  MatrixStackSet(C44Matrix(0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 1, 0, 4, 4, 4, 1));
  // Mode 4 takes the rotation out and keeps the scale: rows (0, 2, 0) and (-3, 0, 0) have lengths
  // 2 and 3, which land on the diagonal as positive values.
  MatrixStackAdjust(4);
  const C44Matrix& t = MatrixStackTop();
  EXPECT_EQ(t.a0, 2.0f);
  EXPECT_EQ(t.a1, 0.0f);
  EXPECT_EQ(t.b1, 3.0f);
  EXPECT_EQ(t.b0, 0.0f);
  EXPECT_EQ(t.c2, 1.0f);
  // Mode 1 clears the translation and leaves the scale. t refers to the top of the stack itself,
  // so it shows this change without being fetched again.
  MatrixStackAdjust(1);
  EXPECT_EQ(t.d0, 0.0f);
  EXPECT_EQ(t.d3, 1.0f);
  EXPECT_EQ(t.a0, 2.0f);
  C3Vector row(9, 9, 9);
  // Rows run from 0 to 3; for index 4 the output vector is left as it was.
  MatrixStackGetRow(4, row);
  EXPECT_EQ(row.x, 9.0f);
  MatrixStackLoadIdentity();
}

TEST(AnimMatrixStack, UnbalancedAtExitIsFatal) {
  // The check runs as the program ends: a push without its pop stops it.
  EXPECT_DEATH(
      {
        MatrixStackPush();
        exit(0);
      },
      "Count\\(\\) == 1");
  // Both death tests run their statement in a child process, so the pushes and the exit don't
  // touch this process's stack. This one shows that a balanced stack lets the program end
  // normally.
  EXPECT_EXIT(
      {
        MatrixStackPush();
        MatrixStackPop();
        exit(0);
      },
      testing::ExitedWithCode(0), "");
}
