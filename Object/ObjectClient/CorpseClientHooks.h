// What corpses call above the objects: the game UI's marker of the player's corpse,
// which the program installs. A null entry leaves the corpse unmarked. The body's
// dressing is the character component's (CorpseComponent.h). Main thread only.
#pragma once

#include <cstdint>

struct CORPSEINTERFACEHOOKS {
  // The game UI's marker of the player's corpse (0 removes it).
  void (*gameUISetPlayerCorpse)(uint64_t corpse);
};
// Installs the table (copied); null restores the empty one.
void CorpseClientSetInterfaceHooks(const CORPSEINTERFACEHOOKS* hooks);
const CORPSEINTERFACEHOOKS& CorpseClientInterfaceHooks();
