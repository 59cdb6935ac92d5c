// What the portrait files share: the picture of one portrait, the mask cutting it
// to the portrait outline, the lights of its renders and the render itself.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

struct CGxLight;

#define PORTRAIT_PIXELS (PORTRAIT_SIZE_SMALL * PORTRAIT_SIZE_SMALL)

typedef TSGrowableArray<NQuorrel::CImVector> PORTRAITPIXELS;

// The mask's 4,096 alpha bytes, row by row from the top: the first of the 8-bit
// Targa file and the QEP file that reads as a 64 x 64 picture, else all opaque.
// Built on first use and kept for the run.
const TSFixedArray<uint8_t>& PortraitGetAlphaMask();
// Reads the mask files into mask (4,096 bytes) as PortraitGetAlphaMask does once.
void PortraitReadAlphaMask(uint8_t* mask);
// Each pixel's alpha becomes the mask's byte of the same index.
void PortraitApplyMask(PORTRAITPIXELS& pixels);
// An uncached 64 x 64 texture over pixels, which must outlive it.
HTEXTURE PortraitCreateTexture(PORTRAITPIXELS* pixels, const char* name);

struct PORTRAITLIGHT {
  int32_t enabled;
  int32_t omni;
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector ambientColor;
  NQuorrel::C3Vector directColor;
  float ambientIntensity;
  float directIntensity;
};
#define NUM_PORTRAIT_LIGHTS 2u
PORTRAITLIGHT& PortraitLight(uint32_t index);
// The device light of a record (colours as bytes, negative ones 0); false while
// the light is off.
bool PortraitDeviceLight(uint32_t index, CGxLight* light);
// Device lights 0 and 1 from the two records, 2 and 3 off.
void PortraitSetDeviceLights();

// Why a render gave no picture.
enum PORTRAITRENDER : uint32_t {
  PORTRAIT_RENDERED = 0,
  // No portrait camera (or the copy still loads), or no window large enough to
  // hold the picture: a player gets the temporary portrait.
  PORTRAIT_RENDER_NO_CAMERA = 1,
};
// Draws the model (a unit model's prepared copy) through its portrait camera
// (camera 0 of the model) into the window's top-left 64 x 64 pixels and reads
// them into pixels (exactly 4,096, unmasked) when it answers PORTRAIT_RENDERED.
PORTRAITRENDER PortraitRenderModel(HMODEL model, HCAMERA camera, PORTRAITPIXELS& pixels);
