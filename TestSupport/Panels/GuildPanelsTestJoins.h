// The guild panels installed for a test, with their answers in the lower layers' tables
// as the program's whole tables name them (a test in the program's folder holds the two
// together): the registrar, petitions, the tabard designer and its model frame.
#pragma once

#include "GuildPanelsInstall.h"
#include "GuildRegistrar.h"
#include "PanelsTestInstall.h"
#include "PetitionInfo.h"
#include "TabardCreationFrame.h"

inline void GuildPanelsTestJoin(PANELTESTTABLES& t) {
  t.character.registerTabardFrameTypes = GuildPanelsRegisterTabardFrameType;
  t.player.guildRegistrarShow = GuildRegistrarShow;
  t.player.petitionSetCurrent = PetitionSetup;
  t.player.petitionSetSignatures = PetitionSetSigners;
  t.player.petitionAddSignature = PetitionAddSigner;
  t.player.tabardCreationFrameOpen = TabardCreationFrameOpen;
  t.player.tabardCreationFrameGetVendor = TabardCreationFrameGetVendor;
}

inline void GuildPanelsTestInstall() { PanelsTestInstall(GuildPanelsInstall, GuildPanelsTestJoin); }
