/*
 * Puts generated files and map tiles where the world's loading code finds them, without timing or
 * checking anything itself. The installation is started first, as its folder is the one files are
 * written below; an area is then built directly in the map's static tables.
 */
#include "WorldBenchSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FuzzInterface.h"
#include "Map.h"
#include "MapArea.h"
#include "SFile.h"

const std::string& BenchStartInterface() {
  // The static makes later calls return the same folder without starting again.
  static const std::string& s_dir = FuzzStartInterface("WorldSceneBench");
  return s_dir;
}

void BenchInstallFiles(const std::string& dir, const std::vector<MapFile>& files) {
  for (const MapFile& file : files) {
    std::string name = file.name;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path path = dir + "/Data/" + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
  }
  // Each stream above is a temporary, closed by the end of its statement, so the files are
  // complete before the lookup is renewed.
  SFileInvalidateFileMap();
}

CMapArea* BenchReadArea(int32_t ax, int32_t ay, const std::vector<uint8_t>& tile) {
  // The area table is row by row, with ay choosing the row.
  const int32_t index = ay * MAP_AREAS_PER_SIDE + ax;
  CMap::s_areaInfo[index].flags = SMAreaInfo::FLAG_EXISTS | SMAreaInfo::FLAG_PREPARED;
  CMapArea* area = CMap::AllocArea();
  CMap::s_areaLinkList.LinkNode(CMap::AllocBaseObjLink(area), BTPL_LINK_BEFORE);
  area->m_ax = ax;
  area->m_ay = ay;
  area->m_index = index;
  area->m_firstChunkX = ax * MAP_CHUNKS_PER_AREA_SIDE;
  area->m_firstChunkY = ay * MAP_CHUNKS_PER_AREA_SIDE;
  area->m_texIdCount = 0;
  area->m_rawAreaSize = uint32_t(tile.size());
  area->m_rawAreaData = static_cast<uint8_t*>(CMap::AllocAreaData(area->m_rawAreaSize));
  std::memcpy(area->m_rawAreaData, tile.data(), tile.size());
  return area;
}
