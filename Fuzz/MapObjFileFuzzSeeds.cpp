// Writes the seeds of the map-object fuzzer: the written two-group object's root and
// both groups, each behind the mode byte that MapObjFileFuzz reads first.
//
//   MapObjFileFuzzSeeds folder
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "MapObjFixture.h"

namespace {

void Save(const std::string& folder, const char* name, uint8_t mode, const std::vector<uint8_t>& bytes) {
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
  WmoRootRec root = MapObjFixtureRoot();
  Save(folder, "root.wmo", 0, MapWriteWmoRoot(root));
  Save(folder, "hall_000.wmo", 0x3, MapWriteWmoGroup(MapObjFixtureGroup(root, 0)));
  Save(folder, "pool_001.wmo", 0xB, MapWriteWmoGroup(MapObjFixtureGroup(root, 1)));
  return 0;
}
