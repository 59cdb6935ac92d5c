// The portrait outline: an alpha byte per pixel from the mask files, and the
// textures made from masked pictures.
#include <cstring>

#include "Portrait.h"
#include "PortraitInternal.h"
#include "Services/Texture/Texture.h"
#include "Texture/Formats/CQEPFile.h"
#include "Texture/Formats/CTgaFile.h"

namespace {

const char kMaskTga[] = "Interface\\CharacterFrame\\TempPortraitAlphaMaskSmall.tga";
const char kMaskQep[] = "Interface\\CharacterFrame\\TempPortraitAlphaMaskSmall.qep";

// Its count doubles as the loaded mark: PortraitGetAlphaMask reads the files while it is not
// PORTRAIT_PIXELS.
TSFixedArray<uint8_t> s_alphaMask;

bool IsPortraitSized(uint32_t width, uint32_t height) {
  return width == PORTRAIT_SIZE_SMALL && height == PORTRAIT_SIZE_SMALL;
}

// One byte per pixel (a colour-mapped picture's indices) of a 64 x 64 file.
bool ReadTgaMask(uint8_t* mask) {
  CTgaFile file;
  if (!file.Open(kMaskTga)) return false;
  // The image is read before its pixel size and byte count are asked for; the count check keeps
  // the copy inside the file's buffer.
  bool read = IsPortraitSized(file.Width(), file.Height()) && file.ReadImage(0) && file.BytesPerPixel() == 1 &&
              file.ImageSize() >= PORTRAIT_PIXELS && file.GetImage();
  if (read) memcpy(mask, file.GetImage(), PORTRAIT_PIXELS);
  file.Close();
  return read;
}

// The blue byte of each pixel of a 64 x 64 file.
bool ReadQepMask(uint8_t* mask) {
  CQEPFile file;
  if (!file.Open(kMaskQep)) return false;
  const void* bits = nullptr;
  uint32_t stride = 0;
  // A row must hold at least 64 * 4 = 256 bytes, or the loop below would read past it.
  bool read = IsPortraitSized(file.Width(), file.Height()) && file.Lock(PIXEL_ARGB8888, 0, &bits, &stride) && bits &&
              stride >= PORTRAIT_SIZE_SMALL * 4;
  if (read) {
    const uint8_t* rows = static_cast<const uint8_t*>(bits);
    // ARGB8888 keeps blue in the lowest byte, the first in memory on a little-endian machine. Rows
    // are stepped by stride, which may exceed 256.
    for (uint32_t y = 0; y < PORTRAIT_SIZE_SMALL; ++y)
      for (uint32_t x = 0; x < PORTRAIT_SIZE_SMALL; ++x)
        mask[y * PORTRAIT_SIZE_SMALL + x] = rows[size_t(y) * stride + x * 4];
  }
  // Tests bits and not read, so a level that was locked but refused for its stride is unlocked as
  // well.
  if (bits) file.Unlock(0);
  file.Close();
  return read;
}

// Hands the texture the pixel buffer by pointer, without a copy; a width of 64 gives a pitch of
// 256.
void TextureCallback(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void* user, uint32_t& pitch,
                     const void*& pixels) {
  if (command != GxTex_Latch) return;
  pitch = width * 4;
  pixels = static_cast<PORTRAITPIXELS*>(user)->Ptr();
}

}  // namespace

// The opaque fallback is kept like a mask from a file, so missing files are not looked for on each
// call.
const TSFixedArray<uint8_t>& PortraitGetAlphaMask() {
  if (s_alphaMask.Count() == PORTRAIT_PIXELS) return s_alphaMask;
  s_alphaMask.SetCount(PORTRAIT_PIXELS);
  PortraitReadAlphaMask(s_alphaMask.Ptr());
  return s_alphaMask;
}

// The QEP is tried when the Targa fails, and with neither the portrait stays a full square.
void PortraitReadAlphaMask(uint8_t* mask) {
  if (!ReadTgaMask(mask) && !ReadQepMask(mask)) memset(mask, 255, PORTRAIT_PIXELS);
}

// Replaces alpha and leaves the colours alone; the smaller count bounds the loop, so an empty
// picture is left as it is.
void PortraitApplyMask(PORTRAITPIXELS& pixels) {
  const TSFixedArray<uint8_t>& mask = PortraitGetAlphaMask();
  const uint32_t count = pixels.Count() < mask.Count() ? pixels.Count() : mask.Count();
  NQuorrel::CImVector* p = pixels.Ptr();
  const uint8_t* m = mask.Ptr();
  for (uint32_t i = 0; i < count; ++i) p[i].a = m[i];
}

// The texture keeps the pointer to pixels as its callback argument, so the buffer has to outlive
// every latch of the texture.
HTEXTURE PortraitCreateTexture(PORTRAITPIXELS* pixels, const char* name) {
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  return TextureCreateUnique(PORTRAIT_SIZE_SMALL, PORTRAIT_SIZE_SMALL, GxTex_Argb8888, PIXEL_ARGB8888, flags, pixels,
                             TextureCallback, name, 0);
}
