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

const ModelFrameApi* s_api = nullptr;

NQuorrel::CImVector Colour(uint32_t argb) {
  return NQuorrel::CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

void CSimpleModel_SetModelApi(const ModelFrameApi* api) { s_api = api; }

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
  HMODEL model = file && *file && s_api ? s_api->create(file, status) : nullptr;
  SetModelHandle(model);
  // The frame keeps its own reference.
  if (model) s_api->release(model);
}

void CSimpleModel::SetModelHandle(HMODEL model) {
  if (m_model) s_api->release(m_model);
  m_model = model;
  if (!model) return;
  s_api->addRef(model);
  s_api->setAlpha(model, m_alpha);
  s_api->setSequenceDone(model, OnAnimFinished, this);
  if (s_api->isLoaded(model)) {
    OnModelLoaded();
  } else {
    m_modelFlags &= ~MODEL_LOADED;
  }
}

void CSimpleModel::OnModelLoaded() {
  if (m_modelFlags & MODEL_CAMERA_PENDING) SetCameraHandle(s_api->camera(m_model, m_pendingCamera));
  s_api->boundingBox(m_model, &m_bounds);
  m_modelFlags |= MODEL_LOADED;
  Resize(true);
}

void CSimpleModel::SetCameraHandle(HCAMERA camera) {
  if (m_camera && s_api) s_api->releaseCamera(m_camera);
  m_camera = camera;
  m_modelFlags &= ~MODEL_CAMERA_PENDING;
}

void CSimpleModel::SetCameraIndex(int32_t index) {
  if (!m_model) return;
  if (m_modelFlags & MODEL_LOADED) {
    // A number beyond the model's cameras gives no camera.
    SetCameraHandle(s_api->camera(m_model, index));
    return;
  }
  SetCameraHandle(nullptr);
  m_pendingCamera = index;
  m_modelFlags |= MODEL_CAMERA_PENDING;
}

void CSimpleModel::SetSequence(int32_t id) {
  if (m_model) s_api->setAnimation(m_model, id);
}

void CSimpleModel::SetSequenceTime(int32_t id, int32_t time) {
  if (m_model) s_api->setSequenceTime(m_model, id, time);
}

void CSimpleModel::AdvanceTime() {
  if (m_model) s_api->animate(m_model);
}

void CSimpleModel::ReplaceIconTexture(const char* file) {
  if (m_model) s_api->replaceIconTexture(m_model, file);
}

int CSimpleModel::OnAnimFinished(HMODEL, void* frame) {
  CSimpleModel* model = static_cast<CSimpleModel*>(frame);
  if (model->m_onAnimFinished) FrameScript_ExecuteNoArgs(model->m_onAnimFinished, model);
  return 1;
}

void CSimpleModel::SetFrameAlpha(uint8_t alpha) {
  CSimpleFrame::SetFrameAlpha(alpha);
  if (m_model) s_api->setAlpha(m_model, alpha);
}

float CSimpleModel::GetWidth() {
  if (m_width != 0.0f) return m_width;
  if (m_model && !(m_modelFlags & MODEL_LOADED) && s_api->isLoaded(m_model)) OnModelLoaded();
  return m_bounds.max.x - m_bounds.min.x;
}

float CSimpleModel::GetHeight() {
  if (m_height != 0.0f) return m_height;
  if (m_model && !(m_modelFlags & MODEL_LOADED) && s_api->isLoaded(m_model)) OnModelLoaded();
  return m_bounds.max.y - m_bounds.min.y;
}

void CSimpleModel::UpdateModel() {
  if (!m_model) return;
  if (!(m_modelFlags & MODEL_LOADED) && s_api->isLoaded(m_model)) OnModelLoaded();
  // A handler animates the model itself, through AdvanceTime.
  if (m_onUpdateModel) {
    FrameScript_ExecuteNoArgs(m_onUpdateModel, this);
  } else {
    s_api->animate(m_model);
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
