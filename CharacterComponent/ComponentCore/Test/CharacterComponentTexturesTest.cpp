/*
 * Composites the layers of a character's body into one shared 16-bit buffer and checks the pixels,
 * the dirty flags and the uploads that follow. A test writes small layer files, puts the loaded
 * textures into the slots of m_component, marks sections dirty and then calls
 * CharacterComponentUpdateTextures or the texture callback. The buffer keeps its pixels between
 * updates while a finished update clears the dirty flags, so a test that updates repeatedly has to
 * set both up again. The later tests cover the step before compositing: which slot an item's
 * texture takes, which file it comes from and which section it marks dirty.
 */
#include <functional>
#include <vector>

#include "ClientDBRecords.h"
#include "CompositeFixture.h"
#include "Gx/GxApi/GxApi.h"

namespace {

// Every channel is at its maximum, so after black is blended over it the result shows directly how
// much of the lower layer was kept.
const uint16_t kWhite = 0xFFFF;
const uint16_t kBlack = 0x0000;

// Alpha of pixel j cycles through the four plane values (an 8-bit file: 0, 85, 170, 255).
uint32_t FourLevels(size_t j, uint32_t) { return uint32_t(j % 4) * 85; }
// Alpha 0 at every pixel: the layer occupies its slot but changes no pixel.
uint32_t Clear(size_t, uint32_t) { return 0; }

// Adds short access to the layer slots, the recorded uploads and fresh file names to the composite
// fixture.
class CharacterComponentTexturesTest : public CompositeFixture {
protected:
  // Returns the slot itself, so SetLayer can release and replace what it holds; a null slot means
  // no layer.
  HMIPPEDTEXTURE& Item(uint32_t section, uint32_t layer) {
    return m_component.m_sectionLayers[section].textures[layer];
  }
  HMIPPEDTEXTURE& Variation(uint32_t kind, uint32_t layer) {
    return m_component.m_variationLayers[kind].textures[layer];
  }
  // Lists the rectangles uploaded since the last ClearEvents, in recorded order. Other event kinds
  // are left out, so the size is the number of uploads.
  std::vector<CGxIRect> Uploads() const {
    std::vector<CGxIRect> rects;
    for (const auto& e : m_device->m_events)
      if (e.kind == CGxDeviceRecording::Rec_TexUpload) rects.push_back(e.rect);
    return rects;
  }
  uint32_t m_serial = 0;
  // The layers load through the global texture cache, which finds entries by name. A name used
  // again for a new file could answer with the earlier pixels, so each call gives another one:
  // L0.qep, L1.qep and so on.
  std::string Next() { return "L" + std::to_string(m_serial++) + ".qep"; }
};

// Pins the composited buffer, all levels included, to a known hash per kind of layer. A hash tells
// that some byte changed but not where; the tests below check single pixels and help to find the
// place.
TEST_F(CharacterComponentTexturesTest, GoldenChains) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    uint64_t hash;
  } cases[] = {
      {"skin", [this] { SetSkin(); }, 0x6bec839342bdeed6ull},
      {"opaque items over underwear",
       [this] {
         SetSkin();
         // Underwear layer 0 belongs to section 5 and layer 1 to section 3, as
         // UnderwearOnlyWithoutCoveringItems shows. The items here sit in sections 0, 1 and 7, so
         // they hide neither.
         SetLayer(Variation(COMPONENT_VARIATION_UNDERWEAR, 0), Next(), SolidLayer(128, 64, 0x1234));
         SetLayer(Variation(COMPONENT_VARIATION_UNDERWEAR, 1), Next(), SolidLayer(128, 64, 0x4321));
         SetLayer(Item(0, 0), Next(), SolidLayer(128, 64, 0xF800));
         SetLayer(Item(1, 6), Next(), SolidLayer(128, 64, 0x07E0));
         SetLayer(Item(7, 0), Next(), SolidLayer(128, 32, 0x001F));
       },
       0x9607520396b56c89ull},
      {"one-bit alpha",
       [this] {
         SetSkin();
         // Alpha comes in runs of three pixels: 0 0 0 1 1 1 on level 0 and 1 1 1 0 0 0 on level 1.
         // Runs of three cross byte boundaries, and since 128 is no multiple of six the pattern
         // shifts from row to row. A row or level read from the wrong place therefore changes the
         // hash.
         SetLayer(Item(3, 4), Next(),
                  SolidLayer(128, 64, 0xABCD, 1, [](size_t j, uint32_t l) { return uint32_t((j / 3 + l) & 1); }));
       },
       0xf3fa70aa9dc0491eull},
      {"four-level alpha",
       [this] {
         SetSkin();
         SetLayer(Item(4, 0), Next(), SolidLayer(128, 32, 0x5A5A, 8, FourLevels));
         // Goes through all sixteen values of a 4-bit alpha, next to the 8-bit source in section
         // 4.
         SetLayer(Item(5, 2), Next(),
                  SolidLayer(128, 64, 0xA5A5, 4, [](size_t j, uint32_t) { return uint32_t(j % 16); }));
       },
       0x79bf97690f3584fdull},
      {"face, facial hair and hair",
       [this] {
         SetSkin();
         // The two face layers differ in size because they fill different sections: layer 0 the
         // 128 x 64 section 9, layer 1 the 128 x 32 section 8.
         SetLayer(Variation(COMPONENT_VARIATION_FACE, 0), Next(), SolidLayer(128, 64, 0x1111));
         SetLayer(Variation(COMPONENT_VARIATION_FACE, 1), Next(), SolidLayer(128, 32, 0x2222));
         SetLayer(Variation(COMPONENT_VARIATION_FACIAL_HAIR, 0), Next(),
                  SolidLayer(128, 64, 0x3333, 1, [](size_t j, uint32_t) { return uint32_t(j & 1); }));
         SetLayer(Variation(COMPONENT_VARIATION_HAIR, 2), Next(), SolidLayer(128, 32, 0x4444, 8, FourLevels));
       },
       0x4d848a6f55abbe05ull},
      {"a layer smaller than its section",
       [this] {
         SetSkin();
         // The layer covers a quarter of the section's width and height, and its chain ends
         // sooner: 32 x 16 has 6 levels where 128 x 64 has 8.
         SetLayer(Item(6, 0), Next(), SolidLayer(32, 16, 0x7777, 8, FourLevels));
       },
       0xec2be4703dabc8abull},
      {"a skin file with alpha",
       [this] {
         // Red takes x / 16 and blue twice y / 16, which makes 16 x 16 = 256 colours, exactly the
         // limit of LayerQep's palette. Pixel (255, 255) becomes 15 << 11 | 15 << 1 = 0x781E. Each
         // 16 x 16 block has its own colour, so a section copied from the wrong place is noticed.
         SetLayer(
             Variation(COMPONENT_VARIATION_SKIN, 0), "AlphaSkin.qep",
             LayerQep(
                 256, 256, 8, [](uint32_t x, uint32_t y, uint32_t) { return uint16_t((x >> 4) << 11 | (y >> 4) << 1); },
                 FourLevels),
             PIXEL_RGB565);
       },
       0x0f4f359e2faf39dbull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    // The cases share one buffer; level 0 starts from zero instead of from the pixels the case
    // before left there.
    memset(CharacterComponentCompositionBits()[0], 0, 256 * 256 * 2);
    // The previous case's update cleared both dirty fields. Without setting them again, the next
    // update would find nothing to do and the hash would be that of old pixels.
    m_component.m_allDirty = 1;
    m_component.m_dirtySections = COMPONENT_DIRTY_ALL_SECTIONS;
    EXPECT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
    // On a mismatch the new hash is printed in hexadecimal, the form used in the table.
    EXPECT_EQ(BufferHash(), c.hash) << std::hex << BufferHash();
    // Empties the slots so that items and underwear of this case are not drawn in the next one.
    ReleaseAll();
  }
}

// Gives each of the ten sections its own colour and reads back the corners. 0x0841 is red 1, green
// 2 and blue 1, so even ten times that, 0x528A, carries nothing from one channel into the next.
TEST_F(CharacterComponentTexturesTest, LayersLandOnTheirSections) {
  for (uint32_t n = 0; n < 8; ++n) {
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    // The layer has the size of its section, so all four corners must show its colour.
    SetLayer(Item(n, 0), Next(), SolidLayer(r.width, r.height, uint16_t(0x0841 * (n + 1))));
  }
  // Sections 8 and 9 take no item here; the face layers fill them, layer 1 section 8 and layer 0
  // section 9. The factors 9 and 10 match the section number plus one expected below.
  SetLayer(Variation(COMPONENT_VARIATION_FACE, 1), Next(), SolidLayer(128, 32, 0x0841 * 9));
  SetLayer(Variation(COMPONENT_VARIATION_FACE, 0), Next(), SolidLayer(128, 64, 0x0841 * 10));
  // Every layer has fewer levels than the buffer: its 1 x 1 level stays.
  uint16_t last = 0xBEEF;
  memcpy(CharacterComponentCompositionBits()[8], &last, 2);
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) {
    SCOPED_TRACE(n);
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    uint16_t want = uint16_t(0x0841 * (n + 1));
    for (uint32_t level : {0u, 1u, 4u}) {
      uint32_t x0 = r.x >> level, y0 = r.y >> level;
      // The last column and row are found before shifting. A section at y 224 with height 32 ends
      // at row 255, which is row 15 on level 4; shifting 224 + 32 instead would give 16, one row
      // past the section.
      uint32_t x1 = (r.x + r.width - 1) >> level, y1 = (r.y + r.height - 1) >> level;
      EXPECT_EQ(Pixel(level, x0, y0), want);
      EXPECT_EQ(Pixel(level, x1, y0), want);
      EXPECT_EQ(Pixel(level, x0, y1), want);
      EXPECT_EQ(Pixel(level, x1, y1), want);
    }
  }
  EXPECT_EQ(Pixel(8, 0, 0), 0xBEEF);
}

TEST_F(CharacterComponentTexturesTest, LayersDrawOnlyWhatTheyHold) {
  // A 32 x 16 layer in the 128 x 64 leg lower section, and a skin file with alpha whose
  // 5-6-5 image has no alpha plane: drawn as it is from each section's own place.
  SetLayer(Variation(COMPONENT_VARIATION_SKIN, 0), "AlphaSkin.qep",
           LayerQep(
               256, 256, 8, [](uint32_t x, uint32_t y, uint32_t) { return SectionColor(x, y); }, FourLevels),
           PIXEL_RGB565);
  // One-bit alpha of 1 throughout, so the small black layer is opaque where it has pixels.
  SetLayer(Item(6, 0), Next(), SolidLayer(32, 16, kBlack, 1, [](size_t, uint32_t) { return 1u; }));
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  // Section 6 starts at (128, 160), so the layer covers columns 128 to 159 and rows 160 to 175.
  // This reads its last row, up to its last column.
  for (uint32_t x : {128u, 129u, 130u, 131u, 159u}) EXPECT_EQ(Pixel(0, x, 175), kBlack) << x;
  // The first column to the right of the layer and the first row below it still show the skin: the
  // layer is neither stretched nor repeated over the section.
  EXPECT_EQ(Pixel(0, 160, 160), SectionColor(160, 160));
  EXPECT_EQ(Pixel(0, 128, 176), SectionColor(128, 176));
  // The skin file's alpha is 85 at (1, 0) and 0 at (200, 100), yet both pixels have their full
  // colour, because the image loaded as 5-6-5 carries no alpha to blend with.
  EXPECT_EQ(Pixel(0, 1, 0), SectionColor(1, 0));
  EXPECT_EQ(Pixel(0, 200, 100), SectionColor(200, 100));
}

// Checks the blend weights for two-bit and one-bit alpha with black items over an all-white skin.
TEST_F(CharacterComponentTexturesTest, AlphaWeights) {
  SetLayer(Variation(COMPONENT_VARIATION_SKIN, 0), "White.qep", SolidLayer(256, 256, kWhite), PIXEL_RGB565);
  SetLayer(Item(4, 0), Next(), SolidLayer(128, 32, kBlack, 8, FourLevels));
  SetLayer(Item(7, 0), Next(), SolidLayer(128, 32, kBlack, 1, [](size_t j, uint32_t) { return uint32_t(j & 1); }));
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  // Black over white at alpha 0, 1/3, 2/3 and 1.
  const uint16_t blended[4] = {kWhite, 0xA534, 0x528A, kBlack};
  // At alpha 1/3 the result 0xA534 is red 20, green 41, blue 20, about two thirds of 31, 63, 31;
  // at 2/3, 0x528A is 10, 20, 10. Exact greens would be 42 and 21, so the values also pin the
  // rounding. The 128-pixel rows are a multiple of four, so row 65 repeats the pattern of row 64.
  for (uint32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(Pixel(0, 128 + x, 64), blended[x % 4]) << x;
    EXPECT_EQ(Pixel(0, 128 + x, 65), blended[x % 4]) << x;
    EXPECT_EQ(Pixel(0, 128 + x, 224), x & 1 ? kBlack : kWhite) << x;
  }
}

// An item hides the underwear by being in certain slots, not by its pixels: the items here are
// fully clear. In section 3 layers 0 and 2 hide it and layer 3 does not; in section 5 layer 1
// hides it and layer 2 does not.
TEST_F(CharacterComponentTexturesTest, UnderwearOnlyWithoutCoveringItems) {
  struct Case {
    uint32_t section;
    uint32_t itemLayer;  // a clear layer there, or 7 for none
    bool underwear;
  } cases[] = {{3, 7, true}, {3, 2, false}, {3, 0, false}, {3, 3, true}, {5, 7, true}, {5, 1, false}, {5, 2, true}};
  SetLayer(Variation(COMPONENT_VARIATION_UNDERWEAR, 0), Next(), SolidLayer(128, 64, 0x1234));
  SetLayer(Variation(COMPONENT_VARIATION_UNDERWEAR, 1), Next(), SolidLayer(128, 64, 0x4321));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << " " << c.itemLayer);
    if (c.itemLayer < 7) SetLayer(Item(c.section, c.itemLayer), Next(), SolidLayer(128, 64, kBlack, 1, Clear));
    // No skin is set in this test, so where the underwear is skipped nothing is drawn. The pixel
    // then reads 0 only if the underwear of an earlier case has been wiped.
    memset(CharacterComponentCompositionBits()[0], 0, 256 * 256 * 2);
    m_component.m_dirtySections = 1u << c.section;
    ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[c.section];
    // Section 3 shows underwear layer 1, section 5 layer 0.
    uint16_t underwear = c.section == 3 ? 0x4321 : 0x1234;
    EXPECT_EQ(Pixel(0, r.x + 5, r.y + 5), c.underwear ? underwear : 0);
    if (c.itemLayer < 7) {
      HandleRelease(Item(c.section, c.itemLayer));
      // The slot must not keep a released handle: SetLayer and ReleaseAll release whatever is not
      // null.
      Item(c.section, c.itemLayer) = nullptr;
    }
  }
}

// Follows the dirty state through four updates: everything, two sections, a whole upload with one
// section composited, and nothing.
TEST_F(CharacterComponentTexturesTest, DirtySectionsUploadTheirRectangles) {
  SetSkin();
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  std::vector<CGxIRect> uploads = Uploads();
  ASSERT_EQ(uploads.size(), 1u);  // a new texture: its first upload is whole anyway
  EXPECT_EQ(m_component.m_allDirty, 0);
  EXPECT_EQ(m_component.m_dirtySections, 0u);

  // The chest touches arm upper and lower, torso upper and lower, legs upper and lower.
  m_device->ClearEvents();
  // Marks written straight into the buffer, outside the dirty sections 3 and 4. If they survive
  // the update, their sections were not composited again. Rows are 256 x 2 = 512 bytes long, so
  // 160 * 512 is the start of row 160.
  uint16_t mark = 0xBEEF;
  memcpy(CharacterComponentCompositionBits()[0], &mark, 2);                                     // section 0
  memcpy(static_cast<uint8_t*>(CharacterComponentCompositionBits()[0]) + 160 * 512, &mark, 2);  // section 8
  m_component.m_dirtySections = 1u << 3 | 1u << 4;
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  uploads = Uploads();
  ASSERT_EQ(uploads.size(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    // Uploads come in ascending section order, one per dirty section. The maxima are inclusive: x
    // 128 with width 128 gives maxX 255.
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[3 + i];
    EXPECT_EQ(uploads[i].minX, int32_t(r.x));
    EXPECT_EQ(uploads[i].minY, int32_t(r.y));
    EXPECT_EQ(uploads[i].maxX, int32_t(r.x + r.width - 1));
    EXPECT_EQ(uploads[i].maxY, int32_t(r.y + r.height - 1));
  }
  EXPECT_EQ(Pixel(0, 0, 0), 0xBEEF);
  EXPECT_EQ(Pixel(0, 0, 160), 0xBEEF);

  // All dirty with a few dirty sections: those are composited, the whole texture copied.
  m_device->ClearEvents();
  m_component.m_allDirty = 1;
  m_component.m_dirtySections = 1u << 0;
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  uploads = Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].minX, 0);
  EXPECT_EQ(uploads[0].minY, 0);
  EXPECT_EQ(uploads[0].maxX, 255);
  EXPECT_EQ(uploads[0].maxY, 255);
  // Section 0 was dirty and lost its mark to the skin's colour; section 8 was uploaded with the
  // whole texture but not composited, so its mark is still there.
  EXPECT_EQ(Pixel(0, 0, 0), SectionColor(0, 0));
  EXPECT_EQ(Pixel(0, 0, 160), 0xBEEF);

  // Nothing dirty: nothing to do.
  m_device->ClearEvents();
  EXPECT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  EXPECT_TRUE(Uploads().empty());
}

// Depends on a layer staying unloaded until somebody waits for it, which is what the last argument
// of the update asks for.
TEST_F(CharacterComponentTexturesTest, LayersStillLoadingWithoutWait) {
  SetSkin();
  ASSERT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  m_device->ClearEvents();
  SetLayer(Item(2, 0), Next(), SolidLayer(128, 32, kBlack));
  m_component.m_dirtySections = 1u << 2;
  EXPECT_EQ(CharacterComponentUpdateTextures(&m_component, false), 1);
  // The call reports success but leaves the section dirty, so a later update still picks it up.
  EXPECT_EQ(m_component.m_dirtySections, 1u << 2);
  m_component.m_allDirty = 1;
  // With the whole texture dirty, a layer that is still loading makes the update return 0, and
  // nothing is uploaded.
  EXPECT_EQ(CharacterComponentUpdateTextures(&m_component, false), 0);
  EXPECT_TRUE(Uploads().empty());
  EXPECT_EQ(CharacterComponentUpdateTextures(&m_component, true), 1);
  // Waiting finishes the load; (0, 128) is the first pixel of section 2.
  EXPECT_EQ(Pixel(0, 0, 128), kBlack);
}

// Calls the texture callback as the device would. The lock composites all that the fixture marked
// dirty, and each latch then hands out one level.
TEST_F(CharacterComponentTexturesTest, DeviceLockCompositesEverything) {
  SetSkin();
  uint32_t pitch = 0;
  const void* pixels = nullptr;
  CharacterComponentTextureCallback(GxTex_Lock, 256, 256, 0, 0, &m_component, pitch, pixels);
  EXPECT_EQ(m_component.m_allDirty, 0);
  EXPECT_EQ(m_component.m_dirtySections, 0u);
  EXPECT_EQ(Pixel(0, 200, 250), SectionColor(200, 250));
  CharacterComponentTextureCallback(GxTex_Latch, 32, 32, 0, 3, &m_component, pitch, pixels);
  // Level 3 is 32 pixels wide at two bytes each, hence 64. The pointer is the shared buffer's own
  // level, not a copy.
  EXPECT_EQ(pitch, 64u);
  EXPECT_EQ(pixels, CharacterComponentCompositionBits()[3]);
  // Levels run from 0 (256 x 256) to 8 (1 x 1), so level 9 has no pixels to give.
  CharacterComponentTextureCallback(GxTex_Latch, 1, 1, 0, 9, &m_component, pitch, pixels);
  EXPECT_EQ(pixels, nullptr);
}

// Tests the step from an item display row to a layer slot. The row names "Robe" for each region,
// and a test decides which files exist by writing them.
class ItemLayerTest : public CharacterComponentTexturesTest {
protected:
  void SetUp() override {
    CharacterComponentTexturesTest::SetUp();
    memset(&m_record, 0, sizeof(m_record));
    // All names share one pointer. The layer's key is this pointer, which the tests below compare,
    // not the text.
    for (const char*& name : m_record.m_col14) name = "Robe";
  }
  // Writes, for region HandTexture and suffix U,
  // Data/Item/TextureComponents/HandTexture/Robe_U.qep. The size is the same for every region
  // because these tests read no composited pixels.
  void WriteComponent(const char* region, const char* suffix, uint16_t color) {
    m_install.Write(std::string("Data/Item/TextureComponents/") + region + "/Robe_" + suffix + ".qep",
                    SolidLayer(128, 64, color));
  }
  // Reads the first pixel of a layer's level 0 to tell which file was loaded. An empty slot or a
  // missing image gives 0, so the files use other colours.
  uint16_t LayerColor(uint32_t section, uint32_t layer) {
    HMIPPEDTEXTURE t = Item(section, layer);
    if (!t) return 0;
    void** bits = MippedTextureGetBits(t);
    uint16_t v = 0;
    if (bits) memcpy(&v, bits[0], 2);
    return v;
  }
  ItemDisplayInfoRec m_record;
};

// For a slot and region, checks which layer the item takes, whether geosets become dirty, and that
// taking the item off undoes the layer. The geoset values matter: hands in region 1 take layer 3,
// but layer 6 once group 1 has a value.
TEST_F(ItemLayerTest, SlotsTakeTheirLayers) {
  struct Case {
    uint32_t slot, region;
    uint32_t group;  // geoset value set, 0 for none
    // The one layer expected to be filled, or -1 where the slot draws nothing in that region.
    int32_t layer;
    bool geosets;
  } cases[] = {
      {COMPONENT_SLOT_SHIRT, 0, 0, 0, false},  {COMPONENT_SLOT_CHEST, 5, 0, 1, false},
      {COMPONENT_SLOT_WAIST, 5, 0, 2, false},  {COMPONENT_SLOT_WRIST, 1, 0, 2, false},
      {COMPONENT_SLOT_HANDS, 1, 0, 3, false},  {COMPONENT_SLOT_HANDS, 2, 0, 0, false},
      {COMPONENT_SLOT_TABARD, 4, 0, 4, false}, {COMPONENT_SLOT_FEET, 7, 0, 0, false},
      {COMPONENT_SLOT_HANDS, 1, 1, 6, false},  {COMPONENT_SLOT_CHEST, 1, 1, 5, false},
      {COMPONENT_SLOT_FEET, 6, 1, 3, true},    {COMPONENT_SLOT_CHEST, 6, 3, 4, true},
      {COMPONENT_SLOT_LEGS, 6, 3, 4, true},    {COMPONENT_SLOT_LEGS, 6, 0, 0, false},
      {COMPONENT_SLOT_HEAD, 3, 0, -1, false},  {COMPONENT_SLOT_SHIRT, 2, 0, -1, false},
  };
  const char* regions[] = {"ArmUpperTexture",   "ArmLowerTexture", "HandTexture",     "TorsoUpperTexture",
                           "TorsoLowerTexture", "LegUpperTexture", "LegLowerTexture", "FootTexture"};
  // Every region has a file, so an empty layer below results from the slot's rules and not from a
  // failed load.
  for (const char* region : regions) WriteComponent(region, "U", 0x1234);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.region << " " << c.group);
    ReleaseAll();
    m_component.m_geosetsDirty = 0;
    m_component.m_dirtySections = 0;
    m_record.m_col6[0] = m_record.m_col6[1] = m_record.m_col6[2] = 0;
    // Groups count from 1 and the columns from 0: group 3 sets m_col6[2].
    if (c.group) m_record.m_col6[c.group - 1] = 1;
    CharacterComponentItemRegion(&m_component, c.region, c.slot, &m_record, true);
    for (uint32_t layer = 0; layer < NUM_COMPONENT_LAYERS; ++layer)
      EXPECT_EQ(Item(c.region, layer) != nullptr, int32_t(layer) == c.layer) << layer;
    EXPECT_EQ(m_component.m_geosetsDirty != 0, c.geosets);
    // The item's own region is marked and no other, for example 1 << 5 for region 5; an item
    // without a layer marks nothing.
    EXPECT_EQ(m_component.m_dirtySections, c.layer >= 0 ? 1u << c.region : 0u);
    if (c.layer < 0) continue;
    // Taking the item off passes the same row, whose geoset values helped to choose the layer.
    // Texture and key must both go.
    CharacterComponentItemRegion(&m_component, c.region, c.slot, &m_record, false);
    EXPECT_EQ(Item(c.region, uint32_t(c.layer)), nullptr);
    EXPECT_EQ(m_component.m_sectionLayers[c.region].keys[c.layer], nullptr);
  }
}

// A U file wins over one for a sex: region 3 has U and M and takes U, while region 0 has M and F
// and follows m_desc.sex.
TEST_F(ItemLayerTest, UnisexBeforeTheComponentsSex) {
  WriteComponent("TorsoUpperTexture", "U", 0x1111);
  WriteComponent("TorsoUpperTexture", "M", 0x2222);
  WriteComponent("ArmUpperTexture", "M", 0x3333);
  WriteComponent("ArmUpperTexture", "F", 0x4444);
  CharacterComponentLoadItemLayer(&m_component, 3, &m_record, 1);
  EXPECT_EQ(LayerColor(3, 1), 0x1111);
  EXPECT_EQ(m_component.m_sectionLayers[3].keys[1], m_record.m_col14[3]);
  CharacterComponentLoadItemLayer(&m_component, 0, &m_record, 1);
  EXPECT_EQ(LayerColor(0, 1), 0x3333);
  m_component.m_desc.sex = 1;
  ItemDisplayInfoRec female = m_record;  // the same name from another row: loaded again
  char name[] = "Robe";
  // Equal text at another address. The key differs, so the layer is loaded again and now picks the
  // F file.
  female.m_col14[0] = name;
  CharacterComponentLoadItemLayer(&m_component, 0, &female, 1);
  EXPECT_EQ(LayerColor(0, 1), 0x4444);
  // Neither file: the layer is left empty.
  testing::internal::CaptureStderr();
  // Sex is still 1 and this region has no files at all, so the message names the F file. The
  // capture has to start before the load, which is when the message is written.
  CharacterComponentLoadItemLayer(&m_component, 6, &m_record, 0);
  EXPECT_EQ(Item(6, 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "**** Unable to Load Texture Item\\TextureComponents\\LegLowerTexture\\Robe_F.qep"),
            std::string::npos);
}

// Loading the same row again must keep the texture it already has.
TEST_F(ItemLayerTest, TheSameRowsTextureIsKept) {
  WriteComponent("HandTexture", "U", 0x1111);
  CharacterComponentLoadItemLayer(&m_component, 2, &m_record, 0);
  HMIPPEDTEXTURE first = Item(2, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(LayerColor(2, 0), 0x1111);
  // The file changes on disk under an unchanged key; the old handle and colour show that it was
  // not read again.
  WriteComponent("HandTexture", "U", 0x2222);
  CharacterComponentLoadItemLayer(&m_component, 2, &m_record, 0);
  EXPECT_EQ(Item(2, 0), first);
  EXPECT_EQ(LayerColor(2, 0), 0x1111);
  m_component.m_desc.baked = 1;
  CharacterComponentLoadItemLayer(&m_component, 3, &m_record, 0);
  EXPECT_EQ(Item(3, 0), nullptr);
}

// For bare feet the foot texture is dropped while the boot's lower leg texture stays.
TEST_F(ItemLayerTest, BareFeetDropFootTextures) {
  WriteComponent("FootTexture", "U", 0x1111);
  WriteComponent("LegLowerTexture", "U", 0x2222);
  CharacterComponentItemRegion(&m_component, 7, COMPONENT_SLOT_FEET, &m_record, true);
  ASSERT_TRUE(Item(7, 0));
  m_component.m_bareFeet = 1;
  // Cleared so that bit 7 can come from the next call alone.
  m_component.m_dirtySections = 0;
  CharacterComponentItemRegion(&m_component, 7, COMPONENT_SLOT_FEET, &m_record, true);
  // Putting the boots on again empties the slot filled before, and marks the section so that the
  // foot is drawn without them.
  EXPECT_EQ(Item(7, 0), nullptr);
  EXPECT_EQ(m_component.m_dirtySections, 1u << 7);
  CharacterComponentItemRegion(&m_component, 6, COMPONENT_SLOT_FEET, &m_record, true);
  EXPECT_TRUE(Item(6, 2));
}

}  // namespace
