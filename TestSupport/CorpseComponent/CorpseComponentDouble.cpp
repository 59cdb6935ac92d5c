// A corpse's dressing forwarded to the test's table.
#include "CorpseComponentDouble.h"

namespace {

CORPSECOMPONENTDOUBLE s_table = {};

}  // namespace

// Overwrites all five entries, so those of an earlier table do not linger. The struct is copied,
// but whatever its functions refer to must live until the table is removed.
void CorpseComponentDoubleInstall(const CORPSECOMPONENTDOUBLE* table) {
  s_table = table ? *table : CORPSECOMPONENTDOUBLE{};
}

// Without an entry the caller gets null, the same as if no component could be made.
void* CorpseComponentCreate(HMODEL model, const CORPSECHARDESC& desc) {
  return s_table.characterComponentCreate ? s_table.characterComponentCreate(model, desc) : nullptr;
}

void CorpseComponentFree(void* component) {
  if (s_table.characterComponentFree) s_table.characterComponentFree(component);
}

void CorpseComponentSetItemDisplay(void* component, uint32_t slot, uint32_t displayId) {
  if (s_table.characterComponentSetItemDisplay) s_table.characterComponentSetItemDisplay(component, slot, displayId);
}

void CorpseComponentAddItemModel(void* component, HMODEL model, uint32_t displayId, uint32_t slot, uint32_t attachKind,
                                 bool shield) {
  if (s_table.characterComponentAddItemModel)
    s_table.characterComponentAddItemModel(component, model, displayId, slot, attachKind, shield);
}

bool CorpseComponentUpdateTextures(void* component) {
  // A missing entry makes the left side true and skips the call. With an entry set its own answer
  // is returned, so a test can return false to keep the textures unfinished.
  return !s_table.characterComponentUpdateTextures || s_table.characterComponentUpdateTextures(component);
}
