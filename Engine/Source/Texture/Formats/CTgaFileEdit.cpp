// Changing, encoding and writing Targa images.
#include <cstring>

#include "Os/OsFile.h"
#include "SErr.h"
#include "SMem.h"
#include "Texture/Formats/CTgaFile.h"

namespace {

bool IsRle(const TGAHEADER& h) {
  return h.imageType == TGA_IMAGE_RLE_COLORMAPPED || h.imageType == TGA_IMAGE_RLE_TRUECOLOR;
}

}  // namespace

// Rows are copied in reverse into a second buffer, so a failed allocation leaves the image as it
// was. With 4 rows, row 0 comes from row 3.
bool CTgaFile::SetTopFirst(uint32_t topFirst) {
  if (!m_image) return false;
  bool isTop = (m_header.imageDescriptor & TGA_DESC_TOPFIRST) != 0;
  if (isTop == (topFirst != 0)) return true;
  // Encoded rows differ in length, so row * rowBytes would not find them. An image already in the
  // wanted order has returned true before this test.
  if (IsRle(m_header)) return false;
  uint64_t rowBytes = uint64_t(m_header.width) * BytesPerPixel();
  uint8_t* out = Alloc(m_imageSize);
  if (!out) return false;
  for (uint32_t row = 0; row < m_header.height; ++row)
    memcpy(out + row * rowBytes, m_image + (m_header.height - 1 - row) * rowBytes, rowBytes);
  Free(m_image);
  m_image = out;
  m_header.imageDescriptor =
      uint8_t((m_header.imageDescriptor & ~TGA_DESC_TOPFIRST) | (topFirst ? TGA_DESC_TOPFIRST : 0));
  return true;
}

bool CTgaFile::SetAlpha(const uint8_t* alpha) {
  if (!m_image || IsRle(m_header)) return false;
  // Old alpha is stripped first because InsertAlpha appends a byte to each pixel and does not
  // overwrite one.
  if (AlphaBits() && !RemoveAlpha()) return false;
  uint64_t pixels = uint64_t(m_header.width) * m_header.height;
  uint8_t* out = Alloc(pixels * (BytesPerPixel() + 1));
  if (!out) return false;
  // Taken before InsertAlpha, which raises the depth: 64 pixels need 64 * (3 + 1) = 256 bytes, but
  // the same expression afterwards would give 64 * 5 = 320.
  uint64_t size = pixels * (BytesPerPixel() + 1);
  InsertAlpha(alpha, out);
  Free(m_image);
  m_image = out;
  m_imageSize = size;
  return true;
}

bool CTgaFile::RemoveAlpha() {
  if (!m_image) return false;
  uint32_t alphaBits = AlphaBits();
  if (!alphaBits) {
    if (m_header.bPixelDepth == 24) return true;
    // A 32-bit image that declares no alpha bits counts as having 8, so its fourth byte is dropped
    // too. A depth below 24 wraps to a huge value and is refused by the next test.
    alphaBits = m_header.bPixelDepth - 24u;
  }
  if (alphaBits != 8 || m_header.bPixelDepth != 32 || IsRle(m_header)) return false;
  uint64_t pixels = uint64_t(m_header.width) * m_header.height;
  // Packs in place from the front: pixel 1 moves from bytes 4-6 to 3-5, which overlap, hence
  // memmove. The target never reaches a pixel not yet moved. The block keeps its old size.
  for (uint64_t i = 0; i < pixels; ++i) memmove(m_image + i * 3, m_image + i * 4, 3);
  m_header.bPixelDepth = 24;
  m_header.imageDescriptor &= uint8_t(~TGA_DESC_ALPHABITS);
  m_imageSize = pixels * 3;
  return true;
}

bool CTgaFile::SetImage(const void* pixels, uint32_t width, uint32_t height, uint32_t bPixelDepth, uint32_t bAlphaBits,
                        uint32_t topFirst, uint32_t rightToLeft) {
  BRASK_ASSERT(pixels);
  BRASK_ASSERT((bPixelDepth == 32) || (bPixelDepth == 24));
  BRASK_ASSERT((bAlphaBits == 0) || (bAlphaBits == 8));
  BRASK_ASSERT(width <= 0xFFFF && height <= 0xFFFF);
  uint64_t size = uint64_t(width) * height * (bPixelDepth / 8);
  uint8_t* copy = Alloc(size);
  if (!copy) return false;
  // Copied before the old image is freed, so pixels may point into this object's own image and a
  // failed allocation changes nothing.
  memcpy(copy, pixels, size);
  Free(m_image);
  Free(m_addlHeaderData);
  Free(m_colorMap);
  m_header = TGAHEADER{};
  m_header.imageType = TGA_IMAGE_TRUECOLOR;
  m_header.width = uint16_t(width);
  m_header.height = uint16_t(height);
  m_header.bPixelDepth = uint8_t(bPixelDepth);
  // Just the lowest bit of each order argument counts, so pass 0 or 1, not a descriptor mask. 8
  // alpha bits with the top row first give 8 | 1 << 5 = 0x28.
  m_header.imageDescriptor = uint8_t(bAlphaBits | (rightToLeft & 1) << 4 | (topFirst & 1) << 5);
  m_imageSize = size;
  m_image = copy;
  m_footer = TGAFOOTER{};
  memcpy(m_footer.signature, "TRUEVISION-XFILE.", 18);
  return true;
}

bool CTgaFile::SetImageFrom(const CTgaFile& other) {
  if (!other.m_image || IsRle(other.m_header) || other.m_header.imageType != TGA_IMAGE_TRUECOLOR) return false;
  const TGAHEADER& h = other.m_header;
  return SetImage(other.m_image, h.width, h.height, h.bPixelDepth, h.imageDescriptor & TGA_DESC_ALPHABITS,
                  (h.imageDescriptor & TGA_DESC_TOPFIRST) != 0, (h.imageDescriptor & TGA_DESC_RIGHTTOLEFT) != 0);
}

// Equal neighbours become run packets, the rest gathers in raw packets. At 3 bytes per pixel a row
// A A A B C becomes 0x82 A, 0x01 B C: 11 bytes instead of 15.
bool CTgaFile::Compress() {
  if (!m_image || IsRle(m_header)) return false;
  uint32_t bpp = BytesPerPixel();
  uint8_t* out = Alloc(m_imageSize);
  if (!out) return false;
  uint64_t used = 0;
  uint64_t rawHeader = ~uint64_t(0);  // position of the open raw packet's header
  const uint8_t* px = m_image;
  for (uint32_t row = 0; row < m_header.height; ++row) {
    const uint8_t* rowEnd = px + uint64_t(m_header.width) * bpp;
    // Closing the raw packet at each row start, with runs bounded by rowEnd, keeps packets from
    // crossing rows.
    rawHeader = ~uint64_t(0);
    while (px < rowEnd) {
      uint32_t count = 1;
      while (count < 128 && px + uint64_t(count) * bpp < rowEnd && !memcmp(px, px + uint64_t(count) * bpp, bpp))
        ++count;
      if (count >= 2) {
        // out is no larger than the plain image, so this test both bounds the writes and gives up
        // once nothing would be saved.
        if (used + 1 + bpp >= m_imageSize) {
          Free(out);
          return true;  // no gain: the image stays plain
        }
        out[used++] = uint8_t((count - 1) | 0x80);
        memcpy(out + used, px, bpp);
        used += bpp;
        px += uint64_t(count) * bpp;
        rawHeader = ~uint64_t(0);
        continue;
      }
      // A header of 127 stands for 128 pixels, the most a packet can hold, so the next pixel opens
      // a new one.
      bool newPacket = rawHeader == ~uint64_t(0) || out[rawHeader] == 127;
      if (used + (newPacket ? 1 : 0) + bpp >= m_imageSize) {
        Free(out);
        return true;
      }
      if (newPacket) {
        rawHeader = used;
        out[used++] = 0;
      } else {
        ++out[rawHeader];
      }
      memcpy(out + used, px, bpp);
      used += bpp;
      px += bpp;
    }
  }
  Free(m_image);
  m_image = out;
  m_imageSize = used;
  // Turns type 1 into 9 and 2 into 10, the matching run-length forms.
  m_header.imageType = uint8_t(m_header.imageType + 8);
  return true;
}

bool CTgaFile::Write(const char* path) {
  BRASK_ASSERT(path);
  if (!m_image) return false;
  // These checks precede OsCreateFile, so a fatal stop here leaves an existing file at path
  // untouched.
  if (m_header.idLength) BRASK_ASSERT(m_addlHeaderData);
  if (m_header.colorMapType) BRASK_ASSERT(m_colorMap);
  HOSFILE file = OsCreateFile(path, OS_GENERIC_WRITE, 0, OS_CREATE_ALWAYS, OS_FILE_ATTRIBUTE_NORMAL);
  if (!file) return false;
  // A short write counts as failure, as does a block whose size does not fit the 32-bit count.
  auto put = [file](const void* data, uint64_t bytes) {
    uint32_t written = 0;
    return bytes <= 0xFFFFFFFFu && OsWriteFile(file, data, uint32_t(bytes), &written) && written == bytes;
  };
  bool ok = put(&m_header, sizeof(m_header));
  if (ok && m_header.idLength) ok = put(m_addlHeaderData, m_header.idLength);
  if (ok && m_header.colorMapType) ok = put(m_colorMap, uint64_t(m_header.colorMapLength) * 3);
  if (ok) ok = put(m_image, m_imageSize);
  if (ok) ok = put(&m_footer, sizeof(m_footer));
  OsCloseFile(file);
  // The file is closed before it is deleted, so no half-written image stays behind.
  if (!ok) OsDeleteFile(path);
  return ok;
}
