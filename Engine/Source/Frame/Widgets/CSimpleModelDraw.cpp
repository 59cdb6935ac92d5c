// The model frame's drawing: a render callback in the ARTWORK batch that draws the
// model in a pass of its own over the frame's rectangle.
#include "Base/ScreenUnits.h"
#include "CRenderBatch.h"
#include "CSimpleModel.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelRenderPass.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"

void CSimpleModel::BuildLayerBatch(CRenderBatch* batch, uint32_t layer) {
  CSimpleFrame::BuildLayerBatch(batch, layer);
  // m_model is tested when the batch is built, while Draw runs later and looks at m_model again,
  // so a model cleared in between is not drawn.
  if (layer == DRAWLAYER_ARTWORK && m_model) batch->AddCallback(Draw, this);
}

// Both vectors stay zero while there is no camera or it is still pending. Draw counts on that:
// lights then get a zero offset and the view direction has no length.
void CSimpleModel::CameraVectors(NQuorrel::C3Vector* position, NQuorrel::C3Vector* target) const {
  *position = *target = NQuorrel::C3Vector(0.0f, 0.0f, 0.0f);
  if (!m_camera || (m_modelFlags & MODEL_CAMERA_PENDING)) return;
  // The stored vectors, as the projection uses them (not those derived from the
  // camera's distance and angles).
  CDataMgr* mgr = CameraGetDataMgr(m_camera);
  DataMgrGetVector(mgr, CAMERA_FIELD_POSITION, position);
  DataMgrGetVector(mgr, CAMERA_FIELD_TARGET, target);
}

void CSimpleModel::Draw(void* param) {
  CSimpleModel* frame = static_cast<CSimpleModel*>(param);
  if (!frame->m_model) return;
  CRect rect;
  // A frame may have no rectangle until its model's loading has been noticed. OnModelLoaded is run
  // here if the model has finished in the meantime, and the rectangle is asked for once more.
  if (!frame->GetRect(&rect)) {
    if (!(frame->m_modelFlags & MODEL_LOADED) && ModelIsLoaded(frame->m_model, 0)) frame->OnModelLoaded();
    if (!frame->GetRect(&rect)) return;
  }
  // Each return below this point calls saved.Restore(), because the projection and viewport set
  // here must not reach the widgets drawn next.
  GXSAVEDXFORMS saved;
  const bool camera = frame->m_camera && !(frame->m_modelFlags & MODEL_CAMERA_PENDING);
  if (camera) {
    CameraSetupWorldProjection(frame->m_camera, rect);
  } else {
    // Model space in screen units with its origin at the rectangle's centre.
    CameraSetupScreenProjection(rect,
                                NQuorrel::C2Vector((rect.minx + rect.maxx) * 0.5f, (rect.miny + rect.maxy) * 0.5f));
  }
  float left = 0, bottom = 0, right = 0, top = 0;
  ScreenDiagonalToNorm(rect.minx, rect.miny, &left, &bottom);
  ScreenDiagonalToNorm(rect.maxx, rect.maxy, &right, &top);
  // Negative edges become 0, and so does NaN, since it fails the comparison. A frame wholly off
  // the left side, say -0.3 to -0.1, ends as 0 to 0 and is dropped by the test below.
  left = left > 0.0f ? left : 0.0f;
  bottom = bottom > 0.0f ? bottom : 0.0f;
  right = right > 0.0f ? right : 0.0f;
  top = top > 0.0f ? top : 0.0f;
  if (left == right || bottom == top) {
    saved.Restore();
    return;
  }
  GxXformSetViewport(left, right, bottom, top, 0.0f, 1.0f);
  GxSceneClear(2);

  // The frame's own light alone, or else the model's lights (switched by its
  // animation); positional lights are placed relative to the camera.
  const NQuorrel::C3Vector origin(0.0f, 0.0f, 0.0f);
  NQuorrel::C3Vector eyeOffset, lookedAt;
  frame->CameraVectors(&eyeOffset, &lookedAt);
  // With the frame's light on, the count is 0, so slot 0 takes that light and slots 1 to 3 are
  // switched off. Otherwise a model with two enabled lights fills slots 0 and 1.
  const uint32_t modelLights = frame->m_light.m_isEnabled ? 0 : ModelGetNumLights(frame->m_model);
  for (uint32_t light = 0; light < 4; ++light) {
    CGxLight modelLight;
    if (light == 0 && frame->m_light.m_isEnabled) {
      GxLightSet(0, frame->m_light, origin, 1);
    } else if (light < modelLights && ModelGetLight(frame->m_model, light, &modelLight) && modelLight.m_isEnabled) {
      GxLightSet(light, modelLight, modelLight.m_isPoint ? eyeOffset : origin, 1);
    } else {
      GxLightEnable(light, 0);
    }
  }

  frame->UpdateModel();
  // Tested after UpdateModel, with the flags as they stand then. The model is not drawn before it
  // is loaded and its camera settled.
  if ((frame->m_modelFlags & MODEL_CAMERA_PENDING) || !(frame->m_modelFlags & MODEL_LOADED)) {
    saved.Restore();
    return;
  }
  // The master switch is saved by hand next to the pushed render states and put back after the
  // pop.
  const uint32_t fogEnable = GxMasterEnableGet(1);
  GxRsPush();
  if (frame->m_modelFlags & MODEL_FOG) {
    GxMasterEnableSet(1, 1);
    GxRsSet(GxRs_Fog, int32_t(1));
    GxRsSet(GxRs_FogMode, int32_t(0));
    GxRsSet(GxRs_FogStart, frame->m_fogNear);
    GxRsSet(GxRs_FogEnd, frame->m_fogFar);
    // The colour is packed as SetFogColor leaves it, alpha in the top byte and blue in the lowest:
    // 0xFF102030 is passed on as blue 0x30, green 0x20, red 0x10, alpha 0xFF.
    const uint32_t c = frame->m_fogColor;
    GxRsSet(GxRs_FogColor, NQuorrel::CImVector(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)));
  } else {
    GxMasterEnableSet(1, 0);
  }
  NQuorrel::C3Vector eye, target;
  frame->CameraVectors(&eye, &target);
  NQuorrel::C3Vector direction = target - eye;
  const float length = direction.Mag();
  // Without a camera the difference is zero; it is left as it is, not divided by a zero length.
  if (length >= 2.3841858e-7f) direction = direction * (1.0f / length);

  MODELENVCALLBACK callback = nullptr;
  void* user = nullptr;
  // The model's own callback is taken off while this pass draws it, then put back with its user
  // pointer.
  ModelGetCallback(frame->m_model, &callback, &user);
  ModelSetCallback(frame->m_model, nullptr, nullptr, 1);
  ModelSceneBegin(eye, direction);
  ModelAddToScene(frame->m_model, 0);
  ModelSceneFlush(nullptr);
  ModelSetCallback(frame->m_model, callback, user, 1);

  GxRsPop();
  GxMasterEnableSet(1, fogEnable);
  saved.Restore();
}
