// An object's animation requests, model diagnostics, highlights and the model's
// placement for the frame.
#include <cstdio>
#include <cstring>

#include "CGObject_C.h"
#include "DayNight.h"
#include "ObjectAnimationNames.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "Services/SysMsg/SysMsg.h"
#include "WorldFrameHooks.h"

namespace {

void Message(uint32_t severity, const char* text) { SysMsgAdd(text, severity, SYSMSG_CAT_ANIMATION); }

// Apart from the request's check, which stays small enough to inline.
void ReportOutOfRange(uint32_t animation, const char* modelName) {
  char text[320];
  snprintf(text, sizeof(text), "Out of range animation (%d) for \"%s\"", int32_t(animation),
           modelName ? modelName : "");
  Message(2, text);
}

}  // namespace

bool CGObject_C::IsAnimationOutOfRange(uint32_t animation) const {
  return animation >= ObjectAnimationCount(GetTypeMask());
}

const char* CGObject_C::GetAnimationName(uint32_t animation) const {
  OBJECTNAMELIST names = ObjectAnimationNames(GetTypeMask());
  return animation < names.count ? names.names[animation] : "";
}

// The model's play mode of a request (bits 1-3, +8 while the object is unseen);
// false, with a message, for an id outside the type's list.
bool CGObject_C::RequestMode(uint32_t animation, uint32_t requestFlags, const char* modelName, uint32_t* mode) const {
  if (IsAnimationOutOfRange(animation)) {
    ReportOutOfRange(animation, modelName);
    return false;
  }
  if (!(m_objectFlags & OBJFLAG_SEEN)) requestFlags += 8;
  *mode = (requestFlags >> 1) & 7;
  return true;
}

int32_t CGObject_C::PlayAnimation(HMODEL model, uint32_t animation, uint32_t requestFlags, const char* modelName) {
  uint32_t mode = 0;
  if (!RequestMode(animation, requestFlags, modelName, &mode)) return 0;
  if (!model) return 0;
  if (requestFlags & 1) {
    return ObjectModelSetAnimation(model, animation, mode) != 0;
  }
  return ObjectModelSetSequence(model, animation, mode) != 0;
}

int32_t CGObject_C::PlayObjectAnimation(HMODEL model, uint32_t animation, uint32_t objectId, uint32_t requestFlags,
                                        const char* modelName) {
  uint32_t mode = 0;
  if (!RequestMode(animation, requestFlags, modelName, &mode)) return 0;
  // One bone has no variation choice of its own: both request forms start the id.
  if (!model) return 0;
  return ObjectModelSetObjectAnimation(model, animation, objectId, mode) != 0;
}

void CGObject_C::SetObjectFlag(HMODEL model, uint32_t objectId, bool on) {
  if (model) ObjectModelSetObjectFlag(model, objectId, on);
}

const char* CGObject_C::GetModelShortName(const char* name) const {
  if (!name) name = GetModelFileName();
  if (!name) return "<unknown model>";
  const char* slash = strrchr(name, '\\');
  return slash ? slash + 1 : name;
}

void CGObject_C::ReportMissingSequence(uint32_t animation, const char* name) const {
  char text[320];
  snprintf(text, sizeof(text), "Model \"%s\" missing sequence \"%s\" (%d)", GetModelShortName(name),
           GetAnimationName(animation), int32_t(animation));
  Message(1, text);
}

void CGObject_C::ReportMissingItem(const char* kind, uint32_t index, const char* name) const {
  char text[320];
  snprintf(text, sizeof(text), "Model \"%s\" missing %s: %s (%d)", GetModelShortName(name), kind ? kind : "",
           ObjectKeyBoneName(index), int32_t(index));
  Message(1, text);
}

void CGObject_C::ReportMissingAttachmentID(uint32_t id, const char* name) const {
  char text[320];
  snprintf(text, sizeof(text), "Model \"%s\" missing attachment point ID: %d", GetModelShortName(name), int32_t(id));
  Message(1, text);
}

void CGObject_C::ReportNoAnimation(uint32_t animation, const char* name) const {
  if (animation == 0) return;
  char text[320];
  snprintf(text, sizeof(text), "Model \"%s\" has no animation!  Cannot set sequence \"%s\" (%d)!",
           GetModelShortName(name), GetAnimationName(animation), int32_t(animation));
  Message(2, text);
}

// Scripts reach the highlight through the game UI: a type beyond the two is no
// highlight rather than an assertion.
void CGObject_C::AddHighlight(uint32_t type) {
  if (type >= NUM_HIGHLIGHTTYPES) return;
  m_highlightBits |= 1u << type;
  if (!m_model) return;
  // The day/night state names no highlight colour of its own: a highlighted model
  // takes the direct light of the moment, as though it stood full in the sun.
  const NQuorrel::CImVector& c = DayNightGetState()->directColor;
  uint32_t color = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  ObjectModelSetInstanceColor(m_model, &color, 1);
}

void CGObject_C::RemoveHighlight(uint32_t type) {
  if (type >= NUM_HIGHLIGHTTYPES) return;
  m_highlightBits &= ~(1u << type);
  if (m_highlightBits || !m_model) return;
  uint32_t none = 0;
  ObjectModelSetInstanceColor(m_model, &none, 1);
}

void CGObject_C::UpdateCameraRelativePosition() {
  if (ClntObjMgrGetCreateFlag()) return;
  NQuorrel::C44Matrix matrix;
  GetWorldMatrix(&matrix);
  NQuorrel::C3Vector eye = WorldFrameCameraPosition();
  matrix.d0 -= eye.x;
  matrix.d1 -= eye.y;
  matrix.d2 -= eye.z;
  SetModelWorldTransform(matrix);
}

// An object whose model could not be made is simply not placed.
void CGObject_C::SetModelWorldTransform(const NQuorrel::C44Matrix& cameraRelative) {
  if (!m_model) return;
  ObjectModelSetWorldTransform(m_model, cameraRelative, GetRenderScale(), WorldFrameCameraPosition(),
                               WorldFrameCameraForward(), -1);
}
