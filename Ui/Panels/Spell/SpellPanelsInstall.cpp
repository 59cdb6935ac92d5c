#include "SpellPanelsInstall.h"

void SpellPanelsInstall() {
  // ---- The spell book and the action bar

  // ---- The buffs
}

void SpellPanelsRemove() {
  // ---- The spell book and the action bar

  // ---- The buffs
}
