// State the graphics variables and the device start share.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "ConsoleVar.h"
#include "Gx/CGxDevice/CGxTypes.h"

struct CONSOLEGXSTATE {
  CGxFormat pending;
  CGxFormat lastGood;
  CGxFormat desktop;
  TSGrowableArray<CGxMonitorMode> monitorModes;
  bool overrideSet[6] = {};
  uint32_t overrideValue[6] = {};
  CVar* widescreen = nullptr;
  CVar* colorBits = nullptr;
  CVar* depthBits = nullptr;
  CVar* resolution = nullptr;
  CVar* refresh = nullptr;
  CVar* api = nullptr;
  CVar* vsync = nullptr;
  CVar* window = nullptr;
  CVar* gxOverride = nullptr;
  CVar* hwDetect = nullptr;
};

CONSOLEGXSTATE& ConsoleGxState();
// Fills modes from the installed monitor source (empty without one).
void ConsoleListMonitorModes(TSGrowableArray<CGxMonitorMode>* modes);
// The "gxRestart" command.
int32_t ConsoleGxRestartCommand(const char* command, const char* arguments);
// The "gxFillCount" command (ConsoleGxFill.cpp).
int32_t ConsoleGxFillCountCommand(const char* command, const char* arguments);
