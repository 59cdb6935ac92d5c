// The texture manager's objects and state, shared by its source files only.
#pragma once

#include "BTPLHash.h"
#include "BTPLList.h"
#include "Base/Handle.h"
#include "Base/Status.h"
#include "Services/Texture/Texture.h"
#include "Texture/PixelFormat.h"

// The device texture format a CPU image of this format uploads as: the blit formats number
// the device's formats alike.
static_assert(uint32_t(BlitFormat_Argb8888) == uint32_t(GxTex_Argb8888) &&
                  uint32_t(BlitFormat_Rgb565) == uint32_t(GxTex_Rgb565) &&
                  uint32_t(BlitFormat_Dxt5) == uint32_t(GxTex_Dxt5) &&
                  uint32_t(BlitFormats_Last) == uint32_t(GxTexFormats_Last),
              "the blit formats are the device's texture formats");
inline EGxTexFormat PixelFormatToGxFormat(EPixelFormat pixelFormat) {
  return EGxTexFormat(PixelFormatToBlitFormat(pixelFormat));
}

struct CAsyncObject;
class CTextureHash;

class CTexture : public CHandleObject {
public:
  CTexture();
  ~CTexture() override;
  const char* GetName() override { return filename; }
  // Turns the texture into the 8 x 8 solid of color (named "Solid Texture").
  void InitSolid(uint32_t color);
  bool FinishQepLoad();
  bool FinishQepImageLoad();

  CTextureHash* hashEntry = nullptr;
  char filename[260] = {};
  uint32_t stateFlags = 0;  // bit 0: opaque
  uint32_t mipSkip = 0;
  EPixelFormat dataFormat = PIXEL_UNSPECIFIED;
  uint32_t alphaBits = 0;
  void** mipBits = nullptr;
  CStatus status;
  CAsyncObject* asyncObject = nullptr;
  CGxTex* gxTex = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  EGxTexFormat gxFormat = GxTex_Unknown;
  CGxTexFlags gxTexFlags;
  TSLink<CTexture> textureLink;
  // A QEP file too large for the staging buffer is read into memory of its own.
  uint8_t* ownReadBuffer = nullptr;
  bool inStaging = false;
};

#define TEXTURE_OPAQUE 0x1u
#define TEXTURE_NAME_CHARS 260u

struct TEXTUREFILEKEY {
  const char* name;
  uint32_t flags;
  uint32_t hash;  // SStrHash of the name, or a solid texture's colour
};

// Key of the cache: an owned name without extension and the flag word.
class HASHKEY_TEXTUREFILE {
public:
  using Arg = const TEXTUREFILEKEY&;
  HASHKEY_TEXTUREFILE() = default;
  HASHKEY_TEXTUREFILE(const HASHKEY_TEXTUREFILE&) = delete;
  HASHKEY_TEXTUREFILE& operator=(const HASHKEY_TEXTUREFILE&) = delete;
  static uint32_t Hash(const TEXTUREFILEKEY& key) { return key.hash; }
  bool Equals(const TEXTUREFILEKEY& key) const;
  void Set(const TEXTUREFILEKEY& key);

private:
  HASHKEY_STRI m_name;
  uint32_t m_flags = 0;
};

class CTextureHash : public TSHashObject<CTextureHash, HASHKEY_TEXTUREFILE> {
public:
  CTexture* texture = nullptr;
};

// The link of s_textureList (CTexture has virtual functions, so no offsetof).
struct CTextureListLink {
  static TSLink<CTexture>* Link(CTexture* node, int32_t) { return &node->textureLink; }
};

// Module state.
struct TextureState {
  TSHashTableReuse<CTextureHash, HASHKEY_TEXTUREFILE> hash;
  TSList<CTexture, CTextureListLink> list;
  EGxTexFilter defaultFilter = GxTex_LinearMipNearest;
  uint32_t defaultMaxAnisotropy = 1;
};
TextureState& TextureGetState();

// The shared 512 x 512 Argb8888 image block for every decode and fill.
extern void** g_textureMipBits;
extern uint64_t g_textureMipBitsSize;
extern const uint32_t s_defaultTextureColor;

// Largest side a decoded texture may have: the shared block's and the device's limit.
#define TEXTURE_MAX_SIDE 512u

// True for power-of-two sides from 8 to TEXTURE_MAX_SIDE, at most 8:1 either way.
bool TextureSizeSupported(uint32_t width, uint32_t height);
CGxTexFlags TextureDefaultFlags();
HTEXTURE TextureHandle(CTexture* texture);
void TextureCacheAdd(const char* name, CGxTexFlags flags, CTexture* texture);
// Lays g_textureMipBits out as width x height Argb8888 and fills every level white.
void TextureFillDefault(uint32_t width, uint32_t height);
// Fills levels first ... of an image block with point-sampled copies of the level
// before them, for files that hold fewer levels than the chain.
void TextureFillMissingLevels(void** image, EPixelFormat format, uint32_t width, uint32_t height, uint32_t first);

// Targa (TextureTga.cpp).
CTexture* TextureCreateTga(const char* name, CGxTexFlags flags);
bool TextureLoadTgaImage(const char* fileName, void*** image, uint64_t imageBytes, uint32_t* width, uint32_t* height,
                         int32_t* opaque, uint32_t* alphaBits);
// An image-only texture of a Targa file read at once and converted into dataFormat
// (chosen by the file's alpha when unspecified, as for QEP images); null when the
// file does not open or cannot be read, or the layout has no conversion.
CTexture* TextureCreateTgaImage(const char* name, EPixelFormat dataFormat);

// QEP (TextureQep.cpp).
CTexture* TextureCreateQep(const char* name, CGxTexFlags flags);
bool TextureLoadQepImage(const char* fileName, void*** image, uint64_t imageBytes, uint32_t* width, uint32_t* height,
                         EGxTexFormat* gxFormat, int32_t* opaque, uint32_t* alphaBits, EPixelFormat* dataFormat);
void TextureAsyncPump();
int32_t TextureAsyncHeldCount();
// Releases a texture's read (destruction of a texture whose read has not completed).
void TextureAsyncRelease(CTexture* texture);
bool TextureChooseQepFormats(uint32_t qepPixelFormat, uint32_t alphaBits, uint32_t compression, EGxTexFormat* gxFormat,
                             EPixelFormat* dataFormat);
// Halves both sides while either exceeds min(the device maximum, TEXTURE_MAX_SIDE).
void TextureClampSize(uint32_t* width, uint32_t* height, uint32_t* skip);

// Recycling (TextureGxCache.cpp).
void TextureGxCacheDestroy();
const char* TextureGxFormatName(uint32_t format);
const char* TextureFilterName(uint32_t filter);
