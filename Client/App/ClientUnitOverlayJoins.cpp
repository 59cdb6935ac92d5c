#include "ClientUnitOverlayJoins.h"

#include "Camera/Camera.h"
#include "ClientUnitOverlays.h"
#include "DBClient.h"
#include "NamePlates.h"
#include "PetInfo.h"
#include "PlayerMelee.h"
#include "PlayerName.h"
#include "SpellBookFrame.h"
#include "SpellValues.h"
#include "UnitCombatLog.h"
#include "WorldFrame.h"

namespace {

// The order goes to the pet the pet bar holds; without one there is none to give.
void PetAction(uint32_t action, uint64_t target) {
  if (PetInfoGetPet()) PetInfoCommand(action, target);
}

// The least points of the spell's first effect of a kind; 0 without a Spell row or
// without such an effect.
int32_t EffectPointsMin(uint32_t spell, uint32_t effectType) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(spell));
  if (!row) return 0;
  for (uint32_t effect = 0; effect < 3; ++effect) {
    if (uint32_t(row->m_col56[effect]) != effectType) continue;
    int32_t minPoints = 0, maxPoints = 0;
    SpellGetEffectPointsRange(row, effect, &minPoints, &maxPoints, 0, false, false);
    return minPoints;
  }
  return 0;
}

// A name point off the view, beside the screen or at or behind the eye, has no place
// on it: clamped to the screen's edge it would mark a corner, not its unit (a pet
// beside the camera put its plate over the player frame).
bool WorldToScreen(const NQuorrel::C3Vector& point, float* x, float* y) {
  if (!CGWorldFrame::GetCurrent() || !CGWorldFrame::InView(point)) return false;
  NQuorrel::C2Vector screen = CGWorldFrame::WorldToScreen(point);
  *x = screen.x;
  *y = screen.y;
  return true;
}

void LayoutDirty() {
  if (CGWorldFrame::GetCurrent()) CGWorldFrame::MarkNamePlatesDirty();
}

}  // namespace

UNITOVERLAYHOOKS ClientUnitOverlayHooks() {
  UNITOVERLAYHOOKS hooks = {};
  hooks.nameRecordCreate = ClientWorldNameRecordCreate;
  hooks.nameRecordRelease = ClientWorldNameRecordRelease;
  hooks.nameRecordSetTextDirty = ClientWorldNameRecordSetTextDirty;
  hooks.nameRecordAddWorldText = ClientWorldNameRecordAddWorldText;
  hooks.nameRenderMode = PlayerNameGetShowMode;
  // A unit that no longer offers a window closes it when it is that unit's.
  hooks.npcWindowUnit = ClientWorldNpcWindowUnit;
  hooks.npcWindowClose = ClientWorldNpcWindowClose;
  hooks.controlledUnit = ClientWorldControlledUnit;
  hooks.petAction = PetAction;
  // A right click on a hostile unit starts the melee attack on it.
  hooks.startAttack = PlayerMeleeStartAttack;
  hooks.displayGameErrorArgs = ClientWorldGameErrorArgs;
  hooks.skinningSpell = SpellBookGetSkinningSpell;
  hooks.spellEffectPointsMin = EffectPointsMin;
  // A kill's experience line at the victim's death animation.
  hooks.combatLogExperience = CombatLogWriteKillExperience;
  hooks.cameraTarget = CameraActiveTarget;
  hooks.worldToScreen = WorldToScreen;
  hooks.namePlateLayoutDirty = LayoutDirty;
  hooks.namePlateCreate = NamePlateCreate;
  hooks.namePlateFill = NamePlateFill;
  hooks.namePlateShow = NamePlateShow;
  hooks.namePlateRefreshLevel = NamePlateRefreshLevel;
  hooks.namePlateFlash = NamePlateFlash;
  hooks.namePlatePlace = NamePlatePlace;
  hooks.namePlateSetMouseEnabled = NamePlateSetMouseEnabled;
  hooks.weaponTrailCreate = ClientWorldWeaponTrailCreate;
  hooks.weaponTrailDestroy = ClientWorldWeaponTrailDestroy;
  hooks.weaponTrailStart = ClientWorldWeaponTrailStart;
  hooks.weaponTrailStop = ClientWorldWeaponTrailStop;
  hooks.drawBowstringLines = ClientWorldDrawBowstringLines;
  hooks.drawBowstringQuads = ClientWorldDrawBowstringQuads;
  return hooks;
}
