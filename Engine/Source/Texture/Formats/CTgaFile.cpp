// Reading Targa files.
#include "Texture/Formats/CTgaFile.h"

#include <cstring>

#include "SErr.h"
#include "SFile.h"
#include "SMem.h"

// Zero bytes give null just as an oversized request does, so ReadRle treats a file with nothing
// left after its header as a failure.
uint8_t* CTgaFile::Alloc(uint64_t bytes) {
  // Blocks are 32-bit sized; anything larger is an image no texture can use.
  if (bytes == 0 || bytes > 0xFFFFFFF0u) return nullptr;
  return static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes), __FILE__, __LINE__, 0));
}

// Takes the pointer by reference and nulls it, so a repeated call does nothing; Close relies on
// this when Open and the destructor run it again.
void CTgaFile::Free(uint8_t*& block) {
  if (block) SMemFree(block, __FILE__, __LINE__, 0);
  block = nullptr;
}

void CTgaFile::Close() {
  Free(m_image);
  Free(m_addlHeaderData);
  Free(m_colorMap);
  if (m_file) SFileCloseFile(m_file);
  m_file = nullptr;
  m_imageSize = 0;
  m_dataOffset = 0;
  m_fileSize = 0;
}

// Reads in pieces of at most 1 GiB because SFileReadFile counts in 32 bits: 2.5 GiB take calls of
// 1, 1 and 0.5 GiB. One short piece fails the whole read, with earlier pieces already in the
// buffer.
bool CTgaFile::ReadBytes(void* buffer, uint64_t bytes) {
  uint8_t* out = static_cast<uint8_t*>(buffer);
  while (bytes) {
    uint32_t chunk = bytes > 0x40000000u ? 0x40000000u : uint32_t(bytes);
    uint32_t got = 0;
    if (!SFileReadFile(m_file, out, chunk, &got, nullptr) || got != chunk) return false;
    out += chunk;
    bytes -= chunk;
  }
  return true;
}

bool CTgaFile::Open(const char* fileName) {
  BRASK_ASSERT(fileName);
  BRASK_ASSERT(*fileName);
  Close();
  if (!SFileOpenFile(fileName, &m_file)) {
    m_file = nullptr;
    return false;
  }
  uint32_t high = 0;
  uint32_t low = SFileGetFileSize(m_file, &high);
  m_fileSize = uint64_t(high) << 32 | low;
  if (!ReadBytes(&m_header, sizeof(m_header))) {
    Close();
    return false;
  }
  if (m_header.idLength) {
    m_addlHeaderData = Alloc(m_header.idLength);
    if (!ReadBytes(m_addlHeaderData, m_header.idLength)) {
      Close();
      return false;
    }
  }
  // The offset is counted, not asked from the file, since an unused map moves it without being
  // read. No identifier and a 256-entry 24-bit map give 18 + 768 = 786.
  m_dataOffset = sizeof(TGAHEADER) + m_header.idLength;
  if (m_header.colorMapType) {
    bool mapped = m_header.imageType == TGA_IMAGE_COLORMAPPED || m_header.imageType == TGA_IMAGE_RLE_COLORMAPPED;
    // Rounds up to whole bytes: 15-bit entries take (15 + 7) / 8 = 2 bytes.
    uint64_t entryBytes = (m_header.colorMapEntrySize + 7u) / 8u;
    uint64_t mapBytes = entryBytes * m_header.colorMapLength;
    // A 24-bit map is loaded for true-colour images too and stays with the object, so Write can
    // put it out again.
    if (m_header.colorMapEntrySize == 24 && m_header.colorMapLength) {
      m_colorMap = Alloc(mapBytes);
      if (!ReadBytes(m_colorMap, mapBytes)) {
        Close();
        return false;
      }
    } else if (mapped) {
      // Only 24-bit maps expand correctly; another entry size would be misread.
      Close();
      return false;
    } else {
      // A true-colour image may carry a map it does not use: step over it whole.
      m_header.colorMapType = 0;
      // mapBytes was computed before the length is cleared, so the offset below still moves past
      // the map.
      m_header.colorMapLength = 0;
    }
    m_dataOffset += mapBytes;
  }
  // Keeps m_fileSize - m_dataOffset from wrapping in FileCanHold and ReadRle, which subtract
  // without a test of their own.
  if (m_dataOffset > m_fileSize) {
    Close();
    return false;
  }
  // 24 bits per pixel claiming 8 alpha bits: the alpha bits are wrong, not the depth.
  if (((m_header.bPixelDepth + 256u * m_header.imageDescriptor) & 0xFFFu) == 0x818u)
    m_header.imageDescriptor &= uint8_t(~TGA_DESC_ALPHABITS);
  return true;
}

// Seeks first because Open may have stepped over a map without reading it. The offset is at most
// 18 + 255 + 65535 * 32 = 2,097,393, so the cast to int32_t keeps its value.
bool CTgaFile::ReadPlain(uint8_t* dest, uint64_t bytes) {
  if (SFileSetFilePointer(m_file, int32_t(m_dataOffset), nullptr, 0) != m_dataOffset) return false;
  return ReadBytes(dest, bytes);
}

// For run-length data this is an upper bound: 40 bytes at 3 bytes per pixel pass up to 40 / 4 *
// 128 = 1,280 pixels, and ReadRle finds out whether the packets really yield them.
bool CTgaFile::FileCanHold(uint64_t pixels, uint32_t bytesPerPixel, bool rle) const {
  uint64_t avail = m_fileSize - m_dataOffset;
  // A run-length packet takes a header byte and at least one pixel and gives at most
  // 128 pixels: checked before anything is allocated for the image.
  return rle ? pixels <= avail / (1 + bytesPerPixel) * 128 : pixels * bytesPerPixel <= avail;
}

// Loads the rest of the file in one block and stops by pixel count, so bytes after the last
// packet, such as a footer, are ignored. On failure dest may be partly filled and still belongs to
// the caller.
bool CTgaFile::ReadRle(uint8_t* dest, uint32_t bytesPerPixel) {
  uint64_t pixels = uint64_t(m_header.width) * m_header.height;
  uint64_t avail = m_fileSize - m_dataOffset;
  uint8_t* data = Alloc(avail);
  if (!data || !ReadPlain(data, avail)) {
    Free(data);
    return false;
  }
  const uint8_t* in = data;
  const uint8_t* end = data + avail;
  uint64_t done = 0;
  bool ok = true;
  while (done < pixels) {
    if (in >= end) {
      ok = false;
      break;
    }
    uint8_t packet = *in++;
    // The low seven bits hold the count less one: 0x83 repeats one stored pixel 4 times, 0x02 is
    // followed by 3 separate pixels.
    uint32_t count = (packet & 0x7Fu) + 1;
    uint64_t inBytes = packet & 0x80u ? bytesPerPixel : uint64_t(count) * bytesPerPixel;
    // Tested before any copy: the first limit keeps the packet inside dest, the second inside the
    // data read.
    if (count > pixels - done || inBytes > uint64_t(end - in)) {
      ok = false;
      break;
    }
    uint8_t* out = dest + done * bytesPerPixel;
    if (packet & 0x80u) {
      // Fixed-size copies per depth keep the run loop free of calls.
      if (bytesPerPixel == 4) {
        for (uint32_t i = 0; i < count; ++i) memcpy(out + size_t(i) * 4, in, 4);
      } else if (bytesPerPixel == 3) {
        for (uint32_t i = 0; i < count; ++i) memcpy(out + size_t(i) * 3, in, 3);
      } else {
        memset(out, *in, count);
      }
    } else {
      memcpy(out, in, inBytes);
    }
    in += inBytes;
    done += count;
  }
  Free(data);
  return ok;
}

// dest needs room for one byte more per pixel than m_image has. The header changes here, but
// swapping the buffers and setting m_imageSize is left to the caller.
void CTgaFile::InsertAlpha(const uint8_t* alpha, uint8_t* dest) {
  uint32_t bpp = BytesPerPixel();
  uint64_t pixels = uint64_t(m_header.width) * m_header.height;
  const uint8_t* src = m_image;
  for (uint64_t i = 0; i < pixels; ++i) {
    memcpy(dest, src, bpp);
    dest[bpp] = alpha ? alpha[i] : 0xFF;
    src += bpp;
    dest += bpp + 1;
  }
  m_header.bPixelDepth = uint8_t(m_header.bPixelDepth - AlphaBits() + 8);
  m_header.imageDescriptor = uint8_t((m_header.imageDescriptor & ~TGA_DESC_ALPHABITS) | 8);
}

bool CTgaFile::ExpandColorMap(uint32_t flags, uint8_t* indices) {
  uint64_t pixels = uint64_t(m_header.width) * m_header.height;
  bool addAlpha = flags & TGA_READ_ADD_ALPHA;
  uint32_t outBpp = addAlpha ? 4 : 3;
  uint8_t* out = Alloc(pixels * outBpp);
  if (!out) return false;
  uint32_t first = m_header.colorMapFirst;
  uint32_t length = m_header.colorMapLength;
  for (uint64_t i = 0; i < pixels; ++i) {
    uint32_t index = indices[i];
    // With first 16 and length 32, index 20 reads map entry 4 at byte 12, while 15 and 48 are
    // refused. Testing index < first first keeps the subtraction from wrapping.
    if (index < first || index - first >= length) {
      Free(out);
      return false;
    }
    uint8_t* px = out + i * outBpp;
    memcpy(px, m_colorMap + size_t(index - first) * 3, 3);
    if (addAlpha) px[3] = 0xFF;
  }
  // Nothing can fail from here on, so the map is released and the header rewritten to describe
  // plain true colour.
  Free(m_colorMap);
  m_image = out;
  m_header.colorMapType = 0;
  m_header.colorMapLength = 0;
  m_header.imageType = TGA_IMAGE_TRUECOLOR;
  m_header.bPixelDepth = uint8_t(outBpp * 8);
  m_header.imageDescriptor = uint8_t((m_header.imageDescriptor & ~TGA_DESC_ALPHABITS) | (addAlpha ? 8 : 0));
  m_imageSize = pixels * outBpp;
  return true;
}

bool CTgaFile::ReadImage(uint32_t flags) {
  BRASK_ASSERT(m_image == nullptr);
  if (!m_file) return false;
  uint64_t pixels = uint64_t(m_header.width) * m_header.height;
  if (!pixels) return false;
  uint8_t type = m_header.imageType;
  bool rle = type == TGA_IMAGE_RLE_TRUECOLOR || type == TGA_IMAGE_RLE_COLORMAPPED;
  if (type == TGA_IMAGE_TRUECOLOR || type == TGA_IMAGE_RLE_TRUECOLOR) {
    // 24 - 0 and 32 - 8 pass, 32 bits without alpha bits do not. Open has already turned a 24-bit
    // descriptor of 0x28 into 0x20; otherwise 24 - 8 = 16 would be refused here.
    if (m_header.bPixelDepth - AlphaBits() != 24) return false;
    uint32_t bpp = BytesPerPixel();
    uint64_t bytes = pixels * bpp;
    if (!FileCanHold(pixels, bpp, rle)) return false;
    uint8_t* image = Alloc(bytes);
    if (!image || !(rle ? ReadRle(image, bpp) : ReadPlain(image, bytes))) {
      Free(image);
      return false;
    }
    m_image = image;
    m_imageSize = bytes;
    // The pixels are decoded by now; a run-length type left in the header would make SetAlpha and
    // RemoveAlpha refuse them.
    m_header.imageType = TGA_IMAGE_TRUECOLOR;
    if ((flags & TGA_READ_ADD_ALPHA) && !AlphaBits()) {
      uint8_t* out = Alloc(pixels * (bpp + 1));
      if (!out) {
        Free(m_image);
        return false;
      }
      // InsertAlpha reads from m_image, so the old buffer is freed after it returns.
      InsertAlpha(nullptr, out);
      Free(m_image);
      m_image = out;
      m_imageSize = pixels * (bpp + 1);
    }
    return true;
  }
  if (type == TGA_IMAGE_COLORMAPPED || type == TGA_IMAGE_RLE_COLORMAPPED) {
    if (!m_colorMap || m_header.bPixelDepth != 8) return false;
    if (!FileCanHold(pixels, 1, rle)) return false;
    uint8_t* indices = Alloc(pixels);
    if (!indices || !(rle ? ReadRle(indices, 1) : ReadPlain(indices, pixels))) {
      Free(indices);
      return false;
    }
    m_header.imageType = TGA_IMAGE_COLORMAPPED;
    // Without the flag the indices become the image and the map stays loaded; TGA_READ_ADD_ALPHA
    // then has no effect.
    if (!(flags & TGA_READ_EXPAND_MAP)) {
      m_image = indices;
      m_imageSize = pixels;
      return true;
    }
    bool ok = ExpandColorMap(flags, indices);
    Free(indices);
    return ok;
  }
  return false;
}
