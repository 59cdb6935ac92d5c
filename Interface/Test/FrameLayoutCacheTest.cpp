// The frame layout cache: what is written for which frame, in layout units at a
// 4:3 screen (1,280 units per diagonal unit), and what a read does to the frames.
#include <cmath>
#include <string>

#include "AddOns/AddOns.h"
#include "Base/ScreenUnits.h"
#include "CSimpleFrame.h"
#include "CSimpleTop.h"
#include "ConsoleVar.h"
#include "FrameLayoutCache.h"
#include "FrameScript.h"
#include "FrameXML.h"
#include "GameUI.h"
#include "GameUIInternal.h"
#include "GameUITestSupport.h"
#include "SimpleFrameRegistry.h"

namespace {

constexpr float kUnit = 1.0f / 1280.0f;  // one layout unit at 4:3

class FrameLayoutCacheTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    FrameScript_RegisterFrameClasses();
    m_root = new CSimpleTop;
    m_ui = Frame("UIParent", nullptr, 0);
    m_ui->SetAllPoints(m_root, true);
    GameUIState().uiParent = m_ui;
  }
  void TearDown() override {
    GameUIState().uiParent = nullptr;
    delete m_root;
    SimpleFrameRegistry_Destroy();
    FrameScript_UnregisterFrameClasses();
    UiTest::TearDown();
  }
  // A frame under parent (UIParent when null) at (x, y) units from its top-left,
  // 100 x 50 units.
  CSimpleFrame* Frame(const char* name, CSimpleFrame* parent, uint32_t flags, float x = 0, float y = 0) {
    CSimpleFrame* frame = new CSimpleFrame(parent ? parent : m_ui);
    if (name) frame->SetName(name, 0);
    frame->m_frameFlags |= flags;
    if (m_ui && frame != m_ui) {
      frame->SetPoint(FRAMEPOINT_TOPLEFT, parent ? parent : m_ui, FRAMEPOINT_TOPLEFT, x * kUnit, y * kUnit, true);
      frame->SetWidth(100 * kUnit);
      frame->SetHeight(50 * kUnit);
    }
    CSimpleTop::LayoutUntilSettled();
    return frame;
  }
  std::string Saved() {
    UiTestSetAccountData(FRAME_LAYOUT_SLOT, nullptr);
    FrameLayoutCacheSave(m_root);
    return UiTestAccountData(FRAME_LAYOUT_SLOT);
  }
  void Read(const std::string& text) {
    FrameLayoutCacheReadText(text.data(), uint32_t(text.size()));
    CSimpleTop::LayoutUntilSettled();
  }
  static float Units(float d) { return d / kUnit; }

  CSimpleTop* m_root = nullptr;
  CSimpleFrame* m_ui = nullptr;
};

const uint32_t kMovable = CSimpleFrame::FLAG_MOVABLE | CSimpleFrame::FLAG_USER_PLACED;
const uint32_t kResizable = CSimpleFrame::FLAG_RESIZABLE | CSimpleFrame::FLAG_USER_PLACED;

}  // namespace

TEST_F(FrameLayoutCacheTest, WritesMovedAndSizedFramesStratumByStratum) {
  CSimpleFrame* mover = Frame("Mover", nullptr, kMovable, 100, -50);
  CSimpleFrame* sizer = Frame("Sizer", nullptr, kResizable, 10, -10);
  sizer->SetFrameStrata(FRAME_STRATA_LOW);  // a lower stratum is written first
  sizer->SetWidth(200.4f * kUnit);
  sizer->SetHeight(149.6f * kUnit);
  mover->SetFrameLevel(3, false);
  Frame("NotPlaced", nullptr, CSimpleFrame::FLAG_MOVABLE, 5, -5);  // not placed by the user
  Frame("Fixed", nullptr, CSimpleFrame::FLAG_USER_PLACED, 5, -5);  // neither movable nor resizable
  Frame(nullptr, nullptr, kMovable, 5, -5);                        // no name
  CSimpleTop::LayoutUntilSettled();
  EXPECT_EQ(Saved(),
            "Frame: Sizer\nFrameLevel: 1\nW: 200\nH: 150\n"
            "Frame: Mover\nFrameLevel: 3\nX: 100\nY: -50\n");
}

TEST_F(FrameLayoutCacheTest, WriteAndReadBackGiveTheSamePlaceWithinOneUnit) {
  CSimpleFrame* both = Frame("Both", nullptr, kMovable | kResizable, 321.4f, -123.6f);
  both->SetWidth(250 * kUnit);
  CSimpleTop::LayoutUntilSettled();
  std::string text = Saved();
  EXPECT_EQ(text, "Frame: Both\nFrameLevel: 1\nX: 321\nY: -124\nW: 250\nH: 50\n");
  // Elsewhere, then the saved place again.
  both->ClearAllPoints(false);
  both->SetPoint(FRAMEPOINT_TOPLEFT, m_ui, FRAMEPOINT_TOPLEFT, 0, 0, true);
  both->SetWidth(10 * kUnit);
  Read(text);
  EXPECT_NEAR(Units(both->GetLeft()), 321.4f, 1.0f);
  EXPECT_NEAR(Units(both->GetTop() - m_ui->GetTop()), -123.6f, 1.0f);
  EXPECT_NEAR(Units(both->GetWidth()), 250.0f, 1.0f);
}

TEST_F(FrameLayoutCacheTest, ReadAppliesEachBlockToItsFrameOnly) {
  CSimpleFrame* a = Frame("FrameA", nullptr, CSimpleFrame::FLAG_MOVABLE | CSimpleFrame::FLAG_RESIZABLE, 10, -10);
  CSimpleFrame* b = Frame("FrameB", nullptr, CSimpleFrame::FLAG_MOVABLE | CSimpleFrame::FLAG_RESIZABLE, 20, -20);
  CSimpleFrame* c = Frame("FrameC", nullptr, 0, 30, -30);
  CSimpleFrame* d = Frame("FrameD", nullptr, CSimpleFrame::FLAG_MOVABLE, 40, -40);
  // CR LF lines, a lower-case prefix, an unknown name whose values are dropped, a
  // block without W and H after one with them, a frame that can be neither moved nor
  // sized (its level still applies), a position of 0 on one axis, a block without a
  // name, and a cut line.
  Read(
      "Frame: FrameA\r\nFrameLevel: 4\r\nX: 200\r\nY: -300\r\nW: 120\r\nH: 60\r\n"
      "frame: Nobody\nX: 7\nY: -7\nW: 7\nH: 7\n"
      "Frame: \nX: 9\nY: -9\n"
      "FRAME: FrameB\nx: 50\ny: -60\n"
      "Frame: FrameC\nFrameLevel: 6\nX: 500\nY: -500\nW: 500\nH: 500\n"
      "Frame: FrameD\nX: 0\nY: -90\n"
      "Frame: " +
      std::string(300, 'Z') + "\nX: 1\nY: -1\n");
  EXPECT_EQ(a->m_level, 4);
  EXPECT_NEAR(Units(a->GetLeft()), 200.0f, 0.01f);
  EXPECT_NEAR(Units(a->GetTop() - m_ui->GetTop()), -300.0f, 0.01f);
  EXPECT_NEAR(Units(a->GetWidth()), 120.0f, 0.01f);
  EXPECT_NEAR(Units(a->GetHeight()), 60.0f, 0.01f);
  EXPECT_TRUE(a->m_frameFlags & CSimpleFrame::FLAG_USER_PLACED);
  EXPECT_NEAR(Units(b->GetLeft()), 50.0f, 0.01f);
  EXPECT_NEAR(Units(b->GetWidth()), 100.0f, 0.01f);  // its size stays
  EXPECT_NEAR(Units(b->GetHeight()), 50.0f, 0.01f);
  EXPECT_EQ(c->m_level, 6);
  EXPECT_NEAR(Units(c->GetLeft()), 30.0f, 0.01f);
  EXPECT_NEAR(Units(c->GetWidth()), 100.0f, 0.01f);
  EXPECT_FALSE(c->m_frameFlags & CSimpleFrame::FLAG_USER_PLACED);
  EXPECT_NEAR(Units(d->GetLeft()), 40.0f, 0.01f);  // keeps its anchors
  EXPECT_FALSE(d->m_frameFlags & CSimpleFrame::FLAG_USER_PLACED);
}

TEST_F(FrameLayoutCacheTest, TheLoadStepReadsSlotThreeAndNothingBreaksWithoutIt) {
  CSimpleFrame* a = Frame("Stored", nullptr, CSimpleFrame::FLAG_MOVABLE, 10, -10);
  FrameLayoutCacheLoad();  // no file
  ReadFrameLayoutCache(HOSFILE_INVALID, HOSFILE_INVALID, nullptr);
  Read("");
  Read("\r\n\r\n");
  EXPECT_NEAR(Units(a->GetLeft()), 10.0f, 0.01f);
  UiTestSetAccountData(FRAME_LAYOUT_SLOT, "Frame: Stored\nFrameLevel: 2\nX: 64\nY: -32\n");
  FrameLayoutCacheLoad();
  CSimpleTop::LayoutUntilSettled();
  EXPECT_NEAR(Units(a->GetLeft()), 64.0f, 0.01f);
  EXPECT_EQ(a->m_level, 2);
  // Extreme values neither crash nor wrap the level.
  Read("Frame: Stored\nFrameLevel: 99999999999\nX: -2147483648\nY: 2147483647\n");
  EXPECT_LE(a->m_level, CSimpleFrame::kMaxLevel);
}

namespace {

// The whole interface's load and unload: the layout is written before the frames go
// and read after the frame files.
class FrameLayoutReloadTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    m_recorder.Stop();
    WriteGameFile("Interface\\FrameXML\\FrameXML.toc", "## Interface: 26\n## Title: test\nUIParent.xml\n");
    AddOnsReadInterfaceVersion();
    WriteGameFile("Interface\\FrameXML\\UIParent.xml",
                  "<Ui><Frame name='UIParent' setAllPoints='true'/><Frame name='GameTooltip'/>"
                  "<Frame name='Dragged' parent='UIParent' movable='true'>"
                  "<Size><AbsDimension x='100' y='50'/></Size>"
                  "<Anchors><Anchor point='TOPLEFT'><Offset><AbsDimension x='10' y='-10'/></Offset></Anchor>"
                  "</Anchors></Frame></Ui>");
    WriteGameFile("Interface\\FrameXML\\GlobalStrings.lua", "");
    WriteGameFile("Interface\\FrameXML\\Bindings.xml", "<Bindings/>");
    CVar_Initialize("FrameLayoutReloadTest.ktf");
    FrameXMLRegisterBuiltins();
  }
  void TearDown() override {
    if (GameUIIsLoaded()) GameUIShutdown();
    FrameXML_UnregisterFactories();
    SimpleFrameRegistry_Destroy();
    CVar_Destroy();
    UiTest::TearDown();
  }
  static CSimpleFrame* Dragged() { return SimpleFrameRegistry_FindFrame("Dragged", 0); }
};

}  // namespace

TEST_F(FrameLayoutReloadTest, ADraggedFrameKeepsItsPlaceOverAReload) {
  GameUIInitialize();
  ASSERT_NE(Dragged(), nullptr);
  CSimpleTop::LayoutUntilSettled();
  EXPECT_NEAR(Dragged()->GetLeft() / kUnit, 10.0f, 0.01f);
  // As the frame system leaves a frame the player dragged.
  Dragged()->ClearAllPoints(false);
  Dragged()->SetPoint(FRAMEPOINT_TOPLEFT, GameUIState().uiParent, FRAMEPOINT_TOPLEFT, 300 * kUnit, -200 * kUnit, true);
  Dragged()->SetFrameFlag(CSimpleFrame::FLAG_USER_PLACED, true);
  CSimpleTop::LayoutUntilSettled();
  GameUIRequestReload();
  GameUIReload(nullptr, nullptr);
  EXPECT_EQ(UiTestAccountData(FRAME_LAYOUT_SLOT), "Frame: Dragged\nFrameLevel: 1\nX: 300\nY: -200\n");
  ASSERT_NE(Dragged(), nullptr);
  CSimpleTop::LayoutUntilSettled();
  EXPECT_NEAR(Dragged()->GetLeft() / kUnit, 300.0f, 0.01f);
  EXPECT_NEAR((Dragged()->GetTop() - GameUIState().uiParent->GetTop()) / kUnit, -200.0f, 0.01f);
  EXPECT_TRUE(Dragged()->m_frameFlags & CSimpleFrame::FLAG_USER_PLACED);
}
