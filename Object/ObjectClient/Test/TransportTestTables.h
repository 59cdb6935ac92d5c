// Client-table fixtures of the transport tests, written by the test table writer
// and loaded once per process: the lift entry's key frames (z 0, 8, 0 at 0, 5000
// and 10000 ms, as the sample's), and two ship paths of 7 nodes 25 units apart
// along x at y 50, z 3 (the curve from x 0 to 100): one on map 0, one on map 1.
#pragma once

#include <cstdint>

#define TEST_LIFT_ENTRY 2004u
#define TEST_SHIP_PATH 1u
#define TEST_SHIP_PATH_OTHER_MAP 2u

void TransportTestLoadTables();
