/*
 * Tests moving and sizing frames with the pointer, started by script, by a press on a title region
 * or by a direct call on the root. A move begins at the last known pointer position, so tests call
 * Move first, start the move, and call Move again to drag. The root keeps the one frame being
 * moved together with its kind and point, and the tests read these fields next to the resulting
 * box in script units. Later tests cover finding toplevel frames, the owner's hooks, and input
 * method and relative motion events.
 */
#include <cmath>
#include <string>

#include "Base/Base.h"
#include "CSimpleFrame.h"
#include "CSimpleTitleRegion.h"
#include "CSimpleTop.h"
#include "FrameXML.h"
#include "SimpleFrameRegistry.h"
#include "SimpleInputEvents.h"
#include "TestFrame.h"

namespace {

class MovingTest : public FrameTest {
protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The mouse handlers below append to this string, so it has to exist before a press.
    Run("seen = ''");
  }
  // A frame of w x h script units with its bottom-left corner at (x, y).
  void Load(const char* name, int x, int y, int w, int h, const char* extra = "") {
    char text[1024];
    snprintf(text, sizeof(text),
             "<Ui><Frame name='%s' %s><Size><AbsDimension x='%d' y='%d'/></Size><Anchors><Anchor "
             "point='BOTTOMLEFT'><Offset><AbsDimension x='%d' y='%d'/></Offset></Anchor></Anchors><Scripts>"
             "<OnMouseDown>seen = seen .. 'down' .. this:GetName() .. ';'</OnMouseDown>"
             "<OnMouseUp>seen = seen .. 'up' .. this:GetName() .. ';'</OnMouseUp>"
             "</Scripts></Frame></Ui>",
             name, extra, w, h, x, y);
    // Keeps file names distinct over the whole run, not just within a test.
    static int n = 0;
    std::string file = "Interface\\AddOns\\M\\M" + std::to_string(++n) + ".xml";
    Write(file, text);
    FrameXMLLoadFile(file.c_str(), &m_status);
    // Settles the layout, so the frame has its rectangle before a test points at it.
    m_top->Update(0.0f);
  }
  static CSimpleFrame* Find(const char* name) { return SimpleFrameRegistry_FindFrame(name, 0); }
  // Pointer at script units of the 1024 x 768 screen.
  void Move(float x, float y) {
    EVENT_DATA_MOUSE e = {};
    e.x = x / 1024.0f;
    e.y = y / 768.0f;
    m_top->OnMouseMove(&e);
  }
  // A left-button press or release where the pointer is.
  int Button(bool down, uint32_t held = 0) {
    // Starts from the root's last mouse event, so the press lands where the latest Move left the
    // pointer.
    EVENT_DATA_MOUSE e = m_top->m_lastMouseEvent;
    e.button = 1;
    e.buttonState = held;
    return down ? m_top->OnMouseDown(&e) : m_top->OnMouseUp(&e);
  }
  // "left,bottom,width,height" in whole script units.
  std::string Box(const char* name) {
    // %d drops the fraction, so 0.5 is added to round to the nearest unit: a left edge of 149.9996
    // prints as 150 and not 149.
    Run(std::string("local f = ") + name +
        " box = string.format('%d,%d,%d,%d', f:GetLeft() + 0.5, f:GetBottom() + 0.5, "
        "f:GetRight() - f:GetLeft() + 0.5, f:GetTop() - f:GetBottom() + 0.5)");
    return Global("box");
  }
  std::string Seen() {
    std::string s = Global("seen");
    Run("seen = ''");
    return s;
  }
};

TEST_F(MovingTest, ScriptMoveFollowsThePointerAcrossReleasesUntilStopped) {
  Load("M", 100, 100, 200, 100, "movable='true'");
  Move(150, 150);
  ASSERT_TRUE(Run("M:StartMoving()"));
  EXPECT_EQ(m_top->m_moveFrame, Find("M"));
  // Starting the move already marks the frame as placed by the user, before any motion.
  EXPECT_TRUE(Run("assert(M:IsUserPlaced())"));
  // The pointer goes 50 right and 20 down, so the corner goes from (100, 100) to (150, 80) and the
  // size stays.
  Move(200, 130);
  EXPECT_EQ(Box("M"), "150,80,200,100");
  // A release does not end a script's move; the frame under the pointer is not
  // re-evaluated meanwhile.
  EXPECT_EQ(Button(true, 1), 0);
  EXPECT_EQ(Button(false), 0);
  EXPECT_EQ(m_top->m_moveFrame, Find("M"));
  // Only the moved frame stops the move.
  Load("Other", 600, 600, 10, 10, "movable='true'");
  // Neither call is an error, but Other can't stop M's move or take it over while it runs.
  ASSERT_TRUE(Run("Other:StopMovingOrSizing() Other:StartMoving()"));
  EXPECT_EQ(m_top->m_moveFrame, Find("M"));
  ASSERT_TRUE(Run("M:StopMovingOrSizing()"));
  EXPECT_EQ(m_top->m_moveFrame, nullptr);
  Move(300, 300);
  EXPECT_EQ(Box("M"), "150,80,200,100");
}

TEST_F(MovingTest, ScriptSizingDragsTheNamedPointWithinTheLimits) {
  Load("S", 100, 100, 200, 100, "resizable='true'");
  // Puts the pointer on the bottom-right corner, which StartSizing drags when no point is named.
  Move(300, 100);
  ASSERT_TRUE(Run("S:SetMaxResize(250, 150) S:StartSizing()"));  // BOTTOMRIGHT
  // The pointer asks for 300 x 120. The width stops at the limit of 250 and the height of 120 is
  // within 150. The top-left corner stays, so the bottom drops to 80.
  Move(400, 80);
  EXPECT_EQ(Box("S"), "100,80,250,120");
  // A maximum of 0 means no limit, which lets the width grow past 250 to 270 below.
  ASSERT_TRUE(Run("S:StopMovingOrSizing() S:SetMaxResize(0, 0) S:StartSizing('TOPLEFT')"));
  // The bottom-right corner stays at (350, 80) while the left edge goes to 80 and the top to 210.
  Move(380, 90);  // 20 left, 10 up
  EXPECT_EQ(Box("S"), "80,80,270,130");
  // An unknown point name isn't an error; it falls back to the default corner.
  ASSERT_TRUE(Run("S:StopMovingOrSizing() S:StartSizing('nowhere')"));
  EXPECT_EQ(m_top->m_movePoint, uint32_t(FRAMEPOINT_BOTTOMRIGHT));
}

TEST_F(MovingTest, ScriptErrorsLeaveNothingMoving) {
  Load("Fixed", 0, 0, 10, 10);
  EXPECT_FALSE(Run("Fixed:StartMoving()"));
  EXPECT_FALSE(Run("Fixed:StartSizing()"));
  // Script errors are collected in the global `errors` in the order they occur, so the two failed
  // calls above are entries 1 and 2.
  EXPECT_TRUE(Run("assert(string.find(errors[1], 'Frame Fixed is not movable'))"));
  EXPECT_TRUE(Run("assert(string.find(errors[2], 'Frame Fixed is not resizable'))"));
  EXPECT_EQ(m_top->m_moveFrame, nullptr);
  // Stopping a frame that isn't being moved is allowed.
  EXPECT_TRUE(Run("Fixed:StopMovingOrSizing()"));
}

TEST_F(MovingTest, AFrameSizedByItsAnchorsKeepsItsSizeWhenMoved) {
  Load("Box", 100, 100, 200, 100);
  // Written by hand because Load always gives a frame a Size, and here the size must come from the
  // two anchors alone.
  Write("Interface\\AddOns\\M\\Anchored.xml",
        "<Ui><Frame name='Filled' movable='true'><Anchors><Anchor point='TOPLEFT' relativeTo='Box'/>"
        "<Anchor point='BOTTOMRIGHT' relativeTo='Box'/></Anchors></Frame></Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\M\\Anchored.xml", &m_status);
  m_top->Update(0.0f);
  ASSERT_EQ(Box("Filled"), "100,100,200,100");
  Move(0, 0);
  ASSERT_TRUE(Run("Filled:StartMoving()"));
  // The frame shifts by (10, 20). Its width and height must survive although no explicit size was
  // ever set.
  Move(10, 20);
  EXPECT_EQ(Box("Filled"), "110,120,200,100");
}

TEST_F(MovingTest, HidingDisablingOrDestroyingStopsTheMove) {
  enum { HIDE, NO_MOUSE, DESTROY };
  // All three ways must clear the root's pointer to the frame, or the next mouse move would use
  // it.
  for (int how : {HIDE, NO_MOUSE, DESTROY}) {
    Load("M", 100, 100, 200, 100, "movable='true'");
    ASSERT_TRUE(Run("M:StartMoving()"));
    const char* script = how == HIDE ? "M:Hide()" : how == NO_MOUSE ? "M:EnableMouse(0)" : "";
    // The script is empty for DESTROY, where the delete below does the work.
    EXPECT_TRUE(Run(script));
    if (how == DESTROY) delete Find("M");
    EXPECT_EQ(m_top->m_moveFrame, nullptr) << how;
    Move(500, 500);  // would step a dead frame
    // Frees the name M for the next round. After DESTROY there is nothing left to find.
    if (CSimpleFrame* f = Find("M")) delete f;
  }
}

TEST_F(MovingTest, TitleRegionPressMovesAMovableFrameUntilTheRelease) {
  Load("T", 100, 100, 200, 100, "movable='true'");
  CSimpleFrame* t = Find("T");
  // The strip along the top 20 units of the frame (the frame owns and deletes it).
  CSimpleTitleRegion* title = new CSimpleTitleRegion(t);
  title->SetPoint(FRAMEPOINT_TOPLEFT, t, FRAMEPOINT_TOPLEFT, 0.0f, 0.0f, false);
  // Turns 20 script units into layout units, where the screen is 0.8 wide: about -0.0156. The
  // strip runs from the frame's top edge down to that offset.
  title->SetPoint(FRAMEPOINT_BOTTOMRIGHT, t, FRAMEPOINT_TOPRIGHT, 0.0f, -20.0f / 1024.0f * 0.8f, true);
  // The strip needs a resolved rectangle before presses can be tested against it.
  CSimpleTop::LayoutUntilSettled();
  t->m_titleRegion = title;
  Move(150, 150);  // below the strip: an ordinary press
  Button(true, 1);
  Button(false);
  EXPECT_EQ(Seen(), "downT;upT;");
  // The frame spans 100 to 200 vertically, so the strip is 180 to 200 and this point is inside it.
  Move(150, 190);
  EXPECT_EQ(Button(true, 1), 0);
  EXPECT_EQ(m_top->m_moveKind, 2);
  Move(170, 200);
  // Unlike a script's move, one begun on the title region ends with the button's release.
  EXPECT_EQ(Button(false), 0);
  EXPECT_EQ(m_top->m_moveFrame, nullptr);
  EXPECT_EQ(Seen(), "");  // neither the press nor the release reached the frame
  EXPECT_EQ(Box("T"), "120,110,200,100");
  // Not movable: the title region is an ordinary part of the frame.
  t->SetFrameFlag(CSimpleFrame::FLAG_MOVABLE, false);
  // The frame now reaches up to 210, so this point lies in the strip again, and the press still
  // goes to the frame.
  Move(150, 205);
  Button(true, 1);
  Button(false);
  EXPECT_EQ(Seen(), "downT;upT;");
}

TEST_F(MovingTest, LayoutSizingPicksThePointByQuarters) {
  Load("Q", 0, 0, 400, 400, "resizable='true'");
  CSimpleFrame* q = Find("Q");
  CRect r;
  ASSERT_TRUE(q->GetRect(&r));
  // The outer quarters include their borders: exactly 0.25 across is still LEFT and exactly 0.75
  // is already RIGHT. A point in the middle half both ways gives CENTER.
  struct Case {
    float fx, fy;  // fractions of the frame
    uint32_t point;
  } const cases[] = {
      {0.1f, 0.1f, FRAMEPOINT_BOTTOMLEFT},  {0.25f, 0.5f, FRAMEPOINT_LEFT},  {0.1f, 0.9f, FRAMEPOINT_TOPLEFT},
      {0.5f, 0.2f, FRAMEPOINT_BOTTOM},      {0.5f, 0.5f, FRAMEPOINT_CENTER}, {0.5f, 0.75f, FRAMEPOINT_TOP},
      {0.9f, 0.1f, FRAMEPOINT_BOTTOMRIGHT}, {0.75f, 0.5f, FRAMEPOINT_RIGHT}, {0.9f, 0.9f, FRAMEPOINT_TOPRIGHT},
  };
  for (const Case& c : cases) {
    float x = r.minx + (r.maxx - r.minx) * c.fx, y = r.miny + (r.maxy - r.miny) * c.fy;
    ASSERT_EQ(m_top->StartMovingOrSizingAt(q, 1, x, y, true), 1);
    EXPECT_EQ(m_top->m_movePoint, c.point) << c.fx << "," << c.fy;
    // A running move would block the next case from starting its own.
    m_top->StopMovingOrSizing();
  }
  // Moving, as opposed to sizing, uses CENTER wherever the frame is grabbed, here at its
  // bottom-left corner.
  ASSERT_EQ(m_top->StartMovingOrSizingAt(q, 1, r.minx, r.miny, false), 1);
  EXPECT_EQ(m_top->m_movePoint, uint32_t(FRAMEPOINT_CENTER));
}

TEST_F(MovingTest, TheToplevelFrameUnderThePointerIsFound) {
  Load("Top", 0, 0, 300, 300, "toplevel='true'");
  Write("Interface\\AddOns\\M\\Child.xml",
        "<Ui><Frame name='Kid' parent='Top'><Size><AbsDimension x='50' y='50'/></Size>"
        "<Anchors><Anchor point='BOTTOMLEFT'/></Anchors></Frame>"
        "<Frame name='Loose'><Size><AbsDimension x='50' y='50'/></Size><Anchors><Anchor point='BOTTOMLEFT'>"
        "<Offset><AbsDimension x='500' y='500'/></Offset></Anchor></Anchors></Frame></Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\M\\Child.xml", &m_status);
  m_top->Update(0.0f);
  CFrameStrata* medium = m_top->m_strata[FRAME_STRATA_MEDIUM];
  // Positions are in layout units, about 0.00078 per script unit. Thus 0.01 is unit 13, inside
  // Kid, while 0.2 is unit 256, inside Top but outside Kid. 0.42 is about unit 538, inside Loose.
  EXPECT_EQ(medium->FindToplevelFrameAt(0.01f, 0.01f), Find("Top"));  // through the child
  EXPECT_EQ(medium->FindToplevelFrameAt(0.2f, 0.2f), Find("Top"));
  EXPECT_EQ(medium->FindToplevelFrameAt(0.42f, 0.42f), nullptr);  // no toplevel ancestor
  EXPECT_EQ(medium->FindToplevelFrameAt(0.7f, 0.1f), nullptr);
}

// The hooks are plain functions without access to the fixture, so their answers and results go
// through file-level variables.
int32_t s_hookAnswer = 0;
int32_t s_hookCalls = 0;
int32_t PressHook(const CMouseEvent& e) {
  ++s_hookCalls;
  EXPECT_EQ(e.m_type, uint32_t(SIMPLE_TYPE_MOUSEDOWN));
  return s_hookAnswer;
}
CSizeEvent s_size;
// Copies the event so that the test can read it after the call has returned.
void SizeHook(const CSizeEvent& e) { s_size = e; }

TEST_F(MovingTest, OwnerHooksSeePressesAndWindowSizes) {
  Load("H", 0, 0, 100, 100);
  m_top->m_mouseDownHook = PressHook;
  Move(50, 50);
  // A nonzero answer consumes the press: the frame logs nothing, yet the root still reports it as
  // taken. With 0 the press goes on to the frame.
  s_hookAnswer = 1;
  EXPECT_EQ(Button(true, 1), 0);
  EXPECT_EQ(Seen(), "");
  s_hookAnswer = 0;
  EXPECT_EQ(Button(true, 1), 0);
  EXPECT_EQ(Seen(), "downH;");
  EXPECT_EQ(s_hookCalls, 2);
  m_top->m_sizeHook = SizeHook;
  EVENT_DATA_SIZE size = {800, 600};
  EXPECT_EQ(m_top->OnDisplaySizeChanged(&size), 1);  // never consumed
  EXPECT_EQ(s_size.m_type, uint32_t(SIMPLE_TYPE_SIZE));
  EXPECT_EQ(s_size.w, 800);
  EXPECT_EQ(s_size.h, 600);
}

TEST_F(MovingTest, InputMethodAndRelativeMotionReachTheBaseFrameUntaken) {
  Load("R", 200, 200, 100, 100, "enableKeyboard='true'");
  EVENT_DATA_IME ime = {{1, 2, 3, 4}};
  // R accepts keys, but the input method event still comes back untaken.
  EXPECT_EQ(m_top->OnIme(&ime), 1);
  EVENT_DATA_MOUSE rel = {};
  rel.mode = 1;
  EXPECT_EQ(m_top->OnMouseMoveRelative(&rel), 1);  // no focus
  // Gives R the pointer focus, which decides who gets relative motion.
  Move(250, 250);
  rel.time = 777;
  EXPECT_EQ(m_top->OnMouseMoveRelative(&rel), 0);  // the focus has it, whatever it answers
  EXPECT_EQ(m_top->m_lastInputTick, 777u);
}

}  // namespace
