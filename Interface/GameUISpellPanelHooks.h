// What the code below the spell book and the action bar (library SpellPanels, above
// it) reaches of them: the spell code tells the book of every change of the cast and
// targeting state, the macros tell the bar of a changed or deleted macro. The spell
// panels install the table at start-up (SpellPanelsInstall); a null entry does
// nothing. Main thread only.
#pragma once

#include <cstdint>

struct GAMEUISPELLPANELHOOKS {
  // A cast started, ended or failed, or targeting began or ended: the book finds the
  // current spell's slot and fires CURRENT_SPELL_CAST_CHANGED.
  void (*updateCurrentSpell)();
  // A macro changed (its first button redraws) or was deleted (its first button
  // empties and tells the server).
  void (*actionBarMacroChanged)(uint32_t macro);
  void (*actionBarMacroDeleted)(uint32_t macro);
};

// Installs the table (copied); null restores the empty one.
void GameUISpellPanelSetHooks(const GAMEUISPELLPANELHOOKS* hooks);
const GAMEUISPELLPANELHOOKS& GameUISpellPanels();
