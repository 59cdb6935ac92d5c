// Building from the model data tree and the animation-file cache.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"
#include "Model/File/MdlFile.h"
#include "SFile.h"
#include "SLog.h"
#include "TestFiles.h"
#include "TestMdl.h"

namespace {

// The reader is given the whole image, magic included, and the same size serves as the total, so
// the section walk has to end exactly with the bytes. Messages stay in the local status; callers
// learn only whether the tree was filled.
bool ReadTree(const std::vector<uint8_t>& bytes, MDLDATA& tree) {
  CStatus status;
  CMsgBufferReader reader(bytes.data(), uint32_t(bytes.size()));
  return MDLFileReadBinary(reader, uint32_t(bytes.size()), &tree, &status);
}

// Poses the model at 250 in its first animation and leaves the matrices in bones, which must have
// room for two, as the bone count and the pivots are fixed at two. The base animation is chosen
// before time advances, so the step applies to it.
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
  // The matrix stack is not passed to the evaluation as an argument, so it is reset here to give
  // successive calls the same starting transform.
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
}

}  // namespace

TEST(AnimTree, TreeAndImageAgree) {
  std::vector<uint8_t> image = AnimTestTwoBones();
  MDLDATA tree;
  ASSERT_TRUE(ReadTree(image, tree));
  HANIM fromTree = AnimCreateFromModel(&tree, 0, nullptr);
  // This builder takes the image after its four-byte magic, so the pointer moves up by 4 and the
  // size shrinks by 4; the tree reader above needs the magic in place.
  HANIM fromImage = AnimCreateFromModelData(image.data() + 4, uint32_t(image.size() - 4), 0);
  ASSERT_TRUE(fromTree && fromImage);
  C44Matrix a[2], b[2];
  Evaluate(fromTree, a);
  Evaluate(fromImage, b);
  // Reads each matrix as sixteen consecutive floats starting at a0. Bone 1 is compared because its
  // pivot lies away from the origin.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR((&a[1].a0)[i], (&b[1].a0)[i], 1e-6) << i;
  HandleRelease(fromTree);
  HandleRelease(fromImage);
}

// Model texts through the text reader, then through both builders: from the tree and
// from the image written from it. The two builders give one answer for every model.
TEST(AnimTree, BothBuildersAgreeOnModelTexts) {
  const std::string seqs = "Sequences 1 {\n\tAnim \"Stand\" {\n\t\tInterval { 0, 900 },\n\t}\n}\n";
  const std::string glbs = "GlobalSequences 1 {\n\tDuration 1000,\n}\n";
  // A null id leaves the ObjectId line out, so that the text reader has to number the helper
  // itself. A globalSeq adds a one-key translation track bound to that global sequence.
  auto helper = [](const char* id, const char* globalSeq = nullptr) {
    std::string h = "Helper \"H\" {\n";
    if (id) h += std::string("\tObjectId ") + id + ",\n";
    if (globalSeq)
      h +=
          std::string("\tTranslation 1 {\n\t\tLinear,\n\t\tGlobalSeqId ") + globalSeq + ",\n\t\t0: { 1, 2, 3 },\n\t}\n";
    return h + "}\n";
  };
  const std::string bone0 = "Bone \"B\" {\n\tObjectId 0,\n\tGeosetId Multiple,\n\tGeosetAnimId None,\n}\n";
  const std::string event = "EventObject \"E\" {\n\tEventTrack 1 {\n\t\tGlobalSeqId 0,\n\t\t10,\n\t}\n}\n";
  // Names sequence 3 but holds no times. The table expects this to build in a model without global
  // sequences, while the same reference with a time in the track is refused.
  const std::string noKeys = "EventObject \"E\" {\n\tEventTrack 0 {\n\t\tGlobalSeqId 3,\n\t}\n}\n";
  struct {
    std::string text;
    bool read;  // the text reader's answer; the builders run only on what it reads
    bool built;
    const char* message;
  } cases[] = {
      {helper("0") + helper("1"), true, true, ""},
      {helper("1") + helper("0"), true, true, ""},          // ids in any order
      {helper(nullptr) + helper(nullptr), true, true, ""},  // implicit ids
      {helper("0") + helper("0"), false, false, "Found duplicate \"ObjectId 0\""},
      {helper(nullptr) + helper("0"), false, false, "Found duplicate \"ObjectId 0\""},
      {bone0 + helper("0"), false, false, "Found duplicate \"ObjectId 0\""},  // across kinds
      {helper("1") + helper(nullptr), false, false, "Found gaps"},            // the implicit id is 2
      // A track naming a global sequence the model lacks, with and without sequences.
      {helper("0", "0"), true, false, "track names no global sequence"},
      {seqs + helper("0", "0"), true, false, "track names no global sequence"},
      {seqs + glbs + helper("0", "1"), true, false, "track names no global sequence"},
      {event, true, false, "track names no global sequence"},
      {seqs + event, true, false, "track names no global sequence"},
      // The last global sequence, with and without sequences; event times without keys.
      {glbs + helper("0", "0"), true, true, ""},
      {seqs + glbs + helper("0", "0"), true, true, ""},
      {glbs + event, true, true, ""},
      {noKeys, true, true, ""},
  };
  for (auto& c : cases) {
    MDLDATA tree;
    CStatus read;
    // A wrong answer from the reader ends the test here, since the builders below need to know
    // whether the tree is complete.
    ASSERT_EQ(MDLFileReadText(c.text.c_str(), &tree, &read), c.read) << c.text << Messages(read);
    std::string messages = Messages(read);
    if (c.read) {
      CStatus fromTree, fromImage;
      HANIM a = AnimCreateFromModel(&tree, 0, &fromTree);
      // The image comes from the very tree the first builder was given, so a difference in outcome
      // lies between the builders and the writer, not in the source text.
      std::vector<uint8_t> image = WriteImage(tree);
      HANIM b = AnimCreateFromModelData(image.data() + 4, uint32_t(image.size() - 4), 0, &fromImage);
      EXPECT_EQ(a != nullptr, c.built) << c.text << "tree: " << Messages(fromTree);
      EXPECT_EQ(b != nullptr, c.built) << c.text << "image: " << Messages(fromImage);
      // For a model that was read, the reader's messages give way to those of both builders,
      // joined, so the expected text is looked for in either.
      messages = Messages(fromTree) + Messages(fromImage);
      if (a) HandleRelease(a);
      if (b) HandleRelease(b);
    }
    EXPECT_NE(messages.find(c.message), std::string::npos) << c.text << messages;
  }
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
  // The ids now run up to 3, so the object list needs four slots.
  tree.objects.SetCount(4);
  HANIM anim = AnimCreateFromModel(&tree, 0, nullptr);
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(AnimFromHandle(anim)->Shared()->modelObjs[0].geosetAnim, 255);
  // The order gets one entry per requested name. "Other" matches no camera and gives 0xFFFFFFFF;
  // "portrait" finds "Portrait" at index 0 although the case differs.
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
    // Starting at 4 leaves the magic intact, so that the damage reaches the section reader. A step
    // of 3 visits offsets 4, 7, 10 and 13, which are bytes 0, 3, 2 and 1 of their 32-bit words, so
    // every byte position gets its turn.
    for (size_t i = 4; i < seed.size(); i += 3) {
      std::vector<uint8_t> b = seed;
      // The mask is not zero, so the byte is sure to change.
      b[i] ^= 0xA5;
      MDLDATA tree;
      if (!ReadTree(b, tree)) continue;
      CStatus status;
      // Because 3 and 16 share no factor, i % 16 runs through all sixteen values of the second
      // argument as the offsets go by.
      HANIM anim = AnimCreateFromModel(&tree, uint32_t(i % 16), &status);
      if (!anim) {
        // A refused model must leave an error in the status, not just a null handle.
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
  // The file map is dropped after the directory changes, here and again after the unlink, so that
  // an old map cannot answer for it.
  SFileInvalidateFileMap();
  CStatus status;
  EXPECT_EQ(AnimCreateFromFile((dir + "Still.mdx").c_str(), 0, &status), nullptr);
  // With the file gone, a second read would fail and leave a message. The clean status below
  // therefore shows that the null came from the cache, and the upper-case name shows that the
  // lookup ignores case.
  unlink((dir + "Still.mdx").c_str());
  SFileInvalidateFileMap();
  CStatus again;
  EXPECT_EQ(AnimCreateFromFile((dir + "STILL.mdx").c_str(), 0, &again), nullptr);
  EXPECT_TRUE(again.IsOk());  // answered from the cache: no load, no message

  HANIM first = AnimCreateFromFile((dir + "Moving.mdx").c_str(), 0, &status);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AnimGetRefCount(first), 2);
  // A second creation from the same file gives a new instance, but both instances point at one
  // shared block.
  HANIM second = AnimCreateFromFile((dir + "Moving.mdx").c_str(), 0, &status);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(AnimFromHandle(second)->shared, AnimFromHandle(first)->shared);
  // Teardown runs from the users down: the instances first, then the cache, then the file layer.
  HandleRelease(second);
  HandleRelease(first);
  AnimCacheFlush();
  MDLFileShutdown();
}
