// A portrait render: the model posed in its first animation, seen through its
// portrait camera (camera 0) in the window's top-left 64 x 64 pixels with the
// portrait lights, read back. The device's projection, view, viewport and fog
// switch are put back; its lights, clear colour and back buffer are not.
#include "Base/ScreenUnits.h"
#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"
#include "Portrait.h"
#include "PortraitInternal.h"
#include "Quorrel/CRect.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"

namespace {

using NQuorrel::C3Vector;

const uint32_t kMasterFog = 1;
const uint32_t kClearColorAndDepth = 3;
const uint32_t kStandAnimation = 0;
const uint32_t kStandFlags = 13;

struct SAVEDDEVICE {
  NQuorrel::C44Matrix projection, view;
  float viewport[6];
  uint32_t fog;

  SAVEDDEVICE() {
    GxXformProjection(&projection);
    GxXformView(&view);
    GxXformViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3], &viewport[4], &viewport[5]);
    fog = GxMasterEnableGet(kMasterFog);
  }
  ~SAVEDDEVICE() {
    GxXformSetProjection(projection);
    GxXformSetView(view);
    GxXformSetViewport(viewport[0], viewport[1], viewport[2], viewport[3], viewport[4], viewport[5]);
    GxMasterEnableSet(kMasterFog, fog);
  }
};

bool WindowFits(float* right, float* bottom) {
  CGxRect window;
  GxDevWindowRect(&window);
  const float width = window.maxX - window.minX;
  const float height = window.maxY - window.minY;
  // A window smaller than the picture cannot hold it: nothing could be read back.
  if (!(width >= float(PORTRAIT_SIZE_SMALL)) || !(height >= float(PORTRAIT_SIZE_SMALL))) return false;
  *right = float(PORTRAIT_SIZE_SMALL) / width;
  *bottom = 1.0f - float(PORTRAIT_SIZE_SMALL) / height;
  return true;
}

}  // namespace

PORTRAITRENDER PortraitRenderModel(HMODEL model, HCAMERA camera, PORTRAITPIXELS& pixels) {
  float right = 0, bottom = 0;
  if (!model || !camera || !GxDevWindowHasArea() || !WindowFits(&right, &bottom)) return PORTRAIT_RENDER_NO_CAMERA;

  // The square's aspect in the frame system's diagonal units.
  NQuorrel::CRect square;
  square.maxx = ScreenNormToDiagonalX(right);
  square.maxy = ScreenNormToDiagonalY(1.0f - bottom);
  const float aspect = square.maxy > 0.0f ? square.maxx / square.maxy : 1.0f;

  // No highlight colour, on the attached models too.
  const uint32_t noHighlight = 0;
  ModelSetInstanceColor(model, &noHighlight, 1);
  {
    SAVEDDEVICE saved;
    GxMasterEnableSet(kMasterFog, 0);
    ModelSetAnimation(model, kStandAnimation, kStandFlags);

    C3Vector position, target;
    CDataMgr* mgr = CameraGetDataMgr(camera);
    DataMgrGetVector(mgr, CAMERA_FIELD_POSITION, &position);
    DataMgrGetVector(mgr, CAMERA_FIELD_TARGET, &target);
    NQuorrel::CRect rect;
    rect.maxx = aspect;
    rect.maxy = 1.0f;
    CameraSetupWorldProjection(camera, rect);

    GxXformSetViewport(0.0f, right, bottom, 1.0f, 0.0f, 1.0f);
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0));
    GxSceneClear(kClearColorAndDepth);
    PortraitSetDeviceLights();

    ModelSetCallback(model, nullptr, nullptr, 1);
    ModelSetPosition(model, C3Vector(0.0f, 0.0f, 0.0f), 0.0f, C3Vector(0.0f, 0.0f, 1.0f), 1.0f, position,
                     target - position, -1);
    ModelRenderNow(model, nullptr, 0);

    CGxIRect read;
    read.maxX = int32_t(PORTRAIT_SIZE_SMALL);
    read.maxY = int32_t(PORTRAIT_SIZE_SMALL);
    GxSceneReadRect(read, pixels);
    GxSceneClear(kClearColorAndDepth);
  }
  return pixels.Count() == PORTRAIT_PIXELS ? PORTRAIT_RENDERED : PORTRAIT_RENDER_NO_CAMERA;
}
