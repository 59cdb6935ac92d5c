// The hub's state, shared by its life-cycle and loading units.
#pragma once

#include <cstdint>

// Holds the interface state shared across loading and unloading: the root, the frames looked up by
// name after it is filled, the window size and the reload flags.
class CSimpleFrame;
class CSimpleTop;
class CVar;

struct GAMEUISTATE {
  bool inWorld = false;
  bool reloadRequested = false;
  bool loaded = false;
  int32_t playerHasControl = 0;
  int32_t cinematicPending = 0;
  CSimpleTop* root = nullptr;
  CSimpleFrame* uiParent = nullptr;
  CSimpleFrame* gameTooltip = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  float aspect = 0.0f;
  float scale = 1.0f;
  uint32_t memoryDeadline = 0;
  CVar* cvars[7] = {};
};

GAMEUISTATE& GameUIState();
