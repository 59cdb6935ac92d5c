// The cursor, the items it carries, equipping and money.
#include <cctype>
#include <cstdint>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "FrameScriptApi.h"
#include "GameErrors.h"
#include "GameUIItem.h"
#include "GameUIPlayerState.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "Loot/Loot.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptActionHooks.h"
#include "ScriptActions.h"

using namespace scriptaction;

namespace {

const uint32_t kErrItemCantBeDestroyed = 322;
const uint32_t kItemFlagCantBeDestroyed = 0x20;
const uint32_t kInspectCursor = 6;

struct CURSORNAME {
  const char* name;
  uint32_t kind;
};
// The mode of each error cursor is that of its plain cursor plus 15. Names are matched without
// regard to case.
const CURSORNAME kCursorNames[] = {
    {"POINT_CURSOR", 0},        {"CAST_CURSOR", 1},        {"BUY_CURSOR", 2},        {"ATTACK_CURSOR", 3},
    {"POINT_ERROR_CURSOR", 15}, {"CAST_ERROR_CURSOR", 16}, {"BUY_ERROR_CURSOR", 17}, {"ATTACK_ERROR_CURSOR", 18},
};

// Reads a decimal count at text, saturating at 2^32 - 1; false when no digit starts it.
bool ReadCount(const char*& text, uint64_t* count) {
  // The cast matters: a plain char above 127 may be negative, which isdigit does not accept.
  if (!isdigit(static_cast<unsigned char>(*text))) return false;
  uint64_t value = 0;
  for (; isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + uint64_t(*text - '0');
    // Clamping after each digit keeps value below 2^32 before the next multiplication, so the
    // 64-bit arithmetic cannot wrap however long the text is.
    if (value > UINT32_MAX) value = UINT32_MAX;
  }
  while (isspace(static_cast<unsigned char>(*text))) ++text;
  *count = value;
  return true;
}

}  // namespace

// The copper of a "gold silver copper" text: up to three counts fill the coins
// from the right. Counts and the sum saturate at 2^32 - 1 rather than wrap, so a
// huge text never splits off a small amount.
uint32_t ScriptSplitMoneyCopper(const char* text) {
  uint64_t counts[3] = {};
  int read = 0;
  while (read < 3 && ReadCount(text, &counts[read])) ++read;
  static const uint64_t kCoinValue[3] = {10000, 100, 1};  // gold, silver, copper
  uint64_t total = 0;
  for (int i = 0; i < read; ++i) {
    // The offset 3 - read lines the last count up with copper. "5 20" reads two counts, so 5 takes
    // the value 100 and 20 the value 1, giving 520. "1 2 3" gives 10000 + 200 + 3 = 10203.
    total += counts[i] * kCoinValue[3 - read + i];
    if (total > UINT32_MAX) return UINT32_MAX;
  }
  return uint32_t(total);
}

int Script_SetCursor(lua_State* L) {
  const char* name = String(L, 1, SCRIPTUSAGE_SETCURSOR);
  for (const CURSORNAME& c : kCursorNames) {
    if (!SStrCmpI(name, c.name)) {
      CursorSetMode(c.kind);
      return 0;
    }
  }
  // An unknown cursor name raises the same usage error as a missing one.
  ScriptUsageError(L, SCRIPTUSAGE_SETCURSOR);
  return 0;
}

int Script_ShowInspectCursor(lua_State*) {
  CursorSetMode(kInspectCursor);
  return 0;
}

int Script_ResetCursor(lua_State*) {
  CursorResetMode(0);
  return 0;
}

int Script_CursorHasItem(lua_State* L) {
  uint32_t kind = CursorGetKind();
  // Two cursor kinds count as carrying an item; testing only one would miss the other.
  return FrameScriptApi_PushFlag(L, kind == CURSOR_ITEM || kind == CURSOR_INVENTORY);
}

int Script_CursorHasSpell(lua_State* L) { return FrameScriptApi_PushFlag(L, CursorGetKind() == CURSOR_SPELL); }

int Script_CursorHasMoney(lua_State* L) { return FrameScriptApi_PushFlag(L, CursorGetKind() == CURSOR_MONEY); }

int Script_GetCursorMoney(lua_State* L) { return Number(L, CursorGetMoney()); }

int Script_DropCursorMoney(lua_State*) {
  // The kind is checked first so that an item or spell on the cursor is left alone.
  if (CursorGetKind() == CURSOR_MONEY) CursorPickupMoney(0);
  return 0;
}

int Script_PickupPlayerMoney(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) ScriptUsageError(L, SCRIPTUSAGE_PICKUPPLAYERMONEY);
  uint32_t amount = FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!amount || !player) return 0;
  // The player must carry at least the amount. With 500 copper, 500 is picked up, while 501 leaves
  // the cursor unchanged and shows no error.
  if (LevelWord(player, SCRIPTACTION_LEVEL_PLAYER, SCRIPTACTION_PLAYERWORD_COINAGE) >= amount)
    CursorPickupMoney(amount);
  return 0;
}

int Script_EquipCursorItem(lua_State* L) {
  int32_t slot = Int(L, 1, SCRIPTUSAGE_EQUIPCURSORITEM);
  uint64_t item = 0, source = 0;
  uint32_t sourceSlot = 0;
  CursorGetItem(&item, &source, &sourceSlot);
  // The call above supplies the source and its slot; the item itself is taken from
  // CursorGetItemGuid, and a zero there ends the row.
  item = CursorGetItemGuid();
  if (!item || !ClntObjMgrGetActivePlayerIfPresent()) return 0;
  const SCRIPTACTIONHOOKS& a = ScriptActions();
  // 255 and -1 both mean automatic equipping. Other negative slots match neither branch and do
  // nothing, so the cast to unsigned below never sees a negative number.
  if (slot == 255 || slot == -1) {
    if (a.autoEquipCursorItem) a.autoEquipCursorItem(true);
  } else if (slot >= 0 && a.placeCursorItem) {
    a.placeCursorItem(item, source, sourceSlot, uint32_t(slot), true);
  }
  return 0;
}

int Script_AutoEquipCursorItem(lua_State*) {
  // Passes false for skipConfirmation, where Script_EquipCursorItem passes true.
  if (ClntObjMgrGetActivePlayerIfPresent() && ScriptActions().autoEquipCursorItem)
    ScriptActions().autoEquipCursorItem(false);
  return 0;
}

int Script_DeleteCursorItem(lua_State*) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  uint64_t item = 0, source = 0;
  uint32_t sourceSlot = 0;
  CursorGetItem(&item, &source, &sourceSlot);
  item = CursorGetItemGuid();
  if (!player || !item) return 0;
  CGPlayer_C* self = ClntObjMgrGetActivePlayerObject();
  // The message names the container by a byte, not a GUID. Without a player object that byte is
  // 255.
  uint8_t container = self ? self->FindContainerIndex(source) : 255;
  // Tested before anything is sent or cleared, so a refused item stays on the cursor.
  if (GameUIItemFlags(item) & kItemFlagCantBeDestroyed) {
    DisplayGameError(kErrItemCantBeDestroyed);
    return 0;
  }
  CDataStore msg;
  // The count must be read here, while the cursor still holds the item; CursorClear comes later.
  msg.Put32(uint32_t(CMSG_DESTROYITEM)).Put8(container).Put8(uint8_t(sourceSlot)).Put32(CursorGetItemCount());
  msg.Finalize();
  GameUISend(&msg);
  CursorClear(true);
  // Works from the GUID saved above, since the cursor has already been cleared.
  ItemSetLock(item);
  return 0;
}

namespace {
// Serves both the equip and the cancel row, which differ in usage text and answer. The argument is
// checked first, so a bad one raises its error even with no active player; a negative index is
// ignored.
int ResolvePending(lua_State* L, SCRIPTUSAGE usage, bool accept) {
  int32_t index = Int(L, 1, usage);
  if (index >= 0 && ClntObjMgrGetActivePlayerIfPresent() && ScriptActions().resolvePendingEquip)
    ScriptActions().resolvePendingEquip(uint32_t(index), accept);
  return 0;
}
}  // namespace

int Script_EquipPendingItem(lua_State* L) { return ResolvePending(L, SCRIPTUSAGE_EQUIPPENDINGITEM, true); }

int Script_CancelPendingEquip(lua_State* L) { return ResolvePending(L, SCRIPTUSAGE_CANCELPENDINGEQUIP, false); }

int Script_ConfirmBindOnUse(lua_State*) {
  ConfirmBindOnUse();
  return 0;
}

int Script_ReplaceEnchant(lua_State*) {
  uint64_t item = GameUIGetEnchantItem();
  // The stored item may have gone since it was noted, so it must still be present. Its GUID goes
  // through the same hook as a cast at a unit.
  if (item && Present(item) && GameUIWorld().spellCastAtUnit) GameUIWorld().spellCastAtUnit(item);
  return 0;
}

int Script_ReplaceTradeEnchant(lua_State*) {
  if (ScriptActions().replaceTradeEnchant) ScriptActions().replaceTradeEnchant();
  return 0;
}

int Script_GetCoinIcon(lua_State* L) {
  int32_t amount = Int(L, 1, SCRIPTUSAGE_GETCOINICON);
  char path[260];
  MoneyGetCoinIcon(amount, path, sizeof(path));
  return Text(L, path);
}

int Script_SplitMoney(lua_State* L) {
  const char* text = String(L, 1, SCRIPTUSAGE_SPLITMONEY);
  uint32_t copper = ScriptSplitMoneyCopper(text);
  // Zero covers text with no leading digit as well as "0 0 0". The error must be raised before msg
  // exists, because its long jump would skip the destructor.
  if (!copper) ScriptUsageError(L, SCRIPTUSAGE_SPLITMONEY);
  CDataStore msg;
  msg.Put32(uint32_t(MSG_SPLIT_MONEY)).Put32(copper);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}
