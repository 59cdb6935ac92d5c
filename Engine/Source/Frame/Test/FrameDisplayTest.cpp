// On the OpenGL device under a private X server: frames drawn through the root's
// paint (textured, solid and blended regions, a backdrop, text in two strata), read
// back from the frame buffer.
#include <fstream>
#include <iterator>

#include "CSimpleTop.h"
#include "FrameXML.h"
#include "Gx/Font/GxuFont.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestFrame.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"

namespace {

using gltest::Near;
using gltest::Pixel;
using gltest::Rgb;

class FrameDisplay : public FrameTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(gltest::CreateDevice(640, 480));
    AsyncFileReadStart();
    TextureInitialize();
    GxuFontInitialize();
    FrameTest::SetUp();
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    Write("Fonts\\Test.ttf", std::string(std::istreambuf_iterator<char>(font), std::istreambuf_iterator<char>()));
    WriteTga("Interface\\Test\\Red.tga", 0xFFFF0000u);
    WriteTga("Interface\\Test\\White.tga", 0xFFFFFFFFu);
  }
  void TearDown() override {
    FrameTest::TearDown();
    GxuFontDestroy();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void WriteTga(const std::string& name, uint32_t argb) {
    TgaSpec spec;
    spec.width = spec.height = 8;
    spec.depth = 32;
    spec.descriptor = 8;
    for (int i = 0; i < 64; ++i) Put32(spec.data, argb);
    Bytes bytes = TgaBytes(spec);
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void Paint() {
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 255));
    GxSceneClear(3);
    GxXformSetViewport(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    GxXformSetIdentity(GxXform_World);
    CSimpleTop::PaintFrames(m_top, nullptr, nullptr, 0.0f);
  }
  // Pixels of the box (x0, y0)-(x1, y1) whose colour is near want.
  int Count(int x0, int y0, int x1, int y1, Rgb want, int tolerance = 40) {
    int n = 0;
    for (int y = y0; y < y1; y += 2) {
      for (int x = x0; x < x1; x += 2) {
        if (Near(Pixel(x, y), want, tolerance)) ++n;
      }
    }
    return n;
  }
};

// A region of one frame at pixel box (x, y, size) of the 640 x 480 window (1,024
// absolute units are the window's width: 1.6 units a pixel).
std::string Box(const char* name, const char* strata, int x, int y, int w, int h, const std::string& inner) {
  auto u = [](int px) { return std::to_string(px * 1.6); };
  return std::string("<Frame name='") + name + "' frameStrata='" + strata + "'><Size><AbsDimension x='" + u(w) +
         "' y='" + u(h) + "'/></Size><Anchors><Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='" + u(x) + "' y='" +
         u(y) + "'/></Offset></Anchor></Anchors>" + inner + "</Frame>";
}

const char* kText =
    "<Layers><Layer level='OVERLAY'><FontString font='Fonts\\Test.ttf' text='MMMMMMMM' justifyH='LEFT' "
    "setAllPoints='true'><FontHeight><AbsValue val='80'/></FontHeight><Color r='1' g='0' b='0'/></FontString>"
    "</Layer></Layers>";

TEST_F(FrameDisplay, RegionsBackdropsAndTextInStrata) {
  std::string ui = "<Ui>";
  ui += Box("Textured", "LOW", 0, 0, 100, 100,
            "<Layers><Layer><Texture file='Interface\\Test\\Red.tga'/></Layer></Layers>");
  ui += Box("Solid", "LOW", 200, 0, 100, 100,
            "<Layers><Layer><Texture><Color r='0' g='1' b='0'/></Texture>"
            "</Layer></Layers>");
  ui += Box("Blended", "LOW", 400, 0, 100, 100,
            "<Layers><Layer level='BACKGROUND'><Texture><Color r='0' g='0' b='1'/></Texture></Layer>"
            "<Layer level='OVERLAY'><Texture><Color r='1' g='1' b='1' a='0.5'/>"
            "</Texture></Layer></Layers>");
  ui += Box("Bd", "LOW", 0, 200, 200, 200,
            "<Backdrop bgFile='Interface\\Test\\Red.tga' edgeFile='Interface\\Test\\White.tga'>"
            "<EdgeSize><AbsValue val='32'/></EdgeSize></Backdrop>");
  // Text of a LOW frame under a HIGH solid, and text of a HIGH frame over a LOW solid.
  ui += Box("UnderText", "LOW", 300, 300, 300, 60, kText);
  ui += Box("Cover", "HIGH", 300, 300, 300, 60,
            "<Layers><Layer><Texture><Color r='0' g='0' b='1'/></Texture></Layer></Layers>");
  ui += Box("Ground", "LOW", 300, 200, 300, 60,
            "<Layers><Layer><Texture><Color r='1' g='1' b='1'/></Texture></Layer></Layers>");
  ui += Box("OverText", "HIGH", 300, 200, 300, 60, kText);
  ui += "</Ui>";
  Write("Interface\\AddOns\\D\\D.xml", ui);
  FrameXMLLoadFile("Interface\\AddOns\\D\\D.xml", &m_status);
  EXPECT_EQ(Messages(), "");
  ASSERT_TRUE(Run("Bd:SetBackdropBorderColor(0, 1, 0)"));
  Paint();

  EXPECT_TRUE(Near(Pixel(50, 50), {255, 0, 0}));          // the image
  EXPECT_TRUE(Near(Pixel(150, 50), {0, 0, 0}));           // nothing between
  EXPECT_TRUE(Near(Pixel(250, 50), {0, 255, 0}));         // the solid colour
  EXPECT_TRUE(Near(Pixel(450, 50), {128, 128, 255}, 6));  // half white over blue
  EXPECT_TRUE(Near(Pixel(100, 300), {255, 0, 0}));        // the backdrop's background
  EXPECT_TRUE(Near(Pixel(5, 300), {0, 255, 0}));          // its left edge in the border colour
  EXPECT_TRUE(Near(Pixel(100, 395), {0, 255, 0}));        // its top edge
  // The HIGH cover hides the LOW text entirely; the HIGH text shows over the LOW ground.
  EXPECT_EQ(Count(300, 300, 600, 360, {255, 0, 0}), 0);
  EXPECT_GT(Count(300, 300, 600, 360, {0, 0, 255}), 1000);
  EXPECT_GT(Count(300, 200, 600, 260, {255, 0, 0}), 50);
  EXPECT_GT(Count(300, 200, 600, 260, {255, 255, 255}), 50);
}

// With the interface hidden the frames are not drawn; the frame layer draws only its
// stand-in (the world frame's view), and only then.
TEST_F(FrameDisplay, HiddenFramesDrawOnlyTheStandIn) {
  Write("Interface\\AddOns\\D\\D.xml",
        "<Ui>" +
            Box("Solid", "LOW", 200, 0, 100, 100,
                "<Layers><Layer><Texture><Color r='0' g='1' b='0'/></Texture></Layer></Layers>") +
            "</Ui>");
  FrameXMLLoadFile("Interface\\AddOns\\D\\D.xml", &m_status);
  EXPECT_EQ(Messages(), "");
  int standIns = 0;
  m_top->m_hiddenFramesRender = [](void* param) { *static_cast<int*>(param) += 1; };
  m_top->m_hiddenFramesParam = &standIns;
  m_top->m_showFrames = 0;
  Paint();
  EXPECT_TRUE(Near(Pixel(250, 50), {0, 0, 0}));
  EXPECT_EQ(standIns, 1);
  m_top->m_showFrames = 1;
  Paint();
  EXPECT_TRUE(Near(Pixel(250, 50), {0, 255, 0}));
  EXPECT_EQ(standIns, 1);
  m_top->m_hiddenFramesRender = nullptr;
  m_top->m_hiddenFramesParam = nullptr;
}

}  // namespace
