#include "TrainerPanelsInstall.h"

#include "ClassTrainerFrame.h"
#include "CraftInfo.h"
#include "GameUICraftHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "SkillInfo.h"
#include "TalentInfo.h"
#include "TradeSkillFrame.h"

namespace {

// ---- Trade skills and crafts
// The windows' slots: their hooks and script functions, and the casts that open them.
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

}  // namespace

void TradeSkillRebuildForPlayer(int32_t reset) { TradeSkillUpdateList(reset != 0); }

void TradeSkillRebuildForItem(uint32_t reset) { TradeSkillUpdateList(reset != 0); }

void TrainerPanelsInstall() {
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
  }
  // ---- Trade skills and crafts
  SetTradeSkillSlots(true);
  // ---- Skills, talents, the pet and the stable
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
