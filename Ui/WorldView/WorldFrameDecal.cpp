// The ground decal of an area spell being aimed: a patch of the acceptable or the
// unacceptable spell-shadow texture laid on the ground around the point under the
// mouse.
#include "WorldFrameDecal.h"
#include "Base/Handle.h"
#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CImVector.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "SpellTargeting.h"
#include "WorldFrame.h"

CGWorldFrame::SPELLDECAL CGWorldFrame::s_spellDecal;
HTEXTURE CGWorldFrame::s_spellShadowTexture[2] = {};

namespace {

const char* const kSpellShadowFiles[2] = {"Interface\\SpellShadow\\Spell-Shadow-Acceptable.qep",
                                          "Interface\\SpellShadow\\Spell-Shadow-Unacceptable.qep"};

// The blob renderer's ground query: terrain, map objects and their ground.
const uint32_t kDecalQueryFlags = 0x122;
const float kDecalHeightOffset = 0.5f;

}  // namespace

NQuorrel::CAaBox WorldFrameDecalBox(const NQuorrel::C3Vector& centre, float radius) {
  float r = radius == 0.0f ? kWorldFrameDecalDefaultRadius : radius;
  return NQuorrel::CAaBox(NQuorrel::C3Vector(centre.x - r, centre.y - r, centre.z - 2.0f),
                          NQuorrel::C3Vector(centre.x + r, centre.y + r, centre.z + 2.0f));
}

void CGWorldFrame::LoadSpellShadowTextures() {
  // Textures need the device: a world frame without one (tests of the world alone)
  // draws no decal.
  if (!g_theGxDevicePtr) return;
  for (uint32_t i = 0; i < 2; ++i) {
    BRASK_ASSERTF(!s_spellShadowTexture[i], "s_spellShadowTexture[i] == 0");
    CStatus status;
    CGxTexFlags flags(GxTex_LinearMipNearest, 0, 0, 0, 0, 0, 1);
    s_spellShadowTexture[i] = TextureCreate(kSpellShadowFiles[i], flags, &status, 0);
    SysMsgAddStatus(status, SYSMSG_CAT_UI);
  }
}

void CGWorldFrame::ReleaseSpellShadowTextures() {
  for (HTEXTURE& texture : s_spellShadowTexture) {
    if (texture) HandleRelease(texture);
    texture = nullptr;
  }
  s_spellDecal = SPELLDECAL();
}

void CGWorldFrame::RenderSpellTargetDecal() {
  const SPELLDECAL& decal = s_spellDecal;
  if (decal.index != DECAL_ACCEPTABLE && decal.index != DECAL_UNACCEPTABLE) return;
  // A spell that places an object shows the object itself following the mouse.
  if (SpellGetPlacementModel()) return;
  HTEXTURE texture = s_spellShadowTexture[decal.index];
  CGxTex* gxTex = texture ? TextureGetGxTex(texture, 1, nullptr) : nullptr;
  if (!gxTex) return;
  NQuorrel::CImVector white(0xFF, 0xFF, 0xFF, 0xFF);
  GxRsPush();
  GxRsSet(GxRs_Lighting, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_Texture0, static_cast<void*>(gxTex));
  ShadowRenderBlob(WorldFrameDecalBox(decal.centre, decal.radius), &white, nullptr, kDecalHeightOffset,
                   kDecalQueryFlags);
  GxRsPop();
}
