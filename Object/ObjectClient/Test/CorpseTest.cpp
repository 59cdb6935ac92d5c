// Corpses through the update messages on the recording model: the body's model and
// dress, its pose and slope, the skeleton once claimed, the owner's marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGCorpse_C.h"
#include "CorpseClientHooks.h"
#include "CorpseComponentDouble.h"
#include "MapEntity.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitClientHooks.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kCorpse = 0xF000000000000200ull;
const char kSkeleton[] = "World\\Generic\\PassiveDoodads\\DeathSkeletons\\OrcFemaleDeathSkeleton.mdx";

#define CORPSE(word) (OBJECT_FIELD_WORDS + (word))

// The component, world, marker and fade recorders all write here, so a test that compares the
// whole list also checks the order across those layers and that nothing else was called.
std::vector<std::string> s_calls;
std::vector<NQuorrel::CFacet> s_facets;
bool s_texturesDone;

void Add(const std::string& call) { s_calls.push_back(call); }
std::string N(uint64_t v) { return std::to_string(v); }

CORPSECOMPONENTDOUBLE CorpseRecorder() {
  CORPSECOMPONENTDOUBLE h = {};
  h.characterComponentCreate = [](HMODEL, const CORPSECHARDESC& d) -> void* {
    Add("component " + N(d.race) + " " + N(d.gender) + " " + N(d.skin) + " " + N(d.face) + " " + N(d.hairStyle) + " " +
        N(d.hairColor) + " " + N(d.facialHair));
    // The address is only a non-null token for the component; the recorders ignore the pointer
    // they are given.
    return &s_calls;
  };
  h.characterComponentFree = [](void*) { Add("free component"); };
  h.characterComponentSetItemDisplay = [](void*, uint32_t slot, uint32_t display) {
    Add("wear " + N(slot) + " " + N(display));
  };
  h.characterComponentAddItemModel = [](void*, HMODEL, uint32_t display, uint32_t slot, uint32_t, bool) {
    Add("weapon " + N(slot) + " " + N(display));
  };
  // The flag is read on each call, so a test can finish the textures later without a new corpse.
  h.characterComponentUpdateTextures = [](void*) { return s_texturesDone; };
  return h;
}

// Every corpse's world entity, whose liquid the world's own answer reads.
CMapEntity& Entity() {
  static CMapEntity entity;
  return entity;
}

OBJECTWORLDDOUBLE WorldRecorder() {
  OBJECTWORLDDOUBLE h = {};
  // Each corpse gets the same entity, so liquid set on it before a corpse is created applies to
  // that corpse as well.
  h.worldCreateEntity = [](uint64_t, void*, HMODEL, uint32_t) -> void* { return &Entity(); };
  h.worldRemoveObject = [](void*) {};
  h.worldQueryFacets = [](const NQuorrel::CAaBox&, uint32_t flags, const NQuorrel::CFacet** facets, const uint64_t**,
                          uint32_t* count) {
    // The query's flags go into the log, and the facets are handed out by pointer into s_facets,
    // which must not change while the caller still reads them.
    Add("facets " + N(flags));
    *facets = s_facets.data();
    *count = uint32_t(s_facets.size());
    return true;
  };
  return h;
}

// The recorder's sequence calls of an object's model start so.
std::string Seq(const CGObject_C* object) { return "setSequence " + recmodel::detail::Name(object->m_model) + " "; }

NQuorrel::CFacet Facet(float x, float y, float z) {
  NQuorrel::CFacet f;
  f.plane.normal = NQuorrel::C3Vector(x, y, z);
  return f;
}

class CorpseTest : public ::testing::Test {
protected:
  // The doubles and hooks go in before the world is entered, so that objects created by later
  // messages meet the recorders. Dry land and finished textures are the starting state; a test
  // that needs otherwise changes it itself.
  void SetUp() override {
    UnitTestLoadTables();
    s_calls.clear();
    objtest::SetEntityLiquid(&Entity(), false, 0.0f);
    s_facets.clear();
    s_texturesDone = true;
    m_models = &recmodel::Install();
    static const CORPSECOMPONENTDOUBLE corpses = CorpseRecorder();
    static const OBJECTWORLDDOUBLE world = WorldRecorder();
    CorpseComponentDoubleInstall(&corpses);
    static const CORPSEINTERFACEHOOKS marker = {[](uint64_t corpse) { Add("marker " + N(corpse)); }};
    CorpseClientSetInterfaceHooks(&marker);
    ObjectWorldDoubleInstall(&world);
    UNITCLIENTHOOKS units = {};
    units.worldFrameAddFadeOutObject = [](CGObject_C*, uint8_t alpha) { Add("fadeOut " + N(alpha)); };
    UnitClientSetHooks(&units);
    objtest::EnterWorld(&m_client);
    CorpseInitialize();
  }
  // The corpse code is shut down and the world left first, while the recorders are still
  // installed, so that objects torn down here do not meet missing hooks.
  void TearDown() override {
    CorpseShutdown();
    objtest::LeaveWorld();
    UnitClientSetHooks(nullptr);
    ObjectWorldDoubleInstall(nullptr);
    CorpseClientSetInterfaceHooks(nullptr);
    CorpseComponentDoubleInstall(nullptr);
    recmodel::Uninstall();
  }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  // The player's corpse of race 2, female, at z 10: a helmet (display in the low 24
  // bits), a ranged weapon and a main-hand weapon without an item object.
  CGCorpse_C* Spawn(uint32_t flags = 0) {
    Move at;
    at.x = 3;
    at.z = 10;
    at.facing = 1.5f;
    // The player comes first in the message, so the owner exists when the corpse block is read.
    // The packed words are read from the low byte up: 0x03010200 holds race 2, gender 1 and skin 3
    // above an unused zero byte, and 0x07060504 holds face 4, hair style 5, hair colour 6 and
    // facial hair 7. The helmet word 0xAB000123 gives display 0x123, which is 291.
    Update({Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 1}}, 0x1),
            Create(kCorpse, 7, at,
                   {{CORPSE(CORPSE_WORD_OWNER), uint32_t(kPlayer)},
                    {CORPSE(CORPSE_WORD_DISPLAY_ID), TEST_DISPLAY},
                    {CORPSE(CORPSE_WORD_ITEM), 0xAB000123u},
                    {CORPSE(CORPSE_WORD_ITEM + 15), 0x456u},
                    {CORPSE(CORPSE_WORD_ITEM + 17), 0x789u},
                    {CORPSE(CORPSE_WORD_BYTES_1), 0x03010200u},
                    {CORPSE(CORPSE_WORD_BYTES_2), 0x07060504u},
                    {CORPSE(CORPSE_WORD_FLAGS), flags}})});
    return static_cast<CGCorpse_C*>(ClntObjMgrFindObject(kCorpse));
  }
  // Sends the flags word alone as a values update, so the change reaches the corpse through its
  // update handling and not by a direct write.
  void Claim(uint32_t flags) { Update({Values(kCorpse, {{CORPSE(CORPSE_WORD_FLAGS), flags}})}); }
  recmodel::Recorder* m_models;
  NetClient m_client;
};

}  // namespace

TEST_F(CorpseTest, TheBodyIsDressedAndMarkedForItsOwner) {
  CGCorpse_C* corpse = Spawn();
  ASSERT_NE(corpse, nullptr);
  EXPECT_STREQ(corpse->GetModelFileName(), TEST_MODEL_FILE);
  EXPECT_EQ(corpse->GetPosition().x, 3.0f);
  EXPECT_EQ(corpse->GetFacing(), 1.5f);
  EXPECT_EQ(corpse->GetRaceFactionTemplate(), 5u);
  EXPECT_TRUE(corpse->IsSelectable());
  // The two weapon words leave no "weapon" entry, and the helmet appears without its high byte.
  // The marker comes last, after the body is dressed.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"component 2 1 3 4 5 6 7", "wear 0 291", "marker " + N(kCorpse)}));
  s_calls.clear();
  corpse->Disable();
  // Disabling clears the owner's marker by passing corpse 0, then hands the body to the fade-out
  // list.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"marker 0", "fadeOut 0"}));
  s_calls.clear();
  corpse->Reenable();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"marker " + N(kCorpse)}));
  // A fade duration left over from the disable would let the returned body go on fading, so it has
  // to be zero again.
  EXPECT_EQ(corpse->m_fadeDuration, 0u);
}

TEST_F(CorpseTest, AClaimTurnsTheBodyToTheSkeletonAndAClearedFlagIsIgnored) {
  CGCorpse_C* corpse = Spawn();
  s_calls.clear();
  Claim(0x2);  // another bit: not a claim
  EXPECT_TRUE(s_calls.empty());
  Claim(CORPSE_FLAG_CLAIMED);
  // The old body goes to the fade-out list before its component is freed. The list has no marker
  // entry, so a claim leaves the owner's marker alone.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"fadeOut 0", "free component"}));
  EXPECT_EQ(corpse->m_charComponent, nullptr);
  EXPECT_FALSE(corpse->IsSelectable());
  HMODEL skeleton = m_models->Find(kSkeleton);
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(corpse->m_model, skeleton);
  EXPECT_EQ(m_models->Of(skeleton)->createFlags, 0x200u);
  // The server clears the flag again: the skeleton stays, nothing ends.
  s_calls.clear();
  Claim(0);
  EXPECT_TRUE(s_calls.empty());
  EXPECT_EQ(corpse->m_model, skeleton);
}

TEST_F(CorpseTest, MissingRowsAndNoModelLayerLeaveAnUndrawnCorpse) {
  // The model layer is removed before the corpse is created, so creation, the load check and the
  // claim all have to cope with a null model.
  recmodel::Uninstall();
  CGCorpse_C* corpse = Spawn();
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->m_model, nullptr);
  EXPECT_EQ(corpse->m_charComponent, nullptr);
  EXPECT_FALSE(corpse->CheckModelLoaded());
  Claim(CORPSE_FLAG_CLAIMED);
  EXPECT_EQ(corpse->m_model, nullptr);
  objtest::g_sysMsgs.clear();
  // The words are written directly, so no update handler runs and GetModelFileName alone is under
  // test. Its message carries the display id followed by race 2 and gender 1 from the spawn.
  corpse->m_corpse[CORPSE_WORD_DISPLAY_ID] = 4444;
  corpse->m_corpse[CORPSE_WORD_FLAGS] = 0;
  EXPECT_STREQ(corpse->GetModelFileName(), "NoName");
  ASSERT_EQ(objtest::g_sysMsgs.size(), 1u);
  EXPECT_EQ(objtest::g_sysMsgs[0], "INVALIDPLAYERDISPLAYID|4444|2|1");
  corpse->m_corpse[CORPSE_WORD_FLAGS] = CORPSE_FLAG_CLAIMED;
  // Race byte 0x99 (153) and gender 1 with the claimed flag set: the skeleton's name is looked up
  // by another route than the display id, and it too must end in "NoName".
  corpse->m_corpse[CORPSE_WORD_BYTES_1] = 0x00019900u;
  EXPECT_STREQ(corpse->GetModelFileName(), "NoName");
}

TEST_F(CorpseTest, OnLandTheBodyLiesAlongTheFacetsUnderIt) {
  // Two normals point up and one points down. The upward ones average to (0.3, 0.3, 0.8); had the
  // third been counted, z would be (0.8 + 0.8 - 1) / 3 = 0.2.
  s_facets = {Facet(0, 0.6f, 0.8f), Facet(0.6f, 0, 0.8f), Facet(0, 0, -1)};
  // With allAnimations off, the model has only the animations listed, so this one has number 1 and
  // lacks number 6. The calls below show 6 asked for once and 1 once.
  m_models->answers.allAnimations = false;
  m_models->answers.animations = {1};
  m_models->answers.radius = 3.0f;
  CGCorpse_C* corpse = Spawn();
  m_models->calls.clear();
  ASSERT_TRUE(corpse->CheckModelLoaded());
  EXPECT_EQ(s_calls.back(), "facets 273");
  // The average of the upward normals, as it is (not normalised).
  EXPECT_FLOAT_EQ(corpse->GetUpVector().x, 0.3f);
  EXPECT_FLOAT_EQ(corpse->GetUpVector().y, 0.3f);
  EXPECT_FLOAT_EQ(corpse->GetUpVector().z, 0.8f);
  // Without Dead the death animation is held at its end.
  EXPECT_EQ(m_models->Count(Seq(corpse) + "6"), 1u);
  EXPECT_EQ(m_models->Count(Seq(corpse) + "1"), 1u);
  // 2147483647 is the largest int32_t, a time beyond the length of a sequence, which leaves the
  // pose at its last frame.
  EXPECT_EQ(m_models->Count("setCurrentSequenceState " + recmodel::detail::Name(corpse->m_model) + " 2147483647"), 1u);
  // The model answers a radius of 3 and the selection radius is half of it.
  EXPECT_FLOAT_EQ(corpse->m_selectionRadius, 1.5f);
}

TEST_F(CorpseTest, InDeepLiquidTheBodyFloatsDrownedAndTheBonesAreNotDrawn) {
  // The surface lies 0.7 above the corpse at z 10, which is enough to count as submerged. It is
  // set before the spawn because m_submerged is already checked before the model is loaded.
  objtest::SetEntityLiquid(&Entity(), true, 10.7f);
  m_models->answers.allAnimations = false;
  m_models->answers.animations = {132};
  CGCorpse_C* corpse = Spawn(CORPSE_FLAG_CLAIMED);
  ASSERT_TRUE(corpse->m_submerged);
  s_calls.clear();
  m_models->calls.clear();
  ASSERT_TRUE(corpse->CheckModelLoaded());
  EXPECT_TRUE(s_calls.empty());  // no ground query
  EXPECT_EQ(m_models->Count(Seq(corpse) + "132"), 1u);
  // One start in total: the drowned animation is not followed or preceded by another pose.
  EXPECT_EQ(m_models->Count("setSequence"), 1u);
  // Zero means that the model is not to be drawn; here the corpse is both claimed and submerged.
  EXPECT_EQ(corpse->UpdateModelPosition(1), 0);
  // 0.6 units under the surface is not submerged.
  objtest::SetEntityLiquid(&Entity(), true, 10.6f);
  Move shallow;
  shallow.z = 10;
  // A second corpse under its own guid is needed, since the first was created with the deeper
  // liquid. It has no owner, items or flags, only a display id.
  Update({Create(kCorpse + 2, 7, shallow, {{CORPSE(CORPSE_WORD_DISPLAY_ID), TEST_DISPLAY}})});
  EXPECT_FALSE(static_cast<CGCorpse_C*>(ClntObjMgrFindObject(kCorpse + 2))->m_submerged);
}

TEST_F(CorpseTest, AnUnfinishedBodyWaitsForItsTextures) {
  CGCorpse_C* corpse = Spawn();
  s_texturesDone = false;
  // The same call gives 0 and then 1 with only the texture answer changed, so the body is asked
  // about again on a later pass and not given up after the first refusal.
  EXPECT_EQ(corpse->UpdateModelPosition(1), 0);
  s_texturesDone = true;
  EXPECT_EQ(corpse->UpdateModelPosition(1), 1);
}
