// Writes the seeds of the detail-doodad model fuzzer: the sample's tuft and flower.
//
//   DetailDoodadModelFuzzSeeds folder
#include <cstdio>
#include <string>

#include "DetailModelWriter.h"
#include "FuzzSeedFolder.h"

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  int n = 0;
  for (const MapFile& file : MapSampleDetailFiles()) {
    FILE* f = fopen((folder + "/model-" + std::to_string(n++) + ".mdx").c_str(), "wb");
    if (!f) return 1;
    fwrite(file.bytes.data(), 1, file.bytes.size(), f);
    fclose(f);
  }
  return 0;
}
