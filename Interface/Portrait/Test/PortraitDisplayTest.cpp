// On the OpenGL device under a private X server: creatures of two display ids,
// whose written models carry a portrait camera, get 64 x 64 portraits of their own
// colours cut by the written round mask; a second creature of a display id shares
// its portrait; the device's transforms are put back.
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "CSimpleFrame.h"
#include "CSimpleTexture.h"
#include "Model/Render/ModelRender.h"
#include "ModelDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Portrait.h"
#include "PortraitTestModel.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestFrame.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"
#include "UnitTestTables.h"

using testupdate::Create;
using testupdate::Fields;
using testupdate::Move;

namespace {

// Both wolves are created with one display id and the horse with another, so sharing and
// separation of portraits can be tested side by side.
const uint64_t kWolf = 0xF130000000000100ull;
const uint64_t kOtherWolf = 0xF130000000000101ull;
const uint64_t kHorse = 0xF130000000000102ull;
const uint64_t kPlayer = 0x0000000000000042ull;
// Leaves a margin of two pixels on each side of the 64-pixel picture, so the mask has both values
// in its middle row.
const uint32_t kMaskRadius = 30;

// The mask: 255 inside a circle about the picture's centre, 0 outside.
uint8_t MaskAt(uint32_t x, uint32_t y) {
  // Half a pixel is added to measure from pixel centres, which makes the circle symmetric: pixel
  // (1, 32) lies 30.5 to the left and is outside, while pixel (2, 32) lies 29.5 to the left and is
  // inside. The symmetry also means the order of the file's rows does not matter.
  const float dx = float(x) + 0.5f - 32.0f, dy = float(y) + 0.5f - 32.0f;
  return dx * dx + dy * dy <= float(kMaskRadius * kMaskRadius) ? 255 : 0;
}

// Returns a model that is ready to draw, so a test can ask for a portrait right after creating its
// unit.
HMODEL CreateLoaded(const char* name, uint32_t, uint32_t) {
  CStatus status;
  HMODEL model = ModelCreate(name, nullptr, &status);
  // Polls the file reads between short sleeps, for about two seconds at most, and does not loop at
  // all for a null model.
  for (int i = 0; model && i < 2000 && !ModelIsLoaded(model, 1); ++i) {
    AsyncFileReadPoll();
    usleep(1000);
  }
  if (model) ModelWaitForLoad(model, 1);
  return model;
}

class PortraitDisplay : public FrameTest {
protected:
  // The device and the file, texture and model services start before the frame fixture. The files
  // are written and the model functions installed before the world is entered, because units
  // created there load their models through them.
  void SetUp() override {
    objtest::InitLogs();
    ASSERT_TRUE(gltest::CreateDevice(128, 128));
    AsyncFileReadStart();
    TextureInitialize();
    ModelInitialize();
    FrameTest::SetUp();
    TgaSpec mask;
    // A colour-mapped picture, since the mask reader takes one byte per pixel.
    mask.imageType = 1;
    mask.width = mask.height = 64;
    mask.depth = 8;
    mask.mapLength = 256;
    // Entry i of the map is the grey i, so an index and the colour it stands for are the same
    // number.
    for (int i = 0; i < 256; ++i) mask.map.insert(mask.map.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) mask.data.push_back(MaskAt(x, y));
    Write("Interface\\CharacterFrame\\TempPortraitAlphaMaskSmall.tga", PortraitTestText(TgaBytes(mask)));
    Texture("red.tga", 0xFF0000);
    Texture("green.tga", 0x00FF00);
    // Both models come from one builder and differ in their texture, so the colour of a portrait
    // tells which model was drawn.
    Write(TEST_MODEL_FILE, PortraitTestModel("red.tga"));
    Write(TEST_MOUNT_FILE, PortraitTestModel("green.tga"));
    // Starts with every entry null; the ones assigned below forward to the real model functions.
    MODELDOUBLE models = {};
    models.objectCreateModel = CreateLoaded;
    // A unit's portrait model is a copy of its own, as the renderer copies it.
    models.modelCopy = [](HMODEL m) { return ModelCopy(m, 0); };
    models.modelAddRef = [](HMODEL m) { HandleAddRef(m); };
    models.modelRelease = [](HMODEL m) { HandleRelease(m); };
    models.modelIsLoaded = [](HMODEL m, int32_t children) { return ModelIsLoaded(m, children) != 0; };
    models.modelGetCamera = ModelGetCamera;
    models.cameraRelease = [](HCAMERA c) { HandleRelease(c); };
    ModelDoubleInstall(&models);
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    m_frame = new CSimpleFrame(nullptr);
  }
  // Portraits and regions go before the textures they refer to, the regions before their parent
  // frame, and the device last, after the services that use it have stopped.
  void TearDown() override {
    PortraitShutdown();
    for (CSimpleTexture* region : m_regions) delete region;
    delete m_frame;
    objtest::LeaveWorld();
    ModelDoubleInstall(nullptr);
    FrameTest::TearDown();
    ModelShutdown();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  // Writes an 8 x 8 picture of one colour. rgb is 0xRRGGBB and Targa stores blue first, so
  // 0xFF0000 is written as 0, 0, 255.
  void Texture(const std::string& name, uint32_t rgb) {
    TgaSpec spec;
    spec.width = spec.height = 8;
    for (int i = 0; i < 64; ++i)
      spec.data.insert(spec.data.end(), {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)});
    Write(name, PortraitTestText(TgaBytes(spec)));
  }
  // Creates the unit through an object update and then looks it up by guid; the result is null if
  // the update made no object, which the tests check.
  CGUnit_C* Creature(uint64_t guid, uint32_t display) {
    objtest::DispatchUpdate(&m_client, {Create(guid, 3, Move(), {{UNIT_FIELD_DISPLAYID, display}})});
    return static_cast<CGUnit_C*>(ClntObjMgrObjectPtr(guid, __FILE__, __LINE__));
  }
  // A new region showing the unit's portrait.
  CSimpleTexture* Portrait(CGUnit_C* unit) {
    CSimpleTexture* region = new CSimpleTexture(m_frame, DRAWLAYER_ARTWORK, true);
    // The fixture owns the region and deletes it in TearDown.
    m_regions.push_back(region);
    PortraitSetUnit(region, unit);
    return region;
  }
  // The portrait's pixels as the device takes them from the texture.
  static const NQuorrel::CImVector* Pixels(CSimpleTexture* region) {
    CGxTex* gx = region->m_texture ? TextureGetGxTex(region->m_texture, 1, nullptr) : nullptr;
    // Null means the region has no texture, or one that is not fed by a callback.
    if (!gx || !gx->m_userFunc) return nullptr;
    uint32_t pitch = 0;
    const void* pixels = nullptr;
    // Calls the texture's own callback as the device would for a latch, so the result points into
    // the portrait's buffer and is not a copy.
    gx->m_userFunc(GxTex_Latch, 64, 64, 0, 0, gx->m_userArg, pitch, pixels);
    // 64 pixels of 4 bytes each.
    EXPECT_EQ(pitch, 256u);
    return static_cast<const NQuorrel::CImVector*>(pixels);
  }

  NetClient m_client;
  CSimpleFrame* m_frame = nullptr;
  std::vector<CSimpleTexture*> m_regions;
};

TEST_F(PortraitDisplay, EachDisplayIdGetsItsModelsColoursCutByTheMask) {
  float before[6], after[6];
  // Taken before any portrait is drawn; drawing sets a viewport of its own, which has to be put
  // back exactly.
  GxXformViewport(&before[0], &before[1], &before[2], &before[3], &before[4], &before[5]);
  CGUnit_C* wolf = Creature(kWolf, TEST_DISPLAY);
  CGUnit_C* horse = Creature(kHorse, TEST_MOUNT_DISPLAY);
  ASSERT_TRUE(wolf && horse);
  CSimpleTexture* wolfPortrait = Portrait(wolf);
  CSimpleTexture* horsePortrait = Portrait(horse);
  GxXformViewport(&after[0], &after[1], &after[2], &after[3], &after[4], &after[5]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(before[i], after[i]) << i;

  struct Case {
    CSimpleTexture* region;
    uint8_t r, g;
  };
  for (const Case& c : {Case{wolfPortrait, 255, 0}, Case{horsePortrait, 0, 255}}) {
    ASSERT_NE(c.region->m_texture, nullptr);
    // Both portraits carry the same texture name, so the name cannot tell them apart; the handles
    // compared at the end can.
    EXPECT_STREQ(TextureGetName(c.region->m_texture), "Portrait1");
    const NQuorrel::CImVector* p = Pixels(c.region);
    ASSERT_NE(p, nullptr);
    // Row 32, column 32: a pixel inside the model's square and inside the mask.
    const NQuorrel::CImVector centre = p[32 * 64 + 32];
    // The tolerance of 8 leaves room for rounding in lighting and filtering.
    EXPECT_NEAR(centre.r, c.r, 8);
    EXPECT_NEAR(centre.g, c.g, 8);
    EXPECT_LE(centre.b, 8);
    // The square covers the middle; the clear colour shows around it.
    const NQuorrel::CImVector edge = p[32 * 64 + 1];
    EXPECT_LE(int(edge.r) + edge.g + edge.b, 8);
    // ASSERT stops at the first wrong pixel instead of reporting up to 4096 of them.
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) ASSERT_EQ(p[y * 64 + x].a, MaskAt(x, y)) << x << " " << y;
  }
  EXPECT_NE(wolfPortrait->m_texture, horsePortrait->m_texture);
}

// The same unit asked twice and another unit of its display id must all get one texture handle.
TEST_F(PortraitDisplay, ASecondCreatureOfADisplayIdSharesItsPortrait) {
  CGUnit_C* wolf = Creature(kWolf, TEST_DISPLAY);
  CGUnit_C* other = Creature(kOtherWolf, TEST_DISPLAY);
  ASSERT_TRUE(wolf && other);
  CSimpleTexture* first = Portrait(wolf);
  ASSERT_NE(first->m_texture, nullptr);
  EXPECT_EQ(Portrait(wolf)->m_texture, first->m_texture);
  EXPECT_EQ(Portrait(other)->m_texture, first->m_texture);
}

// Marked dirty, a player's portrait waits (its last picture still serves the
// temporary request), is released once its model is loaded, and is drawn again
// into the same texture.
TEST_F(PortraitDisplay, APlayersRenewedPortraitKeepsItsTexture) {
  // A player is used here, with the wolf's display id, so the expected centre colour is again red.
  objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}})});
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrObjectPtr(kPlayer, __FILE__, __LINE__));
  ASSERT_NE(player, nullptr);
  HTEXTURE first = Portrait(player)->m_texture;
  ASSERT_NE(first, nullptr);
  PortraitMarkDirty(&kPlayer);
  // The region is new and the player is queued, so nothing is put into it yet.
  EXPECT_EQ(Portrait(player)->m_texture, nullptr) << "waits for the model";
  CSimpleTexture* temporary = new CSimpleTexture(m_frame, DRAWLAYER_ARTWORK, true);
  m_regions.push_back(temporary);
  // Race 200 and sex 7 name no temporary picture, so what appears can come from nowhere but the
  // last picture kept for the guid.
  PortraitSetTemporary(temporary, 200, 7, kPlayer);
  EXPECT_EQ(temporary->m_texture, first);
  // The model is already loaded, so one update is enough to take the player off the queue.
  PortraitUpdateDirty();
  CSimpleTexture* renewed = Portrait(player);
  EXPECT_EQ(renewed->m_texture, first);
  ASSERT_NE(Pixels(renewed), nullptr);
  // The same handle could still hold old or empty pixels; a red centre shows that the buffer has a
  // picture of the model.
  EXPECT_NEAR(Pixels(renewed)[32 * 64 + 32].r, 255, 8);
}

}  // namespace
