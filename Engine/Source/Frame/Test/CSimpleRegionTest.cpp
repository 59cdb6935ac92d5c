/*
 * Exercises textures and font strings as regions of a frame: their colours, draw layers, names,
 * images, cropping and anchors. The colour and layer tests build a frame and a texture directly
 * and read the texture's internal lists. The others load XML, act on the named regions through
 * script or direct calls, and then compare script globals, load messages and the fields of the
 * objects found in the registry. Files a test refers to are written before the load that needs
 * them. The UI texture filter is state shared by the class, so the test that changes it also puts
 * it back.
 */
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "CSimpleTop.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TestRegion.h"

namespace {

// The neutral tint. Alpha is the last argument, so this is the one colour that a region under an
// opaque frame need not store.
const CImVector kWhite(255, 255, 255, 255);

// Packs a colour as 0xAARRGGBB so that one comparison covers all four channels. Alpha 128, red 50
// and no green or blue gives 0x80320000. Each cast comes before its shift, so a high alpha lands
// in the top bits of an unsigned value.
uint32_t Argb(const CImVector& c) { return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Starts with a texture already shown in the ARTWORK layer of a parentless frame, with no colour
// set on either.
class RegionColorTest : public RegionTest {
protected:
  void SetUp() override {
    // The base fixture has to be set up before the frame is created.
    RegionTest::SetUp();
    m_frame = new CSimpleFrame(nullptr);
    m_texture = new CSimpleTexture(m_frame, DRAWLAYER_ARTWORK, true);
  }
  CSimpleFrame* m_frame = nullptr;
  CSimpleTexture* m_texture = nullptr;
};

TEST_F(RegionColorTest, OpaqueWhiteKeepsARegionUntinted) {
  m_texture->SetVertexColor(kWhite);
  EXPECT_EQ(m_texture->m_colors.Count(), 0u);
  // With the frame at 200 the texture must store a colour even when its own is white, because the
  // frame's alpha has to be carried somewhere. That is why the count below stays at 1 after going
  // from blue back to white.
  m_frame->SetFrameAlpha(200);
  m_texture->SetVertexColor(CImVector(0, 0, 255, 255));
  m_texture->SetVertexColor(kWhite);
  EXPECT_EQ(m_texture->m_colors.Count(), 1u);
  m_frame->SetFrameAlpha(255);  // an opaque frame drops a plain white colour
  EXPECT_EQ(m_texture->m_colors.Count(), 0u);
}

TEST_F(RegionColorTest, FrameAlphaIsMultipliedIntoEveryVertex) {
  // The untouched texture counts as opaque white, so the entry created here has alpha 255 * 128 /
  // 255 = 128.
  m_frame->SetFrameAlpha(128);
  ASSERT_EQ(m_texture->m_colors.Count(), 1u);
  EXPECT_EQ(m_texture->m_colors[0].a, 128);
  m_texture->SetVertexColor(CImVector(0, 0, 0, 200));
  EXPECT_EQ(m_texture->m_colors[0].a, 100);  // 200 * 128 / 255
  // The getter gives the region's own alpha, 200, and not the product of 100 kept in the colour
  // list. Returning the product would apply the frame's alpha again on a read followed by a write.
  EXPECT_EQ(m_texture->GetVertexColor().a, 200);
  // White alone doesn't empty the list while the frame is at 128; the entry goes once the frame is
  // opaque too.
  m_texture->SetVertexColor(kWhite);
  m_frame->SetFrameAlpha(255);
  EXPECT_EQ(m_texture->m_colors.Count(), 0u);
}

TEST_F(RegionColorTest, VerticalGradientColoursTheBottomWithTheMinimum) {
  // The first colour is the minimum and the second the maximum. A gradient needs one entry per
  // corner, hence four instead of the single entry of a plain colour.
  m_texture->SetGradient(GRADIENT_VERTICAL, CImVector(0, 0, 0, 255), kWhite);
  ASSERT_EQ(m_texture->m_colors.Count(), 4u);
  // Top-left, bottom-left, top-right, bottom-right.
  EXPECT_EQ(Argb(m_texture->m_colors[0]), 0xFFFFFFFFu);
  EXPECT_EQ(Argb(m_texture->m_colors[1]), 0xFF000000u);
  EXPECT_EQ(Argb(m_texture->m_colors[2]), 0xFFFFFFFFu);
  EXPECT_EQ(Argb(m_texture->m_colors[3]), 0xFF000000u);
  EXPECT_EQ(Argb(m_texture->GetVertexColor()), 0xFFFFFFFFu);
  // Horizontally the minimum belongs to the left edge: entry 1 is bottom-left and turns black,
  // entry 2 is top-right and turns white.
  m_texture->SetGradient(GRADIENT_HORIZONTAL, CImVector(0, 0, 0, 255), kWhite);
  EXPECT_EQ(Argb(m_texture->m_colors[1]), 0xFF000000u);
  EXPECT_EQ(Argb(m_texture->m_colors[2]), 0xFFFFFFFFu);
}

TEST_F(RegionColorTest, LayerMovesAndVisibility) {
  EXPECT_EQ(m_frame->m_drawlayers[DRAWLAYER_ARTWORK].Count(), 1u);
  // Setting the same frame and layer again must not enter the texture in the layer twice.
  m_texture->SetFrame(m_frame, DRAWLAYER_ARTWORK, true);
  EXPECT_EQ(m_frame->m_drawlayers[DRAWLAYER_ARTWORK].Count(), 1u);
  // A layer's list holds shown regions only. Moved while hidden, the texture leaves ARTWORK but
  // doesn't appear in OVERLAY until Show.
  m_texture->SetFrame(m_frame, DRAWLAYER_OVERLAY, false);
  EXPECT_EQ(m_texture->m_shown, 0u);
  EXPECT_EQ(m_frame->m_drawlayers[DRAWLAYER_ARTWORK].Count(), 0u);
  EXPECT_EQ(m_frame->m_drawlayers[DRAWLAYER_OVERLAY].Count(), 0u);
  m_texture->Show();
  EXPECT_EQ(m_frame->m_drawlayers[DRAWLAYER_OVERLAY].Count(), 1u);
  CSimpleFrame* other = new CSimpleFrame(nullptr);
  m_texture->SetFrame(other, DRAWLAYER_BACKGROUND, true);
  // A frame lists its regions apart from its layers, so a change of owner has to clear both lists
  // in the old frame.
  EXPECT_EQ(m_frame->m_regions.Count(), 0u);
  EXPECT_EQ(m_frame->m_drawlayers[DRAWLAYER_OVERLAY].Count(), 0u);
  EXPECT_EQ(other->m_drawlayers[DRAWLAYER_BACKGROUND].Count(), 1u);
  delete other;  // deletes the texture with it
  // The pointer would dangle after the delete above.
  m_texture = nullptr;
}

// The prefix matches in any case and skips unnamed frames: inside the nameless child of Bag1,
// '$parentIcon' becomes Bag1Icon. With no named frame above it, '$parentBar' becomes TopBar. The
// second frame then reuses both Bag1 names, which is reported while the names stay findable, and
// unknown elements are reported without ending the load.
TEST_F(RegionTest, ParentNamesExpandFromTheNearestNamedFrame) {
  Load(
      "<Frame name='Bag1'><Frames><Frame><Layers><Layer><Texture name='$parentIcon'/>"
      "<FontString name='$PARENTText'/></Layer></Layers></Frame></Frames></Frame>"
      "<Frame><Layers><Layer><Texture name='$parentBar'/><Texture name='Bag1Icon'/><FontString name='Bag1Text'/>"
      "<Bogus/></Layer><Bogus/></Layers></Frame>");
  EXPECT_TRUE(SimpleFrameRegistry_FindTexture("Bag1Icon", 0));
  EXPECT_TRUE(SimpleFrameRegistry_FindFontString("Bag1Text", 0));
  EXPECT_TRUE(SimpleFrameRegistry_FindTexture("TopBar", 0));
  EXPECT_EQ(Messages(),
            "1:Texture named 'Bag1Icon' already registered;1:FontString named 'Bag1Text' already registered;"
            "1:Unknown child node in Layer element: Bogus;1:Unknown child node in Layers element: Bogus;");
}

TEST_F(RegionTest, ScriptColoursAlphasAndVisibility) {
  Load("<Frame name='F' hidden='true'><Layers><Layer><Texture name='T'/></Layer></Layers></Frame>");
  CSimpleTexture* t = SimpleFrameRegistry_FindTexture("T", 0);
  ASSERT_TRUE(t);
  // 0.5 * 255 is 127.5. SetAlpha cuts it to 127, while SetVertexColor below rounds the same input
  // to 128.
  EXPECT_TRUE(Run("T:SetAlpha(0.5) a = T:GetAlpha() v = T:IsVisible()"));
  EXPECT_EQ(t->GetVertexColor().a, 127);  // truncated
  EXPECT_EQ(Global("v"), "1");            // the region's own state, not the frame's
  EXPECT_TRUE(Run("T:SetVertexColor(1, 1, 1, 0.5)"));
  EXPECT_EQ(t->GetVertexColor().a, 128);  // rounded
  // 1.2 * 255 is 306, which wraps to 306 - 256 = 50, or 0x32. With no fourth argument the alpha
  // stays at 128, or 0x80.
  EXPECT_TRUE(Run("T:SetVertexColor(1.2, -1, 0)"));
  EXPECT_EQ(Argb(t->GetVertexColor()), 0x80320000u);  // alpha kept, 1.2 wraps to 50, below 0 is 0
  // SetAlpha after a gradient folds the four corner colours into one. The result is white with
  // alpha 63, since 0.25 * 255 = 63.75 is truncated, giving 0x3F.
  EXPECT_TRUE(Run("T:SetGradient('VERTICAL', 0, 0, 0, 1, 1, 1) T:SetAlpha(0.25)"));
  ASSERT_EQ(t->m_colors.Count(), 1u);
  EXPECT_EQ(Argb(t->GetVertexColor()), 0x3FFFFFFFu);
  EXPECT_TRUE(Run("T:Hide() v = T:IsVisible() n = T:GetName()"));
  EXPECT_EQ(Global("v"), "nil");
  EXPECT_EQ(Global("n"), "T");
  // Called with a dot, the method gets no object and must raise a script error.
  EXPECT_FALSE(Run("T.Show()"));
  EXPECT_FALSE(Run("T:SetAlpha('x')"));
  EXPECT_FALSE(Run("T:SetGradient('SIDEWAYS', 0, 0, 0, 1, 1, 1)"));
  EXPECT_FALSE(Run("F.SetWidth(T, 10)"));  // a texture is no frame
}

TEST_F(RegionTest, TexturesFromFilesAndColours) {
  WriteTga("Interface\\Test\\Wide.tga", 64, 32);
  Load(
      "<Frame name='F'><Size><AbsDimension x='200' y='100'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
      "<Layers><Layer level='BACKGROUND'><Texture name='Img' file='Interface\\Test\\Wide'>"
      "<Anchors><Anchor point='TOPLEFT'/></Anchors></Texture><Texture name='Fill'><Color r='1' g='0' b='0'/>"
      "</Texture><Texture name='Wrap' file='Interface\\Test\\Wide.tga'><TexCoords right='2'/></Texture>"
      "<Texture name='Bad' file='..\\secret.tga'/></Layer></Layers></Frame>");
  EXPECT_EQ(Messages(), "1:Invalid texture path: ..\\secret.tga;");
  CSimpleTexture* img = SimpleFrameRegistry_FindTexture("Img", 0);
  ASSERT_TRUE(img && img->m_texture);
  EXPECT_EQ(img->m_drawlayer, uint32_t(DRAWLAYER_BACKGROUND));
  // Img has an anchor but no Size element, so its width and height come from the 64 x 32 image.
  EXPECT_TRUE(Run("w = Img:GetWidth() h = Img:GetHeight()"));
  EXPECT_EQ(Global("w"), "64");
  EXPECT_EQ(Global("h"), "32");
  // The same image under another extension or case changes nothing.
  HTEXTURE before = img->m_texture;
  // Cleared so that the check below can tell whether setting the same image again marked a layer
  // for redrawing.
  m_top->m_strata[FRAME_STRATA_MEDIUM]->m_levels[0]->m_dirtyLayers = 0;
  EXPECT_TRUE(img->SetTexture("INTERFACE\\TEST\\WIDE.blp", false));
  EXPECT_EQ(img->m_texture, before);
  EXPECT_EQ(m_top->m_strata[FRAME_STRATA_MEDIUM]->m_levels[0]->m_dirtyLayers, 0u);
  // A texture without anchors fills its frame.
  CSimpleTexture* fill = SimpleFrameRegistry_FindTexture("Fill", 0);
  CRect fr, tr;
  ASSERT_TRUE(Frame("F")->GetRect(&fr) && fill->GetRect(&tr));
  EXPECT_FLOAT_EQ(tr.minx, fr.minx);
  EXPECT_FLOAT_EQ(tr.maxy, fr.maxy);
  EXPECT_STREQ(TextureGetName(fill->m_texture), "Solid Texture");
  CSimpleTexture* wrap = SimpleFrameRegistry_FindTexture("Wrap", 0);
  // Only the right coordinate goes beyond 1, yet wrapping is switched on for both axes.
  CGxTexFlags flags;
  GxTexGetFlags(wrap->GetTextureObject(), &flags);
  EXPECT_EQ(flags.m_wrapU, 1u);
  EXPECT_EQ(flags.m_wrapV, 1u);
  // The refused path leaves the texture registered but without an image.
  EXPECT_FALSE(SimpleFrameRegistry_FindTexture("Bad", 0)->m_texture);

  // Three numbers replace the image with a solid colour, and nil removes it.
  EXPECT_TRUE(Run("Img:SetTexture(1, 0, 0) Wrap:SetTexture(nil)"));
  EXPECT_STREQ(TextureGetName(img->m_texture), "Solid Texture");
  EXPECT_FALSE(wrap->m_texture);
  // The path passes through two levels of escapes, C++ and then script, so four backslashes here
  // end up as one. In the XML above two are enough.
  EXPECT_FALSE(Run("Img:SetTexture('Textures\\\\Other.tga')"));
  // A null handle is answered with false, yet the region doesn't end up without a texture.
  EXPECT_FALSE(img->SetTextureHandle(nullptr));
  EXPECT_TRUE(img->m_texture);  // opaque green
}

TEST_F(RegionTest, TheUITextureFilterAppliesToTexturesLoadedAfterIt) {
  WriteTga("Interface\\Test\\Lin.tga", 8, 8);
  // A second file, so that the script call below loads a new image after the filter has changed.
  WriteTga("Interface\\Test\\Near.tga", 8, 8);
  Load("<Frame name='F'><Layers><Layer><Texture name='T' file='Interface\\Test\\Lin'/></Layer></Layers></Frame>");
  CSimpleTexture* texture = SimpleFrameRegistry_FindTexture("T", 0);
  // Asks for the texture object anew on each call, because SetTexture replaces it between the two
  // checks.
  auto filter = [&] {
    CGxTexFlags flags;
    GxTexGetFlags(texture->GetTextureObject(), &flags);
    return flags.m_filter;
  };
  EXPECT_EQ(filter(), uint32_t(GxTex_Linear));
  CSimpleTexture::SetUITextureFilter(GxTex_Nearest);
  EXPECT_TRUE(Run("T:SetTexture('Interface\\\\Test\\\\Near')"));
  EXPECT_EQ(filter(), uint32_t(GxTex_Nearest));
  // The filter is static and would otherwise carry over into later tests.
  CSimpleTexture::SetUITextureFilter(GxTex_Linear);
}

TEST_F(RegionTest, CroppedTexturesCoverTheSelectedPart) {
  Load(
      "<Frame name='F'><Size><AbsDimension x='400' y='100'/></Size><Anchors><Anchor point='BOTTOMLEFT'/>"
      "</Anchors><Layers><Layer><Texture name='Bar'><Color r='1' g='1' b='1'/></Texture></Layer></Layers></Frame>");
  CSimpleTexture* bar = SimpleFrameRegistry_FindTexture("Bar", 0);
  // With this set, the texture coordinates also select which part of the rectangle is drawn. The
  // range 0 to 0.25 on this 400 unit wide bar covers its left 100 units.
  bar->m_cropToTexCoords = 1;
  EXPECT_TRUE(Run("Bar:SetTexCoord(0, 0.25, 0, 1)"));
  CRect r;
  ASSERT_TRUE(bar->GetRect(&r));
  float quarter = r.minx + (r.maxx - r.minx) * 0.25f;
  // Positions use the corner order of the colours: 0 is top-left, 1 bottom-left and 2 top-right. Y
  // grows upwards, so the top is maxy.
  EXPECT_FLOAT_EQ(bar->m_position[0].x, r.minx);
  EXPECT_FLOAT_EQ(bar->m_position[2].x, quarter);
  EXPECT_FLOAT_EQ(bar->m_position[0].y, r.maxy);
  EXPECT_FLOAT_EQ(bar->m_position[1].y, r.miny);
  // Coordinates that run backwards give an empty quad instead of a fatal stop.
  EXPECT_TRUE(Run("Bar:SetTexCoord(0.5, 0.25, 0, 1)"));
  // Only the horizontal range is reversed, but the quad collapses in height as well.
  EXPECT_FLOAT_EQ(bar->m_position[0].x, bar->m_position[2].x);
  EXPECT_FLOAT_EQ(bar->m_position[0].y, bar->m_position[1].y);
}

TEST_F(RegionTest, LayoutNamesFindRegions) {
  // G is anchored to a texture by its expanded name, FIcon, so F comes first in the XML and the
  // icon exists when G is read.
  Load(
      "<Frame name='F'><Size><AbsDimension x='100' y='100'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
      "<Layers><Layer><Texture name='$parentIcon'><Size><AbsDimension x='10' y='10'/></Size>"
      "<Anchors><Anchor point='TOPLEFT'/></Anchors></Texture></Layer></Layers></Frame>"
      "<Frame name='G'><Size><AbsDimension x='5' y='5'/></Size><Anchors><Anchor point='TOPLEFT' "
      "relativeTo='FIcon' relativePoint='BOTTOMRIGHT'/></Anchors></Frame>");
  EXPECT_EQ(Messages(), "");
  CRect icon, g;
  ASSERT_TRUE(SimpleFrameRegistry_FindTexture("FIcon", 0)->GetRect(&icon));
  ASSERT_TRUE(Frame("G")->GetRect(&g));
  EXPECT_FLOAT_EQ(g.minx, icon.maxx);
  EXPECT_FLOAT_EQ(g.maxy, icon.miny);
  // '$parent' also works in a script's SetPoint and stands for F here. The old TOPLEFT anchor is
  // cleared first so that it doesn't hold the icon as well.
  EXPECT_TRUE(Run("FIcon:ClearAllPoints() FIcon:SetPoint('BOTTOM', '$parent', 'TOP', 0, 8)"));
  EXPECT_FALSE(Run("FIcon:SetPoint('TOP', 'G')"));  // G hangs on the icon: a cycle
  EXPECT_FALSE(Run("FIcon:SetPoint('TOP', 'FIcon')"));
  EXPECT_FALSE(Run("FIcon:SetWidth()"));
}

}  // namespace
