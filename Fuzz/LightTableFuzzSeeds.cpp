// Writes the seeds of the light table fuzzer: the sample map's table (a global light
// of four markers and a local one) and a single light whose tracks are empty, each
// behind the byte LightTableFuzz reads first.
//
//   LightTableFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "LightTableWriter.h"
#include "SampleLights.h"

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  MapSampleSpawn spawn;
  spawn.x = 16900.0f;
  spawn.y = 16900.0f;
  FuzzSeedSave(folder, "sample.lit", 1, MapSampleLightFile(spawn).bytes);
  FuzzSeedSave(folder, "empty.lit", 0, MapWriteLights({LightRec()}));
  return 0;
}
