// What the model display tests share: the OpenGL device of a window under the
// private X server with a private installation, the file loader, the textures and
// the models started over it; a test model written there and loaded through the
// file loader; a paint whose identity view and projection make the window clip space.
#pragma once

#include <cstdint>
#include <string>

#include "Base/Base.h"
#include "ModelRenderFixture.h"
#include "TestGlDevice.h"

class TestInstall;

class ModelDisplayStack {
public:
  // False without a device (the test then stops).
  bool Start(int width, int height);
  void Stop();
  // The model image written as name, created and polled through the file loader
  // until it and its textures have loaded; null when it does not load.
  HMODEL Load(const std::string& name, const TESTMODEL& model);
  // The window cleared to a colour, the viewport the whole window, the identity
  // projection, view and world.
  void BeginClipSpacePaint(const gltest::Rgb& clear);

  TestInstall* m_install = nullptr;
};
