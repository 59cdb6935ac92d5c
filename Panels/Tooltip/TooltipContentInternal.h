// What the item, unit, object and corpse builders share: texts of global-string
// keys, checked formatting into lines, localised table texts. Not for other folders.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "DBServerRecords.h"
#include "GameUIServices.h"
#include "ItemStatsWords.h"
#include "Quorrel/CImVector.h"

class CGItem_C;
class CGObject_C;
class CGTooltip;
using NQuorrel::CImVector;

// Objects come from the game interface's own view of the mirror (GameUIObject,
// GameUIObjectTypeMask in GameUIServices.h).
// True when the object is present and of every type in typeMask.
bool TooltipIsA(uint64_t guid, uint32_t typeMask);
// An update word by absolute index in the object's block; 0 when absent or beyond it.
uint32_t TooltipWord(uint64_t guid, uint32_t index);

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

// The item object shown; null without one.
const CGItem_C* TooltipItemObject(const TOOLTIPITEMBUILD& b);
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
