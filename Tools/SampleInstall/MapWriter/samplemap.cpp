// samplemap SPAWN OUT: writes the sample's map (SampleMap.h), its detail-doodad
// models (DetailModelWriter.h), its hut (SampleHut.h) and its light table
// (SampleLights.h) below the folder OUT, each file at its archive path with the
// backslashes made folders. SPAWN is the file naming the spawn, shared with the test
// server.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "DetailModelWriter.h"
#include "SampleHut.h"
#include "SampleLights.h"
#include "SampleMap.h"

namespace {

bool MakeFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  return !error;
}

bool Write(const std::string& out, const MapFile& file) {
  std::string path = out + "/" + file.name;
  for (char& c : path)
    if (c == '\\') c = '/';
  FILE* f = MakeFolders(path) ? fopen(path.c_str(), "wb") : nullptr;
  bool good = f && fwrite(file.bytes.data(), 1, file.bytes.size(), f) == file.bytes.size();
  if (f && fclose(f) != 0) good = false;
  if (!good) fprintf(stderr, "samplemap: cannot write %s\n", path.c_str());
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: samplemap SPAWN OUT\n");
    return 2;
  }
  MapSampleSpawn spawn;
  if (!MapSampleReadSpawn(argv[1], &spawn)) return 1;
  for (const MapFile& file : MapSampleFiles(spawn))
    if (!Write(argv[2], file)) return 1;
  for (const MapFile& file : MapSampleDetailFiles())
    if (!Write(argv[2], file)) return 1;
  for (const MapFile& file : MapSampleHutFiles())
    if (!Write(argv[2], file)) return 1;
  if (!Write(argv[2], MapSampleLightFile(spawn))) return 1;
  return 0;
}
