// The macros' place in the game UI: its macro table and the script-function slot.
#include "GameUIMacroHooks.h"
#include "GameUIScriptModules.h"
#include "UIMacros.h"

namespace {

void Load() {
  UIMacrosInitialize();
  UIMacrosLoad();
}

const char* Name(int32_t id) {
  const MACRONODE* macro = UIMacrosGetById(id);
  return macro ? macro->m_name : nullptr;
}

}  // namespace

void UIMacrosInstall() {
  const GAMEUIMACROHOOKS hooks = {Load, UIMacrosShutdown, UIMacrosRun, Name, UIMacrosGetIconPath};
  GameUIMacroSetHooks(&hooks);
  const GAMEUISCRIPTMODULEFUNCS module = {UIMacrosRegisterScriptFunctions, UIMacrosUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_MACROS, &module);
}

void UIMacrosRemove() {
  GameUIScriptSetModule(GAMEUISCRIPT_MACROS, nullptr);
  GameUIMacroSetHooks(nullptr);
}
