// The widgets' textures: the status bar's fill, the button's state textures, the
// slider's thumb and the check button's check texture.
#include <string>

#include "CSimpleButton.h"
#include "CSimpleCheckbox.h"
#include "CSimpleFontString.h"
#include "CSimpleSlider.h"
#include "CSimpleStatusBar.h"
#include "CSimpleTexture.h"
#include "WidgetScript.h"
#include "WidgetTestSupport.h"

namespace {

// The fixture writes one small image that the texture elements in these tests name as their file,
// so a texture that fails to appear points at the widget and not at a lacking image.
class WidgetRegions : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    WriteTga("Interface\\W\\Bar.tga", 8, 8);
  }
  // Builds the XML of one widget with its bottom left corner at (100, 100), so a width of 100 and
  // a height of 50 cover x 100 to 200 and y 100 to 150; the pointer positions in the tests rely on
  // this. The attributes and the inner elements are pasted in as they are, so they must already be
  // valid XML.
  static std::string Placed(const char* tag, const char* name, const char* attributes, int w, int h,
                            const std::string& inside) {
    return std::string("<") + tag + " name='" + name + "' " + attributes + "><Size><AbsDimension x='" +
           std::to_string(w) + "' y='" + std::to_string(h) +
           "'/></Size><Anchors><Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='100' y='100'/></Offset>"
           "</Anchor></Anchors>" +
           inside + "</" + tag + ">";
  }
};

TEST_F(WidgetRegions, StatusBarFillsItsFraction) {
  // A value of 25 in the range 0 to 100 is a fraction of 0.25, which the checks expect in both the
  // image crop and the drawn width.
  Load(Placed("StatusBar", "B", "minValue='0' maxValue='100' defaultValue='25'", 200, 20,
              "<BarTexture file='Interface\\W\\Bar.tga'/>"));
  auto* bar = static_cast<CSimpleStatusBar*>(Find("B"));
  ASSERT_TRUE(bar && bar->m_barTexture);
  Update();
  CSimpleTexture* t = bar->m_barTexture;
  EXPECT_FLOAT_EQ(t->m_texCoord[2].x, 0.25f);  // the left quarter of the image
  // The width is taken from the bar's own rectangle because that is in layout units, not the 200
  // script units given in the XML.
  float width = bar->m_rect.maxx - bar->m_rect.minx;
  // Corner 0 lies on the left edge and corner 2 on the right, so their difference in x is the
  // drawn width.
  EXPECT_NEAR(t->m_position[2].x - t->m_position[0].x, width * 0.25f, 1e-5f);
  EXPECT_NEAR(t->m_position[0].x, bar->m_rect.minx, 1e-5f);
  Run("B:SetStatusBarColor(1, 0, 0)");
  EXPECT_EQ(t->GetVertexColor().r, 255);
  EXPECT_EQ(t->GetVertexColor().g, 0);
}

TEST_F(WidgetRegions, ButtonStateTextures) {
  Load(Placed("Button", "B", "", 100, 50,
              "<NormalTexture file='Interface\\W\\Bar.tga'/><PushedTexture file='Interface\\W\\Bar.tga'/>"));
  auto* b = static_cast<CSimpleButton*>(Find("B"));
  CSimpleTexture* normal = b->m_stateTextures[BUTTONSTATE_NORMAL];
  CSimpleTexture* pushed = b->m_stateTextures[BUTTONSTATE_PUSHED];
  ASSERT_TRUE(normal && pushed);
  EXPECT_TRUE(normal->m_shown);
  EXPECT_FALSE(pushed->m_shown);
  // This is the centre of the button, which covers x 100 to 200 and y 100 to 150.
  Move(150, 125);
  Button(true, 1, 1);
  EXPECT_FALSE(normal->m_shown);
  EXPECT_TRUE(pushed->m_shown);
  Button(false, 1, 0);
  EXPECT_TRUE(normal->m_shown);
  // A state without a texture keeps the last one shown.
  Run("B:Disable()");
  EXPECT_TRUE(normal->m_shown);
  // Without an argument the setter empties the slot, so the next check reads the array again; the
  // local pointer still holds the earlier value.
  Run("B:Enable() B:SetPushedTexture()");
  EXPECT_EQ(b->m_stateTextures[BUTTONSTATE_PUSHED], nullptr);
}

TEST_F(WidgetRegions, ButtonTexts) {
  // The fragment starts inside an opening tag and closes that tag itself, so it has to follow an
  // unfinished tag such as NormalText and be followed by the closing one.
  const char* font = "font='" WIDGET_TEST_FONT "'><FontHeight><AbsValue val='12'/></FontHeight>";
  Load(Placed("Button", "B", "text='OKAY'", 100, 50,
              std::string("<NormalText ") + font + "</NormalText><HighlightText " + font +
                  "</HighlightText><DisabledText " + font + "</DisabledText>"));
  auto* b = static_cast<CSimpleButton*>(Find("B"));
  ASSERT_TRUE(b->m_normalText && b->m_highlightText && b->m_disabledText);
  Run("t = B:GetText() w = B:GetTextWidth()");
  EXPECT_EQ(Global("t"), "OKAY");
  // The width depends on the font, so the check asks just for something other than zero.
  EXPECT_NE(Global("w"), "0");
  EXPECT_TRUE(b->m_normalText->m_shown);
  EXPECT_FALSE(b->m_highlightText->m_shown);
  // The pointer over the button shows the highlight text; a press moves it by the offset.
  Move(150, 125);
  EXPECT_TRUE(b->m_highlightText->m_shown);
  EXPECT_FALSE(b->m_normalText->m_shown);
  Button(true, 1, 1);
  // The offset is in layout units, and the release below must bring it back to exactly zero.
  EXPECT_FLOAT_EQ(b->m_highlightText->m_textOffset.x, 0.001f);
  Button(false, 1, 0);
  EXPECT_FLOAT_EQ(b->m_highlightText->m_textOffset.x, 0.0f);
  // The pointer leaves the button first, so the disabled text is checked without the hover state
  // taking part.
  Move(400, 400);
  Run("B:Disable()");
  EXPECT_TRUE(b->m_disabledText->m_shown);
  EXPECT_FALSE(b->m_normalText->m_shown);
}

TEST_F(WidgetRegions, CheckTexturesFollowTheState) {
  Load(Placed("CheckButton", "C", "", 20, 20,
              "<CheckedTexture file='Interface\\W\\Bar.tga'/><DisabledCheckedTexture file='Interface\\W\\Bar.tga'/>"));
  auto* c = static_cast<CSimpleCheckbox*>(Find("C"));
  ASSERT_TRUE(c->m_checkedTexture && c->m_disabledCheckedTexture);
  Run("C:SetChecked(1)");
  EXPECT_TRUE(c->m_checkedTexture->m_shown);
  // Disabling swaps the two check textures but keeps the checked state, which is why enabling
  // again brings the first one back without another SetChecked.
  Run("C:Disable()");
  EXPECT_FALSE(c->m_checkedTexture->m_shown);
  EXPECT_TRUE(c->m_disabledCheckedTexture->m_shown);
  Run("C:Enable()");
  EXPECT_TRUE(c->m_checkedTexture->m_shown);
  CSimpleTexture* disabled = c->m_disabledCheckedTexture;
  // The four backslashes become two in the C++ string and one in the Lua string, giving the same
  // path as the XML.
  Run("C:SetDisabledCheckedTexture('Interface\\\\W\\\\Bar.tga')");
  EXPECT_EQ(c->m_disabledCheckedTexture, disabled);  // reloaded, not replaced
}

TEST_F(WidgetRegions, SliderThumbFollowsTheValue) {
  // The slider covers y 100 to 300 and its thumb is 20 high, so the thumb has 180 units of travel.
  Load(Placed("Slider", "S", "minValue='0' maxValue='10' defaultValue='0'", 20, 200,
              "<ThumbTexture file='Interface\\W\\Bar.tga'><Size><AbsDimension x='20' y='20'/></Size>"
              "</ThumbTexture>"));
  auto* s = static_cast<CSimpleSlider*>(Find("S"));
  ASSERT_TRUE(s->m_thumb);
  Update();
  // The minimum at the top of a vertical slider.
  EXPECT_NEAR(s->m_thumb->m_rect.maxy, s->m_rect.maxy, 1e-5f);
  Run("S:SetValue(10)");
  Update();
  EXPECT_NEAR(s->m_thumb->m_rect.miny, s->m_rect.miny, 1e-5f);
  // Half of the range puts the centre of the thumb on the centre of the slider.
  Run("S:SetValue(5)");
  Update();
  float middle = (s->m_rect.miny + s->m_rect.maxy) * 0.5f;
  EXPECT_NEAR((s->m_thumb->m_rect.miny + s->m_thumb->m_rect.maxy) * 0.5f, middle, 1e-5f);
  // Pressed at y 150: (300 - 10 - 150) / (200 - 20) of the range, then dragged to the bottom.
  Move(110, 150);
  Button(true, 1, 1);
  // The press gives 140 / 180 * 10 = 7.7777..., and rounding to three decimals makes the text
  // comparison exact: 7778.27 is floored to 7778 and divided back to 7.778.
  Run("v = math.floor(S:GetValue() * 1000 + 0.5) / 1000");
  EXPECT_EQ(Global("v"), "7.778");
  // The button is still down, so this is a drag. At y 0 the same formula gives 290 / 180, more
  // than the whole range, and the value must stop at the maximum of 10.
  Move(110, 0);
  Run("v = S:GetValue()");
  EXPECT_EQ(Global("v"), "10");
  Button(false, 1, 0);
}

}  // namespace
