// Model textures: the filter the load options ask for, the record's wrap bits, and
// the placeholder of replaceable and unnamed textures.
#include <algorithm>

#include "Model/Render/ModelInternal.h"
#include "Quorrel/CImVector.h"
#include "Services/Texture/Texture.h"

namespace {

// The greatest anisotropy the flags' five bits hold that a device offers.
constexpr uint32_t MODEL_MAX_ANISOTROPY = 16;

}  // namespace

HTEXTURE ModelTextureCreate(const char* path, uint32_t options, uint32_t recordFlags, CStatus* status) {
  CGxTexFlags flags;
  if (options & MODEL_OPT_ANISOTROPIC) {
    flags.m_filter = GxTex_Anisotropic;
    flags.m_maxAnisotropy = std::min(1u << ((options >> 17) & 7), MODEL_MAX_ANISOTROPY);
  } else {
    flags.m_filter = (options & MODEL_OPT_FILTER_4) ? GxTex_LinearMipLinear : GxTex_LinearMipNearest;
    flags.m_maxAnisotropy = 1;
  }
  flags.m_wrapU = recordFlags & 1;
  flags.m_wrapV = (recordFlags >> 1) & 1;
  // No development data root is set up: relative paths stay as they are.
  return TextureCreate(path, flags, status, 1);
}

HTEXTURE ModelTexturePlaceholder() { return TextureCreateSolid(NQuorrel::CImVector(0xFF, 0x00, 0xFF, 0xFF)); }
