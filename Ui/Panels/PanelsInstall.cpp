#include "PanelsInstall.h"

#include "BankFrame.h"
#include "ClassTrainerFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GuildRegistrar.h"
#include "ItemClientHooks.h"
#include "MerchantFrame.h"
#include "PetitionInfo.h"
#include "PlayerPanelHooks.h"
#include "TradeFrame.h"

namespace {

// Each window's script functions fill its slot of the interface's one order.
void SetScriptModules(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS merchant = {MerchantFrameRegisterScriptFunctions,
                                            MerchantFrameUnregisterScriptFunctions};
  // ---- The merchant window
  GameUIScriptSetModule(GAMEUISCRIPT_MERCHANT, installed ? &merchant : nullptr);
}

// Each window's life-cycle hooks fill its module slot; those that belong to an NPC
// give the hub its GUID and close entry point.
void SetModules(bool installed) {
  auto set = [installed](GAMEUIMODULE module, const GAMEUIMODULEHOOKS& hooks) {
    GameUISetModule(module, installed ? &hooks : nullptr);
  };
  // ---- The trade window
  set(GAMEUIMODULE_TRADE,
      {nullptr, nullptr, TradeFrameEnterWorld, nullptr, TradeFrameGetTrader, [] { TradeFrameOpen(0); }});
  // ---- The merchant window
  set(GAMEUIMODULE_MERCHANT,
      {nullptr, nullptr, MerchantFrameEnterWorld, CloseMerchantWindow, MerchantFrameGetVendor, CloseMerchantWindow});
  // ---- The class trainer
  set(GAMEUIMODULE_CLASS_TRAINER,
      {nullptr, nullptr, nullptr, ClassTrainerFrameLeaveWorld, ClassTrainerGetNpc, [] { ClassTrainerSetNpc(0, 0); }});
  // ---- The guild registrar
  set(GAMEUIMODULE_GUILD_REGISTRAR,
      {nullptr, nullptr, nullptr, GuildRegistrarLeaveWorld, GuildRegistrarGetVendor, GuildRegistrarLeaveWorld});
  // ---- Petitions
  set(GAMEUIMODULE_PETITIONS, {nullptr, nullptr, nullptr, PetitionInfoLeaveWorld, nullptr, nullptr});
  // ---- The bank window
  set(GAMEUIMODULE_BANK, {nullptr, nullptr, nullptr, nullptr, BankFrameGetNpc, [] { BankFrameSetNpc(0); }});
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The merchant window
  player.merchantShow = MerchantShow;
  player.merchantUpdateItemCount = MerchantUpdateItemCount;
  player.merchantUpdateAvailable = MerchantUpdateItemCount;

  // ---- The class trainer, the guild registrar and petitions
  player.classTrainerSetNpc = ClassTrainerSetNpc;
  player.classTrainerSetServices = ClassTrainerSetServices;
  player.guildRegistrarShow = GuildRegistrarShow;
  player.petitionSetCurrent = PetitionSetCurrent;
  player.petitionSetSignatures = PetitionSetSignatures;
  player.petitionAddSignature = PetitionAddSignature;
  // ---- The bank and trade windows
  player.bankFrameSetNpc = BankFrameSetNpc;
  // Bags reach the bank's slots only while its window is open.
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.bankerGUID = BankFrameGetNpc;
  ItemClientSetHooks(&items);
  player.tradeFrameOnTradeStatus = TradeFrameOnTradeStatus;
  player.tradeFrameUpdate = TradeFrameUpdate;

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  SetScriptModules(true);
  SetModules(true);
}

void PanelsRemove() {
  SetModules(false);
  SetScriptModules(false);
}
