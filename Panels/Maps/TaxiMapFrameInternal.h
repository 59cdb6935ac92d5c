// The taxi map's state, shared by its module and its script functions. Main thread only.
#pragma once

#include <cstdint>

#include "TaxiMapFrame.h"

struct TAXIMAPNODE {
  uint32_t id;
  float x, y;  // fractions of the picture: x from the left, y from the bottom
};

struct TAXIMAPSTATE {
  uint64_t flightMaster;
  uint32_t currentNode;
  uint32_t count;
  bool prepared;  // the last opening's picture was prepared around box
  TAXIRECT box;   // squared and kept on the world
  TAXIMAPNODE nodes[TAXIMAP_MAX_NODES];
};

TAXIMAPSTATE& TaxiMapFrameState();
// A float column the table catalogue keeps as an integer.
float TaxiMapNodeFloat(int32_t bits);
