/*
 * Tests buttons and check buttons by moving a simulated pointer, pressing mouse buttons and
 * calling script methods. The buttons come from XML, and their click handler appends to the Lua
 * string seen, which test listeners also write to, so one comparison checks what ran and in which
 * order. Tests clear seen before the step they measure. The pointer has to be moved over the
 * button before a press can reach it.
 */
#include <string>

#include "CSimpleButton.h"
#include "CSimpleCheckbox.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptObject.h"
#include "TestListener.h"
#include "WidgetTestSupport.h"

namespace {

// Lets a click handler ask whether real input caused the click, which separates a mouse click from
// a scripted Click().
int IsClickFromInput(lua_State* L) {
  FrameScriptApi_PushBoolean(L, CSimpleButton::IsClickFromInput());
  return 1;
}

class ButtonTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    FrameScript_RegisterFunction("IsClickFromInput", IsClickFromInput);
    Run("seen = ''");
  }
  // A button over (100..200, 100..150) in script units.
  static std::string Button(const char* tag, const char* name, const char* attributes = "") {
    // The handler writes 'click', the mouse button's name, the checked state if the frame has
    // GetChecked, and 'I' for real input. A left click on a plain button gives
    // "clickLeftButtonI;", and a scripted click that unchecks a check button gives
    // "clickLeftButtonnil;".
    return std::string("<") + tag + " name='" + name + "' " + attributes +
           "><Size><AbsDimension x='100' y='50'/></Size><Anchors><Anchor point='BOTTOMLEFT'><Offset>"
           "<AbsDimension x='100' y='100'/></Offset></Anchor></Anchors><Scripts><OnClick>seen = seen .. "
           "'click' .. arg1 .. (this.GetChecked and (this:GetChecked() or 'nil') or '') .. "
           "(IsClickFromInput() and 'I' or '') .. ';'</OnClick></Scripts></" +
           tag + ">";
  }
  CSimpleButton* Get(const char* name) { return static_cast<CSimpleButton*>(Find(name)); }
  // The last argument is the set of buttons held after the event: the pressed one on a press, none
  // on a release. The base method is named in full because the XML helper above hides it.
  void Press(bool down, uint32_t button) { WidgetTest::Button(down, button, down ? button : 0); }
};

TEST_F(ButtonTest, ListenersHearClicksAndThePointer) {
  Load(Button("Button", "B"));
  CSimpleButton* b = Get("B");
  CObserver* listener = TestListener_Create();
  b->SetClickListener(1, listener);
  b->SetEnterLeaveListener(2, 3, listener);
  Move(150, 125);
  Press(true, 1);
  Press(false, 1);
  Move(900, 700);
  // L2 is the pointer entering, L1 the click and L3 the pointer leaving, after the ids given
  // above. The click listener is told before the script handler runs.
  EXPECT_EQ(Global("seen"), "L2;L1;clickLeftButtonI;L3;");
  // A disabled button has no clicks, but the pointer is still reported.
  Run("seen = '' B:Disable()");
  Move(150, 125);
  Press(true, 1);
  Press(false, 1);
  Move(900, 700);
  EXPECT_EQ(Global("seen"), "L2;L3;");
  // The button outlives the listener here, so its pointers are cleared before the listener is
  // destroyed.
  b->SetClickListener(0, nullptr);
  b->SetEnterLeaveListener(0, 0, nullptr);
  TestListener_Destroy(listener);
}

TEST_F(ButtonTest, ClickRegistrations) {
  Load(Button("Button", "B"));
  CSimpleButton* b = Get("B");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_NORMAL));
  Move(150, 125);
  Press(true, 1);
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_PUSHED));
  EXPECT_EQ(Global("seen"), "");
  Press(false, 1);
  EXPECT_EQ(Global("seen"), "clickLeftButtonI;");
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_NORMAL));
  // The input flag holds only while the click is handled: a script run after the release reads
  // false.
  EXPECT_TRUE(Run("isInput = IsClickFromInput() and 1 or 0"));
  EXPECT_EQ(Global("isInput"), "0");

  Run("seen = '' B:RegisterForClicks('LeftButtonDown')");
  Press(true, 1);
  Press(false, 1);
  // Registered for the press alone, the button clicks once for the pair and the release adds
  // nothing.
  EXPECT_EQ(Global("seen"), "clickLeftButtonI;");

  // Neither bit of the middle button: no push, no click.
  Run("seen = '' B:RegisterForClicks('RightButtonUp')");
  Press(true, 2);
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_NORMAL));
  Press(false, 2);
  Press(true, 4);
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_PUSHED));
  Press(false, 4);
  EXPECT_EQ(Global("seen"), "clickRightButtonI;");

  // Press, move off, release: no click, back to normal.
  Run("seen = '' B:RegisterForClicks('LeftButtonUp')");
  Press(true, 1);
  Move(400, 400);
  Press(false, 1);
  EXPECT_EQ(Global("seen"), "");
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_NORMAL));
}

TEST_F(ButtonTest, StatesAndScriptedClicks) {
  Load(Button("Button", "B"));
  CSimpleButton* b = Get("B");
  // The second argument locks the state: the press, the release and the hide and show below must
  // leave it PUSHED.
  Run("B:SetButtonState('PUSHED', 1)");
  Move(150, 125);
  Press(true, 1);
  Press(false, 1);
  b->Hide();
  b->Show();
  Run("state = B:GetButtonState() enabled = B:IsEnabled()");
  EXPECT_EQ(Global("state"), "PUSHED");
  EXPECT_EQ(Global("enabled"), "1");
  Run("seen = '' B:SetButtonState('normal') B:Click('Button4') B:Click() B:Click('RightButton')");
  // State names are accepted in lower case, a button name that is not known arrives as UNKNOWN,
  // and no name means the left button. No 'I' appears, as these clicks come from a script.
  EXPECT_EQ(Global("seen"), "clickUNKNOWN;clickLeftButton;clickRightButton;");
  Run("seen = '' B:Disable() B:Click() state = B:GetButtonState() enabled = B:IsEnabled() t = B:GetText()");
  EXPECT_EQ(Global("seen"), "");
  EXPECT_EQ(Global("state"), "DISABLED");
  EXPECT_EQ(Global("enabled"), "0");
  EXPECT_EQ(Global("t"), "nil");
  Run("errors = {}");
  EXPECT_FALSE(Run("B:SetButtonState('SIDEWAYS')"));
  EXPECT_FALSE(Run("B:SetText(nil)"));
  // Called with a dot, the method gets no frame as its first argument, which must raise an error
  // like the two bad arguments before it.
  EXPECT_FALSE(Run("B.Enable()"));
  Run("n = #errors e = errors[1]");
  EXPECT_EQ(Global("n"), "3");
  EXPECT_NE(Global("e").find("Usage: SetButtonState(\"state\", lock)"), std::string::npos);
  // A nil texture, NaN or out-of-range colors and an empty click list are accepted without an
  // error.
  EXPECT_TRUE(Run("B:SetHighlightTexture(nil) B:SetTextColor(0/0, -1, 2) B:RegisterForClicks()"));
}

// A file-level pointer, because the script function receives only the Lua state. DestroyFrame sets
// it to null, which also shows the test that the handler ran.
CSimpleFrame* s_doomed = nullptr;

int DestroyFrame(lua_State*) {
  delete s_doomed;
  s_doomed = nullptr;
  return 0;
}

TEST_F(ButtonTest, ClickThatDestroysFrames) {
  // The click handler destroys a frame while the release is being handled: the
  // button finds out whether it is still there before touching itself.
  FrameScript_RegisterFunction("DestroyFrame", DestroyFrame);
  Load(Button("Button", "B"));
  CSimpleButton* b = Get("B");
  s_doomed = new CSimpleFrame(nullptr);
  FrameScript_Object::SetScriptHandler(b->m_onClick, "DestroyFrame()", "B:OnClick");
  Move(150, 125);
  Press(true, 1);
  Press(false, 1);
  EXPECT_EQ(s_doomed, nullptr);
  EXPECT_EQ(b->m_state, uint32_t(BUTTONSTATE_NORMAL));
}

TEST_F(ButtonTest, CheckButton) {
  Load(Button("CheckButton", "C"));
  Run("C:SetChecked(2) a = C:GetChecked() v = tostring(C.m_checked)");
  auto* c = static_cast<CSimpleCheckbox*>(Find("C"));
  // The number is stored as given, while GetChecked answers 1 for it.
  EXPECT_EQ(c->m_checked, 2);
  EXPECT_EQ(Global("a"), "1");
  Run("seen = '' C:Click()");
  // The check flips before the handler runs, so the handler already sees nil.
  EXPECT_EQ(Global("seen"), "clickLeftButtonnil;");
  EXPECT_EQ(c->m_checked, 0);
  Run("C:SetChecked(0.7)");
  // The fraction is cut off, so 0.7 counts as unchecked.
  EXPECT_EQ(c->m_checked, 0);
  Run("C:SetChecked('true')");
  EXPECT_EQ(c->m_checked, 1);
  // A disabled check button flips on a scripted click but runs no handler.
  Run("seen = '' C:Disable() C:Click()");
  EXPECT_EQ(Global("seen"), "");
  EXPECT_EQ(c->m_checked, 0);
  Run("errors = {}");
  EXPECT_FALSE(Run("C:SetCheckedTexture({})"));
  Run("e = errors[1]");
  EXPECT_NE(Global("e").find("Usage: SetCheckedTexture(\"texture\")"), std::string::npos);
}

}  // namespace
