/*
 * Holds the selection circle's two textures and passes its settings to the frame step.
 * Initializing registers the settings, makes the textures and hooks the scale field; shutting down
 * releases the textures and removes the hook. The ramp's pixels live in one shared buffer that the
 * device's commands prepare, fill and free in turn.
 */
#include "ObjectSelection.h"

#include <cstdlib>

#include "BTPLArray.h"
#include "ConsoleVar.h"
#include "MoveInfo.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ObjectPresentation.h"
#include "ObjectWorld.h"
#include "UnitDrawPath.h"
#include "UnitFieldHandlers.h"
#include "WorldFrameHooks.h"

namespace {

constexpr uint32_t kRampWidth = 64;
constexpr uint32_t kRampHeight = 8;
constexpr uint32_t kScaleOffset = OBJECT_FIELD_SCALE_X * 4;

void* s_ramp = nullptr;
HTEXTURE s_circle = nullptr;
TSGrowableArray<uint32_t> s_rampPixels;

// The settings reach the frame step as they are taken.
bool SelectionCircleChanged(CVar*, const char*, const char* value, uintptr_t) {
  // The callback gets just its own variable's value, so the other is looked up, falling back to
  // its default of 0 when absent or without a string.
  CVar* path = CVar_Lookup("DebugTargetPath");
  ObjectSelectionSetOptions(atoi(value), path && path->m_stringValue ? path->m_intValue : 0);
  return true;
}

bool DebugTargetPathChanged(CVar*, const char*, const char* value, uintptr_t) {
  CVar* circle = CVar_Lookup("ObjectSelectionCircle");
  ObjectSelectionSetOptions(circle && circle->m_stringValue ? circle->m_intValue : 1, atoi(value));
  return true;
}

void ReleaseTextures() {
  if (s_ramp) ObjectWorldRampDestroy(s_ramp);
  if (s_circle) ObjectWorldCircleRelease(s_circle);
  s_ramp = nullptr;
  s_circle = nullptr;
}

}  // namespace

void ObjectSelectionInitialize() {
  CVar_Register("ObjectSelectionCircle", nullptr, 0, "1", SelectionCircleChanged, 0, false, 0);
  CVar_Register("DebugTargetPath", nullptr, 0, "0", DebugTargetPathChanged, 0, false, 0);
  // Textures from an earlier initialization are released before their handles are overwritten.
  ReleaseTextures();
  s_ramp = ObjectWorldRampCreate(kRampWidth, kRampHeight);
  s_circle = ObjectWorldCircleCreate(OBJECT_SELECTION_TEXTURE);
  // The handler is keyed by byte offset, and shutdown must pass the same one to remove it.
  ClntObjMgrAddTypeFieldHandler(LEVEL_OBJECT, kScaleOffset, 4, ObjectScaleFieldChanged, nullptr, 0);
}

void ObjectSelectionShutdown() {
  ReleaseTextures();
  UnitDrawPathRelease();
  ClntObjMgrRemoveTypeFieldHandler(LEVEL_OBJECT, kScaleOffset, ObjectScaleFieldChanged, nullptr);
}

void ObjectSelectionRampFill(uint32_t command, uint32_t width, uint32_t height, uint32_t level, uint32_t* pitch,
                             const void** pixels) {
  if (command == 0) {
    // The device asks with the sizes it was given; larger ones hold nothing.
    s_rampPixels.Clear();
    // The buffer stays empty here, so command 1's size check then refuses the same dimensions.
    if (width > kRampWidth || height > kRampHeight) return;
    s_rampPixels.SetCount(width * height);
    for (uint32_t i = 0; i < s_rampPixels.Count(); ++i) s_rampPixels[i] = 0;
  } else if (command == 1) {
    if (level != 0 || !width || width * height > s_rampPixels.Count()) return;
    for (uint32_t k = 0; k < width; ++k) {
      // x runs from 0 to 12 across the row; alpha climbs until 2 and drops from 10. At width 64,
      // column 5 has x = 0.95 and a = 0.476, giving alpha 121, while columns 11 to 52 are opaque.
      float x = width > 1 ? 12.0f * float(k) / float(width - 1) : 0.0f;
      float a = x < 2.0f ? x / 2.0f : x < 10.0f ? 1.0f : (12.0f - x) / 2.0f;
      if (a < 0.0f) a = 0.0f;
      uint32_t pixel = 0xFFFFFFu | uint32_t(a * 255.0f) << 24;
      for (uint32_t row = 0; row < height; ++row) s_rampPixels[row * width + k] = pixel;
    }
    *pitch = width * 4;
    *pixels = s_rampPixels.Ptr();
  } else if (command == 2) {
    s_rampPixels.Clear();
  }
}

void ObjectSelectionSetRenderStates() {
  if (s_ramp && s_circle) ObjectWorldSetCircleStates(s_circle, s_ramp);
}

void ObjectBuildFacingCameraMatrix(NQuorrel::C44Matrix* out, const NQuorrel::C3Vector& point) {
  *out = NQuorrel::C44Matrix();
  out->Rotate(-GetFacingAngle(WorldFrameCameraPosition(), point), NQuorrel::C3Vector(0.0f, 0.0f, 1.0f), true);
}
