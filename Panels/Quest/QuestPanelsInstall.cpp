#include "QuestPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GossipInfo.h"
#include "QuestFrame.h"
#include "QuestLog.h"
#include "QuestTextParser.h"

namespace {

// ---- Quest text, the gossip and the quest dialogue
void SetGossipAndQuestSlots(bool installed) {
  static const GAMEUIMODULEHOOKS gossip = {GossipInfoInitialize, GossipInfoShutdown, GossipInfoEnterWorld,
                                           GossipInfoLeaveWorld, GossipGetNpc,       [] { GossipSetNpc(0); }};
  static const GAMEUIMODULEHOOKS quests = {
      nullptr, nullptr, QuestFrameEnterWorld, QuestFrameLeaveWorld, QuestFrameGetGiver, QuestFrameClose};
  static const GAMEUISCRIPTMODULEFUNCS gossipScript = {GossipInfoRegisterScriptFunctions,
                                                       GossipInfoUnregisterScriptFunctions};
  static const GAMEUISCRIPTMODULEFUNCS questScript = {QuestFrameRegisterScriptFunctions,
                                                      QuestFrameUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_GOSSIP, installed ? &gossip : nullptr);
  GameUISetModule(GAMEUIMODULE_QUESTS, installed ? &quests : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_GOSSIP, installed ? &gossipScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_QUESTS, installed ? &questScript : nullptr);
}

// ---- The quest log
// Its hooks and script functions in their slots; the player's quest messages and the
// items' count changes reach it through their tables.
void SetQuestLog(bool installed) {
  const GAMEUIMODULEHOOKS hooks = {QuestLogInitialize, QuestLogShutdown, QuestLogEnterWorld,
                                   QuestLogLeaveWorld, nullptr,          nullptr};
  const GAMEUISCRIPTMODULEFUNCS script = {QuestLogRegisterScriptFunctions, QuestLogUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_QUEST_LOG, installed ? &hooks : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_QUEST_LOG, installed ? &script : nullptr);
}

}  // namespace

void QuestTextSlurDrunk(const char* text, char* out, uint32_t size, float strength) {
  SlurDrunkText(text, out, size, strength);
}

void QuestPanelsInstall() {
  // ---- Quest text, the gossip and the quest dialogue
  SetGossipAndQuestSlots(true);

  // ---- The quest log
  SetQuestLog(true);
}

void QuestPanelsRemove() {
  // ---- Quest text, the gossip and the quest dialogue
  SetGossipAndQuestSlots(false);

  // ---- The quest log
  SetQuestLog(false);
}
