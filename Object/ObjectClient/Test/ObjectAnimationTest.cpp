// An object's presentation calls on the recording model: animation requests with
// their modes and the unseen bit, the vocabularies' ranges by type, the model
// diagnostics, highlights, the frame's placement, and the selection circle's
// settings, ramp and textures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGObject_C.h"
#include "ConsoleVar.h"
#include "DayNight.h"
#include "MovementTypes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectSelection.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitClientHooks.h"
#include "UnitFieldHandlers.h"
#include "UnitTestTables.h"
#include "WorldDouble.h"
#include "WorldFrameHooks.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;

// The world calls in the order they came. It is at namespace scope because the recording hooks are
// lambdas without captures; SetUp empties it for each test.
std::vector<std::string> s_world;
// The guid that the target hook answers with; 0 stands for no target.
uint64_t s_target;

// Builds a world double whose hooks only add a line to s_world. Hooks not set here stay null from
// the zero initialisation.
OBJECTWORLDDOUBLE RecordingWorld() {
  OBJECTWORLDDOUBLE h = {};
  h.shadowRenderBlob = [](const NQuorrel::CAaBox&, uint32_t, float) { s_world.push_back("blob"); };
  h.selectionRampCreate = [](uint32_t w, uint32_t hgt) -> void* {
    s_world.push_back("ramp " + std::to_string(w) + "x" + std::to_string(hgt));
    // A made-up handle, not null so that it counts as created, and never to be dereferenced. The
    // circle's 0x80 is of the same kind.
    return reinterpret_cast<void*>(uintptr_t(0x70));
  };
  h.selectionRampDestroy = [](void*) { s_world.push_back("ramp destroyed"); };
  h.selectionCircleCreate = [](const char* name) {
    s_world.push_back(std::string("circle ") + name);
    return reinterpret_cast<HTEXTURE>(uintptr_t(0x80));
  };
  h.selectionCircleRelease = [](HTEXTURE) { s_world.push_back("circle released"); };
  h.selectionSetRenderStates = [](HTEXTURE, void*) { s_world.push_back("states"); };
  return h;
}

const NQuorrel::C3Vector kEye(10.0f, 20.0f, 5.0f);
const NQuorrel::C3Vector kForward(0.0f, 1.0f, 0.0f);
// The hooks return addresses, so the eye and forward vectors are constants at namespace scope and
// not temporaries.
const WORLDFRAMEHOOKS kCamera = {[] { return &kEye; }, [] { return &kForward; }, nullptr, nullptr, nullptr, nullptr};

class ObjectAnimationTest : public ::testing::Test {
protected:
  // The recording world and model go in before EnterWorld, because entering the world already
  // creates the selection ramp and circle through them.
  void SetUp() override {
    UnitTestLoadTables();
    s_world.clear();
    s_target = 0;
    // Static, so that the table outlives SetUp and stays valid while the test runs.
    static const OBJECTWORLDDOUBLE world = RecordingWorld();
    ObjectWorldDoubleInstall(&world);
    // A highlight takes the day/night's direct light.
    m_directColor = DayNightGetState()->directColor;
    // The first argument ends up in the lowest byte, so the recorder prints this colour as
    // FF336699.
    DayNightGetState()->directColor = NQuorrel::CImVector(0x99, 0x66, 0x33, 0xFF);
    static UNITCLIENTHOOKS units = {};
    units.gameUIGetTarget = [] { return s_target; };
    UnitClientSetHooks(&units);
    WorldFrameSetHooks(&kCamera);
    recmodel::Install();
    objtest::EnterWorld(&m_client);
  }
  void TearDown() override {
    // Leaving comes first, while the doubles are still installed: the ramp and circle handles are
    // made up, and only the recording world can take them back.
    objtest::LeaveWorld();
    recmodel::Uninstall();
    WorldFrameSetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    ObjectWorldDoubleInstall(nullptr);
    // The day/night state is shared by the whole process, so the colour saved in SetUp is put back
    // for later tests.
    DayNightGetState()->directColor = m_directColor;
  }
  // Creates the test unit at the default position and then empties the model calls and system
  // messages, so a test sees only what it causes itself. s_world is not emptied here; a test that
  // counts world calls clears it after this.
  CGObject_C* NewUnit() {
    Move at;
    objtest::DispatchUpdate(&m_client,
                            {Create(kUnit, 3, at, {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}})});
    CGObject_C* unit = ClntObjMgrFindObject(kUnit);
    recmodel::Rec().calls.clear();
    objtest::g_sysMsgs.clear();
    return unit;
  }
  NetClient m_client;
  NQuorrel::CImVector m_directColor;
};

// A bare object of a client type, for what depends on the type alone.
struct BareObject {
  // The installed model double is copied, removed while the object is constructed, and put back
  // afterwards, so the object gets no model and the surrounding test keeps its recorder.
  explicit BareObject(uint32_t typeId) {
    const MODELDOUBLE saved = ModelDouble();
    ModelDoubleInstall(nullptr);  // no model: the type's vocabulary is all that is asked
    // As large as the object manager makes it: the constructor reads the type's own fields.
    const uint32_t words = ObjectTotalFields(typeId, false);
    data.assign(words, 0);
    mirror.assign(words, 0);
    // The storage points into the two vectors, so they must keep their size while the object
    // lives.
    OBJECTSTORAGE storage = {data.data(), mirror.data(), typeId, words, false, 0, 0x42};
    // The type mask has to be in the field before the constructor runs, since the constructor
    // works from these words.
    data[OBJECT_FIELD_TYPE] = ObjectTypeMaskOf(typeId);
    object = new CGObject_C(storage, 0, CMovementInit());
    ModelDoubleInstall(&saved);
  }
  // The object is deleted in the destructor's body, before the member vectors it points into are
  // destroyed.
  ~BareObject() { delete object; }
  std::vector<uint32_t> data;
  std::vector<uint32_t> mirror;
  CGObject_C* object;
};

}  // namespace

TEST_F(ObjectAnimationTest, RequestsChooseTheModelCallAndModeAndMarkUnseenObjects) {
  CGObject_C* unit = NewUnit();
  HMODEL model = unit->m_model;
  ASSERT_NE(model, nullptr);
  struct Case {
    bool seen;
    uint32_t flags;
    const char* call;
  };
  // Bit 0 starts the main sequence, bits 1-3 are the mode; unseen adds 8 (mode 4).
  const Case cases[] = {
      {true, 1, "setAnimation m1 4 0"}, {true, 0, "setSequence m1 4 0"},   {true, 3, "setAnimation m1 4 1"},
      {true, 6, "setSequence m1 4 3"},  {false, 1, "setAnimation m1 4 4"}, {false, 2, "setSequence m1 4 5"},
  };
  // As an example, flags 2 on an unseen object become 2 + 8 = 10: bit 0 is clear, so the call is
  // setSequence, and 10 shifted right by one gives mode 5. Flags 3 on a seen object have bit 0 set
  // and give setAnimation with mode 1.
  for (const Case& c : cases) {
    unit->SetFlag(OBJFLAG_SEEN, c.seen);
    recmodel::Rec().calls.clear();
    EXPECT_EQ(unit->PlayAnimation(model, 4, c.flags, "Wolf"), 1) << c.call;
    EXPECT_EQ(recmodel::Rec().calls, std::vector<std::string>{c.call});
  }
  // The model's own refusal is the answer, without a message.
  recmodel::Rec().answers.allAnimations = false;
  // The last case left the object unseen, so the flag is set again.
  unit->SetFlag(OBJFLAG_SEEN, true);
  EXPECT_EQ(unit->PlayAnimation(model, 5, 1, "Wolf"), 0);
  EXPECT_EQ(unit->PlayAnimation(model, 5, 0, "Wolf"), 0);
  EXPECT_TRUE(objtest::g_sysMsgs.empty());
  // One bone of the model.
  recmodel::Rec().calls.clear();
  // The arguments after the model are the animation, the bone and the flags; flags 1 give mode 0
  // in the recorded call. The refusal set above is still on, yet this call is expected to answer
  // 1.
  EXPECT_EQ(unit->PlayObjectAnimation(model, 6, 3, 1, "Wolf"), 1);
  EXPECT_EQ(recmodel::Rec().calls, std::vector<std::string>{"setObjectAnimation m1 6 3 0"});
  unit->SetObjectFlag(model, 3, true);
  EXPECT_EQ(recmodel::Rec().calls.back(), "setObjectFlag m1 3 1");
}

// The range is checked before the model is asked, so a refused id leaves no model call, only a
// message and the answer 0. For this unit 170 is the first refused id.
TEST_F(ObjectAnimationTest, IdsBeyondTheTypesVocabularyAreRefusedWithAMessage) {
  CGObject_C* unit = NewUnit();
  EXPECT_EQ(unit->PlayAnimation(unit->m_model, 170, 1, "Wolf"), 0);
  EXPECT_EQ(unit->PlayObjectAnimation(unit->m_model, 200, 1, 1, "Wolf"), 0);
  EXPECT_TRUE(recmodel::Rec().calls.empty());
  EXPECT_EQ(objtest::g_sysMsgs, (std::vector<std::string>{"Out of range animation (170) for \"Wolf\"",
                                                          "Out of range animation (200) for \"Wolf\""}));
  struct Case {
    uint32_t typeId;
    uint32_t first;  // the first id out of range
    const char* last;
  };
  const Case cases[] = {{3, 170, "Sway"}, {4, 170, "Sway"}, {5, 14, "Despawn"}, {6, 3, "Decay"}, {7, 170, "Sway"}};
  // Both sides of each limit are tried. For type 6 the ids run from 0 to 2: id 2 is in range and
  // named "Decay", while id 3 is out of range and its name is an empty string, not null.
  for (const Case& c : cases) {
    BareObject bare(c.typeId);
    EXPECT_FALSE(bare.object->IsAnimationOutOfRange(c.first - 1)) << c.typeId;
    EXPECT_TRUE(bare.object->IsAnimationOutOfRange(c.first)) << c.typeId;
    EXPECT_STREQ(bare.object->GetAnimationName(c.first - 1), c.last);
    EXPECT_STREQ(bare.object->GetAnimationName(c.first), "");
  }
}

TEST_F(ObjectAnimationTest, DiagnosticsNameTheModelsShortName) {
  CGObject_C* unit = NewUnit();
  // A null file name makes the report use the object's own model, hence "Wolf.mdx". A given path
  // is cut after its last backslash, and a name without one stays whole.
  unit->ReportMissingSequence(97, nullptr);
  unit->ReportMissingItem("attachment point", 6, "Creature\\Wolf\\Pup.mdx");
  unit->ReportMissingAttachmentID(21, "Plain.mdx");
  unit->ReportNoAnimation(0, nullptr);  // the stand animation is not worth a message
  unit->ReportNoAnimation(4, nullptr);
  EXPECT_EQ(objtest::g_sysMsgs, (std::vector<std::string>{
                                    "Model \"Wolf.mdx\" missing sequence \"SitGround\" (97)",
                                    "Model \"Pup.mdx\" missing attachment point: Head (6)",
                                    "Model \"Plain.mdx\" missing attachment point ID: 21",
                                    "Model \"Wolf.mdx\" has no animation!  Cannot set sequence \"Walk\" (4)!",
                                }));
  // With neither a given name nor a model of its own, the object still answers with a printable
  // text.
  BareObject bare(0);
  EXPECT_STREQ(bare.object->GetModelShortName(nullptr), "<unknown model>");
}

// Each highlight type has one bit in m_highlightBits, so types 0 and 1 together give 3. Each valid
// add sets the colour again, but only the removal that brings the bits to 0 clears it; removing
// type 0 while type 1 remains makes no model call.
TEST_F(ObjectAnimationTest, HighlightsColourTheModelUntilTheLastIsRemoved) {
  CGObject_C* unit = NewUnit();
  unit->AddHighlight(0);
  unit->AddHighlight(1);
  unit->AddHighlight(2);  // no such type: nothing
  EXPECT_EQ(unit->m_highlightBits, 3u);
  unit->RemoveHighlight(0);
  unit->RemoveHighlight(5);
  EXPECT_EQ(unit->m_highlightBits, 2u);
  unit->RemoveHighlight(1);
  EXPECT_EQ(unit->m_highlightBits, 0u);
  EXPECT_EQ(recmodel::Rec().calls,
            (std::vector<std::string>{"setInstanceColor m1 FF336699 1", "setInstanceColor m1 FF336699 1",
                                      "setInstanceColor m1 00000000 1"}));
}

// A highlight takes the day/night's direct light of the moment it is added.
TEST_F(ObjectAnimationTest, TheWorldsHighlightIsTheDirectLight) {
  CGObject_C* unit = NewUnit();
  DNState& state = *DayNightGetState();
  state.directColor = NQuorrel::CImVector(0x11, 0x22, 0x33, 0xFF);
  unit->AddHighlight(0);
  // The change comes while the highlight is on and must cause no call of its own, so the list
  // below holds the first colour and then the clearing one.
  state.directColor = NQuorrel::CImVector(0x44, 0x55, 0x66, 0xFF);
  unit->RemoveHighlight(0);
  EXPECT_EQ(recmodel::Rec().calls,
            (std::vector<std::string>{"setInstanceColor m1 FF332211 1", "setInstanceColor m1 00000000 1"}));
}

TEST_F(ObjectAnimationTest, TheFramesPlacementIsRelativeToTheCamera) {
  CGObject_C* unit = NewUnit();
  unit->m_scaleFactor = 2.0f;
  unit->UpdateCameraRelativePosition();
  // The unit stands at the origin; the eye at (10, 20, 5).
  EXPECT_EQ(recmodel::Rec().Calls("setWorldTransform"),
            std::vector<std::string>{"setWorldTransform m1 -10,-20,-5 2 -1"});
}

TEST_F(ObjectAnimationTest, AFadeStartingLaterHoldsItsStartAndANewScaleRestartsTheTransition) {
  CGObject_C* unit = NewUnit();
  unit->m_alpha = 80;
  unit->SetTargetAlpha(200, 1000);
  // The start is moved 500 ms past the current tick, so the frame below runs before the fade
  // begins and alpha must stay at 80 instead of moving towards 200.
  unit->m_fadeStartTick = objtest::g_now + 500;
  unit->UpdateFrame();
  EXPECT_EQ(unit->m_alpha, 80);

  const float two = 2.0f, half = 1.5f;
  // The field array holds 32-bit words, so the float goes in as raw bits; an assignment would
  // convert it to an integer.
  memcpy(&unit->m_obj[OBJECT_FIELD_SCALE_X], &two, 4);
  // The transition runs from the given 1.0 to the 2.0 in the field. After 1000 of its 2000 ms it
  // is halfway, at 1.5.
  unit->StartScaleTransition(1.0f);
  objtest::g_now += 1000;
  unit->UpdateFrame();
  EXPECT_NEAR(unit->m_renderScale, 1.5f, 1e-4f);
  // A change in the middle starts again, over 2000 ms, from the old value it brings.
  ObjectScaleFieldChanged(kUnit, 0, 4, &half, nullptr);
  // The restart goes from 1.5 to the field's 2.0, so 1000 ms gives 1.75 and 2000 ms gives 2.0.
  // Without a restart the scale would already be 2.0 here.
  objtest::g_now += 1000;
  unit->UpdateFrame();
  EXPECT_NEAR(unit->m_renderScale, 1.75f, 1e-4f);
  objtest::g_now += 1000;
  unit->UpdateFrame();
  EXPECT_FLOAT_EQ(unit->m_renderScale, 2.0f);
}

TEST_F(ObjectAnimationTest, SelectionResourcesLiveFromEntryToLeaveAndTheSettingsHideTheCircle) {
  // Entering made the ramp and loaded the circle; a second entry replaces both.
  s_world.clear();
  // The old pair is given back before the new one is made, so a repeated entry does not leave two
  // sets of handles.
  ObjectSelectionInitialize();
  EXPECT_EQ(s_world, (std::vector<std::string>{"ramp destroyed", "circle released", "ramp 64x8",
                                               "circle " OBJECT_SELECTION_TEXTURE}));
  s_world.clear();
  ObjectSelectionSetRenderStates();
  EXPECT_EQ(s_world, std::vector<std::string>{"states"});

  CGObject_C* unit = NewUnit();
  s_target = kUnit;
  // Cleared after the unit exists, so the sizes below count circles drawn by UpdateFrame alone.
  // One is drawn because the target hook now returns this unit's guid.
  s_world.clear();
  unit->UpdateFrame();
  EXPECT_EQ(s_world.size(), 1u);  // the target's circle
  CVar_Set(CVar_Lookup("ObjectSelectionCircle"), "0", true, false, false);
  unit->UpdateFrame();
  EXPECT_EQ(s_world.size(), 1u);
  // Turning the setting on again shows that it is read on each frame, and also leaves the console
  // variable on for later tests.
  CVar_Set(CVar_Lookup("ObjectSelectionCircle"), "1", true, false, false);
  unit->UpdateFrame();
  EXPECT_EQ(s_world.size(), 2u);

  s_world.clear();
  ObjectSelectionShutdown();
  EXPECT_EQ(s_world, (std::vector<std::string>{"ramp destroyed", "circle released"}));
  ObjectSelectionSetRenderStates();  // nothing without textures
  // Still the two lines from the shutdown, so no render state was set.
  EXPECT_EQ(s_world.size(), 2u);
  // Makes the resources again, so TearDown leaves a world that has them, as after a normal entry.
  ObjectSelectionInitialize();
}

// Needs no world or model, so it is a plain TEST. The first argument is the step: 0 comes before
// the pixels are asked for with 1, and they are read before step 2 is sent.
TEST(ObjectSelectionRamp, EveryRowRisesOverTheFirstColumnsAndFallsOverTheLast) {
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  ObjectSelectionRampFill(0, 64, 8, 0, &pitch, &pixels);
  ObjectSelectionRampFill(1, 64, 8, 1, &pitch, &pixels);  // only level 0 has pixels
  EXPECT_EQ(pixels, nullptr);
  ObjectSelectionRampFill(1, 64, 8, 0, &pitch, &pixels);
  ASSERT_NE(pixels, nullptr);
  // 64 columns of 4 bytes each, so the rows follow one another without padding and row * 64 +
  // column finds a pixel.
  EXPECT_EQ(pitch, 256u);
  const uint32_t* p = static_cast<const uint32_t*>(pixels);
  // The colour stays white and the ramp lies in the alpha, the top byte. Columns 0 and 63 are
  // fully transparent, 11 to 52 are opaque, and 10 and 53 are the last partly transparent ones on
  // either side. The halves mirror each other, since 63 - 11 = 52.
  for (uint32_t row = 0; row < 8; ++row) {
    EXPECT_EQ(p[row * 64 + 0], 0x00FFFFFFu);
    EXPECT_EQ(p[row * 64 + 63], 0x00FFFFFFu);
    for (uint32_t k = 11; k <= 52; ++k) EXPECT_EQ(p[row * 64 + k], 0xFFFFFFFFu) << k;
    EXPECT_LT(p[row * 64 + 10] >> 24, 255u);
    EXPECT_LT(p[row * 64 + 53] >> 24, 255u);
  }
  ObjectSelectionRampFill(2, 64, 8, 0, &pitch, &pixels);
  // A size beyond the texture's holds nothing.
  pixels = nullptr;
  // The pointer was set to null first because it still held the address from the 64x8 fill;
  // otherwise the check below could not tell that nothing was given out.
  ObjectSelectionRampFill(0, 4096, 4096, 0, &pitch, &pixels);
  ObjectSelectionRampFill(1, 4096, 4096, 0, &pitch, &pixels);
  EXPECT_EQ(pixels, nullptr);
}

// Type 0 without a model shows the answers that need no further data. Model questions give null or
// false, yet the object still counts as ready to render and wants its render and pick records.
TEST_F(ObjectAnimationTest, APlainObjectAnswersWithTheBaseBehaviour) {
  BareObject bare(0);
  CGObject_C* o = bare.object;
  NQuorrel::C3Vector p(5, 5, 5);
  // A failed position query also zeroes the caller's vector, so the 5s must be gone.
  EXPECT_FALSE(o->GetPositionOut(&p));
  EXPECT_EQ(p.x + p.y + p.z, 0.0f);
  EXPECT_EQ(o->GetBag(), nullptr);
  EXPECT_EQ(o->GetUpVector().z, 1.0f);
  EXPECT_EQ(o->GetModel(), nullptr);
  EXPECT_EQ(o->GetModelFileName(), nullptr);
  uint32_t color = 0;
  // The name colour query succeeds even though GetName gives null, and its answer is opaque white.
  EXPECT_TRUE(o->GetNameColor(&color));
  EXPECT_EQ(color, 0xFFFFFFFFu);
  EXPECT_FALSE(o->CheckModelLoaded());
  EXPECT_FALSE(o->CheckModelFullyLoaded());
  EXPECT_EQ(o->GetRenderFacing(), o->GetFacing());
  EXPECT_TRUE(o->WantsRenderRecord());
  EXPECT_TRUE(o->WantsPickRecord(0));
  EXPECT_FALSE(o->IsSelectable());
  EXPECT_FALSE(o->CanHighlight());
  EXPECT_FALSE(o->HasTooltipAnchor());
  EXPECT_EQ(o->GetLocalMatrix().a0, 1.0f);
  EXPECT_EQ(o->GetLocalMatrix().d0, 0.0f);
  EXPECT_TRUE(o->ShouldFadeIn());
  EXPECT_EQ(o->GetName(), nullptr);
  EXPECT_EQ(o->GetPageTextID(), 0u);
  EXPECT_TRUE(o->IsReadyToRender());
  o->Use();  // nothing to do, and nothing breaks
  o->OnRendered();
}
