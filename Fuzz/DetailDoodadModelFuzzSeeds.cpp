// Writes the seeds of the detail-doodad model fuzzer: the sample's tuft and flower.
//
//   DetailDoodadModelFuzzSeeds folder
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "DetailModelWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  mkdir(folder.c_str(), 0755);
  int n = 0;
  for (const MapFile& file : MapSampleDetailFiles()) {
    FILE* f = fopen((folder + "/model-" + std::to_string(n++) + ".mdx").c_str(), "wb");
    if (!f) return 1;
    fwrite(file.bytes.data(), 1, file.bytes.size(), f);
    fclose(f);
  }
  return 0;
}
