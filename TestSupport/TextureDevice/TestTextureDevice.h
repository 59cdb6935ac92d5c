// Test support: a recording device with the file reader and the texture manager started,
// reading loose files from a private installation. A fixture built on it calls this
// SetUp first and this TearDown last.
#pragma once

#include <string>

#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

class TextureDeviceFixture : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    AsyncFileReadStart();
    TextureInitialize();
  }
  void TearDown() override {
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }
  // An 8 x 8 Targa pattern at the installation's relative path.
  void WriteTexture(const std::string& relative) {
    TgaSpec spec;
    spec.width = spec.height = 8;
    spec.data = TgaPattern(8, 8, 3);
    m_install.Write(relative, TgaBytes(spec));
  }

  TestInstall m_install;
};
