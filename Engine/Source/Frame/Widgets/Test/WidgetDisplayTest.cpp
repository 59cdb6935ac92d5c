// On the OpenGL device under a private X server: a button's state texture swaps on
// press and release, a status bar at 25 % fills the left quarter, a scroll child is
// clipped to its scroll frame, and the colour wheel's left edge is red. Colours are
// read back from the window. Edit boxes copy and paste through the X11 clipboard of
// the device's window.
#include <string>

#include "CSimpleEditBox.h"
#include "CSimpleTop.h"
#include "Evt/EvtApi.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "Gx/Font/GxuFont.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TestFrame.h"
#include "TestGlDevice.h"
#include "TestTgaWriter.h"

namespace {

const int kWidth = 640, kHeight = 480;

class WidgetDisplay : public FrameTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(gltest::CreateDevice(kWidth, kHeight));
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
    AsyncFileReadStart();
    TextureInitialize();
    GxuFontInitialize();
    FrameWidgets_Install();
    FrameTest::SetUp();
    Tga("Interface\\D\\Red.tga", 0xFFFF0000u);
    Tga("Interface\\D\\Green.tga", 0xFF00FF00u);
    Tga("Interface\\D\\Blue.tga", 0xFF0000FFu);
  }
  void TearDown() override {
    FrameTest::TearDown();
    GxuFontDestroy();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void Tga(const std::string& name, uint32_t argb) {
    TgaSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.depth = 32;
    spec.descriptor = 8;
    for (int i = 0; i < 64; ++i) Put32(spec.data, argb);
    Bytes bytes = TgaBytes(spec);
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void Load(const std::string& body) {
    static int n = 0;
    std::string file = "Interface\\AddOns\\D\\D" + std::to_string(++n) + ".xml";
    Write(file, "<Ui>" + body + "</Ui>");
    FrameXMLLoadFile(file.c_str(), &m_status);
  }
  void Paint() {
    for (int i = 0; i < 2; ++i) {
      AsyncFileReadWaitAll();
      GxSceneClear(3);
      CSimpleTop::PaintFrames(m_top, nullptr, nullptr, 0.0f);
    }
  }
  // The pixel at script units (a 1024 x 768 screen).
  gltest::Rgb At(float x, float y) { return gltest::Pixel(int(x * kWidth / 1024.0f), int(y * kHeight / 768.0f)); }
  void Mouse(bool down) {
    EVENT_DATA_MOUSE e = {};
    e.button = 1;
    e.buttonState = down ? 1 : 0;
    e.x = 150.0f / 1024.0f;
    e.y = 125.0f / 768.0f;
    m_top->OnMouseMove(&e);
    if (down) {
      m_top->OnMouseDown(&e);
    } else {
      m_top->OnMouseUp(&e);
    }
  }
  static std::string At100(const char* tag, const char* name, int w, int h, const std::string& inside,
                           const char* attributes = "") {
    return std::string("<") + tag + " name='" + name + "' " + attributes + "><Size><AbsDimension x='" +
           std::to_string(w) + "' y='" + std::to_string(h) +
           "'/></Size><Anchors><Anchor point='BOTTOMLEFT'><Offset><AbsDimension x='100' y='100'/></Offset>"
           "</Anchor></Anchors>" +
           inside + "</" + tag + ">";
  }
};

const gltest::Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kBlack = {0, 0, 0};

TEST_F(WidgetDisplay, ButtonStateTextureSwaps) {
  Load(At100("Button", "B", 100, 50,
             "<NormalTexture file='Interface\\D\\Red.tga'/><PushedTexture file='Interface\\D\\Green.tga'/>"));
  Paint();
  EXPECT_TRUE(gltest::Near(At(150, 125), kRed));
  Mouse(true);
  Paint();
  EXPECT_TRUE(gltest::Near(At(150, 125), kGreen));
  Mouse(false);
  Paint();
  EXPECT_TRUE(gltest::Near(At(150, 125), kRed));
}

TEST_F(WidgetDisplay, StatusBarFillsTheLeftQuarter) {
  Load(At100("StatusBar", "S", 400, 40, "<BarTexture file='Interface\\D\\Red.tga'/>",
             "minValue='0' maxValue='100' defaultValue='25'"));
  Paint();
  EXPECT_TRUE(gltest::Near(At(110, 120), kRed));
  EXPECT_TRUE(gltest::Near(At(190, 120), kRed));
  EXPECT_TRUE(gltest::Near(At(210, 120), kBlack));
  EXPECT_TRUE(gltest::Near(At(480, 120), kBlack));
}

TEST_F(WidgetDisplay, ScrollChildIsClipped) {
  Load(At100("ScrollFrame", "F", 100, 100,
             "<ScrollChild><Frame name='C'><Size><AbsDimension x='100' y='300'/></Size><Layers><Layer>"
             "<Texture file='Interface\\D\\Blue.tga' setAllPoints='true'/></Layer></Layers></Frame></ScrollChild>"));
  Paint();
  EXPECT_TRUE(gltest::Near(At(150, 150), kBlue));
  EXPECT_TRUE(gltest::Near(At(150, 90), kBlack));  // the child goes on below the frame
  EXPECT_TRUE(gltest::Near(At(150, 20), kBlack));
}

TEST_F(WidgetDisplay, ColourWheelLeftEdgeIsRed) {
  Load(At100("ColorSelect", "W", 128, 128,
             "<ColorWheelTexture><Size><AbsDimension x='128' y='128'/></Size><Anchors><Anchor point='LEFT'/>"
             "</Anchors></ColorWheelTexture>"));
  Paint();
  // Hue 0 at full saturation at the left rim; the centre is white.
  EXPECT_TRUE(gltest::Near(At(106, 164), kRed, 48));
  EXPECT_TRUE(gltest::Near(At(164, 164), gltest::Rgb{255, 255, 255}, 24));
  EXPECT_TRUE(gltest::Near(At(101, 101), kBlack));  // outside the disc
}

TEST_F(WidgetDisplay, EditBoxesCopyAndPasteThroughTheSystemClipboard) {
  Load(At100("EditBox", "A", 200, 20, "") + At100("EditBox", "B", 200, 20, "", "autoFocus='false'"));
  CSimpleEditBox* a = static_cast<CSimpleEditBox*>(SimpleFrameRegistry_FindFrame("A", 0));
  CSimpleEditBox* b = static_cast<CSimpleEditBox*>(SimpleFrameRegistry_FindFrame("B", 0));
  ASSERT_TRUE(a && b);
  auto key = [&](uint32_t k) {
    EVENT_DATA_KEY down = {k, KEY_META_CTRL, 0, 1};
    m_top->OnKeyDown(&down);
    EVENT_DATA_KEY up = {k, 0, 0, 2};
    m_top->OnKeyUp(&up);
  };
  // Markup is copied as the letters shown; UTF-8 passes unchanged.
  a->SetFocus();
  a->SetText(
      "|cffff0000caf\xC3\xA9|r \xE2\x82\xAC"
      "5 |Hitem:17|h[Stone]|h");
  key('A');
  key('C');
  b->SetFocus();
  key('V');
  EXPECT_EQ(std::string(b->GetText()),
            "caf\xC3\xA9 \xE2\x82\xAC"
            "5 [Stone]");
  // A cut empties the source and fills the clipboard for the other box.
  b->SetText("moved");
  key('A');
  key('X');
  EXPECT_EQ(std::string(b->GetText()), "");
  a->SetFocus();
  a->SetText("");
  key('V');
  EXPECT_EQ(std::string(a->GetText()), "moved");
}

}  // namespace
