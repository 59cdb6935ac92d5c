/*
 * Checks how frames are loaded from XML, named, ordered by strata and level, shown, updated and
 * deleted. Some tests load markup and look frames up by name; others build frames on the stack,
 * where children are declared after their parent and so are destroyed before it. Level changes
 * move a frame between the per-level lists of its strata, and the root's PrepareStrata closes gaps
 * in them. Released frames stay in those lists until the root's next Update.
 */
#include "CSimpleFrame.h"

#include <vector>

#include "CSimpleTop.h"
#include "FrameXML.h"
#include "SimpleFrameRegistry.h"
#include "TestFrame.h"

namespace {

CSimpleFrame* Find(const char* name) { return SimpleFrameRegistry_FindFrame(name, 0); }

// Walks every allocated level, empty ones included, so the total does not depend on whether gaps
// have been closed. Each frame is expected in one list.
uint32_t CountFrames(const CSimpleTop* top) {
  uint32_t n = 0;
  for (const CFrameStrata* strata : top->m_strata) {
    for (uint32_t level = 0; level < strata->m_levels.Count(); ++level) n += strata->m_levels[level]->frames.Count();
  }
  return n;
}

TEST_F(FrameTest, ParentNamesExpand) {
  Write("Interface\\AddOns\\N\\N.xml",
        "<Ui><Frame name='Bag'><Frames><Frame><Frames><Frame name='$parentButton'/></Frames></Frame></Frames></Frame>"
        "<Frame name='$PARENTButton'/><Frame name='Bag'/></Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\N\\N.xml", &m_status);
  // The direct parent has no name, so $parent takes the nearest named ancestor, Bag. At the top
  // level it takes the root's name, Top, and upper case works too.
  ASSERT_NE(Find("BagButton"), nullptr) << Messages();
  EXPECT_NE(Find("TopButton"), nullptr);
  // Each nesting step adds one level: Bag 0, the unnamed frame 1, the button 2.
  EXPECT_EQ(Find("BagButton")->m_level, 2);
  EXPECT_TRUE(Run("n = TopButton:GetName()"));
  EXPECT_EQ(Global("n"), "TopButton");
  EXPECT_EQ(Messages(), "1:Frame named 'Bag' already registered;");
}

TEST_F(FrameTest, AttributesAreBroughtIntoRange) {
  Write("Interface\\AddOns\\P\\P.xml",
        "<Ui><Frame name='Base' frameLevel='4'><Frames>"
        "<Frame name='Zero' frameLevel='0' alpha='1.5' id='-3'/><Frame name='Half' alpha='0.5' id='7'/>"
        "<Frame name='None' alpha='-1' frameStrata='DIALOG' enableKeyboard='true'/>"
        "<Frame name='Huge' frameLevel='99999999' frameStrata='nowhere'/>"
        "</Frames></Frame></Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\P\\P.xml", &m_status);
  // Level 0 is refused with a message, and the frame keeps its default of one above its parent: 4
  // + 1.
  EXPECT_EQ(Find("Zero")->m_level, 5);
  EXPECT_EQ(Find("Zero")->m_alpha, 255);
  EXPECT_EQ(Find("Zero")->m_id, 0);
  // 0.5 * 255 is 127.5, cut to 127. Values outside 0 to 1 end at 0 or 255.
  EXPECT_EQ(Find("Half")->m_alpha, 127);
  EXPECT_EQ(Find("Half")->m_id, 7);
  EXPECT_EQ(Find("None")->m_alpha, 0);
  EXPECT_EQ(Find("None")->m_strata, uint32_t(FRAME_STRATA_DIALOG));
  EXPECT_EQ(Find("None")->m_eventmask, (1u << SIMPLE_EVENT_KEY) | (1u << SIMPLE_EVENT_CHAR));
  // Too high a level is capped and an unknown strata falls back to MEDIUM, both without a message,
  // as the last check shows.
  EXPECT_EQ(Find("Huge")->m_level, CSimpleFrame::kMaxLevel);
  EXPECT_EQ(Find("Huge")->m_strata, uint32_t(FRAME_STRATA_MEDIUM));
  EXPECT_EQ(Messages(), "1:Unknown frame level: 0;");
}

TEST_F(FrameTest, HandlersAndVisibilityDuringLoading) {
  Write("Interface\\AddOns\\H\\H.xml",
        "<Ui><Frame name='Tmpl' virtual='true'><Scripts><OnShow>shown = 'template'</OnShow></Scripts></Frame>"
        "<Frame name='Child' inherits='Tmpl'><Scripts><OnShow>shown = 'element'</OnShow>"
        "<OnLoad>loaded = (loaded or '') .. this:GetName()</OnLoad><OnEnter>x = 1</OnEnter></Scripts></Frame>"
        "<Frame name='Hidden' hidden='true'><Scripts><OnShow>hiddenShown = 1</OnShow><OnHide>hiddenHid = 1</OnHide>"
        "</Scripts></Frame>"
        "<Frame><Scripts><OnLoad>anon = 1</OnLoad></Scripts></Frame></Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\H\\H.xml", &m_status);
  // The element's own handler replaces the one from its template.
  EXPECT_EQ(Global("shown"), "element");
  // A frame that is hidden from the start runs neither OnShow nor OnHide while loading.
  EXPECT_EQ(Global("hiddenShown"), "nil");
  EXPECT_EQ(Global("hiddenHid"), "nil");
  EXPECT_EQ(Global("anon"), "nil");
  // Having an OnEnter handler is enough to turn on mouse events; the markup never asks for them.
  EXPECT_EQ(Find("Child")->m_eventmask, 1u << SIMPLE_EVENT_MOUSE);
  EXPECT_EQ(Find("Hidden")->m_visible, 0u);
  EXPECT_EQ(Messages(), "1:An unnamed frame cannot have a 'Scripts' element;");
}

TEST_F(FrameTest, LevelsShiftWithinTheStrata) {
  CSimpleFrame parent(nullptr);
  parent.SetFrameLevel(2, false);
  CSimpleFrame same(&parent), other(&parent);
  other.SetFrameStrata(FRAME_STRATA_HIGH);
  EXPECT_EQ(same.m_level, 3);
  parent.SetFrameLevel(5, true);
  // The parent moved by 3, and so does a child in the same strata: 3 + 3 = 6. The child in HIGH
  // stays at 3.
  EXPECT_EQ(same.m_level, 6);
  EXPECT_EQ(other.m_level, 3);
  parent.SetFrameStrata(FRAME_STRATA_LOW);
  // Unlike a level shift, a strata change takes along children that were in a different strata.
  EXPECT_EQ(other.m_strata, uint32_t(FRAME_STRATA_LOW));
  parent.SetFrameAlpha(128);
  EXPECT_EQ(other.m_alpha, 128);
}

TEST_F(FrameTest, HiddenParentThenShown) {
  CSimpleFrame parent(nullptr);
  parent.m_shown = 0;
  parent.Hide();
  CSimpleFrame child(&parent);
  // Shown is the child's own wish, visible also needs every parent visible. A child made under a
  // hidden parent is therefore shown but not visible, and appears when the parent does.
  EXPECT_EQ(child.m_shown, 1u);
  EXPECT_EQ(child.m_visible, 0u);
  parent.m_shown = 1;
  EXPECT_TRUE(parent.Show());
  EXPECT_EQ(child.m_visible, 1u);
}

TEST_F(FrameTest, RootUpdatesAndDeletesReleasedFrames) {
  Write("Interface\\AddOns\\U\\U.xml",
        "<Ui><Frame name='Ticker'><Scripts><OnUpdate>ticks = (ticks or 0) + 1 last = arg1</OnUpdate></Scripts>"
        "</Frame><Frame name='Doomed'><Frames><Frame name='DoomedChild'/></Frames></Frame></Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\U\\U.xml", &m_status);
  m_top->Update(0.25f);
  EXPECT_EQ(Global("ticks"), "1");
  EXPECT_EQ(Global("last"), "0.25");
  // arg1 exists just for the duration of the handler, so it is gone once Update returns.
  EXPECT_EQ(Global("arg1"), "nil");
  // A released child deleted with its released parent is deleted once.
  Find("DoomedChild")->Release();
  Find("Doomed")->Release();
  // The name is freed at release, while the frame itself waits for the next Update. That is why
  // the count taken below still includes both frames.
  EXPECT_EQ(Find("Doomed"), nullptr);
  uint32_t before = CountFrames(m_top);
  m_top->Update(0.5f);
  EXPECT_EQ(CountFrames(m_top), before - 2);
  EXPECT_EQ(m_top->m_destroyList.Count(), 0u);
  EXPECT_EQ(Global("ticks"), "2");
}

TEST_F(FrameTest, LevelsGrowAndCompact) {
  CFrameStrata* background = m_top->m_strata[FRAME_STRATA_BACKGROUND];
  CSimpleFrame a(nullptr);
  a.SetFrameStrata(FRAME_STRATA_BACKGROUND);
  a.SetFrameLevel(5, false);
  // Level 5 needs the slots 0 to 5.
  EXPECT_EQ(background->m_levels.Count(), 6u);
  EXPECT_EQ(background->m_levelCount, 6u);
  m_top->PrepareStrata();
  EXPECT_EQ(a.m_level, 0);
  EXPECT_EQ(background->m_levelCount, 1u);
  // [A, _, _, B, _, C] becomes [A, B, _, C] in one pass.
  CSimpleFrame b(nullptr), c(nullptr);
  for (CSimpleFrame* f : {&b, &c}) f->SetFrameStrata(FRAME_STRATA_BACKGROUND);
  b.SetFrameLevel(3, false);
  c.SetFrameLevel(5, false);
  m_top->PrepareStrata();
  // Just the first gap is closed in a pass: levels 1 and 2 go away, so B moves from 3 to 1 and C
  // from 5 to 3. The gap before C remains, leaving four levels.
  EXPECT_EQ(a.m_level, 0);
  EXPECT_EQ(b.m_level, 1);
  EXPECT_EQ(c.m_level, 3);
  EXPECT_EQ(background->m_levelCount, 4u);
}

TEST_F(FrameTest, EnumerationWalksLevelsInOrderUntilACallAnswersZero) {
  CFrameStrata* low = m_top->m_strata[FRAME_STRATA_LOW];
  CSimpleFrame a(nullptr), b(nullptr), c(nullptr);
  for (CSimpleFrame* f : {&a, &b, &c}) f->SetFrameStrata(FRAME_STRATA_LOW);
  a.SetFrameLevel(2, false);
  c.Hide();  // hidden frames are walked too
  struct Walk {
    std::vector<CSimpleFrame*> seen;
    size_t stopAt = 99;
  } walk;
  auto visit = [](CSimpleFrame* frame, void* param) -> int32_t {
    Walk* w = static_cast<Walk*>(param);
    w->seen.push_back(frame);
    // A nonzero answer continues the walk. With stopAt 2 the first call gives 1 < 2 and goes on,
    // the second gives 2 < 2 and stops.
    return w->seen.size() < w->stopAt;
  };
  EXPECT_EQ(low->EnumerateFrames(visit, &walk), 1);
  // b and c share level 0 and come in the order they joined the strata; a follows from level 2.
  EXPECT_EQ(walk.seen, (std::vector<CSimpleFrame*>{&b, &c, &a}));
  walk = Walk{{}, 2};
  EXPECT_EQ(low->EnumerateFrames(visit, &walk), 0);
  EXPECT_EQ(walk.seen.size(), 2u);
  walk = Walk{};
  // A walk with no frames counts as completed and returns 1.
  EXPECT_EQ(m_top->m_strata[FRAME_STRATA_HIGH]->EnumerateFrames(visit, &walk), 1);
  EXPECT_TRUE(walk.seen.empty());
}

TEST_F(FrameTest, OverlappedToplevelFramesRise) {
  CSimpleFrame low(nullptr), high(nullptr), apart(nullptr);
  for (CSimpleFrame* f : {&low, &high, &apart}) {
    f->SetWidth(0.2f);
    f->SetHeight(0.2f);
  }
  // low covers 0 to 0.2 and high 0.1 to 0.3 on both axes, so they share a square of 0.1. Overlap
  // is judged on laid-out rectangles, so layout must settle before anything is raised.
  low.SetPoint(FRAMEPOINT_BOTTOMLEFT, m_top, FRAMEPOINT_BOTTOMLEFT, 0.0f, 0.0f, true);
  high.SetPoint(FRAMEPOINT_BOTTOMLEFT, m_top, FRAMEPOINT_BOTTOMLEFT, 0.1f, 0.1f, true);
  apart.SetPoint(FRAMEPOINT_TOPRIGHT, m_top, FRAMEPOINT_TOPRIGHT, 0.0f, 0.0f, true);
  CSimpleTop::LayoutUntilSettled();
  CSimpleFrame child(&low);
  // Shifting with children puts child at level 2.
  low.SetFrameLevel(1, true);
  high.SetFrameLevel(3, false);
  apart.SetFrameFlag(CSimpleFrame::FLAG_TOPLEVEL, true);
  low.SetFrameFlag(CSimpleFrame::FLAG_TOPLEVEL, true);
  apart.Raise();
  EXPECT_EQ(apart.m_level, 0);  // nothing overlaps it
  child.Raise();                // the toplevel ancestor rises, children with it
  // high is at 3, so low goes one above it to 4. That is a shift of 3, which takes child from 2 to
  // 5.
  EXPECT_EQ(low.m_level, 4);
  EXPECT_EQ(child.m_level, 5);
}

}  // namespace
