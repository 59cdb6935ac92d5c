// The ground decal of an area spell being aimed: a patch of the acceptable or the
// unacceptable spell-shadow texture laid on the ground around the point under the
// mouse, or, for a spell that places a building, that building's bounds in the
// decal's colour.
#include "WorldFrameDecal.h"
#include "Base/Handle.h"
#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "MapBaseObj.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CImVector.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "SpellTargeting.h"
#include "World.h"
#include "WorldFrame.h"

CGWorldFrame::SPELLDECAL CGWorldFrame::s_spellDecal;
HTEXTURE CGWorldFrame::s_spellShadowTexture[2] = {};

namespace {

const char* const kSpellShadowFiles[2] = {"Interface\\SpellShadow\\Spell-Shadow-Acceptable.qep",
                                          "Interface\\SpellShadow\\Spell-Shadow-Unacceptable.qep"};

// The blob renderer's ground query: terrain, map objects and their ground.
const uint32_t kDecalQueryFlags = 0x122;
const float kDecalHeightOffset = 0.5f;

// The bounds' colours by decal index: translucent green where the building may
// stand, red where it may not.
const NQuorrel::CImVector kBoundsColours[2] = {NQuorrel::CImVector(0, 0xFF, 0, 0x40),
                                               NQuorrel::CImVector(0, 0, 0xFF, 0x40)};

// The map-object placement the pending spell previews, else null (no preview, or a
// doodad's).
CMapBaseObj* PlacedMapObject() {
  auto* placement = static_cast<CMapBaseObj*>(SpellGetPlacementModel());
  return placement && (placement->m_type & MAPOBJ_TYPE_MAPOBJDEF) ? placement : nullptr;
}

// The building's own box, built for this frame, at the decal centre turned by the
// targeting facing; the scene holds the model until it is drawn.
void RenderPlacementBounds(CMapBaseObj* placement, uint32_t index, const NQuorrel::C3Vector& centre,
                           const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& ahead) {
  NQuorrel::CAaBox bounds;
  CWorld::GetObjectBounds(placement, &bounds);
  // A building still loading has no extent yet.
  if (bounds.min == bounds.max) return;
  HTEXTURE texture = TextureCreateSolid(kBoundsColours[index]);
  HMODEL box = ModelCreateBox(&bounds, texture, GxBlend_Alpha);
  if (texture) HandleRelease(texture);
  if (!box) return;
  ModelSetPosition(box, centre, SpellGetTargetingFacing(), NQuorrel::C3Vector(0.0f, 0.0f, 1.0f), 1.0f, eye, ahead - eye,
                   -1);
  ModelAddToScene(box, 0);
  HandleRelease(box);
}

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

void CGWorldFrame::RenderSpellTargetDecal(const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& ahead) {
  const SPELLDECAL& decal = s_spellDecal;
  if (decal.index != DECAL_ACCEPTABLE && decal.index != DECAL_UNACCEPTABLE) return;
  HTEXTURE texture = s_spellShadowTexture[decal.index];
  if (!texture) return;
  if (CMapBaseObj* placement = PlacedMapObject()) {
    RenderPlacementBounds(placement, decal.index, decal.centre, eye, ahead);
    return;
  }
  CGxTex* gxTex = TextureGetGxTex(texture, 1, nullptr);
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
