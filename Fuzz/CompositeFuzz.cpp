// libFuzzer harness of the body-texture compositing: the input is a list of operations
// (CompositeFuzzInput.h) that write layer files of any size, alpha depth, level count and
// layout, load them through the texture cache into any layer of a component, put item
// texture components into slots and regions, mark sections dirty and composite them
// through CharacterComponentUpdateTextures or the device's request for the whole
// texture. Any crash, sanitizer report or fatal assertion is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CharacterComponentInternal.h"
#include "CharacterComponentTextures.h"
#include "ClientDBRecords.h"
#include "CompositeFuzzInput.h"
#include "FuzzInterface.h"
#include "TestQepWriter.h"

using namespace compositefuzz;

namespace {

const char* const kRegions[NUM_COMPONENT_ITEM_REGIONS] = {
    "ArmUpperTexture",   "ArmLowerTexture", "HandTexture",     "TorsoUpperTexture",
    "TorsoLowerTexture", "LegUpperTexture", "LegLowerTexture", "FootTexture",
};
const uint32_t kMaxOps = 48;

std::string s_data;
CharacterComponent s_component;
uint32_t s_serial;

// A palettised layer: four colours from the seed, alpha bits by pixel.
Bytes LayerFile(uint32_t width, uint32_t height, uint8_t alphaBits, uint32_t levels, uint8_t color) {
  QepSpec s;
  s.compression = 1;
  s.pixelFormat = 8;
  s.alphaBits = alphaBits;
  s.hasMips = levels > 1;
  s.width = width;
  s.height = height;
  for (int i = 0; i < 4; ++i) {
    s.palette[i][0] = uint8_t(color * 37 + i * 64);
    s.palette[i][1] = uint8_t(color * 11 + i * 32);
    s.palette[i][2] = uint8_t(color * 5 + i * 16);
  }
  for (uint32_t l = 0; l < levels; ++l)
    s.levels.push_back(QepPaletteLevel(
        QepSide(width, l), QepSide(height, l), alphaBits, l,
        [color](uint32_t x, uint32_t y, uint32_t) { return (x + y + color) & 3; },
        [color](size_t j, uint32_t l) { return uint32_t(j * (color | 1) + l); }));
  return QepBytes(s);
}

void WriteFile(const std::string& relative, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(s_data + relative).parent_path());
  FuzzWriteFile(s_data + relative, bytes.data(), bytes.size());
}

bool Start() {
  const std::string& dir = FuzzStartInterface("CompositeFuzz");
  s_data = dir + "/Data/";
  for (uint32_t r = 0; r < NUM_COMPONENT_ITEM_REGIONS; ++r)
    WriteFile(std::string("Item/TextureComponents/") + kRegions[r] + "/" + kItemTexture + "_U.qep",
              LayerFile(128, 64, 1, 8, uint8_t(r)));
  SFileInvalidateFileMap();
  CharacterComponentTexturesInitialize();
  CharacterDescInit(&s_component.m_desc);
  s_component.m_bodyTexture =
      TextureCreateUnique(COMPONENT_TEXTURE_SIDE, COMPONENT_TEXTURE_SIDE, GxTex_Rgb565, PIXEL_RGB565,
                          CGxTexFlags(GxTex_LinearMipLinear, 0, 0, 0, 0, 0, 1), &s_component,
                          CharacterComponentTextureCallback, "CharacterBaseSkin", 0);
  return true;
}

HMIPPEDTEXTURE& Slot(uint8_t slot) {
  uint32_t s = slot % kSlots;
  if (s < 35) return s_component.m_variationLayers[s / 7].textures[s % 7];
  return s_component.m_sectionLayers[(s - 35) / 7].textures[(s - 35) % 7];
}

void Release(HMIPPEDTEXTURE& texture) {
  if (texture) HandleRelease(texture);
  texture = nullptr;
}

void ReleaseAll() {
  for (uint32_t s = 0; s < kSlots; ++s) Release(Slot(uint8_t(s)));
  for (CharacterLayerSet& set : s_component.m_sectionLayers)
    for (const char*& key : set.keys) key = nullptr;
}

void Layer(const uint8_t* op, std::vector<std::string>* written) {
  static const uint8_t kAlpha[4] = {0, 1, 4, 8};
  uint32_t width = 1u << (op[2] % 10), height = 1u << (op[3] % 10);
  std::string name = "F" + std::to_string(s_serial++) + ".qep";
  WriteFile(name, LayerFile(width, height, kAlpha[op[4] % 4], 1 + op[5] % 10, op[7]));
  SFileInvalidateFileMap();
  written->push_back(name);
  HMIPPEDTEXTURE& slot = Slot(op[1]);
  Release(slot);
  slot = TextureCacheLoad(name.c_str(), op[6] & 1 ? PIXEL_ARGB2565 : PIXEL_RGB565);
}

void Item(const uint8_t* op) {
  ItemDisplayInfoRec record;
  memset(&record, 0, sizeof(record));
  for (const char*& name : record.m_col14) name = kItemTexture;
  for (uint32_t g = 0; g < 3; ++g) record.m_col6[g] = op[3] >> g & 1;
  s_component.m_bareFeet = op[5] & 1;
  s_component.m_desc.sex = op[6];
  CharacterComponentItemRegion(&s_component, op[2] % 10, op[1] % 14, &record, op[4] & 1);
  // The record lives only for this operation: its texture names must not be kept as keys.
  for (CharacterLayerSet& set : s_component.m_sectionLayers)
    for (const char*& key : set.keys) key = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_started = Start();
  (void)s_started;
  std::vector<std::string> written;
  s_component.m_allDirty = 1;
  s_component.m_dirtySections = COMPONENT_DIRTY_ALL_SECTIONS;
  for (size_t at = 0, n = 0; at + kOpBytes <= size && n < kMaxOps; at += kOpBytes, ++n) {
    const uint8_t* op = data + at;
    switch (op[0] % COMPOSITE_OPS) {
      case COMPOSITE_LAYER: Layer(op, &written); break;
      case COMPOSITE_UPDATE:
        s_component.m_allDirty = op[1] & 1;
        s_component.m_variationTexturesDirty = op[1] >> 1 & 1;
        s_component.m_dirtySections |=
            uint32_t(op[2]) | uint32_t(op[3]) << 8 | uint32_t(op[4]) << 16 | uint32_t(op[5]) << 24;
        CharacterComponentUpdateTextures(&s_component, op[1] >> 2 & 1);
        break;
      case COMPOSITE_RELEASE: Release(Slot(op[1])); break;
      case COMPOSITE_LOCK:
        GxTexUpdate(TextureGetGxTex(s_component.m_bodyTexture, 0, nullptr), 0, 0, 255, 255, 1);
        break;
      case COMPOSITE_ITEM: Item(op); break;
    }
  }
  s_component.m_allDirty = 1;
  CharacterComponentUpdateTextures(&s_component, true);
  static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->ClearEvents();
  ReleaseAll();
  AsyncFileReadWaitAll();
  std::error_code ec;
  for (const std::string& name : written) std::filesystem::remove(s_data + name, ec);
  SFileInvalidateFileMap();
  return 0;
}
