// What the bag, merchant and trade windows show of an item: its icon path, its
// quality as the scripts see it and its hyperlink. Main thread only.
#pragma once

#include <cstdint>

class CGItem_C;
struct ItemStats_C;

// "<icon folder>\<icon>" of a display (no backslash for an empty folder), into out
// of chars (at least 1).
void PanelItemIconPath(uint32_t displayId, char* out, uint32_t chars);
// The record's quality; -1 for inventory type 0 or no record.
int32_t PanelItemQuality(const ItemStats_C* record);
// The hyperlink of an item object (its enchantment, random property and seed), or
// null without the item or while its record is not cached. The text lives in one
// buffer the next call overwrites.
const char* PanelItemObjectLink(const CGItem_C* item);
// The hyperlink of an item entry without enchantments, or null while not cached.
const char* PanelItemEntryLink(int32_t entry);
