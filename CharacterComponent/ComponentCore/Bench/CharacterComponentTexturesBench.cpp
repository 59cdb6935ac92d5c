// Compositing the body texture: all ten sections of a dressed character, and the six
// sections a chest item touches, against the plain version of the same composite in
// the same run: the same layers in the same order on every level, opaque rows copied
// and the others mixed pixel by pixel by an alpha byte. Layers with alpha
// have the shape of real ones: covered and clear runs with a soft edge between. The device's own
// copy is left out: the body texture's fill callback is taken off the recording device.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The plain version: each layer's levels as 5-6-5 pixels with an alpha byte a pixel
// (none when opaque), drawn into its section of a 256 x 256 chain.
struct PlainLevel {
  uint32_t w, h;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> alpha;
};

struct PlainLayer {
  uint32_t section;
  uint32_t srcX, srcY;  // the skin is drawn from its own place
  std::vector<PlainLevel> levels;
};

// The alpha bytes of the soft and hard edges above.
uint8_t SoftAlpha(size_t j) { return uint8_t(SoftEdge(j, 0)); }
uint8_t HardAlpha(size_t j) { return uint8_t(HardEdge(j, 0) * 255); }

PlainLayer MakeLayer(uint32_t section, uint32_t w, uint32_t h, uint16_t color, uint8_t (*alphaOf)(size_t),
                     bool fromSkin = false) {
  const COMPONENTSECTIONRECT& r = g_componentSectionRects[section];
  PlainLayer layer{section, fromSkin ? r.x : 0, fromSkin ? r.y : 0, {}};
  for (uint32_t l = 0; l < COMPONENT_TEXTURE_LEVELS && (w >> l) && (h >> l); ++l) {
    PlainLevel level{w >> l, h >> l, std::vector<uint16_t>(size_t(w >> l) * (h >> l), color), {}};
    if (alphaOf) {
      level.alpha.resize(level.pixels.size());
      for (size_t j = 0; j < level.alpha.size(); ++j) level.alpha[j] = alphaOf(j);
    }
    layer.levels.push_back(std::move(level));
  }
  return layer;
}

// The dressed character's layers, section by section in drawing order.
std::vector<PlainLayer> PlainLayers() {
  std::vector<PlainLayer> out;
  for (uint32_t n = 0; n < NUM_COMPONENT_SECTIONS; ++n) {
    const COMPONENTSECTIONRECT& r = g_componentSectionRects[n];
    out.push_back(MakeLayer(n, 256, 256, 0xC618, nullptr, true));
    if (n == 8) {
      out.push_back(MakeLayer(n, 128, 32, 0x3333, HardAlpha));
      out.push_back(MakeLayer(n, 128, 32, 0x5555, SoftAlpha));
    } else if (n == 9) {
      out.push_back(MakeLayer(n, 128, 64, 0x2222, HardAlpha));
      out.push_back(MakeLayer(n, 128, 64, 0x4444, SoftAlpha));
    } else {
      if (n != 2 && n < 5) out.push_back(MakeLayer(n, r.width, r.height, 0x6666, nullptr));
      if (n != 2 && n != 7) out.push_back(MakeLayer(n, r.width, r.height, 0x7777, SoftAlpha));
      if (n == 7) out.push_back(MakeLayer(n, r.width, r.height, 0x8888, HardAlpha));
    }
  }
  return out;
}

uint16_t PlainMix(uint16_t d, uint16_t s, uint32_t a) {
  uint32_t r = ((s >> 11) * a + (d >> 11) * (255 - a)) / 255;
  uint32_t g = ((s >> 5 & 63) * a + (d >> 5 & 63) * (255 - a)) / 255;
  uint32_t b = ((s & 31) * a + (d & 31) * (255 - a)) / 255;
  return uint16_t(r << 11 | g << 5 | b);
}

void PlainDraw(const PlainLayer& layer, std::vector<std::vector<uint16_t>>& chain) {
  const COMPONENTSECTIONRECT& r = g_componentSectionRects[layer.section];
  for (uint32_t l = 0; l < layer.levels.size(); ++l) {
    const PlainLevel& src = layer.levels[l];
    uint32_t side = COMPONENT_TEXTURE_SIDE >> l, x0 = r.x >> l, y0 = r.y >> l;
    uint32_t w = std::min(r.width >> l, src.w - (layer.srcX >> l)),
             h = std::min(r.height >> l, src.h - (layer.srcY >> l));
    for (uint32_t y = 0; y < h; ++y) {
      const size_t from = size_t((layer.srcY >> l) + y) * src.w + (layer.srcX >> l);
      uint16_t* d = chain[l].data() + size_t(y0 + y) * side + x0;
      const uint16_t* s = src.pixels.data() + from;
      if (src.alpha.empty()) {
        memcpy(d, s, w * 2);
        continue;
      }
      const uint8_t* a = src.alpha.data() + from;
      for (uint32_t x = 0; x < w; ++x) {
        if (a[x] == 255)
          d[x] = s[x];
        else if (a[x])
          d[x] = PlainMix(d[x], s[x], a[x]);
      }
    }
  }
}

void PlainComposite(benchmark::State& state, uint32_t sections) {
  const std::vector<PlainLayer> layers = PlainLayers();
  std::vector<std::vector<uint16_t>> chain;
  for (uint32_t l = 0; l < COMPONENT_TEXTURE_LEVELS; ++l)
    chain.emplace_back(size_t(COMPONENT_TEXTURE_SIDE >> l) * (COMPONENT_TEXTURE_SIDE >> l));
  for (auto _ : state) {
    for (const PlainLayer& layer : layers)
      if (sections & 1u << layer.section) PlainDraw(layer, chain);
    benchmark::DoNotOptimize(chain[0].data());
    benchmark::ClobberMemory();
  }
}

void BM_PlainFullComposite(benchmark::State& state) { PlainComposite(state, COMPONENT_DIRTY_ALL_SECTIONS); }
BENCHMARK(BM_PlainFullComposite);

void BM_PlainChestUpdate(benchmark::State& state) { PlainComposite(state, kChestSections); }
BENCHMARK(BM_PlainChestUpdate);

}  // namespace

BENCH_COMPARE(BM_FullComposite, BM_PlainFullComposite);
BENCH_COMPARE(BM_ChestUpdate, BM_PlainChestUpdate);
