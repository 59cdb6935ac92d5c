/*
 * Checks what reaches the graphics device when regions are batched, layered and painted. The tests
 * build regions from XML or by hand, paint them or render a batch directly, then read the
 * recording device's event log through Draws, which turns it into one texture and blend pair per
 * draw. The log grows until it is cleared, so a test that renders a batch itself calls ClearEvents
 * first. Later tests cover highlight, backdrop, clipping, font string settings and sizes, and the
 * last one watches the projection left by the cursor layer instead of the log.
 */
#include <utility>
#include <vector>

#include "Base/Handle.h"
#include "CBackdropGenerator.h"
#include "CRenderBatch.h"
#include "CSimpleFontString.h"
#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "CSimpleTop.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelRender.h"
#include "Services/Screen/Screen.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TestRegion.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;

namespace {

// Textures are held as plain addresses, to be compared and not followed.
struct DrawState {
  void* texture;
  int32_t blend;
};

// The bound texture and blend mode of every draw, in order.
std::vector<DrawState> Draws(const CGxDeviceRecording* device) {
  std::vector<DrawState> draws;
  void* texture = nullptr;
  int32_t blend = -1;
  // State changes and draws are separate events, so the last synced value is carried forward to
  // each draw: sync A, draw, draw gives two entries with A. A draw whose state was synced before
  // the log was cleared would show up as null and -1.
  for (const auto& e : device->m_events) {
    if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == GxRs_Texture0) texture = e.value.Ptr();
    if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == GxRs_BlendingMode) blend = e.value.Int();
    if (e.kind == CGxDeviceRecording::Rec_Draw) draws.push_back({texture, blend});
  }
  return draws;
}

// Supplies two distinct textures and one unit quad, so that a test can vary texture, blend and
// tint alone.
class BatchTest : public RegionTest {
protected:
  void SetUp() override {
    // The base fixture comes up first and goes down last, so the textures are created and released
    // while it is still in place.
    RegionTest::SetUp();
    for (uint32_t i = 0; i < 2; ++i) {
      m_solid[i] = TextureCreateSolid(CImVector(uint8_t(i), 0, 0, 255));
      // The CGxTex pointers are borrowed from the handles; TearDown releases just the handles, and
      // m_gx must not be used after that.
      m_gx[i] = TextureGetGxTex(m_solid[i], 1, nullptr);
    }
  }
  void TearDown() override {
    for (HTEXTURE t : m_solid) HandleRelease(t);
    RegionTest::TearDown();
  }
  // The record points into the fixture's arrays and at the caller's colours, nothing is copied
  // here. Keep a colour array alive until the batch that uses it has been rendered.
  CSimpleBatchedTexture Quad(uint32_t which, uint32_t blend, const CImVector* colors = nullptr) {
    return CSimpleBatchedTexture{m_gx[which], m_pos, m_uv, blend, colors, 0};
  }

  HTEXTURE m_solid[2] = {};
  CGxTex* m_gx[2] = {};
  // Corners run top-left, bottom-left, top-right, bottom-right. m_uv has the same order with v
  // counting downwards, so (0, 1) pairs with (0, 0); change both arrays together.
  C3Vector m_pos[4] = {C3Vector(0, 1, 0), C3Vector(0, 0, 0), C3Vector(1, 1, 0), C3Vector(1, 0, 0)};
  C2Vector m_uv[4] = {C2Vector(0, 0), C2Vector(0, 1), C2Vector(1, 0), C2Vector(1, 1)};
};

// The callback gets a null parameter in these tests, so it reports through these variables. Set
// s_device and reset s_calls before rendering, since they outlive a single test.
int s_calls = 0;
size_t s_drawsBeforeCallback = 0;
CGxDeviceRecording* s_device = nullptr;
void Callback(void*) {
  ++s_calls;
  // Counts the draws logged so far. This equals the final total only if nothing is drawn after the
  // callback.
  s_drawsBeforeCallback = Draws(s_device).size();
}

TEST_F(BatchTest, QuadsGroupByTextureAndTintedQuadsBlend) {
  // Quads go in as A, B, A, so drawing in the order of submission would fail the grouping check.
  CRenderBatch batch;
  CImVector red(0, 0, 255, 128);
  batch.AddTexture(Quad(0, GxBlend_Opaque, &red));  // tinted: drawn blended
  batch.AddTexture(Quad(1, GxBlend_Add));
  batch.AddTexture(Quad(0, GxBlend_Add, &red));  // ADD stays ADD
  // Called by hand here so that the count is read from a finished batch; the next test renders
  // without calling it.
  batch.Finish();
  EXPECT_EQ(batch.m_count, 3u);
  m_device->ClearEvents();
  batch.Render();
  std::vector<DrawState> draws = Draws(m_device);
  ASSERT_EQ(draws.size(), 3u);
  // Adjacent by texture: A A B or B A A, whichever identity is lower.
  EXPECT_TRUE(draws[0].texture == draws[1].texture || draws[1].texture == draws[2].texture);
  // Together with the check above this rules out A B A, where neither neighbouring pair matches.
  EXPECT_NE(draws[0].texture, draws[2].texture);
  std::vector<int32_t> blendsOfA;
  for (const DrawState& d : draws) {
    if (d.texture == m_gx[0]) blendsOfA.push_back(d.blend);
  }
  ASSERT_EQ(blendsOfA.size(), 2u);
  // The order of the two A quads among themselves is left open; what matters is that the opaque
  // one became Alpha and the other kept Add.
  EXPECT_TRUE((blendsOfA[0] == GxBlend_Alpha && blendsOfA[1] == GxBlend_Add) ||
              (blendsOfA[0] == GxBlend_Add && blendsOfA[1] == GxBlend_Alpha));
  // Render must pop every render state it pushes, or later drawing would inherit leftovers.
  EXPECT_EQ(GxRsStackOffset(), 0u);
  batch.Clear();
  // Clearing the batch does not touch the device log; without this line the three earlier draws
  // would still be counted.
  m_device->ClearEvents();
  batch.Render();
  EXPECT_EQ(Draws(m_device).size(), 0u);
}

TEST_F(BatchTest, QuadsThenTextThenCallbacks) {
  Load("<Frame name='F' setAllPoints='true'><Layers><Layer><FontString name='S' font='" REGION_TEST_FONT
       "' text='Hi'><FontHeight><AbsValue val='20'/></FontHeight></FontString></Layer></Layers></Frame>");
  CSimpleFontString* s = SimpleFrameRegistry_FindFontString("S", 0);
  ASSERT_TRUE(s && s->m_string);
  CRenderBatch batch;
  // Items are added in the reverse of the expected drawing order, so the result can't come from
  // the order of insertion.
  batch.AddCallback(Callback, nullptr);
  s->AddToBatch(&batch);
  batch.AddTexture(Quad(1, GxBlend_Alpha));
  EXPECT_EQ(batch.m_count, 3u);
  s_calls = 0;
  s_device = m_device;
  m_device->ClearEvents();
  batch.Render();
  std::vector<DrawState> draws = Draws(m_device);
  // A lower bound, because the number of draws a text takes is not fixed by this test.
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, m_gx[1]);  // the quad first
  EXPECT_NE(draws[1].texture, m_gx[1]);  // then the text's glyph page
  EXPECT_EQ(s_calls, 1);
  EXPECT_EQ(s_drawsBeforeCallback, draws.size());  // the callback comes last

  CRenderBatch onlyCallback;
  onlyCallback.AddCallback(Callback, nullptr);
  EXPECT_EQ(onlyCallback.m_count, 1u);
  m_device->ClearEvents();
  onlyCallback.Render();
  // s_calls was not reset, so the second batch brings it from 1 to 2.
  EXPECT_EQ(s_calls, 2);
  // Stronger than having no draws: a batch with just a callback makes no state changes on the
  // device either.
  EXPECT_TRUE(m_device->m_events.empty());
}

TEST_F(RegionTest, PaintDrawsStrataInOrderAndRebuildsOnlyChangedLayers) {
  // High is declared before Low and OVERLAY before BACKGROUND, so the expected order LB, LT, HT
  // has to come from strata and layer.
  Load(
      "<Frame name='High' frameStrata='HIGH' setAllPoints='true'><Layers><Layer><Texture name='HT'>"
      "<Color r='0' g='1' b='0'/></Texture></Layer></Layers></Frame>"
      "<Frame name='Low' frameStrata='LOW' setAllPoints='true'><Layers><Layer level='OVERLAY'><Texture name='LT'>"
      "<Color r='1' g='0' b='0'/></Texture></Layer><Layer level='BACKGROUND'><Texture name='LB'>"
      "<Color r='0' g='0' b='1'/></Texture></Layer></Layers></Frame>");
  auto gx = [](const char* name) { return SimpleFrameRegistry_FindTexture(name, 0)->GetTextureObject(); };
  Paint();
  std::vector<DrawState> draws = Draws(m_device);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].texture, gx("LB"));
  EXPECT_EQ(draws[1].texture, gx("LT"));
  EXPECT_EQ(draws[2].texture, gx("HT"));
  // Nothing changed: drawn again without a rebuild.
  CFrameStrataNode* node = m_top->m_strata[FRAME_STRATA_LOW]->m_levels[0];
  // One bit per draw layer; zero means that no layer's batch waits for a rebuild.
  EXPECT_EQ(node->m_dirtyLayers, 0u);
  Paint();
  // Still 3 and not 6, as the test counts on Paint starting with a fresh log.
  EXPECT_EQ(Draws(m_device).size(), 3u);
  // A hidden frame draws nothing; a hidden region leaves its layer.
  EXPECT_TRUE(Run("High:Hide() LT:Hide()"));
  // Hiding LT marks its own layer alone. High lives in another strata and leaves no bit in this
  // node.
  EXPECT_EQ(node->m_dirtyLayers, 1u << DRAWLAYER_OVERLAY);
  Paint();
  draws = Draws(m_device);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].texture, gx("LB"));
  // A colour changed in place reaches the batch without a rebuild.
  EXPECT_TRUE(Run("LB:SetVertexColor(1, 1, 1, 0.5)"));
  // This paint uses up whatever the first colour change marked. The second change keeps the alpha
  // at 0.5 and must leave the mask at zero.
  Paint();
  EXPECT_TRUE(Run("LB:SetVertexColor(0, 1, 1, 0.5)"));
  EXPECT_EQ(node->m_dirtyLayers, 0u);
  EXPECT_TRUE(Run("Low:DisableDrawLayer('BACKGROUND')"));
  Paint();
  // LB was the last texture still drawing, so disabling its layer leaves nothing.
  EXPECT_EQ(Draws(m_device).size(), 0u);
}

TEST_F(RegionTest, HighlightLayerFollowsThePointerAndTheLock) {
  WriteTga("Interface\\Test\\Glow.tga", 8, 8);
  Load("<Frame name='F' setAllPoints='true'/>");
  CSimpleFrame* f = Frame("F");
  ASSERT_TRUE(f->SetHighlightTexture("Interface\\Test\\Glow.tga", GxBlend_Add));
  ASSERT_TRUE(f->SetHighlightTexture("Interface\\Test\\Glow.tga", GxBlend_Add));
  EXPECT_EQ(f->m_regions.Count(), 1u);  // reused, not one per call
  EXPECT_EQ(f->m_drawlayers[DRAWLAYER_HIGHLIGHT].Count(), 1u);
  // An empty name returns false, yet it still has an effect: the highlight region is removed and
  // the layer switched off.
  EXPECT_FALSE(f->SetHighlightTexture("", GxBlend_Add));
  EXPECT_EQ(f->m_regions.Count(), 0u);
  EXPECT_EQ(f->m_drawLayerEnabled[DRAWLAYER_HIGHLIGHT], 0u);
  // The layer flag follows the pointer even though the frame has no highlight texture at this
  // point.
  f->OnEnter();
  EXPECT_EQ(f->m_drawLayerEnabled[DRAWLAYER_HIGHLIGHT], 1u);
  f->OnLeave(true);
  EXPECT_EQ(f->m_drawLayerEnabled[DRAWLAYER_HIGHLIGHT], 0u);
  // The layer is off here, so the lock has to turn it on itself as well as keep it on through
  // OnLeave.
  f->LockHighlight(true);
  f->OnLeave(true);
  EXPECT_EQ(f->m_drawLayerEnabled[DRAWLAYER_HIGHLIGHT], 1u);
  // With the pointer already gone, unlocking switches the layer off at once, without waiting for
  // another leave.
  f->LockHighlight(false);
  EXPECT_EQ(f->m_drawLayerEnabled[DRAWLAYER_HIGHLIGHT], 0u);
}

TEST_F(RegionTest, BackdropRepeatsTheEdgeCellsBetweenTheCorners) {
  // 64 x 8 pixels make eight square cells in a row, one for each border piece.
  WriteTga("Interface\\Test\\Edge.tga", 64, 8);
  WriteTga("Interface\\Test\\Bg.tga", 8, 8);
  // 0.2 x 0.1 layout units with edges of 0.025: 256 x 128 absolute on a 1,024-wide screen.
  Load(
      "<Frame name='F'><Size><AbsDimension x='256' y='128'/></Size><Anchors><Anchor point='CENTER'/></Anchors>"
      "<Backdrop bgFile='Interface\\Test\\Bg.tga' edgeFile='Interface\\Test\\Edge.tga' tile='true'>"
      "<EdgeSize><AbsValue val='32'/></EdgeSize><BackgroundInsets><AbsInset left='4' right='4' top='4' "
      "bottom='4'/></BackgroundInsets><Bogus/></Backdrop></Frame>");
  EXPECT_EQ(Messages(), "1:Unknown child node in Backdrop element: Bogus;");
  CSimpleFrame* f = Frame("F");
  CBackdropGenerator* b = f->m_backdrop;
  ASSERT_TRUE(b);
  // One bit per border piece, all eight present. With the background that makes the nine regions
  // below.
  EXPECT_EQ(b->m_pieces, 0xFFu);
  EXPECT_EQ(f->m_regions.Count(), 9u);
  // Repeats are the frame's side in edge sizes less the two corners: 128 / 32 - 2 = 2 down the
  // side and 256 / 32 - 2 = 6 along the top. The corner at index 4 starts at 4 / 8 = 0.5. The
  // background gets 256 / 32 = 8, so the insets don't count; 248 / 32 would be 7.75.
  EXPECT_NEAR(b->m_border[0]->m_texCoord[1].y, 2.0f, 1e-4f);   // left edge: n_v
  EXPECT_NEAR(b->m_border[2]->m_texCoord[0].y, 6.0f, 1e-4f);   // top edge: n_h
  EXPECT_FLOAT_EQ(b->m_border[4]->m_texCoord[0].x, 0.5f);      // top-left corner cell
  EXPECT_NEAR(b->m_background->m_texCoord[3].x, 8.0f, 1e-4f);  // tiled every edge size
  EXPECT_TRUE(Run("F:SetBackdropColor(1, 0, 0) F:SetBackdropBorderColor(1.2, 0, 0, 0.5)"));
  CImVector bg = b->m_background->GetVertexColor(), border = b->m_border[7]->GetVertexColor();
  // The background colour was given without alpha and comes out opaque.
  EXPECT_EQ(uint32_t(bg.a) << 24 | uint32_t(bg.r) << 16 | uint32_t(bg.g) << 8 | bg.b, 0xFFFF0000u);
  // Components wrap instead of clamping: 1.2 * 255 = 306, and 306 - 256 = 50. Alpha 0.5 gives
  // 127.5, rounded up to 128.
  EXPECT_EQ(border.r, 50);
  EXPECT_EQ(border.a, 128);
  // Colours survive a size change; a frame smaller than two edges repeats nothing.
  EXPECT_TRUE(Run("F:SetWidth(40)"));
  // The pieces are recomputed by layout, so the new width shows only after it has settled.
  CSimpleTop::LayoutUntilSettled();
  EXPECT_EQ(b->m_background->GetVertexColor().r, 255);
  // 40 / 32 - 2 is -0.75, which is held at zero.
  EXPECT_FLOAT_EQ(b->m_border[2]->m_texCoord[0].y, 0.0f);
  // A replaced backdrop takes its textures with it.
  CBackdropGenerator* plain = new CBackdropGenerator;
  plain->m_backgroundFile.Copy("Interface\\Test\\Bg.tga");
  f->SetBackdrop(plain);
  // The nine old textures are gone and the new backdrop adds one, its background, as it names no
  // edge file.
  EXPECT_EQ(f->m_regions.Count(), 1u);
}

}  // namespace

namespace {

TEST_F(RegionTest, ClippedFramesDrawThroughTheirOwnBatches) {
  Load(
      "<Frame name='Child' setAllPoints='true'><Layers><Layer><Texture name='CT'><Color r='1' g='0' b='0'/>"
      "</Texture></Layer></Layers><Frames><Frame name='Kid' setAllPoints='true'><Layers><Layer><Texture "
      "name='KT'><Color r='0' g='1' b='0'/></Texture></Layer></Layers></Frame></Frames></Frame>");
  CSimpleFrame* child = Frame("Child");
  child->SetClipped(true);
  // The flag passes down to children, so Kid leaves the level batches along with its parent.
  EXPECT_TRUE(Frame("Kid")->m_frameFlags & CSimpleFrame::FLAG_CLIPPED);
  Paint();
  EXPECT_EQ(Draws(m_device).size(), 0u);  // skipped by the level batches
  m_device->ClearEvents();
  // For a clipped frame this call draws as well as rebuilds, parent first and then its children.
  child->RebuildDirtyBatches();
  std::vector<DrawState> draws = Draws(m_device);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, SimpleFrameRegistry_FindTexture("CT", 0)->GetTextureObject());
  EXPECT_EQ(draws[1].texture, SimpleFrameRegistry_FindTexture("KT", 0)->GetTextureObject());
  EXPECT_TRUE(Run("CT:Hide()"));
  // A clipped frame keeps its own dirty mask. A Layer element without a level goes to ARTWORK,
  // hence this bit.
  EXPECT_EQ(child->m_dirtyLayerMask, 1u << DRAWLAYER_ARTWORK);
  m_device->ClearEvents();
  child->RebuildDirtyBatches();
  // KT is drawn again though it did not change; the rebuild affects the batches, not which frames
  // draw.
  EXPECT_EQ(Draws(m_device).size(), 1u);
  EXPECT_EQ(child->m_dirtyLayerMask, 0u);
  child->SetClipped(false);
  Paint();
  // Back in the level batches, and CT is still hidden, so KT is the one draw.
  EXPECT_EQ(Draws(m_device).size(), 1u);
}

TEST_F(RegionTest, FontStringAttributesCarrySettings) {
  Load("<Frame name='F' setAllPoints='true'><Layers><Layer><FontString name='A' font='" REGION_TEST_FONT
       "' text='a' justifyH='LEFT'><FontHeight><AbsValue val='14'/></FontHeight><Color r='1' g='0' b='0'/>"
       "<Shadow/></FontString><FontString name='B'/></Layer></Layers></Frame>");
  CSimpleFontString* a = SimpleFrameRegistry_FindFontString("A", 0);
  CSimpleFontString* b = SimpleFrameRegistry_FindFontString("B", 0);
  CSimpleFontStringAttributes attributes;
  attributes.Capture(a);
  // B has no font or height of its own, so the values checked below must come from A. Applying
  // also clears the dirty mask.
  attributes.Apply(b, false);
  EXPECT_EQ(attributes.m_dirty, 0u);
  EXPECT_TRUE(b->m_font);
  EXPECT_EQ(b->m_height, a->m_height);
  EXPECT_EQ(b->m_flags, a->m_flags);
  EXPECT_EQ(b->GetVertexColor().r, 255);
  EXPECT_EQ(b->GetVertexColor().g, 0);
  EXPECT_FLOAT_EQ(b->m_shadowOffset.x, 0.001f);
  CSimpleFontStringAttributes other;
  other.Merge(attributes);
  // The first merge fills an empty object and may mark fields. Resetting the mask by hand lets the
  // second merge show that equal values mark nothing.
  other.m_dirty = 0;
  other.Merge(attributes);
  EXPECT_EQ(other.m_dirty, 0u);  // nothing differs
}

TEST_F(RegionTest, RegionSizesInScriptUnits) {
  Load(
      "<Frame name='F' setAllPoints='true'><Layers><Layer><Texture name='T'><Anchors><Anchor point='CENTER'/>"
      "</Anchors></Texture></Layer></Layers></Frame>");
  EXPECT_TRUE(Run("T:SetWidth(1024) T:SetHeight(384) w = T:GetWidth() h = T:GetHeight()"));
  CSimpleTexture* t = SimpleFrameRegistry_FindTexture("T", 0);
  // Both axes share one scale, 1024 units to 0.8: 384 * 0.8 / 1024 = 0.3.
  EXPECT_FLOAT_EQ(t->m_width, 0.8f);
  EXPECT_FLOAT_EQ(t->m_height, 0.3f);
  EXPECT_EQ(Global("w"), "1024");
  EXPECT_EQ(Global("h"), "384");
}

}  // namespace

namespace {

// A loaded one-triangle model made from geometry: no file, no cache.
HMODEL TriangleModel() {
  // One entry per vertex in each array, with two floats per vertex in texCoords. The caller owns
  // the returned handle and must release it.
  const C3Vector positions[3] = {C3Vector(0, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)};
  const C3Vector normals[3] = {C3Vector(0, 0, 1), C3Vector(0, 0, 1), C3Vector(0, 0, 1)};
  const float texCoords[6] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[3] = {0, 1, 2};
  return ModelCreateFromGeometry("Triangle", 3, positions, normals, texCoords, GxPrim_Triangles, indices, 3, nullptr, 0,
                                 0, nullptr, 0);
}

// Reads the count in place and takes no reference, so looking does not change the result. It
// relies on the handle being a pointer to a CHandleObject.
int32_t References(HMODEL model) { return reinterpret_cast<CHandleObject*>(model)->m_refcount; }

// Written while painting by the layer above the cursor, so it holds the projection in force once
// the cursor layer is done.
NQuorrel::C44Matrix s_seenProjection;
int32_t SeeProjection(void*, const RECTF*, const RECTF*, float) {
  GxXformProjection(&s_seenProjection);
  return 1;
}

}  // namespace

TEST_F(RegionTest, TheCursorLayerDrawsTheModelAboveTheFramesUnderTheScreenProjection) {
  EXPECT_EQ(ScrnLayerGetFlags(m_top->m_frameLayer), SCRNLAYER_FULLVIEWPORT);
  EXPECT_EQ(ScrnLayerGetFlags(m_top->m_cursorLayer), SCRNLAYER_FULLVIEWPORT | SCRNLAYER_NOOCCLUDE);
  // A layer below the cursor layer sets the compositor's 0..1 projection (x scale 2),
  // one above it sees what the cursor layer left: the root's 0.8 x 0.6 (x scale 2.5).
  HLAYER below = nullptr, above = nullptr;
  ScrnLayerCreate(nullptr, 7.5f, SCRNLAYER_ORTHO | SCRNLAYER_NOOCCLUDE, nullptr, nullptr, &below);
  ScrnLayerCreate(nullptr, 8.5f, SCRNLAYER_NOOCCLUDE, nullptr, SeeProjection, &above);
  // Every call paints a whole screen first, so each result reflects the cursor settings at that
  // moment.
  auto seen = [] {
    ScrnPaint();
    return std::make_pair(s_seenProjection.a0, s_seenProjection.b1);
  };
  EXPECT_FLOAT_EQ(seen().first, 2.0f);  // no model: nothing drawn
  HMODEL model = TriangleModel();
  ASSERT_NE(model, nullptr);
  m_top->SetCursorModel(model);
  // Setting the same model twice must not add a second reference; the count of 2 below is the
  // test's own plus the root's.
  m_top->SetCursorModel(model);
  std::pair<float, float> scale = seen();
  EXPECT_FLOAT_EQ(scale.first, 2.0f / 0.8f);
  EXPECT_FLOAT_EQ(scale.second, 2.0f / 0.6f);
  m_top->m_showCursorModel = 0;
  // Hiding the cursor model skips its drawing and its projection, but the root keeps its
  // reference.
  EXPECT_FLOAT_EQ(seen().first, 2.0f);
  // The root holds one reference, given back when the cursor model goes.
  EXPECT_EQ(References(model), 2);
  m_top->SetCursorModel(nullptr);
  EXPECT_EQ(References(model), 1);
  // Gives back the reference from creation, the last one left.
  HandleRelease(model);
  HandleRelease(below);
  HandleRelease(above);
}
