// The root's input as the program receives it: window records from an input source,
// turned into events by the scheduler's interactive context, which the root's
// handlers take (or pass on to handlers below them).
#include <string>

#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "Evt/EvtApi.h"
#include "Evt/EvtInput.h"
#include "FrameXML.h"
#include "Os/OsProp.h"
#include "SimpleFrameRegistry.h"
#include "TestFrame.h"
#include "TestInput.h"

namespace {

CSimpleTop* s_root = nullptr;
// What reached the handler below the root's.
std::string s_passed;

int32_t Below(const void*, void* param) {
  s_passed += std::to_string(reinterpret_cast<intptr_t>(param)) + ";";
  return 1;
}
int32_t OnInitialize(const void*, void*) {
  s_root = new CSimpleTop;
  for (int32_t id : {EVENT_ID_KEYDOWN, EVENT_ID_MOUSEMOVE, EVENT_ID_MOUSEDOWN, EVENT_ID_MOUSEWHEEL})
    EventRegisterEx(id, Below, reinterpret_cast<void*>(intptr_t(id)), 0.0f);
  return 1;
}
int32_t OnDestroy(const void*, void*) {
  delete s_root;
  s_root = nullptr;
  return 1;
}

class SchedulerInputTest : public FrameTest {
protected:
  void SetUp() override {
    static bool s_props = (PropInitialize(), true);
    (void)s_props;
    FrameTest::SetUp();
    // The root must be made on the context's turn to register its handlers there.
    delete m_top;
    m_top = nullptr;
    s_passed.clear();
    TestInputInstall(1024, 768);
    TestInput().cursorX = m_startX, TestInput().cursorY = m_startY;
    EvtInputSetScreenConversion(ScreenNormToDiagonal, ScreenDiagonalToNorm);
    IEvtSchedulerInitialize(1, 0);
    EvtSchedulerThreadBegin();
    m_context = EvtContextCreate(1, OnInitialize, OnDestroy, 1, 0);
    Turn();
    m_top = s_root;
    Run("seen = ''");
  }
  void TearDown() override {
    EventPostClose(m_context);
    Turn();
    IEvtSchedulerShutdown();
    while (EvtSchedulerThreadStep(0)) {
    }
    EvtSchedulerThreadEnd();
    IEvtSchedulerDestroy();
    EXPECT_EQ(s_root, nullptr);
    m_top = nullptr;
    TestInputUninstall();
    EvtInputSetScreenConversion(nullptr, nullptr);
    FrameTest::TearDown();
  }
  // Lets the context take its turns (window input, then idle and paint).
  void Turn() { TestInputTurn(); }
  void Load(const std::string& frames) {
    static int n = 0;
    std::string file = "Interface\\AddOns\\S\\S" + std::to_string(++n) + ".xml";
    Write(file, "<Ui>" + frames + "</Ui>");
    FrameXMLLoadFile(file.c_str(), &m_status);
    m_top->Update(0.0f);
  }
  // Window pixels of a 1024 x 768 window, rows from the top.
  void Send(int32_t kind, int32_t w0, int32_t x = 0, int32_t y = 0) { TestInputSend(kind, w0, x, y); }
  std::string Seen() {
    std::string s = Global("seen");
    Run("seen = ''");
    return s;
  }
  std::string Passed() {
    std::string s = s_passed;
    s_passed.clear();
    return s;
  }

  HEVENTCONTEXT m_context = 0;
  int32_t m_startX = 0, m_startY = 0;
};

const char kFrame[] =
    "<Frame name='P' enableKeyboard='true' movable='true' toplevel='true'><Size><AbsDimension x='200' y='200'/>"
    "</Size><Anchors><Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='100' y='100'/></Offset></Anchor>"
    "</Anchors><Scripts>"
    "<OnEnter>seen = seen .. 'enter;'</OnEnter><OnLeave>seen = seen .. 'leave;'</OnLeave>"
    "<OnMouseDown>seen = seen .. 'down' .. arg1 .. ';'</OnMouseDown>"
    "<OnMouseUp>seen = seen .. 'up' .. arg1 .. ';'</OnMouseUp>"
    "<OnMouseWheel>seen = seen .. 'wheel' .. arg1 .. ';'</OnMouseWheel>"
    "<OnKeyDown>seen = seen .. 'kd' .. arg1 .. ';'</OnKeyDown><OnKeyUp>seen = seen .. 'ku' .. arg1 .. ';'</OnKeyUp>"
    "<OnChar>seen = seen .. 'ch' .. arg1 .. ';'</OnChar>"
    "</Scripts></Frame>";

TEST_F(SchedulerInputTest, TheRootTakesWhatItsFramesTakeAndPassesTheRest) {
  Load(kFrame);
  // Onto the frame (pixel 200, 568 from the top is 200, 200 from the bottom).
  Send(OS_INPUT_MOUSE_MOVE, 0, 200, 568);
  Turn();
  EXPECT_EQ(Seen(), "enter;");
  EXPECT_EQ(Passed(), "");
  Send(OS_INPUT_MOUSE_DOWN, 1, 200, 568);
  Send(OS_INPUT_MOUSE_UP, 1, 200, 568);
  Send(OS_INPUT_KEY_DOWN, 'A');
  Send(OS_INPUT_CHAR, 'a');
  Send(OS_INPUT_KEY_UP, 'A');
  Send(OS_INPUT_MOUSE_WHEEL, -1, 200, 568);
  Turn();
  EXPECT_EQ(Seen(), "downLeftButton;upLeftButton;kdA;cha;kuA;wheel-1;");
  EXPECT_EQ(Passed(), "");
  // Off the frame: the move, the press and the wheel go on to the handler below.
  Send(OS_INPUT_MOUSE_MOVE, 0, 900, 100);
  Send(OS_INPUT_MOUSE_DOWN, 1, 900, 100);
  Send(OS_INPUT_MOUSE_WHEEL, 1, 900, 100);
  Turn();
  EXPECT_EQ(Seen(), "leave;");
  EXPECT_EQ(Passed(), "12;11;16;");
}

// The cursor stands at pixel (200, 568), inside the frame, before the root exists.
class PointerStartTest : public SchedulerInputTest {
protected:
  PointerStartTest() { m_startX = 200, m_startY = 568; }
};

TEST_F(PointerStartTest, ThePointerStartsWhereTheCursorIs) {
  // The root read the cursor at construction, so the first paint finds the frame
  // under it without any motion.
  EXPECT_NEAR(m_top->m_lastMouseEvent.x, 200.0f / 1024.0f, 1e-3f);
  EXPECT_NEAR(m_top->m_lastMouseEvent.y, 200.0f / 768.0f, 1e-3f);
  Load(kFrame);
  EXPECT_EQ(Seen(), "enter;");
  Send(OS_INPUT_MOUSE_WHEEL, 1, 0, 0);  // tested at the last position, not the wheel's
  Turn();
  EXPECT_EQ(Seen(), "wheel1;");
}

TEST_F(SchedulerInputTest, LayoutModeDragsWithAltHeld) {
  Load(kFrame);
  m_top->m_layoutMode = 1;
  Send(OS_INPUT_MOUSE_MOVE, 0, 200, 568);
  Send(OS_INPUT_KEY_DOWN, 2);  // Alt, held in the context's key state
  Send(OS_INPUT_MOUSE_DOWN, 1, 200, 568);
  Send(OS_INPUT_MOUSE_MOVE, 0, 250, 538);  // 50 right, 30 up
  Send(OS_INPUT_MOUSE_UP, 1, 250, 538);
  Send(OS_INPUT_MOUSE_MOVE, 0, 400, 400);
  Turn();
  EXPECT_EQ(Seen(), "enter;kdALT;leave;");  // neither the press nor the release reached it
  ASSERT_TRUE(Run("l, b = string.format('%d', P:GetLeft() + 0.5), string.format('%d', P:GetBottom() + 0.5)"));
  EXPECT_EQ(Global("l"), "150");
  EXPECT_EQ(Global("b"), "130");
  EXPECT_EQ(m_top->m_moveFrame, nullptr);
  // Without a modifier a press is an ordinary press.
  Send(OS_INPUT_KEY_UP, 2);
  Send(OS_INPUT_MOUSE_MOVE, 0, 200, 568);
  Send(OS_INPUT_MOUSE_DOWN, 1, 200, 568);
  Turn();
  EXPECT_EQ(Seen(), "kuALT;enter;downLeftButton;");
  // Ctrl near the top-right corner of a resizable frame sizes it from there.
  SimpleFrameRegistry_FindFrame("P", 0)->SetFrameFlag(CSimpleFrame::FLAG_RESIZABLE, true);
  Send(OS_INPUT_KEY_DOWN, 1);
  Send(OS_INPUT_MOUSE_DOWN, 1, 340, 448);
  Turn();
  EXPECT_EQ(m_top->m_moveKind, 1);
  EXPECT_EQ(m_top->m_movePoint, uint32_t(FRAMEPOINT_TOPRIGHT));
  Send(OS_INPUT_MOUSE_UP, 1, 340, 448);
  Send(OS_INPUT_KEY_UP, 1);
  Turn();
  EXPECT_EQ(m_top->m_moveFrame, nullptr);
}

}  // namespace
