#include "CharacterPanelsInstall.h"

void CharacterPanelsInstall() {
  // ---- The character window and reputation
  // ---- The bags, bank, merchant and trade
}

void CharacterPanelsRemove() {
  // ---- The character window and reputation
  // ---- The bags, bank, merchant and trade
}
