// A corpse's dressing on the character component the units use.
#include "CorpseComponent.h"

#include "Base/Handle.h"
#include "CharacterComponent.h"
#include "DBClient.h"
#include "UnitComponent.h"

namespace {

CharacterComponent* Component(void* component) { return static_cast<CharacterComponent*>(component); }

}  // namespace

void* CorpseComponentCreate(HMODEL model, const CORPSECHARDESC& look) {
  // Without section lists (the character appearance not started) or the renderer's
  // models nothing is composed.
  if (!CharacterComponentIsInitialized() || !UnitComponentActive()) return nullptr;
  CharacterDesc desc;
  CharacterDescInit(&desc);
  desc.race = look.race;
  desc.sex = look.gender;
  desc.skinColor = look.skin;
  desc.face = look.face;
  desc.hairStyle = look.hairStyle;
  desc.hairColor = look.hairColor;
  desc.facialHairStyle = look.facialHair;
  desc.hModel = HandleAddRef(model);
  CharacterComponent* component = CharacterComponentAlloc();
  // A look the tables do not have leaves the model as its file made it.
  if (!CharacterComponentSetup(component, &desc)) {
    CharacterComponentFree(component);
    return nullptr;
  }
  return component;
}

void CorpseComponentFree(void* component) { CharacterComponentFree(Component(component)); }

void CorpseComponentSetItemDisplay(void* component, uint32_t slot, uint32_t displayId) {
  CharacterComponentSetItemDisplay(Component(component), slot, int32_t(displayId));
}

void CorpseComponentAddItemModel(void*, HMODEL model, uint32_t displayId, uint32_t slot, uint32_t attachKind,
                                 bool shield) {
  CharacterComponentAddItemModel(model, g_itemDisplayInfoDB.GetRecord(int32_t(displayId)), slot, attachKind, false,
                                 shield, false);
}

bool CorpseComponentUpdateTextures(void* component) {
  return CharacterComponentUpdateTextures(Component(component), false) != 0;
}
