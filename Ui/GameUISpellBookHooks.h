// What the spell code reaches of the spell book (library SpellPanels, above it): the
// book follows every change of the cast and targeting state to find the current
// spell's slot. The spell book installs the table at start-up (SpellPanelsInstall);
// a null entry does nothing. Main thread only.
#pragma once

struct GAMEUISPELLBOOKHOOKS {
  // A cast started, ended or failed, or targeting began or ended; the book fires
  // CURRENT_SPELL_CAST_CHANGED.
  void (*updateCurrentSpell)();
};

// Installs the table (copied); null restores the empty one.
void GameUISpellBookSetHooks(const GAMEUISPELLBOOKHOOKS* hooks);
const GAMEUISPELLBOOKHOOKS& GameUISpellBook();
