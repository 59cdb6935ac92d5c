// Writes the seeds of the binary model fuzzer into folder: small models of the
// renderer tests' writer (a quad, several geosets and materials, bones, attachments,
// colours, emitters of each shape with a second file lending children, ribbons,
// cameras, lights, a collision mesh) and the all-sections image.
//
//   ModelFuzzSeeds folder
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MdlxTestWriter.h"
#include "TestEffectsImage.h"
#include "TestModelImage.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  std::string root = argv[1];
  mkdir(root.c_str(), 0755);
  TestModel quad;
  TestModel many;
  many.geosets.assign(6, TestGeoset());
  many.materials.assign(2, TestMaterial());
  many.materials[1].layers = {TestLayer{2, 0x11, 0, 0, -1, 0.5f}, TestLayer{4, 0x100, 0, -1, 0, 1.0f}};
  many.textures = {TestTexture{1, "", 3}, TestTexture{0, "Textures\\Skin.tga", 0}};
  many.geosetAnims = {TestGeosetAnim{1, 0.5f, {1, 0.5f, 0}}};
  many.textureAnims = 1;
  TestModel boned;
  boned.bones = 3;
  boned.sequences = 2;
  boned.geosets[0].vertices[1].bones[0] = 2;
  boned.attachments = {{0, ""}, {5, "Other.mdx"}};
  std::vector<TestEmitter> emitters(3);
  emitters[1].type = 2;
  emitters[2].type = 3;
  emitters[2].spline = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
  emitters[2].headOrTail = 2;
  emitters[0].recursion = "Fuzz.mdx";  // the input itself
  emitters[0].geometry = "Other.mdx";
  const std::vector<TestLight> lights = {{0, {1, 0.5f, 0}, 1, {0.5f, 0.5f, 0.5f}, 0.5f},
                                         {1, {1, 1, 1}, 2, {0, 0, 0}, 0}};
  bool ok = Write(root + "/effects.mdx", EffectsImage(emitters, std::vector<TestRibbon>(2), 2)) &&
            Write(root + "/cameras-lights.mdx", CameraLightImage(lights, {100, 200})) &&
            Write(root + "/collision.mdx", WallImage()) && Write(root + "/quad.mdx", TestModelImage(quad)) &&
            Write(root + "/many.mdx", TestModelImage(many)) && Write(root + "/boned.mdx", TestModelImage(boned)) &&
            Write(root + "/all-sections.mdx", MdlxAllSectionsFixture());
  return ok ? 0 : 1;
}
