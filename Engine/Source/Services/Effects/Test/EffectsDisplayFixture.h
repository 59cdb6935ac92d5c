// Test support: the OpenGL device under a private X server at 64 x 64 in pixel
// coordinates, cleared to kClear with no depth test, with the asynchronous reader and
// the texture manager running.
#pragma once

#include <gtest/gtest.h>

#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"

const gltest::Rgb kClear{0, 0, 255};

class EffectsDisplayFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(gltest::CreateDevice(64, 64));
    AsyncFileReadStart();
    TextureInitialize();
    GxSceneSetClearColor(NQuorrel::CImVector(uint8_t(kClear.b), uint8_t(kClear.g), uint8_t(kClear.r), 255));
    GxSceneClear(3);
    gltest::PixelProjection(64.0f, 64.0f);
    GxRsSet(GxRs_DepthTest, 0);
  }
  void TearDown() override {
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
};
