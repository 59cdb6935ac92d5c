#include "TrainerPanelsInstall.h"

#include "ClassTrainerFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "PlayerPanelHooks.h"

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
    PLAYERPANELHOOKS player = PlayerPanelHooks();
    player.classTrainerSetNpc = ClassTrainerSetNpc;
    player.classTrainerSetServices = ClassTrainerSetServiceList;
    player.classTrainerUpdateList = ClassTrainerUpdateList;
    PlayerSetPanelHooks(&player);
  }
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
}

void TrainerPanelsRemove() {
  // ---- The class trainer
  GameUISetModule(GAMEUIMODULE_CLASS_TRAINER, nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_CLASS_TRAINER, nullptr);
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
}
