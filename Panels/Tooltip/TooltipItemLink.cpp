// Item hyperlinks and the colour codes of item qualities.
#include "SStr.h"
#include "Tooltip.h"

namespace {

// Builds an item's chat link in one shared buffer, coloured by the item's quality, and offers the
// colour codes on their own.
const char* const kQualityCodes[NUM_ITEM_QUALITIES] = {
    "|cff9d9d9d", "|cffffffff", "|cff1eff00", "|cff0070dd", "|cffa335ee", "|cffff0000", "|cfff1e38a",
};

// Each BuildItemLink call overwrites this buffer, so a link must be used or copied before the next
// call.
char s_itemLink[1024];

}  // namespace

const char* GetItemQualityColorCode(uint32_t quality) {
  return quality < NUM_ITEM_QUALITIES ? kQualityCodes[quality] : "";
}

const char* BuildItemLink(int32_t itemId, uint32_t quality, int32_t enchantId, int32_t randomProperty,
                          int32_t propertySeed, const char* name) {
  const char* color = GetItemQualityColorCode(quality);
  // A quality past the table gives an empty colour code, and the closing |r is then left out as
  // well.
  SStrPrintf(s_itemLink, sizeof(s_itemLink), "%s|Hitem:%d:%d:%d:%d|h[%s]|h%s", color, itemId, enchantId, randomProperty,
             propertySeed, name ? name : "", *color ? "|r" : "");
  return s_itemLink;
}
