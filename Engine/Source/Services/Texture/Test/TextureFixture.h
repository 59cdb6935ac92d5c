// Test support: a recording device with chosen capabilities, a private installation,
// the asynchronous reader without the scheduler, and the texture manager.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "Services/Texture/TextureInternal.h"
#include "TestGxDevice.h"
#include "TestQepWriter.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

// Brings up the device, the reader and the texture manager for each test and owns the handles
// given to Keep.
class TextureFixture : public testing::Test {
protected:
  // The capabilities are replaced before TextureInitialize, so the manager starts with the chosen
  // ones. Clearing the global status last drops messages left from start-up.
  void SetUp() override {
    GxDevSetFactory(GxDeviceRecordingCreate);
    m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(m_device);
    m_device->m_caps = GxTestCaps();
    m_device->m_caps.m_maxTextureSize = 16384;
    AsyncFileReadStart();
    TextureInitialize();
    StatusGetGlobal().Clear();
  }
  // Pending reads finish first, then the handles go, and the manager and reader stop while the
  // device still exists.
  void TearDown() override {
    AsyncFileReadWaitAll();
    for (HTEXTURE t : m_handles) HandleRelease(t);
    m_handles.clear();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  // A texture kept until the end of the test.
  HTEXTURE Keep(HTEXTURE t) {
    m_handles.push_back(t);
    return t;
  }
  // A cached texture returned twice is kept twice, which matches one release to each reference.
  HTEXTURE Create(const char* name, CStatus& status, EGxTexFilter filter = GxTex_Linear) {
    return Keep(TextureCreate(name, CGxTexFlags(filter, 0, 0, 0, 0, 0, 1), &status, 0));
  }
  // Waits for the texture and returns its device texture's first fill.
  const std::vector<std::vector<uint8_t>>& Levels(HTEXTURE t, CStatus* status = nullptr) {
    CGxTex* gxTex = TextureGetGxTex(t, 1, status);
    EXPECT_TRUE(gxTex);
    // When no fill has been recorded yet, an update of the full area makes the device ask for the
    // pixels. A texture still without levels gives the static empty list.
    if (!m_device->TexLevels(gxTex)) GxTexUpdate(gxTex, 0, 0, int32_t(gxTex->m_width), int32_t(gxTex->m_height), 1);
    static const std::vector<std::vector<uint8_t>> s_none;
    const auto* levels = m_device->TexLevels(gxTex);
    return levels ? *levels : s_none;
  }
  // Recognises the fallback by name, width and user argument, which carries its colour: 0xFF00FF00
  // is opaque green.
  bool IsDefault(HTEXTURE t) {
    CGxTex* gxTex = TextureGetGxTex(t, 1, nullptr);
    return gxTex && std::string(TextureGetName(t)) == "Solid Texture" && gxTex->m_width == 8 &&
           gxTex->m_userArg == reinterpret_cast<void*>(uintptr_t(0xFF00FF00u));
  }
  // Walks the status list, as the count is taken from its entries.
  static uint32_t Messages(const CStatus& status) {
    uint32_t n = 0;
    for (auto* e = status.Head(); e; e = status.Next(e)) ++n;
    return n;
  }

  TestInstall m_install;
  CGxDeviceRecording* m_device = nullptr;
  // One entry for each reference held, so duplicates are expected.
  std::vector<HTEXTURE> m_handles;
};
