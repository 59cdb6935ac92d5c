/*
 * Projects a blob texture from above onto the world triangles under a model and fades it with
 * height through a second texture. ShadowRenderModel sets the blob texture and blending, gets a
 * world box and an extra texture transform from ShadowModelPlacement, and passes both to
 * ShadowRenderBlob. That queries the triangles in the box, builds the two texture matrices and
 * draws the batches camera-relative. The texture matrix code also serves callers with
 * world-coordinate vertices. ShadowInitialize loads the blob texture, while the fade texture is
 * rebuilt when it is asked for after a release.
 */
#include "Shadow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Base/Status.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "DayNight.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelBounds.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldScene.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

namespace {

constexpr uint32_t kFadeWidth = 64;
constexpr uint32_t kFadeHeight = 8;
constexpr uint32_t kFadeTexels = 512;
// A batch whose triangles the stream buffers cannot take in one draw is skipped.
constexpr uint32_t kMaxBatchIndices = 32768;

int32_t s_shadowLOD = 1;
HTEXTURE s_blobTexture = nullptr;
CGxTex* s_fadeTexture = nullptr;
// Static because the fill function hands the device a pointer to these texels.
CImVector s_fadeTexels[kFadeTexels];

CGxTexFlags ShadowTexFlags() { return CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1); }

// Along u the fade rises over the first sixth, holds, and falls over the last; every
// row is the same.
void ShadowFillFadeTexture(EGxTexCommand command, uint32_t width, uint32_t height, uint32_t, uint32_t level, void*,
                           uint32_t& pitch, const void*& pixels) {
  if (command == GxTex_Lock) {
    BRASK_VALIDATE(width * height <= kFadeTexels, "index");
    return;
  }
  if (command != GxTex_Latch || level != 0 || width * height > kFadeTexels) return;
  pitch = width * 4;
  pixels = s_fadeTexels;
  const float step = width > 1 ? 1.0f / float(width - 1) : 0.0f;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // f runs from 0 to 12 over the row. At width 64, x = 5 gives 0.95 and alpha 121, the middle
      // texels 255, and x = 63 comes out at 12 and alpha 0; rounding may push f just past 12,
      // hence the clamp below.
      float f = float(x) * step * 12.0f;
      float a = f < 2.0f ? f * 0.5f : f < 10.0f ? 1.0f : (12.0f - f) * 0.5f;
      if (a < 0.0f) a = 0.0f;
      s_fadeTexels[y * width + x] = CImVector(255, 255, 255, uint8_t(std::lround(a * 255.0f)));
    }
}

void CreateFadeTexture() {
  GxTexCreate(kFadeWidth, kFadeHeight, GxTex_Argb8888, ShadowTexFlags(), nullptr, ShadowFillFadeTexture,
              &s_fadeTexture);
}

C44Matrix Translation(const C3Vector& v) {
  C44Matrix m;
  m.Translate(v);
  return m;
}

float RowLength(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

// One draw per batch of the query list, in the device's shared stream buffers.
void DrawBatches(const C3Vector& camera, const CImVector& color, bool lit) {
  // 24 bytes are position and normal, 16 position and colour. A lit draw takes its colour from the
  // material, so color goes unused then.
  const uint32_t vertexBytes = lit ? 24 : 16;
  const C44Matrix toCamera = Translation(C3Vector(-camera.x, -camera.y, -camera.z));
  GxXformPush(GxXform_World);
  for (uint32_t b = 0; b < g_queryBatchList.nBatches; ++b) {
    const SQueryBatch& batch = g_queryBatchList.batches[b];
    if (!batch.xform || !batch.vertices || !batch.indices || !batch.indexCount) continue;
    const uint32_t count = batch.indexCount;
    if (count * 3 > kMaxBatchIndices) continue;
    GxXformSet(GxXform_World, *batch.xform * toCamera);
    CGxBuf* vbuf = GxBufStream(GxPoolTarget_Vertex, vertexBytes, count);
    CGxBuf* ibuf = GxBufStream(GxPoolTarget_Index, 2, count);
    uint8_t* vertices = static_cast<uint8_t*>(GxBufLock(vbuf));
    uint16_t* indices = static_cast<uint16_t*>(GxBufLock(ibuf));
    for (uint32_t i = 0; i < count; ++i) {
      const C3Vector& p = batch.vertices[batch.indices[i]];
      uint8_t* v = vertices + i * vertexBytes;
      memcpy(v, &p, 12);
      if (lit) {
        const C3Vector up(0, 0, 1);
        memcpy(v + 12, &up, 12);
      } else {
        memcpy(v + 12, &color, 4);
      }
      indices[i] = uint16_t(i);
    }
    GxBufUnlock(vbuf, count * vertexBytes);
    GxBufUnlock(ibuf, count * 2);
    GxPrimVertexBuf(vbuf, lit ? GxVBF_PN : GxVBF_PC);
    GxPrimIndexBuf(ibuf);
    CGxBatch draw{GxPrim_Triangles, 0, uint16_t(count), 0, uint16_t(count - 1), 0};
    GxPrimDrawBatch(&draw);
  }
  GxXformPop(GxXform_World);
}

}  // namespace

void ShadowInitialize() {
  CStatus status;
  s_blobTexture = TextureCreate("Textures\\ShadowBlob.qep", ShadowTexFlags(), &status, 0);
  if (!s_fadeTexture) CreateFadeTexture();
  // Registered once for the program's run: a second entry's registration is refused.
  ConsoleCommandRegister("shadowLOD", ShadowLODCommand, 1, "0=none, 1=blob");
}

void ShadowShutdown() {
  if (s_blobTexture) HandleRelease(s_blobTexture);
  s_blobTexture = nullptr;
  ShadowReleaseFadeTexture();
}

CGxTex* ShadowGetFadeTexture() {
  // A release is not final: the next blob drawn comes through here and builds the texture again.
  if (!s_fadeTexture) CreateFadeTexture();
  return s_fadeTexture;
}

void ShadowReleaseFadeTexture() {
  if (s_fadeTexture) GxTexDestroy(s_fadeTexture);
  s_fadeTexture = nullptr;
}

void ShadowComputeTexMatrices(C44Matrix* texMatrix, C44Matrix* heightMatrix, const CAaBox& box, const C44Matrix* extra,
                              float heightOffset, int32_t centred) {
  const C3Vector centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f);
  C3Vector v(-centre.x, -centre.y, -centre.z);
  if (!centred) {
    const C3Vector& camera = WorldSceneCameraPosition();
    // The vertices are then camera-relative: adding the camera restores the world position before
    // the centre is taken off.
    v = C3Vector(camera.x - centre.x, camera.y - centre.y, camera.z - centre.z);
  }
  const C44Matrix t = Translation(v);
  const C3Vector s(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
  // Written as negated comparisons so that NaN is caught too. Both outputs stay as the caller set
  // them, so they need a usable value beforehand.
  if (!(s.x >= 0.001f) || !(s.y >= 0.001f)) return;
  C44Matrix size;
  size.a0 = 1.0f / s.x;
  size.b1 = 1.0f / s.y;
  // Offset from the centre, divide by the box size, then turn. In a box 4 wide a point 1 off the
  // centre lands 0.25 off, on the other texture axis.
  C44Matrix m0 = t * size * C44Matrix::Rotation(-1.5707964f, C3Vector(0, 0, 1), true);
  if (extra) m0 = m0 * *extra;
  // Added last, so extra works about the texture's centre rather than a corner.
  m0.d0 += 0.5f;
  m0.d1 += 0.5f;
  *texMatrix = m0;
  // u = height above the centre / box height + heightOffset, v = 0.5.
  C44Matrix p;
  p.a0 = p.b1 = p.c2 = p.d3 = 0.0f;
  const float k = s.z != 0.0f ? 1.0f / s.z : 0.0f;
  p.c0 = k;
  p.c2 = k;
  // With an offset of 0.5 the box's bottom maps to u = 0, its middle to 0.5 and its top to 1, so
  // the shadow vanishes at both ends of the fade. A flat box has k = 0 and takes u = heightOffset
  // throughout.
  p.d0 = heightOffset;
  p.d1 = 0.5f;
  p.d2 = heightOffset;
  p.d3 = 1.0f;
  *heightMatrix = t * p;
}

void ShadowRenderBlob(const CAaBox& box, CImVector* color, const C44Matrix* extra, float heightOffset,
                      uint32_t queryFlags) {
  // Reset so that DrawBatches sees this query's batches alone. The early return below precedes the
  // pushes, so it leaves nothing to pop.
  QueryBatchReset();
  uint8_t overflow = 0;
  if (!CWorldQueries::QueryBatches(&box, &overflow, queryFlags)) return;
  C44Matrix m0, m1;
  ShadowComputeTexMatrices(&m0, &m1, box, extra, heightOffset, 0);
  GxXformPushSet(GxXform_Tex0, m0);
  GxXformPushSet(EGxXform(GxXform_Tex0 + 1), m1);
  GxRsPush();
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(ShadowGetFadeTexture()));
  GxRsSet(GxRs_PolygonOffset, 3.0518044e-5f);
  // The vertices carry no texture coordinates; both stages generate them from the position, and
  // the matrices pushed above map them.
  GxRsSet(GxRs_TexGen0, int32_t(GxTexGen_EyeLinearView));
  GxRsSet(EGxRenderState(GxRs_TexGen0 + 1), int32_t(GxTexGen_EyeLinearView));
  GxRsSet(GxRs_TexTransform0, 1);
  GxRsSet(EGxRenderState(GxRs_TexTransform0 + 1), 1);
  int32_t lighting = 0;
  GxRsGet(GxRs_Lighting, &lighting);
  const bool lit = lighting == 1;
  if (lit) {
    GxRsSet(GxRs_MatDiffuse, *color);
  } else if (GxCaps().m_colorFormat == 1) {
    // The swap changes the caller's colour, so a second call with the same object would swap it
    // back.
    const uint8_t red = color->r;
    color->r = color->b;
    color->b = red;
  }
  DrawBatches(WorldSceneCameraPosition(), *color, lit);
  GxXformPop(GxXform_Tex0);
  GxXformPop(EGxXform(GxXform_Tex0 + 1));
  GxRsPop();
}

CImVector ShadowModelColor(const CImVector& shadowColor) {
  // Only when all three channels exceed 0x40 does the fixed black at alpha 0x55 apply. Otherwise
  // alpha grows by half up to a cap: 128 gives 192, while 200 would be 300 and stays at 255.
  if (shadowColor.r > 0x40 && shadowColor.g > 0x40 && shadowColor.b > 0x40) return CImVector(0, 0, 0, 0x55);
  const float alpha = float(shadowColor.a) * 1.5f;
  return CImVector(uint8_t(float(shadowColor.b) * 0.65f), uint8_t(float(shadowColor.g) * 0.65f),
                   uint8_t(float(shadowColor.r) * 0.65f), uint8_t(alpha < 255.0f ? alpha : 255.0f));
}

void ShadowModelPlacement(const CAaBox& bounds, const C44Matrix& matrix, const C3Vector& camera, CAaBox* box,
                          C44Matrix* extra) {
  // The first row's length stands for the scale of all three, so the matrix must scale uniformly.
  const float s = RowLength(matrix.a0, matrix.a1, matrix.a2);
  const C3Vector lo(bounds.min.x * s, bounds.min.y * s, bounds.min.z * s);
  const C3Vector hi(bounds.max.x * s, bounds.max.y * s, bounds.max.z * s);
  const float h = (hi.z - lo.z) / (6.0f * 0.33333334f);
  // The rotation without the scale.
  C44Matrix r = matrix;
  r.d0 = r.d1 = r.d2 = 0.0f;
  if (std::fabs(s - 1.0f) >= 2.3841858e-7f && s > 0.0f) {
    const float inv = 1.0f / s;
    r.a0 *= inv, r.a1 *= inv, r.a2 *= inv;
    r.b0 *= inv, r.b1 *= inv, r.b2 *= inv;
    r.c0 *= inv, r.c1 *= inv, r.c2 *= inv;
  }
  const float xs[4] = {hi.x, hi.x, lo.x, lo.x};
  const float ys[4] = {hi.y, lo.y, lo.y, hi.y};
  C3Vector corners[4];
  for (uint32_t i = 0; i < 4; ++i)
    corners[i] = C3Vector(xs[i] * r.a0 + ys[i] * r.b0, xs[i] * r.a1 + ys[i] * r.b1, xs[i] * r.a2 + ys[i] * r.b2);
  CAaBox b = CAaBox::FromPoints(corners, 4);
  const float ox = matrix.d0 + camera.x, oy = matrix.d1 + camera.y, oz = matrix.d2 + camera.z;
  b.min.x += ox, b.max.x += ox;
  b.min.y += oy, b.max.y += oy;
  // A scaled height of 6 makes h 3: the box reaches 5 below the model's origin and 3 above,
  // wherever the bounds' own bottom is.
  b.min.z = oz - h * (5.0f * 0.33333334f);
  b.max.z = oz + h * (3.0f * 0.33333334f);
  *box = b;
  // Undo the box's scaling (the -90 degree turn swaps x and y), turn with the model
  // and scale to its own footprint.
  C44Matrix pre;
  pre.a0 = b.max.y - b.min.y;
  pre.b1 = b.max.x - b.min.x;
  C44Matrix post;
  // A 2 by 1 footprint turned 45 degrees has a box about 2.12 square; dividing by the footprint's
  // own sides here fits the texture to the model rather than to that larger box.
  const float fy = std::fabs(hi.y - lo.y), fx = std::fabs(hi.x - lo.x);
  post.a0 = fy > 0.0f ? 1.0f / fy : 0.0f;
  post.b1 = fx > 0.0f ? 1.0f / fx : 0.0f;
  C44Matrix turn;
  turn.a0 = r.a0, turn.a1 = r.a1, turn.a2 = r.a2;
  turn.b0 = r.b0, turn.b1 = r.b1, turn.b2 = r.b2;
  turn.c0 = r.c0, turn.c1 = r.c1, turn.c2 = r.c2;
  *extra = pre * turn * post;
}

void ShadowRenderModel(HMODEL model, const C44Matrix& matrix) {
  if (!model || s_shadowLOD != 1) return;
  CAaBox bounds;
  if (!ModelGetBoundingBox(model, &bounds)) return;
  CAaBox box;
  C44Matrix extra;
  ShadowModelPlacement(bounds, matrix, WorldSceneCameraPosition(), &box, &extra);
  CImVector color = ShadowModelColor(DayNightGetState()->shadowColor);
  GxRsPush();
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  // ShadowRenderBlob reads this state back: lighting off makes it put the colour in the vertices.
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_DepthWrite, 0);
  GxRsSet(GxRs_Texture0, static_cast<void*>(s_blobTexture ? TextureGetGxTex(s_blobTexture, 1, nullptr) : nullptr));
  ShadowRenderBlob(box, &color, &extra, 0.5f, 0x10122);
  GxRsPop();
}

// The unsigned comparison refuses negative numbers as well, -1 becoming 4294967295. A refused
// value leaves the setting as it was and returns 0.
int32_t ShadowLODCommand(const char*, const char* arguments) {
  int32_t value = 0;
  // Text that is no number is refused like a number out of range.
  if (!arguments || sscanf(arguments, "%d", &value) != 1 || uint32_t(value) > 1) {
    ConsoleWrite("Shadow LOD must be in the range (0, 1)", DEFAULT_COLOR);
    return 0;
  }
  s_shadowLOD = value;
  ConsoleWrite("Shadow LOD set", DEFAULT_COLOR);
  if (value == 1 && s_fadeTexture) {
    GxTexSetUserFunc(s_fadeTexture, ShadowFillFadeTexture, reinterpret_cast<void*>(uintptr_t(value)));
    GxTexUpdate(s_fadeTexture, 0, 0, kFadeWidth, kFadeHeight, 0);
  }
  return 1;
}

int32_t ShadowGetLOD() { return s_shadowLOD; }
