// Writes the seeds of the terrain tile fuzzer: the tile tests' fixture tile (layers
// with alpha maps, a shadow map, liquids, sound emitters, placements) behind each of
// the mode bytes MapTileFuzz reads first, and a tile of flat, empty chunks.
//
//   MapTileFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "MapTileFixture.h"

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  std::vector<uint8_t> tile = MapTileFixture(31, 32);
  for (uint8_t mode = 0; mode < 3; ++mode) FuzzSeedSave(folder, "fixture-" + std::to_string(mode) + ".adt", mode, tile);
  FuzzSeedSave(folder, "flat.adt", 0, MapWriteAdt(MapTileRec()));
  return 0;
}
