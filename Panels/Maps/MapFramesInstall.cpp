/*
 * Connects the three map panels to the game UI by filling its slots: life-cycle hooks and
 * script-function tables for the minimap, the world map and the taxi map, and the hook that
 * registers the Minimap frame type. The minimap is filled and emptied through SetMinimap, while
 * the slots of the other two are written out in both MapFramesInstall and MapFramesRemove, so a
 * slot added to one needs its counterpart in the other.
 */
#include "MapFramesInstall.h"

// ---- The minimap frame and its points
#include "FrameXML.h"
#include "GameUIMapHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "MinimapFrame.h"
#include "TaxiMapFrame.h"
#include "WorldMap.h"

namespace {

// ---- The minimap frame and its points
void RegisterMinimapFrameType() { FrameXMLRegisterFactory("Minimap", CreateMinimapFrame); }

void SetMinimap(bool installed) {
  // The hooks are matched by position, and a null marks a step without work: the minimap acts only
  // on entering and leaving the world.
  const GAMEUIMODULEHOOKS hooks = {nullptr, nullptr, MinimapFrameEnterWorld, MinimapFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_MINIMAP, installed ? &hooks : nullptr);
  const GAMEUISCRIPTMODULEFUNCS methods = {CGMinimapFrameRegisterScriptMethods, CGMinimapFrameUnregisterScriptMethods};
  GameUIScriptSetModule(GAMEUISCRIPT_MINIMAP_METHODS, installed ? &methods : nullptr);
  const GAMEUIMAPHOOKS maps = {RegisterMinimapFrameType};
  GameUIMapSetHooks(installed ? &maps : nullptr);
}

}  // namespace

void MapFramesInstall() {
  // ---- The minimap frame and its points
  SetMinimap(true);

  // ---- The world map and the taxi map
  {
    const GAMEUIMODULEHOOKS worldMap = {WorldMapInitialize, WorldMapShutdown, WorldMapEnterWorld,
                                        WorldMapLeaveWorld, nullptr,          nullptr};
    // The taxi map alone fills the last two places, with its flight master and its close function.
    const GAMEUIMODULEHOOKS taxiMap = {TaxiMapFrameInitialize,      nullptr,     nullptr, TaxiMapFrameLeaveWorld,
                                       TaxiMapFrameGetFlightMaster, TaxiMapClose};
    GameUISetModule(GAMEUIMODULE_WORLD_MAP, &worldMap);
    GameUISetModule(GAMEUIMODULE_TAXI_MAP, &taxiMap);
    const GAMEUISCRIPTMODULEFUNCS worldMapScript = {WorldMapRegisterScriptFunctions, WorldMapUnregisterScriptFunctions};
    const GAMEUISCRIPTMODULEFUNCS taxiMapScript = {TaxiMapFrameRegisterScriptFunctions,
                                                   TaxiMapFrameUnregisterScriptFunctions};
    GameUIScriptSetModule(GAMEUISCRIPT_WORLD_MAP, &worldMapScript);
    GameUIScriptSetModule(GAMEUISCRIPT_TAXI_MAP, &taxiMapScript);
  }
}

void MapFramesRemove() {
  // ---- The minimap frame and its points
  SetMinimap(false);

  // ---- The world map and the taxi map
  GameUISetModule(GAMEUIMODULE_WORLD_MAP, nullptr);
  GameUISetModule(GAMEUIMODULE_TAXI_MAP, nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_WORLD_MAP, nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_TAXI_MAP, nullptr);
}
