// The paper doll's 16 script functions: slot names, the item in a unit's
// inventory slot, the cursor's moves between slots and bags, and the guild.
#include <cstdio>

#include "CGBag_C.h"
#include "CGItem_C.h"
#include "CSimpleTexture.h"
#include "Cursor/Cursor.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBGuildRecord.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameScriptObject.h"
#include "GameUITooltipHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PaperDollInfoFrame.h"
#include "PlayerInventory.h"
#include "PlayerWords.h"
#include "Portrait/Portrait.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "SpellCooldowns.h"
#include "SpellTargeting.h"

namespace {

// Size of the buffers IconPath fills. The length is not passed along, so a caller must hand over a
// buffer of at least this many characters.
const uint32_t kIconChars = 260;
const uint32_t kItemClassQuiver = 11;
const uint32_t kCursorSell = 2;
const uint32_t kItemFlagHiddenEnchant = 0x2000;
const uint32_t kStringLookupIcons = 3;

// A script slot (0..23 or 40..69) as an internal slot; false for anything else.
bool ScriptSlot(lua_State* L, int index, int32_t* slot) {
  if (!FrameScriptApi_IsNumber(L, index)) return false;
  const int32_t s = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
  // Script numbers 24 to 39 are refused because they would land on 23 to 38, the backpack's own
  // slots. Script 0 gives -1, the ammo slot, and 40 to 69 give 39 to 68, the bank and its bags.
  if (!((s >= 0 && s <= 23) || (s >= 40 && s <= 69))) return false;
  *slot = s - 1;
  return true;
}

// Relies on FrameScriptApi_Error not returning; otherwise a refused argument would come back as 0,
// which is a valid internal slot.
int32_t CheckedSlot(lua_State* L, int index, const char* invalid) {
  int32_t slot = 0;
  if (!ScriptSlot(L, index, &slot)) FrameScriptApi_Error(L, "%s", invalid);
  return slot;
}

// unit, slot arguments: the usage error unless a string and a number, then the
// slot check.
int32_t UnitSlotArgs(lua_State* L, const char* usage, const char* invalid) {
  // The types are tested first, so a wrong type gives the usage text and a number out of range
  // gives the slot text.
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2)) FrameScriptApi_Error(L, "%s", usage);
  return CheckedSlot(L, 2, invalid);
}

// A name that finds no unit and a unit that is not a player both give null, which the callers
// answer like an empty slot instead of raising an error. The type test is also what permits the
// cast to CGPlayer_C in Script_GetGuildInfo.
CGObject_C* PlayerUnit(lua_State* L, int index) {
  CGObject_C* unit = GetUnitFromName(FrameScriptApi_ToString(L, index));
  return unit && unit->IsA(TYPEMASK_PLAYER) ? unit : nullptr;
}

// Ammunition id and count are kept for the active player only, so every answer about the ammo slot
// of a unit is gated on this.
bool IsActivePlayer(const CGObject_C* unit) { return unit && unit->GetGUID() == ClntObjMgrGetActivePlayer(); }

// Slot -1 gives null here, so a function with an answer for the ammo slot must branch on
// PAPERDOLL_AMMO before it calls. A null unit or one without a bag gives null as well.
CGItem_C* UnitItem(CGObject_C* unit, int32_t slot) {
  return unit && slot >= 0 && unit->GetBag() ? unit->GetBag()->GetItemInSlot(slot) : nullptr;
}

// The active player's ammunition record while the player carries any of it.
const ItemStats_C* AmmoRecord(const CGObject_C* unit, DBCACHECALLBACKFUNC arrived) {
  // With a count of 0 the record is not asked for, so a player whose ammo id is still set but who
  // has run out gets neither an icon nor a quality.
  if (!IsActivePlayer(unit) || !PaperDollAmmoCount()) return nullptr;
  const uint64_t guid = unit->GetGUID();
  return g_itemCache.GetRecord(int32_t(PaperDollAmmoId()), &guid, arrived, 0);
}

// Called for an ammunition record that SlotIcon asked for. The event makes scripts query the slot
// again, so an icon first answered with nil can be filled in.
int32_t OnAmmoRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  FrameScript_SignalEventArgs(EVENT_UNIT_INVENTORY_CHANGED, "%s", "player");
  return 1;
}

// Folder "A" and icon "B" give A\B; without a folder the result is plain B, with no leading
// backslash. A path too long for the buffer is cut but still terminated.
void IconPath(const char* icon, char* out) {
  const char* folder = ClientDBGetStringLookup(int32_t(kStringLookupIcons));
  if (!folder) folder = "";
  snprintf(out, kIconChars, "%s%s%s", folder, *folder ? "\\" : "", icon ? icon : "");
}

// The icon of the slot's item, or of the ammunition for slot -1; false for none.
bool SlotIcon(CGObject_C* unit, int32_t slot, char* out) {
  if (slot == PAPERDOLL_AMMO) {
    // The ammo slot has no item object to ask, so the icon is derived from the item record
    // instead, and OnAmmoRecord is passed to refresh the scripts later.
    const ItemStats_C* record = AmmoRecord(unit, OnAmmoRecord);
    if (!record) return false;
    IconPath(ItemGetInventoryIcon(record->m_values[0]), out);
    return true;
  }
  CGItem_C* item = UnitItem(unit, slot);
  if (!item) return false;
  IconPath(item->GetInventoryIcon(), out);
  return true;
}

int Script_GetInventorySlotInfo(lua_State* L) {
  const char* invalid = "Invalid inventory slot in GetInventorySlotInfo";
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", invalid);
  const char* name = FrameScriptApi_ToString(L, 1);
  for (int32_t i = 0; i < g_paperDollItemFrameDB.GetNumRecords(); ++i) {
    const PaperDollItemFrameRec* row = g_paperDollItemFrameDB.GetRecordByIndex(i);
    // A row without a name is passed over before the compare, which needs a string. Case does not
    // matter, and the first match in table order wins.
    if (!row->m_col0 || SStrCmpI(row->m_col0, name, SSTR_UNBOUNDED)) continue;
    // The slot number is taken from the table as it stands, without the minus 1 of ScriptSlot. A
    // null m_col1 becomes an empty string, so scripts get a string as the second value.
    FrameScriptApi_PushNumber(L, row->m_col2);
    FrameScriptApi_PushString(L, row->m_col1 ? row->m_col1 : "");
    return 2;
  }
  // Reached when no row matched. The function has no return after this call, which works only
  // because the call does not come back.
  FrameScriptApi_Error(L, "%s", invalid);
}

int Script_GetInventoryItemTexture(lua_State* L) {
  const int32_t slot = UnitSlotArgs(L, "Usage: GetInventoryItemTexture(unit, slot)",
                                    "Invalid inventory slot in GetInventoryItemTexture");
  char icon[kIconChars];
  if (SlotIcon(PlayerUnit(L, 1), slot, icon))
    FrameScriptApi_PushString(L, icon);
  else
    FrameScriptApi_PushNil(L);
  return 1;
}

int Script_GetInventoryItemCount(lua_State* L) {
  const int32_t slot =
      UnitSlotArgs(L, "Usage: GetInventoryItemCount(unit, slot)", "Invalid inventory slot in GetInventoryItemCount");
  CGObject_C* unit = PlayerUnit(L, 1);
  // This 1 remains for an empty slot, for a unit that is not a player, and for the ammo slot of
  // another player or with no ammo id set. An id that is set with none carried gives 0.
  uint32_t count = 1;
  if (slot == PAPERDOLL_AMMO) {
    if (IsActivePlayer(unit) && PaperDollAmmoId()) count = PaperDollAmmoCount();
  } else if (CGItem_C* item = UnitItem(unit, slot)) {
    if (item->IsA(TYPEMASK_CONTAINER)) {
      // A quiver or ammo pouch counts what it holds; other bags count 0.
      count = 0;
      // Occupied slots are counted, not the items stacked in them: a quiver with 3 stacks of 200
      // arrows gives 3. For other item classes bag stays null, which ends the loop before its
      // first pass.
      const CGBag_C* bag = item->GetItemClass() == kItemClassQuiver ? item->GetBag() : nullptr;
      for (uint32_t i = 0; bag && i < bag->NumSlots(); ++i) count += bag->SlotGUID(i) ? 1 : 0;
    } else {
      count = item->GetStackCount();
    }
  }
  FrameScriptApi_PushNumber(L, count);
  return 1;
}

int Script_GetInventoryItemQuality(lua_State* L) {
  const int32_t slot = UnitSlotArgs(L, "Usage: GetInventoryItemQuality(unit, slot)",
                                    "Invalid inventory slot in GetInventoryItemQuality");
  CGObject_C* unit = PlayerUnit(L, 1);
  const ItemStats_C* record = nullptr;
  if (slot == PAPERDOLL_AMMO) {
    // No callback is passed, so this query does not itself cause an inventory event when the
    // record arrives.
    record = AmmoRecord(unit, nullptr);
  } else if (CGItem_C* item = UnitItem(unit, slot)) {
    record = item->GetRecord();
  }
  // Scripts must tell two cases apart: nil means there is no record to read, while -1 means there
  // is a record but its m_values[5] is zero.
  if (!record)
    FrameScriptApi_PushNil(L);
  else
    FrameScriptApi_PushNumber(L, record->m_values[5] ? double(record->m_values[1]) : -1.0);
  return 1;
}

int Script_GetInventoryItemCooldown(lua_State* L) {
  const int32_t slot = UnitSlotArgs(L, "Usage: GetInventoryItemCooldown(unit, slot)",
                                    "Invalid inventory slot in GetInventoryItemCooldown");
  // The ammo slot is not treated apart here: UnitItem gives null for it, so it answers three zeros
  // like an empty slot.
  CGItem_C* item = UnitItem(PlayerUnit(L, 1), slot);
  uint32_t duration = 0, start = 0;
  int32_t enabled = 0;
  if (item && item->HasUseSpell() && ItemGetCooldown(item->GetEntryID(), &duration, &start, &enabled)) {
    // Start comes before duration, the reverse of ItemGetCooldown's arguments. Both are held in
    // milliseconds and divided by 1000.0 to keep the fraction: 1500 becomes 1.5 seconds.
    FrameScriptApi_PushNumber(L, start / 1000.0);
    FrameScriptApi_PushNumber(L, duration / 1000.0);
    FrameScriptApi_PushNumber(L, 1);
  } else {
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
  }
  return 3;
}

int Script_GetInventoryItemLink(lua_State* L) {
  const int32_t slot =
      UnitSlotArgs(L, "Usage: GetInventoryItemLink(unit, slot)", "Invalid inventory slot in GetInventoryItemLink");
  CGItem_C* item = UnitItem(PlayerUnit(L, 1), slot);
  const ItemStats_C* record = item ? item->GetRecord() : nullptr;
  const auto build = GameUITooltip().buildItemLink;
  // Nothing is pushed on this path, so the script receives no value at all. The link builder is a
  // hook that can be unset, hence the test before the call.
  if (!record || !build) return 0;
  // An item with the hidden enchant flag is linked as if it had no enchantment, so its enchantment
  // id does not show in the link.
  const int32_t enchant =
      (item->Word(ITEM_WORD_FLAGS) & kItemFlagHiddenEnchant) ? 0 : int32_t(item->Word(ITEM_WORD_ENCHANTMENT));
  char name[256];
  // The random properties id goes into both the name and the link, so the two must be read from
  // the same item.
  ItemGetName(name, sizeof(name), int32_t(item->GetEntryID()), int32_t(item->Word(ITEM_WORD_RANDOM_PROPERTIES_ID)));
  const char* link =
      build(int32_t(item->GetEntryID()), record->m_values[1], enchant,
            int32_t(item->Word(ITEM_WORD_RANDOM_PROPERTIES_ID)), int32_t(item->Word(ITEM_WORD_PROPERTY_SEED)), name);
  if (!link) return 0;
  FrameScriptApi_PushString(L, link);
  return 1;
}

int Script_PickupInventoryItem(lua_State* L) {
  PaperDollPickupInventoryItem(CheckedSlot(L, 1, "Invalid inventory slot in PickupInventoryItem"));
  return 0;
}

int Script_UseInventoryItem(lua_State* L) {
  const int32_t slot = CheckedSlot(L, 1, "Invalid inventory slot in UseInventoryItem");
  // Leaving before CursorClear keeps what the cursor holds. For any other valid slot the cursor is
  // cleared even when the slot turns out to be empty.
  if (slot == PAPERDOLL_AMMO) return 0;
  CursorClear(true);
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  if (CGItem_C* item = UnitItem(player, slot)) UseItem(item, false);
  return 0;
}

int Script_IsInventoryItemLocked(lua_State* L) {
  const int32_t slot = CheckedSlot(L, 1, "Invalid inventory slot in IsInventoryItemLocked");
  CGItem_C* item = UnitItem(ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__), slot);
  // The ammo slot and an empty slot both answer false, since UnitItem gives null for them.
  FrameScriptApi_PushFlag(L, item && item->IsLocked());
  return 1;
}

// A bag slot argument: 20..23 or 64..69 as its internal slot.
int32_t BagSlotArg(lua_State* L, const char* invalid) {
  // An argument that is not a number becomes 0, which lies outside both ranges, so the one check
  // below covers wrong types too.
  const int32_t s = FrameScriptApi_IsNumber(L, 1) ? FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) : 0;
  if (!((s >= 20 && s <= 23) || (s >= 64 && s <= 69))) FrameScriptApi_Error(L, "%s", invalid);
  return s - 1;
}

int Script_PutItemInBag(lua_State* L) {
  FrameScriptApi_PushFlag(L, PaperDollPutItemInBag(BagSlotArg(L, "Invalid bag slot in PutItemInBag")));
  return 1;
}

int Script_PutItemInBackpack(lua_State* L) {
  // The backpack has no bag slot of its own, so the marker value 255 is passed directly;
  // BagSlotArg would not let it through.
  FrameScriptApi_PushFlag(L, PaperDollPutItemInBag(PAPERDOLL_BACKPACK));
  return 1;
}

int Script_PickupBagFromSlot(lua_State* L) {
  PaperDollPickupBagFromSlot(BagSlotArg(L, "Invalid bag slot in PickupBagFromSlot"));
  return 0;
}

int Script_CursorCanGoInSlot(lua_State* L) {
  const int32_t slot = CheckedSlot(L, 1, "Invalid inventory slot in CursorCanGoInSlot");
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  bool can = false;
  if (slot == PAPERDOLL_AMMO) {
    // For the ammo slot the kind of cursor decides alone. Other slots need an item on the cursor,
    // and PlayerCanItemGoInSlot then judges that item against the slot.
    can = player && CursorGetKind() == CURSOR_INVENTORY;
  } else if (player && CursorGetKind() == CURSOR_ITEM) {
    can = PlayerCanItemGoInSlot(player, slot, CursorGetItemGuid());
  }
  FrameScriptApi_PushFlag(L, can);
  return 1;
}

int Script_ShowInventorySellCursor(lua_State* L) {
  const int32_t slot = CheckedSlot(L, 1, "Invalid inventory slot in ShowInventorySellCursor");
  // While a spell is waiting for an item as its target, the cursor mode is left as it is.
  if (SpellIsTargetingItem() || slot == PAPERDOLL_AMMO) return 0;
  CGItem_C* item = UnitItem(ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__), slot);
  if (item && !item->IsLocked()) CursorSetMode(kCursorSell);
  return 0;
}

int Script_SetInventoryPortaitTexture(lua_State* L) {
  CSimpleTexture* texture = FrameScript_GetThis<CSimpleTexture>(L);
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "Usage: SetInventoryPortaitTexture(texure, unit, slot)");
  int32_t slot = 0;
  // The texture itself is argument 1, so unit and slot sit at 2 and 3 and UnitSlotArgs, which
  // reads 1 and 2, cannot be used.
  if (!ScriptSlot(L, 3, &slot)) FrameScriptApi_Error(L, "Invalid inventory slot in SetInventoryPortaitTexture");
  // Cleared after the argument checks and before the lookup: a bad call leaves the old picture,
  // while an empty slot ends up with none.
  texture->SetTexture(nullptr, false);
  CGObject_C* unit = PlayerUnit(L, 2);
  CGItem_C* item = nullptr;
  if (slot == PAPERDOLL_AMMO) {
    const CGObject_C* player = IsActivePlayer(unit) ? unit : nullptr;
    // Unlike SlotIcon, this looks for a real item of the ammo id in the player's bags and does not
    // go through the record cache.
    item = player && PaperDollAmmoId() ? player->GetBag()->FindItem(int32_t(PaperDollAmmoId()), 0) : nullptr;
  } else {
    item = UnitItem(unit, slot);
  }
  if (!item) return 0;
  char icon[kIconChars];
  IconPath(item->GetInventoryIcon(), icon);
  PortraitSetFromFile(texture, icon);
  return 0;
}

int32_t OnGuildRecord(uint32_t, const uint64_t* guid, uintptr_t, int32_t) {
  // The guid names the unit whose guild was asked for, so scripts showing that unit know to call
  // GetGuildInfo again.
  if (guid) ScriptEventsSignalUnitEvent(*guid, EVENT_PLAYER_GUILD_UPDATE);
  return 1;
}

int Script_GetGuildInfo(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: GetGuildInfo(\"unit\")");
  CGObject_C* object = PlayerUnit(L, 1);
  const CGPlayer_C* unit = static_cast<const CGPlayer_C*>(object);
  const uint32_t guildId = unit && unit->m_playerData ? unit->m_playerData[PLAYER_GUILDID] : 0;
  const uint64_t guid = unit ? unit->GetGUID() : 0;
  // Guild id 0 means no guild, and the cache is not asked.
  const GuildStats_C* record = guildId ? g_guildCache.GetRecord(guildId, &guid, OnGuildRecord, 0) : nullptr;
  // A unit without a guild and a guild whose record is not at hand look the same to the script:
  // nil, nil, 0. In the second case OnGuildRecord signals later.
  if (!record) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    return 3;
  }
  // Here unit and m_playerData cannot be null, since a record requires a nonzero guildId, which
  // was read through both.
  const uint32_t rank = unit->m_playerData[PLAYER_GUILDRANK];
  FrameScriptApi_PushString(L, record->m_name);
  // Guards the index into m_rankNames. A rank outside it gives nil for the name, but the number is
  // still returned.
  if (rank < NUM_GUILD_RANKS)
    FrameScriptApi_PushString(L, record->m_rankNames[rank]);
  else
    FrameScriptApi_PushNil(L);
  FrameScriptApi_PushNumber(L, rank);
  return 3;
}

// Registering and unregistering both walk this table, so a function added here is also removed
// again.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetInventorySlotInfo", Script_GetInventorySlotInfo},
    {"GetInventoryItemTexture", Script_GetInventoryItemTexture},
    {"GetInventoryItemCount", Script_GetInventoryItemCount},
    {"GetInventoryItemQuality", Script_GetInventoryItemQuality},
    {"GetInventoryItemCooldown", Script_GetInventoryItemCooldown},
    {"GetInventoryItemLink", Script_GetInventoryItemLink},
    {"PickupInventoryItem", Script_PickupInventoryItem},
    {"UseInventoryItem", Script_UseInventoryItem},
    {"IsInventoryItemLocked", Script_IsInventoryItemLocked},
    {"PutItemInBag", Script_PutItemInBag},
    {"PutItemInBackpack", Script_PutItemInBackpack},
    {"PickupBagFromSlot", Script_PickupBagFromSlot},
    {"CursorCanGoInSlot", Script_CursorCanGoInSlot},
    {"ShowInventorySellCursor", Script_ShowInventorySellCursor},
    {"SetInventoryPortaitTexture", Script_SetInventoryPortaitTexture},
    {"GetGuildInfo", Script_GetGuildInfo},
};
// Adding or removing a function means changing this count too.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 16, "the paper doll has 16 script functions");

}  // namespace

void PaperDollInfoFrameRegisterScriptFunctions() {
  for (const auto& f : kFunctions) FrameScript_RegisterFunction(f.name, f.function);
}

void PaperDollInfoFrameUnregisterScriptFunctions() {
  for (const auto& f : kFunctions) FrameScript_UnregisterFunction(f.name);
}
