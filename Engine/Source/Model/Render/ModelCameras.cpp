// The model's cameras: one engine camera per camera record of either file form, and
// the query that hands them out.
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRecords.h"
#include "Services/Camera/Camera.h"
#include "Services/DataMgr/DataMgr.h"

namespace {

// size word, name, position, field of view, far clip, near clip, target
constexpr uint32_t CAMERA_FIXED_BYTES = 80 + 12 + 4 + 4 + 4 + 12;

// Returns a new camera whose reference passes to the caller. Roll is set to 0 here because no
// caller has one to give.
HCAMERA NewCamera(const C3Vector& position, float fieldOfView, float farClip, float nearClip, const C3Vector& target) {
  HCAMERA camera = CameraCreate();
  CDataMgr* mgr = CameraGetDataMgr(camera);
  DataMgrSetVectorMasked(mgr, CAMERA_FIELD_POSITION, &position, 0);
  DataMgrSetFloat(mgr, CAMERA_FIELD_FOV, fieldOfView);
  DataMgrSetFloat(mgr, CAMERA_FIELD_FARCLIP, farClip);
  DataMgrSetFloat(mgr, CAMERA_FIELD_NEARCLIP, nearClip);
  DataMgrSetVectorMasked(mgr, CAMERA_FIELD_TARGET, &target, 0);
  DataMgrSetFloat(mgr, CAMERA_FIELD_ROLL, 0.0f);
  return camera;
}

}  // namespace

// Entries may be null, as ModelCopyCameras copies gaps. The count drops to 0, so a second call
// does nothing.
void ModelDestroyCameras(TSFixedArray<HCAMERA>& cameras) {
  for (uint32_t i = 0; i < cameras.Count(); ++i)
    if (cameras[i]) HandleRelease(cameras[i]);
  cameras.SetCount(0);
}

bool ModelReadCameras(const uint8_t* image, uint32_t size, TSFixedArray<HCAMERA>& cameras, const char* fileName,
                      CStatus* status) {
  CModelRecords records;
  if (!ModelFindRecords(image, size, "CAMS", false, CAMERA_FIXED_BYTES, fileName, status, &records)) return false;
  // No camera records is a success, and it leaves the array as it was.
  if (!records.first) return true;
  ModelDestroyCameras(cameras);
  cameras.SetCount(records.count);
  const uint8_t* r = records.first;
  for (uint32_t i = 0; i < records.count; ++i, r = CModelRecords::Next(r)) {
    // Skips the 4-byte size word and the 80-byte name. From there the position takes 12 bytes and
    // three floats follow, so the target starts at 24.
    const uint8_t* f = r + 4 + 80;
    cameras[i] = NewCamera(ImageVector(f), ImageF32(f + 12), ImageF32(f + 16), ImageF32(f + 20), ImageVector(f + 24));
  }
  return true;
}

void ModelReadParsedCameras(const MDLDATA* tree, TSFixedArray<HCAMERA>& cameras) {
  ModelDestroyCameras(cameras);
  cameras.SetCount(tree->cameras.Count());
  for (uint32_t i = 0; i < tree->cameras.Count(); ++i) {
    const MDLCAMERASECTION& c = tree->cameras[i];
    cameras[i] = NewCamera(c.position, c.fieldOfView, c.farClip, c.nearClip, c.targetPosition);
  }
}

// Each camera is duplicated, so changing one model's camera leaves the other's alone. The arrays
// must be different ones, since the target is emptied before the source is read.
void ModelCopyCameras(TSFixedArray<HCAMERA>& to, const TSFixedArray<HCAMERA>& from) {
  ModelDestroyCameras(to);
  to.SetCount(from.Count());
  for (uint32_t i = 0; i < from.Count(); ++i) to[i] = from[i] ? CameraDuplicate(from[i]) : nullptr;
}

// A number from a script or a frame may name no camera: it gives none.
HCAMERA ModelGetCamera(HMODEL model, int32_t index) {
  CModelComplex* c = model ? ModelLoadedComplex(model) : nullptr;
  if (!c || index < 0) return nullptr;
  uint32_t i = uint32_t(index);
  // A camera order, if there is one, translates the number first: with {2, 0}, index 0 gives
  // camera 2 and index 2 gives none. The translated number is still checked against the cameras.
  if (c->cameraOrder.Count()) {
    if (i >= c->cameraOrder.Count()) return nullptr;
    i = c->cameraOrder[i];
  }
  if (i >= c->m_cameras.Count() || !c->m_cameras[i]) return nullptr;
  // The caller gets a reference of its own and has to release it.
  HandleAddRef(c->m_cameras[i]);
  return c->m_cameras[i];
}
