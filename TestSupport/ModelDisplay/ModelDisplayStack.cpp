/*
 * Brings up the device, installation, file loader, textures and models for a test, loads models
 * through them and takes them down again. Start must succeed before Load, since Load writes into
 * the installation.
 */
#include "ModelDisplayStack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "Base/Status.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestTextureFiles.h"

bool ModelDisplayStack::Start(int width, int height) {
  if (!gltest::CreateDevice(width, height)) return false;
  m_install = new TestInstall();
  AsyncFileReadStart();
  TextureInitialize();
  ModelInitialize();
  return true;
}

void ModelDisplayStack::Stop() {
  // Makes a second Stop, or one after a failed Start, do nothing.
  if (!m_install) return;
  ModelShutdown();
  // Pending reads finish before the textures, the loader and the installation go away.
  AsyncFileReadWaitAll();
  TextureDestroy();
  AsyncFileReadStop();
  delete m_install;
  m_install = nullptr;
  GxDevDestroy(g_theGxDevicePtr);
}

HMODEL ModelDisplayStack::Load(const std::string& name, const TESTMODEL& model) {
  m_install->Write(name, RenderTestModelImage(model));
  CStatus status;
  HMODEL handle = ModelCreate(name.c_str(), nullptr, &status);
  EXPECT_NE(handle, nullptr) << name;
  // Polls up to 2000 times with a 1 ms sleep, so about two seconds at least, before
  // ModelWaitForLoad takes over.
  for (int i = 0; handle && i < 2000 && !ModelIsLoaded(handle, 0); ++i) {
    AsyncFileReadPoll();
    usleep(1000);
  }
  EXPECT_TRUE(handle && ModelWaitForLoad(handle, 0)) << name;
  EXPECT_TRUE(status.IsOk()) << name;
  return handle;
}

void ModelDisplayStack::BeginClipSpacePaint(const gltest::Rgb& clear) {
  GxSceneSetClearColor(NQuorrel::CImVector(uint8_t(clear.b), uint8_t(clear.g), uint8_t(clear.r), 255));
  GxSceneClear(3);
  GxXformSetViewport(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  GxXformSetProjection(NQuorrel::C44Matrix());
  GxXformSetView(NQuorrel::C44Matrix());
  GxXformSetIdentity(GxXform_World);
}
