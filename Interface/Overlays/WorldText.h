// Floating world text: short texts (damage numbers, critical hits, absorbs, avoidance
// words, experience) that rise or bounce over a point of the world for a moment, grow
// and shrink, flash, fade, stay on the screen and keep out of each other's way. Each
// text is a reference-counted HWORLDTEXT; names over units own them. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

DECLARE_ENGINE_HANDLE(HWORLDTEXT);

constexpr uint32_t NUM_WORLDTEXTTYPES = 7;

// Parameter flags.
constexpr uint32_t WORLDTEXT_BOUNCE = 0x08;
constexpr uint32_t WORLDTEXT_CRITICAL = 0x10;
constexpr uint32_t WORLDTEXT_FLASH = 0x40;

struct WORLDTEXTPARAMS {
  float rise;  // world units: gained over the life, or the bounce height
  uint32_t totalTime;
  uint32_t fadeInTime;   // end of the fade-in, from creation
  uint32_t fadeOutTime;  // start of the fade-out, from creation
  NQuorrel::CImVector color;
  float shadowOffsetX;
  float shadowOffsetY;
  NQuorrel::CImVector shadowColor;
  float charSpacing;
  float zOffset;
  float xMargin;  // diagonal screen units kept to the screen edge
  float yMargin;
  float startHeight;  // diagonal screen units
  float fullHeight;
  uint32_t enlargeTime;
  uint32_t shrinkTime;
  uint32_t flags;
};

// The world frame's construction: the settings, the fonts (when the interface names
// DAMAGE_TEXT_FONT) and the parameters of the seven types.
void WorldTextInitialize();
// The world frame's destruction.
void WorldTextReleaseFonts();
// Leaving the world: every text loses its laid-out string (rebuilt when its size
// changes again); the texts stay with their owners.
void WorldTextDestroyStrings();
const WORLDTEXTPARAMS& WorldTextGetParams(uint32_t type);

// A new text; the caller holds the one reference (HandleRelease). color null keeps the
// type's.
HWORLDTEXT WorldTextCreate(uint32_t type, const char* text, const NQuorrel::CImVector* color);
// Ages the text by seconds, sizes, colours and places it above basePosition; matrix
// takes world points to clip space.
void WorldTextUpdate(HWORLDTEXT text, float seconds, const NQuorrel::C44Matrix& matrix,
                     const NQuorrel::C3Vector* basePosition);
bool WorldTextIsFinished(HWORLDTEXT text);
void WorldTextSetShown(HWORLDTEXT text, bool shown);
void WorldTextRender(HWORLDTEXT text);

// The steps of an update at elapsed milliseconds, over a type's parameters and a
// total time: the size in diagonal screen units, the text's and the shadow's alpha
// and the height above the point.
float WorldTextSizeAt(const WORLDTEXTPARAMS& params, uint32_t elapsed, uint32_t total);
void WorldTextAlphaAt(const WORLDTEXTPARAMS& params, uint32_t elapsed, uint32_t total, uint8_t* textAlpha,
                      uint8_t* shadowAlpha);
// The colour of a flashing text: red towards its own colour over the first third.
NQuorrel::CImVector WorldTextFlashAt(const WORLDTEXTPARAMS& params, uint32_t elapsed);
float WorldTextRiseAt(const WORLDTEXTPARAMS& params, uint32_t elapsed, uint32_t total);
