/*
 * Keeps one code per action button and carries out what happens to a button: filling, clearing,
 * using, picking up and placing. The top bits of a code tell its kind, and the small tests on them
 * steer the rest of the work. A change is written to the shared array first and then passed to
 * ActionBarSlotChanged, which reads the array to tell the server and fires the script event. The
 * cursor is the other end of a swap: a placed code is worked out from it before the button's old
 * content takes its place there.
 */
#include "ActionBarFrame.h"

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "ClientDBRecords.h"
#include "CursorContents.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIMacroHooks.h"
#include "GameUIServices.h"
#include "GameUISpellHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "ScriptEventIds.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"
#include "SpellCooldowns.h"

namespace {

const uint32_t kErrPassiveAbility = 146;
const int32_t kAttributePassive = 0x40;
const int32_t kEffectAttack = 78;
// Bag search flag for items counted by their charges.
const uint32_t kFindByCharges = 32;

struct ACTIONBARSTATE {
  uint32_t codes[NUM_ACTION_BUTTONS];
  int32_t bonusBarOffset;
};
ACTIONBARSTATE s_bar;

bool IsSpell(uint32_t code) { return code && code < ACTION_BAR_SPELL_LIMIT; }
bool IsMacro(uint32_t code) { return (code & ACTION_BAR_KIND_MASK) == ACTION_BAR_KIND_MACRO; }
// Accepts a top nibble of exactly 8: 0x80000019 is item 25, while 0x90000000 and above is no known
// kind and is neither used nor picked up.
bool IsItem(uint32_t code) { return (code & 0x80000000u) && code < 0x90000000u; }

const CGBag_C* PlayerBag() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  return player ? player->GetBag() : nullptr;
}

// 0 and -1 both mean an item without charges, as does a null item or a missing record; other
// values, negative ones included, count as charges.
bool HasCharges(const CGItem_C* item) {
  const ItemStats_C* rec = item ? item->GetRecord() : nullptr;
  int32_t charges = rec ? int32_t(rec->m_spell[2][0]) : 0;
  return charges != 0 && charges != -1;
}

CGItem_C* FindCarried(uint32_t item) {
  const CGBag_C* bag = PlayerBag();
  CGItem_C* found = bag ? bag->FindItem(int32_t(item), 0) : nullptr;
  // An item with charges is searched for again by charges, and that second result stands even when
  // it is null.
  if (found && HasCharges(found)) found = bag->FindItem(int32_t(item), kFindByCharges);
  return found;
}

// Reads the code from s_bar, so the slot must be written before this runs; an emptied slot goes
// out as code 0. The slot fits its single byte because it is below 120.
void Send(uint32_t slot) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_SET_ACTION_BUTTON)).Put8(uint8_t(slot)).Put32(s_bar.codes[slot]);
  msg.Finalize();
  GameUISend(&msg);
}

// The slot's old content goes onto the cursor.
void PickupCode(uint32_t code, uint32_t slot) {
  if (IsSpell(code)) {
    CursorPickupSpell(code, false);
  } else if (IsMacro(code)) {
    CursorPickupMacro(code & ~ACTION_BAR_KIND_MACRO);
  } else if (IsItem(code)) {
    if (CGItem_C* item = FindCarried(code & 0x7FFFFFFFu))
      CursorPickupSlot(code & 0x7FFFFFFFu, item->GetDisplayID(), slot, CURSOR_ACTIONBUTTON);
    else
      CursorClear(true);
  } else {
    // An empty slot's code 0 ends here too, so placing onto an empty button leaves the cursor
    // empty.
    CursorClear(true);
  }
}

// The cursor holds something a button can take.
bool CursorHoldsAction() {
  uint32_t kind = CursorGetKind();
  return kind == CURSOR_SPELL || kind == CURSOR_ITEM || kind == CURSOR_MACRO ||
         (kind == CURSOR_ACTIONBUTTON && CursorGetSlotValue());
}

void Cast(uint32_t spell, bool onSelf) {
  const GAMEUISPELLHOOKS& h = GameUISpell();
  // Target 0 stands for no chosen target. The fallback hook takes no target, so a self cast is
  // dropped rather than sent through it.
  uint64_t target = onSelf ? ClntObjMgrGetActivePlayer() : 0;
  if (h.castSpellAt)
    h.castSpellAt(spell, target);
  else if (!onSelf && h.castSpell)
    h.castSpell(spell);
}

}  // namespace

void ActionBarFrameInitialize() {
  for (uint32_t& code : s_bar.codes) code = 0;
  s_bar.bonusBarOffset = 0;
}

void ActionBarFrameEnterWorld() { ActionBarUpdateBonusBar(); }

void ActionBarSetActionFromServer(uint32_t slot, uint32_t code, bool send) {
  if (slot >= NUM_ACTION_BUTTONS) return;
  // Emptied first, so an item the player doesn't carry leaves 0 behind; the event still fires, and
  // with send the server gets that 0.
  s_bar.codes[slot] = 0;
  if (!IsItem(code) || FindCarried(code & 0x7FFFFFFFu)) s_bar.codes[slot] = code;
  ActionBarSlotChanged(slot, send);
}

void ActionBarSlotChanged(uint32_t slot, bool send) {
  BRASK_ASSERT(slot < NUM_ACTION_BUTTONS);
  if (send) Send(slot);
  FrameScript_SignalEventArgs(EVENT_ACTIONBAR_SLOT_CHANGED, "%d", int32_t(slot + 1));
}

void ActionBarClearSlot(uint32_t slot) {
  BRASK_ASSERT(slot < NUM_ACTION_BUTTONS);
  s_bar.codes[slot] = 0;
  ActionBarSlotChanged(slot, true);
}

void ActionBarRemoveSpell(uint32_t spell) {
  // Without the test for 0, a spell id of 0 would match and clear every empty slot.
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot)
    if (spell && s_bar.codes[slot] == spell) ActionBarClearSlot(slot);
}

void ActionBarReplaceSpell(uint32_t oldSpell, uint32_t newSpell) {
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot) {
    if (!oldSpell || s_bar.codes[slot] != oldSpell) continue;
    ActionBarClearSlot(slot);
    ActionBarSetActionFromServer(slot, newSpell, true);
  }
}

uint32_t ActionBarItemCount(uint32_t item) {
  const CGBag_C* bag = PlayerBag();
  CGItem_C* found = bag ? bag->FindItem(int32_t(item), 0) : nullptr;
  if (!found) return 0;
  // The one item found decides for the whole count whether charges or pieces are added up.
  return HasCharges(found) ? bag->CountItemCharges(int32_t(item), 0) : bag->CountItems(int32_t(item), 0);
}

void ActionBarUpdateItemCount(uint32_t item) {
  uint32_t code = ACTION_BAR_KIND_ITEM | item;
  uint32_t count = ActionBarItemCount(item);
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot) {
    if (s_bar.codes[slot] != code) continue;
    // Only a cleared slot is reported to the server; a new count leaves the code as it was, so the
    // scripts alone are told.
    if (count < 1)
      ActionBarClearSlot(slot);
    else
      ActionBarSlotChanged(slot, false);
  }
}

void ActionBarMacroChanged(uint32_t macro) {
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot)
    if (s_bar.codes[slot] == (ACTION_BAR_KIND_MACRO | macro)) return ActionBarSlotChanged(slot, false);
}

void ActionBarMacroDeleted(uint32_t macro) {
  for (uint32_t slot = 0; slot < NUM_ACTION_BUTTONS; ++slot)
    if (s_bar.codes[slot] == (ACTION_BAR_KIND_MACRO | macro)) return ActionBarClearSlot(slot);
}

void ActionBarUpdateBonusBar() {
  uint32_t form = SpellBookPlayerForm();
  const SpellShapeshiftFormRec* row = form ? g_spellShapeshiftFormDB.GetRecord(int32_t(form)) : nullptr;
  // Without a form, or without a row for it, the offset falls back to 0. The event fires even when
  // the offset stays the same.
  s_bar.bonusBarOffset = row ? row->m_col1 : 0;
  FrameScript_SignalEvent(EVENT_UPDATE_BONUS_ACTIONBAR);
}

int32_t ActionBarGetBonusBarOffset() { return s_bar.bonusBarOffset; }

void ActionBarUseAction(uint32_t slot, bool checkCursor, bool onSelf) {
  BRASK_ASSERT(slot < NUM_ACTION_BUTTONS);
  if (!SpellBookIsPlayerAction()) return;
  if (checkCursor && CursorHoldsAction()) return ActionBarPlaceAction(slot);
  uint32_t code = s_bar.codes[slot];
  if (!code) return;
  if (IsItem(code)) {
    if (CGItem_C* item = FindCarried(code & 0x7FFFFFFFu)) item->Use();
  } else if (IsMacro(code)) {
    if (GameUIMacros().run) GameUIMacros().run(int32_t(code & ~ACTION_BAR_KIND_MACRO));
  } else if (IsSpell(code)) {
    const GAMEUISPELLHOOKS& h = GameUISpell();
    // The order matters: an active toggle is switched off, a spell already waiting for its target
    // leaves targeting mode, and only otherwise is the spell cast. A second press therefore undoes
    // the first instead of casting again.
    if (SpellIsActiveToggle(code)) {
      if (h.cancelAura) h.cancelAura(code);
    } else if (h.targetingSpellId && h.targetingSpellId() == code) {
      if (h.stopTargetingMode) h.stopTargetingMode();
    } else {
      Cast(code, onSelf);
    }
  }
}

void ActionBarPickupAction(uint32_t slot) {
  BRASK_ASSERT(slot < NUM_ACTION_BUTTONS);
  if (CursorHoldsAction()) return ActionBarPlaceAction(slot);
  uint32_t code = s_bar.codes[slot];
  if (!code) return;
  // The cursor takes the content before the slot is cleared; the clear then sends 0 to the server.
  PickupCode(code, slot);
  ActionBarClearSlot(slot);
}

void ActionBarPlaceAction(uint32_t slot) {
  BRASK_ASSERT(slot < NUM_ACTION_BUTTONS);
  uint32_t spell = CursorGetKind() == CURSOR_SPELL ? CursorGetSpellSlot() : 0;
  uint32_t item = CursorGetKind() == CURSOR_ACTIONBUTTON ? CursorGetSlotValue() : 0;
  // A held item is known by its guid and must be resolved to its entry id, while an item dragged
  // from a button already gives the id.
  if (!item && CursorGetKind() == CURSOR_ITEM) {
    CGObject_C* held = ClntObjMgrObjectPtr(CursorGetItemGuid(), __FILE__, __LINE__);
    item = held ? held->m_obj[OBJECT_FIELD_ENTRY] : 0;
  }
  // Spell, item and macro are all read before PickupCode runs, since that call replaces what the
  // cursor holds.
  uint32_t macro = CursorGetMacro();
  uint32_t old = s_bar.codes[slot];
  uint32_t code = 0;
  // A spell wins over an item and an item over a macro. Refusals return with the slot untouched,
  // and dropping a code on the button that already has it just empties the cursor.
  if (int32_t(spell) >= 1) {
    const SpellRec* rec = g_spellDB.GetRecord(int32_t(spell));
    if (!rec) return;
    if (rec->m_col5 & kAttributePassive) return DisplayGameError(kErrPassiveAbility);
    if (old == spell) return CursorClearSpell();
    code = spell;
  } else if (int32_t(item) <= 0) {
    if (!macro) return;
    code = ACTION_BAR_KIND_MACRO | macro;
    if (old == code) return CursorClear(true);
  } else {
    CGItem_C* carried = FindCarried(item);
    if (!carried || !carried->HasUseSpell()) return;
    code = ACTION_BAR_KIND_ITEM | item;
    if (old == code) return CursorClear(true);
  }
  // Swaps the two: the old content goes to the cursor, or the cursor is cleared when the slot was
  // empty, and then the new code is stored and sent.
  PickupCode(old, slot);
  s_bar.codes[slot] = code;
  ActionBarSlotChanged(slot, true);
}

uint32_t ActionBarSlots(uint32_t slot) { return slot < NUM_ACTION_BUTTONS ? s_bar.codes[slot] : 0; }

bool ActionBarIsAttackAction(uint32_t slot) {
  uint32_t code = ActionBarSlots(slot);
  const SpellRec* spell = IsSpell(code) ? g_spellDB.GetRecord(int32_t(code)) : nullptr;
  return spell && spell->m_col56[0] == kEffectAttack;
}

void ActionBarGetCooldown(uint32_t slot, uint32_t* start, uint32_t* duration, int32_t* enabled) {
  *start = 0;
  *duration = 0;
  *enabled = 0;
  // The cooldown calls take duration before start, the reverse of this function's own parameters.
  uint32_t code = ActionBarSlots(slot);
  if (IsSpell(code))
    SpellGetCooldown(code, false, duration, start, enabled);
  else if (IsItem(code))
    ItemGetCooldown(code & 0x7FFFFFFFu, duration, start, enabled);
}
