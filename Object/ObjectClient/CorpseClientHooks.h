// What corpses call to dress a body and mark the player's own. The dressing is the
// character component's (the one the units use, once the character appearance is
// started and the renderer's models are in use) unless a test installs recorders;
// the game UI's marker of the player's corpse is above the objects, so the program
// installs it in a table of its own. Entries may be null: a corpse then lies
// undressed or unmarked. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"

// The look of the dead character.
struct CORPSECHARDESC {
  uint8_t race;
  uint8_t gender;
  uint8_t skin;
  uint8_t face;
  uint8_t hairStyle;
  uint8_t hairColor;
  uint8_t facialHair;
};

struct CORPSECLIENTHOOKS {
  // A component composing the body's textures and attachments on the model (it
  // takes a reference of its own), null when none is made; and its release.
  void* (*characterComponentCreate)(HMODEL model, const CORPSECHARDESC& desc);
  void (*characterComponentFree)(void* component);
  // An item display worn in an equipment slot, and a weapon model attached for a
  // slot (the item's attachment kind, whether it is a shield).
  void (*characterComponentSetItemDisplay)(void* component, uint32_t slot, uint32_t displayId);
  void (*characterComponentAddItemModel)(void* component, HMODEL model, uint32_t displayId, uint32_t slot,
                                         uint32_t attachKind, bool shield);
  // Whether the composed textures are finished (false while they are being made).
  bool (*characterComponentUpdateTextures)(void* component);
};
// Installs a test's table (copied); null restores the character component's.
void CorpseClientSetHooks(const CORPSECLIENTHOOKS* hooks);
const CORPSECLIENTHOOKS& CorpseClientHooks();

struct CORPSEINTERFACEHOOKS {
  // The game UI's marker of the player's corpse (0 removes it).
  void (*gameUISetPlayerCorpse)(uint64_t corpse);
};
// Installs the table (copied); null restores the empty one.
void CorpseClientSetInterfaceHooks(const CORPSEINTERFACEHOOKS* hooks);
const CORPSEINTERFACEHOOKS& CorpseClientInterfaceHooks();
