/*
 * Connects the spell book, the action bar and the buffs to the game UI and to the player and item
 * code. Calls from those lower layers arrive through entries written into the joined tables.
 * Life-cycle hooks and script functions go into the game UI's slots, filled or emptied by the same
 * helpers depending on their flag.
 */
#include "SpellPanelsInstall.h"

#include "ActionBarFrame.h"
#include "BuffFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUISpellPanelHooks.h"
#include "ItemClientHooks.h"
#include "PanelJoins.h"
#include "PlayerPanelHooks.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"

namespace {

// ---- The spell book and the action bar
// The server's buttons arrive with the player's creation; they are not sent back.
void SetButtonFromServer(uint32_t slot, int32_t code) { ActionBarSetActionFromServer(slot, uint32_t(code), false); }

void SetSpellBookAndActionBar(bool installed) {
  // The book has steps for start-up and shutdown but none for entering or leaving the world.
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
  // This table is not part of joins: it is set right here, so removal can clear it too.
  const GAMEUISPELLPANELHOOKS below = {SpellBookUpdateCurrentSpell, ActionBarMacroChanged, ActionBarMacroDeleted};
  GameUISpellPanelSetHooks(installed ? &below : nullptr);
}

void SetSpellBookAndActionBarEntries(const PANELJOINS& joins) {
  PLAYERPANELHOOKS* player = joins.player;
  player->spellBookReset = SpellBookReset;
  player->spellBookAddSpell = SpellBookAddSpell;
  player->spellBookRemoveSpell = SpellBookRemoveSpell;
  player->spellBookReplaceSpell = SpellBookReplaceSpell;
  player->spellBookClearPetSpells = SpellBookClearPetSpells;
  player->spellBookAddPetSpell = SpellBookAddPetSpell;
  player->spellBookFireSpellsChanged = SpellBookFireSpellsChanged;
  // The wrapper turns the signed code into an unsigned one with the same bits, so -1 becomes
  // 4294967295.
  player->actionBarSetButton = SetButtonFromServer;
  player->actionBarReplaceSpell = ActionBarReplaceSpell;
  player->actionBarRemoveSpell = ActionBarRemoveSpell;
  joins.items->actionBarUpdateItemCount = ActionBarUpdateItemCount;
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

// The player and items tables in joins must exist, as they are written through without a check.
void SpellPanelsInstall(const PANELJOINS& joins) {
  // ---- The spell book and the action bar
  SetSpellBookAndActionBarEntries(joins);
  SetSpellBookAndActionBar(true);

  // ---- The buffs
  joins.player->buffFrameSetEndTime = BuffFrameSetEndTime;
  SetBuffSlots(true);
}

// The entries written into the joined tables stay, since this function has no access to them.
void SpellPanelsRemove() {
  // ---- The spell book and the action bar
  SetSpellBookAndActionBar(false);

  // ---- The buffs
  SetBuffSlots(false);
}
