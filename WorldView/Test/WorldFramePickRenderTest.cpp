// The drawing step of a client object on the recording model: its order and early
// ends, and the picking candidate it records while a world frame shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "FrameScript.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitTestTables.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFramePick.h"
#include "WorldFramePickRender.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const NQuorrel::C3Vector kEye(1.0f, 2.0f, 3.0f);
const NQuorrel::C3Vector kForward(1.0f, 0.0f, 0.0f);
const WORLDFRAMEHOOKS kCamera = {[] { return &kEye; }, [] { return &kForward; }, nullptr, nullptr, nullptr, nullptr};

// The calls of the steps the drawing step makes itself, in order.
std::vector<std::string> DrawCalls() {
  std::vector<std::string> out;
  for (const std::string& call : recmodel::Rec().calls)
    for (const char* prefix : {"animate", "setWorldTransform", "addToScene", "setAlpha", "release"})
      if (call.compare(0, strlen(prefix), prefix) == 0) out.push_back(call);
  return out;
}

class WorldFramePickRenderTest : public ::testing::Test {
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

TEST_F(WorldFramePickRenderTest, TheDrawingStepAnimatesPlacesAndQueuesTheModel) {
  EXPECT_EQ(ObjectRenderCallback(nullptr, 1, kUnit), 1);
  // The unit's weapon-trail check borrows the loaded model's reference and hands it back.
  EXPECT_EQ(DrawCalls(), (std::vector<std::string>{"release m1", "animate m1", "setAlpha m1 255",
                                                   "setWorldTransform m1 10,20,30 1 -1", "addToScene m1 0"}));
  EXPECT_TRUE(m_unit->IsModelLoaded());

  // The model has no frame to show: nothing after the animation.
  recmodel::Rec().calls.clear();
  recmodel::Rec().answers.animate = 0;
  ObjectRenderCallback(nullptr, 1, kUnit);
  EXPECT_EQ(DrawCalls(), std::vector<std::string>{"animate m1"});
  recmodel::Rec().answers.animate = 1;

  // A pass that places the model at once draws nothing more this frame.
  recmodel::Rec().calls.clear();
  ObjectRenderCallback(nullptr, 0, kUnit);
  EXPECT_EQ(DrawCalls(), std::vector<std::string>{"animate m1"});

  // Disabled or unknown objects are left alone.
  recmodel::Rec().calls.clear();
  m_unit->SetFlag(OBJFLAG_DISABLED, true);
  ObjectRenderCallback(nullptr, 1, kUnit);
  ObjectRenderCallback(nullptr, 1, kUnit + 1);
  EXPECT_TRUE(recmodel::Rec().calls.empty());
  m_unit->SetFlag(OBJFLAG_DISABLED, false);
}

TEST_F(WorldFramePickRenderTest, ADrawnModelBecomesTheFramesCandidateWithItsOwnReference) {
  FrameScript_Initialize();
  CSimpleTop* top = new CSimpleTop;
  CGWorldFrame* frame = new CGWorldFrame(nullptr);
  const uint32_t visible[3] = {uint32_t(kUnit), uint32_t(kUnit >> 32), 0};
  WorldFrameObjectVisible(2, visible);  // not seen this frame: not drawn
  EXPECT_TRUE(frame->m_candidates.IsEmpty());
  WorldFrameObjectVisible(1, visible);
  CModelRecord* record = frame->m_candidates.Head();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->guid, kUnit);
  EXPECT_EQ(record->model, m_unit->m_model);
  EXPECT_EQ(record->scale, m_unit->GetRenderScale());
  EXPECT_EQ(frame->m_candidates.Next(record), nullptr);
  // The record holds a reference of its own until it is released.
  EXPECT_EQ(recmodel::Rec().models[0].refs, 2);
  CWorldPick(frame).ReleaseCandidates();
  EXPECT_EQ(recmodel::Rec().models[0].refs, 1);
  delete frame;
  delete top;
  FrameScript_Destroy();
}
