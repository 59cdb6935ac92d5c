#include "TrainerPanelsInstall.h"

#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "PlayerPanelHooks.h"
#include "SkillInfo.h"
#include "TalentInfo.h"

namespace {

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
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.skillInfoUpdateList = installed ? SkillInfoUpdateList : nullptr;
  player.talentInfoRefresh = installed ? TalentInfoUpdatePoints : nullptr;
  PlayerSetPanelHooks(&player);
}

}  // namespace

void TrainerPanelsInstall() {
  // ---- The class trainer
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
  SetSkillsAndTalents(true);
}

void TrainerPanelsRemove() {
  // ---- The class trainer
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
  SetSkillsAndTalents(false);
}
