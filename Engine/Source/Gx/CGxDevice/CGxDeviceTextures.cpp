// Texture records, memory accounting, flush bookkeeping and render targets.
#include "Gx/CGxDevice/CGxDevice.h"

#include "Gx/GxApi/GxApi.h"

uint32_t GxTexFormatBitsPerPixel(uint32_t format) {
  static const uint32_t s_bpp[GxTexFormats_Last] = {0, 32, 16, 16, 16, 4, 8, 8};
  // An unknown format counts as 0 bits, which makes its TexMemory 0 as well.
  return format < GxTexFormats_Last ? s_bpp[format] : 0;
}

CGxTexFlags::CGxTexFlags(EGxTexFilter filter, uint32_t wrapU, uint32_t wrapV, uint32_t baseLevelOnly,
                         uint32_t generateMipMaps, uint32_t renderTarget, uint32_t maxAnisotropy)
    : CGxTexFlags() {
  // Each value is masked to its field's width, so an oversized argument cannot spill into its
  // neighbours in Word.
  m_filter = filter & 7;
  m_wrapU = wrapU & 1;
  m_wrapV = wrapV & 1;
  m_baseLevelOnly = baseLevelOnly & 1;
  m_generateMipMaps = generateMipMaps & 1;
  m_renderTarget = renderTarget & 1;
  const CGxCaps& caps = GxCaps();
  // Limited by the device first and then to 31.
  uint32_t maxAniso = maxAnisotropy < caps.m_maxTexAnisotropy ? maxAnisotropy : caps.m_maxTexAnisotropy;
  m_maxAnisotropy = maxAniso > 31 ? 31 : maxAniso;
  GX_ASSERTT(filter == GxTex_Anisotropic ? caps.m_texFilterAnisotropic : 1,
             "filter == GxTex_Anisotropic ? GxCaps().m_texFilterAnisotropic : 1");
}

// Packs the flags from bit 0 upwards, with the filter in the low three bits: filter 3 with only
// wrapU set gives 3 + 8 = 11.
uint32_t CGxTexFlags::Word() const {
  return m_filter | (m_wrapU << 3) | (m_wrapV << 4) | (m_baseLevelOnly << 5) | (m_generateMipMaps << 6) |
         (m_renderTarget << 7) | (m_maxAnisotropy << 8);
}

// Estimates the bytes of a texture after the m_baseMip shift, adding the mip chain only for the
// two filters named below. A 4 x 4 texture at 32 bits takes 64 bytes, or 64 + 16 + 4 = 84 with its
// chain.
uint32_t CGxDevice::TexMemory(uint32_t width, uint32_t height, uint32_t format, uint32_t filter) const {
  uint32_t bpp = GxTexFormatBitsPerPixel(format);
  uint32_t w = width >> m_baseMip;
  uint32_t h = height >> m_baseMip;
  uint64_t bytes = uint64_t(w) * h * bpp / 8;
  if ((filter == GxTex_LinearMipNearest || filter == GxTex_LinearMipLinear) && w > 1 && h > 1) {
    // Dividing by 32 instead of 8 gives a quarter of the base level, the size of the next one
    // down.
    uint64_t level = uint64_t(w) * h * bpp / 32;
    w >>= 1;
    h >>= 1;
    for (;;) {
      bytes += level;
      // The chain ends as soon as either side reaches 1.
      if (w <= 1 || h <= 1) break;
      level /= 4;
      w >>= 1;
      h >>= 1;
    }
  }
  return uint32_t(bytes);
}

void CGxDevice::TexMarkUsed(CGxTex* texture) {
  uint32_t frame = m_perfCounters[GxPerfCounter_FrameNumber];
  // A texture used many times in one frame is counted once.
  if (texture->m_lastFrameUsed == frame) return;
  texture->m_lastFrameUsed = frame;
  ++m_perfCounters[GxPerfCounter_TexturesUsed];
  m_perfCounters[GxPerfCounter_TexturesUsedBytes] +=
      TexMemory(texture->m_width, texture->m_height, texture->m_format, texture->m_flags.m_filter);
}

int32_t CGxDevice::TexCreate(uint32_t width, uint32_t height, uint32_t format, const CGxTexFlags& flags, void* userArg,
                             GxTexCallback userFunc, CGxTex** out) {
  // Naming the class keeps the call on this version even if a derived device overrides it.
  return CGxDevice::TexCreateTarget(GxTex_2d, width, height, 0, format, format, flags, userArg, userFunc, out);
}

int32_t CGxDevice::TexCreateTarget(uint32_t target, uint32_t width, uint32_t height, uint32_t depth, uint32_t format,
                                   uint32_t dataFormat, const CGxTexFlags& flags, void* userArg, GxTexCallback userFunc,
                                   CGxTex** out) {
  CGxTex* tex = new CGxTex;
  tex->m_width = width;
  tex->m_height = height;
  tex->m_depth = depth;
  tex->m_target = target;
  tex->m_format = format;
  tex->m_dataFormat = dataFormat;
  tex->m_flags = flags;
  tex->m_userArg = userArg;
  tex->m_userFunc = userFunc;
  // A new record starts fully dirty, so its first flush covers the whole texture.
  tex->MarkAllDirty();
  m_texList.LinkNode(tex, BTPL_LINK_BEFORE, nullptr);
  ++m_perfCounters[GxPerfCounter_Textures];
  // TexDestroy subtracts the same formula, so the size, format, filter and m_baseMip must give the
  // same figure then, or the counter drifts.
  m_perfCounters[GxPerfCounter_TextureBytes] += TexMemory(width, height, format, flags.m_filter);
  *out = tex;
  return 1;
}

void CGxDevice::TexDestroy(CGxTex* texture) {
  m_texList.UnlinkNode(texture);
  --m_perfCounters[GxPerfCounter_Textures];
  m_perfCounters[GxPerfCounter_TextureBytes] -=
      TexMemory(texture->m_width, texture->m_height, texture->m_format, texture->m_flags.m_filter);
  // A texture must not stay bound after it is gone: a later texture at the same address
  // would otherwise look unchanged to the state shadow.
  for (uint32_t which = GxRs_Texture0; which <= GxRs_Texture7; ++which) {
    if (m_appRenderStates[which].m_value.Ptr() == texture)
      RsSetValue(EGxRenderState(which), CGxStateValue::FromPtr(nullptr), false);
    // The interface's shadow may still name it (unbound since, but never sent): a new
    // texture at this address must not look as if it were already bound.
    if (m_hwRenderStates[which].m_value.Ptr() == texture) RsForceDirty(EGxRenderState(which));
  }
  for (uint32_t i = 0; i < 2; ++i) {
    if (m_renderTargets[i].m_texture == texture) RenderTargetSet(i, nullptr, 0);
  }
  // Comes last, because the steps above still read the texture and compare its address.
  delete texture;
}

void CGxDevice::TexFlush(CGxTex* texture) {
  if (!texture->m_needsUpdate) return;
  ++m_perfCounters[GxPerfCounter_TextureUpdates];
  const CGxIRect& r = texture->m_updateRect;
  // An empty rectangle still counts as an update but adds no bytes.
  if (r.maxX > r.minX && r.maxY > r.minY) {
    m_perfCounters[GxPerfCounter_TextureUpdateBytes] +=
        TexMemory(uint32_t(r.Width()), uint32_t(r.Height()), texture->m_format, texture->m_flags.m_filter);
  }
  // The reference r points into the texture, so the rectangle must be reset only after the bytes
  // are counted.
  texture->ResetRect();
  texture->m_needsUpdate = 0;
}
