// The guild tabard: background, emblem and border textures of the guild's choices on
// the two torso sections of the body texture.
#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "SStr.h"

namespace {

// These two values serve as kind, as index into m_sectionLayers and as bit number in
// m_dirtySections, so they must stay equal to the torso section numbers, and adjacent for the
// loops below.
const uint32_t kKindTorsoUpper = 3;
const uint32_t kKindTorsoLower = 4;
// Composite draws item layers in rising order, so the numbers set the stacking: shirt (0) and
// chest (1) lie below, then background, border and emblem on top. The order of loading has no
// influence on it.
const uint32_t kLayerBackground = 2;
const uint32_t kLayerBorder = 3;
const uint32_t kLayerEmblem = 4;

// Null for any other kind, which the name functions turn into an empty string.
const char* TorsoName(uint32_t kind, const char* upper, const char* lower) {
  return kind == kKindTorsoUpper ? upper : kind == kKindTorsoLower ? lower : nullptr;
}

void LoadTabardLayer(CharacterComponent* component, uint32_t section, uint32_t layer, const char* name) {
  CharacterLayerSet* set = &component->m_sectionLayers[section];
  CharacterComponentReleaseLayer(set, layer);
  // This layout carries an alpha plane, which lets the layers beneath show through. A null result
  // is stored too; DrawLayer skips it.
  set->textures[layer] = CharacterComponentLoadTexture(name, PIXEL_ARGB2565);
}

}  // namespace

// Kind 3 with colour 7 gives a name ending in Background_07_TU_U, kind 4 one ending in
// Background_07_TL_U.
void GuildBackgroundTextureName(uint32_t kind, int32_t backgroundColor, char* out, uint32_t chars) {
  const char* format =
      TorsoName(kind, "Textures\\GuildEmblems\\Background_%02d_TU_U", "Textures\\GuildEmblems\\Background_%02d_TL_U");
  if (!format) {
    // With a size of 0 there is no room even for the terminator, so out is left untouched.
    if (chars) out[0] = '\0';
    return;
  }
  SStrPrintf(out, chars, format, backgroundColor);
}

// Style comes before colour: style 5 in colour 12 on kind 3 ends in Emblem_05_12_TU_U.
void GuildEmblemTextureName(uint32_t kind, int32_t emblemStyle, int32_t emblemColor, char* out, uint32_t chars) {
  const char* format =
      TorsoName(kind, "Textures\\GuildEmblems\\Emblem_%02d_%02d_TU_U", "Textures\\GuildEmblems\\Emblem_%02d_%02d_TL_U");
  if (!format) {
    if (chars) out[0] = '\0';
    return;
  }
  SStrPrintf(out, chars, format, emblemStyle, emblemColor);
}

void GuildBorderTextureName(uint32_t kind, int32_t borderStyle, int32_t borderColor, char* out, uint32_t chars) {
  const char* format =
      TorsoName(kind, "Textures\\GuildEmblems\\Border_%02d_%02d_TU_U", "Textures\\GuildEmblems\\Border_%02d_%02d_TL_U");
  if (!format) {
    if (chars) out[0] = '\0';
    return;
  }
  SStrPrintf(out, chars, format, borderStyle, borderColor);
}

void CharacterComponentSetTabardTextures(CharacterComponent* component, int32_t emblemStyle, int32_t emblemColor,
                                         int32_t borderStyle, int32_t borderColor, int32_t backgroundColor) {
  CharacterComponentClearTabardLayers(component);
  // One shared buffer, also used for item texture names, so each name must be loaded before the
  // next is built.
  char* name = CharacterComponentNameBuffer();
  for (uint32_t kind = kKindTorsoUpper; kind <= kKindTorsoLower; ++kind) {
    GuildBackgroundTextureName(kind, backgroundColor, name, COMPONENT_NAME_CHARS);
    LoadTabardLayer(component, kind, kLayerBackground, name);
  }
  for (uint32_t kind = kKindTorsoUpper; kind <= kKindTorsoLower; ++kind) {
    GuildEmblemTextureName(kind, emblemStyle, emblemColor, name, COMPONENT_NAME_CHARS);
    LoadTabardLayer(component, kind, kLayerEmblem, name);
  }
  for (uint32_t kind = kKindTorsoUpper; kind <= kKindTorsoLower; ++kind) {
    GuildBorderTextureName(kind, borderStyle, borderColor, name, COMPONENT_NAME_CHARS);
    LoadTabardLayer(component, kind, kLayerBorder, name);
  }
  // Bits 3 and 4, together 0x18; neither the loader nor the clearing marks the sections.
  component->m_dirtySections |= (1u << kKindTorsoUpper) | (1u << kKindTorsoLower);
}

void CharacterComponentHideTabard(CharacterComponent* component) {
  component->m_tabardShown = 0;
  component->m_geosetsDirty = 1;
  CharacterComponentClearTabardLayers(component);
  component->m_dirtySections |= (1u << kKindTorsoUpper) | (1u << kKindTorsoLower);
}

// Leaves the redraw to its callers, which mark both torso sections afterwards.
void CharacterComponentClearTabardLayers(CharacterComponent* component) {
  // For each section the inner loop counts down through layers 4, 3 and 2, leaving the shirt and
  // chest layers alone.
  for (uint32_t section = kKindTorsoUpper; section <= kKindTorsoLower; ++section)
    for (uint32_t layer = kLayerEmblem + 1; layer-- > kLayerBackground;)
      CharacterComponentReleaseLayer(&component->m_sectionLayers[section], layer);
}
