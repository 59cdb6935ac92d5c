/*
 * Answers the two wrapped name filter calls from a table the test sets, or passes them on to the
 * real functions while none is set.
 */
#include "NameFilterDouble.h"

namespace {

NAMEFILTERDOUBLE s_double = {};
// Kept apart from the table, because a table of null entries is also all zeros and must not fall
// back to the real filter.
bool s_set = false;

}  // namespace

void NameFilterDoubleSet(const NAMEFILTERDOUBLE* filter) {
  s_double = filter ? *filter : NAMEFILTERDOUBLE{};
  s_set = filter != nullptr;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

uint32_t __real__Z25NameFilterExpressionCountv();
bool __real__Z14NameFilterFindjPKcjPjS1_(uint32_t index, const char* text, uint32_t from, uint32_t* start,
                                         uint32_t* end);

uint32_t __wrap__Z25NameFilterExpressionCountv() {
  if (!s_set) return __real__Z25NameFilterExpressionCountv();
  return s_double.count ? s_double.count() : 0;
}

bool __wrap__Z14NameFilterFindjPKcjPjS1_(uint32_t index, const char* text, uint32_t from, uint32_t* start,
                                         uint32_t* end) {
  if (!s_set) return __real__Z14NameFilterFindjPKcjPjS1_(index, text, from, start, end);
  // A null entry gives false and leaves start and end untouched.
  return s_double.find && s_double.find(index, text, from, start, end);
}

}  // extern "C"
