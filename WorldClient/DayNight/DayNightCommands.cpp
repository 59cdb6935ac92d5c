// The sky's console commands and the cloud detail setting.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "DayNight.h"
#include "DayNightInternal.h"
#include "DayNightSky.h"

namespace {

// Reads a leading number and ignores what follows, so "1abc" gives 1 and "0.5" gives 0. Null or
// text without a number fails and leaves v as it was.
bool WholeNumber(const char* arguments, int32_t* v) { return arguments && sscanf(arguments, "%d", v) == 1; }

int32_t CmdCloudLayers(const char*, const char* arguments) {
  int32_t v = 0;
  // A refused value leaves the layer as it is, unlike the glare and sky commands, which take
  // anything unreadable as off.
  if (!WholeNumber(arguments, &v) || (v != 0 && v != 1)) {
    ConsoleWrite("CloudLayers must be in the range [0, 1]", DEFAULT_COLOR);
    return 0;
  }
  DNCloudsSetEnabled(v);
  ConsoleWrite("CloudLayers set", DEFAULT_COLOR);
  return 1;
}

int32_t CmdCloudDensity(const char*, const char* arguments) {
  float v = 0.0f;
  // Not a number: nothing changes, and the reply says so.
  if (!arguments || sscanf(arguments, "%f", &v) != 1 || v != v) {
    ConsoleWrite("SkyCloudDensity must be in the range [0, 1]", DEFAULT_COLOR);
    return 0;
  }
  // Numbers outside the range are pulled in rather than refused: 2 becomes 1. Anything from 0 down
  // ends as 0, which hands the density back to the light.
  v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  DNCloudsSetDensityOverride(v);
  if (v == 0.0f)
    ConsoleWrite("SkyCloudDensity set from data", DEFAULT_COLOR);
  else
    ConsoleWriteFormatColor("SkyCloudDensity set from override to %f", DEFAULT_COLOR, double(v));
  return 1;
}

int32_t CmdSunGlare(const char*, const char* arguments) {
  int32_t v = 0;
  // A missing or unreadable argument counts as 0 and turns the glare off; any other whole number
  // turns it on.
  bool on = WholeNumber(arguments, &v) && v != 0;
  DayNightSetGlareEnabled(on ? 1 : 0);
  ConsoleWrite(on ? "SunGlare enabled.  Don't look directly at it." : "SunGlare disabled", DEFAULT_COLOR);
  return 1;
}

int32_t CmdSkyShow(const char*, const char* arguments) {
  int32_t v = 0;
  bool on = WholeNumber(arguments, &v) && v != 0;
  // Only the flag in the shared state changes here.
  DayNightGetState()->skyShown = on ? 1 : 0;
  ConsoleWrite(on ? "Sky enabled" : "The sky is falling.", DEFAULT_COLOR);
  return 1;
}

bool CloudLodChanged(CVar*, const char* oldValue, const char* newValue, uintptr_t) {
  // Text that isn't a number reads as 0, the coarse level, and the next line holds the rest to 0
  // or 1.
  int32_t level = newValue ? atoi(newValue) : 0;
  level = level < 0 ? 0 : level > 1 ? 1 : level;
  // Rebuilds the arrays and the texture even when the value is the same; 0 asks for the default
  // band of 32 rows. The message is kept for a real change.
  DNCloudsSetLod(level, 0);
  if (oldValue && newValue && strcmp(oldValue, newValue) != 0)
    ConsoleWriteFormatColor("SkyCloudLOD set to %i", DEFAULT_COLOR, level);
  return true;
}

struct SkyCommand {
  const char* name;
  COMMANDHANDLER handler;
  const char* help;
};

// Registering and unregistering both walk this table, so a new command needs only an entry here.
const SkyCommand kCommands[] = {
    {"SkyCloudLayers", CmdCloudLayers, "0, 1"},
    {"SkyCloudDensity", CmdCloudDensity, "[0, 1]"},
    {"SkySunGlare", CmdSunGlare, "0, 1"},
    {"SkyShow", CmdSkyShow, "0, 1"},
};

}  // namespace

void DayNightRegisterCommands() {
  // A second registration of a name is refused and changes nothing.
  for (const SkyCommand& c : kCommands) ConsoleCommandRegister(c.name, c.handler, CATEGORY_GRAPHICS, c.help);
  CVar_Register("SkyCloudLOD", nullptr, 0, "0", CloudLodChanged, CATEGORY_GRAPHICS, false, 0);
}

// The commands go with the map that registered them; the variable keeps its value for
// the next map.
void DayNightUnregisterCommands() {
  // Goes by name alone, so the names have to match those registered.
  for (const SkyCommand& c : kCommands) ConsoleCommandUnregister(c.name);
}
