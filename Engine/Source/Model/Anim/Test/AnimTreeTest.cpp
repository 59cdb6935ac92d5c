// Building from the model data tree and the animation-file cache.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"
#include "Model/MdlFile.h"
#include "SFile.h"
#include "SLog.h"
#include "TestFiles.h"

namespace {

bool ReadTree(const std::vector<uint8_t>& bytes, MDLDATA& tree) {
  CStatus status;
  CMsgBufferReader reader(bytes.data(), uint32_t(bytes.size()));
  return MDLFileReadBinary(reader, uint32_t(bytes.size()), &tree, &status);
}

void Evaluate(HANIM anim, C44Matrix* bones) {
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  AnimAdvanceTime(anim, 250);
  TSFixedArray<C3Vector> pivots;
  pivots.SetCount(2);
  pivots[1] = C3Vector(1, 0, 0);
  ANIMEVALDATA data;
  data.boneMtx = bones;
  data.numBones = 2;
  data.pivots = &pivots;
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
}

}  // namespace

TEST(AnimTree, TreeAndImageAgree) {
  std::vector<uint8_t> image = AnimTestTwoBones();
  MDLDATA tree;
  ASSERT_TRUE(ReadTree(image, tree));
  HANIM fromTree = AnimCreateFromModel(&tree, 0, nullptr);
  HANIM fromImage = AnimCreateFromModelData(image.data() + 4, uint32_t(image.size() - 4), 0);
  ASSERT_TRUE(fromTree && fromImage);
  C44Matrix a[2], b[2];
  Evaluate(fromTree, a);
  Evaluate(fromImage, b);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR((&a[1].a0)[i], (&b[1].a0)[i], 1e-6) << i;
  HandleRelease(fromTree);
  HandleRelease(fromImage);
}

TEST(AnimTree, CamerasKeepTheirNamesAndCyclesEnd) {
  MDLDATA tree;
  ASSERT_TRUE(ReadTree(AnimTestTwoBones(), tree));
  MDLCAMERASECTION* cam = tree.cameras.New();
  strcpy(cam->name, "Portrait");
  // An attachment whose ancestors form a cycle: the walk to the nearest bone ends.
  MDLATTACHMENTSECTION* at = tree.attachments.New();
  MDLGENOBJECT* help = tree.helpers.New();
  at->obj.objectId = 2, at->obj.parentId = 3;
  help->objectId = 3, help->parentId = 2;
  strcpy(at->obj.name, "Hand");
  strcpy(help->name, "Loop");
  tree.objects.SetCount(4);
  HANIM anim = AnimCreateFromModel(&tree, 0, nullptr);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(AnimFromHandle(anim)->Shared()->modelObjs[0].geosetAnim, 255);
  static const char* names[] = {"Other", "portrait"};
  TSFixedArray<uint32_t> order;
  AnimGetCameraOrder(anim, names, 2, order);
  ASSERT_EQ(order.Count(), 2u);
  EXPECT_EQ(order[0], 0xFFFFFFFFu);
  EXPECT_EQ(order[1], 0u);
  HandleRelease(anim);
}

TEST(AnimTree, MutationCorpusThroughTheTree) {
  for (const auto& seed : {AnimTestTwoBones(), AnimTestTwoBones(2), MdlxAllSectionsFixture()}) {
    for (size_t i = 4; i < seed.size(); i += 3) {
      std::vector<uint8_t> b = seed;
      b[i] ^= 0xA5;
      MDLDATA tree;
      if (!ReadTree(b, tree)) continue;
      CStatus status;
      HANIM anim = AnimCreateFromModel(&tree, uint32_t(i % 16), &status);
      if (!anim) {
        EXPECT_FALSE(status.IsOk());
        continue;
      }
      AnimUseDefaultOrdering(anim);
      AnimSetAnimationBase(anim, 0, 0);
      AnimAdvanceTime(anim, 100);
      HandleRelease(anim);
    }
  }
}

TEST(AnimTree, StaticFileIsCachedAsNullAndNotReadAgain) {
  SLogInitialize();
  std::string dir = sfiletest::Root() + "anim/";
  mkdir(dir.c_str(), 0755);
  ASSERT_TRUE(SFileSetBaseDir(dir.c_str()));
  MDLFileInitialize();
  MdlxTestWriter still;
  AnimTestHeader(still, 1, {{0, 100, 0, 1, 0, 0, 150}});
  still.BeginSection("BONE");
  still.U32(1);
  AnimTestBone(still, "Still", 0, -1, 0, nullptr);
  still.EndSection();
  sfiletest::WriteFile(dir + "Still.mdx", still.Bytes());
  sfiletest::WriteFile(dir + "Moving.mdx", AnimTestTwoBones());
  SFileInvalidateFileMap();
  CStatus status;
  EXPECT_EQ(AnimCreateFromFile((dir + "Still.mdx").c_str(), 0, &status), nullptr);
  unlink((dir + "Still.mdx").c_str());
  SFileInvalidateFileMap();
  CStatus again;
  EXPECT_EQ(AnimCreateFromFile((dir + "STILL.mdx").c_str(), 0, &again), nullptr);
  EXPECT_TRUE(again.IsOk());  // answered from the cache: no load, no message

  HANIM first = AnimCreateFromFile((dir + "Moving.mdx").c_str(), 0, &status);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AnimGetRefCount(first), 2);
  HANIM second = AnimCreateFromFile((dir + "Moving.mdx").c_str(), 0, &status);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(AnimFromHandle(second)->shared, AnimFromHandle(first)->shared);
  HandleRelease(second);
  HandleRelease(first);
  AnimCacheFlush();
  MDLFileShutdown();
}
