// Start-up and shutdown of the model subsystem, in their fixed orders.
#include "Model/Anim/Anim.h"
#include "Model/MdlFile.h"
#include "Model/Render/ModelInternal.h"

void ModelInitialize() {
  MDLFileInitialize();
  ModelLoadInitialize();
}

void ModelShutdown() {
  AnimCacheFlush();
  MDLFileShutdown();
  ModelCacheFlush();
  ModelOpFreePool();
  ModelCreateNodeFreePool();
}
