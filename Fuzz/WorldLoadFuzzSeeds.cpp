// Writes the seeds of the world-load fuzzer: every file of the sample's map and hut
// behind the mode byte that makes WorldLoadFuzz replace that file with it.
//
//   WorldLoadFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "SampleHut.h"
#include "SampleMap.h"

int main(int argc, char** argv) {
  std::string folder;
  MapSampleSpawn spawn;
  if (!FuzzSeedFolder(argc, argv, &folder) || !MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &spawn)) return 2;
  // The order WorldLoadFuzz lists them in.
  std::vector<MapFile> files = MapSampleFiles(spawn);
  for (MapFile& f : MapSampleHutFiles()) files.push_back(f);
  for (size_t i = 0; i < files.size(); ++i) {
    std::string name = files[i].name.substr(files[i].name.rfind('\\') + 1);
    FuzzSeedSave(folder, name, uint8_t(i), files[i].bytes);
  }
  return 0;
}
