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
  TgaSpec spec;
  spec.width = 2;
  spec.height = 2;
  spec.depth = 24;
  for (uint32_t c : rgb) {
    spec.data.push_back(uint8_t(c));
    spec.data.push_back(uint8_t(c >> 8));
    spec.data.push_back(uint8_t(c >> 16));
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
    if (e.kind == CGxDeviceRecording::Rec_RsSync && e.id == state) current = e.value;
    if (e.kind == CGxDeviceRecording::Rec_Draw) out.push_back(current);
  }
  return out;
}
