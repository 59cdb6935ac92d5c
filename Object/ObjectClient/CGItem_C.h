// CGItem_C: the client object of an item, carried, banked, traded or on the ground.
// Its static description is the item record the server supplies (g_itemCache);
// until it arrives the item has no name, class, display or icon. Items are never
// drawn. The item module also keeps the inventory icon names by display id while the
// world is entered. Main thread only.
#pragma once

#include <cstdint>

#include "CGObject_C.h"

struct ItemGroupSoundsRec;
struct ItemStats_C;

// Item words, counted from the first word after the 6 object words.
#define ITEM_WORD_OWNER 0u
#define ITEM_WORD_CONTAINED 2u
#define ITEM_WORD_CREATOR 4u
#define ITEM_WORD_GIFTCREATOR 6u
#define ITEM_WORD_STACK_COUNT 8u
#define ITEM_WORD_DURATION 9u
#define ITEM_WORD_SPELL_CHARGES 10u
#define ITEM_WORD_FLAGS 15u
#define ITEM_WORD_ENCHANTMENT 16u
#define ITEM_WORD_PROPERTY_SEED 37u
#define ITEM_WORD_RANDOM_PROPERTIES_ID 38u
#define ITEM_WORD_ITEM_TEXT_ID 39u
#define ITEM_NUM_WORDS 40u
#define NUM_ITEM_ENCHANTMENTS 7u
#define NUM_ITEM_SPELLS 5u

// m_itemLocalFlags.
#define ITEMLOCAL_LOCKED 0x1u

// ITEM_FIELD_FLAGS.
#define ITEM_FLAG_SOULBOUND 0x2000u
#define ITEM_FLAG_LOCAL 0x20000u
#define ITEM_FLAG_BOUND 0x10000u
#define ITEM_FLAG_WRAPPED 0x80000u

class CGItem_C : public CGObject_C {
public:
  CGItem_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  ~CGItem_C() override;

  void Disable() override;
  const char* GetModelFileName() const override { return nullptr; }
  bool GetNameColor(uint32_t* out) const override;
  // A ground item is picked up (CMSG_AUTOSTORE_GROUND_ITEM).
  void Use() override;
  const char* GetName() const override;
  uint32_t GetPageTextID() const override;
  void OnCreated(uint32_t time, const CMovementInit& init) override;

  // An item word.
  uint32_t Word(uint32_t word) const { return m_item[word]; }
  uint64_t WordGUID(uint32_t word) const { return uint64_t(m_item[word]) | uint64_t(m_item[word + 1]) << 32; }
  uint64_t GetOwnerGUID() const { return WordGUID(ITEM_WORD_OWNER); }
  uint64_t GetContainedGUID() const { return WordGUID(ITEM_WORD_CONTAINED); }
  uint32_t GetEntryID() const { return m_obj[OBJECT_FIELD_ENTRY]; }
  uint32_t GetStackCount() const { return m_item[ITEM_WORD_STACK_COUNT]; }
  int32_t GetSpellCharges(uint32_t index) const { return int32_t(m_item[ITEM_WORD_SPELL_CHARGES + index]); }
  bool IsLocked() const { return m_itemLocalFlags & ITEMLOCAL_LOCKED; }
  void SetLocked(bool on) {
    m_itemLocalFlags = on ? (m_itemLocalFlags | ITEMLOCAL_LOCKED) : (m_itemLocalFlags & ~ITEMLOCAL_LOCKED);
  }

  // The record, if cached (asked without a callback), and the bytes kept of it.
  const ItemStats_C* GetRecord() const;
  void RefreshRecordBytes();
  // The record arrived (or was there at creation): the cached bytes, the sound
  // group, the owner's shown equipment and the active player's interface.
  void OnRecordAvailable();
  // Record words 0, 1, 6, 11, 103 and 104; 0 while the record is not cached.
  uint32_t GetItemClass() const;
  uint32_t GetItemSubClass() const;
  uint32_t GetDisplayID() const;
  uint32_t GetInventoryType() const;
  uint32_t GetMaterial() const;
  uint32_t GetAttachKind() const;
  // Slot -1 asks for class 6, slots 23 and above take anything, the others follow
  // the inventory type's slot mask.
  bool CanGoInSlot(int32_t slot) const;
  // A spell with trigger 0 (on use) among the record's five.
  bool HasUseSpell() const;
  uint32_t GetUseSpell() const;
  // The item counts as bound.
  bool IsFlaggedOrEnchanted() const;
  // The item visual of the display or the enchantments (-1: the display's own).
  int32_t GetEnchantVisual() const;
  void SetExpiration(int32_t seconds);
  uint32_t GetExpirationRemaining() const;
  // Enchantment slots outside 0..6 are ignored (remaining 0).
  void SetEnchantExpiration(int32_t slot, int32_t seconds);
  uint32_t GetEnchantExpirationRemaining(int32_t slot) const;
  void MarkLocalFlag() { m_item[ITEM_WORD_FLAGS] |= ITEM_FLAG_LOCAL; }
  // The enchantment words changed: the active player's interface and the owner's
  // weapon visual.
  void OnEnchantmentChanged();
  // The icon name of the item's display (the question mark without one).
  const char* GetInventoryIcon() const;

  uint32_t* m_item = nullptr;       // the item words of the block
  uint32_t* m_itemSaved = nullptr;  // their mirror
  uint32_t m_itemLocalFlags = 0;
  uint8_t m_recClass = 0;
  uint8_t m_recSubClass = 0;
  uint8_t m_recMaterial = 0;
  uint8_t m_recInventoryType = 0;
  uint8_t m_recAttachKind = 0;
  // The same bytes as the unit's weapon words hold them: class, subclass, material,
  // inventory type, then the sheath kind in the second word.
  uint32_t m_infoBlock[2] = {};
  uint32_t m_expirationTick = 0;
  uint32_t m_enchantExpirationTicks[NUM_ITEM_ENCHANTMENTS] = {};
  const ItemGroupSoundsRec* m_soundGroup = nullptr;
  // The owner told to await this item's record (0: none), so that the arrival
  // settles that owner's count even when the owner changed meanwhile.
  uint64_t m_awaitingOwner = 0;
};

// Right-click use of an item of the inventory: true only when a spell cast began.
bool UseItem(CGItem_C* item, bool confirmed);
// The player confirmed the pending bind-on-use item.
void ConfirmBindOnUse();
// The name of an entry with the suffix of a random property (empty while the
// record is not cached), bounded by outChars.
void ItemGetName(char* out, uint32_t outChars, int32_t entry, int32_t randomPropertyId);
// The object's name into out (empty for none).
void ObjectGetName(const CGObject_C* object, char* out, uint32_t outChars);
// The icon name of an item display id; "INV_Misc_QuestionMark" (with a message) for
// a display without one, and (uncached) while the world is not entered.
const char* ItemGetInventoryIcon(uint32_t displayId);
// The equipment slots an inventory type may occupy, one bit per slot (0 past the table).
uint32_t ItemInventoryTypeSlotMask(uint32_t inventoryType);
// The icon cache lives from entering the world to leaving it.
void ItemIconsEnterWorld();
void ItemIconsLeaveWorld();
// Bit 0 of a Material row's flags (0 for a missing row).
uint32_t ClientDBMaterialFlagBit0(uint32_t material);
// The item change handlers and the icon cache, from entering the world to leaving it.
void ItemInitialize();
// The change handlers alone (a new manager after a transfer needs them again).
void ItemRegisterFieldHandlers();
void ItemShutdown();
