/*
 * Holds the engine's option table and passes start-up, teardown and option queries on to the
 * modules that do the work. CmdLineRegisterAndParse hands the table to the SCmd functions, and the
 * CmdLineGet functions then ask them by id, so no flag or number is stored here. Text is the
 * exception: it is fetched into one static buffer shared by all string options.
 */
#include "Base/EngineInit.h"

#include "Base/FileCache.h"
#include "Base/RCString.h"
#include "Os/OsProp.h"
#include "SCmd.h"

namespace {

#define ENGINE_FLAG (CMD_TYPE_FLAG | CMD_KIND_NAMED)
#define ENGINE_STRING (CMD_TYPE_STRING | CMD_KIND_NAMED)

// The array length comes from the enum, and so does the count given at registration. An enum value
// added without a row here would leave a zeroed last entry, with a null name, that is still
// registered.
const ARGLIST s_engineOptions[NUM_ENGINE_CMD_OPTIONS] = {
    {ENGINE_FLAG, ENGINE_CMD_D3D, "d3d", nullptr},
    {ENGINE_STRING, ENGINE_CMD_DATADIR, "datadir", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_NOLAGFIX, "nolagfix", nullptr},
    {ENGINE_STRING, ENGINE_CMD_LOADFILE, "loadfile", nullptr},
    {ENGINE_STRING, ENGINE_CMD_GAMETYPE, "gametype", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_OPENGL, "opengl", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_SWTNL, "swtnl", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_TIMEDEMO, "timedemo", nullptr},
    {ENGINE_STRING, ENGINE_CMD_REZ, "rez", nullptr},
    {ENGINE_STRING, ENGINE_CMD_DEPTH, "depth", nullptr},
    {ENGINE_STRING, ENGINE_CMD_DETAIL, "detail", nullptr},
    {ENGINE_STRING, ENGINE_CMD_SOUND, "sound", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_FULLSCREEN, "fullscreen", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_22050, "22050", nullptr},
    {ENGINE_FLAG, ENGINE_CMD_NOWARNINGS, "nowarnings", nullptr},
};

char s_optionText[ENGINE_CMD_STRING_CHARS];

}  // namespace

void EngineInitialize() {
  PropInitialize();
  // The file cache sets itself up on first use.
}

void EngineDestroy() {
  FileCacheDestroy();
  PropDestroy();
  CStringManager::Destroy();
}

void EngineContextInitialize() {}

void EngineContextDestroy() {}

bool CmdLineRegisterAndParse() {
  SCmdRegisterOptionList(s_engineOptions, NUM_ENGINE_CMD_OPTIONS);
  return SCmdParseCommandLine(nullptr, nullptr) != 0;
}

bool CmdLineGetBool(uint32_t id) { return SCmdGetBool(id) != 0; }

uint32_t CmdLineGetValue(uint32_t id) { return SCmdGetNum(id); }

const char* CmdLineGetString(uint32_t id) {
  // An unknown id leaves the text empty as well.
  SCmdGetString(id, s_optionText, sizeof(s_optionText));
  return s_optionText;
}
