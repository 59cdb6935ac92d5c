// libFuzzer harness of the tabard designer's emblem files: any bytes as a QEP
// image, decoded into the upper (128 x 64) and lower (128 x 32) emblem buffers. A
// file of another size, or one that does not open, must leave the buffers as they
// were; the decode must never read past the image or end the program.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TabardModelFrame.h"
#include "Texture/Formats/CQEPFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader keeps a pointer into the image: an exact-size copy shows over-reads.
  // (An empty file never reaches the reader: its open fails on the short read.)
  if (size == 0) return 0;
  std::vector<uint8_t> image(data, data + size);
  static uint32_t upper[UPPER_EMBLEM_TEXTURE_WIDTH * UPPER_EMBLEM_TEXTURE_HEIGHT];
  static uint32_t lower[LOWER_EMBLEM_TEXTURE_WIDTH * LOWER_EMBLEM_TEXTURE_HEIGHT];
  const struct {
    uint32_t width, height;
    uint32_t* pixels;
    size_t count;
  } kBuffers[] = {{UPPER_EMBLEM_TEXTURE_WIDTH, UPPER_EMBLEM_TEXTURE_HEIGHT, upper, sizeof(upper) / 4},
                  {LOWER_EMBLEM_TEXTURE_WIDTH, LOWER_EMBLEM_TEXTURE_HEIGHT, lower, sizeof(lower) / 4}};
  for (const auto& buffer : kBuffers) {
    for (size_t i = 0; i < buffer.count; ++i) buffer.pixels[i] = 0x12345678u;
    CQEPFile file;
    const bool opened = file.OpenMemory(image.data(), image.size());
    const bool decoded = opened && TabardDecodeEmblem(file, buffer.width, buffer.height, buffer.pixels);
    if (decoded && (file.Width() != buffer.width || file.Height() != buffer.height)) abort();
    for (size_t i = 0; i < buffer.count; ++i) {
      // Decoded pixels are white; a refused file leaves the old ones.
      const uint32_t rgb = buffer.pixels[i] & 0xFFFFFFu;
      if (decoded ? rgb != 0xFFFFFFu : buffer.pixels[i] != 0x12345678u) abort();
    }
  }
  return 0;
}
