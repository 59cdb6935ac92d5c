/*
 * Tests the loading screen's arithmetic on its own, then its behaviour on a recording device with
 * a counter in place of the real present. The fixture builds the device, the texture service and
 * the counter for each test and takes them down again. Progress enters through the file and world
 * callbacks, and the tests read it back as the total and as the number of frames presented.
 */
#include "LoadingScreen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreenDouble.h"
#include "SFile.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"
#include "TestConsole.h"

namespace {

int s_presents = 0;
void CountPresent() { ++s_presents; }

// File progress weighs 0.7 and world progress 0.3, while 0.5 of the first input adds 0.1: the
// second case is 0.1 + 0.3 = 0.4. File and world reach 1 by themselves, so the sum is held at 1
// when all three are full. Negative and NaN progress count as 0.
TEST(LoadingScreenMath, TotalProgress) {
  struct Case {
    float i, f, w, total;
  } cases[] = {
      {0.0f, 1.0f, 0.0f, 0.7f}, {0.5f, 0.0f, 1.0f, 0.4f},  {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
      {0.0f, 2.0f, 2.0f, 1.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, NAN, 0.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(LoadingScreenTotal(c.i, c.f, c.w), c.total, 1e-6) << c.i << c.f << c.w;
}

TEST(LoadingScreenMath, BarFillsItsShareAndTheBorderIsWhole) {
  for (float total : {0.7f, 0.4f, 0.0f, 1.0f}) {
    float quad[4];
    LoadingScreenBarQuad(0, total, quad);
    EXPECT_NEAR(quad[0], 0.2375f, 1e-6);
    // A full bar is 0.525 wide, from 0.2375 to 0.7625; at 0.4 it is 0.21 wide and ends at 0.4475.
    EXPECT_NEAR((quad[2] - quad[0]) / 0.525f, total, 1e-6);
    EXPECT_NEAR(quad[1], 0.0625f, 1e-6);
    EXPECT_NEAR(quad[3], 0.0875f, 1e-6);
  }
  float border[4];
  LoadingScreenBarQuad(1, 0.3f, border);
  EXPECT_NEAR(border[0], 0.2f, 1e-6);
  EXPECT_NEAR(border[2], 0.8f, 1e-6);
}

TEST(LoadingScreenMath, CentredFourByThreeArea) {
  float area[4];
  // The argument is the window's aspect divided by 4:3, here 4/3. The area then takes 3/4 of the
  // width, which leaves 0.125 on each side.
  LoadingScreenArea(16.0f / 9.0f * 0.75f, area);  // a 16:9 window
  EXPECT_NEAR(area[0], 0.125f, 1e-6);
  EXPECT_NEAR(area[1], 0.875f, 1e-6);
  EXPECT_EQ(area[2], 0.0f);
  EXPECT_EQ(area[3], 1.0f);
  LoadingScreenArea(1.0f, area);
  EXPECT_EQ(area[0], 0.0f);
  EXPECT_EQ(area[1], 1.0f);
  // A window half as wide as 4:3 keeps the full width and uses half the height, so the margins
  // move to the bottom and top.
  LoadingScreenArea(0.5f, area);
  EXPECT_NEAR(area[2], 0.25f, 1e-6);
  EXPECT_NEAR(area[3], 0.75f, 1e-6);
}

class LoadingScreen : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
    GxDevSetFactory(GxDeviceRecordingCreate);
    CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    // Stops before the capabilities are written through a null pointer.
    ASSERT_TRUE(device);
    device->m_caps.m_numTmus = 2;
    device->m_caps.m_numStreams = 16;
    device->m_caps.m_colorFormat = 1;
    TextureInitialize();
    // The counter is shared by the whole program, so each test has to start it from zero.
    s_presents = 0;
    const LOADINGSCREENDOUBLE frames = {CountPresent};
    LoadingScreenDoubleSet(&frames);
  }
  void TearDown() override {
    // Teardown runs against the setup order: the screen goes while textures and device still
    // exist, and the device goes last.
    LoadingScreenDisable();
    LoadingScreenDoubleSet(nullptr);
    TextureDestroy();
    GxDevDestroy(g_theGxDevicePtr);
  }
};

TEST_F(LoadingScreen, PresentsOnlyWhenASourceRises) {
  LoadingScreenEnable(-1);
  EXPECT_TRUE(LoadingScreenIsShown());
  // Enabling presents a frame by itself, before any progress arrives.
  EXPECT_EQ(s_presents, 1);
  LoadingScreenOnFileProgress(0.5f, 0);
  EXPECT_EQ(s_presents, 2);
  // Neither a lower nor an equal value presents or changes the stored 0.5, so the total stays at
  // 0.7 * 0.5 = 0.35.
  LoadingScreenOnFileProgress(0.3f, 0);
  LoadingScreenOnFileProgress(0.5f, 0);
  EXPECT_EQ(s_presents, 2);
  EXPECT_NEAR(LoadingScreenGetTotal(), 0.35f, 1e-6);
  LoadingScreenOnWorldProgress(1.0f, nullptr);
  EXPECT_EQ(s_presents, 3);
  EXPECT_NEAR(LoadingScreenGetTotal(), 0.65f, 1e-6);
  // A second enable keeps the one layer and starts the progress again.
  LoadingScreenEnable(-1);
  EXPECT_EQ(s_presents, 4);
  EXPECT_EQ(LoadingScreenGetTotal(), 0.0f);
  LoadingScreenDisable();
  LoadingScreenDisable();
  EXPECT_FALSE(LoadingScreenIsShown());
  // The input swallower ends every event it is given.
  EXPECT_EQ(LoadingScreenSwallow(nullptr, nullptr), 0);
}

void Loaded(void*) {}

TEST_F(LoadingScreen, TheFileReadsReportThroughTheirSink) {
  ConsoleTestWriteFile(ConsoleTestInstallPath() + "/read.bin", std::string(4096, 'r'));
  AsyncFileReadInitialize();
  LoadingScreenEnable(-1);
  // Taken after the enable, whose own frame must not satisfy the check at the end.
  int before = s_presents;
  SFileObject* file = nullptr;
  ASSERT_TRUE(SFileOpenFile("read.bin", &file));
  char buffer[4096];
  CAsyncObject* read = AsyncFileReadAllocObject();
  read->file = file;
  read->buffer = buffer;
  read->size = sizeof(buffer);
  read->userPostloadCallback = Loaded;
  // Installed before the read is queued, so that its progress cannot be missed.
  AsyncFileReadSetProgressCallback(LoadingScreenOnFileProgress, 0);
  AsyncFileReadObject(read);
  // The read fills a buffer on this stack frame, so it must finish before the test returns.
  AsyncFileReadWaitAll();
  // The read finished: file progress 1 is 70 % of the total, and a frame showed it.
  EXPECT_NEAR(LoadingScreenGetTotal(), 0.7f, 1e-6);
  EXPECT_GT(s_presents, before);
  AsyncFileReadDestroyObject(read);
  SFileCloseFile(file);
  AsyncFileReadDestroy();
}

}  // namespace
