// The party panel installed for a test, with its answers in the lower layers' tables
// as the program's whole tables name them (a test in the program's folder holds the two
// together): the members' count and data, a unit's party check, the active player's
// change.
#pragma once

#include "PanelsTestInstall.h"
#include "PartyFrame.h"
#include "PartyPanelInstall.h"

inline void PartyPanelTestJoin(PANELTESTTABLES& t) {
  t.player.partyCountMembers = PartyCountMembers;
  t.player.partyGetMemberData = PartyFrameGetMemberData;
  t.units.partyIsMemberOrSelf = PartyIsMemberOrSelf;
  t.objects.partyActivePlayerChanged = PartyRemoveMember;
}

inline void PartyPanelTestInstall() { PanelsTestInstall(PartyPanelInstall, PartyPanelTestJoin); }
