// Opening QEP file images, checking them, and handing out levels.
#include "Texture/Formats/CQEPFile.h"

#include <cstring>

#include "BTPLArray.h"
#include "SErr.h"
#include "SFile.h"
#include "SMem.h"
#include "Texture/Blit.h"
#include "Texture/Mip.h"

namespace {

// Every file opened from disk is read into this buffer, kept between opens.
TSGrowableArray<uint8_t>& QepFileBuffer() {
  // Allocated once and never deleted, so no destructor at program exit can free it under an object
  // that still points into it.
  static TSGrowableArray<uint8_t>* s_qepFileBuffer = new TSGrowableArray<uint8_t>;
  return *s_qepFileBuffer;
}

bool IsDxt(uint32_t format) { return format == PIXEL_DXT1 || format == PIXEL_DXT3 || format == PIXEL_DXT5; }
// A range test, so it depends on the order of the EPixelFormat values from PIXEL_ARGB8888 to
// PIXEL_RGB565.
bool IsUncompressed(uint32_t format) { return format >= PIXEL_ARGB8888 && format <= PIXEL_RGB565; }
// n & (n - 1) clears the lowest set bit, leaving 0 only for a single bit; 0 itself is refused
// first.
bool IsPowerOfTwo(uint32_t n) { return n && !(n & (n - 1)); }

// Whether the blit table has a routine from a stored format to a requested one.
bool CanBlit(uint32_t from, uint32_t to) {
  if (from == to) return true;
  switch (from) {
    case PIXEL_ARGB8888: return to == PIXEL_ARGB4444 || to == PIXEL_ARGB1555 || to == PIXEL_RGB565;
    case PIXEL_DXT1: return to == PIXEL_ARGB8888 || to == PIXEL_ARGB1555 || to == PIXEL_RGB565;
    case PIXEL_DXT3:
    case PIXEL_DXT5: return to == PIXEL_ARGB8888 || to == PIXEL_ARGB4444;
    default: return false;
  }
}

}  // namespace

CQEPFile::CQEPFile() {
  memset(&m_header, 0, sizeof(m_header));
  memcpy(m_header.magic, "QEP2", 4);
  m_header.type = 1;
  m_header.pixelFormat = PIXEL_ARGB8888;
}

CQEPFile::~CQEPFile() {
  Close();
  if (m_lockBuffer) SMemFree(m_lockBuffer, __FILE__, __LINE__, 0);
}

// Only forgets the image. The header, the level count and a buffer from Lock stay, so Width()
// still answers and the buffer lives until Unlock, the next Lock or the destructor.
void CQEPFile::Close() {
  m_inMemoryImage = nullptr;
  m_imageSize = 0;
}

bool CQEPFile::Open(const char* fileName) {
  BRASK_ASSERT(fileName);
  Close();
  SFileObject* file = nullptr;
  if (!SFileOpenFile(fileName, &file)) return false;
  uint32_t high = 0;
  uint32_t size = SFileGetFileSize(file, &high);
  // A nonzero high half means 4 GiB or more. Both tests run before the shared buffer is grown.
  bool ok = high == 0 && size >= QEP_HEADER_BYTES;
  TSGrowableArray<uint8_t>& buffer = QepFileBuffer();
  if (ok) {
    buffer.SetCount(size);
    uint32_t got = 0;
    ok = SFileReadFile(file, buffer.Ptr(), size, &got, nullptr) && got == size;
  }
  SFileCloseFile(file);
  return ok && OpenMemory(buffer.Ptr(), size);
}

void CQEPFile::LevelSize(uint32_t level, uint32_t* w, uint32_t* h) const {
  // Shifting a 32-bit value by 32 or more is undefined, hence the test. A side that reaches 0
  // counts as 1: 256 x 4 at level 3 is 32 x 1.
  uint32_t lw = level < 32 ? m_header.width >> level : 0;
  uint32_t lh = level < 32 ? m_header.height >> level : 0;
  *w = lw ? lw : 1;
  *h = lh ? lh : 1;
}

bool CQEPFile::OpenMemory(const void* fileBits, uint64_t imageSize) {
  BRASK_ASSERT(fileBits);
  // Closing first means a refusal at any check below leaves the object without an image, though
  // m_header may already hold the refused file's values.
  Close();
  if (imageSize < QEP_HEADER_BYTES) return false;
  memcpy(&m_header, fileBits, QEP_HEADER_BYTES);
  const QEPFILEHEADER& h = m_header;
  if (memcmp(h.magic, "QEP2", 4) || h.type != 1) return false;
  uint32_t format = h.pixelFormat;
  if (h.compression == QEP_COMPRESSION_PALETTE) {
    if (h.alphaBits != 0 && h.alphaBits != 1 && h.alphaBits != 4 && h.alphaBits != 8) return false;
    if (!IsDxt(format) && !IsUncompressed(format) && format != PIXEL_UNSPECIFIED) return false;
  } else if (h.compression == QEP_COMPRESSION_DIRECT) {
    if (!IsDxt(format) && !IsUncompressed(format)) return false;
  } else {
    return false;  // JPEG-compressed files are not decoded
  }
  if (!IsPowerOfTwo(h.width) || !IsPowerOfTwo(h.height)) return false;
  uint32_t levels = h.hasMips ? MipLevelCount(h.width, h.height) : 1;
  // The offset and size tables have 16 entries, so a longer chain would index past them in the
  // loop below.
  if (levels > QEP_MAX_LEVELS) return false;
  for (uint32_t level = 0; level < levels; ++level) {
    uint32_t w, hh;
    LevelSize(level, &w, &hh);
    uint64_t pixels = uint64_t(w) * hh;
    // A palettised level is one index byte per pixel plus the alpha plane rounded up to whole
    // bytes: 2 x 2 with 1-bit alpha needs 4 + (4 + 7) / 8 = 5.
    uint64_t need = h.compression == QEP_COMPRESSION_PALETTE
                        ? pixels + (pixels * h.alphaBits + 7) / 8
                        : MipLevelSize(level, h.width, h.height, EPixelFormat(format));
    uint64_t size = h.mipSizes[level];
    // The sum is taken in 64 bits, since a large offset plus size could wrap in 32 bits and pass.
    if (size < need || uint64_t(h.mipOffsets[level]) + size > imageSize) return false;
  }
  m_inMemoryImage = static_cast<const uint8_t*>(fileBits);
  m_imageSize = imageSize;
  m_numMips = levels;
  return true;
}

bool CQEPFile::IsValidMip(uint32_t level) const { return level == 0 || (m_header.hasMips && level < m_numMips); }

bool CQEPFile::GetLockSize(EPixelFormat pixelFormat, uint32_t level, uint32_t* size, uint32_t* stride) const {
  uint32_t w, h;
  LevelSize(level, &w, &h);
  uint64_t pixels = uint64_t(w) * h;
  uint64_t bytes;
  switch (pixelFormat) {
    case PIXEL_ARGB8888:
      bytes = pixels * 4;
      *stride = w * 4;
      break;
    case PIXEL_ARGB1555:
    case PIXEL_ARGB4444:
    case PIXEL_RGB565:
      bytes = pixels * 2;
      *stride = w * 2;
      break;
    case PIXEL_ARGB2565:
      // Two bytes per pixel, then 2 bits of alpha per pixel as a separate plane of at least one
      // byte: 2 x 1 takes 4 + 1 = 5. The stride covers the colour rows only.
      bytes = pixels * 2 + (pixels / 4 ? pixels / 4 : 1);
      *stride = w * 2;
      break;
    default: return false;
  }
  if (bytes > 0xFFFFFFF0u) return false;
  *size = uint32_t(bytes);
  return true;
}

uint32_t CQEPFile::GetMipDataSize(uint32_t level) const {
  if (IsDirect()) return level < QEP_MAX_LEVELS ? m_header.mipSizes[level] : 0;
  uint32_t size = 0, stride = 0;
  return GetLockSize(PIXEL_ARGB8888, level, &size, &stride) ? size : 0;
}

// Shared by Lock and Lock2, which check the image and level first; neither is checked here.
// Palettised levels go to the dithering converter, direct ones through the blit table.
bool CQEPFile::LockInto(EPixelFormat pixelFormat, uint32_t level, uint8_t* dest, uint32_t* stride) {
  const uint8_t* data = m_inMemoryImage + m_header.mipOffsets[level];
  if (!IsDirect()) {
    uint32_t size = 0;
    if (!GetLockSize(pixelFormat, level, &size, stride)) return false;
    return ConvertPaletteDithered(pixelFormat, level, dest);
  }
  uint32_t stored = m_header.pixelFormat;
  // Has to precede Blit, so that a pair of formats without a routine is refused here.
  if (!IsUncompressed(pixelFormat) || !CanBlit(stored, pixelFormat)) return false;
  uint32_t size = 0;
  if (!GetLockSize(pixelFormat, level, &size, stride)) return false;
  uint32_t w, h;
  LevelSize(level, &w, &h);
  EBlitFormat from = PixelFormatToBlitFormat(EPixelFormat(stored));
  EBlitFormat to = PixelFormatToBlitFormat(pixelFormat);
  // For a DXT source the stride is that of a row of blocks, not of pixels.
  Blit(NQuorrel::C2iVector(int32_t(w), int32_t(h)), BlitAlpha_Copy, data, int32_t(BlitRowSize(from, w)), from, dest,
       int32_t(*stride), to);
  return true;
}

bool CQEPFile::Lock(EPixelFormat pixelFormat, uint32_t level, const void** bits, uint32_t* stride) {
  BRASK_ASSERT(m_inMemoryImage);
  // One object holds one locked buffer at a time: a new Lock frees the previous one even if it
  // then fails, so earlier bits pointers into it become invalid.
  if (m_lockBuffer) SMemFree(m_lockBuffer, __FILE__, __LINE__, 0);
  m_lockBuffer = nullptr;
  if (!IsValidMip(level)) return false;
  // m_lockBuffer stays null on this path, so Unlock frees nothing of the file image. A palettised
  // file asked for DXT passes on to GetLockSize, which refuses it.
  if (IsDirect() && IsDxt(pixelFormat)) {
    // The file's own block format goes out as stored; no other block format exists here.
    if (pixelFormat != m_header.pixelFormat) return false;
    uint32_t w, h;
    LevelSize(level, &w, &h);
    *bits = m_inMemoryImage + m_header.mipOffsets[level];
    *stride = BlitRowSize(PixelFormatToBlitFormat(pixelFormat), w);
    return true;
  }
  uint32_t size = 0;
  if (!GetLockSize(pixelFormat, level, &size, stride)) return false;
  uint8_t* buffer = static_cast<uint8_t*>(SMemAlloc(size, __FILE__, __LINE__, 0));
  // The member takes the buffer only after success; until then this function has to free it.
  if (!LockInto(pixelFormat, level, buffer, stride)) {
    SMemFree(buffer, __FILE__, __LINE__, 0);
    return false;
  }
  m_lockBuffer = buffer;
  *bits = buffer;
  return true;
}

// Frees the held buffer whatever level is passed; the level decides only the result.
bool CQEPFile::Unlock(uint32_t level) {
  if (m_lockBuffer) SMemFree(m_lockBuffer, __FILE__, __LINE__, 0);
  m_lockBuffer = nullptr;
  return IsValidMip(level);
}

bool CQEPFile::Lock2(EPixelFormat pixelFormat, uint32_t level, void* dest, uint32_t* stride) {
  BRASK_ASSERT(m_inMemoryImage);
  BRASK_ASSERT(dest);
  if (!IsValidMip(level) || IsDxt(pixelFormat)) return false;
  return LockInto(pixelFormat, level, static_cast<uint8_t*>(dest), stride);
}

// Level firstLevel of the file becomes level 0 of the block: a 512 x 512 file from level 2 gets a
// block for 128 x 128.
bool CQEPFile::PrepareImage(EPixelFormat pixelFormat, void*** image, uint64_t imageBytes, uint32_t firstLevel,
                            uint32_t* width, uint32_t* height) {
  LevelSize(firstLevel, width, height);
  if (*image) return MipBitsLayout(pixelFormat, *width, *height, *image, imageBytes);
  *image = MipBitsAlloc(pixelFormat, *width, *height, __FILE__, __LINE__);
  return *image != nullptr;
}

bool CQEPFile::CopyMips(EPixelFormat pixelFormat, void*** image, uint64_t imageBytes, uint32_t firstLevel) {
  BRASK_ASSERT(image);
  // This refusal returns before Close, so the image stays open; a failure further down clears it.
  if (!m_inMemoryImage || !IsValidMip(firstLevel)) return false;
  uint32_t w, h;
  bool ok = PrepareImage(pixelFormat, image, imageBytes, firstLevel, &w, &h);
  for (uint32_t level = firstLevel; ok && level < m_numMips; ++level) {
    const void* bits = nullptr;
    uint32_t stride = 0;
    ok = Lock(pixelFormat, level, &bits, &stride);
    // Goes through a temporary buffer from Lock, which lets this path copy the file's own DXT
    // format too. When a level fails, a block allocated by PrepareImage stays in *image for the
    // caller to free.
    if (ok) memcpy((*image)[level - firstLevel], bits, MipLevelSize(level - firstLevel, w, h, pixelFormat));
    Unlock(level);
  }
  Close();
  return ok;
}

// Converts straight into the block with Lock2, without CopyMips' buffer per level. Lock2 refuses
// DXT, so DXT requests succeed only through the inPlace branch.
bool CQEPFile::CopyMips2(EPixelFormat pixelFormat, void*** image, uint64_t imageBytes, uint32_t firstLevel,
                         bool inPlace) {
  BRASK_ASSERT(image);
  if (!m_inMemoryImage || !IsValidMip(firstLevel)) return false;
  uint32_t w, h;
  bool ok = PrepareImage(pixelFormat, image, imageBytes, firstLevel, &w, &h);
  if (ok && inPlace && IsDirect() && IsDxt(pixelFormat) && pixelFormat == m_header.pixelFormat) {
    // The levels stay in the caller's file image; only the pointers change.
    for (uint32_t level = firstLevel; level < m_numMips; ++level)
      (*image)[level - firstLevel] = const_cast<uint8_t*>(m_inMemoryImage + m_header.mipOffsets[level]);
    // Close drops only this object's pointer. The level pointers still lead into the caller's file
    // image, which must now outlive the block.
    Close();
    return true;
  }
  for (uint32_t level = firstLevel; ok && level < m_numMips; ++level) {
    uint32_t stride = 0;
    ok = Lock2(pixelFormat, level, (*image)[level - firstLevel], &stride);
  }
  Close();
  return ok;
}
