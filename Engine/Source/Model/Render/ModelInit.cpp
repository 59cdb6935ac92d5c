// Start-up and shutdown of the model subsystem, in their fixed orders.
#include "Model/Anim/Anim.h"
#include "Model/MdlFile.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRenderPass.h"
#include "Model/Render/ModelTransform.h"

void ModelInitialize() {
  MDLFileInitialize();
  ModelAnimInitialize();
  ModelRenderInitialize();
  ModelLoadInitialize();
}

void ModelShutdown() {
  AnimCacheFlush();
  MDLFileShutdown();
  ModelCacheFlush();
  ModelOpFreePool();
  ModelCreateNodeFreePool();
  ModelRenderShutdown();
  ModelAnimShutdown();
}
