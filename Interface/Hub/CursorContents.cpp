/*
 * Keeps the one thing the cursor carries in s_cursor, where kind tells which of the fields count.
 * A pickup checks control and its input, drops the old contents through CursorClear, stores its
 * fields and kind, then attaches an icon and plays a sound. CursorClear is the common way out: it
 * undoes the icon, zeroes the fields of the old kind, hides the bar grid that ShowGrid opened and
 * signals the update. Getters that test the kind return 0 when something else is held, so callers
 * can ask without checking first.
 */
#include "CursorContents.h"

#include "ClientDBRecords.h"
#include "Cursor/Cursor.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUI.h"
#include "GameUIHubFuncs.h"
#include "GameUIItem.h"
#include "GameUIMacroHooks.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Os/OsInput.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "SimpleInputEvents.h"

namespace {

const uint32_t kUnitFlags = 38;
// A player under this flag may still move items without control (a taxi ride).
const uint32_t kUnitFlagItemsWithoutControl = 0x100000;
const uint32_t kItemFlagIndestructible = 0x20;
const uint32_t kErrorItemCantBeDestroyed = 322;
const int32_t kEffectAttack = 78;
const uint32_t kSoundPickup = 0;
const uint32_t kSoundDrop = 1;
const char* const kGrabSound = "INTERFACESOUND_CURSORGRABOBJECT";
const char* const kDropSound = "INTERFACESOUND_CURSORDROPOBJECT";
const char* const kCoinSound = "LOOTWINDOWCOINSOUND";
const char* const kPetCommands[] = {"WAIT", "FOLLOW", "ATTACK", "DISMISS"};
const char* const kPetModes[] = {"PASSIVE", "DEFENSIVE", "AGGRESSIVE"};

// Only the fields of the current kind carry a value; CursorClear zeroes them on the way out, so a
// later pickup starts from zeros.
struct CONTENTS {
  uint32_t kind = CURSOR_EMPTY;
  uint64_t item = 0;
  uint64_t source = 0;
  uint32_t slot = 0;
  uint32_t count = 0;
  uint32_t money = 0;
  uint32_t spell = 0;
  uint32_t petAction = 0;
  uint32_t slotValue = 0;
  uint32_t slotDisplayId = 0;
  uint32_t slotId = 0;
  uint32_t macro = 0;
  int32_t stableSlot = 0;
  // A show-grid event is still unanswered; CursorClear sends the matching hide event and resets
  // this.
  bool grid = false;
};

CONTENTS s_cursor;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

// A type mask of 0 is taken to mean that no such object is known.
bool ObjectExists(uint64_t guid) { return GameUIObjectTypeMask(guid) != 0; }

void ShowGrid(bool pet) {
  FrameScript_SignalEvent(pet ? EVENT_PET_BAR_SHOWGRID : EVENT_ACTIONBAR_SHOWGRID);
  s_cursor.grid = true;
}

// Without control only a player flagged to keep its items may move them.
bool ItemControl() {
  if (GameUIPlayerHasControl()) return true;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  return player && (GameUIUnitField(player, kUnitFlags) & kUnitFlagItemsWithoutControl);
}

// Returns null when the spell, its icon row or a usable icon is absent, and the pickups then
// refuse the spell.
const char* SpellIcon(uint32_t spell) {
  const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
  if (!rec) return nullptr;
  // The attack ability's icon is the action bar's, which is not in this build.
  if (rec->m_col56[0] == kEffectAttack) return nullptr;
  const SpellIconRec* icon = g_spellIconDB.GetRecord(rec->m_col108);
  return icon ? icon->m_col1 : nullptr;
}

// Builds the name of a global string from the list entry and returns that string's text. An index
// past the list or an undefined string gives null.
const char* PetTextureOf(const char* const* names, uint32_t count, uint32_t index) {
  if (index >= count) return nullptr;
  char key[64];
  SStrPrintf(key, sizeof(key), "PET_%s_TEXTURE", names[index]);
  const char* path = nullptr;
  return FrameScript_GetGlobalString(key, &path) ? path : nullptr;
}

// The action packs its kind in bits 24 to 29 and an index in the low 16 bits; the top two bits are
// ignored. 0xC1000011 gives kind 1 and index 17, the icon of spell 17. 0x07000001 gives kind 7 and
// index 1, the string PET_DEFENSIVE_TEXTURE.
const char* PetActionIcon(uint32_t action) {
  uint32_t kind = (action >> 24) & 0x3F;
  uint32_t index = action & 0xFFFF;
  if (kind >= 1 && kind <= 5) return SpellIcon(index);
  if (kind == 6) return PetTextureOf(kPetCommands, sizeof(kPetCommands) / sizeof(kPetCommands[0]), index);
  if (kind == 7) return PetTextureOf(kPetModes, sizeof(kPetModes) / sizeof(kPetModes[0]), index);
  return nullptr;
}

bool Empty(const char* text) { return !text || !*text; }

}  // namespace

void CursorPickupItem(uint64_t item, uint64_t source, uint32_t slot, bool unlock, uint32_t count) {
  if (!ClntObjMgrGetActivePlayerIfPresent() || !ItemControl()) return;
  // The flag concerns the item held before, not the new one: false lets that item keep its lock.
  // This pickup sets no lock itself.
  CursorClear(unlock);
  // A pickup of item 0 is therefore a plain clear.
  if (!item) return;
  s_cursor.item = item;
  s_cursor.source = source;
  s_cursor.slot = slot;
  s_cursor.count = count;
  s_cursor.kind = CURSOR_ITEM;
  CursorAttachItemIcon(item);
  // The icon is attached even for an item whose object is not known; the grid and the sound need
  // the object.
  if (ObjectExists(item)) {
    if (GameUIItemHasUseSpell(item)) ShowGrid(false);
    GameUIPlayObjectItemSound(kSoundPickup, item);
  }
  FrameScript_SignalEvent(EVENT_CURSOR_UPDATE);
}

uint32_t CursorGetKind() { return s_cursor.kind; }

uint64_t CursorGetItemGuid() { return s_cursor.kind == CURSOR_ITEM ? s_cursor.item : 0; }

uint32_t CursorGetClickContents() {
  switch (s_cursor.kind) {
    case CURSOR_EMPTY: return GAMEUI_CURSOR_EMPTY;
    // An item without a source guid is reported as other contents, not as an item.
    case CURSOR_ITEM: return s_cursor.source ? GAMEUI_CURSOR_ITEM : GAMEUI_CURSOR_OTHER;
    case CURSOR_MONEY: return GAMEUI_CURSOR_MONEY;
    default: return GAMEUI_CURSOR_OTHER;
  }
}

// Does not test the kind: with no item held, CursorClear has left all three fields at 0. Each
// pointer may be null.
void CursorGetItem(uint64_t* item, uint64_t* source, uint32_t* slot) {
  if (item) *item = s_cursor.item;
  if (source) *source = s_cursor.source;
  if (slot) *slot = s_cursor.slot;
}

uint32_t CursorGetItemCount() { return s_cursor.count; }

uint32_t CursorGetMoney() { return s_cursor.kind == CURSOR_MONEY ? s_cursor.money : 0; }

void CursorPickupMoney(uint32_t copper) {
  if (!GameUIPlayerHasControl()) return;
  // Zero copper puts held money back but must not disturb contents of another kind.
  if (!copper && s_cursor.kind != CURSOR_MONEY) return;
  CursorClear(true);
  if (!copper) return;
  s_cursor.money = copper;
  s_cursor.kind = CURSOR_MONEY;
  GameUIPlayUISound(kCoinSound);
  CursorAttachMoneyIcon(int32_t(copper));
  FrameScript_SignalEvent(EVENT_PLAYER_MONEY);
}

void CursorPickupSpell(uint32_t spell, bool pet) {
  if (pet && !GameUIPlayerHasControl()) return;
  const char* icon = SpellIcon(spell);
  // Tested before the clear, so a spell without an icon leaves the present contents in place.
  if (Empty(icon)) return;
  CursorClear(true);
  s_cursor.kind = pet ? CURSOR_PETSPELL : CURSOR_SPELL;
  s_cursor.spell = spell;
  GameUIPlayUISound(kGrabSound);
  CursorAttachIconTexture(icon);
  // The grid must match the kind stored above, because CursorClear picks the hide event from the
  // kind.
  ShowGrid(pet);
}

void CursorClearSpell() {
  if (s_cursor.kind == CURSOR_SPELL || s_cursor.kind == CURSOR_PETSPELL) CursorClear(true);
}

uint32_t CursorGetSpellSlot() {
  return s_cursor.kind == CURSOR_SPELL || s_cursor.kind == CURSOR_PETSPELL ? s_cursor.spell : 0;
}

void CursorPickupPetAction(uint32_t action) {
  if (!GameUIPlayerHasControl()) return;
  const char* icon = PetActionIcon(action);
  if (Empty(icon)) return;
  CursorClear(true);
  s_cursor.petAction = action;
  s_cursor.kind = CURSOR_PETACTION;
  GameUIPlayUISound(kGrabSound);
  CursorAttachIconTexture(icon);
  ShowGrid(true);
}

void CursorClearPetAction() {
  if (s_cursor.kind == CURSOR_PETACTION) CursorClear(true);
}

uint32_t CursorGetPetAction() { return s_cursor.kind == CURSOR_PETACTION ? s_cursor.petAction : 0; }

void CursorPickupMacro(uint32_t index) {
  if (!GameUIPlayerHasControl()) return;
  char icon[260];
  GameUIMacroIconPath(int32_t(index), icon, sizeof(icon));
  // An empty path means no icon; the cursor then keeps what it holds.
  if (!icon[0]) return;
  CursorClear(true);
  s_cursor.macro = index;
  s_cursor.kind = CURSOR_MACRO;
  GameUIPlayUISound(kGrabSound);
  CursorAttachIconTexture(icon);
  ShowGrid(false);
}

void CursorClearMacro() {
  if (s_cursor.kind == CURSOR_MACRO) CursorClear(true);
}

void CursorPickupStablePet(int32_t slot) {
  // Clears before the slot is checked, unlike the spell and macro pickups, so a slot that yields
  // no pet still empties the cursor.
  CursorClear(true);
  uint32_t family = 0;
  // Slot -1 means the pet that is out, whose family comes from its unit. Slots from 0 up ask the
  // world's hook, and a missing hook refuses them.
  if (slot == -1) {
    uint64_t pet = GetGUIDFromName("pet");
    const CGUnit_C* unit = GameUIUnit(pet);
    if (!unit) return;
    family = unit->GetCreatureFamily();
  } else if (slot < 0 || !W().stableSlotFamily || !W().stableSlotFamily(uint32_t(slot), &family)) {
    return;
  }
  const CreatureFamilyRec* rec = g_creatureFamilyDB.GetRecord(int32_t(family));
  if (!rec) return;
  s_cursor.stableSlot = slot;
  s_cursor.kind = CURSOR_STABLEPET;
  GameUIPlayUISound(kGrabSound);
  CursorAttachIconTexture(rec->m_col17);
}

void CursorClearStablePet() {
  if (s_cursor.kind == CURSOR_STABLEPET) CursorClear(true);
}

bool CursorGetStablePet(int32_t* slot) {
  if (s_cursor.kind != CURSOR_STABLEPET) return false;
  if (slot) *slot = s_cursor.stableSlot;
  return true;
}

void CursorPickupSlot(uint32_t value, uint32_t displayId, uint32_t id, uint32_t kind) {
  // Any other kind is ignored, as the slot fields are cleared only for these three.
  if (kind != CURSOR_MERCHANT && kind != CURSOR_ACTIONBUTTON && kind != CURSOR_INVENTORY) return;
  // Action buttons may be picked up even while the player lacks control.
  if (!GameUIPlayerHasControl() && kind != CURSOR_ACTIONBUTTON) return;
  CursorClear(true);
  // A zero value only clears; CursorGetSlotValue uses 0 for nothing held.
  if (!value) return;
  s_cursor.slotValue = value;
  s_cursor.slotDisplayId = displayId;
  s_cursor.slotId = id;
  s_cursor.kind = kind;
  if (kind == CURSOR_ACTIONBUTTON) ShowGrid(false);
  CursorAttachItemDisplayIcon(displayId);
  GameUIPlayItemSound(kSoundPickup, int32_t(displayId));
  FrameScript_SignalEvent(EVENT_CURSOR_UPDATE);
}

uint32_t CursorGetMacro() { return s_cursor.kind == CURSOR_MACRO ? s_cursor.macro : 0; }

uint32_t CursorGetSlotValue() {
  bool slotKind =
      s_cursor.kind == CURSOR_MERCHANT || s_cursor.kind == CURSOR_ACTIONBUTTON || s_cursor.kind == CURSOR_INVENTORY;
  return slotKind ? s_cursor.slotValue : 0;
}

void CursorGetSlot(uint32_t* value, uint32_t* id) {
  if (value) *value = CursorGetSlotValue();
  // The id alone cannot tell an empty cursor from id 0, so it counts only beside a nonzero value.
  if (id) *id = CursorGetSlotValue() ? s_cursor.slotId : 0;
}

void CursorClear(bool unlock) {
  const GAMEUIWORLDHOOKS& w = W();
  // Runs for an empty cursor too, so a clear also cancels an item use that waits for its target.
  if (w.playerHasPendingItemUse && w.playerHasPendingItemUse() && w.playerCancelPendingItemUse)
    w.playerCancelPendingItemUse();
  // The kind stays set until the end, and this copy still names it when the grid's hide event is
  // chosen.
  uint32_t kind = s_cursor.kind;
  switch (kind) {
    case CURSOR_ITEM:
      // A caller that passes false keeps the lock on the item after it leaves the cursor.
      if (unlock && s_cursor.item) ItemClearLock(s_cursor.item);
      if (ObjectExists(s_cursor.item)) GameUIPlayObjectItemSound(kSoundDrop, s_cursor.item);
      CursorAttachItemIcon(0);
      s_cursor.item = 0;
      s_cursor.source = 0;
      s_cursor.slot = 0;
      s_cursor.count = 0;
      break;
    case CURSOR_MONEY:
      CursorDetachMoneyIcon();
      // Zeroed before the event, so a listener that asks CursorGetMoney already gets 0 although
      // the kind is still money.
      s_cursor.money = 0;
      GameUIPlayUISound(kCoinSound);
      FrameScript_SignalEvent(EVENT_PLAYER_MONEY);
      break;
    case CURSOR_SPELL:
    case CURSOR_PETSPELL:
      CursorDetachIconTexture();
      s_cursor.spell = 0;
      GameUIPlayUISound(kDropSound);
      break;
    case CURSOR_PETACTION:
      CursorDetachIconTexture();
      s_cursor.petAction = 0;
      GameUIPlayUISound(kDropSound);
      break;
    case CURSOR_MERCHANT:
    case CURSOR_ACTIONBUTTON:
    case CURSOR_INVENTORY:
      // The drop sound needs the display id, so it plays before the id is zeroed.
      GameUIPlayItemSound(kSoundDrop, int32_t(s_cursor.slotDisplayId));
      CursorAttachItemDisplayIcon(0);
      s_cursor.slotValue = 0;
      s_cursor.slotDisplayId = 0;
      s_cursor.slotId = 0;
      GameUIPlayUISound(kDropSound);
      break;
    case CURSOR_MACRO:
      CursorDetachIconTexture();
      s_cursor.macro = 0;
      GameUIPlayUISound(kDropSound);
      break;
    case CURSOR_STABLEPET:
      CursorDetachIconTexture();
      s_cursor.stableSlot = 0;
      GameUIPlayUISound(kDropSound);
      break;
    default: break;
  }
  if (s_cursor.grid) {
    // Mirrors the choice made at pickup: pet spells and pet actions opened the pet bar's grid, the
    // other kinds the action bar's.
    bool pet = kind == CURSOR_PETSPELL || kind == CURSOR_PETACTION;
    FrameScript_SignalEvent(pet ? EVENT_PET_BAR_HIDEGRID : EVENT_ACTIONBAR_HIDEGRID);
    s_cursor.grid = false;
  }
  s_cursor.kind = CURSOR_EMPTY;
  // Signalled on each clear, even when nothing was held.
  FrameScript_SignalEvent(EVENT_CURSOR_UPDATE);
}

void CursorRequestDeleteItem() {
  uint64_t item = CursorGetItemGuid();
  const uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  // The player test comes first because an owner of 0 would otherwise equal an absent player's 0.
  if (!player || GameUIItemOwner(item) != player) return;
  if (GameUIItemFlags(item) & kItemFlagIndestructible) {
    DisplayGameError(kErrorItemCantBeDestroyed);
    return;
  }
  const char* name = GameUIItemName(item);
  // Destroys nothing here; it only asks the scripts to confirm, with the item's name as the
  // argument.
  if (name) FrameScript_SignalEventArgs(EVENT_DELETE_ITEM_CONFIRM, "%s", name);
}

void ItemSetLock(uint64_t item) {
  if (!item) return;
  GameUIItemSetLock(item, true);
  FrameScript_SignalEvent(EVENT_ITEM_LOCK_CHANGED);
}

void ItemClearLock(uint64_t item) {
  if (!item) return;
  GameUIItemSetLock(item, false);
  FrameScript_SignalEvent(EVENT_ITEM_LOCK_CHANGED);
}

// Goes through each inventory slot and, for a slot that holds a container, its contents. It sets
// the locks directly and not through ItemClearLock, so that the scripts get one event at the end
// instead of one per item.
void GameUIUnlockAllItems() {
  const uint32_t slots = GameUIInventorySlotCount();
  for (uint32_t i = 0; i < slots; ++i) {
    uint64_t item = GameUIInventorySlotItem(i);
    GameUIItemSetLock(item, false);
    const uint32_t contents = GameUIContainerSlotCount(item);
    for (uint32_t j = 0; j < contents; ++j) GameUIItemSetLock(GameUIContainerSlotItem(item, j), false);
  }
  FrameScript_SignalEvent(EVENT_ITEM_LOCK_CHANGED);
}

// A right click drops what the cursor holds and returns 1; other buttons, or a click with nothing
// to drop, return 0.
int32_t GameUIOnRootMouseDown(const CMouseEvent& e) {
  if (e.button != MOUSE_BUTTON_RIGHT) return 0;
  const GAMEUIWORLDHOOKS& w = W();
  bool holding = CursorGetItemGuid() || CursorGetSlotValue() || s_cursor.kind == CURSOR_MONEY || CursorGetSpellSlot() ||
                 s_cursor.kind == CURSOR_PETACTION || s_cursor.kind == CURSOR_MACRO ||
                 s_cursor.kind == CURSOR_STABLEPET;
  // A pending item use counts even with an empty cursor, since CursorClear cancels it.
  if (!holding && !(w.playerHasPendingItemUse && w.playerHasPendingItemUse())) return 0;
  CursorClear(true);
  return 1;
}

// Forgets the contents silently: unlike CursorClear it sends no event, plays no sound, detaches no
// icon and releases no item lock.
void CursorContentsReset() { s_cursor = CONTENTS{}; }
