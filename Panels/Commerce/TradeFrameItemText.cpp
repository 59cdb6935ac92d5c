/*
 * Builds the icon paths, qualities and chat links of items for the panels. Both link functions
 * look up the item's record first and give up without it, then share Link, which formats the text
 * into one static buffer.
 */
#include "TradeFrameItemText.h"

#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "GameUITooltipHooks.h"
#include "SStr.h"

namespace {

const uint32_t kQualityWord = 1, kInventoryTypeWord = 5;
char s_link[512];

const char* Link(int32_t entry, const ItemStats_C* record, uint32_t enchant, int32_t randomProperty, uint32_t seed) {
  char name[256];
  ItemGetName(name, sizeof(name), entry, randomProperty);
  const GAMEUITOOLTIPHOOKS& tooltip = GameUITooltip();
  // The hook may be unset or return null. Either way the colour becomes empty and the closing |r
  // is dropped with it, so entry 25 without extras gives |Hitem:25:0:0:0|h[name]|h.
  const char* color = tooltip.itemQualityColorCode ? tooltip.itemQualityColorCode(record->m_values[kQualityWord]) : "";
  if (!color) color = "";
  SStrPrintf(s_link, sizeof(s_link), "%s|Hitem:%d:%u:%d:%u|h[%s]|h%s", color, entry, enchant, randomProperty, seed,
             name, *color ? "|r" : "");
  return s_link;
}

}  // namespace

void PanelItemIconPath(uint32_t displayId, char* out, uint32_t chars) {
  const char* folder = ClientDBGetStringLookup(3);
  // A failed lookup counts as an empty folder, which leaves the bare icon name.
  if (!folder) folder = "";
  SStrPrintf(out, chars, "%s%s%s", folder, *folder ? "\\" : "", ItemGetInventoryIcon(displayId));
}

int32_t PanelItemQuality(const ItemStats_C* record) {
  if (!record || !record->m_values[kInventoryTypeWord]) return -1;
  return int32_t(record->m_values[kQualityWord]);
}

const char* PanelItemObjectLink(const CGItem_C* item) {
  const ItemStats_C* record = item ? item->GetRecord() : nullptr;
  if (!record) return nullptr;
  return Link(int32_t(item->GetEntryID()), record, item->Word(ITEM_WORD_ENCHANTMENT),
              int32_t(item->Word(ITEM_WORD_RANDOM_PROPERTIES_ID)), item->Word(ITEM_WORD_PROPERTY_SEED));
}

const char* PanelItemEntryLink(int32_t entry) {
  // No callback is passed, so a caller that gets null has to ask again later by itself.
  const ItemStats_C* record = entry > 0 ? g_itemCache.GetRecord(entry, nullptr, nullptr, 0) : nullptr;
  return record ? Link(entry, record, 0, 0, 0) : nullptr;
}
