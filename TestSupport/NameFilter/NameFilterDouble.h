// A link-time double of the profanity expressions the chat masking runs
// (NameFilterExpressionCount and NameFilterFind, NameFilter.h): a test linking
// NameFilterDouble has them answered by the functions it sets (the linker wraps
// them). While none are set the name filter answers; a set table's null entry
// counts none or finds nothing.
#pragma once

#include <cstdint>

struct NAMEFILTERDOUBLE {
  uint32_t (*count)();
  bool (*find)(uint32_t index, const char* text, uint32_t from, uint32_t* start, uint32_t* end);
};
// Copies the table; null puts the compiled profanity expressions back.
void NameFilterDoubleSet(const NAMEFILTERDOUBLE* filter);
