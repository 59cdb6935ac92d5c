// A floating text's record, shared by the module's files.
#pragma once

#include "Base/Handle.h"
#include "Services/TextBlock/TextBlock.h"
#include "WorldText.h"

// Defines the record behind an HWORLDTEXT: its own parameters, its age, and the laid-out string
// with the size it was built for.
class CGxString;

// Lives in stateFlags, not in the parameter flags; set once size holds a computed value.
constexpr uint32_t WORLDTEXT_SIZE_VALID = 0x80;
constexpr uint32_t WORLDTEXT_CHARS = 64;

class WORLDTEXTSTRING : public CHandleObject {
public:
  ~WORLDTEXTSTRING() override;

  int32_t worldTextType = int32_t(NUM_WORLDTEXTTYPES);
  WORLDTEXTPARAMS params = {};
  uint32_t elapsed = 0;
  uint32_t total = 0;
  float width = 0.0f;
  float height = 0.0f;
  int32_t hidden = 0;
  uint32_t stateFlags = 0;
  CGxString* string = nullptr;
  float size = 0.0f;
  char text[WORLDTEXT_CHARS] = {};
};

inline WORLDTEXTSTRING* WorldTextObject(HWORLDTEXT text) { return reinterpret_cast<WORLDTEXTSTRING*>(text); }
HTEXTFONT WorldTextFont(uint32_t type);
