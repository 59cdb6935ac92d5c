// The spell panels installed for a test, with their answers in the lower layers' tables
// as the program's whole tables name them (a test in the program's folder holds the two
// together): the spell book, the action bar and the buffs.
#pragma once

#include "ActionBarFrame.h"
#include "BuffFrame.h"
#include "PanelsTestInstall.h"
#include "SpellBookFrame.h"
#include "SpellPanelsInstall.h"

inline void SpellPanelsTestJoin(PANELTESTTABLES& t) {
  t.player.spellBookReset = SpellBookReset;
  t.player.spellBookAddSpell = SpellBookAddSpell;
  t.player.spellBookRemoveSpell = SpellBookRemoveSpell;
  t.player.spellBookReplaceSpell = SpellBookReplaceSpell;
  t.player.spellBookClearPetSpells = SpellBookClearPetSpells;
  t.player.spellBookAddPetSpell = SpellBookAddPetSpell;
  t.player.spellBookFireSpellsChanged = SpellBookFireSpellsChanged;
  t.player.actionBarSetButton = ActionBarSetButtonFromServer;
  t.player.actionBarReplaceSpell = ActionBarReplaceSpell;
  t.player.actionBarRemoveSpell = ActionBarRemoveSpell;
  t.items.actionBarUpdateItemCount = ActionBarUpdateItemCount;
  t.player.buffFrameSetEndTime = BuffFrameSetEndTime;
}

inline void SpellPanelsTestInstall() { PanelsTestInstall(SpellPanelsInstall, SpellPanelsTestJoin); }
