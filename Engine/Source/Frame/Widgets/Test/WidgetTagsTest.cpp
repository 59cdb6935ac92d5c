// Every widget tag makes its class from XML (in any letter case), and every class
// finds its own methods first, then those of its bases.
#include <string>
#include <vector>

#include "CSimpleFrame.h"
#include "CSimpleMessageFrame.h"
#include "CSimpleMessageScrollFrame.h"
#include "WidgetTestSupport.h"

namespace {

class WidgetTags : public WidgetTest {};

// Loads one widget per tag in a single document, then looks them up by generated name, T0 for the
// first row to T12 for the last. The first two tags are deliberately in unusual case, while the
// class name must come back in its normal spelling.
TEST_F(WidgetTags, EveryTagMakesItsClass) {
  const struct {
    const char* tag;
    const char* className;
  } tags[] = {{"button", "Button"},
              {"CHECKBUTTON", "CheckButton"},
              {"EditBox", "EditBox"},
              {"Frame", "Frame"},
              {"MessageFrame", "MessageFrame"},
              {"Model", "Model"},
              {"ScrollFrame", "ScrollFrame"},
              {"ScrollingMessageFrame", "ScrollingMessageFrame"},
              {"Slider", "Slider"},
              {"SimpleHTML", "SimpleHTML"},
              {"StatusBar", "StatusBar"},
              {"ColorSelect", "ColorSelect"},
              {"MovieFrame", "MovieFrame"}};
  std::string body;
  int n = 0;
  for (const auto& t : tags) body += std::string("<") + t.tag + " name='T" + std::to_string(n++) + "'/>";
  Load(body);
  // The count restarts so that the second pass generates the same names in the same order as the
  // first.
  n = 0;
  for (const auto& t : tags) {
    std::string name = "T" + std::to_string(n++);
    CSimpleFrame* frame = Find(name.c_str());
    // A missing frame ends the test here, before the next line would read through a null pointer.
    ASSERT_TRUE(frame) << t.tag;
    EXPECT_STREQ(frame->GetScriptClass()->name, t.className);
  }
  // Creating the widgets must also leave no message behind, even when all of them were found.
  EXPECT_EQ(Messages(), "");
}

// Asks Lua itself whether the listed methods resolve on a live object, so the lookup through the
// object's script table is tested along with the registration. The objects are named M0, M1 and so
// on in table order.
TEST_F(WidgetTags, MethodTablesHaveTheirRows) {
  const struct {
    const char* tag;
    std::vector<const char*> methods;
  } tables[] = {
      {"Button",
       {"Enable",
        "Disable",
        "IsEnabled",
        "GetButtonState",
        "SetButtonState",
        "SetText",
        "SetTextColor",
        "SetDisabledTextColor",
        "SetHighlightTextColor",
        "SetNormalTexture",
        "SetPushedTexture",
        "SetDisabledTexture",
        "SetHighlightTexture",
        "GetText",
        "GetTextWidth",
        "GetTextHeight",
        "RegisterForClicks",
        "Click",
        "LockHighlight",
        "UnlockHighlight"}},
      {"CheckButton", {"SetChecked", "GetChecked", "SetCheckedTexture", "SetDisabledCheckedTexture"}},
      {"EditBox",
       {"Insert", "SetText", "GetText", "HighlightText", "SetTextColor", "AddHistoryLine", "SetTextInsets", "SetFocus",
        "ClearFocus", "SetMaxLetters", "SetMaxBytes"}},
      {"SimpleHTML", {"SetText", "SetTextColor"}},
      {"MessageFrame", {"AddMessage"}},
      {"ScrollingMessageFrame",
       {"AddMessage", "ScrollUp", "ScrollDown", "PageUp", "PageDown", "ScrollToTop", "ScrollToBottom",
        "SetScrollFromBottom", "AtBottom", "UpdateColorByID", "GetFontHeight", "SetFontHeight", "GetNumMessages",
        "GetNumLinesDisplayed", "GetCurrentScroll", "GetCurrentLine"}},
      {"Model",
       {"SetModel", "ClearModel", "SetPosition", "SetFacing", "SetScale", "SetSequence", "SetSequenceTime", "SetAlpha",
        "SetCamera", "SetLight", "GetPosition", "GetFacing", "GetScale", "AdvanceTime", "ReplaceIconTexture",
        "SetFogColor", "SetFogNear", "SetFogFar", "ClearFog"}},
      {"ScrollFrame",
       {"SetHorizontalScroll", "SetVerticalScroll", "GetHorizontalScroll", "GetVerticalScroll",
        "GetHorizontalScrollRange", "GetVerticalScrollRange", "UpdateScrollChildRect"}},
      {"Slider", {"SetMinMaxValues", "GetMinMaxValues", "SetValue", "GetValue", "SetValueStep", "GetValueStep"}},
      {"StatusBar", {"SetMinMaxValues", "GetMinMaxValues", "SetValue", "GetValue", "SetStatusBarColor"}},
      {"ColorSelect", {"SetColorHSV", "GetColorHSV", "SetColorRGB", "GetColorRGB"}},
      {"MovieFrame", {"StopMovie"}},
  };
  // These lengths run parallel to the tables above: 20 belongs to Button, 4 to CheckButton, 11 to
  // EditBox. Adding a class or a method above needs the matching change here, at the same
  // position.
  const size_t rows[] = {20, 4, 11, 2, 1, 16, 19, 7, 6, 5, 4, 1};
  std::string body;
  int n = 0;
  for (const auto& t : tables) body += std::string("<") + t.tag + " name='M" + std::to_string(n++) + "'/>";
  Load(body);
  n = 0;
  for (const auto& t : tables) {
    // The length is compared before the next line advances n; the other way round, each row would
    // be held against its successor's number.
    EXPECT_EQ(t.methods.size(), rows[n]) << t.tag;
    std::string name = "M" + std::to_string(n++);
    for (const char* method : t.methods) {
      // For the first row this runs ok = type(M0.Enable) == 'function' and 1 or 0. An absent
      // method has the type 'nil' and gives 0, so the failure is reported with the method's name
      // instead of stopping in a script error.
      Run("ok = type(" + name + "." + method + ") == 'function' and 1 or 0");
      EXPECT_EQ(Global("ok"), "1") << t.tag << ":" << method;
    }
    // The frame's methods are found after the class's own.
    Run("ok = type(" + name + ".GetName) == 'function' and 1 or 0");
    EXPECT_EQ(Global("ok"), "1") << t.tag;
  }
  // A check button has the button's methods too; a frame has none of the widgets'.
  Load("<CheckButton name='CB'/><Frame name='PF'/>");
  // Enable comes from the button's list and SetChecked from the check button's own, so this one
  // chunk needs both levels of the lookup to work.
  EXPECT_TRUE(Run("CB:Enable() CB:SetChecked(1)"));
  // Reading an unknown member must give nil quietly; the failure belongs to calling it.
  Run("ok = PF.SetValue == nil and 1 or 0");
  EXPECT_EQ(Global("ok"), "1");
  // A method of another class on the wrong object is a script error.
  Run("errors = {}");
  // M0 is the Button made by the first load, and Run answers false when the script fails.
  EXPECT_FALSE(Run("M0.SetValue(M0, 1)"));
}

// Both message frames read their text children alike: the insets of the last
// TextInsets that holds a value (one without a value changes nothing), in the
// frames' bottom, left, top, right order.
TEST_F(WidgetTags, MessageFramesReadTheirTextInsets) {
  // The four sides have different values, so two sides that change places are noticed. The empty
  // TextInsets comes last on purpose: it must not reset what the first one set.
  const char* insets =
      "<TextInsets><AbsInset left='1' right='2' top='3' bottom='4'/></TextInsets><TextInsets/>"
      "<FontString font='" WIDGET_TEST_FONT "'><FontHeight><AbsValue val='12'/></FontHeight></FontString>";
  Load(std::string("<MessageFrame name='M'>") + insets + "</MessageFrame><ScrollingMessageFrame name='S'>" + insets +
       "</ScrollingMessageFrame>");
  auto* m = static_cast<CSimpleMessageFrame*>(Find("M"));
  auto* s = static_cast<CSimpleMessageScrollFrame*>(Find("S"));
  ASSERT_TRUE(m && s);
  // The XML gives left 1, right 2, top 3 and bottom 4, which in the order bottom, left, top, right
  // reads 4, 1, 3, 2. WidgetRegion_LoadTextChildren delivers left, right, top, bottom, so a frame
  // that uses it has to reorder the values.
  const float expected[4] = {4.0f, 1.0f, 3.0f, 2.0f};
  for (int i = 0; i < 4; ++i) {
    // Dividing by the left inset, which is 1 in the XML, cancels the factor between script and
    // layout units, so the ratios can be compared with the XML numbers directly. A left inset of
    // zero would give no valid ratio and fail the check.
    EXPECT_NEAR(m->m_textInsets[i] / m->m_textInsets[1], expected[i], 1e-4f) << i;
    EXPECT_NEAR(s->m_textInsets[i] / s->m_textInsets[1], expected[i], 1e-4f) << i;
  }
}

}  // namespace
