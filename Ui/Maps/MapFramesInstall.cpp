#include "MapFramesInstall.h"

// ---- The minimap frame and its points
#include "FrameXML.h"
#include "GameUIMapHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "MinimapFrame.h"
#include "PlayerPanelHooks.h"

namespace {

// ---- The minimap frame and its points
void RegisterMinimapFrameType() { FrameXMLRegisterFactory("Minimap", CreateMinimapFrame); }

void SetMinimap(bool installed) {
  const GAMEUIMODULEHOOKS hooks = {nullptr, nullptr, MinimapFrameEnterWorld, MinimapFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_MINIMAP, installed ? &hooks : nullptr);
  const GAMEUISCRIPTMODULEFUNCS methods = {CGMinimapFrameRegisterScriptMethods, CGMinimapFrameUnregisterScriptMethods};
  GameUIScriptSetModule(GAMEUISCRIPT_MINIMAP_METHODS, installed ? &methods : nullptr);
  const GAMEUIMAPHOOKS maps = {RegisterMinimapFrameType};
  GameUIMapSetHooks(installed ? &maps : nullptr);
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.minimapAddPing = installed ? MinimapFrameAddPing : nullptr;
  PlayerSetPanelHooks(&player);
}

}  // namespace

void MapFramesInstall() {
  // ---- The minimap frame and its points
  SetMinimap(true);

  // ---- The world map and the taxi map
}

void MapFramesRemove() {
  // ---- The minimap frame and its points
  SetMinimap(false);

  // ---- The world map and the taxi map
}
