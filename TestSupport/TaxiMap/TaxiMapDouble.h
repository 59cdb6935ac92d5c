// A link-time double of the taxi-route service the flight master's window asks
// (TaxiMap.h): a test linking TaxiMapDouble has it answered by the functions it
// sets (the linker wraps them). While none are set the taxi routes answer; a set
// table's null entry answers none (0, TAXI_NODE_NONE, no texture or model).
#pragma once

#include <cstdint>

#include "TaxiMap.h"

struct TAXIMAPDOUBLE {
  int32_t (*setup)(int32_t node, uint64_t firstMask, uint64_t secondMask, TAXIRECT* rect);
  int32_t (*nodeState)(int32_t node);
  uint32_t (*pathCost)(int32_t from, int32_t to);
  int32_t (*pathExists)(int32_t from, int32_t to);
  HTEXTURE (*texture)();
  HMODEL (*routeModel)(float width, float height);
};
// Copies the table; null puts the taxi routes' own answers back.
void TaxiMapDoubleSet(const TAXIMAPDOUBLE* route);
