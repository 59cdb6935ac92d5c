#include "TrainerPanelsInstall.h"

#include "ClassTrainerFrame.h"
#include "CraftInfo.h"
#include "GameUICraftHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"
#include "PanelJoins.h"
#include "PlayerPanelHooks.h"
#include "SkillInfo.h"
#include "TalentInfo.h"
#include "TradeSkillFrame.h"

namespace {

// ---- Trade skills and crafts
void PlayerRebuildTradeSkills(int32_t reset) { TradeSkillUpdateList(reset != 0); }
void ItemRebuildTradeSkills(uint32_t reset) { TradeSkillUpdateList(reset != 0); }

// The windows' slots: their hooks and script functions; the lower layers' entries
// that rebuild the lists (learned spells, skills, bags) and open the windows (casts).
void SetTradeSkillSlots(bool installed) {
  const GAMEUIMODULEHOOKS tradeSkills = {
      nullptr, TradeSkillFrameShutdown, TradeSkillFrameEnterWorld, TradeSkillFrameLeaveWorld, nullptr, nullptr};
  const GAMEUIMODULEHOOKS craft = {nullptr, CraftInfoShutdown, CraftInfoEnterWorld, nullptr, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_TRADE_SKILLS, installed ? &tradeSkills : nullptr);
  GameUISetModule(GAMEUIMODULE_CRAFT, installed ? &craft : nullptr);
  const GAMEUISCRIPTMODULEFUNCS tradeSkillScript = {TradeSkillFrameRegisterScriptFunctions,
                                                    TradeSkillFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS craftScript = {CraftInfoRegisterScriptFunctions, CraftInfoUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_TRADE_SKILLS, installed ? &tradeSkillScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_CRAFT, installed ? &craftScript : nullptr);

  const GAMEUICRAFTHOOKS casts = {TradeSkillSetSkillLine, CraftSetType};
  GameUICraftSetHooks(installed ? &casts : nullptr);
}

void SetTradeSkillEntries(const PANELJOINS& joins) {
  joins.player->tradeSkillUpdateList = PlayerRebuildTradeSkills;
  joins.player->craftUpdateList = CraftUpdateList;
  joins.items->tradeSkillUpdateList = ItemRebuildTradeSkills;
  joins.items->craftUpdateList = CraftUpdateList;
}

// ---- Skills, talents, the pet and the stable
// The skill and talent windows' hooks and script functions in their slots; the
// player's skill fields and spell messages reach them through its table.
void SetSkillsAndTalents(bool installed) {
  const GAMEUIMODULEHOOKS skills = {
      SkillInfoInitialize, SkillInfoShutdown, SkillInfoEnterWorld, nullptr, nullptr, nullptr};
  const GAMEUIMODULEHOOKS talents = {nullptr, TalentInfoShutdown, TalentInfoEnterWorld, nullptr, nullptr, nullptr};
  const GAMEUISCRIPTMODULEFUNCS skillScript = {SkillInfoRegisterScriptFunctions, SkillInfoUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS talentScript = {TalentInfoRegisterScriptFunctions, TalentInfoUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_SKILLS, installed ? &skills : nullptr);
  GameUISetModule(GAMEUIMODULE_TALENTS, installed ? &talents : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_SKILLS, installed ? &skillScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_TALENTS, installed ? &talentScript : nullptr);
}

void SetSkillsAndTalentsEntries(PLAYERPANELHOOKS* player) {
  player->skillInfoUpdateList = SkillInfoUpdateList;
  player->talentInfoRefresh = TalentInfoUpdatePoints;
}

}  // namespace

void TrainerPanelsInstall(const PANELJOINS& joins) {
  // ---- The class trainer
  {
    static const GAMEUIMODULEHOOKS hooks = {nullptr,
                                            ClassTrainerFrameShutdown,
                                            ClassTrainerFrameEnterWorld,
                                            ClassTrainerFrameLeaveWorld,
                                            ClassTrainerGetNpc,
                                            [] { ClassTrainerSetNpc(0, 0); }};
    static const GAMEUISCRIPTMODULEFUNCS script = {ClassTrainerFrameRegisterScriptFunctions,
                                                   ClassTrainerFrameUnregisterScriptFunctions};
    GameUISetModule(GAMEUIMODULE_CLASS_TRAINER, &hooks);
    GameUIScriptSetModule(GAMEUISCRIPT_CLASS_TRAINER, &script);
    joins.player->classTrainerSetNpc = ClassTrainerSetNpc;
    joins.player->classTrainerSetServices = ClassTrainerSetServiceList;
    joins.player->classTrainerUpdateList = ClassTrainerUpdateList;
  }
  // ---- Trade skills and crafts
  SetTradeSkillEntries(joins);
  SetTradeSkillSlots(true);
  // ---- Skills, talents, the pet and the stable
  SetSkillsAndTalentsEntries(joins.player);
  SetSkillsAndTalents(true);
}

void TrainerPanelsRemove() {
  // ---- The class trainer
  GameUISetModule(GAMEUIMODULE_CLASS_TRAINER, nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_CLASS_TRAINER, nullptr);
  // ---- Trade skills and crafts
  SetTradeSkillSlots(false);
  // ---- Skills, talents, the pet and the stable
  SetSkillsAndTalents(false);
}
