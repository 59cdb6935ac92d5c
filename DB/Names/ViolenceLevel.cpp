#include "ViolenceLevel.h"

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "CurrentLocale.h"
#include "SStr.h"

namespace {

const char kVariable[] = "violenceLevel";

// 2 for enUS, 1 for every other index (also one outside 0 to 7).
int32_t MaxLevel(int32_t locale) { return locale == LOCALE_ENUS ? 2 : 1; }

}  // namespace

void ViolenceLevelInitialize() {
  char value[16];
  SStrPrintf(value, sizeof(value), "%d", VIOLENCE_LEVEL_DEFAULT);
  CVar_Register(kVariable, "Sets the violence level of the game", 0, value, nullptr, CATEGORY_DEFAULT, false, 0);
}

void ViolenceLevelDestroy() {}

int32_t ViolenceLevelGet() {
  // Looked up each time rather than kept: the console frees every variable at
  // shutdown, and a kept pointer would then dangle.
  CVar* var = CVar_LookupRegistered(kVariable);
  int32_t level = var ? var->m_intValue : VIOLENCE_LEVEL_DEFAULT;
  int32_t maximum = MaxLevel(g_currentLocale);
  if (level > maximum) level = maximum;
  if (level < 0) level = 0;
  return level;
}
