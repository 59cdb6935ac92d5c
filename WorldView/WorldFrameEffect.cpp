// The full-screen effect: while one is installed (and ffx is on) the world is drawn
// into a 1,024 x 1,024 render target, which the effect then draws into the window.
// The only effect is the ghost's: the scene toned toward a pale blue, with a soft
// glow from a 256 x 256 copy when the device builds its mip levels.
#include "Base/ScreenUnits.h"
#include "Base/Status.h"
#include "ConsoleVar.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C4Vector.h"
#include "Quorrel/CImVector.h"
#include "Quorrel/CRect.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "WorldFrame.h"
#include "WorldFrameInternal.h"

namespace {

const uint32_t kEffectTargetSize = 1024;
const uint32_t kGlowTargetSize = 256;
const uint8_t kEffectAlpha = 0x99;
// The glow's two samples, half a glow texel apart either way.
const float kGlowShift = 1.0f / 128.0f;
// A strong mip bias: the glow samples the small levels, which blurs it.
const float kGlowLodBias = 5.0f;

struct FULLSCREENSTATE {
  FULLSCREENEFFECT effect = nullptr;
  CGxTex* effectTarget = nullptr;
  CGxTex* glowTarget = nullptr;
  CGxPixelShader* midtone = nullptr;
  CGxShaderParam* tone = nullptr;
  CGxPixelShader* glow = nullptr;
  CGxPixelShader* blur = nullptr;
  // The frame's size in pixels while the scene goes into the effect target, and the
  // viewport to restore.
  float width = 0.0f;
  float height = 0.0f;
  float viewport[6] = {};
};
FULLSCREENSTATE s_ffx;

bool Loaded(const CGxPixelShader* shader) { return shader && shader->m_valid; }

CGxTex* CreateTarget(uint32_t size, EGxTexFilter filter, uint32_t generateMipMaps) {
  // The device's first render-to-texture format when it renders into that, else 16 bits.
  uint32_t format = GxCaps().m_rttFormat[GxTex_Argb8888] ? GxTex_Argb8888 : GxTex_Rgb565;
  CGxTex* texture = nullptr;
  if (!GxTexCreate(size, size, format, CGxTexFlags(filter, 0, 0, 0, generateMipMaps, 1, 1), nullptr, TextureNoFill,
                   &texture))
    return nullptr;
  return texture;
}

// A device with a shader target whose file is missing, damaged or does not compile is
// told in the system messages; without a target no shader ever loads.
void CreateShader(CGxPixelShader** shader, const char* fileName) {
  GxPixelShaderCreate(shader, fileName);
  if (Loaded(*shader) || GxCaps().m_pixelShaderTarget < 0) return;
  CStatus status;
  status.Add(SYSMSG_WARNING, "Pixel shader %s did not load: the full-screen effect that needs it stays off", fileName);
  SysMsgAddStatus(status, SYSMSG_CAT_UI);
}

void ReleaseShader(CGxPixelShader*& shader) {
  if (shader) GxPixelShaderRelease(&shader);
  shader = nullptr;
}

void DestroyTarget(CGxTex*& texture) {
  if (texture) GxTexDestroy(texture);
  texture = nullptr;
}

float Capped(float fraction) { return fraction < 1.0f ? fraction : 1.0f; }

// A quad over the frame in pixels, v running down from its top edge.
void DrawQuad(float u, float v, NQuorrel::CImVector color, bool secondStage) {
  float w = s_ffx.width, h = s_ffx.height;
  // Devices whose pixel centres lie on the edges sample texel centres half a pixel on.
  float dx = GxCaps().m_pixelCenterOnEdge ? 0.5f : 0.0f;
  float dy = -dx;
  const NQuorrel::C3Vector positions[4] = {NQuorrel::C3Vector(dx, h + dy, 0.0f),
                                           NQuorrel::C3Vector(w + dx, h + dy, 0.0f), NQuorrel::C3Vector(dx, dy, 0.0f),
                                           NQuorrel::C3Vector(w + dx, dy, 0.0f)};
  const NQuorrel::C2Vector uv[4] = {NQuorrel::C2Vector(0.0f, 0.0f), NQuorrel::C2Vector(u, 0.0f),
                                    NQuorrel::C2Vector(0.0f, v), NQuorrel::C2Vector(u, v)};
  const NQuorrel::CImVector colors[4] = {color, color, color, color};
  static const uint16_t kIndices[4] = {0, 1, 2, 3};
  GxPrimLockVertexPtrs(4, positions, sizeof(NQuorrel::C3Vector), nullptr, 0, colors, sizeof(NQuorrel::CImVector),
                       nullptr, 0, uv, sizeof(NQuorrel::C2Vector), secondStage ? uv : nullptr,
                       secondStage ? sizeof(NQuorrel::C2Vector) : 0);
  GxPrimDrawElements(GxPrim_TriangleStrip, 4, kIndices);
  GxPrimUnlockVertexPtrs();
}

NQuorrel::C44Matrix Translation(float x, float y) {
  NQuorrel::C44Matrix m;
  m.Translate(NQuorrel::C3Vector(x, y, 0.0f));
  return m;
}

}  // namespace

void CGWorldFrame::CreateFullScreenEffect() {
  // Render targets and shaders are the device's: without one there is no effect.
  if (!g_theGxDevicePtr) return;
  FULLSCREENSTATE& f = s_ffx;
  f.effectTarget = CreateTarget(kEffectTargetSize, GxTex_Linear, 0);
  f.glowTarget = CreateTarget(kGlowTargetSize, GxTex_LinearMipLinear, GxCaps().m_generateMipMaps ? 1 : 0);
  CreateShader(&f.midtone, "Shaders\\Pixel\\FFXMidtoneMap.bls");
  f.tone = Loaded(f.midtone) ? GxShaderParamFind(f.midtone, "tone") : nullptr;
  CreateShader(&f.glow, "Shaders\\Pixel\\FFXGlow_2.bls");
  CreateShader(&f.blur, "Shaders\\Pixel\\FFXBlur_2.bls");
}

void CGWorldFrame::DestroyFullScreenEffect() {
  FULLSCREENSTATE& f = s_ffx;
  DestroyTarget(f.effectTarget);
  DestroyTarget(f.glowTarget);
  ReleaseShader(f.midtone);
  ReleaseShader(f.glow);
  ReleaseShader(f.blur);
  f.tone = nullptr;
}

FULLSCREENEFFECT CGWorldFrame::SetFullScreenEffect(FULLSCREENEFFECT effect) {
  FULLSCREENEFFECT previous = s_ffx.effect;
  int32_t usable = 1;
  if (effect) effect(&usable);
  if (usable) s_ffx.effect = effect;
  return previous;
}

bool CGWorldFrame::FullScreenEffectActive() {
  CVar* ffx = g_worldFrameCVars.ffx;
  return s_ffx.effect && s_ffx.effectTarget && ffx && ffx->m_intValue;
}

void CGWorldFrame::BeginFullScreenEffect() {
  FULLSCREENSTATE& f = s_ffx;
  NQuorrel::CRect rect;
  GetRect(&rect);
  CGxRect window;
  GxDevWindowRect(&window);
  f.width = ScreenDiagonalToNormX(rect.maxx - rect.minx) * window.maxX;
  f.height = ScreenDiagonalToNormY(rect.maxy - rect.miny) * window.maxY;
  GxXformViewport(&f.viewport[0], &f.viewport[1], &f.viewport[2], &f.viewport[3], &f.viewport[4], &f.viewport[5]);
  GxRenderTargetSet(0, f.effectTarget, 0);
  GxXformSetViewport(0.0f, Capped(f.width / float(kEffectTargetSize)), 0.0f,
                     Capped(f.height / float(kEffectTargetSize)), 0.0f, 1.0f);
  GxSceneClear(3);
}

void CGWorldFrame::EndFullScreenEffect() {
  FULLSCREENSTATE& f = s_ffx;
  GxRenderTargetSet(0, nullptr, 0);
  GxXformSetViewport(f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3], f.viewport[4], f.viewport[5]);
  if (f.effect) f.effect(nullptr);
}

void CGWorldFrame::GhostEffect(int32_t* usable) {
  FULLSCREENSTATE& f = s_ffx;
  bool ready = Loaded(f.midtone) && Loaded(f.glow);
  if (usable) {
    if (!ready) *usable = 0;
    return;
  }
  if (!ready || !f.effectTarget || !(f.width > 0.0f) || !(f.height > 0.0f)) return;
  NQuorrel::C44Matrix projection, view, ortho;
  GxXformProjection(&projection);
  GxXformView(&view);
  GxuXformCreateOrtho(0.0f, f.width, 0.0f, f.height, -1.0f, 1.0f, &ortho);
  GxXformSetProjection(ortho);
  GxXformSetView(NQuorrel::C44Matrix());
  GxRsPush();
  GxRsSet(GxRs_Lighting, int32_t(0));
  GxRsSet(GxRs_Fog, int32_t(0));
  GxRsSet(GxRs_DepthTest, int32_t(0));
  GxRsSet(GxRs_DepthWrite, int32_t(0));
  GxRsSet(GxRs_Culling, int32_t(0));
  const float u = Capped(f.width / float(kEffectTargetSize));
  const float v = Capped(f.height / float(kEffectTargetSize));
  const NQuorrel::CImVector tinted(0xFF, 0xFF, 0xFF, kEffectAlpha);
  const NQuorrel::CImVector white(0xFF, 0xFF, 0xFF, 0xFF);

  // The scene toned into the window.
  GxRsSet(GxRs_PixelShader, static_cast<void*>(f.midtone));
  if (f.tone) GxShaderParamSetVector4(f.midtone, f.tone, NQuorrel::C4Vector(0.3254902f, 0.5764706f, 0.65882355f, 0.0f));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Add));
  GxRsSet(GxRs_Texture0, static_cast<void*>(f.effectTarget));
  DrawQuad(u, v, tinted, false);
  GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));

  if (GxCaps().m_generateMipMaps && f.glowTarget) {
    // The scene shrunk into the glow target, whose mip levels the device builds.
    GxRenderTargetSet(0, f.glowTarget, 0);
    GxXformSetViewport(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
    DrawQuad(u, v, white, false);
    GxRenderTargetSet(0, nullptr, 0);
    GxXformSetViewport(f.viewport[0], f.viewport[1], f.viewport[2], f.viewport[3], f.viewport[4], f.viewport[5]);
    // The glow: two blurred samples of it, shifted apart, added to the window.
    GxRsSet(GxRs_PixelShader, static_cast<void*>(f.glow));
    GxRsSet(GxRs_Texture0, static_cast<void*>(f.glowTarget));
    GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(f.glowTarget));
    GxXformPushSet(GxXform_Tex0, Translation(kGlowShift, kGlowShift));
    GxXformPushSet(EGxXform(GxXform_Tex0 + 1), Translation(-kGlowShift, -kGlowShift));
    GxRsSet(GxRs_TexTransform0, int32_t(GxTS_Transform));
    GxRsSet(EGxRenderState(GxRs_TexTransform0 + 1), int32_t(GxTS_Transform));
    GxRsSet(GxRs_TexLodBias0, kGlowLodBias);
    GxRsSet(EGxRenderState(GxRs_TexLodBias0 + 1), kGlowLodBias);
    GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Add));
    DrawQuad(1.0f, 1.0f, tinted, true);
    GxXformPop(GxXform_Tex0);
    GxXformPop(EGxXform(GxXform_Tex0 + 1));
    GxRsSet(GxRs_PixelShader, static_cast<void*>(nullptr));
    GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(nullptr));
  }
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
  GxRsPop();
  GxXformSetProjection(projection);
  GxXformSetView(view);
}
