// Texture objects, the cache, file names, solid, unique and image-only textures.
#include <cstdlib>
#include <cstring>

#include "Base/ConsolePrintf.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "Quorrel/CImVector.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/TextureInternal.h"
#include "Texture/Mip.h"

// Shared block that fills write their levels into: a table of level pointers followed by the
// pixels. The next fill lays it out again, so its contents can't be kept.
void** g_textureMipBits = nullptr;
uint64_t g_textureMipBitsSize = 0;
const uint32_t s_defaultTextureColor = 0xFF00FF00u;  // opaque green

// The state is created on first use and never deleted, so textures destroyed late in shutdown can
// still unlink themselves from its list and hash.
TextureState& TextureGetState() {
  static TextureState* s_state = new TextureState;
  return *s_state;
}

// The same file under two flag words makes two entries. Names compare without case.
bool HASHKEY_TEXTUREFILE::Equals(const TEXTUREFILEKEY& key) const {
  return m_flags == key.flags && m_name.GetString() && SStrCmpI(m_name.GetString(), key.name, TEXTURE_NAME_CHARS) == 0;
}

void HASHKEY_TEXTUREFILE::Set(const TEXTUREFILEKEY& key) {
  m_name.Set(key.name);
  m_flags = key.flags;
}

// Plain linear sampling with anisotropy 1. Solid textures use this word in their cache key, so
// changing it changes the key as well.
CGxTexFlags TextureDefaultFlags() { return CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1); }

// Every texture joins the global list on construction, which is what TextureDumpUsage walks,
// whether or not it is cached.
CTexture::CTexture() : gxTexFlags(TextureDefaultFlags()) { TextureGetState().list.LinkNode(this, BTPL_LINK_BEFORE); }

// The cache entry goes first, so no lookup can return a texture that is being destroyed. The entry
// holds a plain pointer and does not keep the texture alive.
CTexture::~CTexture() {
  if (hashEntry) {
    TextureGetState().hash.Delete(hashEntry);
    hashEntry = nullptr;
  }
  textureLink.Unlink();
  if (gxTex) TextureGxTexRelease(gxTex);
  // The block is given back by format and size, so these fields must still hold the values it was
  // allocated with.
  if (mipBits) TextureFreeMipBits(mipBits, dataFormat, width, height);
  if (asyncObject) TextureAsyncRelease(this);
}

// Packs blue into the lowest byte and alpha into the highest: opaque green becomes 0xFF00FF00.
static uint32_t ColorWord(const NQuorrel::CImVector& c) {
  return uint32_t(c.b) | uint32_t(c.g) << 8 | uint32_t(c.r) << 16 | uint32_t(c.a) << 24;
}

// Goes through the solid texture cache, so while one is alive all failed loads share a single
// green texture.
static HTEXTURE DefaultTexture() {
  return TextureCreateSolid(NQuorrel::CImVector(0x00, 0xFF, 0x00, 0xFF));  // s_defaultTextureColor
}

HTEXTURE TextureHandle(CTexture* texture) { return HandleFromObject<HTEXTURE>(texture); }

CTexture* TextureFromHandle(HTEXTURE texture) {
  return static_cast<CTexture*>(HandleGetObject(reinterpret_cast<HOBJECT>(texture)));
}

static CTexture* Checked(HTEXTURE texture) {
  BRASK_ASSERT(texture);  // "textureptr"
  return TextureFromHandle(texture);
}

bool TextureSizeSupported(uint32_t width, uint32_t height) {
  // A side must be a power of two from 8 to the maximum, and neither side may be more than eight
  // times the other: 64 x 8 passes, 128 x 8 does not.
  auto side = [](uint32_t s) { return s >= 8 && s <= TEXTURE_MAX_SIDE && !(s & (s - 1)); };
  return side(width) && side(height) && width <= 8 * height && height <= 8 * width;
}

// Links texture and entry in both directions; the destructor needs hashEntry to remove the right
// one. The name must come without its extension, as TextureCreate looks it up.
void TextureCacheAdd(const char* name, CGxTexFlags flags, CTexture* texture) {
  BRASK_ASSERT(texture);
  TEXTUREFILEKEY key = {name, flags.Word(), SStrHash(name, 0, 0)};
  CTextureHash* entry = TextureGetState().hash.New(key);
  BRASK_ASSERT(entry);
  entry->texture = texture;
  texture->hashEntry = entry;
}

static CTexture* TextureCacheFind(const char* name, CGxTexFlags flags) {
  TEXTUREFILEKEY key = {name, flags.Word(), SStrHash(name, 0, 0)};
  CTextureHash* entry = TextureGetState().hash.Ptr(key);
  return entry ? entry->texture : nullptr;
}

// Copies the name into buffer and finds a three-letter extension. Returns the kind to
// try first (0 Targa, 1 QEP); *cursor is where the extension goes.
static uint32_t TextureSplitFileName(const char* fileName, char* buffer, char** cursor) {
  uint32_t n = SStrCopy(buffer, fileName, TEXTURE_NAME_CHARS);
  *cursor = buffer + n;
  // Only a dot exactly four characters from the end counts. "plain.tga" is cut to "plain", while
  // "a.b" stays whole and the cursor remains at its end.
  if (n > 3 && buffer[n - 4] == '.') *cursor = buffer + n - 4;
  if (**cursor != '.') return 1;
  SStrLower(*cursor + 1);
  // Any three-letter extension other than tga is cut and means QEP first, so "odd.bmp" looks for
  // odd.qep and then odd.tga.
  uint32_t kind = SStrCmp(*cursor + 1, "tga") == 0 ? 0 : 1;
  **cursor = 0;
  return kind;
}

// Settles the flags before they go into a cache key. Anisotropy is forced to 1 for other filters,
// so a stray value there can't split one texture into two entries. The masks cut both values to 3
// and 5 bits.
CGxTexFlags TextureMakeFlags(CGxTexFlags flags, int32_t useDefaultFilter) {
  TextureState& s = TextureGetState();
  if (useDefaultFilter) flags.m_filter = s.defaultFilter & 7;
  flags.m_maxAnisotropy = (flags.m_filter == GxTex_Anisotropic ? s.defaultMaxAnisotropy : 1) & 0x1F;
  return flags;
}

// A new default reaches only textures created later, since each texture keeps the flag word it was
// made with.
void TextureSetDefaultFilter(EGxTexFilter filter) { TextureGetState().defaultFilter = filter; }
void TextureSetMaxAnisotropy(uint32_t level) { TextureGetState().defaultMaxAnisotropy = level; }

// Returns a cached texture if there is one, otherwise tries the file in the kind its extension
// suggests and then in the other. On failure the caller still gets a drawable handle, the green
// texture, and learns of the error from status.
HTEXTURE TextureCreate(const char* fileName, CGxTexFlags flags, CStatus* status, int32_t useDefaultFilter) {
  BRASK_ASSERT(fileName);
  BRASK_ASSERT(status);
  if (!fileName[0]) {
    // An empty name comes from interface data: the default texture and a message.
    status->Add(3, "Error loading %s file \"%s\": %s\n", "texture", fileName, "empty file name");
    return DefaultTexture();
  }
  char buffer[TEXTURE_NAME_CHARS + 4];
  char* cursor = nullptr;
  uint32_t kind = TextureSplitFileName(fileName, buffer, &cursor);
  CGxTexFlags word = TextureMakeFlags(flags, useDefaultFilter);
  // The key has no extension, so "a.tga" and "a.qep" share one entry and whichever was loaded
  // first answers for both.
  if (CTexture* cached = TextureCacheFind(buffer, word)) return TextureHandle(cached);
  for (uint32_t attempt = 0; attempt < 2; ++attempt, kind ^= 1) {
    // The buffer has room for an extension after a name cut at 259 characters.
    memcpy(cursor, kind == 0 ? ".tga" : ".qep", 5);
    // The loaders get the name with the extension just written at the cursor. Null means this kind
    // can't be used, and the loop flips to the other.
    CTexture* texture = kind == 0 ? TextureCreateTga(buffer, word) : TextureCreateQep(buffer, word);
    *cursor = 0;
    if (!texture) continue;
    // The extension has been cut off again by now, so the entry is stored under the same bare name
    // the lookup used.
    TextureCacheAdd(buffer, word, texture);
    return TextureHandle(texture);
  }
  status->Add(3, "Error loading %s file \"%s\": %s\n", "texture", fileName, "");
  // The failed attempts may have left an error code behind; it is cleared because the failure has
  // already been reported through status.
  SErrSetLastError(0);
  return DefaultTexture();
}

// Turns a texture into an 8 x 8 block of one colour. The format, size and flags are set to match,
// because they describe the device texture just acquired.
void CTexture::InitSolid(uint32_t color) {
  CGxTexFlags flags = TextureDefaultFlags();
  // The colour travels inside the pointer argument itself, so there is nothing to allocate or to
  // keep alive for later fills.
  gxTex = TextureGxTexAcquire(8, 8, GxTex_Argb8888, flags, reinterpret_cast<void*>(uintptr_t(color)), GxuSolidColorFill,
                              PIXEL_ARGB8888);
  BRASK_ASSERT(gxTex);
  // Alpha 254 and 255 both count as opaque; 253 and below clear the flag.
  if ((color >> 24) >= 254) {
    stateFlags |= TEXTURE_OPAQUE;
  } else {
    stateFlags &= ~TEXTURE_OPAQUE;
  }
  dataFormat = PIXEL_ARGB8888;
  width = height = 8;
  gxFormat = GxTex_Argb8888;
  gxTexFlags = flags;
  SStrCopy(filename, "Solid Texture", sizeof(filename));
}

HTEXTURE TextureCreateSolid(const NQuorrel::CImVector& color) {
  uint32_t value = ColorWord(color);
  // Every colour uses the same name and flags, so the colour itself takes the place of the name's
  // hash and is all that separates the entries.
  TEXTUREFILEKEY key = {"", TextureDefaultFlags().Word(), value};
  TextureState& s = TextureGetState();
  if (CTextureHash* entry = s.hash.Ptr(key)) return TextureHandle(entry->texture);
  CTexture* texture = new CTexture;
  texture->InitSolid(value);
  // The entry is made by hand because TextureCacheAdd would hash the name and lose the colour.
  CTextureHash* entry = s.hash.New(key);
  entry->texture = texture;
  texture->hashEntry = entry;
  return TextureHandle(texture);
}

// The unique textures; a null userArg with ownArg set passes the texture itself.
static HTEXTURE CreateUnique(uint32_t width, uint32_t height, EGxTexFormat gxFormat, EPixelFormat dataFormat,
                             CGxTexFlags flags, void* userArg, bool ownArg, GxTexCallback fillCallback,
                             const char* name, int32_t useDefaultFilter) {
  // Unique textures never enter the cache: each call makes a new one, even for a name already in
  // use. The object has to exist before the device texture is acquired, since its address may be
  // the callback's argument.
  CTexture* texture = new CTexture;
  CGxTexFlags word = TextureMakeFlags(flags, useDefaultFilter);
  texture->gxTex =
      TextureGxTexAcquire(width, height, gxFormat, word, ownArg ? texture : userArg, fillCallback, dataFormat);
  // The fields below repeat what was asked of the device, because TextureGetSize and the usage
  // dump read them from here.
  BRASK_ASSERT(texture->gxTex);
  texture->gxFormat = gxFormat;
  texture->width = width;
  texture->height = height;
  texture->dataFormat = dataFormat;
  texture->gxTexFlags = word;
  SStrCopy(texture->filename, name ? name : "Unique Texture No Name", sizeof(texture->filename));
  return TextureHandle(texture);
}

HTEXTURE TextureCreateUnique(uint32_t width, uint32_t height, EGxTexFormat gxFormat, EPixelFormat dataFormat,
                             CGxTexFlags flags, void* userArg, GxTexCallback fillCallback, const char* name,
                             int32_t useDefaultFilter) {
  // The caller's fill callback supplies the pixels and gets userArg as it was passed, null
  // included.
  return CreateUnique(width, height, gxFormat, dataFormat, flags, userArg, false, fillCallback, name, useDefaultFilter);
}

HTEXTURE TextureCreateUniqueNamed(const char* name, uint32_t width, uint32_t height, EGxTexFormat gxFormat,
                                  EPixelFormat dataFormat, CGxTexFlags flags, int32_t useDefaultFilter) {
  // No fill callback is taken here; the callback argument is the texture itself, and the pixels
  // are left to the caller.
  return CreateUnique(width, height, gxFormat, dataFormat, flags, nullptr, true, TextureNoFill, name, useDefaultFilter);
}

HTEXTURE TextureCreateUniqueBlank(uint32_t width, uint32_t height, EGxTexFormat gxFormat, EPixelFormat dataFormat,
                                  CGxTexFlags flags, int32_t useDefaultFilter) {
  return CreateUnique(width, height, gxFormat, dataFormat, flags, nullptr, true, TextureNoFill, "Unique Texture",
                      useDefaultFilter);
}

// Makes a texture with only an in-memory image and no device texture. The texture owns the block
// and gives it back in its destructor.
HTEXTURE TextureAllocImage(EPixelFormat dataFormat, uint32_t width, uint32_t height) {
  CTexture* texture = new CTexture;
  texture->mipBits = TextureAllocMipBits(dataFormat, width, height);
  BRASK_ASSERT(texture->mipBits);
  texture->dataFormat = dataFormat;
  texture->width = width;
  texture->height = height;
  SStrCopy(texture->filename, "TextureAllocImage", sizeof(texture->filename));
  return TextureHandle(texture);
}

// Without wait this returns null while the read is still running. With wait it blocks until the
// load has ended.
CGxTex* TextureGetGxTex(HTEXTURE handle, int32_t wait, CStatus* status) {
  CTexture* texture = Checked(handle);
  if (!texture->gxTex && wait) {
    AsyncTextureWait(texture);
    // Load messages are passed on only when this call had to wait; a texture that already has its
    // device texture adds nothing to status.
    if (status) status->AddAll(texture->status);
  }
  return texture->gxTex;
}

// The pointer belongs to the texture and lasts only as long as it does; callers must not free it.
void** TextureGetImage(HTEXTURE handle, int32_t wait) {
  CTexture* texture = Checked(handle);
  if (!texture->mipBits && wait) {
    ConsolePrintf("AsyncTextureWait: %s\n", texture->filename);
    AsyncTextureWait(texture);
  }
  return texture->mipBits;
}

bool TextureGetImageInfo(HTEXTURE handle, uint32_t* width, uint32_t* height, EGxTexFormat* gxFormat,
                         EPixelFormat* dataFormat, int32_t* opaque, uint32_t* alphaBits, int32_t wait) {
  CTexture* texture = Checked(handle);
  // A read that ended without an image answers with what is known: callers must not
  // wait forever on a damaged file.
  if (!texture->mipBits && texture->asyncObject && !wait) return false;
  // With wait set this blocks until the read ends, so the fields copied below are final.
  TextureGetImage(handle, wait);
  *width = texture->width;
  *height = texture->height;
  *gxFormat = texture->gxFormat;
  *dataFormat = texture->dataFormat;
  *opaque = texture->stateFlags & TEXTURE_OPAQUE;
  *alphaBits = texture->alphaBits;
  return true;
}

void TextureGetSize(HTEXTURE handle, uint32_t* width, uint32_t* height) {
  CTexture* texture = Checked(handle);
  // Either pointer may be null when the caller wants only one side; TextureGetImageInfo, by
  // contrast, writes all its outputs.
  if (width) *width = texture->width;
  if (height) *height = texture->height;
}

const char* TextureGetName(HTEXTURE handle) { return Checked(handle)->filename; }
bool TextureIsOpaque(HTEXTURE handle) { return Checked(handle)->stateFlags & TEXTURE_OPAQUE; }

// Length of a name without its extension (the text from the last '.').
static uint32_t StemLength(const char* name) {
  const char* dot = SStrChrR(name, '.');
  return dot ? uint32_t(dot - name) : SStrLen(name);
}

// Compares names without case and extension, so a texture loaded as "odd.qep" matches "Odd.tga".
bool TextureIsFile(HTEXTURE handle, const char* fileName) {
  CTexture* texture = Checked(handle);
  BRASK_ASSERT(fileName);
  uint32_t a = StemLength(texture->filename);
  uint32_t b = StemLength(fileName);
  uint32_t n = a > b ? a : b;
  if (n > TEXTURE_NAME_CHARS) n = TEXTURE_NAME_CHARS;
  // The lengths must agree first, otherwise "odd" would match the start of "oddly".
  return a == b && SStrCmpI(texture->filename, fileName, n) == 0;
}

// Returns 1 for Targa, 2 for QEP and 0 for anything else. These are not the numbers used while
// loading, where 0 is Targa and 1 is QEP.
uint32_t TextureFileKind(const char* fileName) {
  const char* dot = SStrChrR(fileName, '.');
  if (!dot || SStrLen(dot) != 4) return 0;
  if (SStrCmpI(dot, ".TGA") == 0) return 1;
  if (SStrCmpI(dot, ".QEP") == 0) return 2;
  return 0;
}

// Takes a kind from TextureFileKind, swaps the extension for the other format's and returns the
// new kind: "a.tga" with 1 becomes "a.QEP" and gives 2. Kind 0 copies the name unchanged.
uint32_t TextureOtherFileName(const char* source, uint32_t kind, char* dest, uint32_t destChars) {
  // Source and dest may be the same buffer, in which case the name is edited in place.
  if (dest != source) SStrCopy(dest, source, destChars);
  if (kind == 0) return 0;
  if (char* dot = SStrChrR(dest, '.')) *dot = 0;
  if (kind == 1) {
    SStrAppend(dest, ".QEP", destChars);
    return 2;
  }
  if (kind == 2) {
    SStrAppend(dest, ".TGA", destChars);
    return 1;
  }
  return kind;
}

uint32_t TextureMipCount(uint32_t width, uint32_t height) { return MipLevelCount(width, height); }

// Loads an image at once, without the cache or a texture object, trying the two kinds in the same
// order as TextureCreate. The caller owns the returned block and frees it with TextureFreeImage.
void** TextureLoadImage(const char* fileName, uint32_t* width, uint32_t* height, EPixelFormat* dataFormat,
                        int32_t* opaque, CStatus* status, uint32_t* alphaBits) {
  BRASK_ASSERT(fileName);
  BRASK_ASSERT(width);
  BRASK_ASSERT(height);
  BRASK_ASSERT(dataFormat);
  char buffer[TEXTURE_NAME_CHARS + 4];
  char* cursor = nullptr;
  uint32_t kind = TextureSplitFileName(fileName, buffer, &cursor);
  for (uint32_t attempt = 0; attempt < 2; ++attempt, kind ^= 1) {
    memcpy(cursor, kind == 0 ? ".tga" : ".qep", 5);
    void** image = nullptr;
    int32_t isOpaque = 0;
    uint32_t bits = 0;
    EGxTexFormat gxFormat = GxTex_Unknown;
    // The Targa loader reports no format, so this starting value is what its callers receive; the
    // QEP loader overwrites it.
    EPixelFormat format = PIXEL_ARGB8888;
    bool ok = kind == 0 ? TextureLoadTgaImage(buffer, &image, 0, width, height, &isOpaque, &bits)
                        : TextureLoadQepImage(buffer, &image, 0, width, height, &gxFormat, &isOpaque, &bits, &format);
    if (!ok) continue;
    *dataFormat = format;
    if (opaque) *opaque = isOpaque;
    if (alphaBits) *alphaBits = bits;
    return image;
  }
  if (status) status->Add(3, "Error loading texure file \"%s\": unsupported image format\n", fileName);
  return nullptr;
}

// Takes blocks from TextureLoadImage, and null is ignored. A texture's own mipBits go back through
// TextureFreeMipBits instead.
void TextureFreeImage(void** image) {
  if (image) SMemFree(image, __FILE__, __LINE__, 0);
}

// Fills every level in the shared block with 0xFF, which is opaque white in Argb8888.
void TextureFillDefault(uint32_t width, uint32_t height) {
  BRASK_ASSERT(MipBitsLayout(PIXEL_ARGB8888, width, height, g_textureMipBits, g_textureMipBitsSize));
  uint32_t levels = MipLevelCount(width, height);
  for (uint32_t level = 0; level < levels; ++level)
    memset(g_textureMipBits[level], 0xFF, size_t(MipLevelSize(level, width, height, PIXEL_ARGB8888)));
}

// The 2-bit alpha of a point-sampled level, four pixels to a byte (at least one byte).
static void FillMissingAlpha(const uint8_t* src, uint32_t pw, uint32_t ph, uint8_t* dst, uint32_t w, uint32_t h) {
  size_t pixels = size_t(w) * h;
  // The bytes are cleared first because pixels are merged in with OR below. One or two pixels
  // still take a whole byte.
  memset(dst, 0, pixels / 4 ? (pixels + 3) / 4 : 1);
  for (uint32_t y = 0; y < h; ++y) {
    // Takes every second row. When the source is one row high the index stays on its last row, and
    // the same holds for columns.
    uint32_t sy = y * 2 < ph ? y * 2 : ph - 1;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t sx = x * 2 < pw ? x * 2 : pw - 1;
      size_t from = size_t(sy) * pw + sx, to = size_t(y) * w + x;
      // Pixel n sits in byte n / 4 at bit (n % 4) * 2: pixel 5 is in byte 1, bits 2 and 3.
      uint32_t a = src[from >> 2] >> ((from & 3) * 2) & 3;
      dst[to >> 2] = uint8_t(dst[to >> 2] | a << ((to & 3) * 2));
    }
  }
}

// Makes the levels from first onward by taking every second pixel, or every second DXT block, of
// the level above. Level first - 1 must already be filled, and the order must ascend because each
// new level is the source of the next.
void TextureFillMissingLevels(void** image, EPixelFormat format, uint32_t width, uint32_t height, uint32_t first) {
  uint32_t levels = MipLevelCount(width, height);
  bool dxt = format == PIXEL_DXT1 || format == PIXEL_DXT3 || format == PIXEL_DXT5;
  bool alphaPlane = format == PIXEL_ARGB2565;
  // A DXT level is sampled block by block, any other pixel by pixel; the layer form's
  // 5-6-5 plane as 16-bit pixels, its 2-bit alpha plane after it.
  uint32_t unitBytes = dxt ? (format == PIXEL_DXT1 ? 8 : 16) : alphaPlane ? 2 : GetBitDepth(format) / 8;
  uint32_t unit = dxt ? 4 : 1;
  // Level 0 has nothing above it to sample, so a first of 0 starts at 1 as well.
  for (uint32_t level = first ? first : 1; level < levels; ++level) {
    // A long image runs out of one side first: 16 x 8 at level 4 is 1 x 1, because 8 >> 4 = 0 is
    // raised to 1.
    uint32_t pw = width >> (level - 1) ? width >> (level - 1) : 1;
    uint32_t ph = height >> (level - 1) ? height >> (level - 1) : 1;
    uint32_t w = pw > 1 ? pw >> 1 : 1;
    uint32_t h = ph > 1 ? ph >> 1 : 1;
    // Sides round up to whole units. A 2 x 2 DXT level still has one block, so 4 x 4 to 2 x 2
    // copies that single block unchanged.
    uint32_t srcCols = (pw + unit - 1) / unit, dstCols = (w + unit - 1) / unit, dstRows = (h + unit - 1) / unit;
    uint32_t srcRows = (ph + unit - 1) / unit;
    const uint8_t* src = static_cast<const uint8_t*>(image[level - 1]);
    uint8_t* dst = static_cast<uint8_t*>(image[level]);
    for (uint32_t y = 0; y < dstRows; ++y) {
      uint32_t sy = y * 2 < srcRows ? y * 2 : srcRows - 1;
      for (uint32_t x = 0; x < dstCols; ++x) {
        uint32_t sx = x * 2 < srcCols ? x * 2 : srcCols - 1;
        // Units are copied whole, so DXT blocks are never decoded and no colours are mixed.
        memmove(dst + (size_t(y) * dstCols + x) * unitBytes, src + (size_t(sy) * srcCols + sx) * unitBytes, unitBytes);
      }
    }
    // The alpha plane starts right after the 16-bit pixels, for 8 x 8 at byte 128 in the source,
    // and at w * h * 2 in the new level.
    if (alphaPlane) FillMissingAlpha(src + size_t(pw) * ph * 2, pw, ph, dst + size_t(w) * h * 2, w, h);
  }
}

// Needs to run before any texture is filled. The shared block is sized for the largest case it
// serves, 512 x 512 Argb8888 with all levels.
void TextureInitialize() {
  g_textureMipBitsSize = MipBitsSize(PIXEL_ARGB8888, 512, 512);
  g_textureMipBits = static_cast<void**>(SMemAlloc(uint32_t(g_textureMipBitsSize), __FILE__, __LINE__, 0));
  BRASK_ASSERT(g_textureMipBits);
  // The file reader's polling now drives held texture reads as well, and the held count makes them
  // part of its pending work.
  AsyncFileReadRegisterPollCallback(TextureAsyncPump);
  AsyncFileReadRegisterPendingCallback(TextureAsyncHeldCount);
}

// Frees the pooled device textures, so the device must still exist. The shared pointer and size
// are reset together, so neither describes a freed block.
void TextureDestroy() {
  TextureGxCacheDestroy();
  if (g_textureMipBits) SMemFree(g_textureMipBits, __FILE__, __LINE__, 0);
  g_textureMipBits = nullptr;
  g_textureMipBitsSize = 0;
}

static int CompareNames(const void* elem1, const void* elem2) {
  BRASK_ASSERT(elem1);
  BRASK_ASSERT(elem2);
  // qsort passes pointers to the array's elements, which are pointers themselves, hence the double
  // step to the name.
  return SStrCmpI((*static_cast<CTexture* const*>(elem1))->filename, (*static_cast<CTexture* const*>(elem2))->filename);
}

// Logs the textures that own a device texture, sorted by name, followed by totals per category and
// overall. Image-only textures and those still loading are left out.
void TextureDumpUsage(HSLOG log) {
  BRASK_ASSERT(log);
  static const char kSeparator[] = "##############################################################";
  static const char* const kCategories[] = {"character", "creature", "dungeon", "interface",
                                            "world",     "tileset",  "item"};
  TSGrowableArray<CTexture*> textures;
  TextureState& s = TextureGetState();
  for (CTexture* t = s.list.Head(); t; t = s.list.Next(t))
    if (t->gxTex) *textures.New() = t;
  // An empty array is skipped, since it may have no storage to hand to qsort.
  if (textures.Count()) qsort(textures.Ptr(), textures.Count(), sizeof(CTexture*), CompareNames);
  SLogWrite(log, "%s", kSeparator);
  uint64_t total = 0;
  uint64_t byCategory[7] = {};
  for (uint32_t i = 0; i < textures.Count(); ++i) {
    CTexture* t = textures[i];
    const CGxTexFlags& f = t->gxTexFlags;
    SLogWrite(log, "%s : %s : %dx%dx%dbit : (%s %u %u %u %u %u %u)", t->filename, TextureGxFormatName(t->gxFormat),
              int32_t(t->width), int32_t(t->height), int32_t(GxTexFormatBitsPerPixel(t->gxFormat)),
              TextureFilterName(f.m_filter), uint32_t(f.m_wrapU), uint32_t(f.m_wrapV), uint32_t(f.m_baseLevelOnly),
              uint32_t(f.m_generateMipMaps), uint32_t(f.m_renderTarget), uint32_t(f.m_maxAnisotropy));
    // The filter matters here: with a mip filter the lower levels are counted too.
    uint32_t bytes = TextureGxMemSize(t->gxFormat, f.m_filter, t->width, t->height);
    total += bytes;
    for (uint32_t c = 0; c < 7; ++c) {
      // The first category found anywhere in the name takes the bytes, so "interface/item" counts
      // as interface and not again as item.
      if (SStrStrI(t->filename, kCategories[c])) {
        byCategory[c] += bytes;
        break;
      }
    }
  }
  SLogWrite(log, "%s", kSeparator);
  // Names that match no category appear only in the total, so these figures may add up to less
  // than it.
  for (uint32_t c = 0; c < 7; ++c)
    SLogWrite(log, "%s Texture in Mbytes:\t\t%.2f", kCategories[c], double(byCategory[c]) / 1048576.0);
  SLogWrite(log, "%s", kSeparator);
  SLogWrite(log, "Total Texture in Mbytes:\t\t%.2f", double(total) / 1048576.0);
  SLogWrite(log, "%s", kSeparator);
  // Released device textures waiting in the pool belong to no texture object, so they are logged
  // separately.
  TextureDumpGxCache(log);
}
