// The item record's words by meaning, and the signed figures of its lines: shared
// by the item tooltip and the trainer's item lines.
#pragma once

#include <cstdint>

#include "DBServerRecords.h"

// '+' for a positive value, '-' otherwise (with its absolute value).
inline int32_t TooltipSign(int32_t value) { return value > 0 ? '+' : '-'; }
// Negates in unsigned arithmetic, where wrapping is defined: -5 becomes 4294967291, and 0 minus
// that is 5. The lowest int32_t has no positive counterpart and comes back unchanged.
inline int32_t TooltipAbs(int32_t value) { return value < 0 ? int32_t(0u - uint32_t(value)) : value; }

// The item record's words by meaning.
namespace item {
// The record stores its words unsigned; this reads one as signed, so 0xFFFFFFFF gives -1.
// Accessors that return uint32_t leave the word as it is. All of them read through r unchecked, so
// it must not be null.
inline int32_t Word(const uint32_t& w) { return int32_t(w); }
inline uint32_t Quality(const ItemStats_C* r) { return r->m_values[1]; }
inline uint32_t Flags(const ItemStats_C* r) { return r->m_values[2]; }
inline int32_t SellPrice(const ItemStats_C* r) { return Word(r->m_values[4]); }
inline uint32_t InventoryType(const ItemStats_C* r) { return r->m_values[5]; }
inline uint32_t AllowedClasses(const ItemStats_C* r) { return r->m_values[6]; }
inline uint32_t AllowedRaces(const ItemStats_C* r) { return r->m_values[7]; }
inline int32_t ItemLevel(const ItemStats_C* r) { return Word(r->m_values[8]); }
inline int32_t RequiredLevel(const ItemStats_C* r) { return Word(r->m_values[9]); }
inline int32_t RequiredSkill(const ItemStats_C* r) { return Word(r->m_values[10]); }
inline int32_t RequiredSkillRank(const ItemStats_C* r) { return Word(r->m_values[11]); }
inline int32_t MaxCount(const ItemStats_C* r) { return Word(r->m_values[12]); }
inline int32_t ContainerSlots(const ItemStats_C* r) { return Word(r->m_values[14]); }
// The type and value of one stat share the index i, which must be below NUM_STATS; it is not
// checked.
inline int32_t StatType(const ItemStats_C* r, uint32_t i) { return Word(r->m_pairFirst[i]); }
inline int32_t StatValue(const ItemStats_C* r, uint32_t i) { return Word(r->m_pairSecond[i]); }
// The damage accessors read triple 0 only: its values 0, 1 and 2 are minimum, maximum and school.
// Triples 1 to 4 have to be read from m_triple directly.
inline int32_t DamageMin(const ItemStats_C* r) { return Word(r->m_triple[0][0]); }
inline int32_t DamageMax(const ItemStats_C* r) { return Word(r->m_triple[1][0]); }
inline int32_t DamageSchool(const ItemStats_C* r) { return Word(r->m_triple[2][0]); }
inline int32_t Armor(const ItemStats_C* r) { return Word(r->m_values2[0]); }
// Indexes the same seven words that Armor reads, so school 0 gives the armor value and school must
// be at most 6.
inline int32_t Resistance(const ItemStats_C* r, uint32_t school) { return Word(r->m_values2[school]); }
inline uint32_t Delay(const ItemStats_C* r) { return r->m_values3[0]; }
// The value index comes first in m_spell and the spell second, so i picks the spell and must be
// below NUM_SPELLS.
inline int32_t SpellId(const ItemStats_C* r, uint32_t i) { return Word(r->m_spell[0][i]); }
inline int32_t SpellTrigger(const ItemStats_C* r, uint32_t i) { return Word(r->m_spell[1][i]); }
inline int32_t SpellCharges(const ItemStats_C* r, uint32_t i) { return Word(r->m_spell[2][i]); }
inline uint32_t Bonding(const ItemStats_C* r) { return r->m_bonding; }
inline uint32_t PageText(const ItemStats_C* r) { return r->m_values4[0]; }
inline uint32_t StartQuest(const ItemStats_C* r) { return r->m_values4[3]; }
inline int32_t LockId(const ItemStats_C* r) { return Word(r->m_values4[4]); }
inline int32_t RandomProperty(const ItemStats_C* r) { return Word(r->m_values4[7]); }
inline int32_t Block(const ItemStats_C* r) { return Word(r->m_values4[8]); }

// Masks to test against Flags, one bit each: FLAG_OPENABLE is 4, FLAG_WRAPPER 512.
constexpr uint32_t FLAG_CONJURED = 1u << 1;
constexpr uint32_t FLAG_OPENABLE = 1u << 2;
constexpr uint32_t FLAG_WRAPPER = 1u << 9;
constexpr uint32_t FLAG_SIGNABLE = 1u << 13;
// The position of INVTYPE_BAG in the key list below; the two have to stay in step.
constexpr uint32_t INVENTORY_TYPE_BAG = 18;
constexpr uint32_t CLASS_WEAPON = 2;
constexpr uint32_t CLASS_PROJECTILE = 6;
// These two are the array lengths in ItemStats_C: the second dimension of m_spell, and m_pairFirst
// with m_pairSecond.
constexpr uint32_t NUM_SPELLS = 5;
constexpr uint32_t NUM_STATS = 10;

// The global string naming an inventory type's slot; null for 0 and types past the list.
inline const char* InventoryTypeKey(uint32_t type) {
  // The position in the list is the inventory type, so entries cannot be reordered or dropped.
  static const char* const kKeys[] = {
      nullptr,          "INVTYPE_HEAD",           "INVTYPE_NECK",          "INVTYPE_SHOULDER", "INVTYPE_BODY",
      "INVTYPE_CHEST",  "INVTYPE_WAIST",          "INVTYPE_LEGS",          "INVTYPE_FEET",     "INVTYPE_WRIST",
      "INVTYPE_HAND",   "INVTYPE_FINGER",         "INVTYPE_TRINKET",       "INVTYPE_WEAPON",   "INVTYPE_SHIELD",
      "INVTYPE_RANGED", "INVTYPE_CLOAK",          "INVTYPE_2HWEAPON",      "INVTYPE_BAG",      "INVTYPE_TABARD",
      "INVTYPE_ROBE",   "INVTYPE_WEAPONMAINHAND", "INVTYPE_WEAPONOFFHAND", "INVTYPE_HOLDABLE", "INVTYPE_AMMO",
      "INVTYPE_THROWN", "INVTYPE_RANGEDRIGHT",
  };
  // There are 27 entries: type 26 gives INVTYPE_RANGEDRIGHT and 27 gives null. As type is
  // unsigned, a negative value converted to it is large and also gives null.
  return type < sizeof(kKeys) / sizeof(kKeys[0]) ? kKeys[type] : nullptr;
}
}  // namespace item
