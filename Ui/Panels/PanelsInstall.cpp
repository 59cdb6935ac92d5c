#include "PanelsInstall.h"

#include "ClassTrainerFrame.h"
#include "GameUIModules.h"
#include "GameUIServices.h"
#include "GuildRegistrar.h"
#include "ItemTextFrame.h"
#include "PetitionInfo.h"
#include "PlayerPanelHooks.h"

namespace {

// Each window's life-cycle hooks fill its module slot; those that belong to an NPC
// give the hub its GUID and close entry point.
void SetModules(bool installed) {
  auto set = [installed](GAMEUIMODULE module, const GAMEUIMODULEHOOKS& hooks) {
    GameUISetModule(module, installed ? &hooks : nullptr);
  };
  // ---- The item-text reader
  set(GAMEUIMODULE_ITEM_TEXT,
      {nullptr, nullptr, nullptr, ItemTextFrameLeaveWorld, ItemTextFrameGetObject, ItemTextFrameInteractionEnded});
  // ---- The class trainer
  set(GAMEUIMODULE_CLASS_TRAINER,
      {nullptr, nullptr, nullptr, ClassTrainerFrameLeaveWorld, ClassTrainerGetNpc, [] { ClassTrainerSetNpc(0, 0); }});
  // ---- The guild registrar
  set(GAMEUIMODULE_GUILD_REGISTRAR,
      {nullptr, nullptr, nullptr, GuildRegistrarLeaveWorld, GuildRegistrarGetVendor, GuildRegistrarLeaveWorld});
  // ---- Petitions
  set(GAMEUIMODULE_PETITIONS, {nullptr, nullptr, nullptr, PetitionInfoLeaveWorld, nullptr, nullptr});
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The item-text reader
  player.itemTextShowPage = ItemTextShowPage;
  player.itemTextGetObject = ItemTextFrameGetObject;

  // ---- The class trainer, the guild registrar and petitions
  player.classTrainerSetNpc = ClassTrainerSetNpc;
  player.classTrainerSetServices = ClassTrainerSetServices;
  player.guildRegistrarShow = GuildRegistrarShow;
  player.petitionSetCurrent = PetitionSetCurrent;
  player.petitionSetSignatures = PetitionSetSignatures;
  player.petitionAddSignature = PetitionAddSignature;

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  SetModules(true);
}

void PanelsRemove() { SetModules(false); }
