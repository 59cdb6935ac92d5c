// The instance's queries and setters, the object id map, and the evaluation cases that
// hang on them (hidden bones, layer texture ids).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Model/Anim/AnimMatrixStack.h"
#include "Model/Anim/Test/AnimTestModel.h"
#include "Model/File/MdlFile.h"

namespace {

// Sequence i spans [1000 i, 1000 i + 500] with move speed i + 0.5; odd ones do not loop.
// One root bone per name, held in place by one translation key.
HANIM Named(const std::vector<std::string>& seqNames, const std::vector<std::string>& boneNames) {
  MdlxTestWriter w;
  AnimTestHeader(w, uint32_t(boneNames.size()), {});
  // With no sequence names the whole SEQS section is left out, not written with a count of zero.
  // CurrentSequenceAndProgress uses this to get a model that has a bone but nothing to play.
  if (!seqNames.empty()) w.BeginSection("SEQS");
  if (!seqNames.empty()) w.U32(uint32_t(seqNames.size()));
  for (size_t i = 0; i < seqNames.size(); ++i) {
    w.Name(seqNames[i], 80);
    w.U32(uint32_t(i * 1000)), w.U32(uint32_t(i * 1000 + 500)), w.F32(float(i) + 0.5f), w.U32(uint32_t(i & 1));
    w.F32(0), w.Vec(0, 0, 0), w.Vec(0, 0, 0), w.F32(0), w.U32(0), w.U32(0), w.U32(150);
  }
  if (!seqNames.empty()) w.EndSection();
  w.BeginSection("BONE");
  w.U32(uint32_t(boneNames.size()));
  for (size_t i = 0; i < boneNames.size(); ++i)
    AnimTestBone(w, boneNames[i].c_str(), uint32_t(i), -1, 0, [&] { w.FloatTrack("KGTR", 0, -1, {0}, {0, 1, 0}, 3); });
  w.EndSection();
  return AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
}

// The reader is given the whole image, including the first four bytes that the
// AnimCreateFromModelData calls step over.
bool ReadTree(const std::vector<uint8_t>& bytes, MDLDATA& tree) {
  CStatus status;
  CMsgBufferReader reader(bytes.data(), uint32_t(bytes.size()));
  return MDLFileReadBinary(reader, uint32_t(bytes.size()), &tree, &status);
}

// Appends n keys at times 0, 100, 200 and so on. Their values are not set here, so a test that
// depends on one must assign it afterwards, as the alpha key does.
template <class T>
void Keys(MDLTRACK<T>& track, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) track.keys.New()->time = int32_t(i * 100);
  track.interpolation = 1;
}

// The tests compare or clear the stored pointer and do not advance time after setting it.
int32_t Done(uint32_t, void*) { return 1; }

// Returns 0 once two entries are held, which ends the enumeration. With the bones Hand, Foot and
// Head the list therefore stops at "1Foot".
int32_t CollectTwo(uint32_t index, const char* name, void* param) {
  auto* seen = static_cast<std::vector<std::string>*>(param);
  seen->push_back(std::to_string(index) + name);
  return seen->size() < 2;
}

}  // namespace

TEST(AnimQuery, SequencesByAnimationId) {
  HANIM anim = Named({"Stand", "Stand 2", "Stand Ready", "Walk"}, {"Root"});
  ASSERT_NE(anim, nullptr);
  // Position in this list is the animation id. Id 0 takes "Stand" as its base with "Stand 2" and
  // "Stand Ready" as variants, id 1 takes sequence 3, id 2 matches nothing, and id 9 in the cases
  // lies beyond the list.
  static const char* names[] = {"Stand", "Walk", "Run"};
  AnimSetSequenceNames(anim, names, 3);
  EXPECT_EQ(AnimGetNumSequences(anim), 4u);
  struct {
    uint32_t animId;
    bool has;
    // The expected values follow from the sequence index, not the id: "Walk" is sequence 3, so its
    // speed is 3 + 0.5 = 3.5, and being odd it does not loop.
    const char* name;
    float moveSpeed;
    bool nonLooping;
  } cases[] = {{0, true, "Stand", 0.5f, false},
               {1, true, "Walk", 3.5f, true},
               {2, false, "", 0, false},
               {9, false, "", 0, false}};
  for (auto& c : cases) {
    // The outputs start at values no case expects, so a call that reports success without writing
    // its result is caught. For an absent id the return values are checked and the outputs are
    // not.
    uint32_t duration = 7;
    char name[16] = "x";
    float speed = -1;
    EXPECT_EQ(AnimHasAnimation(anim, c.animId), c.has) << c.animId;
    EXPECT_EQ(AnimGetSequenceDuration(anim, c.animId, &duration), c.has) << c.animId;
    EXPECT_EQ(AnimGetSequenceName(anim, c.animId, name, sizeof name), c.has) << c.animId;
    EXPECT_EQ(AnimGetSequenceMoveSpeed(anim, c.animId, &speed), c.has) << c.animId;
    EXPECT_EQ(AnimIsSequenceNonLooping(anim, c.animId), c.nonLooping) << c.animId;
    EXPECT_EQ(AnimSetSequencePhaseMatched(anim, c.animId), c.has) << c.animId;
    if (!c.has) continue;
    EXPECT_EQ(duration, 500u);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(speed, c.moveSpeed);
  }
  // Id 1 leads to sequence 3, and the phase flag is kept in the shared data, not in the instance.
  EXPECT_TRUE(AnimFromHandle(anim)->Shared()->seq[3].flags & ANIMSEQ_PHASE);
  char small[3];
  EXPECT_EQ(AnimGetSequenceName(anim, 0, small, sizeof small), 1);
  EXPECT_STREQ(small, "St");  // cut, and always terminated
  // The callback of an id goes to its base and each variant.
  AnimSetSequenceCallback(anim, 0, Done, small);
  AnimSetSequenceCallback(anim, 2, Done, nullptr);  // no sequence: nothing
  CAnim* unique = AnimFromHandle(anim);
  // Indices 0 to 2 are the base and variants of id 0. Sequence 3 belongs to id 1, which was given
  // no callback, so its pointer stays null.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(unique->seqStatus[i].doneCallback != nullptr, i < 3) << i;
  EXPECT_EQ(unique->seqStatus[2].doneParam, small);
  EXPECT_TRUE(AnimIsMultiSequence(anim));
  HANIM single = Named({"Stand"}, {"Root"});
  EXPECT_FALSE(AnimIsMultiSequence(single));
  HandleRelease(single);
  HandleRelease(anim);
}

TEST(AnimQuery, CurrentSequenceAndProgress) {
  HANIM anim = Named({"Stand", "Walk"}, {"Root"});
  AnimUseDefaultOrdering(anim);
  uint8_t seq = 9;
  EXPECT_EQ(AnimGetCurrentSequence(anim, &seq), 1);
  EXPECT_EQ(seq, 0);
  EXPECT_EQ(AnimSetAnimation(anim, 1, 0), 1);
  EXPECT_EQ(AnimGetCurrentSequence(anim, &seq), 1);
  EXPECT_EQ(seq, 1);
  EXPECT_EQ(AnimGetSequenceProgress(anim), 0.0f);
  AnimAdvanceTime(anim, 125);
  // Sequence 1 spans 1000 to 1500, so 125 ms of its 500 is a quarter.
  EXPECT_FLOAT_EQ(AnimGetSequenceProgress(anim), 0.25f);
  AnimAdvanceTime(anim, 1000);  // sequence 1 does not loop: it stays at its end
  EXPECT_EQ(AnimGetSequenceProgress(anim), 1.0f);
  // Resetting the callbacks only keeps the playback; a full reset clears it.
  AnimSetSpeed(anim, 2.0f);
  AnimSetSequenceCallback(anim, 1, Done, nullptr);
  AnimSetObjectLookAt(anim, 0, C3Vector(1, 0, 0));
  // An argument of 1 drops the callbacks and leaves the time at the sequence end, 1500, and the
  // speed at 2. The call with 0 further down also resets time, speed, object flags and look-at
  // targets.
  AnimResetInstance(anim, 1);
  CAnim* unique = AnimFromHandle(anim);
  EXPECT_EQ(unique->seqStatus[1].doneCallback, nullptr);
  EXPECT_EQ(unique->seqStatus[1].time, 1500);
  EXPECT_EQ(AnimGetSpeed(anim), 2.0f);
  AnimResetInstance(anim, 0);
  EXPECT_EQ(unique->seqStatus[1].time, 0);
  EXPECT_EQ(AnimGetSpeed(anim), 1.0f);
  // Equality, not a bit test: the look-at bits set above must be gone, leaving the changed flag
  // alone.
  EXPECT_EQ(unique->status[0]->state.flags, SEQSTATE_CHANGED);
  EXPECT_EQ(unique->lookAtTarget.Count(), 0u);
  HANIM none = Named({}, {"Root"});
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(AnimGetCurrentSequence(none, &seq), 0);
  EXPECT_EQ(AnimGetSequenceProgress(none), 0.0f);
  HandleRelease(none);
  HandleRelease(anim);
}

TEST(AnimQuery, ObjectBindings) {
  HANIM anim = Named({"Stand"}, {"Hand", "Foot", "Head"});
  // Id 0 becomes object 2, "Head", and id 1 has no object. Id 2 is refused although the model has
  // an object 2, because ids are looked up in this list and not by object index.
  static const char* names[] = {"Head", "Tail"};
  AnimSetObjectNames(anim, names, 2);
  EXPECT_TRUE(AnimHasObjectId(anim, 0));
  EXPECT_FALSE(AnimHasObjectId(anim, 1));
  EXPECT_FALSE(AnimHasObjectId(anim, 2));  // beyond the list
  TSFixedArray<C3Vector> positions;
  positions.SetCount(3);
  positions[2] = C3Vector(7, 8, 9);
  C3Vector at;
  EXPECT_EQ(AnimGetObjectPosition(anim, 0, positions, at), 1);
  EXPECT_EQ(at.z, 9.0f);
  EXPECT_EQ(AnimGetObjectPosition(anim, 1, positions, at), 0);
  // Id 0 still maps to object 2, but an array of two ends at index 1, so the lookup must fail and
  // not read past it.
  positions.SetCount(2);
  EXPECT_EQ(AnimGetObjectPosition(anim, 0, positions, at), 0);  // the array lacks the object
  // After the reset an id is the object's own index again, so id 2 is accepted.
  AnimResetObjectOrder(anim);
  EXPECT_TRUE(AnimHasObjectId(anim, 2));
  std::vector<std::string> seen;
  AnimEnumObjects(anim, CollectTwo, &seen);
  EXPECT_EQ(seen, (std::vector<std::string>{"0Hand", "1Foot"}));
  HandleRelease(anim);
}

TEST(AnimQuery, AttachmentsEventsCamerasAndKeyCount) {
  // Bone 0 governs geoset animation 0; its child bone 1 and attachment 2 follow it.
  MDLDATA tree;
  ASSERT_TRUE(ReadTree(AnimTestTwoBones(), tree));
  // These two indices tie bone 0 to the geoset and the geoset animation added below. The single
  // alpha key of 0 then hides the bone during evaluation, and its child with it.
  tree.bones[0].geosetId = 0, tree.bones[0].geosetAnimId = 0;
  tree.geosets.New();
  MDLGEOSETANIMSECTION* ga = tree.geosetAnims.New();
  Keys(ga->alphaKeys, 1);
  ga->alphaKeys.keys[0].value = 0.0f;
  MDLATTACHMENTSECTION* at = tree.attachments.New();
  at->obj.objectId = 2, at->obj.parentId = 0;
  MDLEVENTSECTION* ev = tree.events.New();
  ev->obj.objectId = 3;
  strcpy(ev->obj.name, "SND1");
  ev->eventKeys.New()->time = 100;
  MDLPARTICLEEMITTER2* em = tree.particleEmitters2.New();
  em->obj.objectId = 4;
  Keys(em->obj.transKeys, 2);
  Keys(em->speedTrack, 1);
  Keys(em->zSourceTrack, 5);  // not counted
  Keys(em->visibilityTrack, 1);
  MDLRIBBONEMITTER* rb = tree.ribbonEmitters.New();
  rb->obj.objectId = 5;
  Keys(rb->heightAboveTrack, 1);
  Keys(rb->alphaTrack, 4);  // not counted
  rb->textureSlotTrack.keys.New();
  rb->textureSlotTrack.keys.New()->time = 100;
  // Object ids 0 to 5 are in use: two bones, attachment, event, particle emitter and ribbon.
  tree.objects.SetCount(6);
  HANIM anim = AnimCreateFromModel(&tree, 0, nullptr);
  ASSERT_NE(anim, nullptr);
  // 3 bone keys, 1 alpha; the emitter's transform twice (2 + 2), speed and visibility;
  // the ribbon's height above and texture slot (1 + 2).
  EXPECT_EQ(AnimGetKeyCount(anim), 3u + 1u + 4u + 2u + 3u);
  // The argument is the attachment's index, and the result is its object id. Index 1 is past the
  // single attachment and yields 0xFFFFFFFF.
  EXPECT_EQ(AnimGetAttachmentObjectId(anim, 0), 2u);
  EXPECT_EQ(AnimGetAttachmentObjectId(anim, 1), 0xFFFFFFFFu);
  EXPECT_TRUE(AnimEventHasKeys(anim, 3));
  EXPECT_FALSE(AnimEventHasKeys(anim, 2));  // not an event
  C3Vector where(1, 1, 1);
  EXPECT_EQ(AnimGetEventPosition(anim, 3, where), 1);
  EXPECT_EQ(AnimGetEventPosition(anim, 0, where), 0);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  AnimAdvanceTime(anim, 250);
  C44Matrix bones[2], attach[1];
  // Both bone matrices are filled with nines before the pass, so the byte comparisons below prove
  // that evaluation wrote nothing to them; an identity or zero matrix would also fail.
  const C44Matrix unset(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
  bones[0] = bones[1] = unset;
  CGeosetColor colour;
  ANIMEVALDATA data;
  data.boneMtx = bones, data.numBones = 2;
  data.attachMtx = attach, data.numAttached = 1;
  data.geosetColors = &colour;
  MatrixStackLoadIdentity();
  AnimEvaluateInstance(anim, data);
  EXPECT_EQ(MatrixStackCount(), 1u);
  // The hidden bone and its subtree get no matrix and keep their changed flags.
  EXPECT_EQ(colour.alpha, 0);
  EXPECT_EQ(memcmp(&bones[0], &unset, sizeof unset), 0);
  EXPECT_EQ(memcmp(&bones[1], &unset, sizeof unset), 0);
  CAnim* unique = AnimFromHandle(anim);
  EXPECT_TRUE(unique->status[0]->state.flags & SEQSTATE_CHANGED);
  EXPECT_TRUE(unique->flags & ANIM_CONSUMED_HIDDEN);
  EXPECT_FALSE(AnimObjectIsVisible(anim, 0));
  // Visibility has two conditions. Setting the geoset animation's flag by hand is enough to show
  // bone 0 while modelStatus[0] allows it, and a visibilityValue of 0 there hides it again
  // whatever the flag says.
  unique->geosetAnimStatus[0].state.flags |= SEQSTATE_VISIBLE;
  EXPECT_TRUE(AnimObjectIsVisible(anim, 0));
  unique->modelStatus[0].visibilityValue = 0.0f;
  EXPECT_FALSE(AnimObjectIsVisible(anim, 0));
  EXPECT_FALSE(AnimObjectIsVisible(anim, 1));
  EXPECT_FALSE(AnimCameraIsVisible(anim, 0));  // no cameras
  HandleRelease(anim);
}

TEST(AnimQuery, CamerasByDefaultOrder) {
  MDLDATA tree;
  ASSERT_TRUE(ReadTree(AnimTestTwoBones(), tree));
  tree.cameras.New();
  tree.cameras.New();
  HANIM anim = AnimCreateFromModel(&tree, 0, nullptr);
  ASSERT_NE(anim, nullptr);
  TSFixedArray<uint32_t> order;
  // The default order maps each camera to its own index. Camera 1 counts as visible before any
  // evaluation and stops once its visibilityValue is 0; index 2 is beyond the two cameras.
  AnimGetDefaultCameraOrder(anim, order);
  ASSERT_EQ(order.Count(), 2u);
  EXPECT_EQ(order[1], 1u);
  EXPECT_TRUE(AnimCameraIsVisible(anim, 1));
  AnimFromHandle(anim)->cameraStatus[1].visibilityValue = 0.0f;
  EXPECT_FALSE(AnimCameraIsVisible(anim, 1));
  EXPECT_FALSE(AnimCameraIsVisible(anim, 2));
  HandleRelease(anim);
}

TEST(AnimQuery, LayerTextureIdsInReverseOrder) {
  // Three animated layers of one material, texture ids 10, 11, 12 from time 0; the
  // second changes at 500. Layer values are written on every pass of a started sequence.
  MdlxTestWriter w;
  AnimTestHeader(w, 0, {{0, 1000, 0, 1.0f, 0, 0, 150}});
  w.BeginSection("MTLS");
  w.U32(1);
  w.U32(3);
  w.BeginRecord();
  w.I32(0);
  w.U32(3);
  for (uint32_t l = 0; l < 3; ++l) {
    w.BeginRecord();
    w.U32(0), w.U32(0), w.U32(0), w.I32(-1), w.U32(0), w.F32(1);
    // The middle layer shows 11 from time 0 and 21 from time 500. The other two hold a single key,
    // 10 + l, so a change in their entries would mean that layers were mixed up.
    if (l == 1)
      w.IntTrack("KMTF", -1, {0, 500}, {11, 21});
    else
      w.IntTrack("KMTF", -1, {0}, {10 + l});
    w.EndRecord();
  }
  w.EndRecord();
  w.EndSection();
  HANIM anim = AnimCreateFromModelData(w.Bytes().data() + 4, uint32_t(w.Size() - 4), 0);
  ASSERT_NE(anim, nullptr);
  AnimUseDefaultOrdering(anim);
  AnimSetAnimationBase(anim, 0, 0);
  int32_t ids[3];
  ANIMEVALDATA data;
  data.layerTextureIds = ids;
  struct {
    uint32_t advance;
    int32_t ids[3];
  } passes[] = {{0, {12, 11, 10}}, {100, {12, 11, 10}}, {500, {12, 21, 10}}};
  // Advances add up, so the passes are at 0, 100 and 600. The last is past the key at 500, which
  // turns the middle entry from 11 to 21. Entry 0 belongs to layer 2 and entry 2 to layer 0.
  for (auto& p : passes) {
    AnimAdvanceTime(anim, p.advance);
    AnimEvaluateInstance(anim, data);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ids[i], p.ids[i]) << "pass after " << p.advance << ", entry " << i;
  }
  HandleRelease(anim);
}

TEST(AnimQuery, ObjectIdMapOfBothPaths) {
  // Ids: bone 0, hit-test shapes 1 and 2, light 3, helper 4.
  MdlxTestWriter w;
  AnimTestHeader(w, 5, {{0, 100, 0, 1, 0, 0, 150}});
  w.BeginSection("BONE");
  w.U32(1);
  AnimTestBone(w, "B", 0, -1, 0, nullptr);
  w.EndSection();
  w.BeginSection("HTST");
  w.U32(2);
  for (uint32_t id : {1u, 2u}) {
    w.BeginRecord();
    w.GenObject("Shape", id, 0, 0x1000);
    w.U8(0);
    w.EndRecord();
  }
  w.EndSection();
  w.BeginSection("LITE");
  w.U32(1);
  w.BeginRecord();
  w.GenObject("L", 3, 0, 0x200);
  w.EndRecord();
  w.EndSection();
  std::vector<uint8_t> image = w.Bytes();
  MDLDATA tree;
  // The tree states the same five ids as the image. Bone 0 and helper 4 have no entry of their own
  // here, and the helper has none in the image either; they are covered by the object count alone
  // and still get a place in the map.
  tree.objects.SetCount(5);
  tree.hitTestShapes.SetCount(2);
  tree.hitTestShapes[0].obj.objectId = 1, tree.hitTestShapes[1].obj.objectId = 2;
  tree.lights.New()->obj.objectId = 3;
  const uint32_t none = 0xFFFFFFFF;
  // Kept objects are packed in id order and dropped ones map to none. With options 0 the shapes 1
  // and 2 go, so light 3 becomes 1 and helper 4 becomes 2. Dropping the light as well gives a
  // count of 3 and moves the helper to 1. Entry 5 lies past the last id and is none in each case.
  struct {
    uint32_t options, dropped, map[6];
  } cases[] = {{0, 2, {0, none, none, 1, 2, none}},
               {ANIMBUILD_HITTEST, 0, {0, 1, 2, 3, 4, none}},
               {ANIMBUILD_NO_LIGHTS, 3, {0, none, none, none, 1, none}},
               {ANIMBUILD_HITTEST | ANIMBUILD_NO_LIGHTS, 1, {0, 1, 2, none, 3, none}}};
  for (auto& c : cases) {
    uint32_t a[6], b[6];
    EXPECT_EQ(AnimBuildObjectIdMap(image.data() + 4, uint32_t(image.size() - 4), c.options, a, 6), c.dropped);
    EXPECT_EQ(AnimBuildObjectIdMap(&tree, c.options, b, 6), c.dropped);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(a[i], c.map[i]) << "image, options " << c.options << ", id " << i;
      EXPECT_EQ(b[i], c.map[i]) << "tree, options " << c.options << ", id " << i;
    }
  }
  // A map shorter than the ids still counts every drop; an image without its model
  // section maps nothing.
  uint32_t shortMap[2];
  // The two entries cover ids 0 and 1. Shape 2 has no entry to write, yet it is still counted.
  EXPECT_EQ(AnimBuildObjectIdMap(image.data() + 4, uint32_t(image.size() - 4), 0, shortMap, 2), 2u);
  EXPECT_EQ(shortMap[1], none);
  // Starting from 5 shows that the entries are set to none even when nothing is mapped.
  uint32_t empty[2] = {5, 5};
  EXPECT_EQ(AnimBuildObjectIdMap(image.data() + 4, 40, 0, empty, 2), 0u);
  EXPECT_EQ(empty[0], none);
  // The cast picks the overload for a raw image, since a bare nullptr would also fit the one
  // taking a tree.
  EXPECT_EQ(AnimBuildObjectIdMap(static_cast<const void*>(nullptr), 0, 0, empty, 2), 0u);
}
