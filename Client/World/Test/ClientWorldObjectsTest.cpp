// The world's objects on the recording model: the drawing step's order and its
// early ends, and what an object's model is created with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGObject_C.h"
#include "ClientModelHooks.h"
#include "ClientWorldView.h"
#include "Model/Render/ModelRender.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitTestTables.h"
#include "World.h"
#include "WorldFrameHooks.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const NQuorrel::C3Vector kEye(1.0f, 2.0f, 3.0f);
const NQuorrel::C3Vector kForward(1.0f, 0.0f, 0.0f);
const WORLDFRAMEHOOKS kCamera = {[] { return &kEye; }, [] { return &kForward; }, nullptr};

// The calls of the steps the world view makes itself, in order.
std::vector<std::string> ViewCalls() {
  std::vector<std::string> out;
  for (const std::string& call : recmodel::Rec().calls)
    for (const char* prefix : {"animate", "setWorldTransform", "addToScene", "setAlpha", "release"})
      if (call.compare(0, strlen(prefix), prefix) == 0) out.push_back(call);
  return out;
}

class ClientWorldObjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    WorldFrameSetHooks(&kCamera);
    recmodel::Install();
    objtest::EnterWorld(&m_client);
    Move at;
    at.x = 11.0f;
    at.y = 22.0f;
    at.z = 33.0f;
    // Not fading in: the frame's alpha is the whole alpha at once.
    objtest::DispatchUpdate(
        &m_client, {Create(kUnit, 3, at,
                           {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_FLAGS, 0x2}})});
    m_unit = ClntObjMgrFindObject(kUnit);
    ASSERT_NE(m_unit, nullptr);
    recmodel::Rec().calls.clear();
  }
  void TearDown() override {
    objtest::LeaveWorld();
    recmodel::Uninstall();
    WorldFrameSetHooks(nullptr);
  }
  NetClient m_client;
  CGObject_C* m_unit = nullptr;
};

}  // namespace

TEST_F(ClientWorldObjectsTest, TheDrawingStepAnimatesPlacesAndQueuesTheModel) {
  ObjectRenderCallback(1, kUnit);
  // The unit's weapon-trail check borrows the loaded model's reference and hands it back.
  EXPECT_EQ(ViewCalls(), (std::vector<std::string>{"release m1", "animate m1", "setAlpha m1 255",
                                                   "setWorldTransform m1 10,20,30 1 -1", "addToScene m1 0"}));
  EXPECT_TRUE(m_unit->IsModelLoaded());

  // The model has no frame to show: nothing after the animation.
  recmodel::Rec().calls.clear();
  recmodel::Rec().answers.animate = 0;
  ObjectRenderCallback(1, kUnit);
  EXPECT_EQ(ViewCalls(), std::vector<std::string>{"animate m1"});
  recmodel::Rec().answers.animate = 1;

  // A pass that places the model at once draws nothing more this frame.
  recmodel::Rec().calls.clear();
  ObjectRenderCallback(0, kUnit);
  EXPECT_EQ(ViewCalls(), std::vector<std::string>{"animate m1"});

  // Disabled or unknown objects are left alone.
  recmodel::Rec().calls.clear();
  m_unit->SetFlag(OBJFLAG_DISABLED, true);
  ObjectRenderCallback(1, kUnit);
  ObjectRenderCallback(1, kUnit + 1);
  EXPECT_TRUE(recmodel::Rec().calls.empty());
  m_unit->SetFlag(OBJFLAG_DISABLED, false);
}

TEST(ObjectModelCreateOptions, TypesGetTheirFlagsAndVocabularies) {
  struct Case {
    uint32_t typeMask;
    uint32_t typeFlags;
    uint32_t enables;
    int32_t shift;
    uint32_t flags;
    uint32_t animations, bones, cameras;
  };
  const uint32_t plain = CWorld::s_enables & ~(CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear);
  const Case cases[] = {
      {0x9, 0x100A00, plain, 0, 0x100A00 | 0x202A | 0x44, 170, 27, 2},
      {0x19, 0x100800, plain, 0, 0x100800 | 0x202A | 0x44, 170, 27, 2},
      {0x21, 0, plain, 0, 0x202A, 14, 0, 0},
      {0x41, 0x200, plain, 0, 0x200 | 0x202A, 3, 0, 0},
      {0x81, 0x200, plain, 0, 0x200 | 0x202A | 0x44, 170, 27, 2},
      // The world's filtering: anisotropic with its level, else trilinear.
      {0x21, 0, plain | CWorld::Enable_Anisotropic | CWorld::Enable_Trilinear, 3, 0x202A | 0x10000 | (3u << 17), 14, 0,
       0},
      {0x21, 0, plain | CWorld::Enable_Trilinear, 3, 0x202A | 0x1000, 14, 0, 0},
  };
  const uint32_t savedEnables = CWorld::s_enables;
  const int32_t savedShift = CWorld::s_anisotropyShift;
  for (const Case& c : cases) {
    CWorld::s_enables = c.enables;
    CWorld::s_anisotropyShift = c.shift;
    MODELCREATEOPTIONS options;
    ObjectModelCreateOptions(c.typeMask, c.typeFlags, &options);
    EXPECT_EQ(options.flags, c.flags) << std::hex << c.typeMask << " " << c.enables;
    EXPECT_EQ(options.numSequenceNames, c.animations);
    EXPECT_EQ(options.numBoneNames, c.bones);
    EXPECT_EQ(options.numCameraNames, c.cameras);
    ASSERT_NE(options.sequenceNames, nullptr);
    EXPECT_STREQ(options.sequenceNames[0], "Stand");
  }
  CWorld::s_enables = savedEnables;
  CWorld::s_anisotropyShift = savedShift;
  MODELCREATEOPTIONS unit;
  ObjectModelCreateOptions(0x9, 0, &unit);
  EXPECT_STREQ(unit.sequenceNames[169], "Sway");
  EXPECT_STREQ(unit.boneNames[26], "Root");
  EXPECT_STREQ(unit.cameraNames[1], "Paperdoll");
}
