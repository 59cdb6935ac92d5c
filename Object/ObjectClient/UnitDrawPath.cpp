// The debug display of a unit's last monster path: a flyer's sampled curve as
// white spheres joined by a white line, a walker's path as red boxes around its
// points and a green box of twice their size around the path's start. Drawn at once, relative to the
// world view's camera, while the world draws its objects.
#include "UnitDrawPath.h"

#include "BTPLArray.h"
#include "Base/Handle.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelDraw.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "Services/Texture/Texture.h"
#include "WorldFrameHooks.h"

using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

constexpr uint32_t kStartColor = 0xFF00FF00;
constexpr uint32_t kPointColor = 0xFFFF0000;
constexpr float kSphereRadius = 0.5f;
// The start is where the first point lies too: its larger box shows around that point's.
const C3Vector kStartHalf(1.0f, 1.0f, 2.0f);
const C3Vector kPointHalf(0.5f, 0.5f, 1.0f);

HMODEL s_sphere = nullptr;
TSGrowableArray<uint16_t> s_stripIndices;

CImVector Color(uint32_t argb) {
  return CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// Unlit, untextured and depth-tested in camera-relative world space; the caller pops.
void PushStates(const C3Vector& camera) {
  NQuorrel::C44Matrix world;
  world.Translate(C3Vector(-camera.x, -camera.y, -camera.z));
  GxXformPushSet(GxXform_World, world);
  GxRsPush();
  GxRsSet(GxRs_Lighting, 0);
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_DepthWrite, 1);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Opaque));
  GxRsSet(GxRs_Texture0, static_cast<void*>(nullptr));
}

void PopStates() {
  GxRsPop();
  GxXformPop(GxXform_World);
}

void DrawBox(const C3Vector& centre, const C3Vector& half, uint32_t argb) {
  C3Vector positions[MODEL_BOX_VERTICES], normals[MODEL_BOX_VERTICES];
  float texCoords[2 * MODEL_BOX_VERTICES];
  uint16_t indices[MODEL_BOX_INDICES];
  ModelBoxMesh(centre - half, centre + half, positions, normals, texCoords, indices);
  CImVector color = Color(argb);
  GxPrimLockVertexPtrs(MODEL_BOX_VERTICES, positions, sizeof(C3Vector), nullptr, 0, &color, 0, nullptr, 0, nullptr, 0,
                       nullptr, 0);
  GxPrimDrawElements(GxPrim_Triangles, MODEL_BOX_INDICES, indices);
  GxPrimUnlockVertexPtrs();
}

void DrawStrip(const C3Vector* points, uint32_t count) {
  if (count < 2) return;
  for (uint32_t i = s_stripIndices.Count(); i < count; ++i) *s_stripIndices.New() = uint16_t(i);
  static const CImVector kWhite(255, 255, 255, 255);
  GxPrimLockVertexPtrs(count, points, sizeof(C3Vector), nullptr, 0, &kWhite, 0, nullptr, 0, nullptr, 0, nullptr, 0);
  GxPrimDrawElements(GxPrim_LineStrip, count, s_stripIndices.Ptr());
  GxPrimUnlockVertexPtrs();
}

// The one sphere every point shows, made when a flyer's path is first drawn; it is
// drawn unlit, solid white like the line.
HMODEL Sphere() {
  if (s_sphere || !ModelIsInitialized()) return s_sphere;
  HTEXTURE white = TextureCreateSolid(CImVector(255, 255, 255, 255));
  s_sphere = ModelCreateSphereRadius(kSphereRadius, white);
  HandleRelease(white);
  return s_sphere;
}

void DrawSpheres(const C3Vector* points, uint32_t count, const C3Vector& camera) {
  HMODEL sphere = Sphere();
  if (!sphere || !ModelAnimate(sphere)) return;
  C3Vector forward = WorldFrameCameraForward();
  for (uint32_t i = 0; i < count; ++i) {
    NQuorrel::C44Matrix at;
    at.Translate(points[i] - camera);
    ModelSetWorldTransform(sphere, at, 1.0f, camera, forward, -1);
    ModelRenderNow(sphere, nullptr, MODELADD_NO_LIGHTING);
  }
}

}  // namespace

void CGUnit_C::DrawPath() const {
  // Without a device (the mirror on its own) there is nothing to draw on.
  if (!g_theGxDevicePtr) return;
  C3Vector camera = WorldFrameCameraPosition();
  const C3Vector* points = m_pathPoints.Ptr();
  uint32_t count = m_pathPoints.Count();
  if (m_move.IsSplineFlyer()) {
    DrawSpheres(points, count, camera);
    PushStates(camera);
    DrawStrip(points, count);
    PopStates();
    return;
  }
  PushStates(camera);
  DrawBox(m_monsterMoveStart, kStartHalf, kStartColor);
  for (uint32_t i = 0; i < count; ++i) DrawBox(points[i], kPointHalf, kPointColor);
  PopStates();
}

void UnitDrawPathRelease() {
  if (s_sphere) HandleRelease(s_sphere);
  s_sphere = nullptr;
  s_stripIndices.Clear();
}
