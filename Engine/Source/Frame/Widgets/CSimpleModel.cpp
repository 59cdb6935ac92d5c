// The model frame's state: model, camera (or a camera number waiting for the
// model), light, fog and placement, its XML and handlers.
#include "CSimpleModel.h"

#include "Base/Status.h"
#include "FrameXMLValues.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelTransform.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "WidgetScript.h"
#include "XMLTree.h"

// The second member points at the base frame's class record, which ties the script type "Model" to
// its parent type.
const FrameScript_Class CSimpleModel::s_class = {"Model", &CSimpleFrame::s_class};

namespace {

// Unpacks from the low byte up, blue first: 0xFF804020 gives blue 0x20, green 0x40, red 0x80 and
// alpha 0xFF.
NQuorrel::CImVector Colour(uint32_t argb) {
  return NQuorrel::CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// The frame's own model only: loaded without its attachments.
bool IsLoaded(HMODEL model) { return ModelIsLoaded(model, 0) != 0; }

// The replaceable texture slot of a model's icon.
const int32_t kIconTextureId = 14;

const char* Attr(const XMLNode* node, const char* name) {
  const char* v = node->GetAttributeByName(name);
  return v && *v ? v : nullptr;
}

}  // namespace

CSimpleModel::CSimpleModel(CSimpleFrame* parent) : CSimpleFrame(parent) {
  // The general initialisation comes first because the lines below overwrite parts of it. The
  // result is a white point light that stays disabled until SetLight replaces the whole structure.
  GxLightInit(&m_light);
  m_light.m_isEnabled = 0;
  m_light.m_isPoint = 1;
  m_light.m_ambColor = Colour(0xFFFFFFFFu);
  m_light.m_dirColor = Colour(0xFFFFFFFFu);
  m_light.m_ambIntensity = 1.0f;
  m_light.m_dirIntensity = 1.0f;
}

CSimpleModel::~CSimpleModel() {
  // Passing null releases the references held on the model and the camera; the handler calls below
  // likewise clear both script handlers.
  SetModelHandle(nullptr);
  SetCameraHandle(nullptr);
  FrameScript_Object::SetScriptHandler(m_onUpdateModel, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onAnimFinished, nullptr, nullptr);
}

void CSimpleModel::SetModel(const char* file, CStatus* status, const MODELCREATEOPTIONS* options) {
  // A null or empty name, or a failed creation, yields null, which also removes the model shown so
  // far.
  HMODEL model = file && *file ? ModelCreate(file, options, status) : nullptr;
  SetModelHandle(model);
  // The frame keeps its own reference.
  if (model) HandleRelease(model);
}

// Adds a reference of its own, so the caller keeps and must release the one it had. The layer is
// notified only when the frame goes from no model to a model or back; swapping one model for
// another leaves the batch alone.
void CSimpleModel::SetModelHandle(HMODEL model) {
  if (m_model) HandleRelease(m_model);
  // The ARTWORK batch holds the draw callback only while there is a model.
  if (!m_model != !model) NotifyLayerChanged(DRAWLAYER_ARTWORK);
  m_model = model;
  if (!model) return;
  HandleAddRef(model);
  // The frame's alpha may have been set before this model existed, so it is applied again here.
  ModelSetAlpha(model, m_alpha, 2, 1);
  // The callback receives the frame as a raw pointer, which OnAnimFinished casts back.
  ModelSetSequenceDoneCallback(model, OnAnimFinished, this);
  if (IsLoaded(model)) {
    OnModelLoaded();
  } else {
    // Clears the flag left by the previous model. GetWidth, GetHeight and UpdateModel then poll
    // for the end of loading and call OnModelLoaded when they see it.
    m_modelFlags &= ~MODEL_LOADED;
  }
}

void CSimpleModel::OnModelLoaded() {
  if (m_modelFlags & MODEL_CAMERA_PENDING) SetCameraHandle(ModelGetCamera(m_model, m_pendingCamera));
  ModelGetBoundingBox(m_model, &m_bounds);
  // The flag is set before Resize because GetWidth and GetHeight call this method while it is
  // clear; a size query during the resize would otherwise enter it again. The bounds must be read
  // by then too.
  m_modelFlags |= MODEL_LOADED;
  Resize(true);
}

// Takes over the caller's reference without adding one, unlike SetModelHandle. Clearing the
// pending flag keeps an earlier SetCameraIndex from replacing this camera once the model loads.
void CSimpleModel::SetCameraHandle(HCAMERA camera) {
  if (m_camera) HandleRelease(m_camera);
  m_camera = camera;
  m_modelFlags &= ~MODEL_CAMERA_PENDING;
}

void CSimpleModel::SetCameraIndex(int32_t index) {
  // Without a model the number is dropped, not remembered for a later one.
  if (!m_model) return;
  if (m_modelFlags & MODEL_LOADED) {
    // A number beyond the model's cameras gives no camera.
    SetCameraHandle(ModelGetCamera(m_model, index));
    return;
  }
  // Must come before the flag is set, since SetCameraHandle clears it. OnModelLoaded later turns
  // the stored number into a camera.
  SetCameraHandle(nullptr);
  m_pendingCamera = index;
  m_modelFlags |= MODEL_CAMERA_PENDING;
}

void CSimpleModel::SetSequence(int32_t id) {
  if (m_model) ModelSetAnimation(m_model, uint32_t(id), 0);
}

void CSimpleModel::SetSequenceTime(int32_t id, int32_t time) {
  if (m_model) ModelSetSequenceState(m_model, uint32_t(id), time, false);
}

void CSimpleModel::AdvanceTime() {
  if (m_model) ModelAnimate(m_model);
}

void CSimpleModel::ReplaceIconTexture(const char* file) {
  if (!m_model) return;
  // The caller passes no status, so texture errors are collected here and posted as UI system
  // messages.
  CStatus status;
  HTEXTURE texture = TextureCreate(file, CGxTexFlags(GxTex_LinearMipNearest, 0, 0, 0, 0, 0, 1), &status, 0);
  SysMsgAddStatus(status, SYSMSG_CAT_UI);
  ModelSetReplaceableTexture(m_model, kIconTextureId, texture, 1);
  HandleRelease(texture);
}

int32_t CSimpleModel::OnAnimFinished(uint32_t, void* frame) {
  // The pointer is the one registered in SetModelHandle. The sequence number is ignored, so the
  // script handler is not told which animation ended.
  CSimpleModel* model = static_cast<CSimpleModel*>(frame);
  if (model->m_onAnimFinished) FrameScript_ExecuteNoArgs(model->m_onAnimFinished, model);
  return 1;
}

void CSimpleModel::SetFrameAlpha(uint8_t alpha) {
  CSimpleFrame::SetFrameAlpha(alpha);
  if (m_model) ModelSetAlpha(m_model, alpha, 2, 1);
}

float CSimpleModel::GetWidth() {
  // An explicit width wins; 0 means none was set, and the model's extent along x is used. Bounds
  // from -1 to 3 give a width of 4. A load that has just finished is picked up first so that the
  // bounds are current.
  if (m_width != 0.0f) return m_width;
  if (m_model && !(m_modelFlags & MODEL_LOADED) && IsLoaded(m_model)) OnModelLoaded();
  return m_bounds.max.x - m_bounds.min.x;
}

float CSimpleModel::GetHeight() {
  // Same rule as GetWidth, with the extent along y.
  if (m_height != 0.0f) return m_height;
  if (m_model && !(m_modelFlags & MODEL_LOADED) && IsLoaded(m_model)) OnModelLoaded();
  return m_bounds.max.y - m_bounds.min.y;
}

void CSimpleModel::UpdateModel() {
  if (!m_model) return;
  if (!(m_modelFlags & MODEL_LOADED) && IsLoaded(m_model)) OnModelLoaded();
  // A handler animates the model itself, through AdvanceTime.
  if (m_onUpdateModel) {
    // With a handler set, placement below goes ahead whatever the handler did; without one, a
    // false result from ModelAnimate skips it.
    FrameScript_ExecuteNoArgs(m_onUpdateModel, this);
  } else if (!ModelAnimate(m_model)) {
    return;
  }
  // A requested camera is not known yet, so the model is not placed until OnModelLoaded has
  // resolved it.
  if (m_modelFlags & MODEL_CAMERA_PENDING) return;
  NQuorrel::C3Vector eye, target;
  CameraVectors(&eye, &target);
  // The layout scale applies to both position and size, keeping them in proportion: at 0.5, a
  // position of (2, 0, 0) becomes (1, 0, 0) and a scale of 1.5 becomes 0.75. The facing turns
  // about the z axis and is not scaled.
  const float s = m_layoutScale;
  ModelSetPosition(m_model, m_position * s, m_facing, NQuorrel::C3Vector(0.0f, 0.0f, 1.0f), m_scale * s, eye,
                   target - eye, -1);
}

void CSimpleModel::LoadXML(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadXML(node, status);
  if (const char* file = Attr(node, "file")) {
    SetModel(file, status);
    if (!m_model) status->Add(1, "Bad model file: %s", file);
  }
  if (const char* v = Attr(node, "scale")) {
    float scale = SStrToFloat(v);
    // Zero, negative and NaN scales are reported and the previous scale is kept.
    if (scale > 0.0f) {
      m_scale = scale;
    } else {
      status->Add(1, "Invalid model scale: %s", v);
    }
  }
  if (const char* v = Attr(node, "fogNear")) {
    float fog = SStrToFloat(v);
    // Negative and NaN distances become 0 without a message; fogFar is treated the same way.
    m_fogNear = fog > 0.0f ? fog : 0.0f;
  }
  if (const char* v = Attr(node, "fogFar")) {
    float fog = SStrToFloat(v);
    m_fogFar = fog > 0.0f ? fog : 0.0f;
  }
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    if (SStrCmpI(child->m_name, "FogColor", SSTR_UNBOUNDED) != 0) continue;
    uint32_t color = 0;
    // Fog is switched on only by a FogColor child that loads; the distances alone do not enable
    // it. With several valid children the last one wins.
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
    // The || serves as control flow: the second name is tried only when the child was not taken as
    // OnUpdateModel.
    WidgetScript_LoadHandler(child, "OnUpdateModel", "OnUpdateModel", m_onUpdateModel, m_name) ||
        WidgetScript_LoadHandler(child, "OnAnimFinished", "OnAnimFinished", m_onAnimFinished, m_name);
  }
}
