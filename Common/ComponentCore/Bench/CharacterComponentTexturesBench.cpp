// Compositing the body texture: all ten sections of a dressed character, and the six
// sections a chest item touches, against a memcpy of the shared 256 x 256 mip chain
// (what copying the finished texture alone costs), in the same run. Layers with alpha
// have the shape of real ones: covered and clear runs with a soft edge between. The device's own
// copy is left out: the body texture's fill callback is taken off the recording device.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchCompare.h"
#include "CharacterComponentInternal.h"
#include "CharacterComponentTextures.h"
#include "Gx/GxApi/GxApi.h"
#include "LayerTestFiles.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"
#include "Texture/Mip.h"

namespace {

const uint32_t kChestSections = 1u << 0 | 1u << 1 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6;

// Item and hair textures are mostly covered or clear, with a soft edge between: of 64
// pixels, 40 covered, 4 at each blended value and 16 clear.
uint32_t SoftEdge(size_t j, uint32_t) {
  uint32_t k = uint32_t(j % 64);
  return k < 40 ? 255 : k < 44 ? 170 : k < 48 ? 85 : 0;
}
uint32_t HardEdge(size_t j, uint32_t) { return j % 64 < 40 ? 1 : 0; }

// A character in skin, underwear, face and hair, a shirt, a robe over it and boots.
class DressedCharacter {
public:
  DressedCharacter() {
    GxDevSetFactory(GxDeviceRecordingCreate);
    m_device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    m_device->m_caps = GxTestCaps();
    m_device->m_caps.m_maxTextureSize = 16384;
    AsyncFileReadStart();
    TextureInitialize();
    CharacterComponentTexturesInitialize();
    memset(&m_component, 0, sizeof(m_component));
    CharacterDescInit(&m_component.m_desc);
    m_component.m_bodyTexture =
        TextureCreateUnique(COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE, GxTex_Rgb565, PIXEL_RGB565,
                            CGxTexFlags(GxTex_LinearMipLinear, 0, 0, 0, 0, 0, 1), &m_component,
                            CharacterComponentTextureCallback, "CharacterBaseSkin", 0);
    GxTexSetUserFunc(TextureGetGxTex(m_component.m_bodyTexture, 0, nullptr), nullptr, nullptr);
    CharacterLayerSet* v = m_component.m_variationLayers;
    Set(v[COMPONENT_VARIATION_SKIN].textures[0], SolidLayer(256, 256, 0xC618), PIXEL_RGB565);
    Set(v[COMPONENT_VARIATION_UNDERWEAR].textures[0], SolidLayer(128, 64, 0x1234));
    Set(v[COMPONENT_VARIATION_UNDERWEAR].textures[1], SolidLayer(128, 64, 0x4321));
    Set(v[COMPONENT_VARIATION_FACE].textures[0], SolidLayer(128, 64, 0x2222, 1, HardEdge));
    Set(v[COMPONENT_VARIATION_FACE].textures[1], SolidLayer(128, 32, 0x3333, 1, HardEdge));
    Set(v[COMPONENT_VARIATION_HAIR].textures[1], SolidLayer(128, 64, 0x4444, 8, SoftEdge));
    Set(v[COMPONENT_VARIATION_HAIR].textures[2], SolidLayer(128, 32, 0x5555, 8, SoftEdge));
    for (uint32_t n = 0; n < 8; ++n) {
      const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
      CharacterLayerSet& items = m_component.m_sectionLayers[n];
      if (n != 2 && n < 5) Set(items.textures[0], SolidLayer(r.width, r.height, 0x6666));                // shirt
      if (n != 2 && n != 7) Set(items.textures[1], SolidLayer(r.width, r.height, 0x7777, 8, SoftEdge));  // robe
      if (n == 7) Set(items.textures[0], SolidLayer(r.width, r.height, 0x8888, 1, HardEdge));            // boots
    }
    Update(COMPONENT_DIRTY_ALL_SECTIONS, true);
  }
  ~DressedCharacter() {
    for (CharacterLayerSet& set : m_component.m_variationLayers)
      for (HMIPPEDTEXTURE t : set.textures)
        if (t) HandleRelease(t);
    for (CharacterLayerSet& set : m_component.m_sectionLayers)
      for (HMIPPEDTEXTURE t : set.textures)
        if (t) HandleRelease(t);
    HandleRelease(m_component.m_bodyTexture);
    CharacterComponentTexturesDestroy();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  void Update(uint32_t sections, bool all) {
    m_component.m_dirtySections = sections;
    m_component.m_allDirty = all;
    CharacterComponentUpdateTextures(&m_component, true);
    m_device->ClearEvents();
  }

private:
  void Set(HMIPPEDTEXTURE& slot, const Bytes& file, EPixelFormat layout = PIXEL_ARGB2565) {
    std::string name = "Layer" + std::to_string(m_serial++) + ".qep";
    m_install.Write("Data/" + name, file);
    slot = TextureCacheLoad(name.c_str(), layout);
  }

  TestInstall m_install;
  CGxDeviceRecording* m_device = nullptr;
  CharacterComponent m_component;
  uint32_t m_serial = 0;
};

void BM_FullComposite(benchmark::State& state) {
  DressedCharacter character;
  for (auto _ : state) {
    character.Update(COMPONENT_DIRTY_ALL_SECTIONS, true);
    benchmark::DoNotOptimize(CharacterComponentCompositionBits()[0]);
  }
}
BENCHMARK(BM_FullComposite);

void BM_ChestUpdate(benchmark::State& state) {
  DressedCharacter character;
  for (auto _ : state) {
    character.Update(kChestSections, false);
    benchmark::DoNotOptimize(CharacterComponentCompositionBits()[0]);
  }
}
BENCHMARK(BM_ChestUpdate);

void BM_ChainCopy(benchmark::State& state) {
  size_t bytes =
      size_t(MipChainSize(COMPONENT_TEXTURE_LEVELS, COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE, PIXEL_RGB565));
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChainCopy);

}  // namespace

BENCH_COMPARE(BM_FullComposite, BM_ChainCopy);
BENCH_COMPARE(BM_ChestUpdate, BM_ChainCopy);
