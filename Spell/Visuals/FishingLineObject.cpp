/*
 * Keeps a list of fishing lines and draws each as a strip of 201 points hanging below the straight
 * path from rod tip to bobber. A line stores two GUIDs and a colour; FishingLinesRender looks the
 * objects up anew, finds both ends, builds the points and draws them. The sag and index tables are
 * shared and start as zeros, so both build functions must run before the first draw. Creating and
 * destroying a line keep the list, the counter and the block allocator in step.
 */
#include "FishingLineObject.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Base/CDataAllocator.h"
#include "CGObject_C.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelInstance.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Quorrel/C44Matrix.h"

namespace {

using NQuorrel::C3Vector;

const float kPi = 3.14159265358979f;
// 200 steps of 0.005 cover the whole line, which is why the strip has 201 points, both ends
// included.
const float kStep = 0.005f;  // one two-hundredth of the line per point
const float kSagShare = 0.05f;
const uint32_t kRodAttachment = 1;
const uint32_t kLineKeyObject = 2;

CDataAllocator s_allocator(sizeof(FishingLineObject), 20);
TSList<FishingLineObject> s_lines;
uint32_t s_count;
float s_sag[FISHINGLINE_POINTS];
uint16_t s_indices[FISHINGLINE_POINTS];

HMODEL Rod(HMODEL fisherModel) {
  HMODEL rod = nullptr;
  // Goes in as the room for one handle and comes back as the number found; 0 means no rod even if
  // the call succeeds.
  uint32_t count = 1;
  return ModelGetAttachedModels(fisherModel, kRodAttachment, &rod, &count) && count ? rod : nullptr;
}

// The two ends in world coordinates; false when either is missing this frame.
bool LineEnds(const FishingLineObject& line, const C3Vector& camera, C3Vector* tip, C3Vector* end) {
  // Only GUIDs are kept, because either object can leave the client between frames and a stored
  // pointer would dangle.
  CGObject_C* bobber = ClntObjMgrFindObject(line.bobber);
  CGObject_C* fisherObject = ClntObjMgrFindObject(line.fisher);
  // The bobber is drawn with its line once its model has loaded.
  if (!bobber || !bobber->IsModelLoaded() || !bobber->m_model) return false;
  // The type check has to pass before the cast to CGUnit_C below.
  if (!fisherObject || !fisherObject->IsA(TYPEMASK_UNIT) || !fisherObject->m_model) return false;
  const CGUnit_C* fisher = static_cast<const CGUnit_C*>(fisherObject);
  if (!fisher->IsFishing()) return false;
  HMODEL rod = Rod(fisher->m_model);
  // The model gives its key objects relative to the camera.
  if (!rod || !ModelGetEventObjectPosition(rod, kLineKeyObject, false, tip)) return false;
  *tip += camera;
  // Asked with true, the point is relative to the bobber itself, so the bobber's position is added
  // instead of the camera's.
  if (!ModelGetEventObjectPosition(bobber->m_model, kLineKeyObject, true, end)) return false;
  *end += bobber->GetPosition();
  return true;
}

void DrawLine(const C3Vector* points, uint32_t color, const C3Vector& camera) {
  NQuorrel::C44Matrix world;
  // The points are in world coordinates and the scene is drawn relative to the camera: x = 105
  // with the camera at 100 becomes 5.
  world.Translate(C3Vector(-camera.x, -camera.y, -camera.z));
  // Passes the bytes lowest first: blue, green, red, alpha.
  NQuorrel::CImVector colour(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24));
  GxXformPushSet(GxXform_World, world);
  GxRsPush();
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_DepthWrite, 1);
  // A colour stride of 0 makes the 201 points share the one colour.
  GxPrimLockVertexPtrs(FISHINGLINE_POINTS, points, sizeof(C3Vector), nullptr, 0, &colour, 0, nullptr, 0, nullptr, 0,
                       nullptr, 0);
  GxPrimDrawElements(GxPrim_LineStrip, FISHINGLINE_POINTS, s_indices);
  GxPrimUnlockVertexPtrs();
  GxRsPop();
  GxXformPop(GxXform_World);
}

}  // namespace

FishingLineObject* FishingLineObjectCreate(const CGObject_C* anchor, uint64_t bobber, uint64_t fisher, uint32_t color) {
  if (!anchor) return nullptr;
  // The allocator gives raw memory, so the constructor runs in place here and
  // FishingLineObjectDestroy calls the destructor by hand.
  FishingLineObject* line = new (s_allocator.GetData(0, "17FishingLineObject", -2)) FishingLineObject;
  line->bobber = bobber;
  line->fisher = fisher;
  line->color = color;
  s_lines.LinkNode(line, BTPL_LINK_BEFORE);
  ++s_count;
  return line;
}

void FishingLineObjectDestroy(FishingLineObject* line) {
  if (!line) return;
  // The links are part of the object, so it leaves the list before the destructor and the fill
  // wipe them.
  s_lines.UnlinkNode(line);
  line->~FishingLineObject();
  memset(static_cast<void*>(line), 0xDD, sizeof(*line));
  s_allocator.PutData(line);
  --s_count;
}

void FishingLineBuildSagTable() {
  for (uint32_t i = 0; i < FISHINGLINE_POINTS; ++i) {
    float t = float(i) * kStep;
    // Half a sine wave turned down: 0 at point 0, -1 at point 100 and back to about 0 at point
    // 200. The clamp keeps a rounded t from passing 1.
    s_sag[i] = -std::sin(kPi * (t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t));
  }
}

void FishingLineBuildIndices() {
  for (uint32_t i = 0; i < FISHINGLINE_POINTS; ++i) s_indices[i] = uint16_t(i);
}

void FishingLineBuildVertices(const C3Vector& tip, const C3Vector& bobber, C3Vector out[FISHINGLINE_POINTS]) {
  C3Vector span = bobber - tip;
  float length = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
  C3Vector step = span * kStep;
  for (uint32_t i = 0; i < FISHINGLINE_POINTS; ++i) {
    // Computed from the tip each time, so rounding errors do not add up along the strip.
    out[i] = tip + step * float(i);
    // The sag grows with the length: on a line of 20 the middle point drops by 20 × 0.05 = 1 while
    // the ends stay in place.
    out[i].z += length * kSagShare * s_sag[i];
  }
}

void FishingLinesRender(const C3Vector& camera) {
  C3Vector points[FISHINGLINE_POINTS];
  for (FishingLineObject* line = s_lines.Head(); line; line = s_lines.Next(line)) {
    C3Vector tip, end;
    // A line lacking an end is skipped but stays on the list, and is drawn again once both ends
    // are back.
    if (!LineEnds(*line, camera, &tip, &end)) continue;
    FishingLineBuildVertices(tip, end, points);
    DrawLine(points, line->color, camera);
  }
}

void FishingLinesDestroy() {
  // The list lets go of its nodes before their memory goes; pointers from FishingLineObjectCreate
  // are invalid afterwards.
  s_lines.UnlinkAll();
  s_count = 0;
  s_allocator.Destroy("17FishingLineObject", -2);
}

uint32_t FishingLineCount() { return s_count; }
