// Writes the seeds of the terrain tile fuzzer: the tile tests' fixture tile (layers
// with alpha maps, a shadow map, liquids, sound emitters, placements) behind each of
// the mode bytes MapTileFuzz reads first, and a tile of flat, empty chunks.
//
//   MapTileFuzzSeeds folder
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "MapTileFixture.h"

namespace {

void Save(const std::string& folder, const std::string& name, uint8_t mode, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen((folder + "/" + name).c_str(), "wb");
  if (!f) return;
  fwrite(&mode, 1, 1, f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  std::vector<uint8_t> tile = MapTileFixture(31, 32);
  for (uint8_t mode = 0; mode < 3; ++mode) Save(folder, "fixture-" + std::to_string(mode) + ".adt", mode, tile);
  Save(folder, "flat.adt", 0, MapWriteAdt(MapTileRec()));
  return 0;
}
