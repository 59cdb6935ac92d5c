// Writes the seeds of the map-object fuzzer: the written two-group object's root and
// both groups, each behind the mode byte that MapObjFileFuzz reads first.
//
//   MapObjFileFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "MapObjFixture.h"

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  WmoRootRec root = MapObjFixtureRoot();
  FuzzSeedSave(folder, "root.wmo", 0, MapWriteWmoRoot(root));
  FuzzSeedSave(folder, "hall_000.wmo", 0x3, MapWriteWmoGroup(MapObjFixtureGroup(root, 0)));
  FuzzSeedSave(folder, "pool_001.wmo", 0xB, MapWriteWmoGroup(MapObjFixtureGroup(root, 1)));
  return 0;
}
