// The frame that shows a 3-D model in its rectangle: the model, an optional camera
// taken from it, its own light and fog, position, facing and scale, and the
// handlers OnUpdateModel and OnAnimFinished.
//
// The model is drawn in its own render pass, with its own viewport and a depth
// clear, by a callback of the frame's ARTWORK batch; it is animated and placed
// only while drawn.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "CSimpleFrame.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Model/Render/ModelRender.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CAaBox.h"

class CStatus;

class CSimpleModel : public CSimpleFrame {
public:
  enum : uint32_t { MODEL_LOADED = 0x1, MODEL_FOG = 0x2, MODEL_CAMERA_PENDING = 0x4 };
  static const FrameScript_Class s_class;

  explicit CSimpleModel(CSimpleFrame* parent);
  ~CSimpleModel() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void SetFrameAlpha(uint8_t alpha) override;
  float GetWidth() override;
  float GetHeight() override;
  void BuildLayerBatch(CRenderBatch* batch, uint32_t layer) override;
  // The per-frame update of the model before it is drawn; subclasses replace it.
  virtual void UpdateModel();
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  void SetModel(const char* file, CStatus* status, const MODELCREATEOPTIONS* options = nullptr);
  void SetModelHandle(HMODEL model);
  void OnModelLoaded();
  void SetCameraHandle(HCAMERA camera);
  void SetCameraIndex(int32_t index);
  void SetLight(const CGxLight& light) { m_light = light; }
  void SetSequence(int32_t id);
  void SetSequenceTime(int32_t id, int32_t time);
  void AdvanceTime();
  void ReplaceIconTexture(const char* file);
  static int32_t OnAnimFinished(uint32_t animId, void* frame);
  // The batch's render callback.
  static void Draw(void* frame);
  // The camera's position and target, or the origin for both without a camera.
  void CameraVectors(NQuorrel::C3Vector* position, NQuorrel::C3Vector* target) const;

  HMODEL m_model = nullptr;
  HCAMERA m_camera = nullptr;
  int32_t m_pendingCamera = 0;
  CGxLight m_light;
  NQuorrel::C3Vector m_position;
  float m_facing = 0.0f;
  float m_scale = 1.0f;
  uint32_t m_modelFlags = 0;
  uint32_t m_fogColor = 0xFFFFFFFFu;
  float m_fogNear = 0.0f;
  float m_fogFar = 1.0f;
  NQuorrel::CAaBox m_bounds;
  int32_t m_onUpdateModel = 0;
  int32_t m_onAnimFinished = 0;
};
