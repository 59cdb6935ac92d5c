// A corpse's dressing (CorpseComponent.h) for a test: a test that links this library
// in place of the character component's installs a table of its own answers; a call
// whose entry is null (or made with no table installed) does nothing: no component is
// made, and a component's textures count as finished.
#pragma once

#include "CorpseComponent.h"

struct CORPSECOMPONENTDOUBLE {
  void* (*characterComponentCreate)(HMODEL model, const CORPSECHARDESC& desc);
  void (*characterComponentFree)(void* component);
  void (*characterComponentSetItemDisplay)(void* component, uint32_t slot, uint32_t displayId);
  void (*characterComponentAddItemModel)(void* component, HMODEL model, uint32_t displayId, uint32_t slot,
                                         uint32_t attachKind, bool shield);
  bool (*characterComponentUpdateTextures)(void* component);
};

// Installs a test's table (copied); null removes it.
void CorpseComponentDoubleInstall(const CORPSECOMPONENTDOUBLE* table);
