/*
 * Keeps one table of register and unregister function pairs, indexed by module, and runs them in
 * bulk. The table is built on first use with the game UI's own pairs, and later installs overwrite
 * single slots. Loading walks it front to back, while unloading takes three slots out of that
 * order.
 */
#include "GameUIScriptModules.h"

#include "CSimpleFrame.h"
#include "ChatFrame.h"
#include "FriendList/FriendList.h"
#include "ScriptEvents.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceVoice.h"
#include "Tutorials.h"
#include "UIBindings.h"

namespace {

struct MODULETABLE {
  GAMEUISCRIPTMODULEFUNCS slots[GAMEUISCRIPT_MODULE_COUNT];
};

// The game UI's own modules sit in their slots from the start; the libraries above
// it fill theirs from their install functions.
MODULETABLE OwnModules() {
  // Zeroed first, so slots not named below hold null pairs and are skipped.
  MODULETABLE table = {};
  table.slots[GAMEUISCRIPT_WIDGET_METHODS] = {FrameScript_RegisterFrameClasses, FrameScript_UnregisterFrameClasses};
  table.slots[GAMEUISCRIPT_BINDINGS] = {UIBindingsRegisterScriptFunctions, UIBindingsUnregisterScriptFunctions};
  table.slots[GAMEUISCRIPT_SOUND] = {SoundInterfaceRegisterScriptFunctions, SoundInterfaceUnregisterScriptFunctions};
  table.slots[GAMEUISCRIPT_SCRIPT_EVENTS] = {ScriptEventsRegisterScriptFunctions,
                                             ScriptEventsUnregisterScriptFunctions};
  table.slots[GAMEUISCRIPT_CHAT] = {ChatFrameRegisterScriptFunctions, ChatFrameUnregisterScriptFunctions};
  table.slots[GAMEUISCRIPT_FRIENDS] = {FriendListRegisterScriptFunctions, FriendListUnregisterScriptFunctions};
  table.slots[GAMEUISCRIPT_VOCAL_SOUNDS] = {VoiceMacrosInitialize, VoiceMacrosShutdown};
  table.slots[GAMEUISCRIPT_TUTORIALS] = {TutorialsRegisterScriptFunctions, TutorialsUnregisterScriptFunctions};
  return table;
}

MODULETABLE& Modules() {
  // Built at the first call, so an install that runs during static initialisation already finds
  // the own modules in place.
  static MODULETABLE s_modules = OwnModules();
  return s_modules;
}

void Unregister(int module) {
  const GAMEUISCRIPTMODULEFUNCS& funcs = Modules().slots[module];
  if (funcs.unregisterFunctions) funcs.unregisterFunctions();
}

}  // namespace

void GameUIScriptSetModule(GAMEUISCRIPTMODULE module, const GAMEUISCRIPTMODULEFUNCS* funcs) {
  if (module < 0 || module >= GAMEUISCRIPT_MODULE_COUNT) return;
  Modules().slots[module] = funcs ? *funcs : GAMEUISCRIPTMODULEFUNCS{};
}

// For a module in range the reference points into the live table, so a later GameUIScriptSetModule
// shows through it.
const GAMEUISCRIPTMODULEFUNCS& GameUIScriptModule(GAMEUISCRIPTMODULE module) {
  static const GAMEUISCRIPTMODULEFUNCS s_empty{};
  if (module < 0 || module >= GAMEUISCRIPT_MODULE_COUNT) return s_empty;
  return Modules().slots[module];
}

void GameUIScriptRegisterModules() {
  for (const GAMEUISCRIPTMODULEFUNCS& funcs : Modules().slots)
    if (funcs.registerFunctions) funcs.registerFunctions();
}

void GameUIScriptUnregisterModules() {
  Unregister(GAMEUISCRIPT_TABARD_CREATION);
  Unregister(GAMEUISCRIPT_VOCAL_SOUNDS);
  // The loop skips the two already run and stops before the stable, so each slot is unregistered
  // once. This relies on the stable being the last module in the enum.
  for (int module = GAMEUISCRIPT_WIDGET_METHODS; module < GAMEUISCRIPT_PET_STABLE; ++module)
    if (module != GAMEUISCRIPT_TABARD_CREATION && module != GAMEUISCRIPT_VOCAL_SOUNDS) Unregister(module);
  Unregister(GAMEUISCRIPT_PET_STABLE);
}
