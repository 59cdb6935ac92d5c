// Texts of the item, unit, object and corpse builders: global strings used as
// formats only when they ask for the arguments the builder gives.
#include <cstdarg>

#include "CurrentLocale.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "SStr.h"
#include "Tooltip.h"
#include "TooltipContentInternal.h"

const char* TooltipKeyText(const char* key, int32_t count) {
  const char* text = FrameScript_GetText(key, count, 0);
  // Null becomes an empty string, so callers can test the first character directly.
  return text ? text : "";
}

void TooltipFormatKey(char* out, uint32_t size, const char* key, const char* kinds, ...) {
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(out, size, TooltipKeyText(key), kinds, args);
  va_end(args);
}

void TooltipFormatCountKey(char* out, uint32_t size, const char* key, int32_t count) {
  // The count is used twice: to pick the plural form and to fill its number.
  GameUIFormat(out, size, TooltipKeyText(key, count), "I", count);
}

void TooltipAddKeyLine(CGTooltip* tooltip, const CImVector* color, bool wrap, const char* key, const char* kinds, ...) {
  // The finished line has to fit in 256 bytes, terminator included.
  char text[256];
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(text, sizeof(text), TooltipKeyText(key), kinds, args);
  va_end(args);
  tooltip->AddColoredLine(text, color, wrap);
}

const char* TooltipLocalized(const char* const* texts) {
  // The locale is a signed index, so both ends are checked before the table is read. A missing
  // table, a locale out of range and a null entry give the same empty string.
  if (!texts || g_currentLocale < 0 || g_currentLocale >= NUM_LOCALES) return "";
  const char* text = texts[g_currentLocale];
  return text ? text : "";
}

void TooltipShowBuilt(CGTooltip* tooltip) {
  tooltip->m_shown = 1;
  tooltip->Show();
}
