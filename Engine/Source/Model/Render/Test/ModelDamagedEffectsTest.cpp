// The all-sections model with each effect, camera, light, collision and hit-test
// section damaged in turn: every copy loads (or is refused) and runs 60 frames of
// animation, placement, registry steps and drawing without ending the program.
#include <cstring>

#include "MdlxTestWriter.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "ModelTestFixture.h"

namespace {

struct Damage {
  const char* name;
  // Applies the damage to the section's payload (its first word at data[0]).
  void (*apply)(uint8_t* data, uint32_t bytes);
};

void Put32(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }
uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

const Damage kDamages[] = {
    {"count one more", [](uint8_t* d, uint32_t) { Put32(d, Get32(d) + 1); }},
    {"count huge", [](uint8_t* d, uint32_t) { Put32(d, 0xFFFFFFF0u); }},
    {"first record longer", [](uint8_t* d, uint32_t) { Put32(d + 4, Get32(d + 4) + 4); }},
    {"first record shorter", [](uint8_t* d, uint32_t) { Put32(d + 4, Get32(d + 4) - 4); }},
    {"first record past the end", [](uint8_t* d, uint32_t) { Put32(d + 4, 0x7FFFFFFF); }},
    // Every field after the record's size and node: not-a-number floats, huge counts.
    {"fields all ones",
     [](uint8_t* d, uint32_t bytes) {
       uint32_t node = bytes >= 12 ? Get32(d + 8) : 0;
       for (uint64_t i = 8 + uint64_t(node); i < bytes; ++i) d[i] = 0xFF;
     }},
    {"fields huge",
     [](uint8_t* d, uint32_t bytes) {
       uint32_t node = bytes >= 12 ? Get32(d + 8) : 0;
       for (uint64_t i = 8 + uint64_t(node); i + 4 <= bytes; i += 4) Put32(d + i, 0x7F000000u);
     }},
    {"fields zero",
     [](uint8_t* d, uint32_t bytes) {
       uint32_t node = bytes >= 12 ? Get32(d + 8) : 0;
       for (uint64_t i = 8 + uint64_t(node); i < bytes; ++i) d[i] = 0;
     }},
};

// The payload of the first section with the tag in an image (magic first).
uint8_t* FindPayload(std::vector<uint8_t>& image, const char* tag, uint32_t* bytes) {
  for (size_t at = 4; at + 8 <= image.size();) {
    uint32_t length = Get32(&image[at + 4]);
    if (!memcmp(&image[at], tag, 4)) {
      *bytes = length;
      return &image[at + 8];
    }
    at += 8 + size_t(length);
  }
  return nullptr;
}

}  // namespace

TEST_F(ModelTest, DamagedEffectSectionsNeverEndTheProgram) {
  const char* tags[] = {"PRE2", "RIBB", "LITE", "CAMS", "CLID", "HTST"};
  int n = 0;
  for (const char* tag : tags) {
    for (const Damage& damage : kDamages) {
      std::vector<uint8_t> image = MdlxAllSectionsFixture();
      uint32_t bytes = 0;
      uint8_t* payload = FindPayload(image, tag, &bytes);
      ASSERT_TRUE(payload) << tag;
      damage.apply(payload, bytes);
      std::string name = "Damaged" + std::to_string(n++) + ".mdx";
      Write(name, image);
      CStatus status;
      HMODEL model = Create(name.c_str(), MODEL_OPT_SYNC | MODEL_OPT_HITTEST, &status);
      if (!model) continue;
      const C3Vector eye(0, -10, 0), forward(0, 1, 0), up(0, 0, 1), origin(0, 0, 0);
      ModelSetAnimation(model, 0, 0);
      for (int frame = 0; frame < 60; ++frame) {
        ModelSceneBegin(eye, forward);
        ModelAnimateBy(model, 16);
        ModelSetPosition(model, origin, 0.1f * float(frame), up, 1.0f, eye, forward, -1);
        ModelAddToScene(model, 0);
        ModelSceneFlush(nullptr);
      }
      m_device->ClearEvents();
      SUCCEED() << tag << ": " << damage.name;
    }
  }
}
