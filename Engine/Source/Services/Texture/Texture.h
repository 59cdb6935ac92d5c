// The texture manager: file names become shared, reference-counted textures (HTEXTURE)
// whose device textures are filled on demand.
//
// File textures are cached by name without extension and flag word, so every caller of
// one file with one flag word shares a texture; the cache holds no reference. QEP files
// are read on the asynchronous loader and decoded when the read completes; Targa files
// are read when the device first asks for pixels. Solid, unique and image-only textures
// are made directly. Device textures and image blocks come from recycling pools.
//
// Files are outside data: a file that is missing, damaged, of a size the device cannot
// take (sides powers of two from 8 to 512, at most 8:1) or of an unsupported format
// gives the shared opaque-green 8 x 8 texture and one message, never a fatal report.
// TextureCreate never returns null. Null arguments and misuse by the program are fatal.
//
// Main thread only; only the QEP reads run on the loader thread.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "SLog.h"
#include "Texture/PixelFormat.h"

class CStatus;
class CTexture;
namespace NQuorrel {
class CImVector;
}

// Starts the manager (after the asynchronous reader): the shared image block and the
// reader callbacks. TextureDestroy empties the pools and frees the block.
void TextureInitialize();
void TextureDestroy();

// The texture of a file (".tga" tries Targa first, anything else QEP first, then the
// other kind). Load errors go to status. Never null; the caller releases the handle.
HTEXTURE TextureCreate(const char* fileName, CGxTexFlags flags, CStatus* status, int32_t useDefaultFilter);
// The cached 8 x 8 texture of one colour.
HTEXTURE TextureCreateSolid(const NQuorrel::CImVector& color);
// An uncached texture whose pixels fillCallback supplies; name null: "Unique Texture No Name".
HTEXTURE TextureCreateUnique(uint32_t width, uint32_t height, EGxTexFormat gxFormat, EPixelFormat dataFormat,
                             CGxTexFlags flags, void* userArg, GxTexCallback fillCallback, const char* name,
                             int32_t useDefaultFilter);
// The same with TextureNoFill: the owner installs its own callback (GxTexSetUserFunc)
// before the device asks for pixels.
HTEXTURE TextureCreateUniqueNamed(const char* name, uint32_t width, uint32_t height, EGxTexFormat gxFormat,
                                  EPixelFormat dataFormat, CGxTexFlags flags, int32_t useDefaultFilter);
HTEXTURE TextureCreateUniqueBlank(uint32_t width, uint32_t height, EGxTexFormat gxFormat, EPixelFormat dataFormat,
                                  CGxTexFlags flags, int32_t useDefaultFilter);
// An image-only texture (no device texture) holding a new image block.
HTEXTURE TextureAllocImage(EPixelFormat dataFormat, uint32_t width, uint32_t height);
// An image-only, uncached texture decoded into dataFormat: a ".tga" file that opens
// is read at once, else the name's QEP file (whatever extension is given)
// asynchronously; null when neither opens.
HTEXTURE TextureCreateImageAsync(const char* fileName, EPixelFormat dataFormat);

// The device texture; with wait, waits for a QEP read first and copies the texture's
// own messages into status (may be null). Null for image-only textures.
CGxTex* TextureGetGxTex(HTEXTURE texture, int32_t wait, CStatus* status);
// The CPU image (image-only textures), waiting for its read when asked.
void** TextureGetImage(HTEXTURE texture, int32_t wait);
// What is known of the image; false while its read is pending and wait is clear. A read
// that gave no image answers true with a width of 0.
bool TextureGetImageInfo(HTEXTURE texture, uint32_t* width, uint32_t* height, EGxTexFormat* gxFormat,
                         EPixelFormat* dataFormat, int32_t* opaque, uint32_t* alphaBits, int32_t wait);
void TextureGetSize(HTEXTURE texture, uint32_t* width, uint32_t* height);
const char* TextureGetName(HTEXTURE texture);
bool TextureIsOpaque(HTEXTURE texture);
CTexture* TextureFromHandle(HTEXTURE texture);
// True when the texture's name and fileName match without extension, ignoring case.
bool TextureIsFile(HTEXTURE texture, const char* fileName);

// 1 for ".tga", 2 for ".qep" (any case), else 0.
uint32_t TextureFileKind(const char* fileName);
// source with its extension swapped for the other kind's; returns the new kind.
uint32_t TextureOtherFileName(const char* source, uint32_t kind, char* dest, uint32_t destChars);

// A synchronous load into a new image block (free with TextureFreeImage); null when
// neither kind loads (a message in status when given).
void** TextureLoadImage(const char* fileName, uint32_t* width, uint32_t* height, EPixelFormat* dataFormat,
                        int32_t* opaque, CStatus* status, uint32_t* alphaBits);
void TextureFreeImage(void** image);
uint32_t TextureMipCount(uint32_t width, uint32_t height);

CGxTexFlags TextureMakeFlags(CGxTexFlags flags, int32_t useDefaultFilter);
void TextureSetDefaultFilter(EGxTexFilter filter);
void TextureSetMaxAnisotropy(uint32_t level);

// Writes every texture with a device texture, sorted by name, then the pool.
void TextureDumpUsage(HSLOG log);

// True when no QEP read waits for staging room.
bool TextureAllLoaded();
void AsyncTextureWait(CTexture* texture);

// Recycling of device textures (sides 32 to 512, kept 30 s after release) and of
// 16-bit and Argb2565 image blocks (sides 8 to 256, kept until shutdown).
CGxTex* TextureGxTexAcquire(uint32_t width, uint32_t height, EGxTexFormat gxFormat, CGxTexFlags flags, void* userArg,
                            GxTexCallback fillCallback, EPixelFormat dataFormat);
void TextureGxTexRelease(CGxTex* gxTex);
// Destroys pooled device textures released more than 30 s before now (one per size per call).
void TextureGxCacheAge(uint32_t now);
void TextureFlushHook();
void TextureGxCacheFlush();
void** TextureAllocMipBits(EPixelFormat dataFormat, uint32_t width, uint32_t height);
void TextureFreeMipBits(void** image, EPixelFormat dataFormat, uint32_t width, uint32_t height);
uint32_t TextureGxMemSize(EGxTexFormat gxFormat, uint32_t filter, uint32_t width, uint32_t height);
void TextureDumpGxCache(HSLOG log);
// The callback of pooled textures and of unique textures awaiting their owner's:
// fatal when called with a user argument.
void TextureNoFill(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level, void* userArg,
                   uint32_t& pitch, const void*& pixels);
