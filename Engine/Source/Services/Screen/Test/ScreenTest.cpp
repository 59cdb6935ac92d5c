/*
 * Checks the compositor by recording the calls it makes. Each layer made here carries a number as
 * its callback parameter, and Record stores that number with the visible rectangle and the elapsed
 * time. Tests then paint and compare the recorded order, clearing the record between paints. The
 * device's count of presents and the files in the screenshot folder show the effects that
 * callbacks cannot see.
 */
#include "Services/Screen/Screen.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Evt/EvtApi.h"
#include "Os/OsFile.h"
#include "TestGxuFont.h"

namespace {
struct Call {
  int id;
  RECTF visible;
  float elapsed;
};
std::vector<Call> s_calls;

// The parameter is no real pointer but the layer's number, cast by Make.
int32_t Record(void* param, const RECTF*, const RECTF* visible, float elapsed) {
  s_calls.push_back({int(reinterpret_cast<intptr_t>(param)), *visible, elapsed});
  return 1;
}

std::vector<int> Order() {
  std::vector<int> ids;
  for (const Call& c : s_calls) ids.push_back(c.id);
  return ids;
}

class ScreenTest : public FontFixture {
protected:
  void SetUp() override {
    FontFixture::SetUp();
    s_calls.clear();
  }
  // The paint list outlives a test, so layers left unreleased would be called in the next one.
  void TearDown() override {
    for (HLAYER layer : m_layers) HandleRelease(layer);
    FontFixture::TearDown();
  }
  HLAYER Make(int id, float priority, uint32_t flags, const RECTF* rect = nullptr) {
    HLAYER layer = nullptr;
    ScrnLayerCreate(rect, priority, flags, reinterpret_cast<void*>(intptr_t(id)), Record, &layer);
    m_layers.push_back(layer);
    return layer;
  }
  std::vector<HLAYER> m_layers;
};

// Set to -1 before each shot, as the callback reports only 0 or 1.
int32_t s_shotResult = -1;
void Shot(int32_t result) { s_shotResult = result; }
}  // namespace

TEST_F(ScreenTest, PaintOrderAndOcclusion) {
  Make(1, 1.0f, SCRNLAYER_FULLVIEWPORT);
  Make(2, 2.0f, SCRNLAYER_NOOCCLUDE | SCRNLAYER_ORTHO);
  Make(3, 2.0f, SCRNLAYER_NOOCCLUDE);  // equal priority: the newer is painted later
  RECTF right{0.5f, 0.0f, 1.0f, 1.0f};
  Make(4, 6.0f, 0, &right);
  ScrnPaint();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
  // The opaque right half leaves a bounding box of the left half for the layers below.
  EXPECT_FLOAT_EQ(s_calls[0].visible.maxx, 0.5f);
  // Nothing opaque lies above layer 4, so it keeps its whole rectangle from 0.5.
  EXPECT_FLOAT_EQ(s_calls[3].visible.minx, 0.5f);
  // An opaque whole-window layer hides everything below it.
  HLAYER loading = Make(9, 9.0f, 0x6);
  // 0x6 is opaque and 0x7 adds SCRNLAYER_NOOCCLUDE, so layer 10 leaves layer 9 visible while 9
  // hides the rest.
  Make(10, 10.0f, 0x7);
  s_calls.clear();
  ScrnPaint();
  EXPECT_EQ(Order(), (std::vector<int>{9, 10}));
  // With the added bit the layer no longer cuts the region, and the four below return.
  ScrnLayerSetFlags(loading, 0x7);
  EXPECT_EQ(ScrnLayerGetFlags(loading), 0x7u);
  s_calls.clear();
  ScrnPaint();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 9, 10}));
  // A layer moved wholly under an opaque one is not called.
  RECTF inside{0.6f, 0.1f, 0.9f, 0.2f};
  // Layer 4 leaves bounds that end at x = 0.5, while this rectangle starts at 0.6, so no width
  // remains.
  ScrnLayerSetRect(m_layers[0], &inside);
  s_calls.clear();
  ScrnPaint();
  EXPECT_EQ(Order(), (std::vector<int>{2, 3, 4, 9, 10}));
}

TEST_F(ScreenTest, ElapsedTimeAndDisabledPaints) {
  Make(1, 1.0f, 0);
  EVENT_DATA_IDLE idle{0.25f, 0};
  ScrnIdleHandler(&idle, nullptr);
  ScrnIdleHandler(&idle, nullptr);
  ScrnSetPaintDisabled(1);
  EXPECT_EQ(ScrnGetPaintDisabled(), 1u);
  size_t presents = m_device->Count(CGxDeviceRecording::Rec_Present);
  ScrnPaint();
  EXPECT_TRUE(s_calls.empty());
  // A disabled paint does not present either.
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Present), presents);
  ScrnIdleHandler(&idle, nullptr);
  ScrnSetPaintDisabled(0);
  ScrnPaint();
  ASSERT_EQ(s_calls.size(), 1u);
  // Three idle events of 0.25 add up to 0.75: the two before the disabled paint are kept, and the
  // one during the pause counts too.
  EXPECT_FLOAT_EQ(s_calls[0].elapsed, 0.75f);
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Present), presents + 1);
  ScrnPaint();
  // The paint before used up the time, and no idle event followed.
  EXPECT_FLOAT_EQ(s_calls[1].elapsed, 0.0f);
  // Released layers leave the paint order at once.
  HandleRelease(m_layers[0]);
  // Emptied so that TearDown does not release the handle a second time.
  m_layers.clear();
  s_calls.clear();
  ScrnPaint();
  EXPECT_TRUE(s_calls.empty());
}

TEST_F(ScreenTest, ScreenshotsAreTargaFilesWithDistinctNames) {
  Make(1, 1.0f, 0);
  OsRemoveDirectoryTree("Screenshots");
  s_shotResult = -1;
  ScrnSetScreenshotCallback(Shot);
  ScrnPaint();
  EXPECT_EQ(s_shotResult, 1);
  s_shotResult = -1;
  // A request serves one paint only, so it is made again for the second shot.
  ScrnSetScreenshotCallback(Shot);
  ScrnPaint();
  EXPECT_EQ(s_shotResult, 1);
  uint32_t files = 0;
  OsFileList(
      "Screenshots\\", "*.tga",
      [](const OS_FILE_DATA* entry, void* parameter) -> int32_t {
        ++*static_cast<uint32_t*>(parameter);
        EXPECT_EQ(entry->size, 18u + 640u * 480u * 3u + 26u) << entry->name;
        return 0;
      },
      &files, false);
  // Two shots normally fall within one second; the second then takes the "_2" name and does not
  // overwrite the first.
  EXPECT_EQ(files, 2u);
  // A folder that cannot be written gives 0.
  OsRemoveDirectoryTree("Screenshots");
  chmod(OsGetWritePath(), 0555);
  s_shotResult = -1;
  ScrnSetScreenshotCallback(Shot);
  ScrnPaint();
  chmod(OsGetWritePath(), 0755);
  // Mode bits do not stop root from writing, so the failure is expected only for other users.
  if (geteuid() != 0) {
    EXPECT_EQ(s_shotResult, 0);
  }
}
