// Writes the seeds of the map-object group fuzzer: both rooms of the written two-room
// object, each behind the mode bytes that MapObjGroupFuzz reads first (with and
// without the BSP node cache).
//
//   MapObjGroupFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "TwoRoomWmo.h"

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  WmoRootRec root = MapTwoRoomRoot();
  for (int room : {TwoRoomWmo::kWest, TwoRoomWmo::kEast}) {
    std::vector<uint8_t> group = MapWriteWmoGroup(MapTwoRoomGroup(root, room));
    for (uint8_t cache : {0, 2}) {
      FuzzSeedSave(folder, "room" + std::to_string(room) + "_" + std::to_string(cache) + ".wmo", uint8_t(room | cache),
                   group);
    }
  }
  return 0;
}
