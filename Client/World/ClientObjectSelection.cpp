/*
 * Supplies the selection circle's device work: creating and freeing its two textures, setting its
 * render states and drawing the blob. The entries are written into a table the caller owns and
 * installs. The two textures have different lifetimes: the ramp is a raw device texture that is
 * destroyed, the circle a texture handle that is released.
 */
#include "ClientObjectSelection.h"

#include "Base/Handle.h"
#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "ObjectPresentation.h"
#include "ObjectSelection.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"

namespace {

// Linear filtering, no wrapping, no mip maps, anisotropy 1: both textures.
CGxTexFlags SelectionFlags() { return CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1); }

void FillRamp(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t, uint32_t level, void*, uint32_t& pitch,
              const void*& pixels) {
  ObjectSelectionRampFill(uint32_t(command), width, height, level, &pitch, &pixels);
}

void* RampCreate(uint32_t width, uint32_t height) {
  // Starts as null, so a creation that sets nothing returns null.
  CGxTex* texture = nullptr;
  GxTexCreate(width, height, GxTex_Argb8888, SelectionFlags(), nullptr, FillRamp, &texture);
  return texture;
}

void RampDestroy(void* texture) { GxTexDestroy(static_cast<CGxTex*>(texture)); }

HTEXTURE CircleCreate(const char* fileName) {
  CStatus status;
  return TextureCreate(fileName, SelectionFlags(), &status, 0);
}

void CircleRelease(HTEXTURE texture) { HandleRelease(texture); }

void SetRenderStates(HTEXTURE circle, void* ramp) {
  GxRsSet(GxRs_BlendingMode, int32_t(3));
  GxRsSet(GxRs_Culling, int32_t(0));
  GxRsSet(GxRs_Lighting, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_Texture0, static_cast<void*>(TextureGetGxTex(circle, 1, nullptr)));
  // The ramp goes into the texture stage after the circle's, so both are bound for the same draw.
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), ramp);
}

// The units' circles on the ground geometry of the world's query, drawn with the
// selection's textures and states, which end with the circle.
void SelectionBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset) {
  NQuorrel::CImVector c(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24));
  // The push has to precede the selection's states: the pop then restores whatever they changed,
  // and later drawing does not inherit them.
  GxRsPush();
  ObjectSelectionSetRenderStates();
  ShadowRenderBlob(box, &c, nullptr, heightOffset, 0x122);
  GxRsPop();
}

}  // namespace

// Writes only these six entries and leaves the rest of the table alone. It replaces any blob
// callback already there, so a caller filling that entry itself must do so before this call.
void ClientObjectSelectionHooks(OBJECTPRESENTATIONHOOKS* hooks) {
  hooks->shadowRenderBlob = SelectionBlob;
  hooks->selectionRampCreate = RampCreate;
  hooks->selectionRampDestroy = RampDestroy;
  hooks->selectionCircleCreate = CircleCreate;
  hooks->selectionCircleRelease = CircleRelease;
  hooks->selectionSetRenderStates = SetRenderStates;
}
