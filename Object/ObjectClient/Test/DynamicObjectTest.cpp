// Area effects through the update messages on the recording model: the spell
// visual's model scaled to the radius, the kit's ground effect and sound, the idle
// animations and the model's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGDynamicObject_C.h"
#include "DynamicObjectClientHooks.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kArea = 0xF100000000000300ull;

#define DYN(word) (OBJECT_FIELD_WORDS + (word))

std::vector<std::string> s_calls;
// Only its address matters: a non-null token for the ground effect, which makes the area release
// it later.
int s_effect;

void Add(const std::string& call) { s_calls.push_back(call); }
std::string N(uint64_t v) { return std::to_string(v); }
// %g drops trailing zeros, so 6.0f is logged as "6" and the expected strings stay short.
std::string F(float v) {
  char text[32];
  snprintf(text, sizeof(text), "%g", double(v));
  return text;
}

// Each hook logs its arguments in one line of s_calls, so a test can compare the effects, sounds
// and camera shakes together with their order.
DYNAMICOBJECTCLIENTHOOKS Recorder() {
  DYNAMICOBJECTCLIENTHOOKS h = {};
  h.createGroundEffect = [](const NQuorrel::C3Vector&, float radius, uint32_t spell, uint32_t model,
                            int32_t parameter) -> void* {
    Add("ground " + F(radius) + " " + N(spell) + " " + N(model) + " " + std::to_string(parameter));
    return &s_effect;
  };
  h.releaseGroundEffect = [](void*) { Add("release ground"); };
  // No sound plays here: DynamicObjectSoundTest stops a real one.
  h.playObjectSound = [](uint64_t, uint32_t sound, float fadeIn, int32_t fileIndex) -> Sound* {
    Add("sound " + N(sound) + " " + F(fadeIn) + " " + std::to_string(fileIndex));
    // With a null sound the area has nothing to stop, which is why a disable logs the ground
    // effect's release and nothing about sound.
    return nullptr;
  };
  h.playSoundByName = [](const char* name, const NQuorrel::C3Vector&) { Add(std::string("sound ") + name); };
  h.cameraShake = [](int32_t shake, const NQuorrel::C3Vector&) { Add("shake " + std::to_string(shake)); };
  return h;
}

std::string Seq(const CGObject_C* object) { return "setSequence " + recmodel::detail::Name(object->m_model) + " "; }

class DynamicObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    s_calls.clear();
    m_models = &recmodel::Install();
    static const DYNAMICOBJECTCLIENTHOOKS hooks = Recorder();
    DynamicObjectClientSetHooks(&hooks);
    ObjectWorldDoubleInstallEntities();
    objtest::EnterWorld(&m_client);
  }
  // The world is left first, while the hooks are still set, so that an area's ground effect can be
  // released through them.
  void TearDown() override {
    objtest::LeaveWorld();
    ObjectWorldDoubleInstall(nullptr);
    DynamicObjectClientSetHooks(nullptr);
    recmodel::Uninstall();
  }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  // Creates the player as caster and then the area at x 5, facing 2. The spell, the kind and the
  // radius are what the tests vary; an unknown spell still gives an object.
  CGDynamicObject_C* Spawn(uint32_t spell, uint32_t kind = 0, float radius = 6.0f) {
    Move at;
    at.x = 5;
    at.facing = 2.0f;
    Update({Create(kPlayer, 4, Move(), {}, 0x1)});
    // Messages caused by the player are dropped, so g_sysMsgs[0] is the first one from the area
    // itself.
    objtest::g_sysMsgs.clear();
    Update({Create(kArea, 6, at,
                   {{OBJECT_FIELD_ENTRY, 9},
                    {DYN(DYNAMICOBJECT_WORD_CASTER), uint32_t(kPlayer)},
                    {DYN(DYNAMICOBJECT_WORD_BYTES), kind},
                    {DYN(DYNAMICOBJECT_WORD_SPELLID), spell},
                    {DYN(DYNAMICOBJECT_WORD_RADIUS), FloatBits(radius)}})});
    return static_cast<CGDynamicObject_C*>(ClntObjMgrFindObject(kArea));
  }
  recmodel::Recorder* m_models;
  NetClient m_client;
};

}  // namespace

TEST_F(DynamicObjectTest, TheAreaModelIsScaledToTheRadiusWithTheFirstGroundEffectAndTheLoop) {
  CGDynamicObject_C* area = Spawn(TEST_AREA_SPELL);
  ASSERT_NE(area, nullptr);
  ASSERT_NE(m_models->Find(TEST_AREA_MODEL), nullptr);
  EXPECT_EQ(area->GetPosition().x, 5.0f);
  EXPECT_EQ(area->GetFacing(), 2.0f);
  // Of the kit's two ground effects only the first (model 3.5 -> 3).
  EXPECT_EQ(s_calls, (std::vector<std::string>{"ground 6 120 3 44", "sound 77 2 -1"}));
  // The model's current radius 1: scale 6.
  ASSERT_TRUE(area->CheckModelLoaded());
  // The scale is the server's radius divided by the model's: 6 / 1 = 6.
  EXPECT_FLOAT_EQ(area->GetScale(), 6.0f);
  EXPECT_FLOAT_EQ(area->GetRenderScale(), 6.0f);
  s_calls.clear();
  area->Disable();
  EXPECT_EQ(s_calls, std::vector<std::string>{"release ground"});
  s_calls.clear();
  area->Reenable();
  // Enabling again repeats both calls with the same arguments as at creation, so the ground effect
  // is made anew after its release.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"ground 6 120 3 44", "sound 77 2 -1"}));
}

TEST_F(DynamicObjectTest, TheScaleFallsBackToTheEffectRadiusAndKindsOneAndTwoKeepTheirSize) {
  // Without current bounds the divisor is the effect's own radius: 6 / 2 = 3. Kinds 1 and 2 stay
  // at 1 although the bounds are known, and a radius of -1 gives 1 instead of a negative scale.
  struct CASE {
    uint32_t kind;
    bool bounds;
    float radius;
    float scale;
  } cases[] = {
      {0, false, 6.0f, 3.0f},  // the effect's own radius 2
      {1, true, 6.0f, 1.0f},
      {2, true, 6.0f, 1.0f},
      {0, true, -1.0f, 1.0f},  // a server radius that gives no size
  };
  for (const CASE& c : cases) {
    // The old area goes before the recorder is installed afresh, and the answer about bounds is
    // set before the next spawn, since the scale is worked out from it. m_models is taken again
    // because Install returns the recorder to use from then on.
    objtest::LeaveWorld();
    m_models = &recmodel::Install();
    m_models->answers.hasCurrentBounds = c.bounds;
    objtest::EnterWorld(&m_client);
    CGDynamicObject_C* area = Spawn(TEST_AREA_SPELL, c.kind, c.radius);
    ASSERT_TRUE(area->CheckModelLoaded());
    EXPECT_FLOAT_EQ(area->GetScale(), c.scale) << c.kind;
  }
}

TEST_F(DynamicObjectTest, AModelWithHoldButNotStandHoldsAfterEverySequence) {
  m_models->answers.allAnimations = false;
  // Animation 1 is Hold and 0 is Stand; the model has just those listed here.
  m_models->answers.animations = {1};
  CGDynamicObject_C* area = Spawn(TEST_AREA_SPELL);
  // Drops what the spawn recorded, so the counts below start from zero.
  m_models->calls.clear();
  ASSERT_TRUE(area->CheckModelLoaded());
  EXPECT_EQ(m_models->Count(Seq(area) + "1"), 1u);
  EXPECT_EQ(m_models->EndSequence(area->m_model), 1);
  // The first start came with the load, the second from the end of the sequence.
  EXPECT_EQ(m_models->Count(Seq(area) + "1"), 2u);
  // With Stand and no Hold: Stand after a sequence.
  m_models->answers.animations = {0};
  // Clearing the flag makes CheckModelLoaded go through the load step again, now with the changed
  // animation list.
  area->m_objectFlags &= ~OBJFLAG_MODEL_LOADED;
  ASSERT_TRUE(area->CheckModelLoaded());
  m_models->EndSequence(area->m_model);
  // The recorded calls are not cleared in between, so this single start counts for the load and
  // the sequence's end together.
  EXPECT_EQ(m_models->Count(Seq(area) + "0"), 1u);
}

TEST_F(DynamicObjectTest, MissingRowsAndABadGroundEffectLeaveOnlyMessages) {
  // Each spell yields two messages in order: why no area effect was found, then that the object,
  // entry 9, has no model file.
  struct CASE {
    uint32_t spell;
    const char* message;
  } cases[] = {
      {999, "NOSPELLIDFOUND|999"},
      {TEST_NO_AREA_SPELL, "SPELLEFFECTNOAREAEFFECT|131"},
  };
  for (const CASE& c : cases) {
    objtest::LeaveWorld();
    objtest::EnterWorld(&m_client);
    s_calls.clear();
    Spawn(c.spell);
    // Stops the test before the two indexed reads below if fewer messages arrived.
    ASSERT_GE(objtest::g_sysMsgs.size(), 2u) << c.spell;
    EXPECT_EQ(objtest::g_sysMsgs[0], c.message);
    EXPECT_EQ(objtest::g_sysMsgs[1], "NOOBJECTFILENAME|9|Dynamic");
    EXPECT_TRUE(s_calls.empty());
  }
  // The kit names a seventh ground-effect model: no ground effect.
  objtest::LeaveWorld();
  objtest::EnterWorld(&m_client);
  s_calls.clear();
  Spawn(TEST_BAD_GROUND_SPELL);
  // The kit's loop is missing from the log too, not only the ground effect.
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(DynamicObjectTest, ModelEventsPlaySoundsShakeTheCameraOrAreReported) {
  CGDynamicObject_C* area = Spawn(TEST_AREA_SPELL);
  s_calls.clear();
  objtest::g_sysMsgs.clear();
  // What follows the prefix is the argument: "$SNDWaterSplash" plays "WaterSplash" and "$SHK12"
  // shakes with 12. "$SH" is too short to match either and ends up as a message.
  ASSERT_TRUE(m_models->FireEvent(area->m_model, "$SNDWaterSplash", NQuorrel::C3Vector(0, 0, 0)));
  m_models->FireEvent(area->m_model, "$SHK12", NQuorrel::C3Vector(0, 0, 0));
  m_models->FireEvent(area->m_model, "$SH", NQuorrel::C3Vector(0, 0, 0));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"sound WaterSplash", "shake 12"}));
  // Exactly one message, so the two recognised events report nothing.
  ASSERT_EQ(objtest::g_sysMsgs.size(), 1u);
  EXPECT_EQ(objtest::g_sysMsgs[0], "UNKNOWNANIMEVENT|$SH|CGDynamicObject_C|CGDynamicObject_C::HandleAnimEvent");
}
