// QEP texture files: a 1,172-byte header and up to 16 mip levels, either 8-bit palette
// indices with a separate alpha plane (palettised) or pixels in a stored pixel format
// (direct: DXT1, DXT3, DXT5 or one of the uncompressed formats). A CQEPFile holds one
// file image and hands out levels converted to a requested EPixelFormat.
//
// File images are outside data. OpenMemory checks the header against the image before
// anything is read from it: a file that fails any check is refused (false), so the
// locks never read outside the image. Conversions that do not exist (a palettised level
// as DXT, one DXT format as another, JPEG files) are refusals, not fatal reports.
//
// Main thread only: the reused read buffer of Open and the error rows of the dithering
// converters are shared by every object.
#pragma once

#include <cstdint>

#include "Texture/PixelFormat.h"

#define QEP_HEADER_BYTES 1172u
#define QEP_MAX_LEVELS 16u
#define QEP_COMPRESSION_PALETTE 1u
#define QEP_COMPRESSION_DIRECT 2u
// Widest level the error-diffusion converters take.
#define QEP_MAX_DITHER_WIDTH 1024u

#pragma pack(push, 1)
struct QEPFILEHEADER {
  char magic[4];  // "QEP2"
  uint32_t type;  // 1
  uint8_t compression;
  uint8_t alphaBits;    // palettised: bits per pixel of the alpha plane; direct: nonzero when there is alpha
  uint8_t pixelFormat;  // direct: the stored format; palettised: the device format wanted (8: choose)
  uint8_t hasMips;
  uint32_t width;
  uint32_t height;
  uint32_t mipOffsets[QEP_MAX_LEVELS];
  uint32_t mipSizes[QEP_MAX_LEVELS];
  uint8_t palette[256][4];  // blue, green, red, unused
};
#pragma pack(pop)
static_assert(sizeof(QEPFILEHEADER) == QEP_HEADER_BYTES);

class CQEPFile {
public:
  CQEPFile();
  ~CQEPFile();
  CQEPFile(const CQEPFile&) = delete;
  CQEPFile& operator=(const CQEPFile&) = delete;

  // Reads the whole file through the archive-aware file system into the shared buffer
  // (valid until the next Open) and opens that. False when it does not open, a read is
  // short or OpenMemory refuses it. Fatal for a null name.
  bool Open(const char* fileName);
  // Takes an image of imageSize bytes (not owned; it must outlive the object's use of
  // it). False unless the image holds the header, the magic and type are right, the
  // compression is 1 or 2, palettised alpha bits are 0, 1, 4 or 8, the pixel format is
  // one the loader can choose formats for, the sides are powers of two with at most 16
  // levels, and every level the file claims lies inside the image and is large enough.
  bool OpenMemory(const void* fileBits, uint64_t imageSize);
  void Close();

  const QEPFILEHEADER& Header() const { return m_header; }
  uint32_t Width() const { return m_header.width; }
  uint32_t Height() const { return m_header.height; }
  uint32_t AlphaBits() const { return m_header.alphaBits; }
  uint32_t NumMips() const { return m_numMips; }
  bool IsDirect() const { return m_header.compression == QEP_COMPRESSION_DIRECT; }
  EPixelFormat PixelFormat() const { return EPixelFormat(m_header.pixelFormat); }
  bool HasMips() const { return m_header.hasMips != 0; }
  // Level 0, or a level below the count of a file with mips.
  bool IsValidMip(uint32_t level) const;

  // Bytes and row stride of a level locked in pixelFormat: Argb8888, the three 16-bit
  // formats and Argb2565. False for any other format.
  bool GetLockSize(EPixelFormat pixelFormat, uint32_t level, uint32_t* size, uint32_t* stride) const;
  // The level in pixelFormat in memory the object owns until Unlock (a DXT level of
  // the file's own DXT format points into the file image and allocates nothing). False
  // for an invalid level and for conversions that do not exist. Fatal without an image.
  bool Lock(EPixelFormat pixelFormat, uint32_t level, const void** bits, uint32_t* stride);
  bool Unlock(uint32_t level);
  // The level in pixelFormat written into dest (GetLockSize bytes, or MipLevelSize for
  // the file's own format). DXT requests are refused.
  bool Lock2(EPixelFormat pixelFormat, uint32_t level, void* dest, uint32_t* stride);
  bool Unlock2(uint32_t level) const { return IsValidMip(level); }

  // Every level from firstLevel on into levels 0, 1, ... of an image block of
  // pixelFormat sized for level firstLevel: laid out over *image (imageBytes long) when
  // it is given, else newly allocated with MipBitsAlloc and stored in *image (the
  // caller frees it with SMemFree). With inPlace, a direct file asked for its own DXT
  // format gets its level pointers pointed into the file image instead of copies.
  // False when firstLevel is not valid, the block is too small or a level does not
  // convert. Both clear the file image afterwards (the object must be opened again).
  bool CopyMips(EPixelFormat pixelFormat, void*** image, uint64_t imageBytes, uint32_t firstLevel);
  bool CopyMips2(EPixelFormat pixelFormat, void*** image, uint64_t imageBytes, uint32_t firstLevel, bool inPlace);

  // Stored bytes of level 0 or of a level (direct), else the Argb8888 lock size.
  uint32_t GetDataSize() const { return GetMipDataSize(0); }
  uint32_t GetMipDataSize(uint32_t level) const;

private:
  bool LockInto(EPixelFormat pixelFormat, uint32_t level, uint8_t* dest, uint32_t* stride);
  bool ConvertPaletteDithered(EPixelFormat pixelFormat, uint32_t level, uint8_t* dest) const;
  bool PrepareImage(EPixelFormat pixelFormat, void*** image, uint64_t imageBytes, uint32_t firstLevel, uint32_t* width,
                    uint32_t* height);
  void LevelSize(uint32_t level, uint32_t* w, uint32_t* h) const;

  QEPFILEHEADER m_header;
  const uint8_t* m_inMemoryImage = nullptr;
  uint64_t m_imageSize = 0;
  uint32_t m_numMips = 0;
  uint8_t* m_lockBuffer = nullptr;
};
