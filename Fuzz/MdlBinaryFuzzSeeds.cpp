// Writes the seed image of the binary model fuzzer: the all-sections fixture.
//
//   MdlBinaryFuzzSeeds folder
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MdlxTestWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  mkdir(argv[1], 0755);
  std::vector<uint8_t> image = MdlxAllSectionsFixture();
  std::string path = std::string(argv[1]) + "/all-sections.mdx";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1;
  bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : 1;
}
