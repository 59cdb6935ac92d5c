/*
 * Drives frames through their script methods and checks both the script's view and the C++
 * objects. Results come out through script globals, read as text with Global, where a missing
 * value reads "nil". Calls that must fail go through Fails, which picks the message out of the
 * script table errors. Edges are results of layout, so tests settle it between changing a frame
 * and reading them.
 */
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "FrameScriptEvents.h"
#include "FrameXML.h"
#include "SimpleFrameRegistry.h"
#include "TestFrame.h"

namespace {

class ScriptMethodTest : public FrameTest {
protected:
  void SetUp() override {
    FrameTest::SetUp();
    // A sits at the origin with size 100 x 50, which keeps the expected edges easy to work out. B
    // has neither size nor anchor, and the child's name expands to AKid.
    Write("Interface\\AddOns\\S\\S.xml",
          "<Ui><Frame name='A'><Size><AbsDimension x='100' y='50'/></Size>"
          "<Anchors><Anchor point='BOTTOMLEFT'/></Anchors><Frames><Frame name='$parentKid'/></Frames></Frame>"
          "<Frame name='B'/></Ui>");
    FrameXMLLoadFile("Interface\\AddOns\\S\\S.xml", &m_status);
    CSimpleTop::LayoutUntilSettled();
  }
  // Runs code that must fail; returns the error message.
  std::string Fails(const std::string& code) {
    // Emptied first, so that errors[1] belongs to this run. If the code succeeds after all, the
    // result is "nil", which matches none of the expected messages.
    Run("errors = {}");
    EXPECT_FALSE(Run(code)) << code;
    Run("e = errors[1]");
    return Global("e");
  }
};

TEST_F(ScriptMethodTest, SizesAndEdgesInScriptUnits) {
  EXPECT_TRUE(Run("B:SetWidth(1024) B:SetHeight(384) w = B:GetWidth() stored = 1"));
  EXPECT_FLOAT_EQ(SimpleFrameRegistry_FindFrame("B", 0)->GetWidth(), 0.8f);
  EXPECT_EQ(Global("w"), "1024");
  EXPECT_TRUE(Run("A:SetScale(2) l = A:GetLeft() b = A:GetBottom() cx, cy = A:GetCenter() n = A:GetName()"));
  CSimpleTop::LayoutUntilSettled();
  EXPECT_TRUE(Run("r = A:GetRight() h = A:GetHeight() p = AKid:GetParent():GetName()"));
  EXPECT_EQ(Global("l"), "0");
  EXPECT_EQ(Global("r"), "100");  // twice as wide on screen, half back through the scale
  EXPECT_EQ(Global("h"), "50");
  EXPECT_EQ(Global("n"), "A");
  EXPECT_EQ(Global("p"), "A");
}

TEST_F(ScriptMethodTest, AnchorsByName) {
  EXPECT_TRUE(Run("B:SetPoint('TOPLEFT', 'A', 'BOTTOMRIGHT', 10, -5) B:SetWidth(10) B:SetHeight(10)"));
  CSimpleTop::LayoutUntilSettled();
  EXPECT_TRUE(Run("l = B:GetLeft() t = B:GetTop()"));
  // A's bottom right corner is (100, 0), so the offsets give 100 + 10 and 0 - 5.
  EXPECT_EQ(Global("l"), "110");
  EXPECT_EQ(Global("t"), "-5");
  // With the relative point left out, 10 is taken for its name and rejected.
  EXPECT_NE(Fails("B:SetPoint('TOPLEFT', 'A', 10, -5)").find("Unknown frame point"), std::string::npos);
  EXPECT_NE(Fails("B:SetPoint('', 'A')").find("Unknown frame point"), std::string::npos);
  EXPECT_NE(Fails("B:SetPoint('TOP', '')").find("Couldn't find frame named ''"), std::string::npos);
  EXPECT_NE(Fails("B:SetPoint('TOP', 'B')").find("Error: B is anchored to itself"), std::string::npos);
  // B still hangs on A from the first call, so this would close a loop. Once B's anchors are
  // cleared below, the same call succeeds.
  EXPECT_NE(Fails("A:SetAllPoints('B')").find("cycle"), std::string::npos);
  EXPECT_NE(Fails("B:SetPoint('TOP')").find("Usage: SetPoint"), std::string::npos);
  EXPECT_TRUE(Run("B:ClearAllPoints() A:SetAllPoints('B')"));
}

TEST_F(ScriptMethodTest, BadArgumentsAreScriptErrors) {
  struct {
    const char* code;
    const char* message;
  } const cases[] = {
      {"A:SetAlpha(2)", "Alpha must be in the range of 0.0 to 1.0"},
      {"A:SetAlpha(0/0)", "Alpha must be in the range of 0.0 to 1.0"},
      {"A:SetAlpha()", "Usage: SetAlpha(alpha)"},
      {"A:SetScale(0)", "Scale must be > 0"},
      {"A:SetScale(0/0)", "Scale must be > 0"},
      {"A:SetScale(1e300)", "Scale must be > 0"},
      {"A:SetFrameLevel('x')", "Usage: SetFrameLevel(level)"},
      {"A:RegisterEvent({})", "Usage: RegisterEvent(\"event\")"},
      {"A:EnableMouse()", "Usage: EnableMouse(0|1)"},
      {"A:SetMinResize(1)", "Usage: SetMinResize(minWidth, minHeight)"},
      {"A.Show()", "Attempt to find 'this' in non-table object (used '.' instead of ':' ?)"},
      {"A.Show({})", "no longer exists"},
  };
  for (const auto& c : cases) EXPECT_NE(Fails(c.code).find(c.message), std::string::npos) << c.code;
}

TEST_F(ScriptMethodTest, NumbersSaturateAndClamp) {
  EXPECT_TRUE(
      Run("A:SetFrameLevel(-5) l1 = A:GetFrameLevel() A:SetFrameLevel(1e300) l2 = A:GetFrameLevel() "
          "A:SetFrameLevel(0/0) l3 = A:GetFrameLevel() A:SetID(1e300) id = A:GetID() "
          "A:SetAlpha(0.5) a = A:GetAlpha()"));
  // Levels are held between 0 and 10000 and NaN counts as 0, while the ID stops at the largest
  // int32. Alpha is cut, not rounded: 0.5 * 255 = 127.5 gives 127.
  EXPECT_EQ(Global("l1"), "0");
  EXPECT_EQ(Global("l2"), "10000");
  EXPECT_EQ(Global("l3"), "0");
  EXPECT_EQ(Global("id"), "2147483647");
  EXPECT_EQ(SimpleFrameRegistry_FindFrame("A", 0)->m_alpha, 127);
}

TEST_F(ScriptMethodTest, FlagsAndEvents) {
  const char* names[] = {"PLAYER_TARGET_CHANGED"};
  FrameScript_SetEventNames(names, 1);
  EXPECT_TRUE(
      Run("A:RegisterForDrag('LeftButton', 'rightbutton') A:EnableMouse('true') A:EnableKeyboard(1) "
          "A:Hide() v = A:IsVisible() s = A:IsShown() kv = AKid:IsVisible() ks = AKid:IsShown() "
          "A:RegisterEvent('PLAYER_TARGET_CHANGED')"));
  CSimpleFrame* a = SimpleFrameRegistry_FindFrame("A", 0);
  // Bits 0 and 2, one per button; the button names match in any case.
  EXPECT_EQ(a->m_dragButtons, 5u);
  // Mouse plus the two keyboard bits. Switching the mouse off below takes 4 away and leaves 3.
  EXPECT_EQ(a->m_eventmask, 7u);
  // Hiding A makes its child invisible, but the child keeps its own shown flag, hence the single 1
  // at the end.
  EXPECT_EQ(Global("v") + Global("s") + Global("kv") + Global("ks"), "nilnilnil1");
  EXPECT_TRUE(Run("A:RegisterForDrag() A:EnableMouse(0) A:Show() v = A:IsVisible() kv = AKid:IsVisible()"));
  EXPECT_EQ(a->m_dragButtons, 0u);
  EXPECT_EQ(a->m_eventmask, 3u);
  EXPECT_EQ(Global("v") + Global("kv"), "11");
  // Drop the registration before the event names are taken away, as names is a local array.
  a->UnregisterAllScriptEvents();
  FrameScript_SetEventNames(nullptr, 0);
}

}  // namespace
