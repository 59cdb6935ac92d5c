// Targa textures: the header at creation, the pixels whenever the device asks.
#include <cstring>

#include "Base/Status.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"
#include "Services/Texture/TextureInternal.h"
#include "Texture/Blit.h"
#include "Texture/Formats/CTgaFile.h"
#include "Texture/Mip.h"
#include "Texture/MipBoxFilter.h"

namespace {

// Reads an open Targa object's pixels as top-first Argb8888.
bool ReadArgb(CTgaFile& tga) {
  if (!tga.ReadImage(TGA_READ_ADD_ALPHA | TGA_READ_EXPAND_MAP)) return false;
  // If the image is still not 32 bits wide after the read, an alpha channel is added here; the
  // layout is checked once more at the end, because callers copy four bytes per pixel.
  if (!tga.GetImage32() && !tga.SetAlpha(nullptr)) return false;
  return tga.SetTopFirst(1) && tga.GetImage32();
}

// Unlike the QEP callback there is no path with pixels already decoded: each Lock reads the Targa
// and its level files synchronously, Latch hands out levels, and any other command lets go of the
// shared block.
void TextureTgaFill(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                    void* userArg, uint32_t& pitch, const void*& pixels) {
  auto* texture = static_cast<CTexture*>(userArg);
  BRASK_ASSERT(texture);
  if (command == GxTex_Lock) {
    BRASK_ASSERT(texture->mipBits == nullptr);
    texture->mipBits = g_textureMipBits;
    uint32_t w = 0, h = 0, alphaBits = 0;
    int32_t opaque = 0;
    // A non-null target makes TextureLoadTgaImage lay its levels out in the shared block instead
    // of allocating.
    void** image = g_textureMipBits;
    // The pixels must still be those of the size the device texture was made with.
    if (!TextureLoadTgaImage(texture->filename, &image, g_textureMipBitsSize, &w, &h, &opaque, &alphaBits) ||
        w != width || h != height) {
      TextureFillDefault(width, height);
      StatusGetGlobal().Add(2, "Texture %s not loaded -- replaced with default.\n", texture->filename);
    }
  } else if (command == GxTex_Latch) {
    BRASK_ASSERT(texture->mipBits);
    pitch = width * 4;
    pixels = texture->mipBits[level];
  } else {
    texture->mipBits = nullptr;
  }
}

// The image layout a Targa of these alpha bits is kept in, as for QEP images.
EPixelFormat ImageFormat(EPixelFormat requested, uint32_t alphaBits) {
  // Follows the rules of CTexture::FinishQepImageLoad, so that an image gets the same layout from
  // either kind of file; the two must be changed together.
  if (requested == PIXEL_UNSPECIFIED) {
    if (alphaBits == 0) return PIXEL_RGB565;
    return alphaBits == 1 ? PIXEL_ARGB1555 : PIXEL_ARGB4444;
  }
  if (requested == PIXEL_ARGB2565 && alphaBits == 0) return PIXEL_RGB565;
  return requested;
}

// Covers only the 16-bit layouts. ARGB2565 maps to Rgb565 because its colour plane is exactly
// that; ARGB8888 gives Unknown and is handled separately by both users.
EBlitFormat BlitFormatOf(EPixelFormat format) {
  switch (format) {
    case PIXEL_ARGB4444: return BlitFormat_Argb4444;
    case PIXEL_ARGB1555: return BlitFormat_Argb1555;
    case PIXEL_RGB565:
    case PIXEL_ARGB2565: return BlitFormat_Rgb565;
    default: return BlitFormat_Unknown;
  }
}

// One level of top-first Argb8888 pixels in the layout: the 16-bit ones by the
// blitter, layout 9 as its 5-6-5 plane followed by the top two bits of each alpha,
// four pixels to a byte.
void ConvertLevel(const uint8_t* src, uint32_t w, uint32_t h, EPixelFormat format, void* dst) {
  if (format == PIXEL_ARGB8888) {
    memcpy(dst, src, size_t(w) * h * 4);
    return;
  }
  Blit(NQuorrel::C2iVector(int32_t(w), int32_t(h)), BlitAlpha_Copy, src, int32_t(w * 4), BlitFormat_Argb8888, dst,
       int32_t(w * 2), BlitFormatOf(format));
  if (format != PIXEL_ARGB2565) return;
  // The alpha plane starts right behind the colours: a 4 x 4 level has 32 bytes of colour, then 4
  // bytes of alpha.
  size_t pixels = size_t(w) * h;
  uint8_t* alpha = static_cast<uint8_t*>(dst) + pixels * 2;
  // Cleared first because the loop only ORs bits in; the size is rounded up for a last, partly
  // used byte.
  memset(alpha, 0, (pixels + 3) / 4);
  // Pixel 5 with alpha 0xC0 gives 3, shifted by 2 into byte 1 as 0x0C.
  for (size_t j = 0; j < pixels; ++j) alpha[j / 4] |= uint8_t((src[j * 4 + 3] >> 6) << (2 * (j % 4)));
}

}  // namespace

CTexture* TextureCreateTgaImage(const char* name, EPixelFormat dataFormat) {
  // Starts null so that the loader allocates the 32-bit levels. They are only an intermediate
  // copy, freed on every path out of this function.
  void** argb = nullptr;
  uint32_t w = 0, h = 0, alphaBits = 0;
  int32_t opaque = 0;
  if (!TextureLoadTgaImage(name, &argb, 0, &w, &h, &opaque, &alphaBits)) {
    TextureFreeImage(argb);
    return nullptr;
  }
  EPixelFormat format = ImageFormat(dataFormat, alphaBits);
  // Under the default choice a deeper alpha is reduced to the four bits ARGB4444 can hold. An
  // explicitly requested format keeps the file's own depth.
  if (dataFormat == PIXEL_UNSPECIFIED && format == PIXEL_ARGB4444) alphaBits = 4;
  // Layouts that ConvertLevel cannot produce give no image. The resulting null makes
  // TextureCreateImageAsync go on to the .qep file.
  void** image = format == PIXEL_ARGB8888 || BlitFormatOf(format) != BlitFormat_Unknown
                     ? TextureAllocMipBits(format, w, h)
                     : nullptr;
  if (!image) {
    TextureFreeImage(argb);
    return nullptr;
  }
  uint32_t levels = MipLevelCount(w, h);
  for (uint32_t level = 0; level < levels; ++level) {
    // A side stops at 1 while the other goes on shrinking: 8 x 2 at level 2 is 2 x 1.
    uint32_t lw = w >> level ? w >> level : 1, lh = h >> level ? h >> level : 1;
    ConvertLevel(static_cast<const uint8_t*>(argb[level]), lw, lh, format, image[level]);
  }
  TextureFreeImage(argb);
  CTexture* texture = new CTexture;
  SStrCopy(texture->filename, name, sizeof(texture->filename));
  // From here on the converted levels belong to the texture.
  texture->mipBits = image;
  texture->dataFormat = format;
  texture->width = w;
  texture->height = h;
  texture->alphaBits = alphaBits;
  if (opaque) texture->stateFlags |= TEXTURE_OPAQUE;
  return texture;
}

// Only the header is used here, for size and alpha depth; TextureTgaFill reads the pixels by the
// stored file name. Oversized images are not reduced by skipping levels, as QEP files are.
CTexture* TextureCreateTga(const char* name, CGxTexFlags flags) {
  CTgaFile tga;
  if (!tga.Open(name)) return nullptr;
  // Sizes the device cannot take are refused before a device texture exists.
  if (!TextureSizeSupported(tga.Width(), tga.Height())) return nullptr;
  CTexture* texture = new CTexture;
  texture->alphaBits = tga.AlphaBits();
  if (!texture->alphaBits) texture->stateFlags |= TEXTURE_OPAQUE;
  SStrCopy(texture->filename, name, sizeof(texture->filename));
  texture->gxTex =
      TextureGxTexAcquire(tga.Width(), tga.Height(), GxTex_Argb8888, flags, texture, TextureTgaFill, PIXEL_ARGB8888);
  BRASK_ASSERT(texture->gxTex);
  return texture;
}

// Loads all levels as Argb8888. If *image is null the block is allocated and the caller must free
// it; otherwise the levels are laid out in the caller's block of imageBytes bytes. Width and
// height are written only on success.
bool TextureLoadTgaImage(const char* fileName, void*** image, uint64_t imageBytes, uint32_t* width, uint32_t* height,
                         int32_t* opaque, uint32_t* alphaBits) {
  CTgaFile tga;
  if (!tga.Open(fileName)) return false;
  uint32_t w = tga.Width(), h = tga.Height();
  if (!TextureSizeSupported(w, h)) return false;
  *alphaBits = tga.AlphaBits();
  *opaque = *alphaBits == 0;
  if (!ReadArgb(tga)) return false;
  bool allocated = !*image;
  if (allocated) {
    *image = MipBitsAlloc(PIXEL_ARGB8888, w, h, __FILE__, __LINE__);
    if (!*image) return false;
  } else if (!MipBitsLayout(PIXEL_ARGB8888, w, h, *image, imageBytes)) {
    return false;
  }
  void** levels = *image;
  memcpy(levels[0], tga.GetImage(), size_t(w) * h * 4);
  // The same object is opened again for each level file below.
  tga.Close();
  // Level files: the name cut at its last '.' and "_mip%d.tga".
  char mask[TEXTURE_NAME_CHARS + 16];
  SStrCopy(mask, fileName, TEXTURE_NAME_CHARS);
  if (char* dot = SStrChrR(mask, '.')) *dot = 0;
  uint32_t count = MipLevelCount(w, h);
  uint32_t loaded = 1;
  for (uint32_t level = 1; level < count; ++level) {
    char levelName[TEXTURE_NAME_CHARS + 32];
    // For "rock.tga" the names are "rock_mip1.tga", "rock_mip2.tga" and so on.
    SStrPrintf(levelName, sizeof(levelName), "%s_mip%d.tga", mask, int32_t(level));
    uint32_t lw = w >> level ? w >> level : 1, lh = h >> level ? h >> level : 1;
    // The first file that is absent, unreadable or not exactly the size of its level ends the
    // search, so the loaded levels form an unbroken run from 0 and later files are not looked at.
    if (!SFileFileExists(levelName) || !tga.Open(levelName) || tga.Width() != lw || tga.Height() != lh ||
        !ReadArgb(tga))
      break;
    memcpy(levels[level], tga.GetImage(), size_t(lw) * lh * 4);
    tga.Close();
    loaded = level + 1;
  }
  // Every missing level is filtered straight from the last level loaded.
  uint32_t sw = w >> (loaded - 1) ? w >> (loaded - 1) : 1, sh = h >> (loaded - 1) ? h >> (loaded - 1) : 1;
  // With a 64 x 64 base and only the first level file present, loaded is 2, and level 2 onward are
  // filtered from the 32 x 32 level 1.
  for (uint32_t level = loaded; level < count; ++level) {
    uint32_t lw = w >> level ? w >> level : 1, lh = h >> level ? h >> level : 1;
    MipBoxFilter(levels[level], lw, lh, levels[loaded - 1], sw, sh);
  }
  *width = w;
  *height = h;
  return true;
}
