// The guild tabard designer's model frame (frame type "TabardModel"): a character
// model frame with the five values of a tabard design, which its scripts choose,
// cycle, preview on the player's own textures and save for the guild, and the two
// emblem textures of the designer's panel, built from the emblem files.
// Main thread only.
#pragma once

#include <cstdint>

#include "CharacterModelBase.h"

class CQEPFile;

enum TABARDVARS : uint32_t {
  TABARDVAR_EMBLEM_STYLE,
  TABARDVAR_EMBLEM_COLOR,
  TABARDVAR_BORDER_STYLE,
  TABARDVAR_BORDER_COLOR,
  TABARDVAR_BACKGROUND_COLOR,
  TABARDVARS_NUMVARS
};

#define UPPER_EMBLEM_TEXTURE_WIDTH 128u
#define UPPER_EMBLEM_TEXTURE_HEIGHT 64u
#define LOWER_EMBLEM_TEXTURE_WIDTH 128u
#define LOWER_EMBLEM_TEXTURE_HEIGHT 32u

class CGTabardModelFrame : public CGCharacterModelBase {
public:
  static const FrameScript_Class s_class;

  explicit CGTabardModelFrame(CSimpleFrame* parent) : CGCharacterModelBase(parent) {}
  ~CGTabardModelFrame() override = default;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;

  static CSimpleFrame* Create(CSimpleFrame* parent);
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // The design on the player's character textures (nothing without the player).
  void Preview() const;
  // value = (value + delta + n) mod n when |delta| < n; false (nothing) otherwise.
  bool CycleVariation(uint32_t variation, int32_t delta);

  int32_t m_variations[TABARDVARS_NUMVARS] = {};
};

// Choices of each variation.
uint32_t TabardVariationChoices(uint32_t variation);

// Reads an emblem file into a buffer of width x height pixels: white with the
// file's alpha. A file that does not open, or whose size is not the buffer's,
// leaves the buffer as it was (false).
bool TabardReadEmblem(const char* fileName, uint32_t width, uint32_t height, uint32_t* pixels);
// The same from an opened image.
bool TabardDecodeEmblem(CQEPFile& image, uint32_t width, uint32_t height, uint32_t* pixels);
// The shared emblem buffers (made zero-filled on first use) and their textures.
const uint32_t* TabardUpperEmblemPixels();
const uint32_t* TabardLowerEmblemPixels();
