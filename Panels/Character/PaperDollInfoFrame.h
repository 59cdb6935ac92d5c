// The character window's equipped slots (the paper doll): the scripts' questions
// about the item in an inventory slot (icon, count, quality, cooldown, link,
// lock), the moves between the cursor and the player's slots and bags, and the
// events that tell the scripts the player's inventory, bank slots, talent points
// or guild changed. Main thread only.
#pragma once

#include <cstdint>

// Internal inventory slots of the active player, signed (scripts see them plus 1).
enum : int32_t {
  PAPERDOLL_AMMO = -1,
  PAPERDOLL_EQUIP_LAST = 18,
  PAPERDOLL_BAG_FIRST = 19,
  PAPERDOLL_BAG_LAST = 22,
  PAPERDOLL_PACK_FIRST = 23,
  PAPERDOLL_PACK_LAST = 38,
  PAPERDOLL_BANK_FIRST = 39,
  PAPERDOLL_BANKBAG_FIRST = 63,
  PAPERDOLL_BANKBAG_LAST = 68,
  PAPERDOLL_BACKPACK = 255,
};

// Player words of the talent points and the ammunition.
#define PLAYER_CHARACTER_POINTS1 600u
#define PLAYER_AMMO_ID 691u

void PaperDollInfoFrameEnterWorld();
void PaperDollInfoFrameLeaveWorld();
void PaperDollInfoFrameRegisterScriptFunctions();
void PaperDollInfoFrameUnregisterScriptFunctions();

// An item of the player was created, changed or went away.
void PaperDollUpdateItem(uint64_t item);

// ---- the cursor's moves (the script functions' work)
// Picks up or places at an internal slot (-1 the ammo slot).
void PaperDollPickupInventoryItem(int32_t slot);
// Puts the cursor's item into the bag of an internal bag slot, or the backpack
// (PAPERDOLL_BACKPACK); whether something was done.
bool PaperDollPutItemInBag(int32_t slot);
// A bag of an internal bag slot taken onto the cursor (19..22, 63..68 only).
void PaperDollPickupBagFromSlot(int32_t slot);
// The ammunition id of the active player and how many of it the player carries.
uint32_t PaperDollAmmoId();
uint32_t PaperDollAmmoCount();
