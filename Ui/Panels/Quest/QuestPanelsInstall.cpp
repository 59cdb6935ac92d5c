#include "QuestPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"
#include "PlayerPanelHooks.h"
#include "QuestLog.h"

namespace {

// ---- The quest log
// Its hooks and script functions in their slots; the player's quest messages and the
// items' count changes reach it through their tables.
void SetQuestLog(bool installed) {
  const GAMEUIMODULEHOOKS hooks = {QuestLogInitialize, QuestLogShutdown, QuestLogEnterWorld,
                                   QuestLogLeaveWorld, nullptr,          nullptr};
  const GAMEUISCRIPTMODULEFUNCS script = {QuestLogRegisterScriptFunctions, QuestLogUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_QUEST_LOG, installed ? &hooks : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_QUEST_LOG, installed ? &script : nullptr);
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.questLogIsQuestTimedOut = installed ? QuestLogIsQuestFailed : nullptr;
  player.questLogClearQuestPOI = installed ? QuestLogClearQuestPOI : nullptr;
  PlayerSetPanelHooks(&player);
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.questLogUpdateItemCount = installed ? QuestLogOnItemCountChanged : nullptr;
  ItemClientSetHooks(&items);
}

}  // namespace

void QuestPanelsInstall() {
  // ---- Quest text, the gossip and the quest dialogue

  // ---- The quest log
  SetQuestLog(true);
}

void QuestPanelsRemove() {
  // ---- Quest text, the gossip and the quest dialogue

  // ---- The quest log
  SetQuestLog(false);
}
