#include "PartyPanelInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "MinimapParty.h"
#include "PartyFrame.h"

namespace {

// ---- The party frame
// Its hooks and script functions in their slots; the player's group messages, the
// unit and object code and the minimap reach it through their tables.
void SetPartyFrame(bool installed) {
  const GAMEUIMODULEHOOKS hooks = {
      PartyFrameInitialize, PartyFrameShutdown, PartyFrameEnterWorld, nullptr, nullptr, nullptr};
  const GAMEUISCRIPTMODULEFUNCS script = {PartyFrameRegisterScriptFunctions, PartyFrameUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_PARTY, installed ? &hooks : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_PARTY, installed ? &script : nullptr);
  static const PARTYMEMBERTABLE kTable = {PartyFrameMemberGuid, PartyFrameMemberState};
  MinimapSetPartyMemberTable(installed ? &kTable : nullptr);
}

}  // namespace

void PartyPanelInstall() {
  // ---- The party frame
  SetPartyFrame(true);
}

void PartyPanelRemove() {
  // ---- The party frame
  SetPartyFrame(false);
}
