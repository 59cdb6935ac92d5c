// Truevision Targa images: reading true-colour (24 or 32 bits, plain or run-length
// encoded) and colour-mapped images (8-bit indices into a 24-bit map), converting
// between 24 and 32 bits and between the two row orders, and writing files with the
// version 2 footer.
//
// Files are outside data: every read checks what it gets. A header the reader does not
// support, a colour-map entry size other than 24 bits, an index outside the map, an
// image the file cannot hold or a short read make the call return false; the object
// stays usable for Close. Null names and paths, a second pixel read and unsupported
// arguments of SetImage are the caller's faults and fatal.
//
// One thread at a time per object.
#pragma once

#include <cstdint>

struct SFileObject;

#pragma pack(push, 1)
struct TGAHEADER {
  uint8_t idLength;
  uint8_t colorMapType;  // 0 none, 1 a colour map follows
  uint8_t imageType;     // 1 mapped, 2 true colour, 9 and 10 their run-length forms
  uint16_t colorMapFirst;
  uint16_t colorMapLength;
  uint8_t colorMapEntrySize;  // bits per map entry
  uint16_t xOrigin;
  uint16_t yOrigin;
  uint16_t width;
  uint16_t height;
  uint8_t bPixelDepth;
  uint8_t imageDescriptor;  // bits 0-3 alpha bits, bit 4 right to left, bit 5 top row first
};
struct TGAFOOTER {
  uint32_t extensionOffset;
  uint32_t developerOffset;
  char signature[18];  // "TRUEVISION-XFILE." and its terminator
};
#pragma pack(pop)
static_assert(sizeof(TGAHEADER) == 18 && sizeof(TGAFOOTER) == 26);

#define TGA_IMAGE_COLORMAPPED 1
#define TGA_IMAGE_TRUECOLOR 2
#define TGA_IMAGE_RLE_COLORMAPPED 9
#define TGA_IMAGE_RLE_TRUECOLOR 10

#define TGA_READ_ADD_ALPHA 0x1u   // add an alpha channel of 255 when the image has none
#define TGA_READ_EXPAND_MAP 0x2u  // expand a colour-mapped image to true colour

#define TGA_DESC_ALPHABITS 0x0Fu
#define TGA_DESC_RIGHTTOLEFT 0x10u
#define TGA_DESC_TOPFIRST 0x20u

class CTgaFile {
public:
  CTgaFile() = default;
  ~CTgaFile() { Close(); }
  CTgaFile(const CTgaFile&) = delete;
  CTgaFile& operator=(const CTgaFile&) = delete;

  // Reads header, identifier and colour map through the archive-aware file system and
  // keeps the file open for ReadImage. False when the file does not open, a part is
  // short, the colour map of a mapped image is not 24-bit or the file cannot hold the
  // image its header claims. Fatal for a null or empty name.
  bool Open(const char* fileName);
  // Reads the pixels (TGA_READ_* flags). False without an open file, for image types
  // other than 1, 2, 9 and 10, true colour other than 24 bits or 32 bits with 8 alpha
  // bits, mapped images without a 24-bit map or with other than 8-bit indices, indices
  // outside the map, malformed run-length data and short reads. Fatal when an image is
  // already held.
  bool ReadImage(uint32_t flags);
  // Reorders the rows so that the top-first bit equals topFirst; false for run-length
  // images and without an image.
  bool SetTopFirst(uint32_t topFirst);
  // Replaces or adds the alpha channel: one byte per pixel from alpha, or 255 when
  // alpha is null. False without an image or for run-length images.
  bool SetAlpha(const uint8_t* alpha);
  // 32 bits with 8 alpha bits become 24 bits; a 24-bit image is left as it is.
  bool RemoveAlpha();
  // The pixels, or null without an image; GetImage32 only for 32-bit images.
  uint8_t* GetImage() const { return m_image; }
  uint8_t* GetImage32() const { return m_header.bPixelDepth == 32 ? m_image : nullptr; }
  // Takes a copy of width x height pixels to write. Fatal unless the depth is 24 or 32
  // and the alpha bits 0 or 8, and for null pixels.
  bool SetImage(const void* pixels, uint32_t width, uint32_t height, uint32_t bPixelDepth, uint32_t bAlphaBits,
                uint32_t topFirst, uint32_t rightToLeft);
  bool SetImageFrom(const CTgaFile& other);
  // Run-length encodes the image in place, row by row; an image that would not shrink
  // stays plain (success). False without an image or when it is already encoded.
  bool Compress();
  // Writes header, identifier, colour map, image and footer. A failed write deletes the
  // file and returns false. Fatal for a null path.
  bool Write(const char* path);
  // Frees the image, identifier and colour map and closes the file.
  void Close();

  const TGAHEADER& Header() const { return m_header; }
  uint32_t Width() const { return m_header.width; }
  uint32_t Height() const { return m_header.height; }
  uint32_t AlphaBits() const { return m_header.imageDescriptor & TGA_DESC_ALPHABITS; }
  uint32_t BytesPerPixel() const { return (m_header.bPixelDepth + 7u) / 8u; }
  uint64_t ImageSize() const { return m_imageSize; }

private:
  bool ReadBytes(void* buffer, uint64_t bytes);
  bool ReadPlain(uint8_t* dest, uint64_t bytes);
  bool FileCanHold(uint64_t pixels, uint32_t bytesPerPixel, bool rle) const;
  bool ReadRle(uint8_t* dest, uint32_t bytesPerPixel);
  bool ExpandColorMap(uint32_t flags, uint8_t* indices);
  void InsertAlpha(const uint8_t* alpha, uint8_t* dest);
  static uint8_t* Alloc(uint64_t bytes);
  static void Free(uint8_t*& block);

  SFileObject* m_file = nullptr;
  uint8_t* m_image = nullptr;
  TGAHEADER m_header{};
  uint8_t* m_addlHeaderData = nullptr;
  TGAFOOTER m_footer{};
  uint64_t m_imageSize = 0;
  uint8_t* m_colorMap = nullptr;
  uint64_t m_dataOffset = 0;  // where the pixels begin in the open file
  uint64_t m_fileSize = 0;
};
