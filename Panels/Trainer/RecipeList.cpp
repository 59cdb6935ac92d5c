/*
 * Orders optional names without regard to case, those missing last.
 */
#include "RecipeList.h"

#include "SStr.h"

int32_t RecipeNameOrder(const char* a, const char* b) {
  if (!a != !b) return a ? -1 : 1;
  return a ? SStrCmpI(a, b) : 0;
}
