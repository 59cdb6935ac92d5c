// OpenGL texture objects: made and filled on first use, then updated by dirty rectangle;
// sampling parameters from the texture's flag word; rebuilt wholesale when the context or
// the device-wide texture settings change.
#include "Gx/CGxDeviceOpenGL/CGxDeviceOpenGL.h"

#include "Gx/CGxDeviceOpenGL/GlExt.h"
#include "Gx/CGxDeviceOpenGL/SDL/SdlRenderTarget.h"
#include "Texture/Blit.h"

using namespace NQuorrel;

namespace {

// Creates OpenGL texture objects on first use and fills them from the texture's callback.
// TexUpload binds the object, asks the callback for each mip level and passes it to
// TexUploadLevel, which converts the data if needed and sends the whole level or the dirty part.
// The object name is kept in m_apiSpecificData, where null means that no object exists.
// m_needsCreate says that storage has yet to be allocated, m_needsUpdate that pixels are due and
// m_needsFlagUpdate that sampling parameters are. TexRecreateAll deletes the objects and raises
// these flags so that the next use rebuilds them.
struct TexFormatGl {
  GLenum internalFormat;
  GLenum format;
  GLenum type;
  uint32_t bytesPerTexel;
  uint32_t bitsPerTexel;
};

// Indexed by engine format. Compressed rows have no pixel format or type, and their bytesPerTexel
// of 0 is what TexCopyFromFrame tests; their size comes from bitsPerTexel.
const TexFormatGl s_texFormats[GxTexFormats_Last] = {
    {0, 0, 0, 0, 0},
    {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 32},
    {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 16},
    {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 16},
    {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 16},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 4},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 8},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 8},
};

// The last two filters share trilinear minification, because anisotropy is a separate parameter
// set in TexApplyFlags. Magnification has no mipmapped variants, hence the shorter choice below.
const GLenum s_minFilters[GxTexFilters_Last] = {GL_NEAREST,
                                                GL_LINEAR,
                                                GL_NEAREST_MIPMAP_NEAREST,
                                                GL_LINEAR_MIPMAP_NEAREST,
                                                GL_LINEAR_MIPMAP_LINEAR,
                                                GL_LINEAR_MIPMAP_LINEAR};
const GLenum s_magFilters[GxTexFilters_Last] = {GL_NEAREST, GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR, GL_LINEAR};

bool IsDxt(uint32_t format) { return format >= GxTex_Dxt1 && format <= GxTex_Dxt5; }

// The name is stored in the pointer itself and not pointed to; null reads as 0, which GL does not
// use for a generated texture.
GLuint TexName(const CGxTex* texture) { return GLuint(reinterpret_cast<uintptr_t>(texture->m_apiSpecificData)); }

// Rounds down: 256 and 300 both give 8, and 0 and 1 give 0.
uint32_t Log2(uint32_t v) {
  uint32_t r = 0;
  while (v > 1) {
    v >>= 1;
    ++r;
  }
  return r;
}

}  // namespace

int32_t CGxDeviceOpenGl::TexCreate(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags,
                                   void* userArg, GxTexCallback userFunc, CGxTex** out) {
  return CGxDevice::TexCreate(width, height, format, flags, userArg, userFunc, out);
}

void CGxDeviceOpenGl::TexDestroy(CGxTex* texture) {
  // A texture being drawn into gets no last copy: its image is going away.
  for (uint32_t i = 0; i < 2; ++i) {
    if (m_activeTargets[i] != texture) continue;
    m_activeTargets[i] = nullptr;
    // Unlocks once, when the last active target has gone, even if the texture was bound as both.
    if (!m_activeTargets[0] && !m_activeTargets[1]) SDL_GL_UnlockRenderTarget(m_renderTargetHandle);
  }
  if (GLuint name = TexName(texture)) glDeleteTextures(1, &name);
  texture->m_apiSpecificData = nullptr;
  CGxDevice::TexDestroy(texture);
}

// Unit -1 lets TexBind borrow unit 0 and mark its texture state for rebinding.
void CGxDeviceOpenGl::TexFlush(CGxTex* texture) { TexUpload(texture, -1); }

void CGxDeviceOpenGl::DeviceSetBaseMip(uint32_t baseMip) {
  CGxDevice::DeviceSetBaseMip(baseMip);
  // Skipped levels change the size of the storage, so existing objects cannot be updated in place.
  TexRecreateAll();
}

void CGxDeviceOpenGl::TexSetForce32Bit(uint32_t force) {
  CGxDevice::TexSetForce32Bit(force);
  // The internal format is fixed when storage is allocated, so a new setting needs new objects.
  TexRecreateAll();
}

void CGxDeviceOpenGl::TexRecreateAll() {
  for (CGxTex* tex = m_texList.Head(); tex; tex = m_texList.Next(tex)) {
    // Textures without an object are left alone, as their first upload picks up the new settings
    // anyway.
    if (GLuint name = TexName(tex)) {
      glDeleteTextures(1, &name);
      tex->m_apiSpecificData = nullptr;
      tex->m_needsCreate = 1;
      tex->m_needsFlagUpdate = 1;
      tex->m_needsUpdate = 1;
      tex->MarkAllDirty();
    }
  }
  // A bound texture lost its object: the next draw must bind and fill it again even though
  // the render state itself did not change.
  for (uint32_t unit = 0; unit < Gx_MaxTmus; ++unit) {
    if (m_appRenderStates[GxRs_Texture0 + unit].m_value.Ptr()) RsForceDirty(EGxRenderState(GxRs_Texture0 + unit));
  }
}

void CGxDeviceOpenGl::TexBind(CGxTex* texture, int32_t unit) {
  if (unit < 0) {
    // Borrows unit 0 for work outside a draw. Marking its render state dirty restores the proper
    // texture there, which the unchanged state value alone would not do.
    DsSet(Ds_ActiveTexture, 0);
    RsForceDirty(GxRs_Texture0);
    unit = 0;
  }
  GX_ASSERTT(DsGet(Ds_ActiveTexture) == uint32_t(unit), "DsGet(Ds_ActiveTexture) == tmuToUse");
  glBindTexture(GL_TEXTURE_2D, TexName(texture));
}

// Writes to whichever object is bound, so the caller binds the texture first.
void CGxDeviceOpenGl::TexApplyFlags(CGxTex* texture) {
  GX_ASSERTT(texture->m_needsFlagUpdate, "texId->m_needsFlagUpdate");
  const CGxTexFlags& f = texture->m_flags;
  uint32_t filter = f.m_filter < GxTexFilters_Last ? f.m_filter : GxTex_Linear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(s_magFilters[filter]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(s_minFilters[filter]));
  // Plain GL_CLAMP can blend the border colour into edge texels when filtering, so edge clamping
  // is preferred where available.
  GLint clamp = g_glExt.edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, f.m_wrapU ? GL_REPEAT : clamp);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, f.m_wrapV ? GL_REPEAT : clamp);
  // Must be in force before level 0 is sent, because that upload triggers the generation.
  // TexUpload therefore applies the flags of a new object before its pixels.
  if (g_glExt.generateMipmap) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, f.m_generateMipMaps);
  if (m_caps.m_texFilterAnisotropic) {
    // OpenGL rejects values below 1.
    float aniso = f.m_maxAnisotropy ? float(f.m_maxAnisotropy) : 1.0f;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
  }
  texture->m_needsFlagUpdate = 0;
}

void CGxDeviceOpenGl::TexUpload(CGxTex* texture, int32_t unit) {
  GX_ASSERTT(texture, "texId");
  // Returns with the flags untouched, so the work is still pending when the context becomes ready.
  if (!m_contextReady) return;
  bool bound = false;
  if (texture->m_needsUpdate) {
    if (!TexName(texture)) {
      GLuint name = 0;
      glGenTextures(1, &name);
      texture->m_apiSpecificData = reinterpret_cast<void*>(uintptr_t(name));
      TexBind(texture, unit);
      // A new object has OpenGL's default sampling whatever the record says.
      texture->m_needsFlagUpdate = 1;
      TexApplyFlags(texture);
    } else {
      TexBind(texture, unit);
    }
    bound = true;
    const CGxTexFlags& f = texture->m_flags;
    uint32_t levels = 1;
    uint32_t skip = 0;
    uint32_t width = texture->m_width;
    uint32_t height = texture->m_height;
    bool mipFilter = f.m_filter >= GxTex_NearestMipNearest && f.m_filter <= GxTex_Anisotropic;
    // A full chain is needed when the filter reads mipmaps that GL does not generate.
    // m_baseLevelOnly also enters here so that the base mip reduction applies to it.
    if ((mipFilter && !f.m_generateMipMaps) || f.m_baseLevelOnly) {
      levels = Log2(width > height ? width : height) + 1;
      // For 256 x 64 there are 9 levels; a base mip of 2 starts at level 2 with 64 x 16. The limit
      // keeps the smallest level: 4 x 4 has 3 levels, so a base mip of 5 skips just 2.
      skip = levels - 1 < m_baseMip ? levels - 1 : m_baseMip;
      width = width >> skip ? width >> skip : 1;
      height = height >> skip ? height >> skip : 1;
      if (f.m_baseLevelOnly) levels = skip + 1;
    }
    GxTexCallback fill = texture->m_userFunc;
    uint32_t pitch = 0;
    const void* pixels = nullptr;
    // The callback is locked and unlocked once with the full size; in between, one latch per level
    // supplies its pitch and pixels.
    if (fill) fill(GxTex_Lock, texture->m_width, texture->m_height, 0, 0, texture->m_userArg, pitch, pixels);
    for (uint32_t level = skip; level < levels; ++level) {
      pitch = 0;
      pixels = nullptr;
      if (fill) fill(GxTex_Latch, width, height, 0, level, texture->m_userArg, pitch, pixels);
      // A render target gets no storage here and keeps m_needsCreate set, so TexCopyFromFrame
      // allocates it. Without a callback, pixels stays null and a new level is allocated without
      // data.
      if (!f.m_renderTarget) TexUploadLevel(texture, width, height, level, skip, pitch, pixels);
      // GL builds the smaller levels itself from this one.
      if (f.m_generateMipMaps) break;
      width = width > 1 ? width >> 1 : 1;
      height = height > 1 ? height >> 1 : 1;
    }
    if (fill) fill(GxTex_Unlock, texture->m_width, texture->m_height, 0, 0, texture->m_userArg, pitch, pixels);
    if (!f.m_renderTarget) texture->m_needsCreate = 0;
  }
  if (texture->m_needsFlagUpdate && TexName(texture)) {
    // The parameters belong to the bound object: make sure it is this one.
    if (!bound) TexBind(texture, unit);
    TexApplyFlags(texture);
  }
  CGxDevice::TexFlush(texture);
}

void CGxDeviceOpenGl::TexUploadLevel(CGxTex* texture, uint32_t width, uint32_t height, uint32_t level, uint32_t skip,
                                     uint32_t pitch, const void* pixels) {
  uint32_t format = texture->m_format;
  GX_ASSERTT(format > GxTex_Unknown && format < GxTexFormats_Last, "0");
  const TexFormatGl& gl = s_texFormats[format];
  // GL numbers levels from the first one kept: with two skipped, level 2 becomes GL level 0.
  GLint glLevel = GLint(level - skip);
  bool create = texture->m_needsCreate != 0;
  const CGxIRect& dirty = texture->m_updateRect;
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = int32_t(width);
  int32_t h = int32_t(height);
  if (!create) {
    // The dirty rectangle of level 0 scaled down to this level.
    x = dirty.minX >> level;
    y = dirty.minY >> level;
    // Adding 1 rounds outwards so that partly touched texels are included. At level 2, a range of
    // 10 to 21 gives x = 2 and ex = 6, a width of 4, before clamping to the level.
    int32_t ex = (dirty.maxX >> level) + 1;
    int32_t ey = (dirty.maxY >> level) + 1;
    w = (ex < int32_t(width) ? ex : int32_t(width)) - x;
    h = (ey < int32_t(height) ? ey : int32_t(height)) - y;
    // An update without pixels has nothing to send, whereas creation continues with null to
    // allocate storage.
    if (w <= 0 || h <= 0 || !pixels) return;
  }
  if (IsDxt(format)) {
    if (!g_glExt.glCompressedTexImage2DARB) return;
    // Blocks cover 4 x 4 texels, so smaller levels still take a whole block: 2 x 2 in DXT1 is 4 *
    // 4 * 4 / 8 = 8 bytes.
    GLsizei size = GLsizei((width > 4 ? width : 4) * (height > 4 ? height : 4) * gl.bitsPerTexel / 8);
    if (create) {
      g_glExt.glCompressedTexImage2DARB(GL_TEXTURE_2D, glLevel, gl.internalFormat, GLsizei(width), GLsizei(height), 0,
                                        size, pixels);
    } else {
      // The blocks of a sub-rectangle are not contiguous in the level: the level goes whole.
      g_glExt.glCompressedTexSubImage2DARB(GL_TEXTURE_2D, glLevel, 0, 0, GLsizei(width), GLsizei(height),
                                           gl.internalFormat, size, pixels);
    }
    return;
  }
  // Compressed textures have returned above, so forcing 32 bits affects uncompressed storage
  // alone.
  GLint internalFormat = GLint(m_texForce32Bit ? GL_RGBA8 : gl.internalFormat);
  GLenum pixelFormat = gl.format;
  GLenum pixelType = gl.type;
  const uint8_t* data = static_cast<const uint8_t*>(pixels);
  GLint rowLength = 0;
  if (pixels && IsDxt(texture->m_dataFormat)) {
    // Decode the block-aligned cover of the rectangle into the scratch buffer, packed with
    // its own row length; alpha formats keep their alpha in 4-4-4-4.
    uint32_t dataFormat = texture->m_dataFormat;
    bool dxt1 = dataFormat == GxTex_Dxt1;
    EBlitFormat decoded = dxt1 ? BlitFormat_Rgb565 : BlitFormat_Argb4444;
    pixelFormat = dxt1 ? GL_RGB : GL_BGRA;
    pixelType = dxt1 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_4_4_4_4_REV;
    // For x = 5 and w = 6 the cover runs from 4 to 12, so aw is 8.
    int32_t ax = x & ~3;
    int32_t ay = y & ~3;
    int32_t ex = (x + w + 3) & ~3;
    int32_t ey = (y + h + 3) & ~3;
    // Small levels and right or bottom edges can end inside a block, so the cover is cut to the
    // level.
    if (ex > int32_t(width)) ex = int32_t(width);
    if (ey > int32_t(height)) ey = int32_t(height);
    int32_t aw = ex - ax;
    int32_t ah = ey - ay;
    uint32_t srcStride = BlitRowSize(EBlitFormat(dataFormat), width);
    uint32_t blockBytes = dxt1 ? 8 : 16;
    const uint8_t* src = data + size_t(ay / 4) * srcStride + size_t(ax / 4) * blockBytes;
    // Both decoded formats take 2 bytes per texel. The buffer grows when needed and is reused
    // between calls.
    if (m_decodeScratch.Count() < uint32_t(aw * ah * 2)) m_decodeScratch.SetCount(uint32_t(aw * ah * 2));
    Blit(C2iVector(aw, ah), BlitAlpha_Copy, src, int32_t(srcStride), EBlitFormat(dataFormat), m_decodeScratch.Ptr(),
         aw * 2, decoded);
    rowLength = aw;
    // Steps from the corner of the cover to the first wanted texel; the row length of aw then
    // skips the surplus in each row.
    data = m_decodeScratch.Ptr() + size_t(2) * (size_t(y - ay) * aw + (x - ax));
  } else if (pixels && texture->m_dataFormat != format && texture->m_dataFormat > GxTex_Unknown &&
             texture->m_dataFormat < GxTexFormats_Last) {
    // The callback delivers another format: convert the level with the blit table.
    uint32_t rowBytes = width * gl.bytesPerTexel;
    if (m_decodeScratch.Count() < rowBytes * height) m_decodeScratch.SetCount(rowBytes * height);
    Blit(C2iVector(int32_t(width), int32_t(height)), BlitAlpha_Copy, pixels, int32_t(pitch),
         EBlitFormat(texture->m_dataFormat), m_decodeScratch.Ptr(), int32_t(rowBytes), EBlitFormat(format));
    rowLength = GLint(width);
    // The whole level was converted, so the rectangle is addressed inside it with the converted
    // row size.
    data = m_decodeScratch.Ptr() + size_t(gl.bytesPerTexel) * x + size_t(rowBytes) * y;
  } else if (pixels) {
    // GL counts row length in texels while the pitch is in bytes: 256 bytes at 4 per texel is 64.
    // Compressed formats have returned already, so the divisor is not 0.
    rowLength = GLint(pitch / gl.bytesPerTexel);
    data += size_t(gl.bytesPerTexel) * x + size_t(pitch) * y;
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  // On creation the rectangle is the whole level, so storage and contents go in one call.
  if (create) {
    glTexImage2D(GL_TEXTURE_2D, glLevel, internalFormat, GLsizei(width), GLsizei(height), 0, pixelFormat, pixelType,
                 data);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, glLevel, x, y, w, h, pixelFormat, pixelType, data);
  }
  // Row length is context-wide state and would distort later uploads that expect tightly packed
  // rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void CGxDeviceOpenGl::TexCopyFromFrame(CGxTex* texture) {
  if (!TexName(texture)) {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture->m_apiSpecificData = reinterpret_cast<void*>(uintptr_t(name));
    texture->m_needsFlagUpdate = 1;
  }
  // Unit -1 borrows unit 0 and marks its texture state dirty, so the next draw rebinds what
  // belongs there.
  TexBind(texture, -1);
  if (texture->m_needsFlagUpdate) TexApplyFlags(texture);
  uint32_t format = texture->m_format < GxTexFormats_Last ? texture->m_format : GxTex_Argb8888;
  // Compressed formats have a bytesPerTexel of 0 and fall back to GL_RGBA8, as does the unknown
  // format.
  GLenum internalFormat =
      m_texForce32Bit || !s_texFormats[format].bytesPerTexel ? GL_RGBA8 : s_texFormats[format].internalFormat;
  // The first copy allocates storage at the texture's size; later ones overwrite it in place,
  // reading from the lower left corner of the frame.
  if (texture->m_needsCreate) {
    glCopyTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 0, 0, GLsizei(texture->m_width), GLsizei(texture->m_height), 0);
  } else {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(texture->m_width), GLsizei(texture->m_height));
  }
  texture->m_needsCreate = 0;
}
