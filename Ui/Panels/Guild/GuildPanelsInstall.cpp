#include "GuildPanelsInstall.h"

// ---- The character window and reputation
#include "FrameXML.h"
#include "GameUICharacterHooks.h"
#include "GameUIScriptModules.h"
#include "TabardModelFrame.h"

void GuildPanelsInstall() {
  // ---- The character window and reputation
  {
    GAMEUICHARACTERHOOKS ui = GameUICharacter();
    ui.registerTabardFrameTypes = [] { FrameXMLRegisterFactory("TabardModel", CGTabardModelFrame::Create); };
    GameUICharacterSetHooks(&ui);
    const GAMEUISCRIPTMODULEFUNCS methods = {CGTabardModelFrame::RegisterScriptMethods,
                                             CGTabardModelFrame::UnregisterScriptMethods};
    GameUIScriptSetModule(GAMEUISCRIPT_TABARD_MODEL_METHODS, &methods);
  }
  // ---- The guild, petitions, duels and battlefields
}

void GuildPanelsRemove() {
  // ---- The character window and reputation
  {
    GameUIScriptSetModule(GAMEUISCRIPT_TABARD_MODEL_METHODS, nullptr);
    GAMEUICHARACTERHOOKS ui = GameUICharacter();
    ui.registerTabardFrameTypes = nullptr;
    GameUICharacterSetHooks(&ui);
  }
  // ---- The guild, petitions, duels and battlefields
}
