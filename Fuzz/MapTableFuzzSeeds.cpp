// Writes the seeds of the map-table fuzzer: a world table of 3 × 3 areas, one with a
// global map object, and a low-detail file of two areas, each behind the mode byte
// that MapTableFuzz reads first.
//
//   MapTableFuzzSeeds folder
#include <string>
#include <vector>

#include "FuzzSeedFolder.h"
#include "MapTerrainWriter.h"

int main(int argc, char** argv) {
  std::string folder;
  if (!FuzzSeedFolder(argc, argv, &folder)) return 2;
  MapWdtRec wdt;
  wdt.areaFlags.assign(64 * 64, 0);
  for (int ay = 31; ay <= 33; ++ay)
    for (int ax = 31; ax <= 33; ++ax) wdt.areaFlags[ay * 64 + ax] = MapFormat::kAreaExists;
  FuzzSeedSave(folder, "terrain.wdt", 0, MapWriteWdt(wdt));
  MapWdtRec global;
  global.headerFlags = MapFormat::kWdtGlobalMapObj;
  global.globalMapObj = "World\\wmo\\Fixture.wmo";
  FuzzSeedSave(folder, "global.wdt", 0, MapWriteWdt(global));
  MapWdlRec wdl;
  MapWdlArea area;
  area.ax = 32;
  area.ay = 32;
  for (size_t i = 0; i < area.heights.size(); ++i) area.heights[i] = static_cast<int16_t>(i);
  wdl.areas.push_back(area);
  area.ax = 33;
  wdl.areas.push_back(area);
  FuzzSeedSave(folder, "heights.wdl", 1, MapWriteWdl(wdl));
  return 0;
}
