/*
 * Starts the services a rendered model needs and stops them in exactly the reverse order, so that
 * each one still has what it was started on while it shuts down. Models are written into the test
 * installation, created, and then polled until loaded. Draw checks replay the device's recorded
 * events in order.
 */
#include "ModelRenderTestFixture.h"

#include <unistd.h>

#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"

const std::vector<uint32_t> kQuadrants = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

void ModelSceneTest::SetUp() {
  GxDeviceFixture::SetUp();
  m_install = new TestInstall();
  AsyncFileReadInitialize();
  TextureInitialize();
  ModelInitialize();
  SetFrame(1);
}

void ModelSceneTest::TearDown() {
  ModelShutdown();
  TextureDestroy();
  AsyncFileReadDestroy();
  delete m_install;
  GxDeviceFixture::TearDown();
}

void ModelSceneTest::WriteTexture(const std::string& name, const std::vector<uint32_t>& rgb) {
  // 8 x 8 texels, a 4 x 4 block of each colour (rows from the bottom): the texture
  // files of the game are never smaller.
  TgaSpec spec;
  spec.width = 8;
  spec.height = 8;
  spec.depth = 24;
  for (uint32_t y = 0; y < 8; ++y) {
    for (uint32_t x = 0; x < 8; ++x) {
      // The texel at x = 2, y = 5 takes rgb[1 * 2 + 0], the third colour, so rgb must hold at
      // least four entries.
      uint32_t c = rgb[(y / 4) * 2 + x / 4];
      // Targa stores blue first, hence the low byte leads.
      spec.data.insert(spec.data.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    }
  }
  m_install->Write(name, TgaBytes(spec));
}

HMODEL ModelSceneTest::Create(const std::string& name, const TESTMODEL& model, uint32_t flags) {
  m_install->Write(name, RenderTestModelImage(model));
  MODELCREATEOPTIONS options;
  options.flags = flags;
  CStatus status;
  HMODEL handle = ModelCreate(name.c_str(), &options, &status);
  EXPECT_NE(handle, nullptr) << name;
  return handle;
}

void ModelSceneTest::WaitLoaded(HMODEL model) {
  // Gives up after 2000 polls a millisecond apart; a null model skips the loop and fails below.
  for (int i = 0; model && i < 2000 && !ModelIsLoaded(model, 0); ++i) {
    AsyncFileReadPoll();
    usleep(1000);
  }
  EXPECT_TRUE(model && ModelIsLoaded(model, 0));
}

void ModelSceneTest::Place(HMODEL model, const C3Vector& position, float scale) {
  const C3Vector eye(0, 0, 0), forward(0, 1, 0), up(0, 0, 1);
  ModelSetPosition(model, position, 0.0f, up, scale, eye, forward, -1);
}

std::vector<CGxStateValue> ModelSceneTest::StateAtDraws(EGxRenderState state) const {
  std::vector<CGxStateValue> out;
  CGxStateValue current;
  for (const CGxDeviceRecording::Event& e : m_device->m_events) {
    // A state is recorded only when it changes, so the last value carries over to later draws.
    if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == state) current = e.value;
    if (e.kind == CGxDeviceRecording::Rec_Draw) out.push_back(current);
  }
  return out;
}
