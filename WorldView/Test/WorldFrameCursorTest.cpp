// The world frame's answers to what lies under the mouse, over mirrored units: the
// cursor kind and the mouse-over object told to the game UI (none while free look
// is on), the local player under the mouse, and a click without control.
#include <gtest/gtest.h>

#include <vector>

#include "Base/CDataStore.h"
#include "CSimpleTop.h"
#include "Cursor/Cursor.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "UnitTestTables.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFramePick.h"
#include "WorldView.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7;
const uint64_t kWolf = 0xF130000000000100ull;
const uint32_t kFactionTemplateWord = 6 + 27;

std::vector<uint32_t> s_sent;

class WorldFrameCursorTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    Make(kPlayer, 0, 0x1);
    Make(kWolf, 10, 0);
    GAMEUIWORLDHOOKS world = {};
    GameUIWorldSetHooks(&world);
    GAMEUINETDOUBLE net = {};
    net.send = [](CDataStore* msg) {
      const uint8_t* data = nullptr;
      uint32_t size = 0;
      msg->GetBufferParams(&data, &size, nullptr);
      uint32_t opcode = 0;
      for (uint32_t i = 0; i < 4 && i < size; ++i) opcode |= uint32_t(data[i]) << (8 * i);
      s_sent.push_back(opcode);
      return int32_t(1);
    };
    GameUINetDoubleSet(&net);
    s_sent.clear();
    // Selection changes are announced to the scripts.
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    CursorInitialize();
    m_top = new CSimpleTop;
    // The world asks the frame's camera through the table the program installs at start-up.
    WorldFrameSetHooks(WorldViewFrameHooks());
    m_frame = new CGWorldFrame(nullptr);
  }
  void TearDown() override {
    delete m_frame;
    WorldFrameSetHooks(nullptr);
    delete m_top;
    CursorShutdown();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    GameUIUpdateMouseOver(0, 0);
    GameUITargetReset();
    GameUINetDoubleSet(nullptr);
    GameUIWorldSetHooks(nullptr);
    objtest::LeaveWorld();
  }
  // Units apart along x; the wolf is of no faction the player likes.
  void Make(uint64_t guid, float x, uint32_t createFlags) {
    Move m;
    m.x = x;
    Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {kFactionTemplateWord, 0}};
    objtest::DispatchUpdate(&m_client, {Create(guid, guid >> 48 ? 3 : 4, m, fields, createFlags)});
  }
  CGWorldFrameHit Over(uint64_t guid) {
    CGWorldFrameHit hit;
    hit.guid = guid;
    return hit;
  }

  NetClient m_client;
  CSimpleTop* m_top = nullptr;
  CGWorldFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(WorldFrameCursorTest, TheObjectUnderTheMouseIsToldUnlessFreeLookIsOn) {
  m_frame->OnObjectUnderCursor(Over(kWolf));
  EXPECT_EQ(m_frame->m_mouseOverObject, kWolf);
  EXPECT_EQ(GameUIGetMouseOver(), kWolf);
  // An unselectable unit resets the cursor and is no mouse-over object.
  CGObject_C* wolf = ClntObjMgrFindObject(kWolf);
  wolf->m_obj[UNIT_FIELD_FLAGS] |= 0x2000000;
  CursorSetMode(3);
  m_frame->OnObjectUnderCursor(Over(kWolf));
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);
  EXPECT_EQ(m_frame->m_mouseOverObject, 0u);
  wolf->m_obj[UNIT_FIELD_FLAGS] &= ~0x2000000u;
  // With free look on, hovering never makes an object the mouse-over one.
  m_frame->m_state |= CGWorldFrame::STATE_FREELOOK;
  m_frame->OnObjectUnderCursor(Over(kWolf));
  EXPECT_EQ(m_frame->m_mouseOverObject, 0u);
  EXPECT_EQ(GameUIGetMouseOver(), 0u);
  // Over the world, without a spell for the ground, the cursor is reset.
  m_frame->m_state &= ~uint8_t(CGWorldFrame::STATE_FREELOOK);
  m_frame->OnObjectUnderCursor(Over(kWolf));
  m_frame->OnWorldPositionUnderCursor(Over(0));
  EXPECT_EQ(m_frame->m_mouseOverObject, 0u);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);
}

TEST_F(WorldFrameCursorTest, TheLocalPlayerIsUnderTheMouseWhenItsRejectedHitIsNoFarther) {
  CWorldPick pick(m_frame);
  pick.AddCandidate(reinterpret_cast<HMODEL>(uintptr_t(16)), kPlayer, 1.0f);
  CModelRecord* record = m_frame->m_candidates.Head();
  record->distance = 2.0f;
  m_frame->m_rejected.LinkNode(record, BTPL_LINK_BEFORE);
  m_frame->CheckPlayerMouseOver(1.5f);
  EXPECT_EQ(m_frame->m_playerMouseOver, 0u);
  m_frame->CheckPlayerMouseOver(2.0f);
  EXPECT_EQ(m_frame->m_playerMouseOver, kPlayer);
  pick.ReleaseRejected();
  m_frame->CheckPlayerMouseOver(2.0f);
  EXPECT_EQ(m_frame->m_playerMouseOver, 0u);
}

TEST_F(WorldFrameCursorTest, WithoutControlAClickIsAClickOnNothing) {
  GameUISetTarget(kWolf, false);
  s_sent.clear();
  EXPECT_EQ(CGWorldFrame::HandleClick(1, 0), 1);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_EQ(s_sent, std::vector<uint32_t>{uint32_t(CMSG_SET_SELECTION)});
}
