/*
 * Holds the tooltip's colours, grades a skill against a requirement and turns global-string keys
 * into text. The grading returns a pointer into a static table, which the caller must not free.
 * The text functions first derive the real key from a variant number, then copy the result into
 * the caller's buffers.
 */
#include "Tooltip.h"

#include "FrameScriptEvents.h"
#include "SStr.h"

// CImVector takes b, g, r, a.
#define TOOLTIP_RGB(r, g, b) CImVector(b, g, r, 255)

const CImVector TOOLTIP_COLOR_NORMAL = TOOLTIP_RGB(255, 210, 0);
const CImVector TOOLTIP_COLOR_WHITE = TOOLTIP_RGB(255, 255, 255);
const CImVector TOOLTIP_COLOR_RED = TOOLTIP_RGB(255, 32, 32);
const CImVector TOOLTIP_COLOR_GREY = TOOLTIP_RGB(128, 128, 128);
const CImVector TOOLTIP_COLOR_GREEN = TOOLTIP_RGB(0, 255, 0);
const CImVector TOOLTIP_COLOR_PURE_RED = TOOLTIP_RGB(255, 0, 0);
const CImVector TOOLTIP_COLOR_DARK_BLUE = TOOLTIP_RGB(0, 46, 90);

// The TOOLTIP_SKILL_ constants index this table, so its order must follow theirs.
const CImVector s_skillDifficultyColors[NUM_TOOLTIP_SKILL_COLORS] = {
    TOOLTIP_RGB(128, 128, 128), TOOLTIP_RGB(64, 192, 64), TOOLTIP_RGB(255, 255, 0), TOOLTIP_RGB(255, 128, 64),
    TOOLTIP_RGB(255, 32, 32)};

// Indexed by item quality without a check here; a reader must first compare with
// NUM_ITEM_QUALITIES, as AddName does.
const CImVector s_itemQualityColors[NUM_ITEM_QUALITIES] = {
    TOOLTIP_RGB(157, 157, 157), TOOLTIP_RGB(255, 255, 255), TOOLTIP_RGB(30, 255, 0),   TOOLTIP_RGB(0, 112, 221),
    TOOLTIP_RGB(163, 53, 238),  TOOLTIP_RGB(255, 0, 0),     TOOLTIP_RGB(241, 227, 138)};

#undef TOOLTIP_RGB

const CImVector* TooltipGetSkillDifficultyColor(int32_t required, int32_t skill) {
  // 64-bit sums: a requirement near the top of the range must not wrap.
  int64_t need = required;
  // The tests run from the widest margin down and the first match wins. For a requirement of 150,
  // skill 250 is grey, 200 green, 175 yellow, 150 orange and 149 red.
  if (skill >= need + 100) return &s_skillDifficultyColors[TOOLTIP_SKILL_GREY];
  if (skill >= need + 50) return &s_skillDifficultyColors[TOOLTIP_SKILL_GREEN];
  if (skill >= need + 25) return &s_skillDifficultyColors[TOOLTIP_SKILL_YELLOW];
  if (skill >= need) return &s_skillDifficultyColors[TOOLTIP_SKILL_ORANGE];
  return &s_skillDifficultyColors[TOOLTIP_SKILL_RED];
}

namespace {

constexpr uint32_t kKeyChars = 64;

void VariantKey(uint32_t variant, const char* key, char* out) {
  static const char* const kPatterns[] = {"%s_GEN", "%s", "%s_VERBOSE"};
  // Variant 0 turns FOO into FOO_GEN and 2 into FOO_VERBOSE; 1 and anything past 2 leave the key
  // as it is.
  const char* pattern = variant < 3 ? kPatterns[variant] : "%s";
  SStrPrintf(out, kKeyChars, pattern, key ? key : "");
}

}  // namespace

void TooltipGetGlobalText(uint32_t variant, const char* key, int32_t count, char* text, uint32_t textSize,
                          char* negText, uint32_t negTextSize) {
  char built[kKeyChars];
  VariantKey(variant, key, built);
  if (text && textSize) {
    const char* found = FrameScript_GetText(built, count, 0);
    // A missing or empty text shows the built key itself.
    SStrCopy(text, found && *found ? found : built, textSize);
  }
  if (negText && negTextSize) {
    char negKey[kKeyChars];
    // The suffix goes on the built key, so variant 0 of FOO looks for FOO_GEN_NEG.
    SStrPrintf(negKey, sizeof(negKey), "%s_NEG", built);
    // Few keys have a negative form: the optional one tells no log.
    const char* found = count < 0 ? FrameScript_FindText(negKey) : FrameScript_GetText(negKey, count, 0);
    // Without a negative form the buffer becomes an empty string, not the key.
    SStrCopy(negText, found ? found : "", negTextSize);
  }
}

void TooltipGetGlobalTextSimple(uint32_t variant, const char* key, char* text, uint32_t textSize) {
  TooltipGetGlobalText(variant, key, -1, text, textSize, nullptr, 0);
}
