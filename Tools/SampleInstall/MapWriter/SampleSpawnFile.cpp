/*
 * Stores each value in the caller's struct as its line is read, so a false return can leave the
 * struct partly filled; a repeated name keeps its last value.
 */
#include <cstdio>
#include <cstring>

#include "SampleMap.h"

bool MapSampleReadSpawn(const char* path, MapSampleSpawn* spawn) {
  FILE* file = fopen(path, "r");
  if (!file) {
    fprintf(stderr, "samplemap: cannot open %s\n", path);
    return false;
  }
  static const char* const kNames[] = {"map", "x", "y", "z", "facing"};
  // Parallel to kNames; slot 0 is null because map is an integer and has its own branch below.
  float* floats[] = {nullptr, &spawn->x, &spawn->y, &spawn->z, &spawn->facing};
  char line[256];
  int seen = 0, number = 0;
  bool good = true;
  while (good && fgets(line, sizeof line, file)) {
    ++number;
    if (line[0] == '#' || line[strspn(line, " \t\r\n")] == '\0') continue;
    char name[16];
    double value;
    int which = 0;
    if (sscanf(line, "%15s %lf", name, &value) == 2)
      while (which < 5 && std::strcmp(name, kNames[which]) != 0) ++which;
    else
      which = 5;
    if (which == 5) {
      good = false;
    } else if (which == 0) {
      spawn->map = uint32_t(value);
    } else {
      *floats[which] = float(value);
    }
    // One bit per name, so a repeated name cannot stand in for a missing one: all five give 1 + 2
    // + 4 + 8 + 16 = 0x1F.
    if (good) seen |= 1 << which;
  }
  fclose(file);
  if (!good) fprintf(stderr, "samplemap: %s line %d does not read as \"name value\"\n", path, number);
  if (good && seen != 0x1F) fprintf(stderr, "samplemap: %s lacks one of map, x, y, z, facing\n", path);
  return good && seen == 0x1F;
}
