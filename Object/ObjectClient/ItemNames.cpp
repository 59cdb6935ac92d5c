// Item names: the record's name, with the suffix of a random property in the
// client's language through the localised template.
#include "CGItem_C.h"
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript/FrameScriptEvents.h"
#include "SStr.h"

namespace {

// The template's two %s (name, suffix) are its only conversions; any other text
// from the localisation is copied as the name alone.
bool IsNameSuffixTemplate(const char* text) {
  uint32_t strings = 0;
  for (const char* c = text; *c; ++c) {
    if (*c != '%') continue;
    if (c[1] == '%') {
      ++c;
      continue;
    }
    if (c[1] != 's') return false;
    ++strings;
    ++c;
  }
  return strings == 2;
}

}  // namespace

void ItemGetName(char* out, uint32_t outChars, int32_t entry, int32_t randomPropertyId) {
  if (!outChars) return;
  out[0] = '\0';
  const ItemStats_C* record = g_itemCache.GetRecord(entry, nullptr, nullptr, 0);
  if (!record) return;
  const char* name = record->m_name[0] ? record->m_name[0] : "";
  const ItemRandomPropertiesRec* property =
      randomPropertyId ? g_itemRandomPropertiesDB.GetRecord(randomPropertyId) : nullptr;
  int32_t locale = g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0;
  const char* suffix = property ? property->m_col7[locale] : nullptr;
  if (suffix && suffix[0]) {
    const char* format = FrameScript_GetText("ITEM_SUFFIX_TEMPLATE", -1, 0);
    if (!IsNameSuffixTemplate(format)) format = "%s %s";
    SStrPrintf(out, outChars, format, name, suffix);
    return;
  }
  SStrCopy(out, name, outChars);
}

void ObjectGetName(const CGObject_C* object, char* out, uint32_t outChars) {
  if (!outChars) return;
  out[0] = '\0';
  if (!object) return;
  if (object->IsA(TYPEMASK_ITEM)) {
    const CGItem_C* item = static_cast<const CGItem_C*>(object);
    ItemGetName(out, outChars, int32_t(item->GetEntryID()), int32_t(item->Word(ITEM_WORD_RANDOM_PROPERTIES_ID)));
    return;
  }
  if (const char* name = object->GetName()) SStrCopy(out, name, outChars);
}
