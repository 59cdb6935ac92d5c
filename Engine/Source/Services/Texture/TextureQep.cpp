// QEP textures: reads through one staging buffer on the loader thread, decoding and
// upload when the read completes, synchronous re-reads when the device asks again.
#include <cstring>

#include "Base/Activity.h"
#include "Base/ConsolePrintf.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/TextureInternal.h"
#include "Texture/Blit.h"
#include "Texture/Formats/CQEPFile.h"
#include "Texture/Mip.h"

namespace {

// A file of exactly this size can still be staged, but only into an empty buffer; one byte more
// and Submit gives it memory of its own.
const uint32_t kAsyncBufferBytes = 0x100000;

struct QepState {
  uint8_t buffer[kAsyncBufferBytes];
  // Only grows while reads are outstanding. A finished texture does not hand its bytes back;
  // TextureAsyncPump sets this to 0 once pending has dropped to 0.
  uint32_t used = 0;
  int32_t pending = 0;  // placed in the staging buffer, completion not run
  // Requests that fit the staging buffer but not its remaining space. They have no buffer address
  // yet and stay here until TextureAsyncPump places them.
  CAsyncObjectList held;
};
QepState& Qep() {
  static QepState* s_qep = new QepState;
  return *s_qep;
}

void Place(CAsyncObject* object) {
  QepState& q = Qep();
  // Callers have already checked that the size fits the remaining space, and StartRead refuses
  // empty files, so at least one byte is free here.
  BRASK_ASSERT(q.used < kAsyncBufferBytes);
  object->buffer = q.buffer + q.used;
  object->canPromote = 1;
  q.used += object->size;
  // Counted before the read is handed over, so FinishRead has a count to take back whenever the
  // completion runs.
  ++q.pending;
  AsyncFileReadObject(object);
}

// Places or holds a filled request of a texture.
void Submit(CTexture* texture) {
  CAsyncObject* object = texture->asyncObject;
  QepState& q = Qep();
  if (object->size > kAsyncBufferBytes) {
    // Too large for the staging buffer: its own memory, at once.
    texture->ownReadBuffer = static_cast<uint8_t*>(SMemAlloc(object->size, __FILE__, __LINE__, 0));
    object->buffer = texture->ownReadBuffer;
    AsyncFileReadObject(object);
  } else if (object->size > kAsyncBufferBytes - q.used) {
    // With 700,000 bytes used, 348,576 remain: a file of 400,000 bytes is held, while one of
    // 300,000 arriving later is still placed at once and overtakes it.
    object->canPromote = 0;
    q.held.LinkNode(object, BTPL_LINK_BEFORE);
  } else {
    // Tells FinishRead to lower the pending count; held requests and those with their own buffer
    // leave it false.
    texture->inStaging = true;
    Place(object);
  }
}

// Ends a texture's read: the file, the request, the staging place or own buffer.
void FinishRead(CTexture* texture) {
  CAsyncObject* object = texture->asyncObject;
  // Released first: it waits for a read in progress, which still uses the file.
  SFileObject* file = object->file;
  // The file pointer was copied out beforehand because the request must not be touched after this
  // call.
  AsyncFileReadDestroyObject(object);
  if (file) SFileCloseFile(file);
  texture->asyncObject = nullptr;
  // Only staged reads were counted. One missed decrement would keep TextureAsyncPump from ever
  // reusing the buffer, and one too many would let it reuse space still being read into.
  if (texture->inStaging) --Qep().pending;
  texture->inStaging = false;
  if (texture->ownReadBuffer) SMemFree(texture->ownReadBuffer, __FILE__, __LINE__, 0);
  texture->ownReadBuffer = nullptr;
}

// Opens a file and starts its read for a new texture; null when it does not open or is empty.
CTexture* StartRead(const char* name, ASYNCCALLBACK loaded) {
  SFileObject* file = nullptr;
  if (!SFileOpenFile(name, &file)) return nullptr;
  uint32_t high = 0;
  uint32_t size = SFileGetFileSize(file, &high);
  // Request sizes are 32 bits wide, so a file of 4 GiB or more, with a nonzero high part, is
  // refused like an empty one.
  if (size == 0 || high) {
    SFileCloseFile(file);
    return nullptr;
  }
  CTexture* texture = new CTexture;
  SStrCopy(texture->filename, name, sizeof(texture->filename));
  CAsyncObject* object = AsyncFileReadAllocObject();
  texture->asyncObject = object;
  // The way back from request to texture: the completions receive it as their argument, and
  // TextureAsyncPump uses it to mark a held texture as staged.
  object->userArg = texture;
  object->userPostloadCallback = loaded;
  object->file = file;
  object->offset = 0;
  object->size = size;
  // Comes after all request fields are set, since Submit may start the read immediately.
  Submit(texture);
  return texture;
}

// The file image of a completed read, or null with a message in the texture's status.
const uint8_t* ReadImage(CTexture* texture, bool messages) {
  CAsyncObject* object = texture->asyncObject;
  const uint8_t* bits = static_cast<const uint8_t*>(object->buffer);
  if (object->bytesRead != object->size) {
    if (messages) texture->status.Add(3, "Texture failure: \"%s\" read failed.\n", texture->filename);
    return nullptr;
  }
  // The size test comes first so that the eight header bytes exist before they are compared. Bytes
  // 4 to 7 must form the little-endian number 1.
  if (object->size < 8 || memcmp(bits, "QEP2", 4) || bits[4] != 1 || bits[5] || bits[6] || bits[7]) {
    if (messages) texture->status.Add(3, "Texture failure: \"%s\" invalid file version\n", texture->filename);
    return nullptr;
  }
  return bits;
}

// Decodes the levels from skip onward into *image and makes the smaller levels the file lacks.
// skip is the number of top levels dropped by TextureClampSize.
bool DecodeInto(CQEPFile& qep, EPixelFormat dataFormat, uint32_t skip, void*** image, uint64_t imageBytes,
                bool inPlace) {
  uint32_t numMips = qep.NumMips();
  uint32_t width = 0, height = 0;
  // A side shifted to 0 counts as 1, which gives the size TextureClampSize arrived at: 1024 x 2
  // with a skip of 2 becomes 256 x 1.
  uint32_t w = qep.Width() >> skip, h = qep.Height() >> skip;
  width = w ? w : 1;
  height = h ? h : 1;
  bool ok = inPlace ? qep.CopyMips2(dataFormat, image, imageBytes, skip, true)
                    : qep.CopyMips(dataFormat, image, imageBytes, skip);
  // The stored levels left after the skip are numMips - skip. A file with 3 levels and a skip of 1
  // delivers 2, and the levels below those are filled in.
  if (ok && numMips - skip < MipLevelCount(width, height))
    TextureFillMissingLevels(*image, dataFormat, width, height, numMips - skip);
  return ok;
}

// Device callback with two ways in. During FinishQepLoad mipBits already points at decoded pixels;
// at any later Lock it is null, and the file is read again synchronously. Latch then hands out one
// level at a time, and any other command ends the access.
void UpdateQepTextureAsync(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t face, uint32_t level,
                           void* userArg, uint32_t& pitch, const void*& pixels) {
  auto* texture = static_cast<CTexture*>(userArg);
  BRASK_ASSERT(texture);
  if (command == GxTex_Lock) {
    if (texture->mipBits) return;  // the fill the completion asked for
    ConsolePrintf("UpdateQepTextureAsync(): GxTex_Lock loading: %s\n", texture->filename);
    texture->mipBits = g_textureMipBits;
    // Passing the shared block as the target makes the decoder write there, so nothing has to be
    // freed afterwards.
    void** image = g_textureMipBits;
    uint32_t w = 0, h = 0, alphaBits = 0;
    int32_t opaque = 0;
    EGxTexFormat gxFormat = GxTex_Unknown;
    EPixelFormat dataFormat = PIXEL_UNSPECIFIED;
    // Size and format are worked out anew from the file, but the device texture keeps those it was
    // created with. A file that has changed in either respect is therefore treated like one that
    // fails to load.
    if (!TextureLoadQepImage(texture->filename, &image, g_textureMipBitsSize, &w, &h, &gxFormat, &opaque, &alphaBits,
                             &dataFormat) ||
        w != width || h != height || dataFormat != texture->dataFormat) {
      TextureFillDefault(width, height);
      StatusGetGlobal().Add(2, "Texture %s not loaded -- replaced with default.\n", texture->filename);
    }
  } else if (command == GxTex_Latch) {
    BRASK_ASSERT(texture->mipBits);
    EPixelFormat format = texture->dataFormat;
    bool dxt = format == PIXEL_DXT1 || format == PIXEL_DXT3 || format == PIXEL_DXT5;
    // For DXT the pitch covers a row of blocks: DXT1 at width 256 is 64 blocks of 8 bytes, 512 in
    // all. A 16-bit format at that width also gives 256 * 16 / 8 = 512.
    pitch = dxt ? BlitRowSize(PixelFormatToBlitFormat(format), width) : width * GetBitDepth(format) / 8;
    pixels = texture->mipBits[level];
  } else {
    // Only the pointer is dropped, as the block is shared; the null makes the next Lock read the
    // file again.
    texture->mipBits = nullptr;
  }
}

void TextureQepLoaded(void* arg) {
  ActivityPush(ACTIVITY_TEXTURE_LOAD);
  auto* texture = static_cast<CTexture*>(arg);
  BRASK_ASSERT(texture);
  // After a failed load the texture becomes a solid default colour, so the request ends the same
  // way in both cases.
  if (!texture->FinishQepLoad()) texture->InitSolid(s_defaultTextureColor);
  // Must follow the decoding, which reads the file image out of the buffer given up here.
  FinishRead(texture);
  ActivityPop(ACTIVITY_TEXTURE_LOAD);
}

void TextureQepImageLoaded(void* arg) {
  ActivityPush(ACTIVITY_TEXTURE_LOAD);
  auto* texture = static_cast<CTexture*>(arg);
  BRASK_ASSERT(texture);
  // The result is not passed on: a failed image load sets no mipBits, and the request is ended
  // either way.
  texture->FinishQepImageLoad();
  FinishRead(texture);
  ActivityPop(ACTIVITY_TEXTURE_LOAD);
}

}  // namespace

// Picks two formats: gxFormat for the device texture and dataFormat for the pixels handed to it.
// They differ where pixels are decoded to 32 bits for a 16-bit texture. On false both outputs are
// left untouched.
bool TextureChooseQepFormats(uint32_t qepPixelFormat, uint32_t alphaBits, uint32_t compression, EGxTexFormat* gxFormat,
                             EPixelFormat* dataFormat) {
  bool dxt = GxCaps().m_texFmtDxt != 0;
  auto set = [&](EGxTexFormat gx, EPixelFormat data) {
    *gxFormat = gx;
    *dataFormat = data;
    return true;
  };
  switch (qepPixelFormat) {
    // Without DXT support the block formats fall back to 16-bit ones for which Blit has a decoder:
    // Argb1555 or Rgb565 for DXT1, Argb4444 for DXT3 and DXT5.
    case PIXEL_DXT1:
      if (dxt) return set(GxTex_Dxt1, PIXEL_DXT1);
      return alphaBits ? set(GxTex_Argb1555, PIXEL_ARGB1555) : set(GxTex_Rgb565, PIXEL_RGB565);
    case PIXEL_DXT3: return dxt ? set(GxTex_Dxt3, PIXEL_DXT3) : set(GxTex_Argb4444, PIXEL_ARGB4444);
    case PIXEL_DXT5: return dxt ? set(GxTex_Dxt5, PIXEL_DXT5) : set(GxTex_Argb4444, PIXEL_ARGB4444);
    case PIXEL_ARGB8888: return set(GxTex_Argb8888, PIXEL_ARGB8888);
    case PIXEL_ARGB1555:
    case PIXEL_ARGB4444:
    case PIXEL_RGB565:
      // Stored 16-bit pixels go up as they are: no blit expands them to 32 bits.
      return set(PixelFormatToGxFormat(EPixelFormat(qepPixelFormat)),
                 compression == QEP_COMPRESSION_DIRECT ? EPixelFormat(qepPixelFormat) : PIXEL_ARGB8888);
    // The alpha depth alone decides the device format here, and the pixels are always delivered as
    // ARGB8888. Depths other than 0, 1 and 4, such as 8, keep the full 32-bit format.
    case PIXEL_UNSPECIFIED:
      if (alphaBits == 0) return set(GxTex_Rgb565, PIXEL_ARGB8888);
      if (alphaBits == 1) return set(GxTex_Argb1555, PIXEL_ARGB8888);
      if (alphaBits == 4) return set(GxTex_Argb4444, PIXEL_ARGB8888);
      return set(GxTex_Argb8888, PIXEL_ARGB8888);
    default: return false;
  }
}

// Halves both sides until each fits the limit. skip is added to, not set, so callers start it at
// 0.
void TextureClampSize(uint32_t* width, uint32_t* height, uint32_t* skip) {
  uint32_t maximum = GxCaps().m_maxTextureSize;
  BRASK_ASSERT(maximum > 0);  // "systemCaps.m_maxTextureSize > 0"
  // The shared image block holds 512 x 512: a larger level would overflow it.
  if (maximum > TEXTURE_MAX_SIDE) maximum = TEXTURE_MAX_SIDE;
  // Both sides shrink together so that each step matches one mip level: with a limit of 512, 2048
  // x 256 becomes 1024 x 128, then 512 x 64, and skip ends at 2.
  while (*width > maximum || *height > maximum) {
    *width = *width >> 1 ? *width >> 1 : 1;
    *height = *height >> 1 ? *height >> 1 : 1;
    ++*skip;
  }
}

CTexture* TextureCreateQep(const char* name, CGxTexFlags flags) {
  CTexture* texture = StartRead(name, TextureQepLoaded);
  // FinishQepLoad passes these flags to the device texture, so they have to be in place before the
  // completion runs.
  if (texture) texture->gxTexFlags = flags;
  return texture;
}

HTEXTURE TextureCreateImageAsync(const char* fileName, EPixelFormat dataFormat) {
  BRASK_ASSERT(fileName);
  // A Targa that is there is read as it is, as synchronous image loads do.
  if (TextureFileKind(fileName) == 1)
    if (CTexture* tga = TextureCreateTgaImage(fileName, dataFormat)) return TextureHandle(tga);
  // The name is cut to TEXTURE_NAME_CHARS, and the four extra characters leave room for ".qep"
  // even after a name of full length.
  char name[TEXTURE_NAME_CHARS + 4];
  SStrCopy(name, fileName, TEXTURE_NAME_CHARS);
  char* dot = SStrChrR(name, '.');
  // Only a dot with exactly three characters after it counts as an extension: "a.tga" becomes
  // "a.qep", but "a.v12b" becomes "a.v12b.qep".
  if (dot && SStrLen(dot) == 4) *dot = 0;
  SStrAppend(name, ".qep", sizeof(name));
  CTexture* texture = StartRead(name, TextureQepImageLoaded);
  if (!texture) return nullptr;
  texture->dataFormat = dataFormat;
  return TextureHandle(texture);
}

// Turns the completed read into a device texture. Needs asyncObject and its buffer, so it runs
// before FinishRead; on false the caller supplies the solid colour.
bool CTexture::FinishQepLoad() {
  const uint8_t* bits = ReadImage(this, true);
  if (!bits) return false;
  CQEPFile qep;
  if (!qep.OpenMemory(bits, asyncObject->size)) {
    status.Add(3, "Texture failure: \"%s\" damaged file.\n", filename);
    return false;
  }
  alphaBits = qep.AlphaBits();
  if (!alphaBits) stateFlags |= TEXTURE_OPAQUE;
  uint32_t w = qep.Width(), h = qep.Height(), skip = 0;
  TextureClampSize(&w, &h, &skip);
  if (!TextureSizeSupported(w, h)) {
    status.Add(3, "Texture failure: \"%s\" unsupported size %ux%u.\n", filename, w, h);
    return false;
  }
  EGxTexFormat gx;
  EPixelFormat data;
  if (!TextureChooseQepFormats(qep.PixelFormat(), alphaBits, qep.Header().compression, &gx, &data)) {
    status.Add(3, "Texture failure: \"%s\" unsupported pixel format.\n", filename);
    return false;
  }
  // Set before decoding because it serves as the decode target and afterwards tells the callback's
  // Lock that pixels are ready.
  mipBits = g_textureMipBits;
  if (!DecodeInto(qep, data, skip, &mipBits, g_textureMipBitsSize, true)) {
    mipBits = nullptr;
    status.Add(3, "Texture failure: \"%s\" decompression failed.\n", filename);
    return false;
  }
  mipSkip = skip;
  dataFormat = data;
  width = w;
  height = h;
  gxFormat = gx;
  if (gx != GxTex_Dxt1 && gx != GxTex_Dxt3 && gx != GxTex_Dxt5 && GxCaps().m_generateMipMaps &&
      qep.Header().hasMips == 1)
    gxTexFlags.m_generateMipMaps = 1;
  gxTex = TextureGxTexAcquire(w, h, gx, gxTexFlags, this, UpdateQepTextureAsync, data);
  // mipBits has to remain set up to this call: a Lock that found it null would read the whole file
  // a second time.
  GxTexUpdate(gxTex, 0, 0, int32_t(w), int32_t(h), 1);
  // The shared block is overwritten by the next texture decoded, so no texture may keep pointing
  // at it.
  mipBits = nullptr;
  return true;
}

// Decodes into memory the texture keeps, with no device texture involved. The requested layout
// arrives in dataFormat, set by TextureCreateImageAsync.
bool CTexture::FinishQepImageLoad() {
  const uint8_t* bits = ReadImage(this, false);
  CQEPFile qep;
  if (!bits || !qep.OpenMemory(bits, asyncObject->size)) return false;
  alphaBits = qep.AlphaBits();
  if (!alphaBits) stateFlags |= TEXTURE_OPAQUE;
  uint32_t w = qep.Width(), h = qep.Height(), skip = 0;
  TextureClampSize(&w, &h, &skip);
  if (!TextureSizeSupported(w, h)) return false;
  if (dataFormat == PIXEL_UNSPECIFIED) {
    if (alphaBits == 0) {
      dataFormat = PIXEL_RGB565;
    } else if (alphaBits == 1) {
      dataFormat = PIXEL_ARGB1555;
    } else {
      dataFormat = PIXEL_ARGB4444;
      // Any deeper alpha is stored in the four bits of ARGB4444, so the recorded depth is lowered
      // to match.
      alphaBits = 4;
    }
  } else if (dataFormat == PIXEL_ARGB2565 && alphaBits == 0) {
    // With no alpha in the file, the separate alpha plane of ARGB2565 would carry nothing, so
    // plain 5-6-5 is used.
    dataFormat = PIXEL_RGB565;
  }
  width = w;
  height = h;
  gxFormat = GxTex_Unknown;
  void** image = TextureAllocMipBits(dataFormat, w, h);
  if (!image) return false;
  if (!DecodeInto(qep, dataFormat, skip, &image, MipBitsSize(dataFormat, w, h), false)) {
    // The block is not yet attached to the texture, so it is freed here, with the same format and
    // size it was allocated with.
    TextureFreeMipBits(image, dataFormat, w, h);
    return false;
  }
  mipBits = image;
  return true;
}

bool TextureLoadQepImage(const char* fileName, void*** image, uint64_t imageBytes, uint32_t* width, uint32_t* height,
                         EGxTexFormat* gxFormat, int32_t* opaque, uint32_t* alphaBits, EPixelFormat* dataFormat) {
  BRASK_ASSERT(fileName);
  CQEPFile qep;
  if (!qep.Open(fileName)) return false;
  EGxTexFormat gx = GxTex_Argb8888;
  EPixelFormat data = PIXEL_ARGB8888;
  if (qep.IsDirect() &&
      !TextureChooseQepFormats(qep.PixelFormat(), qep.AlphaBits(), QEP_COMPRESSION_DIRECT, &gx, &data))
    return false;
  // The result can be ignored: for an unknown pixel format the outputs keep the Argb8888 defaults
  // set above.
  if (!qep.IsDirect()) TextureChooseQepFormats(qep.PixelFormat(), qep.AlphaBits(), QEP_COMPRESSION_PALETTE, &gx, &data);
  uint32_t w = qep.Width(), h = qep.Height(), skip = 0;
  TextureClampSize(&w, &h, &skip);
  if (!TextureSizeSupported(w, h)) return false;
  if (!DecodeInto(qep, data, skip, image, imageBytes, false)) return false;
  // The outputs from here on are optional, and they are written only once decoding has succeeded.
  if (width) *width = w;
  if (height) *height = h;
  if (gxFormat) *gxFormat = gx;
  if (opaque) *opaque = qep.AlphaBits() == 0;
  if (alphaBits) *alphaBits = qep.AlphaBits();
  if (dataFormat) *dataFormat = data;
  return true;
}

// Held reads are started only here. The staging buffer is reused as a whole, so nothing happens
// until every read placed in it has been finished.
void TextureAsyncPump() {
  QepState& q = Qep();
  BRASK_ASSERT(q.pending >= 0);
  if (q.pending > 0) return;
  q.used = 0;
  CAsyncObject* object = q.held.Head();
  // First fit in list order: held files of 600,000, 500,000 and 400,000 bytes place the first and
  // third and leave the second. The head always fits the emptied buffer, so each pass that gets
  // this far makes progress.
  while (object) {
    // Taken before the unlinking, which removes the object from the list being walked.
    CAsyncObject* next = q.held.Next(object);
    if (object->size <= kAsyncBufferBytes - q.used) {
      q.held.UnlinkNode(object);
      static_cast<CTexture*>(object->userArg)->inStaging = true;
      Place(object);
    }
    object = next;
  }
}

int32_t TextureAsyncHeldCount() {
  int32_t n = 0;
  for (CAsyncObject* o = Qep().held.Head(); o; o = Qep().held.Next(o)) ++n;
  return n;
}

// True when no request is waiting for staging space; reads already placed may still be running.
bool TextureAllLoaded() { return Qep().held.Head() == nullptr; }

// Needs a texture whose asyncObject is still set, because FinishRead reads through it.
void TextureAsyncRelease(CTexture* texture) { FinishRead(texture); }

void AsyncTextureWait(CTexture* texture) {
  BRASK_ASSERT(texture);
  ConsolePrintf("AsyncTextureWait(): %s\n", texture->filename);
  // A null request means the read has already been finished, so there is nothing to wait for.
  if (texture->asyncObject) AsyncFileReadWait(texture->asyncObject);
}
