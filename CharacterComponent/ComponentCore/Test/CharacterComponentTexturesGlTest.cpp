// The body texture through the OpenGL device under Mesa's software renderer: drawn on a
// quad over the window and read back, and its uploads counted when a chest item changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CharacterComponentInternal.h"
#include "ClientDBRecords.h"
#include "LayerTestFiles.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"
#include "TestTextureFiles.h"

using namespace NQuorrel;
using namespace gltest;

namespace {

constexpr int kSide = 256;
const uint16_t kRobe = 0xF81F;
// These numbers index both the item's texture names and g_componentSectionRects. Number 2 is
// absent, so the test's item has no texture there and that section has to keep the skin.
const uint32_t kChestRegions[] = {0, 1, 3, 4, 5, 6};

// Widens the 5 and 6 bit channels to 8 by repeating their top bits, so full intensity becomes 255:
// 31 gives 248 | 7. kRobe, 0xF81F, comes out as {255, 0, 255}.
Rgb Expand(uint16_t c) {
  int r = c >> 11, g = c >> 5 & 63, b = c & 31;
  return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

class CharacterComponentTexturesGlTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_NE(CreateDevice(kSide, kSide), nullptr);
    AsyncFileReadStart();
    TextureInitialize();
    CharacterComponentTexturesInitialize();
  }
  static void TearDownTestSuite() {
    CharacterComponentTexturesDestroy();
    // Reads still under way may deliver into textures, so they finish before the texture manager
    // goes; the device goes last, after everything that uses it.
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void SetUp() override {
    // The component is a plain member and does not come from CharacterComponentAlloc, so its state
    // is set by hand: zeroed, then the description's defaults, then the dirty marks that make the
    // first update compose the whole body.
    memset(&m_component, 0, sizeof(m_component));
    CharacterDescInit(&m_component.m_desc);
    m_component.m_allDirty = 1;
    m_component.m_dirtySections = COMPONENT_DIRTY_ALL_SECTIONS;
    m_component.m_bodyTexture = TextureCreateUnique(kSide, kSide, GxTex_Rgb565, PIXEL_RGB565,
                                                    CGxTexFlags(GxTex_LinearMipLinear, 0, 0, 0, 0, 0, 1), &m_component,
                                                    CharacterComponentTextureCallback, "CharacterBaseSkin", 0);
    m_install.Write("Data/Skin.qep", SectionSkin());
    m_component.m_variationLayers[COMPONENT_VARIATION_SKIN].textures[0] = TextureCacheLoad("Skin.qep", PIXEL_RGB565);
    ASSERT_TRUE(m_component.m_variationLayers[COMPONENT_VARIATION_SKIN].textures[0]);
  }
  void TearDown() override {
    // Unbinds the texture before its release, so that no device state refers to a freed one.
    GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
    // No CharacterComponentFree runs for this component, so the test releases the layer references
    // itself, over five variation sets and ten section sets.
    for (CharacterLayerSet* sets : {m_component.m_variationLayers, m_component.m_sectionLayers})
      for (uint32_t s = 0; s < (sets == m_component.m_variationLayers ? 5u : 10u); ++s)
        for (HMIPPEDTEXTURE t : sets[s].textures)
          if (t) HandleRelease(t);
    HandleRelease(m_component.m_bodyTexture);
  }
  // The body texture over the whole window: texel (x, y) lands on pixel (x, y).
  void Draw() {
    GxRsPush();
    PixelProjection(kSide, kSide);
    GxXformSetViewport(0, 1, 0, 1, 0, 1);
    GxSceneSetClearColor(CImVector(0, 0, 0, 0xFF));
    GxSceneClear(3);
    GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(m_component.m_bodyTexture, 1, nullptr)));
    Quad(0, 0, kSide, kSide, CImVector(0xFF, 0xFF, 0xFF, 0xFF), true);
    GxRsPop();
  }
  // Reads the middle of a section, away from the edges where filtering can mix in a neighbour's
  // colour.
  static Rgb Centre(uint32_t section) {
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[section];
    return Pixel(int(r.x + r.width / 2), int(r.y + r.height / 2));
  }

  TestInstall m_install;
  CharacterComponent m_component;
};

TEST_F(CharacterComponentTexturesGlTest, EachSectionShowsItsColour) {
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  Draw();
  for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) {
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    EXPECT_TRUE(Near(Centre(n), Expand(SectionColor(r.x, r.y)))) << n;
  }
}

TEST_F(CharacterComponentTexturesGlTest, ChestChangeUploadsOnlyItsRectangles) {
  // The first update composes the whole body and clears the initial dirty marks, so that the
  // counters below measure the chest change alone.
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  Draw();
  const char* regions[] = {"ArmUpperTexture", "ArmLowerTexture", "", "TorsoUpperTexture", "TorsoLowerTexture",
                           "LegUpperTexture", "LegLowerTexture"};
  for (uint32_t r : kChestRegions) {
    const COMPONENTSECTIONRECT& rect = g_componentSectionRects[r];
    m_install.Write(std::string("Data/Item/TextureComponents/") + regions[r] + "/Robe_U.qep",
                    SolidLayer(rect.width, rect.height, kRobe));
  }
  ItemDisplayInfoRec robe;
  memset(&robe, 0, sizeof(robe));
  for (uint32_t r : kChestRegions) robe.m_col14[r] = "Robe";
  for (uint32_t r : kChestRegions) CharacterComponentItemRegion(&m_component, r, COMPONENT_SLOT_CHEST, &robe, true);
  // The counters are running totals, so the values before the update are kept and subtracted
  // afterwards.
  uint32_t updates = g_theGxDevicePtr->m_perfCounters[GxPerfCounter_TextureUpdates];
  uint32_t bytes = g_theGxDevicePtr->m_perfCounters[GxPerfCounter_TextureUpdateBytes];
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  EXPECT_EQ(g_theGxDevicePtr->m_perfCounters[GxPerfCounter_TextureUpdates] - updates, 6u);
  // A full upload takes 256 * 256 * 2 = 131072 bytes at two bytes a texel. The count of six alone
  // would not rule out that the six pieces cover the whole texture.
  EXPECT_LT(g_theGxDevicePtr->m_perfCounters[GxPerfCounter_TextureUpdateBytes] - bytes, uint32_t(kSide * kSide * 2));
  Draw();
  for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) {
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    // True for sections 0, 1, 3, 4, 5 and 6, the same as kChestRegions; section 2 and those from 7
    // on must still show the skin.
    bool chest = n != 2 && n < 7;
    EXPECT_TRUE(Near(Centre(n), Expand(chest ? kRobe : SectionColor(r.x, r.y)))) << n;
  }
}

}  // namespace
