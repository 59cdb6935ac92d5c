// Test support: a recording device installed as the global device, with capabilities
// like the OpenGL device's.
#pragma once

#include <gtest/gtest.h>

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"

inline CGxCaps GxTestCaps() {
  // Value-initialised, so capabilities not named below keep their defaults.
  CGxCaps caps{};
  caps.m_numTmus = 2;
  caps.m_numStreams = 16;
  caps.m_colorFormat = 1;
  caps.m_maxTexAnisotropy = 8;
  caps.m_maxTexLodBias = 4.0f;
  caps.m_maxTextureSize = 16384;
  caps.m_pixelShaderTarget = -1;
  caps.m_vertexShaderTarget = -1;
  return caps;
}

class GxDeviceFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The factory must be set before GxDevCreate: it makes the device a recording one although the
    // OpenGL API is asked for, and the static_cast below relies on that.
    GxDevSetFactory(GxDeviceRecordingCreate);
    CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
    ASSERT_TRUE(device);
    m_device = static_cast<CGxDeviceRecording*>(device);
    m_device->m_caps = GxTestCaps();
    // Drops the events recorded while the device was created, so a test's record starts empty.
    m_device->ClearEvents();
  }
  void TearDown() override { GxDevDestroy(g_theGxDevicePtr); }

  CGxDeviceRecording* m_device = nullptr;
};
