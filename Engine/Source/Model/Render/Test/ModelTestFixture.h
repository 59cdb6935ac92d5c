// The renderer tests' set-up: a recording device, a private installation the model
// files are written into, the file loader polled by the test, the texture manager
// and the model subsystem; and reference counts of the handles under test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gx/GxuLight.h"
#include "Model/Render/ModelInternal.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestModelImage.h"
#include "TestTextureFiles.h"

class ModelTest : public testing::Test {
protected:
  void SetUp() override {
    GxDevSetFactory(GxDeviceRecordingCreate);
    m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    ASSERT_TRUE(m_device);
    m_device->m_caps = GxTestCaps();
    AsyncFileReadStart();
    TextureInitialize();
    SysMsgInitialize();
    s_messages.clear();
    SysMsgSetCallback([](const char* text, uint32_t) { s_messages.push_back(text); });
    ModelInitialize();
  }
  void TearDown() override {
    for (HMODEL m : m_models) HandleRelease(m);
    m_models.clear();
    ModelShutdown();
    // Every model light went with its model; the light management lets go of its pools.
    GxuLightShutdown();
    AsyncFileReadWaitAll();
    while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
    TextureDestroy();
    AsyncFileReadStop();
    SysMsgSetCallback(nullptr);
    GxDevDestroy(g_theGxDevicePtr);
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    return m_install.Write("Data/" + name, bytes);
  }
  std::string Write(const std::string& name, const TestModel& model) { return Write(name, TestModelImage(model)); }
  // A model kept until the end of the test.
  HMODEL Keep(HMODEL model) {
    if (model) m_models.push_back(model);
    return model;
  }
  HMODEL Create(const char* name, uint32_t flags = 0, CStatus* status = nullptr) {
    MODELCREATEOPTIONS options;
    options.flags = flags;
    return Keep(ModelCreate(name, flags ? &options : nullptr, status));
  }
  // Polls the loader until the model has loaded (or a bound of passes ran out).
  static bool Load(HMODEL model) {
    for (int i = 0; i < 2000 && !ModelIsLoaded(model, 0); ++i) {
      AsyncFileReadPoll();
      if (!ModelIsLoaded(model, 0)) usleep(1000);
    }
    return ModelIsLoaded(model, 0);
  }
  // A model whose read leaves less than 64 bytes of the staging buffer after taken
  // bytes (a slice per read rounded to 16).
  static TestModel Filler(uint32_t taken) {
    TestModel m;
    m.pad = 0x400000 - 48 - taken - uint32_t(TestModelImage(TestModel()).size());
    return m;
  }
  static int32_t Refs(const void* handle) {
    return HandleGetObject(reinterpret_cast<HOBJECT>(const_cast<void*>(handle)))->m_refcount;
  }
  static CModelUnique* Unique(HMODEL model) { return ModelFromHandle(model)->Unique(); }
  static CModelShared* Shared(HMODEL model) { return ModelFromHandle(model)->Shared(); }

  TestInstall m_install;
  CGxDeviceRecording* m_device = nullptr;
  std::vector<HMODEL> m_models;
  static inline std::vector<std::string> s_messages;
};
