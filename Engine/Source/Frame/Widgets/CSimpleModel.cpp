// The model frame's state: model, camera (or a camera number waiting for the
// model), light, fog and placement, its XML and handlers. Drawing needs the model
// library; until one is installed there is never a model to draw.
#include "CSimpleModel.h"

#include "Base/Status.h"
#include "FrameXMLValues.h"
#include "Gx/GxApi/GxApi.h"
#include "SStr.h"
#include "WidgetScript.h"
#include "XMLTree.h"

const FrameScript_Class CSimpleModel::s_class = {"Model", &CSimpleFrame::s_class};

namespace {

NQuorrel::CImVector Colour(uint32_t argb) {
  return NQuorrel::CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// The frame's own model only: loaded without its attachments.
bool IsLoaded(HMODEL model) { return ModelHooks().modelIsLoaded && ModelHooks().modelIsLoaded(model, 0); }

HCAMERA Camera(HMODEL model, int32_t index) {
  return ModelHooks().modelGetCamera ? ModelHooks().modelGetCamera(model, index) : nullptr;
}

const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

CSimpleModel::CSimpleModel(CSimpleFrame* parent) : CSimpleFrame(parent) {
  GxLightInit(&m_light);
  m_light.m_isEnabled = 0;
  m_light.m_isPoint = 1;
  m_light.m_ambColor = Colour(0xFFFFFFFFu);
  m_light.m_dirColor = Colour(0xFFFFFFFFu);
  m_light.m_ambIntensity = 1.0f;
  m_light.m_dirIntensity = 1.0f;
}

CSimpleModel::~CSimpleModel() {
  SetModelHandle(nullptr);
  SetCameraHandle(nullptr);
  FrameScript_Object::SetScriptHandler(m_onUpdateModel, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onAnimFinished, nullptr, nullptr);
}

void CSimpleModel::SetModel(const char* file, CStatus* status) {
  const MODELHOOKS& hooks = ModelHooks();
  HMODEL model = file && *file && hooks.modelCreate ? hooks.modelCreate(file, status) : nullptr;
  SetModelHandle(model);
  // The frame keeps its own reference.
  if (model && hooks.modelRelease) hooks.modelRelease(model);
}

void CSimpleModel::SetModelHandle(HMODEL model) {
  const MODELHOOKS& hooks = ModelHooks();
  if (m_model && hooks.modelRelease) hooks.modelRelease(m_model);
  m_model = model;
  if (!model) return;
  if (hooks.modelAddRef) hooks.modelAddRef(model);
  if (hooks.modelSetAlpha) hooks.modelSetAlpha(model, m_alpha);
  if (hooks.modelSetSequenceDoneCallback) hooks.modelSetSequenceDoneCallback(model, OnAnimFinished, this);
  if (IsLoaded(model)) {
    OnModelLoaded();
  } else {
    m_modelFlags &= ~MODEL_LOADED;
  }
}

void CSimpleModel::OnModelLoaded() {
  const MODELHOOKS& hooks = ModelHooks();
  if (m_modelFlags & MODEL_CAMERA_PENDING) SetCameraHandle(Camera(m_model, m_pendingCamera));
  if (hooks.modelGetBoundingBox) hooks.modelGetBoundingBox(m_model, &m_bounds);
  m_modelFlags |= MODEL_LOADED;
  Resize(true);
}

void CSimpleModel::SetCameraHandle(HCAMERA camera) {
  if (m_camera && ModelHooks().cameraRelease) ModelHooks().cameraRelease(m_camera);
  m_camera = camera;
  m_modelFlags &= ~MODEL_CAMERA_PENDING;
}

void CSimpleModel::SetCameraIndex(int32_t index) {
  if (!m_model) return;
  if (m_modelFlags & MODEL_LOADED) {
    // A number beyond the model's cameras gives no camera.
    SetCameraHandle(Camera(m_model, index));
    return;
  }
  SetCameraHandle(nullptr);
  m_pendingCamera = index;
  m_modelFlags |= MODEL_CAMERA_PENDING;
}

void CSimpleModel::SetSequence(int32_t id) {
  if (m_model && ModelHooks().modelSetAnimation) ModelHooks().modelSetAnimation(m_model, uint32_t(id), 0);
}

void CSimpleModel::SetSequenceTime(int32_t id, int32_t time) {
  if (m_model && ModelHooks().modelSetSequenceTime) ModelHooks().modelSetSequenceTime(m_model, id, time);
}

void CSimpleModel::AdvanceTime() {
  if (m_model && ModelHooks().modelAnimate) ModelHooks().modelAnimate(m_model);
}

void CSimpleModel::ReplaceIconTexture(const char* file) {
  if (m_model && ModelHooks().modelReplaceIconTexture) ModelHooks().modelReplaceIconTexture(m_model, file);
}

int CSimpleModel::OnAnimFinished(HMODEL, void* frame) {
  CSimpleModel* model = static_cast<CSimpleModel*>(frame);
  if (model->m_onAnimFinished) FrameScript_ExecuteNoArgs(model->m_onAnimFinished, model);
  return 1;
}

void CSimpleModel::SetFrameAlpha(uint8_t alpha) {
  CSimpleFrame::SetFrameAlpha(alpha);
  if (m_model && ModelHooks().modelSetAlpha) ModelHooks().modelSetAlpha(m_model, alpha);
}

float CSimpleModel::GetWidth() {
  if (m_width != 0.0f) return m_width;
  if (m_model && !(m_modelFlags & MODEL_LOADED) && IsLoaded(m_model)) OnModelLoaded();
  return m_bounds.max.x - m_bounds.min.x;
}

float CSimpleModel::GetHeight() {
  if (m_height != 0.0f) return m_height;
  if (m_model && !(m_modelFlags & MODEL_LOADED) && IsLoaded(m_model)) OnModelLoaded();
  return m_bounds.max.y - m_bounds.min.y;
}

void CSimpleModel::UpdateModel() {
  if (!m_model) return;
  if (!(m_modelFlags & MODEL_LOADED) && IsLoaded(m_model)) OnModelLoaded();
  // A handler animates the model itself, through AdvanceTime.
  if (m_onUpdateModel) {
    FrameScript_ExecuteNoArgs(m_onUpdateModel, this);
  } else {
    if (ModelHooks().modelAnimate) ModelHooks().modelAnimate(m_model);
  }
}

void CSimpleModel::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  if (const char* file = Attr(node, "file")) {
    SetModel(file, status);
    if (!m_model) status->Add(1, "Bad model file: %s", file);
  }
  if (const char* v = Attr(node, "scale")) {
    float scale = SStrToFloat(v);
    if (scale > 0.0f) {
      m_scale = scale;
    } else {
      status->Add(1, "Invalid model scale: %s", v);
    }
  }
  if (const char* v = Attr(node, "fogNear")) {
    float fog = SStrToFloat(v);
    m_fogNear = fog > 0.0f ? fog : 0.0f;
  }
  if (const char* v = Attr(node, "fogFar")) {
    float fog = SStrToFloat(v);
    m_fogFar = fog > 0.0f ? fog : 0.0f;
  }
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "FogColor", SSTR_UNBOUNDED) != 0) continue;
    uint32_t color = 0;
    if (FrameXML_LoadColor(child, &color, status)) {
      m_fogColor = color;
      m_modelFlags |= MODEL_FOG;
    }
  }
  SetFrameAlpha(m_alpha);
}

void CSimpleModel::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    WidgetScript_LoadHandler(child, "OnUpdateModel", "OnUpdateModel", m_onUpdateModel, m_name) ||
        WidgetScript_LoadHandler(child, "OnAnimFinished", "OnAnimFinished", m_onAnimFinished, m_name);
  }
}
