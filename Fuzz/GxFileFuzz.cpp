// libFuzzer harness of the graphics data from files: shader files, pixel
// conversions and mip level sizes. The first input byte picks the run:
//   0-3: the rest is a pixel (0, 2) or vertex (1, 3) shader file, created as one
//        shader or a set of four permutations, through a device that records
//        instead of drawing (so the target's offset and every record are read);
//   4:   the rest gives a width, height and format (as a texture file would) and
//        pixels: every routine the blit table has converts the rectangle, and the
//        mip sizes, layout and box filter of the image run over it.
#include <cstring>
#include <vector>

#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Texture/Blit.h"
#include "Texture/Mip.h"
#include "Texture/MipBoxFilter.h"

namespace {

const uint8_t* s_file;
uint32_t s_fileSize;

int32_t ReadInput(const char*, TSGrowableArray<uint8_t>& bytes) {
  bytes.SetCount(s_fileSize);
  if (s_fileSize) memcpy(bytes.Ptr(), s_file, s_fileSize);
  return 1;
}

CGxDevice* Device() {
  static CGxDevice* device = [] {
    GxDevSetFactory(GxDeviceRecordingCreate);
    CGxDevice* d = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
    GxShaderSetFileReader(ReadInput);
    return d;
  }();
  return device;
}

void Shaders(uint32_t mode, const uint8_t* data, size_t size) {
  CGxDevice* device = Device();
  s_file = data;
  s_fileSize = uint32_t(size);
  device->m_caps.m_pixelShaderTarget = CGxPixelShader::Target_arbfp1;
  device->m_caps.m_vertexShaderTarget = 2;
  const uint32_t count = mode & 2 ? 4 : 1;
  if (mode & 1) {
    CGxVertexShader* shaders[4] = {};
    device->VertexShaderCreate(shaders, "fuzz.bls", count);
    for (uint32_t i = 0; i < count; ++i) device->VertexShaderRelease(shaders[i]);
  } else {
    CGxPixelShader* shaders[4] = {};
    device->PixelShaderCreate(shaders, "fuzz.bls", count);
    for (uint32_t i = 0; i < count; ++i) device->PixelShaderRelease(shaders[i]);
  }
}

struct ROUTINE {
  EBlitFormat src, dst;
  EBlitAlpha alpha;
};

const ROUTINE kRoutines[] = {
    {BlitFormat_Argb8888, BlitFormat_Argb8888, BlitAlpha_Copy},
    {BlitFormat_Argb8888, BlitFormat_Argb8888, BlitAlpha_ColorKey},
    {BlitFormat_Argb8888, BlitFormat_Argb8888, BlitAlpha_Blend},
    {BlitFormat_Argb8888, BlitFormat_Argb4444, BlitAlpha_Copy},
    {BlitFormat_Argb8888, BlitFormat_Argb1555, BlitAlpha_Copy},
    {BlitFormat_Argb8888, BlitFormat_Rgb565, BlitAlpha_Copy},
    {BlitFormat_Argb4444, BlitFormat_Argb4444, BlitAlpha_Copy},
    {BlitFormat_Argb1555, BlitFormat_Argb1555, BlitAlpha_Copy},
    {BlitFormat_Rgb565, BlitFormat_Rgb565, BlitAlpha_Copy},
    {BlitFormat_Dxt1, BlitFormat_Dxt1, BlitAlpha_Copy},
    {BlitFormat_Dxt3, BlitFormat_Dxt3, BlitAlpha_Copy},
    {BlitFormat_Dxt5, BlitFormat_Dxt5, BlitAlpha_Copy},
    {BlitFormat_Dxt1, BlitFormat_Argb8888, BlitAlpha_Copy},
    {BlitFormat_Dxt1, BlitFormat_Argb1555, BlitAlpha_Copy},
    {BlitFormat_Dxt1, BlitFormat_Rgb565, BlitAlpha_Copy},
    {BlitFormat_Dxt3, BlitFormat_Argb8888, BlitAlpha_Copy},
    {BlitFormat_Dxt3, BlitFormat_Argb4444, BlitAlpha_Copy},
    {BlitFormat_Dxt5, BlitFormat_Argb8888, BlitAlpha_Copy},
    {BlitFormat_Dxt5, BlitFormat_Argb4444, BlitAlpha_Copy},
};

bool IsDxt(EBlitFormat f) { return f == BlitFormat_Dxt1 || f == BlitFormat_Dxt3 || f == BlitFormat_Dxt5; }

// Bytes a rectangle of the format takes with rows (of blocks) stride bytes apart.
size_t RectBytes(EBlitFormat f, uint32_t width, uint32_t height, uint32_t stride) {
  uint32_t rows = IsDxt(f) ? (height + 3) / 4 : height;
  return rows ? size_t(rows - 1) * stride + BlitRowSize(f, width) : 0;
}

void Pixels(const uint8_t* data, size_t size) {
  if (size < 9) return;
  uint32_t width = 1 + data[0] % 64, height = 1 + data[1] % 64;
  uint32_t pad = data[2] % 8;
  EPixelFormat format = EPixelFormat(data[3] % NUM_PIXEL_FORMATS);
  // Sizes as a texture file gives them: any 32-bit value.
  uint32_t fileWidth, fileHeight;
  memcpy(&fileWidth, data + 4, 4);
  fileHeight = uint32_t(data[8]) << (data[8] % 32);
  data += 9;
  size -= 9;
  if (format != PIXEL_8BPP && format != PIXEL_UNSPECIFIED) {
    uint32_t levels = MipLevelCount(fileWidth, fileHeight);
    if (levels == 0 || levels > 32) __builtin_trap();
    for (uint32_t level = 0; level < levels + 2; ++level) MipLevelSize(level, fileWidth, fileHeight, format);
    MipChainSize(levels + 1, fileWidth, fileHeight, format);
    uint64_t bits = MipBitsSize(format, width, height);
    std::vector<uint8_t> block(size_t(bits) + 8);
    if (!MipBitsLayout(format, width, height, reinterpret_cast<void**>(block.data()), bits)) __builtin_trap();
    if (MipBitsLayout(format, width, height, reinterpret_cast<void**>(block.data()), bits - 1)) __builtin_trap();
    MipBitsSize(format, fileWidth, fileHeight);
  }
  for (const ROUTINE& r : kRoutines) {
    uint32_t srcStride = BlitRowSize(r.src, width) + pad, dstStride = BlitRowSize(r.dst, width) + pad;
    std::vector<uint8_t> src(RectBytes(r.src, width, height, srcStride));
    std::vector<uint8_t> dst(RectBytes(r.dst, width, height, dstStride));
    for (size_t i = 0; i < src.size() && size; ++i) src[i] = data[i % size];
    // The DXT-to-DXT copies take the blocks as one run.
    if (r.src == r.dst && IsDxt(r.src)) {
      src.resize(RectBytes(r.src, width, height, BlitRowSize(r.src, width)));
      dst.resize(src.size());
    }
    Blit(NQuorrel::C2iVector(int32_t(width), int32_t(height)), r.alpha, src.data(), int32_t(srcStride), r.src,
         dst.data(), int32_t(dstStride), r.dst);
  }
  std::vector<uint8_t> big(size_t(width) * height * 4);
  for (size_t i = 0; i < big.size() && size; ++i) big[i] = data[i % size];
  for (uint32_t shift = 0; shift < 3; ++shift) {
    uint32_t w = width >> shift ? width >> shift : 1, h = height >> shift ? height >> shift : 1;
    std::vector<uint8_t> small(size_t(w) * h * 4);
    MipBoxFilter(small.data(), w, h, big.data(), width, height);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  if (data[0] % 5 < 4)
    Shaders(data[0] % 5, data + 1, size - 1);
  else
    Pixels(data + 1, size - 1);
  return 0;
}
