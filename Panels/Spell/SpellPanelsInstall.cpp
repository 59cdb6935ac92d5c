/*
 * Connects the spell book, the action bar and the buffs to the game UI by filling its module,
 * script and hook slots with their functions. Installing and removing run through the same two
 * helpers, which write either a table or null to each slot. Nothing is initialized or registered
 * here: the slots only say what to call.
 */
#include "SpellPanelsInstall.h"

#include "ActionBarFrame.h"
#include "BuffFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUISpellPanelHooks.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"

namespace {

// ---- The spell book and the action bar
void SetSpellBookAndActionBar(bool installed) {
  // The entries are positional, so their order must follow the struct's fields; null marks a step
  // the module does not take part in.
  const GAMEUIMODULEHOOKS book = {SpellBookFrameInitialize, SpellBookFrameShutdown, nullptr, nullptr, nullptr, nullptr};
  const GAMEUIMODULEHOOKS bar = {
      ActionBarFrameInitialize, nullptr, ActionBarFrameEnterWorld, nullptr, nullptr, nullptr};
  const GAMEUISCRIPTMODULEFUNCS bookScripts = {SpellBookFrameRegisterScriptFunctions,
                                               SpellBookFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS barScripts = {ActionBarFrameRegisterScriptFunctions,
                                              ActionBarFrameUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_SPELL_BOOK, installed ? &book : nullptr);
  GameUISetModule(GAMEUIMODULE_ACTION_BAR, installed ? &bar : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_SPELL_BOOK, installed ? &bookScripts : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_ACTION_BAR, installed ? &barScripts : nullptr);
  // Lets the layer below report a changed current spell and changed or deleted macros.
  const GAMEUISPELLPANELHOOKS below = {SpellBookUpdateCurrentSpell, ActionBarMacroChanged, ActionBarMacroDeleted};
  GameUISpellPanelSetHooks(installed ? &below : nullptr);
}

// ---- The buffs
void SetBuffSlots(bool installed) {
  // One flag drives both directions, so a slot added here is emptied on removal as well.
  const GAMEUISCRIPTMODULEFUNCS buffs = {BuffFrameRegisterScriptFunctions, BuffFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_BUFFS, installed ? &buffs : nullptr);
  const GAMEUIMODULEHOOKS hooks = {BuffFrameInitialize, nullptr, BuffFrameEnterWorld,
                                   BuffFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_BUFFS, installed ? &hooks : nullptr);
}

}  // namespace

// The server's buttons arrive with the player's creation; they are not sent back.
void ActionBarSetButtonFromServer(uint32_t slot, int32_t code) {
  // The code's bits pass unchanged through the cast, so a code with the top bit set arrives as the
  // same 32 bits. The final false keeps the button from being sent back.
  ActionBarSetActionFromServer(slot, uint32_t(code), false);
}

void SpellPanelsInstall() {
  // ---- The spell book and the action bar
  SetSpellBookAndActionBar(true);

  // ---- The buffs
  SetBuffSlots(true);
}

void SpellPanelsRemove() {
  // ---- The spell book and the action bar
  SetSpellBookAndActionBar(false);

  // ---- The buffs
  SetBuffSlots(false);
}
