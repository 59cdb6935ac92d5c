// The renderer tests' set-up: a recording device, a private installation holding the
// test's model and texture files, the model subsystem started, models loaded through
// the file loader (polled here) and placed in numbered frames; and readers of the
// recorded draws.
#pragma once

#include <string>
#include <vector>

#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelTransform.h"
#include "ModelRenderFixture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

class ModelSceneTest : public GxDeviceFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // The graphics device's frame number, which the matrix pool and the clocks follow.
  void SetFrame(uint32_t frame) { m_device->m_perfCountersLast[GxPerfCounter_FrameNumber] = frame; }
  // A Targa texture of four colour quadrants (0xRRGGBB each), written as name.
  void WriteTexture(const std::string& name, const std::vector<uint32_t>& rgb);
  // The model file written as name and created (still loading).
  HMODEL Create(const std::string& name, const TESTMODEL& model, uint32_t flags = 0);
  // Polls the file loader until the model has loaded.
  void WaitLoaded(HMODEL model);
  HMODEL Load(const std::string& name, const TESTMODEL& model, uint32_t flags = 0) {
    HMODEL handle = Create(name, model, flags);
    WaitLoaded(handle);
    return handle;
  }
  // Placed at position, facing 0, eye at the origin looking along +y.
  void Place(HMODEL model, const C3Vector& position, float scale = 1.0f);

  // Per recorded draw, the value a render state had when it was drawn.
  std::vector<CGxStateValue> StateAtDraws(EGxRenderState state) const;
  uint32_t Draws() const { return m_device->Count(CGxDeviceRecording::Rec_Draw); }

  TestInstall* m_install = nullptr;
};

// Four distinct opaque colours, red, green, blue and white, as 0xRRGGBB.
extern const std::vector<uint32_t> kQuadrants;
