// The calls the hub makes into modules not in this build yet: the game tooltip,
// item quality colours and the macro icons. Each does
// nothing (or answers empty) until its module arrives.
//
// Main thread only.
#pragma once

#include <cstdint>

class CSimpleFrame;

enum TOOLTIP_ANCHOR : uint32_t {
  ANCHOR_LEFT = 0,
  ANCHOR_RIGHT = 1,
  ANCHOR_BOTTOMRIGHT = 2,
  ANCHOR_BOTTOMLEFT = 3,
  ANCHOR_CURSOR = 4,
  ANCHOR_NONE = 5,
  ANCHOR_PRESERVE = 6,
};

// The game tooltip's operations the hub drives.
class CGTooltip {
public:
  static void FadeOut();
  static void SetOwner(CSimpleFrame* owner, TOOLTIP_ANCHOR anchor, float offset);
  static void BuildUnit(uint64_t guid);
  static void BuildObject(uint64_t guid);
  static void BuildCorpse(uint64_t guid);
};

// The colour escape ("|cffrrggbb") of an item quality; empty without the table.
const char* GetItemQualityColorCode(uint32_t quality);
// Writes the macro's icon path into buffer, or leaves it empty when no macro has the id.
void UIMacrosGetIconPath(uint32_t id, char* buffer, uint32_t size);
