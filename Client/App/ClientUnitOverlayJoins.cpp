/*
 * Assembles the table through which units reach their overlays and returns it by value. The world
 * frame writes its own entries first, then the rest are assigned one by one from the world, name,
 * plate, pet, spell and camera code. Only addresses are stored, so no overlay is created until a
 * unit calls an entry.
 */
#include "ClientUnitOverlayJoins.h"

#include "Camera/Camera.h"
#include "ClientUnitOverlays.h"
#include "NamePlates.h"
#include "PetInfo.h"
#include "PlayerMelee.h"
#include "PlayerName.h"
#include "SpellBookFrame.h"
#include "SpellValues.h"
#include "UnitCombatLog.h"
#include "WorldFrameUnitHooks.h"

UNITOVERLAYHOOKS ClientUnitOverlayHooks() {
  UNITOVERLAYHOOKS hooks = {};
  // Has to stay ahead of the assignments: it writes into the same table, so run last it could
  // replace entries set below, while run first it leaves them the final word.
  WorldFrameFillUnitOverlayHooks(&hooks);
  hooks.nameRecordCreate = ClientWorldNameRecordCreate;
  hooks.nameRecordRelease = ClientWorldNameRecordRelease;
  hooks.nameRecordSetTextDirty = ClientWorldNameRecordSetTextDirty;
  hooks.nameRecordAddWorldText = ClientWorldNameRecordAddWorldText;
  hooks.nameRenderMode = PlayerNameGetShowMode;
  // A unit that no longer offers a window closes it when it is that unit's.
  hooks.npcWindowUnit = ClientWorldNpcWindowUnit;
  hooks.npcWindowClose = ClientWorldNpcWindowClose;
  hooks.controlledUnit = ClientWorldControlledUnit;
  hooks.petAction = PetInfoCommandHeldPet;
  // A right click on a hostile unit starts the melee attack on it.
  hooks.startAttack = PlayerMeleeStartAttack;
  hooks.displayGameErrorArgs = ClientWorldGameErrorArgs;
  hooks.skinningSpell = SpellBookGetSkinningSpell;
  hooks.spellEffectPointsMin = SpellGetEffectTypeMinPoints;
  // A kill's experience line at the victim's death animation.
  hooks.combatLogExperience = CombatLogWriteKillExperience;
  // The plates' question about the camera's target goes straight to the active camera, not through
  // the world frame.
  hooks.cameraTarget = CameraActiveTarget;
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
