// The set-up the world benches share: generated files placed in a scratch
// installation and a map area standing as a completed read leaves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MapAreaLoad.h"
#include "SampleMap.h"

class CMapArea;

// The scratch installation with the recording device, the loader and the texture
// manager, started once for the whole bench program: its benches share one loader
// thread. Answers the installation's folder.
const std::string& BenchStartInterface();

// Writes the files below dir/Data under their archive paths and has the file layer
// look for them again.
void BenchInstallFiles(const std::string& dir, const std::vector<MapFile>& files);

// A new area (ax, ay) of the active map, in its area list and holding a copy of the
// tile's bytes, ready for ParseAdtFile.
CMapArea* BenchReadArea(int32_t ax, int32_t ay, const std::vector<uint8_t>& tile);
