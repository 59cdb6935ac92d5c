// The world's console commands: switches of the terrain and its details, the water
// settings, the shadow colour and the texture lists.
#include <cstdio>

#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "Map.h"
#include "Os/OsFile.h"
#include "Os/OsTime.h"
#include "SLog.h"
#include "SStr.h"
#include "Services/Texture/Texture.h"
#include "World.h"

namespace {

// The message is picked before the flip, so a bit that is set now prints the disabled text.
int32_t Toggle(uint32_t mask, const char* disabled, const char* enabled) {
  ConsoleWrite((CWorld::s_enables & mask) ? disabled : enabled, DEFAULT_COLOR);
  CWorld::s_enables ^= mask;
  return 1;
}

// Text without a leading number leaves v at 0, so a command typed without a value acts as if 0 had
// been given.
int32_t Number(const char* arguments) {
  int32_t v = 0;
  sscanf(arguments, "%d", &v);
  return v;
}

int32_t CmdShowDetailDoodads(const char*, const char*) {
  return Toggle(CWorld::Enable_DetailDoodads, "Detail doodads disabled.", "Detail doodads enabled.");
}

int32_t CmdMaxLod(const char*, const char* arguments) {
  // Read as unsigned: a negative level is a large one.
  uint32_t v = uint32_t(Number(arguments));
  // The result is 2 or 3: 0 and 1 give 2, while 7 and -1 (4,294,967,295 as unsigned) give 3.
  CWorld::s_nearLod = v > 3 ? 3 : v < 2 ? 2 : int32_t(v);
  return 1;
}

int32_t CmdShowCull(const char*, const char*) {
  return Toggle(CWorld::Enable_TerrainCull, "Terrain culling disabled.", "Terrain culling enabled.");
}

// Takes four numbers from 0 to 1, both ends included. Fewer than four, or one out of range, prints
// the message and keeps the old colour.
int32_t CmdSetShadow(const char*, const char* arguments) {
  float v[4];
  bool valid = sscanf(arguments, "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) == 4;
  // Written as a negated in-range test so that a NaN, which fails both comparisons, is refused
  // too.
  for (float f : v)
    if (valid && !(f >= 0.0f && f <= 1.0f)) valid = false;
  if (!valid) {
    ConsoleWrite("Color values must be in range (0.0,1.0).", DEFAULT_COLOR);
    return 0;
  }
  // The typed values go to the constructor in reverse order, the fourth first. The casts cut off
  // the fraction: 0.5 gives 127.5 and is stored as 127, and 1.0 gives 255.
  NQuorrel::CImVector color(uint8_t(v[3] * 255.0f), uint8_t(v[2] * 255.0f), uint8_t(v[1] * 255.0f),
                            uint8_t(v[0] * 255.0f));
  CWorld::SetShadowColor(&color);
  return 1;
}

// Clamped as a signed number, unlike maxLOD: -1 becomes 0 here and 9 becomes 4.
int32_t CmdWaterMaxLod(const char*, const char* arguments) {
  int32_t v = Number(arguments);
  CWorld::s_waterMaxLod = v < 0 ? 0 : v > 4 ? 4 : v;
  return 1;
}

int32_t CmdWaterWaves(const char*, const char* arguments) {
  CWorld::s_waterWaves = Number(arguments);
  return 1;
}

int32_t CmdWaterSpecular(const char*, const char* arguments) {
  CWorld::s_waterSpecular = Number(arguments);
  return 1;
}

int32_t CmdWaterRipples(const char*, const char* arguments) {
  CWorld::s_waterRipples = Number(arguments);
  return 1;
}

int32_t CmdWaterParticulates(const char*, const char*) {
  return Toggle(CWorld::Enable_WaterParticulates, "Particulates disabled", "Particulates enabled");
}

int32_t CmdShowShadow(const char*, const char*) {
  return Toggle(CWorld::Enable_TerrainShadows, "Terrain shadow disabled.", "Terrain shadow enabled.");
}

int32_t CmdShowLowDetail(const char*, const char*) {
  return Toggle(CWorld::Enable_LowDetail, "Terrain low detail disabled.", "Terrain low detail enabled.");
}

// This switch is a variable of its own and not a bit of s_enables, so Toggle cannot serve it; the
// message again comes from the state before the change.
int32_t CmdShowSimpleDoodads(const char*, const char*) {
  ConsoleWrite(CWorld::s_simpleDoodads ? "Simple doodads disabled." : "Simple doodads enabled.", DEFAULT_COLOR);
  CWorld::s_simpleDoodads = !CWorld::s_simpleDoodads;
  return 1;
}

int32_t CmdDetailDoodadAlpha(const char*, const char* arguments) {
  // As unsigned, a negative number becomes a huge one, so the single test against 255 refuses both
  // ends and the old value stays.
  uint32_t v = uint32_t(Number(arguments));
  if (v > 255) {
    ConsoleWrite("Alpha ref range 0 - 255.", DEFAULT_COLOR);
    return 1;
  }
  CWorld::s_detailDoodadAlpha = int32_t(v);
  return 1;
}

// A texture list in "Logs\<name>_<date-time>.log"; the name is typed or comes from
// a script, so it may not leave the folder.
int32_t WriteTextureLog(const char* arguments, bool cache) {
  if (!arguments || !*arguments) {
    ConsoleWrite("Must specify log file name.", DEFAULT_COLOR);
    return 0;
  }
  // Dots, slashes, colons and spaces all fail here, before the name becomes part of a path;
  // "tex_1" passes and "..\tex" does not.
  if (!WorldIsPlainLogName(arguments)) {
    ConsoleWrite("A log file name may hold only letters, digits, '_' and '-'.", DEFAULT_COLOR);
    return 0;
  }
  // The folder has to exist before the log is opened in it.
  OsCreateDirectory("Logs", false);
  char stamp[32];
  OsGetDateTimeString(stamp, sizeof(stamp));
  char name[320];
  SStrPrintf(name, sizeof(name), "Logs\\%s_%s.log", arguments, stamp);
  HSLOG log = nullptr;
  // The log is opened at once, so a file that cannot be created ends the command here, before a
  // dump is asked to write to it.
  if (!SLogCreate(name, SLOG_FLAG_OPENNOW, &log)) return 1;
  if (cache) {
    TextureDumpGxCache(log);
  } else {
    TextureDumpUsage(log);
    // 1,048,576 is the bytes in a megabyte, so 3,145,728 bytes are written as 3.00.
    SLogWrite(log, "Terrain Texture in Mbytes:\t\t%.2f", double(CMap::GetTerrainTextureBytes()) / 1048576.0);
  }
  SLogClose(log);
  return 1;
}

int32_t CmdEnumTextures(const char*, const char* arguments) { return WriteTextureLog(arguments, false); }

int32_t CmdEnumTextureGxCache(const char*, const char* arguments) { return WriteTextureLog(arguments, true); }

struct WorldCommand {
  const char* name;
  COMMANDHANDLER handler;
  uint32_t category;
};

// Registering and unregistering both walk this table, so a row added here is covered by both. The
// name is what a command is unregistered by.
const WorldCommand kCommands[] = {
    {"showDetailDoodads", CmdShowDetailDoodads, CATEGORY_GRAPHICS},
    {"maxLOD", CmdMaxLod, CATEGORY_GRAPHICS},
    {"showCull", CmdShowCull, CATEGORY_GRAPHICS},
    {"setShadow", CmdSetShadow, CATEGORY_GRAPHICS},
    {"waterMaxLOD", CmdWaterMaxLod, CATEGORY_GRAPHICS},
    {"waterWaves", CmdWaterWaves, CATEGORY_GRAPHICS},
    {"waterSpecular", CmdWaterSpecular, CATEGORY_GRAPHICS},
    {"waterRipples", CmdWaterRipples, CATEGORY_GRAPHICS},
    {"waterParticulates", CmdWaterParticulates, CATEGORY_GRAPHICS},
    {"showShadow", CmdShowShadow, CATEGORY_GRAPHICS},
    {"showLowDetail", CmdShowLowDetail, CATEGORY_GRAPHICS},
    {"showSimpleDoodads", CmdShowSimpleDoodads, CATEGORY_GRAPHICS},
    {"detailDoodadAlpha", CmdDetailDoodadAlpha, CATEGORY_GRAPHICS},
    {"enumTextures", CmdEnumTextures, CATEGORY_DEBUG},
    {"enumTextureGxCache", CmdEnumTextureGxCache, CATEGORY_DEBUG},
};

}  // namespace

// The character ranges are spelled out so that the answer does not depend on the locale; accented
// letters are refused. Null and empty names are refused as well.
bool WorldIsPlainLogName(const char* name) {
  if (!name || !*name) return false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

void WorldRegisterCommands() {
  for (const WorldCommand& c : kCommands) ConsoleCommandRegister(c.name, c.handler, c.category, nullptr);
}

void WorldUnregisterCommands() {
  for (const WorldCommand& c : kCommands) ConsoleCommandUnregister(c.name);
}
