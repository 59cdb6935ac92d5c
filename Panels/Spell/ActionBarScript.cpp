// The action bar's script functions: what a button shows (texture, count,
// cooldown, text, states) and what the player does with it (use, pick up, place).
#include "ActionBarFrame.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameXMLValues.h"
#include "GameUIMacroHooks.h"
#include "GameUISpellHooks.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerMelee.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "SpellBookCast.h"
#include "SpellBookFrame.h"
#include "SpellCast.h"
#include "SpellCooldowns.h"

namespace {

const uint32_t kPathChars = 260;
const uint32_t kIconFolderLookup = 3;
const uint32_t kMainHandSlot = 15;
const int32_t kFormUsableItems = 0x01;
const uint32_t kUnitFlagNoAttack = 0x20000;

// The one buffer of the texture paths the bar builds; valid until the next call.
char s_path[kPathChars];

const char* IconFolder() {
  static const char* s_folder = nullptr;
  if (!s_folder) {
    // Looked up once and kept for later calls. A failed lookup is kept as an empty folder, so it
    // isn't tried again.
    const char* folder = ClientDBGetStringLookup(int32_t(kIconFolderLookup));
    s_folder = folder ? folder : "";
  }
  return s_folder;
}

const char* ItemIconPath(const CGItem_C* item) {
  const char* icon = item ? item->GetInventoryIcon() : nullptr;
  if (!icon) return nullptr;
  const char* folder = IconFolder();
  // The backslash is added only after a folder that has text, so a missing folder gives the bare
  // icon name. The result overwrites the shared buffer, so a caller that keeps it must copy it.
  SStrPrintf(s_path, sizeof(s_path), "%s%s%s", folder, folder[0] ? "\\" : "", icon);
  return s_path;
}

const char* SpellIconPath(int32_t icon) {
  const SpellIconRec* row = g_spellIconDB.GetRecord(icon);
  // A missing row, a null path and a blank path all become null, which the scripts receive as nil.
  return row && row->m_col1 && row->m_col1[0] ? row->m_col1 : nullptr;
}

// The slot argument (1..120 in scripts) as a 0-based slot; false past the bar.
bool SlotArgument(lua_State* L, const char* usage, uint32_t* slot) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double value = FrameScriptApi_ToNumber(L, 1) - 1.0;
  // Checked as a double before the cast, because converting a negative or too large value to
  // uint32_t is undefined; the negated form also turns NaN away. Script slot 120 becomes 119 and
  // passes, 121 becomes 120 and fails, and 1.5 becomes 0.5 and is cut to slot 0.
  if (!(value >= 0.0 && value < double(NUM_ACTION_BUTTONS))) return false;
  *slot = uint32_t(value);
  return true;
}

// A slot past the bar looks the same as an empty one here: both give 0, which matches none of the
// kinds below.
uint32_t SlotCode(lua_State* L, const char* usage) {
  uint32_t slot = 0;
  return SlotArgument(L, usage, &slot) ? ActionBarSlots(slot) : 0;
}

bool IsSpell(uint32_t code) { return code && code < ACTION_BAR_SPELL_LIMIT; }
bool IsMacro(uint32_t code) { return (code & ACTION_BAR_KIND_MASK) == ACTION_BAR_KIND_MACRO; }
bool IsItem(uint32_t code) { return (code & 0x80000000u) && code < 0x90000000u; }

// Searches once with flag 0, without the second search by charges that the use and place paths
// make; the icon and the item's record need just one such item.
CGItem_C* CarriedItem(uint32_t code) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  return player ? player->GetBag()->FindItem(int32_t(code & 0x7FFFFFFFu), 0) : nullptr;
}

// The player's current form's row, null without a form or row.
const SpellShapeshiftFormRec* FormRow() {
  uint32_t form = SpellBookPlayerForm();
  return form ? g_spellShapeshiftFormDB.GetRecord(int32_t(form)) : nullptr;
}

int Script_GetActionTexture(lua_State* L) {
  uint32_t slot = 0;
  bool inBar = SlotArgument(L, "Usage: GetActionTexture(slot)", &slot);
  uint32_t code = inBar ? ActionBarSlots(slot) : 0;
  const char* path = nullptr;
  if (code && ClntObjMgrGetActivePlayerObject()) {
    // Tested before the kinds because the attack action is itself a spell and would otherwise show
    // that spell's own icon.
    if (ActionBarIsAttackAction(slot)) {
      path = ActionBarGetAttackTexture();
    } else if (IsItem(code)) {
      path = ItemIconPath(CarriedItem(code));
    } else if (IsSpell(code)) {
      const SpellRec* rec = g_spellDB.GetRecord(int32_t(code));
      // A toggle that is switched on shows a second icon, from another column, so the button's
      // look changes with its state.
      if (rec) path = SpellIconPath(SpellIsActiveToggle(code) ? rec->m_col109 : rec->m_col108);
    } else if (IsMacro(code)) {
      // The macro's icon path is written into the shared buffer; a blank first character
      // afterwards means there is none.
      GameUIMacroIconPath(int32_t(code & ~ACTION_BAR_KIND_MACRO), s_path, sizeof(s_path));
      path = s_path[0] ? s_path : nullptr;
    }
  }
  FrameScriptApi_PushStringOrNil(L, path);
  return 1;
}

int Script_GetActionCount(lua_State* L) {
  uint32_t code = SlotCode(L, "Usage: GetActionCount(slot)");
  FrameScriptApi_PushNumber(L, IsItem(code) ? ActionBarItemCount(code & 0x7FFFFFFFu) : 0.0);
  return 1;
}

int Script_GetActionCooldown(lua_State* L) {
  uint32_t slot = 0, start = 0, duration = 0;
  int32_t enabled = 0;
  if (SlotArgument(L, "Usage: GetActionCooldown(slot)", &slot)) ActionBarGetCooldown(slot, &start, &duration, &enabled);
  // Milliseconds become seconds for the scripts: a duration of 1500 is pushed as 1.5. A slot past
  // the bar pushes three zeros.
  FrameScriptApi_PushNumber(L, start * 0.001);
  FrameScriptApi_PushNumber(L, duration * 0.001);
  FrameScriptApi_PushNumber(L, enabled ? 1.0 : 0.0);
  return 3;
}

int Script_GetActionText(lua_State* L) {
  uint32_t code = SlotCode(L, "Usage: GetActionText(slot)");
  const char* name = nullptr;
  // The hook may be unset, in which case the text is nil, as it is for spells and items.
  if (IsMacro(code) && GameUIMacros().name) name = GameUIMacros().name(int32_t(code & ~ACTION_BAR_KIND_MACRO));
  FrameScriptApi_PushStringOrNil(L, name);
  return 1;
}

int Script_HasAction(lua_State* L) {
  FrameScriptApi_PushFlag(L, SlotCode(L, "Usage: HasAction(slot)") != 0);
  return 1;
}

// An optional switch: read only when it is a string (numbers count as strings).
bool Switch(lua_State* L, int index, bool fallback) {
  if (!FrameScriptApi_IsString(L, index)) return fallback;
  return FrameXML_StringToBool(FrameScriptApi_ToString(L, index));
}

int Script_UseAction(lua_State* L) {
  uint32_t slot = 0;
  if (!SlotArgument(L, "Usage: UseAction(slot, [checkCursor])", &slot)) return 0;
  // Left out, checkCursor is true and onSelf false, so a plain UseAction(5) with a spell on the
  // cursor places it in slot 4 rather than using what is there.
  ActionBarUseAction(slot, Switch(L, 2, true), Switch(L, 3, false));
  return 0;
}

int Script_PickupAction(lua_State* L) {
  uint32_t slot = 0;
  if (SlotArgument(L, "Usage: PickupAction(slot)", &slot)) ActionBarPickupAction(slot);
  return 0;
}

int Script_PlaceAction(lua_State* L) {
  uint32_t slot = 0;
  if (SlotArgument(L, "Usage: PlaceAction(slot)", &slot)) ActionBarPlaceAction(slot);
  return 0;
}

int Script_IsAttackAction(lua_State* L) {
  uint32_t slot = 0;
  FrameScriptApi_PushFlag(L, SlotArgument(L, "Usage: IsAttackAction(slot)", &slot) && ActionBarIsAttackAction(slot));
  return 1;
}

int Script_IsCurrentAction(lua_State* L) {
  uint32_t slot = 0;
  bool inBar = SlotArgument(L, "Usage: IsCurrentAction(slot)", &slot);
  uint32_t code = inBar ? ActionBarSlots(slot) : 0;
  bool current = false;
  if (IsItem(code)) {
    uint64_t guid = SpellGetCurrentCastItem();
    CGObject_C* used = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
    // Entries are compared, not guids, so a button counts as current whichever of several equal
    // items is being used.
    current = used && used->m_obj[OBJECT_FIELD_ENTRY] == (code & 0x7FFFFFFFu);
  } else if (ActionBarIsAttackAction(slot)) {
    current = ClntObjMgrGetActivePlayerObject() && PlayerIsAttacking();
  } else if (IsSpell(code)) {
    const GAMEUISPELLHOOKS& h = GameUISpell();
    // A spell is current while it is being cast and also while it waits for its target.
    current = (h.currentCastId && h.currentCastId() == code) || (h.targetingSpellId && h.targetingSpellId() == code);
    int32_t form = SpellShapeshiftAuraForm(g_spellDB.GetRecord(int32_t(code)));
    // A shapeshift spell stays current as long as the player is in its form. The test for a
    // nonzero form keeps ordinary spells from matching a player who is in no form, where both
    // sides would be 0.
    current = current || (form && SpellBookPlayerForm() == uint32_t(form));
  }
  FrameScriptApi_PushFlag(L, current);
  return 1;
}

int Script_IsAutoRepeatAction(lua_State* L) {
  uint32_t code = SlotCode(L, "Usage: IsAutorepeatAction(slot)");
  const GAMEUISPELLHOOKS& h = GameUISpell();
  // IsSpell rejects code 0, so an empty slot can't match an auto-repeat id of 0.
  FrameScriptApi_PushFlag(L, IsSpell(code) && h.autoRepeatSpellId && h.autoRepeatSpellId() == code);
  return 1;
}

// Goes from cooldown to form: a held or running cooldown rules the item out, and what remains
// depends on the player's form. With no item in the bags the cooldown checks are passed over and
// the form alone decides.
bool ItemUsable(uint32_t code) {
  CGItem_C* item = CarriedItem(code);
  if (item && ItemIsCooldownHeld(code & 0x7FFFFFFFu)) return false;
  if (item && item->GetRecord()) {
    uint32_t duration = 0, start = 0;
    int32_t enabled = 0;
    ItemGetCooldown(code & 0x7FFFFFFFu, &duration, &start, &enabled);
    if (duration) return false;
  }
  const SpellShapeshiftFormRec* row = FormRow();
  // No form means usable. In a form the row's 0x01 bit must be set: a value of 0x05 allows items,
  // 0x04 doesn't.
  return !row || (row->m_col11 & kFormUsableItems);
}

int Script_IsUsableAction(lua_State* L) {
  uint32_t slot = 0;
  bool inBar = SlotArgument(L, "Usage: IsUsableAction(slot)", &slot);
  uint32_t code = inBar ? ActionBarSlots(slot) : 0;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // lacksPower can turn true only through SpellBookPlayerCanCast, so it stays false for macros,
  // items, the attack and active toggles.
  bool usable = false, lacksPower = false;
  // Macros are reported usable without a look at their content. The attack comes before the
  // general spell branch because it depends on a unit flag, not on the casting checks; an active
  // toggle is usable because using it cancels the aura.
  if (player && code) {
    if (IsMacro(code))
      usable = true;
    else if (IsItem(code))
      usable = ItemUsable(code);
    else if (ActionBarIsAttackAction(slot))
      usable = !(player->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagNoAttack);
    else if (IsSpell(code))
      usable = SpellIsActiveToggle(code) || SpellBookPlayerCanCast(g_spellDB.GetRecord(int32_t(code)), &lacksPower);
  }
  FrameScriptApi_PushFlag(L, usable);
  FrameScriptApi_PushFlag(L, lacksPower);
  return 2;
}

int Script_GetBonusBarOffset(lua_State* L) {
  FrameScriptApi_PushNumber(L, ActionBarGetBonusBarOffset());
  return 1;
}

int Script_ChangeActionBarPage(lua_State*) {
  // No page number is kept or passed here; the call only fires the event.
  FrameScript_SignalEvent(EVENT_ACTIONBAR_PAGE_CHANGED);
  return 0;
}

const FrameScript_Method s_functions[] = {
    {"GetActionTexture", Script_GetActionTexture},
    {"GetActionCount", Script_GetActionCount},
    {"GetActionCooldown", Script_GetActionCooldown},
    {"GetActionText", Script_GetActionText},
    {"HasAction", Script_HasAction},
    {"UseAction", Script_UseAction},
    {"PickupAction", Script_PickupAction},
    {"PlaceAction", Script_PlaceAction},
    {"IsAttackAction", Script_IsAttackAction},
    {"IsCurrentAction", Script_IsCurrentAction},
    {"IsAutoRepeatAction", Script_IsAutoRepeatAction},
    {"IsUsableAction", Script_IsUsableAction},
    {"GetBonusBarOffset", Script_GetBonusBarOffset},
    {"ChangeActionBarPage", Script_ChangeActionBarPage},
};
// Registering and unregistering both walk this table, so a new row covers both; the count here
// must be raised along with it or the build stops.
static_assert(sizeof(s_functions) / sizeof(s_functions[0]) == 14, "the action bar's 14 functions");

}  // namespace

const char* ActionBarGetAttackTexture() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player) return nullptr;
  const SpellShapeshiftFormRec* row = FormRow();
  // The first source with an icon wins: form, then main hand, then the fixed reset icon. A column
  // value of 0 means the form has no icon of its own. Only the weapon's path lies in the shared
  // buffer; the others point to a database row or a literal.
  if (const char* formIcon = row && row->m_col13 ? SpellIconPath(row->m_col13) : nullptr) return formIcon;
  const char* weapon = ItemIconPath(player->GetBag()->GetItemInSlot(int32_t(kMainHandSlot)));
  return weapon ? weapon : "Interface\\Buttons\\Spell-Reset";
}

void ActionBarFrameRegisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_RegisterFunction(f.name, f.method);
}

void ActionBarFrameUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : s_functions) FrameScript_UnregisterFunction(f.name);
}
