// Writes the seeds of the model fuzzers: the all-sections image and the golden text
// model (with its image) into folder/binary and folder/text, and animated images for
// the animation builder into folder/anim.
//
//   MdlFuzzSeeds folder
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MdlGolden.h"
#include "MdlxTestWriter.h"
#include "Model/Anim/Test/AnimTestModel.h"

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
  mkdir((root + "/binary").c_str(), 0755);
  mkdir((root + "/text").c_str(), 0755);
  mkdir((root + "/anim").c_str(), 0755);
  std::string golden = GoldenText();
  bool ok = Write(root + "/binary/all-sections.mdx", MdlxAllSectionsFixture()) &&
            Write(root + "/binary/golden.mdx", GoldenImage()) &&
            Write(root + "/text/golden.mdl", std::vector<uint8_t>(golden.begin(), golden.end())) &&
            Write(root + "/anim/two-bones.mdx", AnimTestTwoBones()) &&
            Write(root + "/anim/two-bones-hermite.mdx", AnimTestTwoBones(2)) &&
            Write(root + "/anim/all-sections.mdx", MdlxAllSectionsFixture());
  return ok ? 0 : 1;
}
