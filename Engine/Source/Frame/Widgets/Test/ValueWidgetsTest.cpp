/*
 * Drives status bars, sliders and scroll frames by script and by simulated pointer, then compares
 * the handlers' log with the expected calls. Sized builds a widget whose OnValueChanged appends
 * its rounded value to `seen`, so the log shows how often a handler ran as well as with what. The
 * handlers need `seen` and R, which SetUp defines before a test loads its widgets. Tests empty
 * `seen` again just before the steps they check.
 */
#include <string>

#include "CSimpleScrollFrame.h"
#include "CSimpleSlider.h"
#include "CSimpleStatusBar.h"
#include "WidgetTestSupport.h"

namespace {

class ValueWidgets : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // Values to three decimals: layout units are floats.
    Run("seen = '' function R(v) return math.floor(v * 1000 + 0.5) / 1000 end");
  }
  // Empties the error list first, so the message returned belongs to this code and not to an
  // earlier failure. The code is expected to fail.
  std::string Error(const char* code) {
    Run("errors = {}");
    EXPECT_FALSE(Run(code)) << code;
    Run("e = errors[1] or ''");
    return Global("e");
  }
  // The widget's bottom left corner is at (100, 100), so a size of 20 x 200 covers x 100 to 120
  // and y 100 to 300. The pointer positions in the drag test rely on this. Text beyond the buffer
  // would be cut off.
  static std::string Sized(const char* tag, const char* name, const char* attributes, int w, int h,
                           const char* inside = "") {
    char text[4096];
    snprintf(text, sizeof(text),
             "<%s name='%s' %s><Size><AbsDimension x='%d' y='%d'/></Size><Anchors><Anchor point='BOTTOMLEFT'>"
             "<Offset><AbsDimension x='100' y='100'/></Offset></Anchor></Anchors>%s"
             "<Scripts><OnValueChanged>seen = seen .. R(arg1) .. ';'</OnValueChanged></Scripts></%s>",
             tag, name, attributes, w, h, inside, tag);
    return text;
  }
};

TEST_F(ValueWidgets, StatusBarValues) {
  Load(Sized("StatusBar", "B", "minValue='0' maxValue='100' defaultValue='25'", 200, 20));
  auto* bar = static_cast<CSimpleStatusBar*>(Find("B"));
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->GetFillFraction(), 0.25f);
  // 150 is clamped to 100 and reported once; setting 100 again changes nothing and is silent.
  Run("seen = '' B:SetValue(150) B:SetValue(100) v = B:GetValue()");
  EXPECT_EQ(Global("seen"), "100;");
  // The new range reports the value again even though 30 still fits in it.
  Run("seen = '' B:SetValue(30) B:SetMinMaxValues(0, 50)");
  EXPECT_EQ(Global("seen"), "30;30;");
  // Widening the range reports 30, the set reports 80, and narrowing to 50 clamps 80 and reports
  // 50.
  Run("seen = '' B:SetMinMaxValues(0, 100) B:SetValue(80) B:SetMinMaxValues(0, 50) lo, hi = B:GetMinMaxValues()");
  EXPECT_EQ(Global("seen"), "30;80;50;");
  EXPECT_EQ(Global("hi"), "50");
  // A range of no width gives a fraction of 0, with no division by max - min.
  Run("B:SetMinMaxValues(5, 5)");
  EXPECT_FLOAT_EQ(bar->GetFillFraction(), 0.0f);
  // Bad ranges change nothing.
  for (const char* code : {"B:SetMinMaxValues(3, 1)", "B:SetMinMaxValues(0/0, 1)", "B:SetMinMaxValues(1)"})
    EXPECT_NE(Error(code).find("Usage: SetMinMaxValues(min, max)"), std::string::npos) << code;
  EXPECT_NE(Error("B:SetValue('x')").find("Usage: SetValue(value)"), std::string::npos);
  EXPECT_FLOAT_EQ(bar->m_min, 5.0f);
  EXPECT_FLOAT_EQ(bar->m_max, 5.0f);
}

TEST_F(ValueWidgets, StatusBarXML) {
  // A default value without a range is dropped, so the bar has no value; a reversed range is
  // reported while loading.
  Load(Sized("StatusBar", "D", "defaultValue='25'", 200, 20) +
       Sized("StatusBar", "R", "minValue='9' maxValue='1'", 1, 1));
  auto* bar = static_cast<CSimpleStatusBar*>(Find("D"));
  EXPECT_FALSE(bar->m_barFlags & CSimpleStatusBar::BAR_VALUE);
  Run("seen = '' D:SetValue(3)");  // no range yet: ignored
  EXPECT_EQ(Global("seen"), "");
  EXPECT_NE(Messages().find("invalid range 9 to 1"), std::string::npos) << Messages();
}

TEST_F(ValueWidgets, SliderValues) {
  Load(Sized("Slider", "S", "", 20, 200));
  auto* slider = static_cast<CSimpleSlider*>(Find("S"));
  ASSERT_TRUE(slider);
  Run("S:SetValue(5)");  // before a range: ignored, and not brought back by one
  Run("S:SetMinMaxValues(0, 10) v = S:GetValue()");
  EXPECT_EQ(Global("v"), "0");
  EXPECT_EQ(Global("seen"), "");
  // Values go to the nearest step: 10 / 4 is 2.5, which rounds up to 3 steps, or 12, even though
  // the maximum is 10. Below, 1 / 4 rounds down to 0.
  Run("S:SetValueStep(4) S:SetValue(10) v = S:GetValue()");
  EXPECT_EQ(Global("v"), "12");
  Run("seen = '' S:SetValue(12) S:SetValue(1)");
  EXPECT_EQ(Global("seen"), "0;");
  // A step of 0 turns rounding off, so 3.5 stays. Neither the repeated value nor the unchanged
  // range is reported.
  Run("S:SetValueStep(0) seen = '' S:SetValue(3.5) S:SetValue(3.5) S:SetMinMaxValues(0, 10)");
  EXPECT_EQ(Global("seen"), "3.5;");
  for (const char* code : {"S:SetValueStep(-1)", "S:SetValueStep(0/0)"})
    EXPECT_NE(Error(code).find("Usage: SetValueStep(value)"), std::string::npos) << code;
  EXPECT_NE(Error("S:SetMinMaxValues(2, 1)").find("Usage: SetMinMaxValues(min, max)"), std::string::npos);
  Run("lo, hi = S:GetMinMaxValues() step = S:GetValueStep()");
  EXPECT_EQ(Global("hi"), "10");
  EXPECT_EQ(Global("step"), "0");
}

TEST_F(ValueWidgets, SliderDragsToThePointer) {
  // A vertical slider from y 100 to 300 (script units): the minimum is at its top.
  Load(Sized("Slider", "S", "minValue='0' maxValue='100' defaultValue='50'", 20, 200));
  Load(Sized("Slider", "H", "minValue='0' maxValue='10' orientation='HORIZONTAL'", 200, 20) +
       Sized("Slider", "O", "orientation='DIAGONAL'", 10, 10));
  Run("seen = ''");
  // A press moves the value to the pointer at once: (300 - 250) / 200 of the height is 25 of 100.
  // Dragging on to y 120 gives 180 / 200, or 90.
  Move(110, 250);
  Button(true, 1, 1);
  EXPECT_EQ(Global("seen"), "25;");
  Move(110, 120);
  EXPECT_EQ(Global("seen"), "25;90;");
  Button(false, 1, 0);
  Move(110, 200);
  EXPECT_EQ(Global("seen"), "25;90;");  // released: no drag
  // The horizontal slider runs from x 100 to 300 with its minimum at the left: 150 / 200 of 10 is
  // 7.5.
  Move(250, 110);
  Button(true, 1, 1);
  EXPECT_EQ(Global("seen"), "25;90;7.5;");
  // Hiding the slider ends the drag although the button is still down; otherwise x 150 would
  // report 2.5.
  Find("H")->Hide();
  Move(150, 110);
  EXPECT_EQ(Global("seen"), "25;90;7.5;");
  EXPECT_NE(Messages().find("Unknown orientation DIAGONAL in element Slider"), std::string::npos) << Messages();
}

TEST_F(ValueWidgets, ScrollFrameRanges) {
  Run("ranges = ''");
  Load(
      "<ScrollFrame name='F'><Size><AbsDimension x='100' y='100'/></Size><Anchors><Anchor point='BOTTOMLEFT'>"
      "<Offset><AbsDimension x='100' y='100'/></Offset></Anchor></Anchors>"
      "<Scripts><OnScrollRangeChanged>ranges = ranges .. R(arg1) .. ',' .. R(arg2) .. ';'</OnScrollRangeChanged>"
      "<OnVerticalScroll>seen = seen .. 'v' .. R(arg1) .. ';'</OnVerticalScroll></Scripts>"
      "<ScrollChild><Frame name='C'><Size><AbsDimension x='80' y='300'/></Size>"
      "<Frames><Frame name='Hidden' hidden='true'><Size><AbsDimension x='900' y='900'/></Size>"
      "<Anchors><Anchor point='TOPLEFT'/></Anchors></Frame></Frames></Frame></ScrollChild></ScrollFrame>"
      "<ScrollFrame name='Empty'><ScrollChild/></ScrollFrame>");
  // The ranges are known only after an update. Vertically 300 - 100 leaves 200; the 80 wide child
  // fits in 100, which gives 0 and not -20. The hidden 900 x 900 frame does not count.
  Update();
  Run("v = R(F:GetVerticalScrollRange()) h = R(F:GetHorizontalScrollRange())");
  EXPECT_EQ(Global("v"), "200");
  EXPECT_EQ(Global("h"), "0");
  EXPECT_EQ(Global("ranges"), "0,200;");
  Run("F:UpdateScrollChildRect()");
  Update();
  EXPECT_EQ(Global("ranges"), "0,200;");  // the same ranges: no second run
  EXPECT_TRUE(Find("C")->m_frameFlags & CSimpleFrame::FLAG_CLIPPED);
  // Scrolling down by 50 moves the child up by 50, and its new top can be read only after the
  // update.
  Run("top = C:GetTop() F:SetVerticalScroll(50)");
  Update();
  Run("moved = R(C:GetTop() - top) s = R(F:GetVerticalScroll())");
  EXPECT_EQ(Global("moved"), "50");
  EXPECT_EQ(Global("s"), "50");
  EXPECT_EQ(Global("seen"), "v50;");
  EXPECT_NE(Error("F:SetHorizontalScroll('x')").find("Usage: SetHorizontalScroll(offset)"), std::string::npos);
  EXPECT_NE(Messages().find("Scroll frame created without scroll child"), std::string::npos) << Messages();
}

}  // namespace
