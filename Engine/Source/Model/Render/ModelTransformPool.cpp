// The frame matrix pool.
#include "Model/Render/ModelTransform.h"

#include "Gx/GxApi/GxApi.h"
#include "Model/Render/ModelTypes.h"
#include "SErr.h"

namespace {

C44Matrix* s_matrixPool = nullptr;
uint32_t s_poolFrame = 0;
uint32_t s_nextMatrix = 0;

}  // namespace

void ModelAnimInitialize() {
  s_nextMatrix = 0;
  s_poolFrame = 0;
  s_matrixPool =
      static_cast<C44Matrix*>(ModelAlignedAlloc(MODEL_POOL_MATRICES * uint32_t(sizeof(C44Matrix)), __FILE__, __LINE__));
}

void ModelAnimShutdown() {
  ModelAlignedFree(s_matrixPool);
  s_matrixPool = nullptr;
}

bool ModelReserveMatrices(uint32_t count, MODELMATRIXHANDLE* handle) {
  uint32_t frame = GxPerfCounterGet(GxPerfCounter_FrameNumber);
  if (frame != s_poolFrame) {
    s_poolFrame = frame;
    s_nextMatrix = 0;
  }
  BRASK_ASSERT(s_nextMatrix <= MODEL_POOL_MATRICES);
  if (!s_matrixPool || count == 0 || count > MODEL_POOL_MATRICES - s_nextMatrix) {
    handle->frame = s_poolFrame - 1;
    handle->first = 0;
    return false;
  }
  handle->frame = s_poolFrame;
  handle->first = s_nextMatrix;
  s_nextMatrix += count;
  return true;
}

C44Matrix* ModelGetPoolMatrices(const MODELMATRIXHANDLE& handle) {
  // Against the device's frame, not the last reservation's: a run of an earlier frame
  // is stale before anyone reserves in this one.
  if (!s_matrixPool || handle.frame != s_poolFrame || handle.frame != GxPerfCounterGet(GxPerfCounter_FrameNumber)) {
    return nullptr;
  }
  return s_matrixPool + handle.first;
}
