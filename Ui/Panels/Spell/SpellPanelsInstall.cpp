#include "SpellPanelsInstall.h"

#include "ActionBarFrame.h"
#include "BuffFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUISpellPanelHooks.h"
#include "ItemClientHooks.h"
#include "PlayerPanelHooks.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"

namespace {

// ---- The spell book and the action bar
// The server's buttons arrive with the player's creation; they are not sent back.
void SetButtonFromServer(uint32_t slot, int32_t code) { ActionBarSetActionFromServer(slot, uint32_t(code), false); }

void SetSpellBookAndActionBar(bool installed) {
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
  const GAMEUISPELLPANELHOOKS below = {SpellBookUpdateCurrentSpell, ActionBarMacroChanged, ActionBarMacroDeleted};
  GameUISpellPanelSetHooks(installed ? &below : nullptr);

  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.spellBookReset = installed ? SpellBookReset : nullptr;
  player.spellBookAddSpell = installed ? SpellBookAddSpell : nullptr;
  player.spellBookRemoveSpell = installed ? SpellBookRemoveSpell : nullptr;
  player.spellBookReplaceSpell = installed ? SpellBookReplaceSpell : nullptr;
  player.spellBookClearPetSpells = installed ? SpellBookClearPetSpells : nullptr;
  player.spellBookAddPetSpell = installed ? SpellBookAddPetSpell : nullptr;
  player.spellBookFireSpellsChanged = installed ? SpellBookFireSpellsChanged : nullptr;
  player.actionBarSetButton = installed ? SetButtonFromServer : nullptr;
  player.actionBarReplaceSpell = installed ? ActionBarReplaceSpell : nullptr;
  player.actionBarRemoveSpell = installed ? ActionBarRemoveSpell : nullptr;
  PlayerSetPanelHooks(&player);

  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.actionBarUpdateItemCount = installed ? ActionBarUpdateItemCount : nullptr;
  ItemClientSetHooks(&items);
}

// ---- The buffs
void SetBuffSlots(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS buffs = {BuffFrameRegisterScriptFunctions, BuffFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_BUFFS, installed ? &buffs : nullptr);
  const GAMEUIMODULEHOOKS hooks = {BuffFrameInitialize, nullptr, BuffFrameEnterWorld,
                                   BuffFrameLeaveWorld, nullptr, nullptr};
  GameUISetModule(GAMEUIMODULE_BUFFS, installed ? &hooks : nullptr);
}

}  // namespace

void SpellPanelsInstall() {
  // ---- The spell book and the action bar
  SetSpellBookAndActionBar(true);

  // ---- The buffs
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.buffFrameSetEndTime = BuffFrameSetEndTime;
  PlayerSetPanelHooks(&player);
  SetBuffSlots(true);
}

void SpellPanelsRemove() {
  // ---- The spell book and the action bar
  SetSpellBookAndActionBar(false);

  // ---- The buffs
  SetBuffSlots(false);
}
