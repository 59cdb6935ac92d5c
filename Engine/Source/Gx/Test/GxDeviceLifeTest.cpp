/*
 * Checks the device's life from factory to destruction, and the services around it: performance
 * counters, switches, gamma, screen capture, rectangle clamping, light defaults and the frame rate
 * sampler. The first test drives creation by hand through a replaceable factory, while the fixture
 * tests start with a live device. Several values appear only after a present, so those tests call
 * it before reading counters or captured pixels.
 */
#include <cmath>
#include <cstring>

#include "SClock.h"
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

// Builds a device whose DeviceCreate reports failure, which lets the test check that GxDevCreate
// returns null and leaves no global device behind.
CGxDevice* FailingFactory(uint32_t api) {
  struct Failing : CGxDeviceRecording {
    int32_t DeviceCreate(GxEventCallback, const CGxFormat&) override { return 0; }
  };
  return new Failing;
}

TEST(GxDeviceLife, FailedCreateLeavesNoDevice) {
  GxDevSetFactory(FailingFactory);
  EXPECT_EQ(nullptr, GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  EXPECT_EQ(nullptr, g_theGxDevicePtr);
  EXPECT_EQ(0, GxDevWindowHasArea());
  // The factory setting outlives the failed call, so the working one is put back before the next
  // creation.
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  ASSERT_TRUE(device);
  EXPECT_EQ(1, GxDevWindowHasArea());
  EXPECT_EQ(uint32_t(GxApi_OpenGl), GxDevApi());
  GxDevDestroy(device);
  EXPECT_EQ(nullptr, g_theGxDevicePtr);
  GxDevDestroy(nullptr);
  EXPECT_DEATH(GxDevCreate(GxApi_D3d, nullptr, CGxFormat()), "0");
}

class GxDeviceLifeTest : public GxDeviceFixture {};

TEST_F(GxDeviceLifeTest, PerfCounters) {
  GxScenePresent();
  EXPECT_EQ(1u, GxPerfCounterGet(GxPerfCounter_FrameNumber));
  GxScenePresent();
  EXPECT_EQ(2u, GxPerfCounterGet(GxPerfCounter_FrameNumber));
  EXPECT_EQ(0u, GxPerfCounterGet(GxPerfCounter_Vertices));
  EXPECT_EQ(0u, GxPerfCounterGet(GxPerfCounter_AgpBytes));
  EXPECT_DEATH(GxPerfCounterGet(15), "counter < GxPerfCounters_Last");
}

TEST_F(GxDeviceLifeTest, SwitchChecks) {
  EXPECT_DEATH(GxMasterEnableGet(10), "state < GxMasterEnables_Last");
  EXPECT_DEATH(GxMasterEnableSet(3, 2), "\\(enable & ~1\\) == 0");
  // The upper bound is inclusive here: 7 is refused while 6 passes.
  EXPECT_DEATH(GxDevOverride(7, 0), "override <= GxOverrides_Last");
  GxDevOverride(6, 1);  // only logs
  EXPECT_EQ(1u, GxMasterEnableGet(9));
}

TEST_F(GxDeviceLifeTest, Gamma) {
  // Three runs of 256 entries, one per channel, so 256 + 128 is entry 128 of the second run and
  // 512 + 128 that of the third.
  uint16_t ramp[768];
  GxDevGammaRampGet(ramp);
  EXPECT_EQ(0, ramp[0]);
  EXPECT_EQ(65535, ramp[255]);
  EXPECT_EQ(uint16_t(128.0f / 255.0f * 65535.0f), ramp[256 + 128]);
  GxDevGammaSet(2.0f);
  GxDevGammaRampGet(ramp);
  // Gamma acts as an exponent: (128 / 255)^2 * 65535 is about 16512, against about 32896 for the
  // linear ramp.
  EXPECT_EQ(uint16_t(std::pow(128.0f / 255.0f, 2.0f) * 65535.0f), ramp[512 + 128]);
  uint16_t system[768];
  GxDevSystemGammaRampGet(system);
  EXPECT_EQ(65535, system[255]);
}

TEST_F(GxDeviceLifeTest, Capture) {
  GxSceneSetClearColor(CImVector(1, 2, 3, 4));
  // The request has to come before the present that fills the capture; after the release the pixel
  // pointer reads null.
  GxCaptureRequest();
  GxScenePresent();
  uint32_t w, h;
  const CImVector* pixels;
  GxCaptureGet(&w, &h, &pixels);
  EXPECT_EQ(640u, w);
  EXPECT_EQ(480u, h);
  ASSERT_TRUE(pixels);
  // The third constructor argument is red, hence 3.
  EXPECT_EQ(3, pixels[0].r);
  GxCaptureRelease();
  GxCaptureGet(&w, &h, &pixels);
  EXPECT_EQ(nullptr, pixels);
  EXPECT_DEATH(GxSceneReadRect(CGxIRect{0, 0, -1, 4}, m_device->m_captureBuffer),
               "rect.Width\\(\\) >= 0 && rect.Height\\(\\) >= 0");
}

TEST_F(GxDeviceLifeTest, ClampRectToWindow) {
  // The members run minY, minX, maxY, maxX. Against a 640 by 480 window, minY goes from -5 to 0,
  // maxY from 900 to 480 and maxX from 700 to 640, while minX stays 10.
  CGxIRect r{-5, 10, 900, 700};
  GxClampRectToWindow(m_device, &r);
  EXPECT_EQ(0, r.minY);
  EXPECT_EQ(10, r.minX);
  EXPECT_EQ(480, r.maxY);
  EXPECT_EQ(640, r.maxX);
}

TEST_F(GxDeviceLifeTest, LogClosedWritesNothing) { EXPECT_EQ(0, GxLog("x %d", 1)); }

TEST_F(GxDeviceLifeTest, DestroyWithPushedStackIsFatal) {
  // The push happens inside the death statement, so only the child process has an unbalanced stack
  // and the fixture can still destroy its device.
  EXPECT_DEATH(
      {
        GxXformPush(GxXform_World);
        GxDevDestroy(g_theGxDevicePtr);
      },
      "m_level == 0");
}

TEST(GxLightInit, Defaults) {
  CGxLight light;
  memset(static_cast<void*>(&light), 0xFF, sizeof(light));  // every field garbage
  GxLightInit(&light);
  EXPECT_EQ(0, light.m_isEnabled);
  EXPECT_EQ(0, light.m_isPoint);
  EXPECT_EQ(C3Vector(0, 0, 1), light.m_position);
  EXPECT_EQ(0xFF, light.m_ambColor.a);
  EXPECT_EQ(0, light.m_ambColor.r);
  EXPECT_EQ(0xFF, light.m_dirColor.g);
  EXPECT_EQ(0.0f, light.m_specIntensity);
  EXPECT_EQ(0.7f, light.m_linearAttenuation);
  EXPECT_EQ(0.03f, light.m_quadraticAttenuation);
  EXPECT_EQ(0u, light.m_unused[1]);
}

TEST(GxFrameRate, SampleOverIntervals) {
  static uint64_t s_now = 1000000;
  SClockSetSource([] { return s_now; });
  // The first call has no predecessor, so 65 calls give 64 intervals. With no time elapsed the
  // sampler answers 99 instead of dividing by zero.
  for (int i = 0; i < 65; ++i) FrameRateSample();  // the ring now holds 64 zero intervals
  EXPECT_EQ(99u, FrameRateSample());
  // Replaces all 64 zero intervals. The ring then spans 64 * 20000 = 1280000 microseconds, and 64
  // frames in 1.28 seconds make 50.
  for (int i = 0; i < 64; ++i) {
    s_now += 20000;  // 50 frames a second
    FrameRateSample();
  }
  s_now += 20000;
  EXPECT_EQ(50u, FrameRateSample());
  SClockSetSource(nullptr);
}

}  // namespace
