// On the OpenGL device under a private X server: a "PlayerModel" frame draws a model
// with its own light and default camera and turns it with SetRotation, and the
// tabard designer's upper emblem texture, built from a QEP file, shows white where
// the file is opaque and nothing where it is clear. Colours are read back from the
// window.
#include <string>
#include <vector>

#include "CSimpleTop.h"
#include "CharacterModelBase.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "Gx/Font/GxuFont.h"
#include "Gx/GxuLight.h"
#include "Model/Render/ModelRender.h"
#include "ModelRenderFixture.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TabardModelFrame.h"
#include "TestFrame.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"

namespace {

const int kWidth = 640, kHeight = 480;

// A white bar along y (x in [-0.25, 0.25], y in [-1.5, 1.5]) in the ground plane:
// seen from the default camera it lies across the frame, turned a quarter it points
// at the camera.
std::string BarImage() {
  TESTMODEL m;
  m.textures = {"white.tga"};
  m.materials = {TESTMATERIAL{0, {TESTLAYER{0, 0x31, 0, 1.0f, {}}}}};
  m.geosets = {TestQuad(0, -0.25f, -1.5f, 0.25f, 1.5f)};
  m.bones = {TESTBONE{}};
  std::vector<uint8_t> bytes = RenderTestModelImage(m);
  return std::string(bytes.begin(), bytes.end());
}

// Left half opaque, right half clear.
std::string HalfEmblem() {
  std::vector<uint8_t> b(1172, 0);
  const uint32_t width = 128, height = 64;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'Q', b[1] = 'E', b[2] = 'P', b[3] = '2';
  put32(4, 1);
  b[8] = 2, b[9] = 8, b[10] = 2, b[11] = 0;
  put32(12, width);
  put32(16, height);
  put32(20, 1172);
  put32(84, width * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t pixel[4] = {0x20, 0x40, 0x80, uint8_t(x < width / 2 ? 0xFF : 0)};
      b.insert(b.end(), pixel, pixel + 4);
    }
  return std::string(b.begin(), b.end());
}

class ModelFramesDisplay : public FrameTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(gltest::CreateDevice(kWidth, kHeight));
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
    AsyncFileReadStart();
    TextureInitialize();
    GxuFontInitialize();
    ModelInitialize();
    FrameWidgets_Install();
    FrameTest::SetUp();
    FrameXMLRegisterFactory("PlayerModel", CGCharacterModelBase::Create);
    FrameXMLRegisterFactory("TabardModel", CGTabardModelFrame::Create);
    CGCharacterModelBaseRegisterScriptMethods();
    CGTabardModelFrame::RegisterScriptMethods();
    Write("bar.mdx", BarImage());
    TgaSpec white;
    white.width = white.height = 8;
    white.depth = 32;
    white.descriptor = 8;
    for (int i = 0; i < 64; ++i) Put32(white.data, 0xFFFFFFFFu);
    Bytes tga = TgaBytes(white);
    Write("white.tga", std::string(tga.begin(), tga.end()));
  }
  void TearDown() override {
    CGTabardModelFrame::UnregisterScriptMethods();
    CGCharacterModelBaseUnregisterScriptMethods();
    FrameTest::TearDown();
    ModelShutdown();
    GxuLightShutdown();
    GxuFontDestroy();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void Load(const std::string& body) {
    static int n = 0;
    std::string file = "Interface\\AddOns\\D\\D" + std::to_string(++n) + ".xml";
    Write(file, "<Ui>" + body + "</Ui>");
    FrameXMLLoadFile(file.c_str(), &m_status);
  }
  void Paint() {
    for (int i = 0; i < 3; ++i) {
      AsyncFileReadWaitAll();
      GxSceneClear(3);
      CSimpleTop::PaintFrames(m_top, nullptr, nullptr, 0.0f);
    }
  }
  gltest::Rgb At(float x, float y) { return gltest::Pixel(int(x * kWidth / 1024.0f), int(y * kHeight / 768.0f)); }
  // The lit pixels of a 20-unit grid over the frame at (100, 100), 300 x 300.
  std::vector<bool> Grid() {
    std::vector<bool> lit;
    for (float y = 105; y < 400; y += 10)
      for (float x = 105; x < 400; x += 10) {
        gltest::Rgb p = At(x, y);
        lit.push_back(p.r + p.g + p.b > 60);
      }
    return lit;
  }
};

TEST_F(ModelFramesDisplay, PlayerModelDrawsAndTurns) {
  Load(
      "<PlayerModel name='P'><Size><AbsDimension x='300' y='300'/></Size><Anchors><Anchor point='BOTTOMLEFT'>"
      "<Offset><AbsDimension x='100' y='100'/></Offset></Anchor></Anchors></PlayerModel>");
  ASSERT_TRUE(Run("P:SetModel('bar.mdx')"));
  CSimpleModel* frame = static_cast<CSimpleModel*>(SimpleFrameRegistry_FindFrame("P", 0));
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(ModelWaitForLoad(frame->m_model, 0));
  Paint();
  // The default camera was made from the model's bounds.
  EXPECT_NE(frame->m_camera, nullptr);
  const std::vector<bool> across = Grid();
  int lit = 0;
  for (bool on : across) lit += on;
  EXPECT_GE(lit, 8) << "the model is not drawn";
  ASSERT_TRUE(Run("P:SetRotation(1.5707964)"));
  Paint();
  const std::vector<bool> turned = Grid();
  int changed = 0;
  for (size_t i = 0; i < across.size(); ++i) changed += across[i] != turned[i];
  EXPECT_GE(changed, 4) << "the model did not turn";
}

TEST_F(ModelFramesDisplay, UpperEmblemIsWhiteWithTheFilesAlpha) {
  Write("Textures\\GuildEmblems\\Emblem_00_00_TU_U.QEP", HalfEmblem());
  Load(
      "<TabardModel name='T'/><Frame name='F'><Size><AbsDimension x='256' y='128'/></Size><Anchors>"
      "<Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='100' y='100'/></Offset></Anchor></Anchors>"
      "<Layers><Layer level='ARTWORK'><Texture name='Emblem' setAllPoints='true'/></Layer></Layers></Frame>");
  ASSERT_TRUE(Run("T:GetUpperEmblemTexture('Emblem')"));
  Paint();
  EXPECT_TRUE(gltest::Near(At(140, 164), gltest::Rgb{255, 255, 255}, 8));
  EXPECT_TRUE(gltest::Near(At(320, 164), gltest::Rgb{0, 0, 0}, 8));
}

}  // namespace
