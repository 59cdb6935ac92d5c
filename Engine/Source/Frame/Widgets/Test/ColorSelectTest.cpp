/*
 * Tests the color picker: how hue, saturation and value place the two thumbs, how colors round,
 * and how a drag on the wheel changes them. Make builds the widget from XML, and its handler
 * appends each selected color to the Lua string seen. Thumb positions are read only after Update.
 */
#include <string>

#include "CSimpleColorSelect.h"
#include "CSimpleTexture.h"
#include "WidgetTestSupport.h"

namespace {

class ColorSelect : public WidgetTest {
protected:
  // A 128 x 128 wheel at (100, 100) and a 16 x 128 value bar right of it.
  CSimpleColorSelect* Make() {
    // R rounds to three decimals, so float noise does not reach the compared strings.
    Run("seen = '' function R(v) return math.floor(v * 1000 + 0.5) / 1000 end");
    Load(
        "<ColorSelect name='C'><Size><AbsDimension x='200' y='128'/></Size><Anchors><Anchor point='BOTTOMLEFT'>"
        "<Offset><AbsDimension x='100' y='100'/></Offset></Anchor></Anchors>"
        "<ColorWheelTexture><Size><AbsDimension x='128' y='128'/></Size><Anchors><Anchor point='LEFT'/></Anchors>"
        "</ColorWheelTexture><ColorWheelThumbTexture><Size><AbsDimension x='8' y='8'/></Size>"
        "</ColorWheelThumbTexture><ColorValueTexture><Size><AbsDimension x='16' y='128'/></Size>"
        "<Anchors><Anchor point='RIGHT'/></Anchors></ColorValueTexture><ColorValueThumbTexture><Size>"
        "<AbsDimension x='16' y='4'/></Size></ColorValueThumbTexture>"
        "<Scripts><OnColorSelect>seen = seen .. R(arg1) .. ',' .. R(arg2) .. ',' .. R(arg3) .. ';'</OnColorSelect>"
        "</Scripts></ColorSelect>");
    return static_cast<CSimpleColorSelect*>(Find("C"));
  }
  static float CenterX(CSimpleTexture* t) { return (t->m_rect.minx + t->m_rect.maxx) * 0.5f; }
  static float CenterY(CSimpleTexture* t) { return (t->m_rect.miny + t->m_rect.maxy) * 0.5f; }
};

TEST_F(ColorSelect, HueZeroIsTheWheelsLeftEdge) {
  CSimpleColorSelect* c = Make();
  ASSERT_TRUE(c && c->m_wheelTexture && c->m_wheelThumb);
  Run("C:SetColorHSV(0, 1, 1)");
  Update();
  EXPECT_EQ(Global("seen"), "1,0,0;");
  float w = c->m_wheelTexture->m_rect.maxx - c->m_wheelTexture->m_rect.minx;
  // Full saturation puts the thumb on the rim, half a wheel width from the centre; hue 0 points
  // left.
  EXPECT_NEAR(CenterX(c->m_wheelThumb), CenterX(c->m_wheelTexture) - w * 0.5f, 1e-5f);
  EXPECT_NEAR(CenterY(c->m_wheelThumb), CenterY(c->m_wheelTexture), 1e-5f);
}

TEST_F(ColorSelect, GreyHasNoHue) {
  CSimpleColorSelect* c = Make();
  Run("seen = '' C:SetColorRGB(0.5, 0.5, 0.5) h, s, v = C:GetColorHSV() v = R(v * 255) r, g, b = C:GetColorRGB()");
  EXPECT_EQ(Global("h"), "-1");
  EXPECT_EQ(Global("s"), "0");
  EXPECT_EQ(Global("v"), "128");
  // Components are kept in steps of 1/255: 0.5 * 255 = 127.5 rounds to 128, and 128 / 255 is
  // 0.502.
  EXPECT_EQ(Global("seen"), "0.502,0.502,0.502;");
  Update();
  // Without saturation the thumb sits at the wheel's centre, whatever the hue.
  EXPECT_NEAR(CenterX(c->m_wheelThumb), CenterX(c->m_wheelTexture), 1e-5f);
  Run("C:SetColorHSV(10, 0.5, 0.25)");
  Update();
  float h = c->m_valueTexture->m_rect.maxy - c->m_valueTexture->m_rect.miny;
  // The value runs upward from the bar's bottom edge, so 0.25 lies a quarter of the way up.
  EXPECT_NEAR(CenterY(c->m_valueThumb), c->m_valueTexture->m_rect.miny + 0.25f * h, 1e-5f);
}

TEST_F(ColorSelect, PressAndDragOnTheWheel) {
  CSimpleColorSelect* c = Make();
  Update();
  // The wheel's centre is (164, 164) in script units: a press there is white.
  Move(164, 164);
  Button(true, 1, 1);
  Run("h, s = C:GetColorHSV() s = R(s)");
  EXPECT_EQ(Global("s"), "0");
  Move(500, 164);  // far past the rim to the right: full saturation, hue 180
  Run("h, s = C:GetColorHSV() h = R(h) s = R(s)");
  EXPECT_EQ(Global("s"), "1");
  // Hue 0 is the left edge, so the right side is half a turn away.
  EXPECT_EQ(Global("h"), "180");
  c->Hide();
  // This point is on the left rim, where a drag still running would change the hue to 0.
  Move(100, 164);
  Run("h = R(C:GetColorHSV())");
  EXPECT_EQ(Global("h"), "180");  // hidden: the drag ended
}

}  // namespace
