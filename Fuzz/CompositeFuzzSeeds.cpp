// Writes the compositing fuzzer's seeds: a dressed character composited whole, a
// chest change, layers of other sizes and depths, and bare feet.
#include <vector>

#include "CompositeFuzzInput.h"
#include "FuzzSeedFolder.h"

using namespace compositefuzz;

namespace {

typedef std::vector<uint8_t> Ops;

// The arguments become bytes 1 to 7 of one operation. The harness steps by kOpBytes, so unused
// values are still written, as zeros.
void Add(Ops& ops, uint8_t op, uint8_t a = 0, uint8_t b = 0, uint8_t c = 0, uint8_t d = 0, uint8_t e = 0, uint8_t f = 0,
         uint8_t g = 0) {
  ops.insert(ops.end(), {op, a, b, c, d, e, f, g});
}

// The 35 slots in front are five variation kinds of seven layers. Section 3, layer 1 gives 35 + 21
// + 1 = 57.
uint8_t Section(uint32_t n, uint32_t layer) { return uint8_t(35 + n * 7 + layer); }

// Dirty sections as the update's four bytes.
void Update(Ops& ops, uint8_t flags, uint32_t sections) {
  // Low byte first, as the harness joins them: 0x3FF becomes FF 03 00 00.
  Add(ops, COMPOSITE_UPDATE, flags, uint8_t(sections), uint8_t(sections >> 8), uint8_t(sections >> 16),
      uint8_t(sections >> 24));
}

void Save(const std::string& folder, const char* name, const Ops& ops) {
  FILE* f = fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return;
  fwrite(ops.data(), 1, ops.size(), f);
  fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 1;
  Ops dressed;
  Add(dressed, COMPOSITE_LAYER, 0, 8, 8, 0, 9, 0, 1);  // skin 256 x 256
  // Slot 7, 128 x 64, 1-bit alpha, layer form; level byte 8 makes nine levels.
  Add(dressed, COMPOSITE_LAYER, 1 * 7 + 0, 7, 6, 1, 8, 1, 2);
  Add(dressed, COMPOSITE_LAYER, 3 * 7 + 2, 7, 5, 3, 8, 1, 3);
  Add(dressed, COMPOSITE_LAYER, 4 * 7 + 1, 7, 6, 0, 8, 1, 4);
  Add(dressed, COMPOSITE_LAYER, Section(3, 1), 7, 6, 2, 8, 1, 5);
  Update(dressed, 7, 0xFFFFFFFFu);
  Save(folder, "dressed", dressed);

  // The dressed operations are repeated because the harness releases every layer after each input.
  Ops chest = dressed;
  for (uint8_t region : {0, 1, 3, 4, 5, 6}) Add(chest, COMPOSITE_ITEM, 3, region, 5, 1, 0, 0);
  // Only the wait bit: this update adds no dirty sections itself.
  Update(chest, 4, 0);
  Add(chest, COMPOSITE_LOCK);
  Save(folder, "chest", chest);

  Ops sizes;
  Add(sizes, COMPOSITE_LAYER, 0, 9, 3, 2, 1, 0, 6);  // a skin of 512 x 8 with alpha
  Add(sizes, COMPOSITE_LAYER, Section(6, 0), 3, 3, 3, 2, 1, 7);
  // Level byte 10 wraps to 0 in the harness, so this 512 x 512 file has a single level.
  Add(sizes, COMPOSITE_LAYER, Section(9, 0), 9, 9, 1, 10, 1, 8);
  Add(sizes, COMPOSITE_LAYER, Section(7, 0), 0, 0, 1, 1, 1, 9);
  Update(sizes, 5, 0x3FF);
  Add(sizes, COMPOSITE_RELEASE, 0);
  // Composites section 6 again after the skin in slot 0 is gone.
  Update(sizes, 4, 1u << 6);
  Save(folder, "sizes", sizes);

  Ops feet;
  Add(feet, COMPOSITE_ITEM, 6, 7, 0, 1, 1, 1);
  Add(feet, COMPOSITE_ITEM, 6, 6, 1, 1, 1, 1);
  Add(feet, COMPOSITE_ITEM, 8, 1, 1, 1, 0, 0);
  // Sections 6 and 7, and the only update here without the wait bit.
  Update(feet, 1, 0xC0);
  Save(folder, "feet", feet);
  return 0;
}
