// What the item, unit, object and corpse builders share: texts of global-string
// keys, checked formatting into lines, localised table texts and the item record's
// fields by meaning. Not for other folders.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "DBServerRecords.h"
#include "Quorrel/CImVector.h"

class CGTooltip;
using NQuorrel::CImVector;

// The text of a global-string key ("" without one); count >= 0 picks a plural form.
const char* TooltipKeyText(const char* key, int32_t count = -1);
// out = the key's text formatted with arguments of kinds ('S', 'I', 'F'); a text
// that asks for other arguments is kept as it stands.
void TooltipFormatKey(char* out, uint32_t size, const char* key, const char* kinds, ...);
// out = the plural form of the key for count, formatted with count.
void TooltipFormatCountKey(char* out, uint32_t size, const char* key, int32_t count);
// Adds the key's text, formatted, as one line.
void TooltipAddKeyLine(CGTooltip* tooltip, const CImVector* color, bool wrap, const char* key, const char* kinds, ...);
// The text of a localised column in the client's locale; "" when missing.
const char* TooltipLocalized(const char* const* texts);
// The shown flag set, then shown.
void TooltipShowBuilt(CGTooltip* tooltip);
// '+' for a positive value, '-' otherwise (with its absolute value).
inline int32_t TooltipSign(int32_t value) { return value > 0 ? '+' : '-'; }
inline int32_t TooltipAbs(int32_t value) { return value < 0 ? int32_t(0u - uint32_t(value)) : value; }

// The item record's words by meaning.
namespace item {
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
inline int32_t StatType(const ItemStats_C* r, uint32_t i) { return Word(r->m_pairFirst[i]); }
inline int32_t StatValue(const ItemStats_C* r, uint32_t i) { return Word(r->m_pairSecond[i]); }
inline int32_t DamageMin(const ItemStats_C* r) { return Word(r->m_triple[0][0]); }
inline int32_t DamageMax(const ItemStats_C* r) { return Word(r->m_triple[1][0]); }
inline int32_t DamageSchool(const ItemStats_C* r) { return Word(r->m_triple[2][0]); }
inline int32_t Armor(const ItemStats_C* r) { return Word(r->m_values2[0]); }
inline int32_t Resistance(const ItemStats_C* r, uint32_t school) { return Word(r->m_values2[school]); }
inline uint32_t Delay(const ItemStats_C* r) { return r->m_values3[0]; }
inline int32_t SpellId(const ItemStats_C* r, uint32_t i) { return Word(r->m_spell[0][i]); }
inline int32_t SpellTrigger(const ItemStats_C* r, uint32_t i) { return Word(r->m_spell[1][i]); }
inline int32_t SpellCharges(const ItemStats_C* r, uint32_t i) { return Word(r->m_spell[2][i]); }
inline uint32_t Bonding(const ItemStats_C* r) { return r->m_bonding; }
inline uint32_t PageText(const ItemStats_C* r) { return r->m_values4[0]; }
inline uint32_t StartQuest(const ItemStats_C* r) { return r->m_values4[3]; }
inline int32_t LockId(const ItemStats_C* r) { return Word(r->m_values4[4]); }
inline int32_t RandomProperty(const ItemStats_C* r) { return Word(r->m_values4[7]); }
inline int32_t Block(const ItemStats_C* r) { return Word(r->m_values4[8]); }

constexpr uint32_t FLAG_CONJURED = 1u << 1;
constexpr uint32_t FLAG_OPENABLE = 1u << 2;
constexpr uint32_t FLAG_WRAPPER = 1u << 9;
constexpr uint32_t FLAG_SIGNABLE = 1u << 13;
constexpr uint32_t CLASS_WEAPON = 2;
constexpr uint32_t CLASS_PROJECTILE = 6;
constexpr uint32_t NUM_SPELLS = 5;
constexpr uint32_t NUM_STATS = 10;
}  // namespace item

// Item object flags (ITEM_FIELD_FLAGS).
constexpr uint32_t TOOLTIP_ITEMOBJ_CHARTER = 1u << 13;
constexpr uint32_t TOOLTIP_ITEMOBJ_LOCK_OPEN = 1u << 18;
constexpr uint32_t TOOLTIP_ITEMOBJ_WRAPPED = 1u << 19;

// One item build's state shared by its two halves.
struct TOOLTIPITEMBUILD {
  CGTooltip* tooltip;
  const ItemStats_C* record;
  uint64_t itemGUID;
  bool hasObject;  // the item object is present
  bool details;    // the item details block is read
  bool nameOnly;
  bool wrapped;
  bool charter;
  bool timeShown;  // a remaining time is shown
  bool nested;     // a recipe's created item, built inside another build
};

// The item object's word (absolute index of its block); 0 without the object.
uint32_t TooltipItemWord(const TOOLTIPITEMBUILD& b, uint32_t itemWord);
uint64_t TooltipItemGUIDWord(const TOOLTIPITEMBUILD& b, uint32_t itemWord);
// Steps from the duration on: requirements, spells, cooldown, and (unless name
// only) the description, maker, readable, openable and the sell price.
void TooltipBuildItemRequirements(TOOLTIPITEMBUILD& b);
void TooltipBuildItemSpells(TOOLTIPITEMBUILD& b);
void TooltipBuildItemTail(TOOLTIPITEMBUILD& b);
// "%d minutes" or "%d seconds" key of a remaining time t (ms > 0).
void TooltipAddTimeLine(CGTooltip* tooltip, const char* minutesKey, const char* secondsKey, uint32_t t);
