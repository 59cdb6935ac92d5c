/*
 * Checks how lists of names are bound to a model's sequences and bones. Named writes a model image
 * from the two name lists and creates an instance; each test then sets its own list, whose
 * positions become the ids, and reads the tables in the shared data.
 */
#include <gtest/gtest.h>

#include "Model/Anim/Test/AnimTestModel.h"

namespace {

HANIM Named(const std::vector<std::string>& seqNames, const std::vector<std::string>& boneNames) {
  MdlxTestWriter w;
  AnimTestHeader(w, uint32_t(boneNames.size()), {});
  w.BeginSection("SEQS");
  w.U32(uint32_t(seqNames.size()));
  for (size_t i = 0; i < seqNames.size(); ++i) {
    w.Name(seqNames[i], 80);
    // Sequence i gets its own interval: i = 2 spans 2000 to 2500.
    w.U32(uint32_t(i * 1000)), w.U32(uint32_t(i * 1000 + 500)), w.F32(0), w.U32(0), w.F32(0);
    w.Vec(0, 0, 0), w.Vec(0, 0, 0), w.F32(0), w.U32(0), w.U32(0), w.U32(150);
  }
  w.EndSection();
  w.BeginSection("BONE");
  w.U32(uint32_t(boneNames.size()));
  for (size_t i = 0; i < boneNames.size(); ++i)
    AnimTestBone(w, boneNames[i].c_str(), uint32_t(i), -1, 0, [&] { w.FloatTrack("KGTR", 0, -1, {0}, {0, 1, 0}, 3); });
  w.EndSection();
  return AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
}

}  // namespace

TEST(AnimInterface, VariantsShareTheRemainingWeight) {
  HANIM anim = Named({"Stand", "Stand 2", "Stand 3", "Walk"}, {"Root"});
  ASSERT_NE(anim, nullptr);
  static const char* names[] = {"Walk", "Stand", "Fly"};
  AnimSetSequenceNames(anim, names, 3);
  CAnimData* shared = AnimFromHandle(anim)->Shared();
  const CSeqOrderEntry& stand = shared->seqOrder[0].order[1];
  EXPECT_EQ(stand.seqIndex, 0);
  ASSERT_EQ(stand.variants.Count(), 2u);
  // Base and two variants split 0x7FFFFFFF evenly: 2147483647 / 3 = 715827882, remainder dropped.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(shared->seq[i].frequency, 715827882u) << i;
  EXPECT_EQ(shared->seq[3].frequency, 0x7FFFFFFFu);  // a lone base takes everything
  // 255 marks an id whose name matches no sequence, which is why starting id 2 returns 0 below.
  EXPECT_EQ(shared->seqOrder[0].order[2].seqIndex, 255);
  EXPECT_EQ(AnimSetAnimation(anim, 2, 0), 0);
  EXPECT_EQ(AnimGetVariantCount(anim, 1), 3u);
  HandleRelease(anim);
}

TEST(AnimInterface, DuplicateObjectNamesKeepTheFirst) {
  HANIM anim = Named({"Stand"}, {"Hand", "Foot", "Hand"});
  ASSERT_NE(anim, nullptr);
  static const char* names[] = {"hand", "Head", "Foot"};
  AnimSetObjectNames(anim, names, 3);
  CAnimData* shared = AnimFromHandle(anim)->Shared();
  // Matching ignores case, and bone 2, also called "Hand", does not replace bone 0.
  EXPECT_EQ(shared->objectOrder[0], 0u);
  EXPECT_EQ(shared->objectOrder[1], 0xFFFFFFFFu);
  EXPECT_EQ(shared->objectOrder[2], 1u);
  HandleRelease(anim);
}
