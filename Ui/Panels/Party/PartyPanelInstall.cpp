#include "PartyPanelInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "MinimapParty.h"
#include "ObjectClientServices.h"
#include "PanelJoins.h"
#include "PartyFrame.h"
#include "PlayerPanelHooks.h"
#include "UnitClientHooks.h"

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

void PartyPanelInstall(const PANELJOINS& joins) {
  // ---- The party frame
  joins.player->partyCountMembers = PartyCountMembers;
  joins.player->partyGetMemberData = PartyFrameGetMemberData;
  joins.units->partyIsMemberOrSelf = PartyIsMemberOrSelf;
  joins.objects->partyActivePlayerChanged = PartyRemoveMember;
  SetPartyFrame(true);
}

void PartyPanelRemove() {
  // ---- The party frame
  SetPartyFrame(false);
}
