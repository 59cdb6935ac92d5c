// Taxi routes: the flight map of a continent as a 512 x 512 texture read from the
// archives, the view rectangle fitted around the nodes the taxi frame shows, the state
// of each node (current, reachable, distant, none), the direct paths between nodes and
// the route lines drawn over the map as a line model.
//
// Node masks are 64-bit sets: bit n - 1 stands for node id n. Paths and lines know node
// ids 1-63 only. Created when the world is entered, torn down when it is left. Main
// thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"

#define TAXI_NODE_NONE 0
#define TAXI_NODE_CURRENT 1
#define TAXI_NODE_REACHABLE 2
#define TAXI_NODE_DISTANT 3

// Half the width of a continent's map image in world units: the image covers -K to K.
#define TAXI_MAP_EXTENT 17066.666f
#define TAXI_MAP_SIZE 512u

// A rectangle as the frame gives it: min y, min x, max y, max x.
struct TAXIRECT {
  float minY, minX, maxY, maxX;
};

// The view's edges as texture coordinates of the map texture.
struct TAXITEXCOORDS {
  float top, left, bottom, right;
};

// One route line: the world positions of the lower and the higher node id.
struct TAXILINE {
  float x1, y1, x2, y2;
};

void TaxiMapInitialize();
void TaxiMapShutdown();
HTEXTURE TaxiMapGetTexture();
// The frame's rect is squared and fitted in place. 0 (and the map magenta) for a node
// the table lacks or a map image that cannot be read at 512 x 512.
int32_t TaxiMapSetup(int32_t nodeId, uint64_t firstMask, uint64_t secondMask, TAXIRECT* rect);
TAXITEXCOORDS TaxiMapGetTexCoords();
int32_t TaxiMapGetNodeState(int32_t nodeId);
uint32_t TaxiMapGetPathCost(int32_t from, int32_t to);
int32_t TaxiMapPathExists(int32_t from, int32_t to);
// A new model reference of the route lines spanning (0, 0) to (width, height), or null
// without lines.
HMODEL TaxiMapCreateRouteModel(float width, float height);

// The pieces of the setup, for the frame and the tests.
void TaxiMapMakeSquare(TAXIRECT* rect);
void TaxiMapFitRect(TAXIRECT* rect);
// The route lines of the last setup.
const TAXILINE* TaxiMapGetLines(uint32_t* count);
// The pixels the map texture is filled from (row 0 first, 32-bit ARGB).
const uint32_t* TaxiMapGetImage();
