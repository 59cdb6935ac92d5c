// A two-group map object written by MapWriter, for the readers' tests and the fuzzer's
// seeds: an interior hall (vertex colours, BSP, light and doodad references, portal
// blocks, strips) and an exterior pool (a liquid surface followed by strips).
#pragma once

#include <cstdint>
#include <vector>

#include "MapObjWriter.h"

WmoRootRec MapObjFixtureRoot();
// group 0: the hall, 1: the pool.
WmoGroupRec MapObjFixtureGroup(const WmoRootRec& root, int group);
